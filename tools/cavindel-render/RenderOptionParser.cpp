/*
 * Turns the command-line words into RenderOptions, or into the first error met. parse walks the
 * words once. Each option takes its value from "--option=value" or from the next word through the
 * takeValue lambda, and the file, number and integer lambdas add their own checks on top. Words
 * that are not options are collected as positionals; after the loop at most one becomes the input.
 * The output, the input and a saved preset are then compared by their path bytes, while
 * OutputTargets compares the files they denote. usage holds the help text only; parse never reads
 * it.
 */
#include "RenderOptionParser.h"

#include "OutputTargets.h"
#include "StrictNumber.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
using StrictNumber::parseDouble;
using StrictNumber::parseInt;

// A name is taken as the bytes it is, and may hold bytes that are not valid UTF-8. The
// framework's strings are safe with those only while copied or appended whole, not when text is
// made from a character pointer or edited by characters: so runs of "/" are made one here, by
// bytes, and an absolute name is made into a File directly.
juce::File fileFromArgument(const juce::String& argument)
{
    // Makes each run of slashes one: "a//b///c.wav" becomes "a/b/c.wav".
    auto bytes = argument.toStdString();
    bytes.erase(std::unique(bytes.begin(), bytes.end(), [](char a, char b) { return a == '/' && b == '/'; }),
                bytes.end());
    // Built from the bytes with an explicit length, so the whole name is kept even when it is not
    // valid UTF-8.
    const auto path = juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
    if (path.startsWithChar('/'))
        return juce::File(path);
    // A relative name is resolved against the working directory at parse time.
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// Compared by their bytes: the framework compares names as text, which takes some different
// names that are not valid UTF-8 for one. Names that differ may still denote one file: the
// renderer compares what they denote (OutputTargets).
bool samePath(const juce::File& a, const juce::File& b)
{
    // Exact byte equality: names that differ only in spelling, such as "./x.wav" and "x.wav",
    // count as different here.
    return a.getFullPathName().toStdString() == b.getFullPathName().toStdString();
}

// A name ending in "/", "/." or "/.." can only name a folder; made into a File it would lose its
// end and name a file, and an output would be written beside the folder the user named.
bool namesAFolder(const juce::String& path)
{
    const auto bytes = path.toStdString();
    // With no "/" the search gives npos, and npos + 1 wraps to 0, so the whole name is the last
    // part: "out/" gives "", "." gives ".", and "out.wav" gives "out.wav".
    const auto last = bytes.substr(bytes.find_last_of('/') + 1);
    return last.empty() || last == "." || last == "..";
}

// Splits "--option=value" at the first "=", by bytes, as a name may follow.
void splitInlineValue(juce::String& arg, juce::String& value)
{
    // Called only when the word holds "=", so find never fails here: "--output=a=b.wav" gives
    // "--output" and "a=b.wav".
    const auto bytes = arg.toStdString();
    const auto equals = bytes.find('=');
    value = juce::String::fromUTF8(bytes.data() + equals + 1, static_cast<int>(bytes.size() - equals - 1));
    arg = juce::String::fromUTF8(bytes.data(), static_cast<int>(equals));
}

// Splits "name=value"; the name must be non-empty, the value may not be missing.
bool splitSetting(const juce::String& text, RenderOptions::ParameterSetting& setting)
{
    // Split at the first "=", so the value may itself hold "="; "=5" (equals at 0) and a word
    // without "=" are refused.
    const int equals = text.indexOfChar('=');
    if (equals <= 0)
        return false;
    setting.name = text.substring(0, equals).trim();
    setting.value = text.substring(equals + 1).trim();
    return setting.name.isNotEmpty() && setting.value.isNotEmpty();
}
} // namespace

RenderOptionParser::Result RenderOptionParser::parse(const juce::StringArray& args)
{
    Result result;
    auto& options = result.options;
    juce::StringArray positional;
    bool outputGiven = false;

    // The loop stops at the first error, so later words are never looked at.
    for (int i = 0; i < args.size() && result.ok(); ++i)
    {
        juce::String arg = args[i];
        juce::String inlineValue;
        bool hasInlineValue = false;

        // Only long options are split: "-o=out.wav" stays whole and is refused below as an unknown
        // option.
        if (arg.startsWith("--") && arg.containsChar('='))
        {
            splitInlineValue(arg, inlineValue);
            hasInlineValue = true;
        }

        // Fetches the option's argument, from "--opt=value" or the next word.
        auto takeValue = [&](juce::String& value)
        {
            if (hasInlineValue)
            {
                value = inlineValue;
                return true;
            }
            // An option as the last word has no value to take.
            if (i + 1 >= args.size())
            {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            // The next word is taken whatever it is: "-o --force" names the output "--force".
            value = args[++i];
            return true;
        };

        auto takeFile = [&](juce::File& file, bool written)
        {
            juce::String value;
            if (!takeValue(value))
                return;
            // An empty or blank name is refused for every file option; only the written files
            // (output and saved preset) are also refused for folder names such as "out/".
            if (value.trim().isEmpty())
                result.error = "option " + arg + " needs a file name";
            else if (written && namesAFolder(value))
                result.error = "option " + arg + " needs a file name, not the folder name " + value;
            else
                file = fileFromArgument(value);
        };

        auto takeNumber = [&](double minimum, double maximum, double& target)
        {
            juce::String value;
            if (!takeValue(value))
                return;
            double number = 0.0;
            if (!parseDouble(value, number))
                result.error = "option " + arg + " needs a number, not \"" + value + "\"";
            else if (number < minimum || number > maximum)
                result.error = "option " + arg + " must be between " + juce::String(minimum) + " and " +
                               juce::String(maximum) + ", not " + value;
            else
                target = number;
        };

        auto takeInteger = [&](int minimum, int maximum, int& target)
        {
            juce::String value;
            if (!takeValue(value))
                return;
            int number = 0;
            if (!parseInt(value, number))
                result.error = "option " + arg + " needs a whole number, not \"" + value + "\"";
            else if (number < minimum || number > maximum)
                result.error = "option " + arg + " must be between " + juce::String(minimum) + " and " +
                               juce::String(maximum) + ", not " + value;
            else
                target = number;
        };

        if (arg == "-h" || arg == "--help")
            options.showHelp = true;
        else if (arg == "--list-parameters")
            options.listParameters = true;
        else if (arg == "-o" || arg == "--output")
        {
            takeFile(options.outputFile, true);
            // Set even when takeFile failed, but that failure has already set the error and ends
            // the loop.
            outputGiven = true;
        }
        else if (arg == "--set" || arg == "--set-normalised" || arg == "--set-normalized")
        {
            juce::String value;
            // takeValue has already set the error; break only leaves the loop a pass earlier than
            // the loop check would.
            if (!takeValue(value))
                break;
            RenderOptions::ParameterSetting setting;
            // Both spellings of the normalised option set the flag; only "--set" reads display
            // units.
            setting.normalised = arg != "--set";
            if (!splitSetting(value, setting))
                result.error = "option " + arg + " needs name=value, not \"" + value + "\"";
            else
                options.settings.push_back(setting);
        }
        else if (arg == "--program")
            takeInteger(0, 1000000, options.program);
        else if (arg == "--channel")
        {
            juce::String value;
            if (!takeValue(value))
                break;
            // Case is ignored, so "a" and "B" select channel 0 and channel 1.
            const auto channel = value.trim().toUpperCase();
            if (channel == "A")
                options.channel = 0;
            else if (channel == "B")
                options.channel = 1;
            else
                result.error = "option --channel takes A or B, not \"" + value + "\"";
        }
        else if (arg == "--tempo")
            takeNumber(minTempoBpm, maxTempoBpm, options.tempoBpm);
        else if (arg == "--block")
            takeInteger(1, maxBlockSize, options.blockSize);
        else if (arg == "--tail")
            takeNumber(0.0, maxTailSeconds, options.tailSeconds);
        else if (arg == "--bits")
        {
            // The range check lets through 16 to 32, and only three of those values are kept: 20
            // passes the range and is then refused.
            takeInteger(16, 32, options.bitsPerSample);
            if (result.ok() && options.bitsPerSample != 16 && options.bitsPerSample != 24 &&
                options.bitsPerSample != 32)
                result.error = "option --bits takes 16, 24 or 32";
        }
        else if (arg == "--layout")
        {
            juce::String value;
            if (!takeValue(value))
                break;
            const auto layout = value.trim().toLowerCase();
            if (layout == "mono")
                options.layout = RenderOptions::Layout::mono;
            else if (layout == "mono-stereo")
                options.layout = RenderOptions::Layout::monoToStereo;
            else if (layout == "stereo")
                options.layout = RenderOptions::Layout::stereo;
            else
                result.error = "option --layout takes mono, mono-stereo or stereo, not \"" + value + "\"";
        }
        else if (arg == "--preset")
            takeFile(options.presetFile, false);
        else if (arg == "--save-preset")
            takeFile(options.savePresetFile, true);
        else if (arg == "--force")
            options.force = true;
        else if (arg == "-q" || arg == "--quiet")
            options.quiet = true;
        else if (arg == "--")
        {
            // Every word after "--" is positional, even one starting with "-", so an input named
            // "-x.wav" can be given this way.
            for (int j = i + 1; j < args.size(); ++j)
                positional.add(args[j]);
            break;
        }
        else if (arg.startsWith("-") && arg.length() > 1)
            result.error = "unknown option " + arg + " (see --help)";
        else
            positional.add(arg);

        // A flag given "=value" is refused after it has been set: "--force=yes" fails here, and
        // the error stops the loop.
        if (hasInlineValue && result.ok() &&
            (arg == "-h" || arg == "--help" || arg == "--list-parameters" || arg == "--force" ||
             arg == "-q" || arg == "--quiet"))
            result.error = "option " + arg + " takes no value";
    }

    // With help asked for, the input and output checks below are skipped.
    if (!result.ok() || options.showHelp)
        return result;

    // Two positionals are usually an input and an output given without -o, hence the hint.
    if (positional.size() > 1)
        result.error = "only one input file can be rendered at a time (got \"" +
                       positional.joinIntoString("\", \"") + "\"); name the output with -o";
    else if (positional.size() == 1)
    {
        // A name of blanks only is refused here, where an empty File would otherwise stand for the
        // built-in signal.
        if (positional[0].trim().isEmpty())
            result.error = "the input file name is empty";
        else
            options.inputFile = fileFromArgument(positional[0]);
    }

    // Listing parameters needs no output, and none of the name checks below are made for it.
    if (result.ok() && !options.listParameters)
    {
        if (!outputGiven)
            result.error = "no output file: name it with -o FILE.wav";
        else if (options.inputFile != juce::File() && samePath(options.inputFile, options.outputFile))
            result.error = OutputTargets::replacesInput;
        else if (options.savePresetFile != juce::File() &&
                 (samePath(options.savePresetFile, options.outputFile) ||
                  samePath(options.savePresetFile, options.inputFile)))
            result.error = OutputTargets::presetNotDistinct;
    }

    return result;
}

juce::String RenderOptionParser::usage()
{
    // Text only: parse does not read it, so an option added to parse has to be added here by hand.
    return R"(Usage: cavindel-render [options] [INPUT] -o OUTPUT.wav

Runs the Fondrel Cavindel rotary effect over an audio file (WAV, AIFF or FLAC) the way a host
does and writes the result as a WAV file. Without INPUT a built-in test signal (a few seconds of
a saw chord with noise bursts, stereo, 48 kHz) is rendered.

Options:
  -o, --output FILE          the WAV file to write (required); an existing file is replaced
                             only once the render has succeeded
  --set NAME=VALUE           set a parameter in display units, e.g. rate=5.2 (Hz),
                             crossoverFreq=800 (Hz), depth=7.5 (0-10), mix=60 (% wet),
                             width=80 (%), rateSync=1/4, syncOn=1, stereoOn=on
  --set-normalised NAME=V    set a parameter by its normalised value 0-1, e.g. rate=0.5
  --list-parameters          print the parameters with their ranges and the values the other
                             options give them (program, channel, preset, --set), then exit
  --program N                select program slot N (0-11) before anything else
  --channel A|B              make channel A or B of the program live
  --preset FILE              apply a preset document (.zcvdp) before the --set values
  --save-preset FILE         write the settings used for the render as a preset document
  --force                    allow --save-preset to replace an existing file
  --tempo BPM                host tempo for tempo-synced rotation (default 120)
  --block N                  block size in samples (default 512)
  --layout L                 mono, mono-stereo or stereo (default: mono-stereo for a mono
                             input, stereo otherwise); the input is mixed or copied to fit
  --tail SECONDS             render this much silence after the input (default 0)
  --bits 16|24|32            output sample format (default 32: floating point); 16 and 24
                             bits are rounded to the nearest step, without dither
  -q, --quiet                print nothing but errors
  -h, --help                 show this text

Order: program, channel, preset, then the --set values in the order given.
An input is recognised by its content, whatever its name. WAV and AIFF files of integer samples
of any depth from 1 to 32 bits and of 32- or 64-bit floating point are read; others are refused
with the reason. An input that holds less audio than its header claims (cut short, or a header
that lies) is rendered to its real end, with a warning, as is a WAV file whose data chunk says 0
bytes but holds audio to the file's end. An existing file that you may not write (read-only)
is not replaced, as cp would not replace it. Only regular files are read: a pipe, socket or device
given as INPUT is refused at once.
The output and a saved preset are refused when they are the input (or each other) under another
name: through a linked folder, a hard link or any other path to the same file.
The output is written into a hidden file next to it and takes its name only when complete: a
render that fails or is stopped (Ctrl-C, SIGTERM, SIGHUP) leaves an earlier file untouched, as
does a write past a file-size limit (ulimit -f). A replaced file keeps its permissions. Every
file name is checked before the render, also against the longest name its folder takes.
Exit status: 0 on success, 1 when the render failed (unreadable file, refused preset,
unwritable output, full disk), 2 for a command line that cannot be used (also an unknown
parameter, a value out of range, a program that does not exist, an output not named .wav, or an
output or preset that is the input).
)";
}

/*
 * Tests RenderOptionParser::parse and usage() directly, without starting the program. A command
 * line is split into words and parsed, and then either the returned options or the error text is
 * checked. Relative file names are expected as children of the current working directory. Each
 * refusal is matched by a fragment of its error message.
 */
#include "RenderOptionParser.h"

#include <gtest/gtest.h>

namespace
{
// Splits on spaces with double quotes as quote characters, drops empty tokens, then removes the
// quotes. A quoted empty string therefore becomes one empty word, which the --preset "" case
// relies on.
juce::StringArray words(const juce::String& commandLine)
{
    juce::StringArray result;
    result.addTokens(commandLine, " ", "\"");
    result.removeEmptyStrings();
    for (auto& word : result)
        word = word.unquoted();
    return result;
}

// Expected paths are resolved against the working directory, the same way the parser is expected
// to resolve relative names.
juce::File fromCwd(const char* path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}
} // namespace

// --set=syncOn=1 shows that an option and its value may be joined by '='; the setting still ends
// up with name syncOn and value 1. A lowercase b is accepted for --channel and gives channel 1.
TEST(RenderOptionParser, ReadsEveryOption)
{
    const auto result = RenderOptionParser::parse(
        words("in.flac -o out.wav --set rate=5.2 --set-normalised depth=0.25 --set=syncOn=1 --program 3 "
              "--channel b --tempo 97.5 --block 64 --layout mono-stereo --tail 1.5 --bits 24 "
              "--preset p.zcvdp --save-preset q.zcvdp --force -q"));
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& o = result.options;
    EXPECT_EQ(o.inputFile, fromCwd("in.flac"));
    EXPECT_EQ(o.outputFile, fromCwd("out.wav"));
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].name, "rate");
    EXPECT_EQ(o.settings[0].value, "5.2");
    EXPECT_FALSE(o.settings[0].normalised);
    EXPECT_EQ(o.settings[1].name, "depth");
    EXPECT_TRUE(o.settings[1].normalised);
    EXPECT_EQ(o.settings[2].name, "syncOn");
    EXPECT_EQ(o.settings[2].value, "1");
    EXPECT_EQ(o.program, 3);
    EXPECT_EQ(o.channel, 1);
    EXPECT_DOUBLE_EQ(o.tempoBpm, 97.5);
    EXPECT_EQ(o.blockSize, 64);
    // mono-stereo on the command line maps to monoToStereo.
    EXPECT_EQ(o.layout, RenderOptions::Layout::monoToStereo);
    EXPECT_DOUBLE_EQ(o.tailSeconds, 1.5);
    EXPECT_EQ(o.bitsPerSample, 24);
    EXPECT_EQ(o.presetFile, fromCwd("p.zcvdp"));
    EXPECT_EQ(o.savePresetFile, fromCwd("q.zcvdp"));
    EXPECT_TRUE(o.force);
    EXPECT_TRUE(o.quiet);
}

TEST(RenderOptionParser, DefaultsWithOnlyAnOutput)
{
    const auto result = RenderOptionParser::parse(words("-o demo.wav"));
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& o = result.options;
    EXPECT_EQ(o.inputFile, juce::File()); // the built-in signal
    EXPECT_TRUE(o.settings.empty());
    // -1 for program and channel is a value the command line cannot give, since --program must be
    // at least 0; it stands for "none given".
    EXPECT_EQ(o.program, -1);
    EXPECT_EQ(o.channel, -1);
    EXPECT_DOUBLE_EQ(o.tempoBpm, 120.0);
    EXPECT_EQ(o.blockSize, 512);
    EXPECT_EQ(o.layout, RenderOptions::Layout::automatic);
    EXPECT_DOUBLE_EQ(o.tailSeconds, 0.0);
    EXPECT_EQ(o.bitsPerSample, 32);
    EXPECT_FALSE(o.force);
}

// None of these lines has an output, and each must still be accepted, even when an input is named.
TEST(RenderOptionParser, HelpAndListNeedNoOutput)
{
    for (const char* line : {"--help", "-h", "in.wav --help", "--list-parameters"})
    {
        const auto result = RenderOptionParser::parse(words(line));
        EXPECT_TRUE(result.ok()) << line << ": " << result.error;
    }
}

TEST(RenderOptionParser, RefusesUnusableCommandLines)
{
    struct Case
    {
        const char* commandLine;
        const char* expectedInError;
    };
    // For --bits, 8 fails the range check while 20 is in range but not one of the allowed sizes,
    // so the two give different messages. Names that end in a slash, a dot or ".." are refused as
    // folder names.
    const Case cases[] = {
        {"", "no output file"},
        {"in.wav", "no output file"},
        {"a.wav b.wav -o out.wav", "only one input"},
        {"-o", "needs a value"},
        {"-o out.wav --bogus", "unknown option --bogus"},
        {"-o out.wav --set rate", "name=value"},
        {"-o out.wav --set =5", "name=value"},
        {"-o out.wav --set rate=", "name=value"},
        {"-o out.wav --set", "needs a value"},
        {"-o out.wav --program -1", "between 0"},
        {"-o out.wav --program two", "whole number"},
        {"-o out.wav --program 1.5", "whole number"},
        {"-o out.wav --channel C", "A or B"},
        {"-o out.wav --tempo 0", "between 1"},
        {"-o out.wav --tempo 1000", "between 1"},
        {"-o out.wav --tempo nan", "needs a number"},
        {"-o out.wav --tempo inf", "needs a number"},
        {"-o out.wav --tempo 120bpm", "needs a number"},
        {"-o out.wav --block 0", "between 1"},
        {"-o out.wav --block 100000", "between 1"},
        {"-o out.wav --block 1e3", "whole number"},
        {"-o out.wav --tail -1", "between 0"},
        {"-o out.wav --tail 61", "between 0"},
        {"-o out.wav --bits 20", "16, 24 or 32"},
        {"-o out.wav --bits 8", "between 16"},
        {"-o out.wav --layout surround", "mono, mono-stereo or stereo"},
        {"-o out.wav --force=yes", "takes no value"},
        {"same.wav -o same.wav", "replace the input"},
        {"in.wav -o out.wav --save-preset out.wav", "other than the input and the output"},
        {"-o out.wav --preset \"\"", "needs a file name"},
        // Names that can only be folders: made into files they would lose their end.
        {"-o out.wav/", "not the folder name out.wav/"},
        {"-o sub/out.wav//", "not the folder name"},
        {"-o out.wav/.", "not the folder name"},
        {"-o ..", "not the folder name"},
        {"-o out.wav --save-preset mine.zcvdp/", "not the folder name mine.zcvdp/"},
    };

    for (const auto& c : cases)
    {
        const auto result = RenderOptionParser::parse(words(c.commandLine));
        EXPECT_FALSE(result.ok()) << "accepted: " << c.commandLine;
        EXPECT_TRUE(result.error.contains(c.expectedInError))
            << c.commandLine << " gave \"" << result.error << "\", expected it to mention \""
            << c.expectedInError << "\"";
    }
}

// After --, a word starting with a dash is taken as the input, not as an option.
TEST(RenderOptionParser, InputAfterDoubleDashMayStartWithADash)
{
    const auto result = RenderOptionParser::parse(words("-o out.wav -- -odd-name.wav"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.inputFile, fromCwd("-odd-name.wav"));
}

// Each listed long option must appear in the usage text; -o and -q are not checked here.
TEST(RenderOptionParser, UsageNamesEveryOption)
{
    const auto text = RenderOptionParser::usage();
    for (const char* option : {"--set", "--set-normalised", "--program", "--channel", "--tempo", "--block",
                               "--layout", "--tail", "--preset", "--save-preset", "--force", "--help"})
        EXPECT_TRUE(text.contains(option)) << option;
}

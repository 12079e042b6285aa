// The built cavindel-render program, run as a user would: exit codes, messages, and that a
// failed run leaves no file behind.
#include "CraftedAudio.h"
#include "RawFolder.h"
#include "RenderProcess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <csignal>

#include <unistd.h>

namespace
{
// Hands the words to RenderProcess::run and returns the exit code and output it collected. A
// non-zero fileSizeLimit is passed on as well; the disk-full test sets it below a whole render's
// size so that writing fails part way.
RenderProcess::Run runRender(const juce::StringArray& args, juce::int64 fileSizeLimit = 0)
{
    return RenderProcess::run(args, fileSizeLimit);
}
} // namespace

// --help must succeed with exit code 0. Every malformed command line must end with exit code 2 and
// a message naming the problem. Only a fragment of each message is matched, so the wording around
// it may change.
TEST(RenderBinary, HelpAndUsageErrors)
{
    const auto help = runRender({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_TRUE(help.output.contains("Usage: cavindel-render"));

    struct Case
    {
        juce::StringArray args;
        const char* expected;
    };
    // The empty command line comes first, so a missing output is what gets reported.
    // --list-parameters needs no output, but it still checks its --set names, as the last case
    // shows.
    const Case cases[] = {
        {{}, "no output file"},
        {{"-o", "x.wav", "--block", "0"}, "between 1"},
        {{"-o", "x.wav", "--wobble"}, "unknown option --wobble"},
        // Parameters and programs are checked against the processor, but are the command line's.
        {{"-o", "x.wav", "--set", "speed=3"}, "unknown parameter \"speed\""},
        {{"-o", "x.wav", "--set", "depth=11"}, "outside"},
        {{"-o", "x.wav", "--set", "rate=25"}, "outside"},
        {{"-o", "x.wav", "--set-normalised", "rate=1.5"}, "normalised value 1.5 of rate is outside"},
        {{"-o", "x.wav", "--program", "12"}, "program 12 does not exist"},
        {{"-o", "x.flac"}, "name it with .wav, not "},
        {{"--list-parameters", "--set", "speed=3"}, "unknown parameter \"speed\""},
    };
    // Each case starts its own process. The joined arguments in the failure message show which
    // command line failed.
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.joinIntoString(" ") << ": " << run.output;
        EXPECT_TRUE(run.output.contains(c.expected)) << run.output;
    }
}

// The parameter list must show the values set on the same command line. A normalised 0.3 for depth
// is listed as 3.00 in depth's own units, and "on" for syncOn is listed as On.
TEST(RenderBinary, ListedParametersShowTheValuesTheCommandLineSets)
{
    const auto run = runRender(
        {"--list-parameters", "--set", "rate=2.5", "--set-normalised", "depth=0.3", "--set", "syncOn=on"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    juce::StringArray lines;
    lines.addLines(run.output);
    const std::pair<const char*, const char*> expected[] = {
        {"rate ", "now 2.50 Hz"}, {"depth ", "now 3.00"}, {"syncOn ", "now On"}};
    // Each name carries a trailing space, so "rate " cannot match a longer name that begins with
    // rate. If several lines match, the last one wins. If none matches, line stays empty and
    // endsWith fails.
    for (const auto& [name, value] : expected)
    {
        juce::String line;
        for (const auto& candidate : lines)
            if (candidate.startsWith(name))
                line = candidate;
        EXPECT_TRUE(line.endsWith(value)) << name << "in:\n" << run.output;
    }
}

// With no input file the program renders its built-in signal. The summary must show the parameter
// as formatted, with 6.8 printed as 6.80 Hz.
TEST(RenderBinary, RendersTheDemoAndPrintsASummary)
{
    TemporaryFolder folder;
    const auto out = folder.file("demo.wav");
    const auto run = runRender({"-o", out.getFullPathName(), "--set", "rate=6.8", "--layout", "stereo"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* word : {"length", "peak in/out", "RMS in/out", "real time", "rate = 6.80 Hz"})
        EXPECT_TRUE(run.output.contains(word)) << word << " missing from:\n" << run.output;
    // The child's output goes to a pipe, not a terminal, so the progress-bar marker must be
    // absent.
    EXPECT_FALSE(run.output.contains("[#")) << "no progress bar when the output is not a terminal";
    const auto audio = TemporaryFolder::readAudio(out);
    EXPECT_EQ(audio.getNumChannels(), 2);
    EXPECT_GT(audio.getNumSamples(), 0);
    // Only the finished file remains; nothing temporary or partial is left beside it.
    EXPECT_EQ(folder.fileNames(), juce::StringArray("demo.wav"));
}

// A refused file or preset, unlike a bad command line, exits with 1. Every such case must leave
// the folder exactly as it was.
TEST(RenderBinary, RefusalsExitWithOneAndWriteNothing)
{
    TemporaryFolder folder;
    const auto out = folder.file("out.wav").getFullPathName();
    const auto foreign = folder.file("foreign.zcvdp");
    // This is well-formed patch markup whose product id differs. It is therefore refused as
    // another product's patch, not as unreadable markup.
    foreign.replaceWithText("<zemviaPatch version=\"1.0\"><DeviceName>Other</DeviceName>"
                            "<Properties deviceProductID=\"com.example.other\" deviceVersion=\"1.0.0\" "
                            "presetVersion=\"1.0\"/></zemviaPatch>");
    const auto notPatch = folder.file("notes.zcvdp");
    notPatch.replaceWithText("<notes>hello</notes>");
    const auto kept = folder.file("kept.zcvdp");
    kept.replaceWithText("keep me");
    // Frames larger than the framework's readers take in one piece, which they never get past.
    const auto wide = folder.file("wide.wav");
    // 3000 channels of 16 bits each, matching the numbers in the expected message below.
    const auto wideBytes = CraftedAudio::wideWavFile(3000, 16);
    wide.replaceWithData(wideBytes.getData(), wideBytes.getSize());

    struct Case
    {
        juce::StringArray args;
        const char* expected;
    };
    // The cases are: a missing input, an input with over-wide frames, an output inside a folder
    // that does not exist, three unusable presets, and an existing preset saved without --force.
    const Case cases[] = {
        {{folder.file("missing.wav").getFullPathName(), "-o", out}, "no such file"},
        {{wide.getFullPathName(), "-o", out}, "(3000 channels of 16 bits at 48000 Hz) cannot be rendered"},
        {{"-o", folder.file("no/such/folder/out.wav").getFullPathName()}, "does not exist"},
        {{"-o", out, "--preset", foreign.getFullPathName()}, "another product"},
        {{"-o", out, "--preset", notPatch.getFullPathName()}, "not a patch"},
        {{"-o", out, "--preset", folder.file("gone.zcvdp").getFullPathName()}, "cannot read preset"},
        {{"-o", out, "--save-preset", kept.getFullPathName()}, "already exists; add --force"},
    };

    // The listing is taken after every input file is in place. Any file a refused run leaves
    // behind therefore shows up as a difference.
    const auto before = folder.fileNames();
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.joinIntoString(" ") << ": " << run.output;
        EXPECT_TRUE(run.output.contains(c.expected)) << c.expected << " missing from: " << run.output;
        EXPECT_EQ(folder.fileNames(), before) << c.args.joinIntoString(" ");
    }
    // Without --force, --save-preset must not change the existing file's contents.
    EXPECT_EQ(kept.loadFileAsString(), "keep me");
}

TEST(RenderBinary, SavesAPresetAndReadsItBack)
{
    TemporaryFolder folder;
    const auto preset = folder.file("slow.zcvdp").getFullPathName();
    // -q keeps the first run silent, and the preset it saves records rate=1.5.
    const auto first = runRender(
        {"-o", folder.file("a.wav").getFullPathName(), "--set", "rate=1.5", "--save-preset", preset, "-q"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.output.isEmpty()) << "quiet prints nothing: " << first.output;

    // The second run sets nothing itself, so its parameters come only from the preset. The summary
    // names that preset by its file name.
    const auto second = runRender({"-o", folder.file("b.wav").getFullPathName(), "--preset", preset});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.output.contains("preset slow.zcvdp")) << second.output;

    // The two renders used the same settings, so they sound the same.
    const auto a = TemporaryFolder::readAudio(folder.file("a.wav"));
    const auto b = TemporaryFolder::readAudio(folder.file("b.wav"));
    ASSERT_EQ(a.getNumSamples(), b.getNumSamples());
    // This is the largest difference between matching samples over every channel and frame. 1e-6
    // leaves room only for rounding; a different rate would differ far more.
    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max(worst, std::abs(a.getSample(c, i) - b.getSample(c, i)));
    EXPECT_LT(worst, 1.0e-6f);
}

TEST(RenderBinary, InputCutShortIsRenderedToItsEndWithAWarning)
{
    // A third of the data the header announces is missing.
    TemporaryFolder folder;
    const auto input = folder.file("cut.wav");
    // The header announces 150 samples but the data holds only 100, as the expected warning spells
    // out.
    const auto bytes = CraftedAudio::wavFile(150 * 4, 100);
    ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));
    const auto out = folder.file("out.wav");
    const auto run = runRender({input.getFullPathName(), "-o", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("warning: " + input.getFullPathName() +
                                    " holds fewer samples than its header claims (100 of 150)"))
        << run.output;
    // The render stops at the real end of the data; it does not pad up to the header's length.
    EXPECT_EQ(TemporaryFolder::readAudio(out).getNumSamples(), 100);
}

namespace
{
// The command line as bytes; each word is copied whole into the framework's strings, never
// converted (see RawFolder).
juce::StringArray asArguments(std::initializer_list<std::string> words)
{
    juce::StringArray result;
    for (const auto& word : words)
        result.add(juce::String::fromUTF8(word.data(), static_cast<int>(word.size())));
    return result;
}
} // namespace

// The first run renders the built-in signal into the first name. The second run reads that file
// back and writes the second name. The folder is listed through RawFolder each time, because the
// framework cannot tell these names apart.
TEST(RenderBinary, NamesThatAreNotUtf8WorkForOutputsAsForInputs)
{
    // Latin-1 names in a Latin-1 folder, and an overlong UTF-8 sequence. The framework reads the
    // folder's last byte, 0xe0, as the end of the text: as text every name in it looks the same.
    TemporaryFolder folder;
    const RawFolder latin1(folder.get().getFullPathName().toStdString() + "/d\xe9j\xe0");
    ASSERT_TRUE(latin1.made());
    const std::string first = "s\xe9"
                              "ance.wav";
    const std::string second = "\xc1\x81\xff.wav";

    const auto demo = runRender(asArguments({"-q", "-o", latin1.file(first)}));
    EXPECT_EQ(demo.exitCode, 0) << demo.output;
    // Exactly one entry, byte for byte equal to the name given. A name that had been converted on
    // the way would show up as a different string.
    EXPECT_EQ(latin1.names(), std::vector<std::string>{first});

    const auto again = runRender(asArguments({"-q", latin1.file(first), "-o", latin1.file(second)}));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    // names() compares bytes as unsigned values, so the name starting with 's' sorts before the
    // one starting with 0xc1.
    EXPECT_EQ(latin1.names(), (std::vector<std::string>{first, second}));
}

// The trailing slash makes the output name a folder's name. The command line is refused with 2
// before anything is created.
TEST(RenderBinary, OutputNameOfAFolderWritesNothing)
{
    TemporaryFolder folder;
    const auto run = runRender({"-o", folder.get().getFullPathName() + "/name.wav/"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(run.output.contains("not the folder name")) << run.output;
    EXPECT_TRUE(folder.fileNames().isEmpty()) << folder.fileNames().joinIntoString(", ");
}

TEST(RenderBinary, ReadOnlyFilesAreNotReplaced)
{
    // As cp would: the superuser may write any file, so for it nothing is read-only.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop the superuser";
    TemporaryFolder folder;
    const auto out = folder.file("out.wav");
    const auto preset = folder.file("kept.zcvdp");
    for (const auto& file : {out, preset})
    {
        ASSERT_TRUE(file.replaceWithText("keep me"));
        // 0444 leaves only read permission for everyone. The program must notice this and refuse,
        // not replace the file.
        ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0444), 0);
    }

    const auto toOutput = runRender({"-o", out.getFullPathName()});
    EXPECT_EQ(toOutput.exitCode, 1) << toOutput.output;
    EXPECT_TRUE(toOutput.output.contains("it exists and is read-only")) << toOutput.output;

    // --force allows replacing an existing preset, but not one that is read-only.
    const auto toPreset = runRender({"-o", folder.file("other.wav").getFullPathName(), "--save-preset",
                                     preset.getFullPathName(), "--force"});
    EXPECT_EQ(toPreset.exitCode, 1) << toPreset.output;
    EXPECT_TRUE(toPreset.output.contains("it exists and is read-only")) << toPreset.output;

    EXPECT_EQ(out.loadFileAsString(), "keep me");
    EXPECT_EQ(preset.loadFileAsString(), "keep me");
    // Only the two kept files remain; no temporary file is left beside them.
    EXPECT_EQ(folder.fileNames(), juce::StringArray({"kept.zcvdp", "out.wav"}));
}

// A complete 16-bit render sets the reference size. Each later run gets a file size limit below
// that size and must fail with 1. out.wav must keep the earlier text, so it may only ever be
// replaced by a complete render.
TEST(RenderBinary, ADiskThatFillsUpFailsTheRenderAndKeepsTheEarlierFile)
{
    TemporaryFolder folder;
    const auto out = folder.file("out.wav");
    const juce::StringArray args{"-q", "-o", out.getFullPathName(), "--bits", "16"};
    const auto whole = runRender(args);
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    const auto size = out.getSize();

    // Short by the last byte, by the last blocks (which a buffered writer holds until its final
    // flush), by half, and with no room for the header.
    for (const juce::int64 limit : {size - 1, size - 3000, size / 2, juce::int64(40)})
    {
        SCOPED_TRACE(limit);
        // Each round restores the earlier text, so a failure in one round cannot hide one in the
        // next.
        ASSERT_TRUE(out.replaceWithText("earlier render"));
        const auto run = runRender(args, limit);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.contains("cannot write " + out.getFullPathName())) << run.output;
        EXPECT_EQ(out.loadFileAsString(), "earlier render");
        EXPECT_EQ(folder.fileNames(), juce::StringArray("out.wav"));
    }
}

// Each round makes a fresh folder ending in the odd byte, writes a render and a preset into it,
// then reads both back. raw's destructor deletes the files and the folder when the round ends.
TEST(RenderBinary, NamesEndingInBytesThatAreNotUtf8AreWrittenAsGiven)
{
    // A byte that starts a longer sequence, and two more, each ending the folder's name and
    // standing before a name's extension.
    TemporaryFolder folder;
    for (const std::string odd : {"\xe0", "\xff", "\xe9"})
    {
        // The byte is traced in hex, since the raw byte would not print readably.
        SCOPED_TRACE(juce::String::toHexString(static_cast<unsigned char>(odd[0])));
        const RawFolder raw(folder.get().getFullPathName().toStdString() + "/x" + odd);
        ASSERT_TRUE(raw.made());
        const std::string render = "r" + odd + ".wav", preset = "p" + odd + ".zcvdp",
                          again = "s" + odd + ".wav";

        const auto run = runRender(asArguments(
            {"-q", "-o", raw.file(render), "--set", "rate=1.5", "--save-preset", raw.file(preset)}));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // names() sorts by byte, so 'p' comes before 'r'.
        EXPECT_EQ(raw.names(), (std::vector<std::string>{preset, render}));
        // The preset is read through RawFolder, which opens it by its byte path.
        EXPECT_NE(raw.read(preset).find("zemviaPatch"), std::string::npos);

        // Read back as input and preset: the names' extensions are lost to the framework's
        // text functions, so both are recognised by what they hold.
        const auto back = runRender(
            asArguments({"-q", raw.file(render), "--preset", raw.file(preset), "-o", raw.file(again)}));
        EXPECT_EQ(back.exitCode, 0) << back.output;
        // 's' sorts after 'p' and 'r', so the new render comes last.
        EXPECT_EQ(raw.names(), (std::vector<std::string>{preset, render, again}));
    }
}

TEST(RenderBinary, TheLongestNamesTheDiskTakesAreWritten)
{
    TemporaryFolder folder;
    const auto stem = juce::String::repeatedString("n", 244);
    const auto out = folder.file(stem + ".wav");      // 248 bytes
    const auto preset = folder.file(stem + ".zcvdp"); // 250 bytes
    ASSERT_TRUE(preset.appendText(
        "earlier preset")); // written directly: the framework's own replacement needs a longer name
    const auto run =
        runRender({"-q", "-o", out.getFullPathName(), "--save-preset", preset.getFullPathName(), "--force"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(TemporaryFolder::readAudio(out).getNumSamples(), 0);
    EXPECT_TRUE(preset.loadFileAsString().contains("zemviaPatch"));
    juce::StringArray expected{out.getFileName(), preset.getFileName()};
    expected.sort(false);
    // The folder holds only the two long names, so nothing the program wrote on the way to them
    // was left behind.
    EXPECT_EQ(folder.fileNames(), expected);
}

TEST(RenderBinary, HangUpStopsTheRenderAndLeavesNoFile)
{
    // Started directly, so that the signal reaches the render itself; a long tail keeps it busy.
    TemporaryFolder folder;
    const auto out = folder.file("out.wav").getFullPathName().toStdString();
    // A 60-second tail rendered in 64-sample blocks keeps the program busy long enough to be
    // caught while writing.
    RenderProcess::Spawned render({"-q", "-o", out, "--tail", "60", "--block", "64"});
    ASSERT_TRUE(render.started());

    // Once the render has begun to write, the folder holds its unfinished file.
    const bool writing = testwait::waitFor([&folder] { return !folder.fileNames().isEmpty(); }, 60000);
    render.signal(SIGHUP);
    ASSERT_TRUE(render.waitForEnd(60000));
    ASSERT_TRUE(writing) << "the render never began to write";
    // The program must exit with 1 rather than die of the signal, and the folder check shows it
    // removed its unfinished file.
    EXPECT_EQ(render.exitCode(), 1) << render.output();
    EXPECT_TRUE(folder.fileNames().isEmpty()) << folder.fileNames().joinIntoString(", ");
}

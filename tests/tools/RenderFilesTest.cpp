// The files the built cavindel-render program reads and writes: an input is known by what it is,
// never replaced under another of its names, and never waited on; the files written are checked
// before the render and keep what the files they replace had.
#include "RenderProcess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Permissions as chmod takes them ("600"), which is how a failure should show them.
juce::String octal(unsigned int mode)
{
    return juce::String::formatted("%o", mode);
}

juce::String modeOf(const juce::File& file)
{
    struct stat status
    {
    };
    return ::stat(pathOf(file).c_str(), &status) == 0 ? octal(status.st_mode & 07777) : juce::String();
}

// A short stereo recording, written the way the render tests write their inputs.
bool writeRecording(const juce::File& file)
{
    juce::AudioBuffer<float> buffer(2, 4800);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample(c, i, 0.25f * std::sin(0.05f * static_cast<float>(i * (c + 1))));
    return TemporaryFolder::writeWav(file, buffer, 48000.0, 16);
}
} // namespace

TEST(RenderFiles, TheInputUnderAnotherNameIsNeitherTheOutputNorThePreset)
{
    // d/in.wav is reached through a linked folder, a hard link and the process's own root.
    TemporaryFolder folder;
    const auto input = folder.file("d/in.wav");
    ASSERT_TRUE(input.getParentDirectory().createDirectory());
    ASSERT_TRUE(writeRecording(input));
    ASSERT_EQ(::symlink("d", pathOf(folder.file("alias")).c_str()), 0);
    ASSERT_EQ(::link(pathOf(input).c_str(), pathOf(folder.file("hard.wav")).c_str()), 0);
    juce::MemoryBlock recording;
    ASSERT_TRUE(input.loadFileAsData(recording));

    const auto in = pathOf(input);
    const auto at = [&folder](const char* name) { return pathOf(folder.file(name)); };
    const auto out = at("out.wav");
    constexpr auto replaces = "the output file would replace the input file";
    constexpr auto distinct = "--save-preset must name a file other than the input and the output";
    struct Case
    {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{in, "-o", at("alias/in.wav")}, replaces},
        {{in, "-o", at("hard.wav")}, replaces},
        {{in, "-o", "/proc/self/root" + in}, replaces},
        {{in, "-o", out, "--save-preset", at("alias/in.wav"), "--force"}, distinct},
        {{in, "-o", out, "--save-preset", at("hard.wav"), "--force"}, distinct},
        // Neither exists yet: the preset would be saved and then replaced by the output.
        {{in, "-o", at("d/new.wav"), "--save-preset", at("alias/new.wav")}, distinct},
    };

    const auto before = folder.fileNames();
    for (const auto& c : cases)
    {
        RenderProcess::Spawned render(c.args);
        ASSERT_TRUE(render.waitForEnd(testwait::limitMs));
        const auto output = render.output();
        EXPECT_EQ(render.exitCode(), 2) << c.args.back() << ": " << output;
        EXPECT_TRUE(output.contains(c.expected)) << output;
        EXPECT_EQ(folder.fileNames(), before) << c.args.back();
        EXPECT_EQ(input.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
        juce::MemoryBlock now;
        EXPECT_TRUE(input.loadFileAsData(now) && now == recording)
            << "the input was replaced through " << c.args.back();
    }
}

TEST(RenderFiles, AnInputThatIsNotARegularFileIsRefusedWithoutWaiting)
{
    // A pipe without a writer would keep a plain open waiting for ever; a socket cannot be opened.
    TemporaryFolder folder;
    const auto pipe = folder.file("in.fifo");
    ASSERT_EQ(::mkfifo(pathOf(pipe).c_str(), 0600), 0);
    const auto socketFile = folder.file("in.socket");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    pathOf(socketFile).copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const auto out = pathOf(folder.file("out.wav"));
    for (const auto& input : {pathOf(pipe), pathOf(socketFile), std::string("/dev/zero")})
    {
        RenderProcess::Spawned render({input, "-o", out});
        ASSERT_TRUE(render.started());
        if (!render.waitForEnd(testwait::limitMs))
        {
            // Waiting before the render has begun, a stop signal must end it at once.
            render.signal(SIGTERM);
            EXPECT_TRUE(render.waitForEnd(1000)) << input << " kept the program past SIGTERM";
            ADD_FAILURE() << input << ": the program waited instead of refusing it";
            continue;
        }
        const auto output = render.output();
        EXPECT_EQ(render.exitCode(), 1) << input << ": " << output;
        EXPECT_TRUE(output.contains("cannot read " + juce::String(input) + ": it is not a regular file"))
            << output;
    }
    ::close(listening);
    EXPECT_EQ(folder.fileNames(), juce::StringArray({"in.fifo", "in.socket"}));
}

TEST(RenderFiles, AWritePastTheFileSizeLimitFailsAndLeavesNoHiddenFile)
{
    // The system would end the program with SIGXFSZ, before it could remove its unfinished file.
    // A render of a few frames fits under the smaller limit, and its preset does not.
    TemporaryFolder folder;
    const auto out = folder.file("out.wav");
    const auto preset = folder.file("settings.zcvdp");
    const auto shortInput = folder.file("short.wav");
    ASSERT_TRUE(TemporaryFolder::writeWav(shortInput, juce::AudioBuffer<float>(2, 10), 48000.0, 16));
    const auto tooLarge = ": writing failed (" + juce::String(std::strerror(EFBIG)) + ")";
    struct Case
    {
        std::vector<std::string> args;
        rlim_t limit;
        juce::String expected;
    };
    const Case cases[] = {
        {{"-q", "-o", pathOf(out), "--bits", "16"}, 8192, "cannot write " + out.getFullPathName() + tooLarge},
        {{pathOf(shortInput), "-q", "-o", pathOf(out), "--bits", "16", "--save-preset", pathOf(preset)},
         600,
         "cannot save preset " + preset.getFullPathName() + tooLarge},
    };
    for (const auto& c : cases)
    {
        RenderProcess::Spawned render(c.args, c.limit);
        ASSERT_TRUE(render.waitForEnd(60000));
        const auto output = render.output();
        EXPECT_EQ(render.endingSignal(), 0) << "ended by signal " << render.endingSignal();
        EXPECT_EQ(render.exitCode(), 1) << output;
        EXPECT_TRUE(output.contains(c.expected)) << output;
        EXPECT_EQ(folder.fileNames(), juce::StringArray("short.wav"));
    }
}

TEST(RenderFiles, AReplacedFileKeepsItsMode)
{
    // Modes that no common mask gives a new file: under any of them one case would change.
    TemporaryFolder folder;
    const auto out = folder.file("out.wav");
    const auto preset = folder.file("kept.zcvdp");
    for (const unsigned int mode : {0600u, 0660u, 0604u})
    {
        for (const auto& file : {out, preset})
        {
            ASSERT_TRUE(file.replaceWithText("earlier"));
            ASSERT_EQ(::chmod(pathOf(file).c_str(), mode), 0);
        }
        RenderProcess::Spawned render({"-q", "-o", pathOf(out), "--save-preset", pathOf(preset), "--force"});
        ASSERT_TRUE(render.waitForEnd(60000));
        ASSERT_EQ(render.exitCode(), 0) << render.output();
        EXPECT_GT(out.getSize(), 1000);
        EXPECT_EQ(modeOf(out), octal(mode));
        EXPECT_EQ(modeOf(preset), octal(mode));
    }
}

TEST(RenderFiles, NamesTooLongForTheirFolderAreRefusedBeforeTheRender)
{
    TemporaryFolder folder;
    const long maxName = ::pathconf(pathOf(folder.get()).c_str(), _PC_NAME_MAX);
    ASSERT_GT(maxName, 8);
    const auto stem = std::string(static_cast<size_t>(maxName) - 3, 'n'); // one byte too many with ".wav"
    const auto tooLong = pathOf(folder.file(stem + ".wav"));
    const auto out = folder.file("out.wav");
    ASSERT_TRUE(out.replaceWithText("earlier render"));

    const std::vector<std::string> cases[] = {
        {"-o", tooLong},
        {"-o", pathOf(out), "--save-preset", pathOf(folder.file(stem + ".zcvdp"))},
    };
    const auto limit = "may have at most " + juce::String(maxName);
    for (const auto& args : cases)
    {
        RenderProcess::Spawned render(args);
        ASSERT_TRUE(render.waitForEnd(60000));
        const auto output = render.output();
        EXPECT_EQ(render.exitCode(), 1) << output;
        EXPECT_TRUE(output.contains(limit)) << output;
        EXPECT_EQ(out.loadFileAsString(), "earlier render");
        EXPECT_EQ(folder.fileNames(), juce::StringArray("out.wav"));
    }
}

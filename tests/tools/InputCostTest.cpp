// Headers that claim thousands of channels, or samples of a bit, inside files of a few kilobytes:
// what the built program costs to render or refuse them is set by the files' bytes, at the
// largest block size it allows. Peak memory and processor time are read from the child's own
// resource usage.
#include "RenderOptionParser.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace
{
// What any file of a megabyte or less may cost, whatever its header says: 64 MB and two seconds.
// The program itself needs about a sixth of that memory, and a few hundredths of a second.
constexpr long maxPeakKilobytes = 64 * 1024;
constexpr double maxProcessorSeconds = 2.0;

struct Cost
{
    int exitCode = -1;
    long peakKilobytes = 0;
    double processorSeconds = 0.0;
    juce::String messages;
};

// Runs the program with its messages in a file; its address space is capped at 1 GB so that a
// render that would take many gigabytes fails instead of taking them from the machine.
Cost run(const std::vector<std::string>& args, const juce::File& messages)
{
    std::vector<std::string> words{"/bin/sh", "-c", "ulimit -v 1048576; exec \"$0\" \"$@\"",
                                   CAVINDEL_RENDER_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto messagesPath = messages.getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, messagesPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Cost cost;
    if (spawned != 0)
        return cost;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return cost;
    cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    cost.peakKilobytes = usage.ru_maxrss;
    cost.processorSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
    cost.messages = messages.loadFileAsString();
    return cost;
}

// A PCM WAV file of many channels: `bits` bits in containers of `containerBytes`.
juce::MemoryBlock wideWav(int channels, int bits, int containerBytes, int frames)
{
    const int frameBytes = channels * containerBytes;
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(36 + frames * frameBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    out.writeInt(16);
    out.writeShort(1);
    out.writeShort(static_cast<short>(channels));
    out.writeInt(44100);
    out.writeInt(44100 * frameBytes);
    out.writeShort(static_cast<short>(frameBytes));
    out.writeShort(static_cast<short>(bits));
    out.write("data", 4);
    out.writeInt(frames * frameBytes);
    out.writeRepeatedByte(0x40, static_cast<size_t>(frames * frameBytes));
    return out.getMemoryBlock();
}

// An AIFF-C file of 32-bit floating point with the given channels and sample size, one frame.
juce::MemoryBlock wideFloatAifc(int channels, int sampleSize)
{
    juce::MemoryOutputStream common;
    common.writeShortBigEndian(static_cast<short>(channels));
    common.writeIntBigEndian(1);
    common.writeShortBigEndian(static_cast<short>(sampleSize));
    const unsigned char rate44k[10] = {0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0};
    common.write(rate44k, sizeof rate44k);
    common.write("fl32", 4);
    common.writeShort(0); // an empty name
    const int soundSize = 8 + 4 * channels;

    juce::MemoryOutputStream out;
    out.write("FORM", 4);
    out.writeIntBigEndian(
        static_cast<int>(4 + 8 + common.getDataSize() + 8 + static_cast<size_t>(soundSize)));
    out.write("AIFC", 4);
    out.write("COMM", 4);
    out.writeIntBigEndian(static_cast<int>(common.getDataSize()));
    out << common.getMemoryBlock();
    out.write("SSND", 4);
    out.writeIntBigEndian(soundSize);
    out.writeRepeatedByte(0, static_cast<size_t>(soundSize));
    return out.getMemoryBlock();
}
} // namespace

TEST(InputCost, WideHeadersCostWhatTheirBytesDoAtTheLargestBlock)
{
    TemporaryFolder folder;
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        std::vector<std::string> options;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"fl32-size-0-65535-channels.aifc",
         wideFloatAifc(65535, 0),
         {},
         1,
         "'fl32' stores samples of 32 bits"},
        {"8192-channels-of-1-bit.wav", wideWav(8192, 1, 1, 2), {}, 1, "a frame takes 8192 bytes"},
        {"1024-channels-of-8-bits.wav", wideWav(1024, 8, 1, 100), {}, 0, "only the first two are rendered"},
        {"1024-channels-of-8-bits-as-mono.wav", wideWav(1024, 8, 1, 100), {"--layout", "mono"}, 0, nullptr},
    };
    const auto largestBlock = std::to_string(RenderOptionParser::maxBlockSize);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto input = folder.file(c.name);
        ASSERT_TRUE(input.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        ASSERT_LT(input.getSize(), 300 * 1024);
        std::vector<std::string> args{input.getFullPathName().toStdString(),
                                      "-q",
                                      "-o",
                                      folder.file("out.wav").getFullPathName().toStdString(),
                                      "--block",
                                      largestBlock};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto cost = run(args, folder.file("messages.txt"));
        EXPECT_EQ(cost.exitCode, c.exitCode) << cost.messages;
        if (c.message != nullptr)
        {
            EXPECT_TRUE(cost.messages.contains(c.message)) << cost.messages;
        }
        EXPECT_LT(cost.peakKilobytes, maxPeakKilobytes) << "peak resident kilobytes";
        EXPECT_LT(cost.processorSeconds, maxProcessorSeconds) << "processor seconds";
    }
}

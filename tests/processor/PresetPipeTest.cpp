// A named pipe where a preset file should be: the reader refuses it as no regular file, without
// waiting for a writer. Before, opening it blocked the message thread until something
// wrote to the pipe: the window could not even be closed.
#include "common/ScratchFolder.h"
#include "processor/PresetFileReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(PresetPipe, IsRefusedWithoutWaitingForAWriter)
{
    const ScratchFolder folder("preset-pipe");
    const auto pipe = folder.file("C0.zcvdp");
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);

    auto read = std::async(std::launch::async, [&pipe] { return PresetFileReader::read(pipe); });
    // Far longer than a read of a missing file takes; a reader stuck in open() waits for ever.
    if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    {
        // Lets the stuck reader go: a writer that opens and closes the pipe ends its wait.
        const auto writer = ::open(pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        ADD_FAILURE() << "the reader waited on the pipe";
    }
    const auto result = read.get();
    EXPECT_EQ(result.patch, nullptr);
    EXPECT_EQ(result.refusal, PresetFileReader::Refusal::notRegularFile);
    EXPECT_EQ(result.reason, "it is not a regular file");
    EXPECT_FALSE(result.refusedForContent());
}

/*
 * Tests the preset file reader and writer against real files in a scratch folder. A written patch
 * must read back and apply unchanged. The reader refuses missing paths, folders, pipes, devices,
 * oversized files, text that is not UTF-8 and unusable XML, each with a Refusal and a reason. The
 * writer keeps or replaces an existing file as told. Failure cases check the Problem, the message
 * and that the folder listing is unchanged. RawFolder handles raw byte names, and
 * ScopedFileSizeLimit forces write failures.
 */
#include "ProcessorTestSupport.h"
#include "common/ScratchFolder.h"
#include "tools/RawFolder.h"
#include "tools/ScopedFileSizeLimit.h"

#include "processor/PresetFileReader.h"
#include "processor/PresetFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace processor_test;

namespace
{
class PresetFile : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
    // Declared after the environment, so the scratch folder is destroyed first.
    ScratchFolder folder_{"cavindel-preset-file"};
};
} // namespace

TEST_F(PresetFile, WhatTheWriterWritesTheReaderReadsAndTheProcessorApplies)
{
    Processor writer;
    writer.setParameterValue(kDepth, 0.25f);
    writer.setParameterValue(kSyncOn, 1.0f);
    const auto target = folder_.file("Mine.zcvdp");

    // keep forbids replacing an existing file; the target is new here, so the write must succeed.
    const auto written =
        PresetFileWriter::write(writer.createPatchXml(true), target, PresetFileWriter::Existing::keep);
    ASSERT_TRUE(written.ok()) << written.message;
    // The listing holds only the target, so nothing used while writing is left beside it.
    EXPECT_EQ(folder_.fileNames(), juce::StringArray("Mine.zcvdp")) << "no temporary file is left";

    const auto read = PresetFileReader::read(target);
    ASSERT_TRUE(read.ok()) << read.reason;
    EXPECT_EQ(read.refusal, PresetFileReader::Refusal::none);
    EXPECT_TRUE(read.reason.isEmpty());

    Processor reader;
    EXPECT_EQ(reader.applyPatchXml(read.patch.get(), true), static_cast<int>(PatchLoadResult::presetApplied));
    // The applied preset must reproduce every parameter of the writer, including depth 0.25 and
    // syncOn set to 1.
    EXPECT_EQ(parameterValues(reader), parameterValues(writer));
    EXPECT_FALSE(reader.differsFromPatch(read.patch.get()));
}

TEST_F(PresetFile, ReaderRefusesWithItsReason)
{
    using Refusal = PresetFileReader::Refusal;
    Processor processor;
    const auto genuine = processor.createPatchXml(true).toString();
    // maxFileBytes spaces alone reach the limit, so appending them to a genuine document goes
    // beyond it.
    const auto oversized =
        juce::String::repeatedString(" ", static_cast<int>(PresetFileReader::maxFileBytes));
    folder_.file("folder.zcvdp").createDirectory();
    // A named pipe, where a blocking open for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(folder_.file("pipe.zcvdp").getFullPathName().toRawUTF8(), 0600), 0);
    // A symbolic link to /dev/null, so the path resolves to a character device rather than a
    // regular file.
    ASSERT_EQ(::symlink("/dev/null", folder_.file("device.zcvdp").getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes; // written unless the file is one of the prepared ones
        Refusal expected;
        const char* expectedInReason;
    };
    auto bytesOf = [](const juce::String& text)
    { return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    // The text ends in a byte that starts a four-byte UTF-8 sequence with nothing after it, so
    // decoding it fails.
    const char notUtf8[] = "<zemviaPatch><Properties><Value property=\"depth\">&\xf0";
    // sizeof counts the final terminator, so subtracting 1 keeps the embedded NUL but drops the
    // last one.
    const char withNul[] = "<zemviaPatch>\0</zemviaPatch>";
    const Case cases[] = {
        {"missing.zcvdp", {}, Refusal::missing, "no such file"},
        {"folder.zcvdp", {}, Refusal::isFolder, "it is a folder"},
        {"pipe.zcvdp", {}, Refusal::notRegularFile, "it is not a regular file"},
        {"device.zcvdp", {}, Refusal::notRegularFile, "it is not a regular file"},
        {"large.zcvdp", bytesOf(genuine + oversized), Refusal::tooLarge, "larger than 1024 KB"},
        {"binary.zcvdp", juce::MemoryBlock(notUtf8, sizeof notUtf8 - 1), Refusal::notText, "not UTF-8"},
        {"nul.zcvdp", juce::MemoryBlock(withNul, sizeof withNul - 1), Refusal::notText, "not UTF-8"},
        {"empty.zcvdp", bytesOf(" "), Refusal::notXml, "not a usable XML document"},
        {"prose.zcvdp", bytesOf("hello, world"), Refusal::notXml, "not a usable XML document"},
        {"external.zcvdp", bytesOf("<!DOCTYPE zemviaPatch SYSTEM \"file:///etc/hostname\">" + genuine),
         Refusal::notXml, "not a usable XML document"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = folder_.file(c.name);
        // Cases with no bytes use the entries prepared above, or nothing at all for missing.zcvdp.
        if (c.bytes.getSize() > 0)
        {
            ASSERT_TRUE(file.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        }

        const auto read = PresetFileReader::read(file);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.patch, nullptr);
        EXPECT_EQ(read.refusal, c.expected);
        EXPECT_TRUE(read.reason.contains(c.expectedInReason)) << read.reason;
        // refusedForContent must be true only for notText and notXml, the refusals that come from
        // the file's bytes rather than from its kind.
        EXPECT_EQ(read.refusedForContent(), c.expected == Refusal::notText || c.expected == Refusal::notXml);
    }
}

TEST_F(PresetFile, WriterReplacesAFileOnlyWhenTold)
{
    using Existing = PresetFileWriter::Existing;
    Processor processor;
    const auto patch = processor.createPatchXml(true);
    const auto target = folder_.file("Existing.zcvdp");
    ASSERT_TRUE(target.replaceWithText("keep me"));

    // keep against an existing file gives alreadyExists and must leave both the file's text and
    // the listing untouched.
    const auto kept = PresetFileWriter::write(patch, target, Existing::keep);
    EXPECT_EQ(kept.problem, PresetFileWriter::Problem::alreadyExists);
    EXPECT_TRUE(kept.message.contains("already exists")) << kept.message;
    // check must give the same answer as write while writing nothing.
    EXPECT_EQ(PresetFileWriter::check(target, Existing::keep).problem,
              PresetFileWriter::Problem::alreadyExists);
    EXPECT_EQ(target.loadFileAsString(), "keep me");
    EXPECT_EQ(folder_.fileNames(), juce::StringArray("Existing.zcvdp"));

    const auto replaced = PresetFileWriter::write(patch, target, Existing::replace);
    ASSERT_TRUE(replaced.ok()) << replaced.message;
    EXPECT_TRUE(replaced.message.isEmpty());
    EXPECT_EQ(target.loadFileAsString(), patch.toString());
    EXPECT_EQ(folder_.fileNames(), juce::StringArray("Existing.zcvdp"));
}

TEST_F(PresetFile, WriterReportsEveryFailureAndLeavesNothingBehind)
{
    using Problem = PresetFileWriter::Problem;
    Processor processor;
    const auto patch = processor.createPatchXml(true);
    folder_.file("Folder.zcvdp").createDirectory();
    ASSERT_EQ(::mkfifo(folder_.file("Pipe.zcvdp").getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* what;
        juce::File target;
        Problem expected;
        const char* expectedInMessage;
    };
    const Case cases[] = {
        {"target is a folder", folder_.file("Folder.zcvdp"), Problem::isFolder, "it is a folder"},
        {"target is a pipe", folder_.file("Pipe.zcvdp"), Problem::notRegularFile, "it is not a regular file"},
        {"folder missing", folder_.file("missing/Preset.zcvdp"), Problem::folderMissing, "does not exist"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The listing taken before each case is compared afterwards, so a failed write must not
        // leave any file behind.
        const auto before = folder_.fileNames();
        const auto result = PresetFileWriter::write(patch, c.target, PresetFileWriter::Existing::replace);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.problem, c.expected);
        EXPECT_TRUE(result.message.contains(c.expectedInMessage)) << result.message;
        // Every failure message must name the full target path.
        EXPECT_TRUE(result.message.contains(c.target.getFullPathName())) << result.message;
        EXPECT_EQ(folder_.fileNames(), before);
    }

    // A folder nobody may create files in (not even the superuser: /proc): the write fails and
    // says so, whichever step notices first.
    const auto result = PresetFileWriter::write(patch, juce::File("/proc/cavindel-preset-test.zcvdp"),
                                                PresetFileWriter::Existing::replace);
    EXPECT_FALSE(result.ok());
    // Either Problem is accepted, since the failure may show up when the folder is checked or only
    // when writing.
    EXPECT_TRUE(result.problem == Problem::folderNotWritable || result.problem == Problem::writeFailed)
        << result.message;
    EXPECT_TRUE(result.message.startsWith("cannot save preset")) << result.message;
    EXPECT_FALSE(juce::File("/proc/cavindel-preset-test.zcvdp").exists());

    // Beyond a file-size limit, in a program that ignores SIGXFSZ: the system's reason, and no
    // temporary file.
    const auto before = folder_.fileNames();
    const auto limited = folder_.file("Limited.zcvdp");
    {
        // 100 bytes is below the preset's size, so the write fails; the expected message ends with
        // the system's error text in parentheses.
        const ScopedFileSizeLimit limit(100);
        const auto written = PresetFileWriter::write(patch, limited, PresetFileWriter::Existing::replace);
        EXPECT_EQ(written.message,
                  "cannot save preset " + limited.getFullPathName() + ": writing failed (File too large)");
    }
    EXPECT_EQ(folder_.fileNames(), before);
}

TEST_F(PresetFile, WriterTakesEveryNameTheDiskTakes)
{
    // The longest names a file system takes, and names ending in a byte that is not UTF-8, all
    // in a folder whose name ends in one: written new, kept when replacing fails (the disk is
    // full), and replaced.
    using Existing = PresetFileWriter::Existing;
    Processor processor;
    const auto patch = processor.createPatchXml(true);
    // The folder's own name ends in a byte that is not valid UTF-8 on its own.
    const RawFolder odd(folder_.get().getFullPathName().toStdString() + "/x\xe0");
    ASSERT_TRUE(odd.made());

    // 244 letters plus the six-character extension make a 250-byte name; the others end in single
    // bytes that are not valid UTF-8.
    for (const std::string& name : {std::string(244, 'n') + ".zcvdp", std::string("p\xe0.zcvdp"),
                                    std::string("p\xff.zcvdp"), std::string("p\xe9.zcvdp")})
    {
        SCOPED_TRACE(name.size());
        const auto path = odd.file(name);
        // juce::File receives the path through fromUTF8, while RawFolder checks the real byte
        // names on disk.
        const juce::File target(juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));

        const auto written = PresetFileWriter::write(patch, target, Existing::keep);
        EXPECT_TRUE(written.ok()) << written.message;
        EXPECT_EQ(odd.read(name), patch.toString().toStdString());
        EXPECT_EQ(odd.names(), std::vector<std::string>{name});

        // The earlier file is written directly with C stdio, outside the writer, so a failed
        // replacement has something to preserve.
        std::FILE* earlier = std::fopen(path.c_str(), "wb");
        ASSERT_NE(earlier, nullptr);
        std::fputs("earlier preset", earlier);
        std::fclose(earlier);
        {
            const ScopedFileSizeLimit full(100);
            // The limit makes the replacement fail; the earlier text must survive, with no
            // temporary file left beside it.
            EXPECT_FALSE(PresetFileWriter::write(patch, target, Existing::replace).ok());
        }
        EXPECT_EQ(odd.read(name), "earlier preset");
        EXPECT_EQ(odd.names(), std::vector<std::string>{name});

        const auto replaced = PresetFileWriter::write(patch, target, Existing::replace);
        EXPECT_TRUE(replaced.ok()) << replaced.message;
        EXPECT_EQ(odd.read(name), patch.toString().toStdString());
        ::unlink(path.c_str());
    }
}

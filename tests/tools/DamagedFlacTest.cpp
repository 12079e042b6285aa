// FLAC files damaged as disks and transfers damage them, written by libFLAC's own encoder: a
// damaged frame becomes silence at its own place or the file is refused, and no audio after it
// ever moves in time. A file cut before its first whole frame is refused.
#include "Renderer.h"
#include "TemporaryFolder.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// 44100 frames in blocks of 4096 make 11 FLAC frames: ten full ones and a last one of 44100 - 10 *
// 4096 = 3140 samples.
constexpr int sampleRate = 44100;
constexpr int totalFrames = 44100; // one second
constexpr int blockSize = 4096;    // the samples in each FLAC frame
// The file starts with 4 bytes of "fLaC" and a 42-byte STREAMINFO block, followed by a 4-byte
// padding header and these 1000 bytes; the cut cases below aim inside that layout.
constexpr int paddingBytes = 1000; // a metadata block after STREAMINFO

// The 16-bit stereo noise every file holds.
std::vector<FLAC__int32> noise()
{
    // A fixed seed makes every run encode identical bytes; the values lie in [-20000, 20000],
    // within 16 bits.
    juce::Random random(38);
    std::vector<FLAC__int32> interleaved(2 * totalFrames);
    for (auto& sample : interleaved)
        sample = random.nextInt(40001) - 20000;
    return interleaved;
}

// libFLAC's write callback: the client data is the MemoryOutputStream, and every piece is appended
// in the order the encoder hands it over.
FLAC__StreamEncoderWriteStatus append(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                      uint32_t, uint32_t, void* out)
{
    static_cast<juce::MemoryOutputStream*>(out)->write(buffer, bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

juce::MemoryBlock encode(const std::vector<FLAC__int32>& interleaved)
{
    juce::MemoryOutputStream out;
    const std::unique_ptr<FLAC__StreamEncoder, decltype(&FLAC__stream_encoder_delete)> encoder(
        FLAC__stream_encoder_new(), &FLAC__stream_encoder_delete);
    const std::unique_ptr<FLAC__StreamMetadata, decltype(&FLAC__metadata_object_delete)> padding(
        FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING), &FLAC__metadata_object_delete);
    padding->length = paddingBytes;
    // Only the padding block is passed; the encoder writes STREAMINFO ahead of it on its own.
    FLAC__StreamMetadata* metadata[] = {padding.get()};
    FLAC__stream_encoder_set_channels(encoder.get(), 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder.get(), 16);
    FLAC__stream_encoder_set_sample_rate(encoder.get(), sampleRate);
    FLAC__stream_encoder_set_blocksize(encoder.get(), blockSize);
    // With no seek callback the encoder cannot go back and rewrite STREAMINFO, so the estimate set
    // here is the total the header claims, the 44100 the refusal messages quote.
    FLAC__stream_encoder_set_total_samples_estimate(encoder.get(), totalFrames);
    FLAC__stream_encoder_set_metadata(encoder.get(), metadata, 1);
    if (FLAC__stream_encoder_init_stream(encoder.get(), append, nullptr, nullptr, nullptr, &out) !=
            FLAC__STREAM_ENCODER_INIT_STATUS_OK ||
        !FLAC__stream_encoder_process_interleaved(encoder.get(), interleaved.data(), totalFrames) ||
        !FLAC__stream_encoder_finish(encoder.get()))
        return {};
    // Returns an empty block on any failure, which the tests catch with their size assertion.
    return out.getMemoryBlock();
}

// Where each frame starts in a file, and where the last one ends, as libFLAC's decoder finds them.
struct FrameBytes
{
    std::vector<FLAC__uint64> starts;
    FLAC__uint64 end = 0;
};

// After a frame is delivered, the decode position is the byte just past it, so each frame starts
// where the previous one ended; the first start comes from the position seeded after the metadata.
FLAC__StreamDecoderWriteStatus noteFrame(const FLAC__StreamDecoder* decoder, const FLAC__Frame*,
                                         const FLAC__int32* const[], void* bytes)
{
    auto& frames = *static_cast<FrameBytes*>(bytes);
    frames.starts.push_back(frames.end);
    FLAC__stream_decoder_get_decode_position(decoder, &frames.end);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void failOnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void*)
{
    ADD_FAILURE() << "the clean file does not decode: " << FLAC__StreamDecoderErrorStatusString[status];
}

// Decodes the clean file from disk without a metadata callback, recording each frame's starting
// byte; any decoder error fails the test through failOnError.
FrameBytes framesOf(const juce::File& file)
{
    FrameBytes frames;
    const std::unique_ptr<FLAC__StreamDecoder, decltype(&FLAC__stream_decoder_delete)> decoder(
        FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);
    FLAC__stream_decoder_init_file(decoder.get(), file.getFullPathName().toRawUTF8(), noteFrame, nullptr,
                                   failOnError, &frames);
    FLAC__stream_decoder_process_until_end_of_metadata(decoder.get());
    // Seeds end with the byte after the metadata, which becomes the first frame's start.
    FLAC__stream_decoder_get_decode_position(decoder.get(), &frames.end);
    FLAC__stream_decoder_process_until_end_of_stream(decoder.get());
    return frames;
}

Renderer::Outcome render(const juce::File& input, const juce::File& output)
{
    RenderOptions options;
    options.inputFile = input;
    options.outputFile = output;
    // With the effect off, the rendered samples are the decoded ones, so they can be compared with
    // the noise directly.
    options.settings.push_back({"onBypass", "off", false}); // what comes out is what was read
    Renderer renderer;
    return renderer.render(options);
}

using Damage = std::function<void(unsigned char* bytes, const FrameBytes& frames)>;

// `count` bytes zeroed from the middle of a frame on.
Damage zeroed(int frame, int count)
{
    // The halfway byte between a frame's start and the next start; for the last frame this needs
    // the end byte that the test appends to starts.
    return [=](unsigned char* bytes, const FrameBytes& frames)
    {
        const auto middle = (frames.starts[size_t(frame)] + frames.starts[size_t(frame) + 1]) / 2;
        std::fill(bytes + middle, bytes + middle + count, 0);
    };
}
} // namespace

TEST(DamagedFlac, LaterFramesKeepTheirPlaceAndTheDamageIsSilenceOrRefused)
{
    TemporaryFolder folder;
    const auto samples = noise();
    const auto clean = encode(samples);
    ASSERT_GT(clean.getSize(), 0u);
    const auto cleanFile = folder.file("clean.flac");
    ASSERT_TRUE(cleanFile.replaceWithData(clean.getData(), clean.getSize()));
    auto frames = framesOf(cleanFile);
    // Expects 11 frames; appending the end afterwards gives starts 12 entries, so lastFrame is 10
    // and starts[lastFrame + 1] exists.
    ASSERT_EQ(frames.starts.size(), size_t((totalFrames + blockSize - 1) / blockSize));
    frames.starts.push_back(frames.end);
    const int lastFrame = static_cast<int>(frames.starts.size()) - 2;

    struct Case
    {
        const char* name;
        Damage damage;
        int firstDamaged, lastDamaged; // the frames the damage touches
    };
    // The frames 3 to 5 case keeps the first 20 bytes of frame 3 and the last 20 of frame 5, so
    // frame 6 starts intact.
    const Case cases[] = {
        {"60 zeroed bytes in frame 6", zeroed(6, 60), 6, 6},
        {"a flipped bit in frame 6",
         [](unsigned char* bytes, const FrameBytes& f) { bytes[(f.starts[6] + f.starts[7]) / 2] ^= 0x10; }, 6,
         6},
        {"frames 3 to 5 zeroed",
         [](unsigned char* bytes, const FrameBytes& f)
         { std::fill(bytes + f.starts[3] + 20, bytes + f.starts[6] - 20, 0); },
         3, 5},
        {"60 zeroed bytes in the first frame", zeroed(0, 60), 0, 0},
        {"60 zeroed bytes in the last frame", zeroed(lastFrame, 60), lastFrame, lastFrame},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy of the clean bytes, so damage never accumulates across
        // cases.
        auto bytes = clean;
        c.damage(static_cast<unsigned char*>(bytes.getData()), frames);
        const auto input = folder.file("damaged.flac");
        ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));
        const auto output = folder.file("out.wav");
        output.deleteFile();
        const auto outcome = render(input, output);
        // For damage starting in frame 6 this names "sample 24576" (6 * 4096); a refusal and a
        // warning alike must name it.
        const auto damagedAt = "sample " + juce::String(c.firstDamaged * blockSize);
        if (!outcome.ok())
        {
            EXPECT_TRUE(outcome.error.contains(damagedAt)) << outcome.error;
            continue;
        }
        const auto warnings = outcome.warnings.joinIntoString("\n");
        EXPECT_TRUE(warnings.contains("from " + damagedAt)) << warnings;

        const auto audio = TemporaryFolder::readAudio(output);
        const int damageStart = c.firstDamaged * blockSize;
        // For the last frame, (10 + 1) * 4096 = 45056 is clipped to 44100, so damageStart is 40960
        // and a render that drops the damaged tail is 40960 long.
        const int damageEnd = juce::jmin(totalFrames, (c.lastDamaged + 1) * blockSize);
        // Cut at the damage when nothing follows it; otherwise every frame is there.
        const int expectedLength = damageEnd == totalFrames ? damageStart : totalFrames;
        EXPECT_TRUE(audio.getNumSamples() == totalFrames || audio.getNumSamples() == expectedLength)
            << audio.getNumSamples();
        ASSERT_EQ(audio.getNumChannels(), 2);

        int moved = 0, noise = 0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float heard = audio.getSample(ch, i);
                // Sample i of channel ch sits at 2 * i + ch in the interleaved noise, scaled from
                // 16 bits to the range the reader returns.
                const float held = static_cast<float>(samples[size_t(2 * i + ch)]) / 32768.0f;
                const bool damaged = i >= damageStart && i < damageEnd;
                // Outside the damage, any difference counts as moved audio, which a frame decoded
                // at the wrong position would produce; inside, only exact silence or the clean
                // value passes.
                if (!damaged && heard != held)
                    ++moved;
                if (damaged && heard != held && heard != 0.0f)
                    ++noise;
            }
        EXPECT_EQ(moved, 0) << "samples outside the damaged frames that differ from the clean file";
        EXPECT_EQ(noise, 0) << "samples in the damaged frames that are neither silence nor the clean audio";
    }
}

TEST(DamagedFlac, FilesCutBeforeTheirFirstWholeFrameAreRefused)
{
    TemporaryFolder folder;
    const auto clean = encode(noise());
    const auto cleanFile = folder.file("clean.flac");
    ASSERT_TRUE(cleanFile.replaceWithData(clean.getData(), clean.getSize()));
    const auto frames = framesOf(cleanFile);
    ASSERT_FALSE(frames.starts.empty());

    struct Case
    {
        const char* name;
        size_t length;
        const char* refusal;
    };
    // STREAMINFO occupies bytes 4 to 41, so 30 cuts inside it; 42 + 4 + 500 = 546 lands halfway
    // through the padding; the third case cuts 100 bytes into the first frame.
    const Case cases[] = {
        {"cut inside STREAMINFO", 30, "its FLAC header is missing, cut short or damaged"},
        {"cut inside its padding", 42 + 4 + paddingBytes / 2,
         "it holds no audio, though its header promises 44100"},
        {"cut inside its first frame", size_t(frames.starts[0]) + 100,
         "it holds no audio, though its header promises 44100"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto bytes = clean;
        bytes.setSize(c.length);
        const auto input = folder.file("cut.flac");
        ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));
        const auto output = folder.file("out.wav");
        const auto outcome = render(input, output);
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.commandLineUnusable) << "a file that cannot be read is not a usage error";
        EXPECT_TRUE(outcome.error.contains(c.refusal)) << outcome.error;
        // A refused file must leave no output behind.
        EXPECT_FALSE(output.exists());
    }
}

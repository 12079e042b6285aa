/*
 * Runs the processor over an input file or the built-in test signal and writes the result as a WAV
 * file, gathering statistics, notes, warnings and any error into an Outcome. render checks names
 * and files first, then creates the processor and configures it through configureProcessor. It
 * fixes the bus layout and feeds the processor block by block through a ChannelFitter, writing
 * each block through OutputBlockWriter into a hidden replacement file. The hidden file takes the
 * target's name only after the writer is closed, every check has passed and any preset has been
 * saved. describeParameters uses the same configuration step, so a parameter list reflects the
 * requested program, channel, preset and settings.
 */
#include "Renderer.h"

#include "BufferedOutputStream.h"
#include "ChannelFitter.h"
#include "FixedTempoPlayHead.h"
#include "InputFile.h"
#include "KeptFileMode.h"
#include "OutputBlockWriter.h"
#include "OutputTargets.h"
#include "ParameterValueParser.h"
#include "PresetDocument.h"
#include "TestSignal.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "product/ReplacementFile.h"

#include <cmath>
#include <string>
#include <vector>

// The processor's creation function, the one a plugin host calls; the default factory wraps its
// result in a unique_ptr.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr size_t writeBufferBytes = 64 * 1024;

// The upper bound on an input file's header sample rate; the lower bound, 1000 Hz, is written into
// the check in render.
constexpr double maxSampleRate = 768000.0;
constexpr auto noProcessor = "the processor could not be created";
constexpr auto cancelled = "the render was cancelled";

// Counted in the bytes a frame takes in the file, which a header's bit depth (0 or 1 as well)
// does not tell: a frame of 256 channels of 32 bits is far beyond any file the tool is given.
constexpr int maxBytesPerFrame = 1024;

// Used only in the error shown when the processor refuses a layout; a count of 1 is "mono" and any
// other count is "stereo".
juce::String describeLayout(int inputs, int outputs)
{
    auto name = [](int channels) { return channels == 1 ? juce::String("mono") : juce::String("stereo"); };
    return name(inputs) + " in, " + name(outputs) + " out";
}

// Rendering goes on to the file's real end: what it holds is worth hearing, the silence a
// reader would pad the rest with is not.
juce::String describeCutShort(const juce::String& path, juce::int64 claimed, juce::int64 held)
{
    return path + " holds fewer samples than its header claims (" + juce::String(held) + " of " +
           juce::String(claimed) + "): only those it holds are rendered";
}

// A sample that is not a number is made silence where it stands: whatever the processor makes of
// its input, the file never holds one.
void silenceNonFinite(juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    // This runs after the output levels have been measured, so the non-finite samples are still
    // counted in the statistics before they become zero.
    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer(c);
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite(samples[i]))
                samples[i] = 0.0f;
    }
}

// A WAV writer into the replacement file, or null with the reason in outcome.error.
std::unique_ptr<juce::AudioFormatWriter> openWavWriter(Zemvia::ReplacementFile& output, double sampleRate,
                                                       int numChannels, int bits, Renderer::Outcome& outcome)
{
    // A replacement file that failed to open passes its own error on, and render prefixes it with
    // the target path.
    if (!output.openedOk())
    {
        outcome.error = output.error();
        return {};
    }
    // Written in pieces of the size the input is read in, whatever the block size.
    auto stream = std::make_unique<BufferedOutputStream>(output.createSharedStream(), writeBufferBytes);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), sampleRate, static_cast<unsigned int>(numChannels), bits, {}, 0));
    // On failure the unique_ptr still owns the stream and deletes it, so the stream is released
    // only once the writer has taken it.
    if (writer == nullptr)
        outcome.error = "WAV does not take this format";
    else
        stream.release(); // the writer owns it now
    return writer;
}

// The hidden file the output is written into, made with the mode of the file it will replace.
Zemvia::ReplacementFile createOutputFile(const juce::File& target)
{
    const KeptFileMode kept(target);
    return Zemvia::ReplacementFile(target);
}

// Takes a problem found with the files into the outcome; true when there was one.
bool refuse(const OutputTargets::Problem& problem, Renderer::Outcome& outcome)
{
    // The error and flag are copied even when there is no problem, which leaves them empty or
    // false.
    outcome.error = problem.error;
    outcome.commandLineUnusable = problem.commandLineUnusable;
    return !problem.ok();
}
} // namespace

void Renderer::Levels::add(const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        // Non-finite samples are counted, but they add nothing to the peak or the sum, while count
        // still includes them, so RMS treats them as silence.
        if (!std::isfinite(x))
        {
            ++nonFinite;
            continue;
        }
        peak = juce::jmax(peak, std::abs(x));
        sumOfSquares += static_cast<double>(x) * x;
    }
    count += numSamples;
}

double Renderer::Levels::rms() const
{
    return count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0;
}

Renderer::Renderer()
    : Renderer(&Renderer::createCavindelProcessor)
{
}

Renderer::Renderer(ProcessorFactory factory)
    : factory_(std::move(factory))
{
}

std::unique_ptr<juce::AudioProcessor> Renderer::createCavindelProcessor()
{
    return std::unique_ptr<juce::AudioProcessor>(createPluginFilter());
}

// A fresh processor is created and kept in processor_, and the list is filled only when the
// program, channel, preset and settings were all applied.
Renderer::Outcome Renderer::describeParameters(const RenderOptions& options, juce::String& list)
{
    Outcome outcome;
    processor_ = factory_();
    if (processor_ == nullptr)
        outcome.error = noProcessor;
    else if (configureProcessor(options, outcome))
        list = ParameterValueParser::describe(*processor_);
    return outcome;
}

bool Renderer::selectChannel(int channel, Outcome& outcome)
{
    // The A/B channel is not part of the host interface: the processor's own switch sets it,
    // as the editor's A/B page does.
    auto* cavindel = dynamic_cast<FondrelCavindelAudioProcessor*>(processor_.get());
    // The factory can supply another processor, so the cast can fail; the result is an error, not
    // a silent skip.
    if (cavindel == nullptr)
    {
        outcome.error = "cannot select channel: this processor has no A/B channels";
        return false;
    }
    cavindel->selectActiveChannel(channel);
    outcome.notes.add(juce::String("channel ") + (channel == 0 ? "A" : "B"));
    return true;
}

bool Renderer::configureProcessor(const RenderOptions& options, Outcome& outcome)
{
    // The steps run in a fixed order: program, then channel, then preset, then each --set in
    // command-line order, so each later step writes over what an earlier one set.
    if (options.program >= 0)
    {
        // With 4 programs, a request for program 5 gives "program 5 does not exist (0 to 3)"; this
        // and the parameter errors mark the command line unusable, while a preset error does not.
        if (options.program >= processor_->getNumPrograms())
        {
            outcome.error = "program " + juce::String(options.program) + " does not exist (0 to " +
                            juce::String(processor_->getNumPrograms() - 1) + ")";
            outcome.commandLineUnusable = true;
            return false;
        }
        processor_->setCurrentProgram(options.program);
        outcome.notes.add("program " + juce::String(options.program));
    }

    if (options.channel >= 0 && !selectChannel(options.channel, outcome))
        return false;

    if (options.presetFile != juce::File())
    {
        const auto preset = PresetDocument::apply(*processor_, options.presetFile);
        if (!preset.ok())
        {
            outcome.error = preset.error;
            return false;
        }
        if (preset.warning.isNotEmpty())
            outcome.warnings.add(preset.warning);
        outcome.notes.add("preset " + options.presetFile.getFileName());
    }

    for (const auto& setting : options.settings)
    {
        auto* parameter = ParameterValueParser::find(*processor_, setting.name);
        if (parameter == nullptr)
        {
            // The error lists every parameter name, so the user can correct the spelling.
            juce::StringArray names;
            for (auto* p : processor_->getParameters())
                names.add(ParameterValueParser::nameOf(*p));
            outcome.error = "unknown parameter \"" + setting.name + "\"; the parameters are " +
                            names.joinIntoString(", ");
            outcome.commandLineUnusable = true;
            return false;
        }
        const auto value = ParameterValueParser::parse(*parameter, setting.value, setting.normalised);
        if (!value.ok())
        {
            outcome.error = value.error;
            outcome.commandLineUnusable = true;
            return false;
        }
        // The change is wrapped in a gesture, as a host edit would be.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(value.normalisedValue);
        parameter->endChangeGesture();
        // The note is read back from the parameter, so it shows the processor's own text and unit
        // for the value it actually took, not the text that was typed.
        outcome.notes.add(ParameterValueParser::nameOf(*parameter) + " = " +
                          parameter->getCurrentValueAsText() +
                          (parameter->getLabel().isEmpty() ? juce::String() : " " + parameter->getLabel()));
    }
    return true;
}

Renderer::Outcome Renderer::render(const RenderOptions& options, const ProgressCallback& progress,
                                   const StartCallback& starting)
{
    Outcome outcome;
    auto& stats = outcome.statistics;
    // The flag is reset at the start, so a cancel left over from an earlier render does not stop
    // this one.
    cancelRequested_.store(false);
    if (refuse(OutputTargets::checkNames(options), outcome))
        return outcome;

    // The input: a file through the framework's readers, or the built-in signal.
    std::unique_ptr<InputFile> input;
    juce::AudioFormatReader* reader = nullptr;
    juce::AudioBuffer<float> testSignal;

    if (options.inputFile != juce::File())
    {
        const auto path = options.inputFile.getFullPathName();
        input = std::make_unique<InputFile>(options.inputFile);
        reader = input->reader();
        if (reader == nullptr)
        {
            outcome.error =
                "cannot read " + path + ": " +
                (input->refusal().isNotEmpty() ? input->refusal()
                                               : juce::String("not a readable WAV, AIFF or FLAC file"));
            return outcome;
        }
        // The negated range test also rejects a NaN sample rate; a header is refused before any of
        // its samples are read.
        if (reader->numChannels < 1 ||
            !(reader->sampleRate >= 1000.0 && reader->sampleRate <= maxSampleRate) ||
            reader->lengthInSamples < 0 || input->bytesPerFrame() > maxBytesPerFrame)
        {
            outcome.error = "cannot read " + path + ": its format (" + juce::String(reader->numChannels) +
                            " channels of " + juce::String(reader->bitsPerSample) + " bits at " +
                            juce::String(reader->sampleRate) + " Hz) cannot be rendered: a frame takes " +
                            juce::String(input->bytesPerFrame()) + " bytes (at most " +
                            juce::String(maxBytesPerFrame) + ")";
            return outcome;
        }
        const auto held = input->samplesHeld();
        // The input's warnings are added before held is checked, so they are still reported when
        // the read then fails.
        for (const auto& warning : input->warnings())
            outcome.warnings.add(path + ": " + warning);
        if (held < 0)
        {
            outcome.error =
                "cannot read " + path + ": " +
                (input->refusal().isNotEmpty() ? input->refusal()
                                               : juce::String("how much audio it holds cannot be found out"));
            return outcome;
        }
        // For example, a header that claims 100000 samples for a file that holds 60000 gives a
        // warning, and only 60000 are used as input.
        if (held < reader->lengthInSamples)
            outcome.warnings.add(describeCutShort(path, reader->lengthInSamples, held));
        stats.sampleRate = reader->sampleRate;
        stats.inputSamples = held;
        stats.inputFileChannels = static_cast<int>(reader->numChannels);
    }
    else
    {
        testSignal = TestSignal::create();
        stats.sampleRate = TestSignal::defaultSampleRate;
        stats.inputSamples = testSignal.getNumSamples();
        stats.inputFileChannels = testSignal.getNumChannels();
    }

    // The files to write: unusable ones fail the render before any work is done.
    const auto& target = options.outputFile;
    const auto targetPath = target.getFullPathName();
    // For the built-in signal a default FileIdentity is passed, since there is no input file to
    // compare against.
    const auto inputIdentity = input != nullptr ? input->identity() : FileIdentity();
    if (refuse(OutputTargets::checkDistinct(options, inputIdentity), outcome) ||
        refuse(OutputTargets::checkWritable(options), outcome))
        return outcome;

    processor_ = factory_();
    if (processor_ == nullptr)
    {
        outcome.error = noProcessor;
        return outcome;
    }
    if (!configureProcessor(options, outcome))
        return outcome;

    // Layout: the processor's channels, and how the file's channels are fitted to them.
    auto layout = options.layout;
    // A mono file becomes monoToStereo (1 in, 2 out) and any other file becomes stereo (2 in, 2
    // out); mono is 1 in and 1 out.
    if (layout == RenderOptions::Layout::automatic)
        layout = stats.inputFileChannels == 1 ? RenderOptions::Layout::monoToStereo
                                              : RenderOptions::Layout::stereo;
    const int numIn = layout == RenderOptions::Layout::stereo ? 2 : 1;
    const int numOut = layout == RenderOptions::Layout::mono ? 1 : 2;
    stats.processorInputChannels = numIn;
    stats.processorOutputChannels = numOut;
    stats.blockSize = options.blockSize;

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(numIn));
    buses.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(numOut));
    if (!processor_->setBusesLayout(buses))
    {
        outcome.error = "the processor refuses the layout " + describeLayout(numIn, numOut);
        return outcome;
    }
    if (stats.inputFileChannels > 2 && numIn == 2)
        outcome.warnings.add("the input has " + juce::String(stats.inputFileChannels) +
                             " channels; only the first two are rendered");

    const int blockSize = options.blockSize;
    // The play head reports the fixed tempo and is moved to each block's position before
    // processing, and it is detached once the render stops.
    FixedTempoPlayHead playHead(options.tempoBpm, stats.sampleRate);
    processor_->setPlayHead(&playHead);
    processor_->setNonRealtime(true);
    processor_->setRateAndBufferSizeDetails(stats.sampleRate, blockSize);
    processor_->prepareToPlay(stats.sampleRate, blockSize);

    // Written into a hidden file next to the target, which takes the target's name only once
    // everything has been written, closed and delivered.
    if (starting)
        starting();
    auto output = createOutputFile(target);
    auto writer = openWavWriter(output, stats.sampleRate, numOut, options.bitsPerSample, outcome);
    if (writer == nullptr)
    {
        // The processor has already been prepared, so it is released and unhooked from the play
        // head before this early return, as it is after the loop.
        processor_->releaseResources();
        processor_->setPlayHead(nullptr);
        outcome.error = "cannot write " + targetPath + ": " + outcome.error;
        return outcome;
    }
    OutputBlockWriter blockWriter(*writer, numOut, blockSize, options.bitsPerSample);

    // The tail is rounded to whole samples: 1.5 s at 48000 Hz adds 72000 samples of silence after
    // the input.
    const auto tailSamples = static_cast<juce::int64>(std::llround(options.tailSeconds * stats.sampleRate));
    const juce::int64 total = stats.inputSamples + tailSamples;
    // Kept at 1 or more so the fitter always has a channel count to work with.
    const int fileChannels = juce::jmax(1, stats.inputFileChannels);
    ChannelFitter fitter(
        [reader, &testSignal](float* const* channels, int numChannels, juce::int64 position, int frames)
        {
            if (reader != nullptr)
                reader->read(reinterpret_cast<int* const*>(channels), numChannels, position, frames, false);
            else
                for (int c = 0; c < numChannels; ++c)
                    juce::FloatVectorOperations::copy(
                        channels[c], testSignal.getReadPointer(c, static_cast<int>(position)), frames);
        },
        fileChannels, numIn);
    // Processing is in place, so the buffer needs enough channels for whichever side, input or
    // output, has more.
    juce::AudioBuffer<float> block(juce::jmax(numIn, numOut), blockSize);
    juce::MidiBuffer midi;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    double lastProgress = -1.0;

    for (juce::int64 position = 0; position < total; position += blockSize)
    {
        if (cancelRequested_.load())
        {
            outcome.error = cancelled;
            break;
        }

        // n is the block length, shortened at the end, and fromFile is how much of it comes from
        // the input. With 1000 input samples, a block size of 512 and a 300-sample tail (1300 in
        // total), the blocks are 512/512, then 512/488, then 276/0; the negative remainder is
        // clamped to 0.
        const int n = static_cast<int>(juce::jmin<juce::int64>(blockSize, total - position));
        const int fromFile = static_cast<int>(juce::jlimit<juce::int64>(0, n, stats.inputSamples - position));

        // Clearing every block leaves the tail, and any channel the fitter does not fill, as
        // silence.
        block.clear();
        if (fromFile > 0)
            fitter.read(block, position, fromFile);

        // Input levels are taken before processBlock, because processing in place overwrites the
        // block.
        for (int c = 0; c < numIn; ++c)
            stats.input.add(block.getReadPointer(c), n);

        // A view of the first n samples over the same channel pointers, so a short last block is
        // processed at its real length without copying.
        juce::AudioBuffer<float> view(block.getArrayOfWritePointers(), block.getNumChannels(), n);
        playHead.setSamplePosition(position);
        processor_->processBlock(view, midi);

        for (int c = 0; c < numOut; ++c)
            stats.output.add(view.getReadPointer(c), n);
        silenceNonFinite(view, numOut, n);

        if (!blockWriter.write(view, n))
        {
            outcome.error = "cannot write " + targetPath + ": " + output.error();
            break;
        }
        stats.renderedSamples = position + n;

        if (progress)
        {
            const double fraction = static_cast<double>(stats.renderedSamples) / static_cast<double>(total);
            // lastProgress starts at -1, so the first block always reports; after that a report is
            // sent only when progress has advanced by at least half a percent, and always at the
            // end.
            if (fraction - lastProgress >= 0.005 || stats.renderedSamples == total)
            {
                progress(fraction);
                lastProgress = fraction;
            }
        }
    }

    // The wall time covers only the block loop, and the summary's speed is based on it.
    stats.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    processor_->releaseResources();
    processor_->setPlayHead(nullptr);

    // Closing the writer completes the WAV header; every byte of it is checked.
    writer.reset();
    // Both a cancel and a write failure break out of the loop and reach this point, after the
    // processor has been released and the writer closed.
    if (!outcome.ok())
        return outcome; // the hidden file is removed on the way out

    if (output.error().isNotEmpty())
    {
        outcome.error = "cannot write " + targetPath + ": " + output.error();
        return outcome;
    }
    // Writes into a file whose folder was deleted still succeed, so only now can it be noticed;
    // checked before anything else is saved for a render that cannot be delivered.
    if (!output.isStillNamed())
    {
        outcome.error = "cannot write " + targetPath + ": its folder was removed during the render";
        return outcome;
    }

    // A peak above 1.0 is clipped only by the integer formats; 32 bits writes floating point,
    // which keeps it.
    if (stats.output.peak > 1.0f && options.bitsPerSample < 32)
        outcome.warnings.add("the output peaks above full scale (" + juce::String(stats.output.peak, 2) +
                             "); at " + juce::String(options.bitsPerSample) +
                             " bits it is clipped (lower the level, or write 32-bit floating point)");
    if (stats.input.nonFinite > 0)
        outcome.warnings.add(juce::String(stats.input.nonFinite) + " input samples were not finite numbers");
    if (stats.output.nonFinite > 0)
        outcome.warnings.add(juce::String(stats.output.nonFinite) +
                             " output samples were not finite numbers and were written as silence");

    // A stop that came after the last block still keeps everything as it was.
    if (cancelRequested_.load())
    {
        outcome.error = cancelled;
        return outcome;
    }

    if (options.savePresetFile != juce::File())
    {
        const auto saved = PresetDocument::save(*processor_, options.savePresetFile, options.force);
        if (!saved.ok())
        {
            outcome.error = saved.error;
            return outcome;
        }
        outcome.notes.add("saved preset " + options.savePresetFile.getFullPathName());
    }

    // Checked again at the end: the file may have been made read-only during the render.
    outcome.error = OutputTargets::refuseToReplace(target);
    if (!outcome.ok())
        return outcome;
    // Commit gives the hidden file the target's name; if it fails, the target keeps its earlier
    // contents.
    const auto committed = output.commit();
    if (committed.failed())
        outcome.error = "cannot write " + targetPath + ": " + committed.getErrorMessage();
    return outcome;
}

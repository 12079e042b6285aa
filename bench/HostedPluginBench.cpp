/*
 * Plug-ins are loaded through JUCE's LV2 and VST3 hosting formats, set to stereo at the class's
 * rate and block size, prepared, and each registered as one Google Benchmark that runs
 * processBlock over the shared benchmark signal. instances_ owns every loaded instance until the
 * destructor releases it, while each registered lambda keeps only a raw pointer, so this object
 * must outlive the benchmark run. registerBenchmarks drives the loading, and add turns a failed
 * load into a note on stderr instead of a benchmark.
 */
#include "HostedPluginBench.h"

#include "BenchSignal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr const char* calfUri = "http://calf.sourceforge.net/plugins/RotarySpeaker";
constexpr const char* oursUri = CAVINDEL_LV2_URI;

void processHosted(benchmark::State& state, juce::AudioPluginInstance* instance)
{
    constexpr int blockSize = HostedPluginBench::blockSize;
    const int blocks = 94; // about a second of input, walked through block by block
    const auto left = BenchSignal::make(blockSize * blocks, 0);
    const auto right = BenchSignal::make(blockSize * blocks, 1);
    // At least two channels, more when the plug-in declares more inputs or outputs, so the two
    // copies below always have a channel to land in.
    juce::AudioBuffer<float> buffer(
        juce::jmax(2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
        blockSize);
    juce::MidiBuffer midi;
    size_t position = 0;

    for (auto _ : state)
    {
        // Clearing zeroes every channel first, so any channels beyond the two input ones carry
        // silence, not last block's output.
        buffer.clear();
        buffer.copyFrom(0, 0, left.data() + position, blockSize);
        buffer.copyFrom(1, 0, right.data() + position, blockSize);
        instance->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        midi.clear();
        // left.size() is 94 × 512, a whole number of blocks, so the position returns to 0 after
        // the 94th block and no copy runs past the end.
        position = (position + blockSize) % left.size();
    }

    state.SetItemsProcessed(state.iterations() * blockSize);
    // kIsIterationInvariantRate with kInvert turns block samples per elapsed second into seconds
    // per sample; the reporter reads this counter under the name Hosted/ plus the plug-in's name.
    state.counters["s_per_sample"] = benchmark::Counter(
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // With the block's duration in audio seconds as the value, the same inversion gives processing
    // seconds per second of audio.
    state.counters["s_per_audio_s"] =
        benchmark::Counter(blockSize / HostedPluginBench::sampleRate,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

HostedPluginBench::HostedPluginBench() = default;

HostedPluginBench::~HostedPluginBench()
{
    // Pairs with the prepareToPlay in add; the unique_ptrs then destroy the instances.
    for (auto& instance : instances_)
        instance->releaseResources();
}

juce::File HostedPluginBench::findBuiltArtefact(const juce::String& relativePath)
{
    const juce::File artefacts(juce::String(CAVINDEL_BINARY_DIR) + "/plugin/FondrelCavindel_artefacts");
    // Build configurations are tried in this order, the empty one last, which checks the artefacts
    // folder itself; when none exists a default File comes back, which the callers' exists and
    // isDirectory checks reject.
    for (const char* config : {"RelWithDebInfo", "Release", "Debug", "MinSizeRel", ""})
    {
        const auto candidate = artefacts.getChildFile(config).getChildFile(relativePath);
        if (candidate.exists())
            return candidate;
    }
    return {};
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginBench::loadLv2(const juce::String& uri,
                                                                      const juce::File& folder)
{
    // The framework's LV2 host reads no LV2_PATH: it knows the system folders (where Debian puts
    // Calf) from the start, and any other folder is added here.
    if (folder != juce::File())
        lv2Format_.searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), true);

    juce::OwnedArray<juce::PluginDescription> descriptions;
    // The LV2 format takes the URI as its identifier; only the first description found is used.
    lv2Format_.findAllTypesForFile(descriptions, uri);
    if (descriptions.isEmpty())
        return nullptr;
    juce::String error;
    // The error text is not kept; a null result reaches add, which prints the note.
    return lv2Format_.createInstanceFromDescription(*descriptions[0], sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginBench::loadVst3(const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    vst3Format_.findAllTypesForFile(descriptions, bundle.getFullPathName());
    if (descriptions.isEmpty())
        return nullptr;
    juce::String error;
    return vst3Format_.createInstanceFromDescription(*descriptions[0], sampleRate, blockSize, error);
}

void HostedPluginBench::add(const char* name, std::unique_ptr<juce::AudioPluginInstance> instance)
{
    if (instance == nullptr)
    {
        std::fprintf(stderr, "note: %s could not be loaded; it is left out of the comparison\n", name);
        return;
    }

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add(juce::AudioChannelSet::stereo());
    stereo.outputBuses.add(juce::AudioChannelSet::stereo());
    // When stereo in and out is refused, all of the plug-in's buses are enabled instead, and
    // processHosted sizes its buffer to the channels that result.
    if (!instance->setBusesLayout(stereo))
        instance->enableAllBuses();
    // Rate and buffer size are set before prepareToPlay, in the order a host uses.
    instance->setRateAndBufferSizeDetails(sampleRate, blockSize);
    instance->prepareToPlay(sampleRate, blockSize);

    // The raw pointer is taken before the move, which leaves instance empty.
    auto* raw = instance.get();
    instances_.push_back(std::move(instance));
    benchmark::RegisterBenchmark((juce::String("Hosted/") + name).toRawUTF8(),
                                 [raw](benchmark::State& state) { processHosted(state, raw); });
}

void HostedPluginBench::registerBenchmarks()
{
    // No extra folder: the third-party plug-in is found in the system folders the LV2 host already
    // knows.
    add(calfName, loadLv2(calfUri, {}));

    // An environment variable overrides where our bundle is looked for; a path that is not a
    // directory, or a bundle that does not exist, passes nullptr so add notes it as not loaded.
    const char* lv2Override = std::getenv("CAVINDEL_LV2_FOLDER");
    const auto lv2Folder = lv2Override != nullptr ? juce::File(lv2Override) : findBuiltArtefact("LV2");
    add(oursLv2Name, lv2Folder.isDirectory() ? loadLv2(oursUri, lv2Folder) : nullptr);

    const char* vst3Override = std::getenv("CAVINDEL_VST3_BUNDLE");
    const auto vst3Bundle =
        vst3Override != nullptr ? juce::File(vst3Override) : findBuiltArtefact("VST3/Fondrel Cavindel.vst3");
    add(oursVst3Name, vst3Bundle.exists() ? loadVst3(vst3Bundle) : nullptr);
}

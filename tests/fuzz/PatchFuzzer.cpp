// libFuzzer target for everything that reads documents from outside: preset files and host
// state through applyPatchXml (preset mode and host-state mode, from parsed text), and the host
// chunk setters with raw bytes. After each input the instance must still be sound: parameters
// finite and within 0..1, a valid current program, a state that survives a round trip, and
// finite audio.
//
// Every document is also parsed first on a thread with a small stack, and what it parses to
// must nest no deeper than the safe reader allows: a parse that recursed with the document's
// nesting would crash there at a few hundred levels instead of the tens of thousands the main
// thread takes.
//
// The first byte of an input picks the entry point; the rest is the document or chunk.
#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/PatchXmlCodec.h"
#include "processor/PresetFileReader.h"
#include "product/SafeXmlReader.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
enum Mode : std::uint8_t
{
    presetText = 0,
    hostStateText = 1,
    rawStateChunk = 2,
    framedStateText = 3,
    rawCurrentProgramChunk = 4,
    framedCurrentProgramText = 5,
    numModes = 6
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The framework's binary XML chunk around arbitrary text, so the fuzzer can reach the state
// readers with interesting documents and not only with bytes the chunk check refuses.
juce::MemoryBlock frame(const std::uint8_t* data, size_t size)
{
    juce::MemoryBlock block;
    const std::uint32_t magic = 0x21324356;
    const auto length = static_cast<std::uint32_t>(size);
    block.append(&magic, sizeof magic);
    block.append(&length, sizeof length);
    block.append(data, size);
    const char terminator = 0;
    block.append(&terminator, 1);
    return block;
}

// Levels of elements, text left out, walked without recursion.
int nestingDepth(const juce::XmlElement* root)
{
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> pending;
    if (root != nullptr)
        pending.emplace_back(root, 1);
    while (!pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto* child : element->getChildIterator())
            if (!child->isTextElement())
                pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

// Runs the parse on a thread whose stack holds a few hundred levels of a recursive parser (with
// the sanitizer's larger frames), far more than the safe reader lets through.
void parseOnSmallStack(const std::function<std::unique_ptr<juce::XmlElement>()>& parse)
{
    struct Work
    {
        const std::function<std::unique_ptr<juce::XmlElement>()>* parse;
        int depth = 0;
    } work{&parse};

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const auto started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void*
        {
            auto& w = *static_cast<Work*>(argument);
            w.depth = nestingDepth((*w.parse)().get());
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    check(started == 0);
    pthread_join(thread, nullptr);
    check(work.depth <= Zemvia::SafeXmlReader::maxNestingDepth);
}

// The host chunk setters unwrap and parse through the codec.
void parseChunkOnSmallStack(const void* data, size_t size)
{
    parseOnSmallStack([data, size] { return PatchXmlCodec::parseStateChunk(data, static_cast<int>(size)); });
}

void checkInstance(FondrelCavindelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        check(std::isfinite(value) && value >= 0.0f && value <= 1.0f);
    }
    check(processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < processor.getNumPrograms());
    const float scale = processor.guiScale_.load();
    check(std::isfinite(scale));

    // What it holds now can be saved and restored exactly.
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    FondrelCavindelAudioProcessor copy;
    copy.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    juce::MemoryBlock again;
    copy.getStateInformation(again);
    check(state == again);

    // And it still plays.
    juce::AudioBuffer<float> buffer(2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample(c, i, std::sin(0.1f * static_cast<float>(i + c)));
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            check(std::isfinite(buffer.getSample(c, i)));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The framework is shut down by a static destructor at exit, which deletes the objects
    // registered as DeletedAtShutdown (the timer thread that the module's timer starts, for
    // one). The framework keeps that registry in a static of its own, created on first use: it
    // is created here first, so that it is destroyed after the shutdown that still needs it.
    struct FirstRegistered : juce::DeletedAtShutdown
    {
    };
    delete new FirstRegistered;
    static juce::ScopedJuceInitialiser_GUI framework;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return 0;
    const auto mode = static_cast<Mode>(data[0] % numModes);
    const std::uint8_t* body = data + 1;
    const size_t bodySize = size - 1;

    FondrelCavindelAudioProcessor processor;
    processor.prepareToPlay(44100.0, 64);

    switch (mode)
    {
        case presetText:
        case hostStateText:
        {
            // The path of every reader of preset files: the bytes as they are, parsed by the
            // safe reader.
            const auto parse = [body, bodySize]
            { return Zemvia::SafeXmlReader::parseBytes(body, bodySize, PresetFileReader::maxFileBytes); };
            parseOnSmallStack(parse);
            const auto xml = parse();
            const int result = processor.applyPatchXml(xml.get(), mode == presetText);
            check(result == 0 || result == 1 || result == 2 || result == 4 || result == 5);
            if (mode == presetText)
                processor.differsFromPatch(xml.get());
            break;
        }
        case rawStateChunk:
            parseChunkOnSmallStack(body, bodySize);
            processor.setStateInformation(body, static_cast<int>(bodySize));
            break;
        case framedStateText:
        {
            const auto chunk = frame(body, bodySize);
            parseChunkOnSmallStack(chunk.getData(), chunk.getSize());
            processor.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
            break;
        }
        case rawCurrentProgramChunk:
            parseChunkOnSmallStack(body, bodySize);
            processor.setCurrentProgramStateInformation(body, static_cast<int>(bodySize));
            break;
        case framedCurrentProgramText:
        {
            const auto chunk = frame(body, bodySize);
            parseChunkOnSmallStack(chunk.getData(), chunk.getSize());
            processor.setCurrentProgramStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
            break;
        }
        case numModes:
            break;
    }

    checkInstance(processor);
    return 0;
}

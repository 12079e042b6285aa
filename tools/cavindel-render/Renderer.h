#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// Runs one render the way a host does: sets up the processor (program, channel, preset,
// parameters), chooses its bus layout, prepares it, sends it the input in blocks with a play
// head that carries the tempo, and writes what comes out into a WAV file.
//
// Nothing is written to the output path until the render has succeeded: the audio goes into a
// temporary file next to it, which is renamed over the target at the very end and deleted on
// every failure.
class Renderer
{
public:
    struct Levels
    {
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 count = 0;
        juce::int64 nonFinite = 0;

        void add(const float* samples, int numSamples);
        double rms() const;
    };

    struct Statistics
    {
        double sampleRate = 0.0;
        juce::int64 inputSamples = 0;    // per channel, without the tail
        juce::int64 renderedSamples = 0; // per channel, with the tail
        int inputFileChannels = 0;
        int processorInputChannels = 0;
        int processorOutputChannels = 0;
        int blockSize = 0;
        Levels input;
        Levels output;
        double wallSeconds = 0.0;
    };

    struct Outcome
    {
        juce::String error;               // empty on success
        bool commandLineUnusable = false; // the error lies in the command line, not in a file
        juce::StringArray warnings;
        juce::StringArray notes; // what was applied (program, preset, parameters)
        Statistics statistics;

        bool ok() const { return error.isEmpty(); }
    };

    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;
    using ProgressCallback = std::function<void(double fractionDone)>;
    // Called once every file has been checked, just before the output's hidden file is made and
    // the first block rendered: from then on a stop leaves something to clean up, and
    // requestCancel() ends the render cleanly. A render that fails before never calls it.
    using StartCallback = std::function<void()>;

    // The default factory creates the rotary processor through the plug-in's entry hook.
    Renderer();
    explicit Renderer(ProcessorFactory factory);

    Outcome render(const RenderOptions& options, const ProgressCallback& progress = {},
                   const StartCallback& starting = {});

    // Set from another thread (or a signal handler) to stop a render; it then fails cleanly.
    void requestCancel() { cancelRequested_.store(true); }

    // The processor the last render used; the tests inspect its final state.
    juce::AudioProcessor* getProcessor() const { return processor_.get(); }

    // Creates the processor, sets it up as a render would (program, channel, preset, --set
    // values) and lists its parameters with their values then (for --list-parameters).
    Outcome describeParameters(const RenderOptions& options, juce::String& list);

    static std::unique_ptr<juce::AudioProcessor> createCavindelProcessor();

private:
    bool configureProcessor(const RenderOptions& options, Outcome& outcome);
    bool selectChannel(int channel, Outcome& outcome);

    ProcessorFactory factory_;
    std::unique_ptr<juce::AudioProcessor> processor_;
    std::atomic<bool> cancelRequested_{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Renderer)
};

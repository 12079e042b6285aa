/*
 * Builds the text printed after a render from the options and the outcome's statistics, one padded
 * label and value per line, with every level turned into dBFS by decibels.
 */
#include "RenderReport.h"

#include <cmath>

juce::String RenderReport::decibels(double linear)
{
    // The negated test also catches NaN and negative values, so anything not above zero reads as
    // -inf; 0.5 gives 20 × log10(0.5) = -6.0 dBFS.
    if (!(linear > 0.0))
        return "-inf dBFS";
    return juce::String(20.0 * std::log10(linear), 1) + " dBFS";
}

juce::String RenderReport::summary(const RenderOptions& options, const Renderer::Outcome& outcome)
{
    const auto& s = outcome.statistics;
    juce::String text;
    auto line = [&text](const juce::String& label, const juce::String& value)
    { text << label.paddedRight(' ', 14) << value << "\n"; };

    // With a sample rate of zero every duration is 0 s, so there is no division by zero.
    const auto seconds = [&s](juce::int64 samples)
    { return s.sampleRate > 0.0 ? static_cast<double>(samples) / s.sampleRate : 0.0; };
    const auto channels = [](int n) { return n == 1 ? juce::String("mono") : juce::String("stereo"); };

    line("input", options.inputFile == juce::File() ? juce::String("built-in test signal")
                                                    : options.inputFile.getFullPathName());
    line("output", options.outputFile.getFullPathName());
    if (!outcome.notes.isEmpty())
        line("settings", outcome.notes.joinIntoString(", "));
    line("layout", channels(s.processorInputChannels) + " -> " + channels(s.processorOutputChannels) + ", " +
                       juce::String(s.sampleRate, 0) + " Hz, block " + juce::String(s.blockSize) + ", " +
                       juce::String(options.tempoBpm, 2) + " bpm");
    // The tail part appears only when more was rendered than was read: 48000 input samples and
    // 72000 rendered at 48000 Hz print 1.500 s with 0.500 s of tail.
    line("length",
         juce::String(seconds(s.renderedSamples), 3) + " s (" + juce::String(s.renderedSamples) + " samples" +
             (s.renderedSamples > s.inputSamples
                  ? ", of which " + juce::String(seconds(s.renderedSamples - s.inputSamples), 3) + " s tail"
                  : juce::String()) +
             ")");
    line("peak in/out", decibels(s.input.peak) + " / " + decibels(s.output.peak));
    line("RMS in/out", decibels(s.input.rms()) + " / " + decibels(s.output.rms()));
    const double audioSeconds = seconds(s.renderedSamples);
    // 10 s of audio rendered in 0.5 s shows as 20.0x real time; a measured wall time of zero
    // prints "instant" instead.
    line("speed", s.wallSeconds > 0.0 ? juce::String(audioSeconds / s.wallSeconds, 1) + "x real time (" +
                                            juce::String(s.wallSeconds, 3) + " s)"
                                      : juce::String("instant"));
    return text;
}

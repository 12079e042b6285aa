/*
 * Gives each tool test a fresh scratch folder with its own prefix and adds two audio helpers:
 * readAudio decodes any basic format into a float buffer, and writeWav writes a buffer out as a
 * WAV file.
 */
#pragma once

#include "common/ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

// A fresh folder for one tool test (see ScratchFolder), plus the small audio-file helpers the
// tool and host tests share.
class TemporaryFolder : public ScratchFolder
{
public:
    TemporaryFolder()
        : ScratchFolder("cavindel-tools-test")
    {
    }

    // Returns an empty buffer when no registered format can read the file, leaving sampleRate
    // untouched; otherwise it reads every channel over the full length in one call.
    static juce::AudioBuffer<float> readAudio(const juce::File& file, double* sampleRate = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer(static_cast<int>(reader->numChannels),
                                        static_cast<int>(reader->lengthInSamples));
        reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, true);
        if (sampleRate != nullptr)
            *sampleRate = reader->sampleRate;
        return buffer;
    }

    static bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
                         int bits = 32)
    {
        // Deleted first because FileOutputStream writes at the end of an existing file.
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream>(file);
        if (stream->failedToOpen())
            return false;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
            stream.get(), sampleRate, static_cast<unsigned int>(buffer.getNumChannels()), bits, {}, 0));
        if (writer == nullptr)
            return false;
        // After createWriterFor succeeds the writer owns the stream.
        stream.release();
        return writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
    }

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};

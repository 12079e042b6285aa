#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends; plus the small file helpers the tool tests share.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder_(juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getNonexistentChildFile("cavindel-tools-test", ""))
    {
        folder_.createDirectory();
    }

    ~TemporaryFolder()
    {
        folder_.setReadOnly(false, true);
        folder_.deleteRecursively();
    }

    const juce::File& get() const { return folder_; }
    juce::File file(const juce::String& name) const { return folder_.getChildFile(name); }

    // Every file in the folder, by name: what a failed render must not leave behind.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& f : folder_.findChildFiles(juce::File::findFilesAndDirectories, false, "*",
                                                    juce::File::FollowSymlinks::no))
            names.add(f.getFileName());
        names.sort(false);
        return names;
    }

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
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream>(file);
        if (stream->failedToOpen())
            return false;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
            stream.get(), sampleRate, static_cast<unsigned int>(buffer.getNumChannels()), bits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        return writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
    }

private:
    juce::File folder_;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};

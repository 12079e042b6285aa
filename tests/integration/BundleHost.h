#pragma once

#include "BuiltBundles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

enum class BundleFormat
{
    vst3,
    lv2
};

inline const char* bundleFormatName(BundleFormat format)
{
    return format == BundleFormat::vst3 ? "VST3" : "LV2";
}

// Finds one of the built bundles through the framework's plug-in hosting, as a host scans it, and
// creates instances of it. Keep the host alive as long as its instances.
class BundleHost
{
public:
    explicit BundleHost(BundleFormat format)
    {
        if (format == BundleFormat::vst3)
        {
            format_ = std::make_unique<juce::VST3PluginFormat>();
            format_->findAllTypesForFile(descriptions_, BuiltBundles::vst3Bundle().getFullPathName());
        }
        else
        {
            format_ = std::make_unique<juce::LV2PluginFormat>();
            // The framework's LV2 host reads no LV2_PATH: the built folder is searched explicitly.
            format_->searchPathsForPlugins(juce::FileSearchPath(BuiltBundles::lv2Folder().getFullPathName()),
                                           true);
            format_->findAllTypesForFile(descriptions_, BuiltBundles::lv2Uri);
        }
    }

    bool found() const { return descriptions_.size() == 1; }
    const juce::PluginDescription& description() const { return *descriptions_[0]; }

    std::unique_ptr<juce::AudioPluginInstance> create(double sampleRate, int blockSize, juce::String& error)
    {
        if (!found())
        {
            error = "the bundle was not found";
            return nullptr;
        }
        return format_->createInstanceFromDescription(*descriptions_[0], sampleRate, blockSize, error);
    }

    static juce::AudioProcessorParameter* parameterNamed(juce::AudioProcessor& processor,
                                                         const juce::String& name)
    {
        for (auto* p : processor.getParameters())
            if (p->getName(128) == name)
                return p;
        return nullptr;
    }

private:
    std::unique_ptr<juce::AudioPluginFormat> format_;
    juce::OwnedArray<juce::PluginDescription> descriptions_;
};

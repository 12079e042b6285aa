#pragma once

#include <juce_core/juce_core.h>

// Where the build put the plug-in bundles this test program was built against.
struct BuiltBundles
{
    static constexpr const char* lv2Uri = CAVINDEL_LV2_URI;
    static constexpr const char* productName = "Fondrel Cavindel";
    static constexpr const char* manufacturer = "Zemvia";

    // ".../VST3/Fondrel Cavindel.vst3" (the library sits in Contents/<architecture>/).
    static juce::File vst3Bundle()
    {
        return juce::File(CAVINDEL_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    }

    // ".../LV2/Fondrel Cavindel.lv2" and the folder that holds it (an LV2 search path entry).
    static juce::File lv2Bundle() { return juce::File(CAVINDEL_LV2_BINARY_DIR); }
    static juce::File lv2Folder() { return lv2Bundle().getParentDirectory(); }

    // The fourteen host parameter names, in index order.
    static juce::StringArray parameterNames()
    {
        return {"onBypass",         "reverseOn",     "rate", "rateSync", "depth", "distance", "intensity",
                "crossoverShiftOn", "crossoverFreq", "mix",  "level",    "width", "stereoOn", "syncOn"};
    }
};

#include "ProductInformation.h"

namespace Zemvia
{
namespace
{
// The name users see; the web page's address is derived from it.
constexpr const char* displayName = "Fondrel Cavindel";

juce::String pageNameFor(const juce::String& name)
{
    return name.toLowerCase().replace(" ", "-");
}
} // namespace

// Built in this order: each one after those it is made from.
const juce::String productId{"FondrelCavindel"};
const juce::String makerName{"Zemvia"};
const juce::String versionString{"1.0.0"};
const juce::String manualFileSuffix{" Manual.pdf"};
const juce::String settingsFileSuffix{".settings"};
const juce::String waveExtension{"wav"};
const juce::String wildcardPrefix{"*."};
const juce::String waveWildcard{wildcardPrefix + waveExtension};

// A reserved domain that can never belong to anybody.
const juce::String makerWebsiteUrl{"https://zemvia.invalid/"};
const juce::String shopUrl{makerWebsiteUrl + "shop"};
// The base address already ends in "/": no second one in between.
const juce::String productPageUrl{makerWebsiteUrl + pageNameFor(displayName)};

const juce::String companyName{"AB " + makerName + " Audio"};
const juce::String trademarkLine{juce::String(displayName) + " is a trademark of " + companyName + "."};
// The year the library was loaded in, local time.
const juce::String copyrightLine{juce::String(juce::CharPointer_UTF8("Copyright \xc2\xa9 ")) +
                                 juce::String(juce::Time::getCurrentTime().getYear()) + " " + companyName +
                                 ". All rights reserved."};
const juce::String fftCreditLine{"FFT from the JUCE framework by Raw Material Software Limited."};

const juce::StringArray pluginFormatCredits{"",
                                            "VST by Steinberg Media Technologies, GmbH.",
                                            "VST3 by Steinberg Media Technologies, GmbH.",
                                            "AU by Apple Computer, Inc.",
                                            "AUv3 by Apple Computer, Inc.",
                                            "RTAS by Avid Technology, Inc.",
                                            "AAX by Avid Technology, Inc."};
const juce::StringArray wrapperTypeNames{"",     "VST2.4", "VST3",       "AU",   "AUv3",
                                         "RTAS", "AAX",    "Standalone", "Unity"};

const juce::String versionLabel{"Version :"};
} // namespace Zemvia

#pragma once

#include <juce_core/juce_core.h>

// The product's identity: maker, identifier, version, the About box's legal and credit lines and
// the maker's web addresses. Defined once (ProductInformation.cpp), built when the library is
// loaded and never changed afterwards, so any thread may read them. The folders where the
// product keeps its data are in ProductFolders.h.
namespace Zemvia
{
extern const juce::String productId;
extern const juce::String makerName;
extern const juce::String versionString;
extern const juce::String manualFileSuffix;
extern const juce::String settingsFileSuffix;
extern const juce::String waveExtension;
extern const juce::String wildcardPrefix;
extern const juce::String waveWildcard;

// Ends in "/".
extern const juce::String makerWebsiteUrl;
extern const juce::String shopUrl;
extern const juce::String productPageUrl;

extern const juce::String companyName;
extern const juce::String trademarkLine;
extern const juce::String copyrightLine;
extern const juce::String fftCreditLine;

// In the order of the plug-in wrapper types undefined, VST, VST3, AU, AUv3, RTAS, AAX,
// stand-alone, Unity. This framework's own enumeration no longer has RTAS, so these are read by
// these fixed positions (the About box shows credits 1, 3 and 6), never by
// juce::AudioProcessor::WrapperType. The credits stop after AAX: positions 7 and 8 read as an
// empty text.
extern const juce::StringArray pluginFormatCredits;
extern const juce::StringArray wrapperTypeNames;

extern const juce::String versionLabel;
} // namespace Zemvia

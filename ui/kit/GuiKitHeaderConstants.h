#pragma once

#include "product/PatchXmlNames.h"
#include "ui/kit/GuiSizeTable.h"
#include "ui/kit/OptionSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <unordered_map>

// Constants shared by the kit's look-and-feels, widgets and panels. Every one is an inline
// variable: one instance in the whole library, built at load time in declaration order (a
// derived constant always follows what it is built from) and never changed afterwards. The
// typefaces are the exception: they are made on first use and shared, so that loading the
// library never parses fonts and every reader shares one typeface object per face.
namespace Zemvia
{
// The proportion the kit uses for its grips, balance colours and fades.
inline constexpr float goldenRatio = 1.618034f;

// Texts and identifiers -------------------------------------------------------------------

inline const juce::String developedByLabel{"Developed by :"};

inline const juce::StringArray creditsNames{
    "Maren Solberg",   "Tobiah Kerrow",   "Ilse Vantongeren", "Ravi Okonkwo-Lind", "Petra Halvorsen",
    "Jonas Etxeberri", "Amaia Rudnik",    "Cosmin Valtaru",   "Helka Marjamaa",    "Owen Draycott",
    "Sunniva Brekke",  "Teodor Zalewicz", "Nadia Quaresma",   "Emil Thorvaldt"};

inline constexpr auto stringFromUtf8 = &juce::String::fromUTF8;
inline constexpr auto imageFromMemory = &juce::ImageCache::getFromMemory;
inline constexpr auto typefaceFromMemory =
    static_cast<juce::Typeface::Ptr (*)(const void*, size_t)>(&juce::Typeface::createSystemTypefaceFor);

inline std::unique_ptr<juce::FileChooser> sharedFileChooser;

// The second "0" is deliberate: input filters built from it accept the same set either way.
inline const juce::String digitCharacters{"01234567890"};
inline const juce::String signedNumberCharacters{digitCharacters + "-."};
inline const juce::String unsignedNumberCharacters{signedNumberCharacters.removeCharacters("-")};

inline const juce::Identifier paramTag{"PARAM"};
inline const juce::Identifier valueAttribute{PatchXmlNames::valueAttribute};
inline const juce::Identifier idAttribute{PatchXmlNames::idAttribute};
inline const juce::Identifier uiTag{"UI"};
inline const juce::Identifier versionTag{"VERSION"};
inline const juce::Identifier settingsTag{"SETTINGS"};
inline const juce::Identifier nameAttribute{"name"};
inline const juce::Identifier headersTag{"HEADERS"};
inline const juce::Identifier columnTag{"COLUMN"};
inline const juce::Identifier itemTag{"ITEM"};
inline const juce::Identifier dataTag{"DATA"};
inline const juce::Identifier choicesAttribute{"choices"};
inline const juce::Identifier typeAttribute{"type"};
inline const juce::Identifier labelAttribute{"label"};
inline const juce::Identifier numericAttribute{"numeric"};
inline const juce::Identifier parametersTag{"PARAMETERS"};

inline const juce::String oversamplingLabel{"OVERSAMPLING"};
inline const juce::String scaleSettingId{PatchXmlNames::scaleSettingId};
inline const juce::String pageLabel{"PAGE"};
inline const juce::String bypassLabel{"BYPASS"};
inline const juce::String miscellaneousTag{PatchXmlNames::miscellaneousTag};
inline const juce::String viewSettingId{PatchXmlNames::viewSettingId};
inline const juce::String topLabel{"TOP"};
inline const juce::String cabinetLabel{"CABINET"};
inline const juce::String bottomLabel{"BOTTOM"};

inline const juce::Array<float> factorSteps{0.58f, 0.512f, 0.444f, 0.376f, 0.296f};

// Graphics and tables ---------------------------------------------------------------------

// Templates of the kit's SVG-to-code generator; %%name%% marks a placeholder it fills in.
extern const juce::String svgDocumentTemplate;
extern const juce::String pathEntryTemplate;
extern const juce::String pathArrayTemplate;
extern const juce::String imagePointersTemplate;
extern const juce::String rawSvgTemplate;
extern const juce::String drawableFromSvgTemplate;
extern const juce::String buttonHeaderTemplate;

inline const juce::Colour paletteGrey{0xffa5a4a4};
inline const juce::Colour paletteGrey2{0xffa5a4a4};
inline const juce::Colour paletteGreen{0xff6fbe44};
inline const juce::Colour paletteYellow{0xfffed402};
inline const juce::Colour paletteRed{0xffc72026};
inline const juce::Colour palettePinkRed{0xffeb364b};
inline const juce::Colour paletteLightBlue{0xff61d0ff};
inline const juce::Colour paletteVermilion{0xffcf3d28};
inline const juce::Colour paletteOrange{0xffed562b};
inline const juce::Colour paletteBlack{0xff000000};
inline const juce::Colour paletteBlackLifted{paletteBlack.brighter(0.1f)};
inline const juce::Colour paletteGreyFaint{paletteGrey.withAlpha(0.1f)};
inline const juce::Colour paletteBlack2{0xff000000};

// Index 0 is the meter's outline, 1 to 10 the bars from left to right.
inline const juce::Array<juce::Colour> meterColours{paletteGrey,   paletteGreen,  paletteGreen, paletteGreen,
                                                    paletteGreen,  paletteGreen,  paletteGreen, paletteYellow,
                                                    paletteYellow, paletteYellow, paletteRed};

// The Open Sans faces, made from the embedded font files on first use (message thread).
juce::Typeface::Ptr openSansMediumTypeface();
juce::Typeface::Ptr openSansRegularTypeface();
juce::Typeface::Ptr openSansSemiBoldTypeface();
juce::Typeface::Ptr openSansBoldTypeface();

// A font of one of the faces above at the given height.
juce::Font fontFromTypeface(const juce::Typeface::Ptr& typeface, float height);

// Eleven meter shapes: index 0 all ten bars in one path, index k bar k alone.
juce::Array<juce::Path> makeMeterBarPaths();

inline const juce::Array<juce::Rectangle<int>> barRectsNarrow{juce::Rectangle<int>{0, 0, 650, 30},
                                                              juce::Rectangle<int>{197, 3, 256, 24}};
inline const juce::Array<juce::Path> meterBarPathsCombined = makeMeterBarPaths();
inline const std::unordered_map<int, juce::String> pageNameByIndex{{1, "B"}, {0, "A"}};
inline const OptionSet oversamplingOptions{{"OFF", "2x", "4x", "8x"}, "OVERSAMPLING"};
inline const OptionSet fxQualityOptions{{"1x", "2x", "4x", "8x"}, "FX QUALITY"};
inline const GuiSizeTable guiSizeTable;

// Further tables --------------------------------------------------------------------------

inline const juce::StringArray clipModeNames{"OUT", "CLIP"};
inline const juce::String oversamplingShortLabel{"OS"};
inline const juce::String syncLabel{"SYNC"};
inline const juce::String stereoLabel{"STEREO"};
inline const juce::String linkLabel{"LINK"};
inline const juce::String pingPongLabel{"PINGPONG"};
inline const juce::StringArray oversamplingFactorNames{"OFF", "2x", "4x", "8x"};
// Label texts per slider mode; this product defines none.
inline const juce::Array<juce::StringArray> sliderLabelSets;
inline const juce::StringArray panPositionNames{"L", "R", "CENTER"};
inline const juce::Array<juce::Rectangle<int>> barRectsWide{juce::Rectangle<int>{0, 0, 650, 30},
                                                            juce::Rectangle<int>{130, 3, 390, 24}};
inline const juce::Array<juce::Path> meterBarPaths = makeMeterBarPaths();
} // namespace Zemvia

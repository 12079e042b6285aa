#include "ui/kit/GuiKitHeaderConstants.h"

#include <BinaryData.h>

namespace Zemvia
{
namespace
{
juce::Typeface::Ptr typefaceFromData(const char* data, int size)
{
    return typefaceFromMemory(data, static_cast<size_t>(size));
}

// Bar k of the level meter, k from 1 to 10, left to right.
constexpr const char* meterBarPathData[] = {
    "M7.77,23L4,23L7.77,7L11.55,7L7.77,23Z",        "M12.49,23L8.72,23L12.49,7L16.26,7L12.49,23Z",
    "M17.21,23L13.43,23L17.21,7L20.98,7L17.21,23Z", "M21.92,23L18.15,23L21.92,7L25.7,7L21.92,23Z",
    "M26.64,23L22.87,23L26.64,7L30.42,7L26.64,23Z", "M31.36,23L27.58,23L31.36,7L35.13,7L31.36,23Z",
    "M36.08,23L32.3,23L36.08,7L39.85,7L36.08,23Z",  "M40.79,23L37.02,23L40.79,7L44.57,7L40.79,23Z",
    "M45.51,23L41.74,23L45.51,7L49.28,7L45.51,23Z", "M50.23,23L46.45,23L50.23,7L54,7L50.23,23Z"};

// The whole meter lists its bars in this order, as the drawing it was taken from did.
constexpr int wholeMeterBarOrder[] = {1, 9, 2, 4, 6, 8, 10, 3, 5, 7};
} // namespace

const juce::String svgDocumentTemplate{
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg width=\"300px\" height=\"300px\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xml:space=\"preserve\" "
    "xmlns:zemvia=\"https://zemvia.invalid/svg\" "
    "style=\"fill-rule:evenodd;clip-rule:evenodd;stroke-linecap:round;stroke-linejoin:round;"
    "stroke-miterlimit:1.5;\">\n"
    "%%svgString%%\n"
    "</svg>"};

const juce::String pathEntryTemplate{"\t\tjuce::DrawableImage::parseSVGPath (%%path%%),"};

const juce::String pathArrayTemplate{"\n"
                                     "    const juce::Array<juce::Path> %%varName%% =\n"
                                     "    {\n"
                                     "%%paths%%\n"
                                     "    };"};

const juce::String imagePointersTemplate{"\n"
                                         "    constexpr static const char* images[] =\n"
                                         "    {\n"
                                         "%%pointers%%\n"
                                         "    };"};

const juce::String rawSvgTemplate{"        R\"ZemviaSVG(\n"
                                  "%%filtered%%\n"
                                  "        )ZemviaSVG\""};

const juce::String drawableFromSvgTemplate{
    "juce::DrawableImage::createFromSVG (*juce::parseXML (%%chars%%))"};

const juce::String buttonHeaderTemplate{
    "/*\n"
    "  ==============================================================================\n"
    "\n"
    "    This file was generated from SVG drawings by the kit's button generator.\n"
    "    Do not edit it by hand: change the drawings and generate it again.\n"
    "\n"
    "  ==============================================================================\n"
    "*/\n"
    "\n"
    "#pragma once\n"
    "\n"
    "#include <JuceHeader.h>\n"
    "\n"
    "namespace %%namespace%%\n"
    "{\n"
    "class %%class%% : public juce::DrawableButton\n"
    "{\n"
    "public:\n"
    "    %%class%%()\n"
    "        : juce::DrawableButton (\"\", %%buttonStyle%%)\n"
    "    {\n"
    "        setImages (%%setImages%%);\n"
    "    }\n"
    "\n"
    "private:\n"
    "%%pointers%%\n"
    "\n"
    "    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (%%class%%)\n"
    "};\n"
    "} // namespace %%namespace%%\n"};

juce::Typeface::Ptr openSansRegularTypeface()
{
    static const auto face =
        typefaceFromData(BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize);
    return face;
}

// The font package has no Medium weight; nothing draws with it, so it is the Regular face.
juce::Typeface::Ptr openSansMediumTypeface()
{
    return openSansRegularTypeface();
}

juce::Typeface::Ptr openSansSemiBoldTypeface()
{
    static const auto face =
        typefaceFromData(BinaryData::OpenSansSemibold_ttf, BinaryData::OpenSansSemibold_ttfSize);
    return face;
}

juce::Typeface::Ptr openSansBoldTypeface()
{
    static const auto face = typefaceFromData(BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize);
    return face;
}

juce::Font fontFromTypeface(const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font(typeface).withHeight(height);
}

juce::Array<juce::Path> makeMeterBarPaths()
{
    juce::String wholeMeter;
    for (const int bar : wholeMeterBarOrder)
        wholeMeter << meterBarPathData[bar - 1];

    juce::Array<juce::Path> paths;
    paths.add(juce::Drawable::parseSVGPath(wholeMeter));
    for (const auto* data : meterBarPathData)
        paths.add(juce::Drawable::parseSVGPath(data));
    return paths;
}
} // namespace Zemvia

/*
 * Builds each button's three mouse-state images as SVG text and hands them to a DrawableButton as
 * parsed drawables. The plain icons reuse one path with three fill attributes. The logo instead
 * uses a stroked outline for normal and six coloured facets for over and down. svgDocument wraps
 * path elements made by filledPath, and parse turns text into drawables only inside setImages.
 */
#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::ImageButtonDrawings
{
namespace
{
// The states of the plain buttons: the palette's grey, white under the mouse, faint grey pressed.
constexpr const char* normalFill = R"(fill="#a5a4a4")";
constexpr const char* overFill = R"(fill="#ffffff")";
constexpr const char* downFill = R"(fill="#a5a4a4" fill-opacity="0.4")";

// The maker's mark: a hexagon of six facets around its centre.
constexpr const char* hexagonOutline = "M15,2 L26.26,8.5 L26.26,21.5 L15,28 L3.74,21.5 L3.74,8.5Z";
// Each facet is a triangle from the centre (15,15) to two neighbouring corners, going clockwise
// from the top; facet i takes colour i from the tables below.
constexpr const char* hexagonFacets[] = {"M15,15 L15,2 L26.26,8.5Z",     "M15,15 L26.26,8.5 L26.26,21.5Z",
                                         "M15,15 L26.26,21.5 L15,28Z",   "M15,15 L15,28 L3.74,21.5Z",
                                         "M15,15 L3.74,21.5 L3.74,8.5Z", "M15,15 L3.74,8.5 L15,2Z"};
// Six entries each, matching hexagonFacets; logoFacets reads exactly six.
constexpr const char* warmFacetColours[] = {"#a82623", "#b62f25", "#c53926", "#d34228", "#e24c29", "#f0552b"};
constexpr const char* greyFacetColours[] = {"#666666", "#7a7a7a", "#8f8f8f", "#a3a3a3", "#b8b8b8", "#cccccc"};

// A toothed outline plus a circle of radius 5, drawn as two half arcs; the evenodd rule set in
// filledPath turns the circle into a hole.
constexpr const char* gearShape =
    "M11.84,4.67 L12.57,1.21 L17.43,1.21 L18.16,4.67 L20.07,5.46 L23.03,3.53 L26.47,6.97 L24.54,9.93 "
    "L25.33,11.84 L28.79,12.57 L28.79,17.43 L25.33,18.16 L24.54,20.07 L26.47,23.03 L23.03,26.47 L20.07,24.54 "
    "L18.16,25.33 L17.43,28.79 L12.57,28.79 L11.84,25.33 L9.93,24.54 L6.97,26.47 L3.53,23.03 L5.46,20.07 "
    "L4.67,18.16 L1.21,17.43 L1.21,12.57 L4.67,11.84 L5.46,9.93 L3.53,6.97 L6.97,3.53 L9.93,5.46Z "
    "M15,10 A5,5 0 1,0 15,20 A5,5 0 1,0 15,10Z";

// Three bars, each 16 wide and 3 high, with 2-pixel gaps between them, inside the 20 x 20 view.
constexpr const char* threeBarsShape = "M2,3.5 H18 V6.5 H2Z M2,8.5 H18 V11.5 H2Z M2,13.5 H18 V16.5 H2Z";
constexpr const char* leftTriangleShape = "M11,1 L11,13 L1,7Z";
constexpr const char* rightTriangleShape = "M1,1 L1,13 L11,7Z";
// Its tip sits one unit left of rightTriangleShape's, so it fits the 11-wide pressed document.
constexpr const char* narrowRightTriangleShape = "M1,1 L1,13 L10,7Z";

// Width and height are used both as the pixel size and as the view box, so path coordinates map
// one to one onto pixels.
juce::String svgDocument(int width, int height, const juce::String& content)
{
    const juce::String w(width), h(height);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" + w + R"(" height=")" + h +
           R"(" viewBox="0 0 )" + w + " " + h + R"(">)" + content + "</svg>";
}

// fill must be complete attribute text, such as normalFill, because it is spliced in verbatim
// after the d attribute.
juce::String filledPath(const juce::String& data, const juce::String& fill)
{
    return R"(<path fill-rule="evenodd" d=")" + data + "\" " + fill + "/>";
}

SvgImageSet plainSet(int width, int height, const char* shape)
{
    return {svgDocument(width, height, filledPath(shape, normalFill)),
            svgDocument(width, height, filledPath(shape, overFill)),
            svgDocument(width, height, filledPath(shape, downFill))};
}

// Takes a reference to a six-element array, so a colour table of any other length fails to
// compile.
juce::String logoFacets(const char* const (&colours)[6])
{
    juce::String content;
    for (size_t i = 0; i < 6; ++i)
        content << filledPath(hexagonFacets[i], "fill=\"" + juce::String(colours[i]) + "\"");
    return svgDocument(30, 30, content);
}

juce::String logoOutline()
{
    // Three strokes: the outline and the three diagonals that part the facets.
    const juce::String stroke{R"(fill="none" stroke="#a5a4a4" stroke-width="1")"};
    return svgDocument(30, 30,
                       filledPath(hexagonOutline, stroke) + filledPath("M15,2 L15,28", stroke) +
                           filledPath("M26.26,8.5 L3.74,21.5 M26.26,21.5 L3.74,8.5", stroke));
}

// Gives a null pointer if the text is not XML; debug builds stop at the assertion first.
std::unique_ptr<juce::Drawable> parse(const juce::String& document)
{
    if (const auto xml = juce::parseXML(document))
        return juce::Drawable::createFromSVG(*xml);
    jassertfalse; // the drawings above are fixed text and always parse
    return {};
}
} // namespace

SvgImageSet logo()
{
    return {logoOutline(), logoFacets(warmFacetColours), logoFacets(greyFacetColours)};
}

SvgImageSet gear()
{
    return plainSet(30, 30, gearShape);
}

SvgImageSet threeBars()
{
    return plainSet(20, 20, threeBarsShape);
}

SvgImageSet leftTriangle()
{
    return plainSet(12, 14, leftTriangleShape);
}

SvgImageSet rightTriangle()
{
    return plainSet(12, 14, rightTriangleShape);
}

SvgImageSet rightTriangleNarrowDown()
{
    auto set = plainSet(12, 14, rightTriangleShape);
    // The normal and over images stay 12 x 14, and only the pressed image is replaced by the
    // narrower triangle in an 11 x 14 document.
    set.down = svgDocument(11, 14, filledPath(narrowRightTriangleShape, downFill));
    return set;
}

// Toggle off uses off's three images and toggle on uses on's, and the disabled slot gets null. The
// parsed drawables are locals released on return, so this relies on DrawableButton keeping its own
// copies.
void setImages(juce::DrawableButton& button, const SvgImageSet& off, const SvgImageSet& on)
{
    const auto normal = parse(off.normal), over = parse(off.over), down = parse(off.down);
    const auto normalOn = parse(on.normal), overOn = parse(on.over), downOn = parse(on.down);
    button.setImages(normal.get(), over.get(), down.get(), nullptr, normalOn.get(), overOn.get(),
                     downOn.get());
}
} // namespace Zemvia::ImageButtonDrawings

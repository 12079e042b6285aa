#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace Zemvia
{
// Parses bytes from outside into the framework's XmlElement tree with expat, a parser made for
// untrusted input: it decodes UTF-8 strictly, works without recursion and resolves no external
// entity. The tree is built from its callbacks on an explicit stack, so nothing from outside
// ever reaches the framework's own parser, and the budgets below stop a document before it
// can cost the framework's structures more than our documents ever need.
class ExpatXmlParser
{
public:
    struct Limits
    {
        // Levels of elements, the root counting as one.
        int maxDepth = 0;
        // Element and attribute names: the framework pools every name in one sorted array, so
        // adding names costs time that grows with the square of their number.
        int maxDistinctNames = 0;
        // The framework looks up every attribute it adds among those already there.
        int maxAttributesPerElement = 0;
        // Bytes of one attribute value once its references are resolved.
        size_t maxAttributeValueBytes = 0;
        // Elements in the whole document: every element, and the text between them, costs the
        // framework an object of its own, so a flat document of millions of tiny elements takes
        // seconds and hundreds of megabytes to build.
        int maxElements = 0;
    };

    enum class Outcome
    {
        parsed,
        notText, // not UTF-8 (or a NUL, or a character XML does not allow)
        notXml   // not XML, or XML that is refused (see parse)
    };

    struct Result
    {
        std::unique_ptr<juce::XmlElement> xml; // null unless parsed
        Outcome outcome = Outcome::notXml;
    };

    // The whole input must be one well-formed document in UTF-8 (whatever encoding it names),
    // within the limits. Refused besides: a document type declaration with an internal subset
    // or an external identifier (a bare <!DOCTYPE name> is accepted) and any processing
    // instruction other than the XML declaration.
    static Result parse(const void* data, size_t numBytes, const Limits& limits);
};
} // namespace Zemvia

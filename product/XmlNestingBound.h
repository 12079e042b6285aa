#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// Tells whether XML text may be handed to the framework's parser, which recurses once per level
// of nesting and so overflows the stack on text that nests deeply enough.
//
// A scan that skips comments, quotes and the like the way it believes the parser does can be
// fooled wherever the two read a character differently (a quote the parser calls illegal, a
// comment inside a start tag, an entity that swallows an end tag, angle brackets inside a
// document type declaration). So this scan does not guess: it accepts only a plain form of XML
// in which every character has one reading, walks it without recursion and counts the levels
// exactly. Anything outside that form is refused, whatever its depth.
//
// The form: leading white space, comments, processing instructions and one document type
// declaration without angle brackets inside; then one element. Names are ASCII letters, digits
// and "_-:."; attributes are name="value" or name='value'; "&" only starts &amp; &lt; &gt;
// &quot; &apos; &#digits; or &#xhex;; inside elements, text, comments, CDATA sections and
// elements. What follows the root element is never parsed and is not looked at. The parser's
// work on attribute values full of references, which grows with their number times the value's
// length, stays within a fixed budget too.
class XmlNestingBound
{
public:
    // True when the text has the plain form and no element lies deeper than maxDepth levels.
    static bool isWithin(const juce::String& text, int maxDepth);
};
} // namespace Zemvia

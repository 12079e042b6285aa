#include "ExpatXmlParser.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace Zemvia
{
namespace
{
// Builds the tree from expat's callbacks. Children wait in a list of their parent's own until
// the parent closes, then go to the front of it one by one from the last: the framework's
// appending walks all earlier siblings, so a flat document of many elements would take time
// that grows with the square of their number.
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parser, const ExpatXmlParser::Limits& limits)
        : parser_(parser)
        , limits_(limits)
    {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
        XML_SetCharacterDataHandler(parser, &TreeBuilder::characters);
        XML_SetCdataSectionHandler(parser, &TreeBuilder::startCdata, &TreeBuilder::endCdata);
        XML_SetProcessingInstructionHandler(parser, &TreeBuilder::processingInstruction);
        XML_SetStartDoctypeDeclHandler(parser, &TreeBuilder::startDoctype);
        XML_SetEntityDeclHandler(parser, &TreeBuilder::entityDeclaration);
    }

    bool refused() const { return refused_; }
    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move(root_); }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& of(void* userData) { return *static_cast<TreeBuilder*>(userData); }

    static void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& builder = of(userData);
        if (!builder.refused_)
            builder.open(name, attributes);
    }

    static void XMLCALL endElement(void* userData, const XML_Char*)
    {
        auto& builder = of(userData);
        if (!builder.refused_)
            builder.close();
    }

    static void XMLCALL characters(void* userData, const XML_Char* text, int length)
    {
        auto& builder = of(userData);
        if (!builder.refused_)
            builder.text_.append(text, static_cast<size_t>(length));
    }

    static void XMLCALL startCdata(void* userData)
    {
        auto& builder = of(userData);
        if (!builder.refused_)
            builder.flushText();
    }

    // A CDATA section is a text element of its own, even when it holds only white space, as the
    // framework's parser has always read it.
    static void XMLCALL endCdata(void* userData)
    {
        auto& builder = of(userData);
        if (!builder.refused_)
            builder.addText(true);
    }

    // Our documents carry only the XML declaration, which expat does not report as one.
    static void XMLCALL processingInstruction(void* userData, const XML_Char*, const XML_Char*)
    {
        of(userData).refuse();
    }

    // Only an internal subset or an external identifier can define entities or name other files.
    static void XMLCALL startDoctype(void* userData, const XML_Char*, const XML_Char* systemId,
                                     const XML_Char* publicId, int hasInternalSubset)
    {
        if (systemId != nullptr || publicId != nullptr || hasInternalSubset != 0)
            of(userData).refuse();
    }

    static void XMLCALL entityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of(userData).refuse();
    }

    void refuse()
    {
        refused_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    bool admitName(const XML_Char* name)
    {
        if (names_.size() < static_cast<size_t>(limits_.maxDistinctNames))
            names_.emplace(name);
        else if (names_.count(name) == 0)
            return false;
        return true;
    }

    void open(const XML_Char* name, const XML_Char** attributes)
    {
        if (stack_.size() >= static_cast<size_t>(limits_.maxDepth) || ++elements_ > limits_.maxElements ||
            !admitName(name))
            return refuse();

        flushText();
        auto element = std::make_unique<juce::XmlElement>(juce::String::fromUTF8(name));
        int count = 0;
        for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
        {
            if (++count > limits_.maxAttributesPerElement || !admitName(attribute[0]) ||
                std::strlen(attribute[1]) > limits_.maxAttributeValueBytes)
                return refuse();
            element->setAttribute(juce::Identifier(juce::String::fromUTF8(attribute[0])),
                                  juce::String::fromUTF8(attribute[1]));
        }
        stack_.push_back({std::move(element), {}});
    }

    void close()
    {
        flushText();
        auto closing = std::move(stack_.back());
        stack_.pop_back();
        for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
            closing.element->insertChildElement(child->release(), 0);

        if (stack_.empty())
            root_ = std::move(closing.element);
        else
            stack_.back().children.push_back(std::move(closing.element));
    }

    // Text between elements, its references resolved and comments inside it left out, becomes one
    // text element; text of nothing but white space is dropped, as the framework's parser does.
    void flushText() { addText(false); }

    void addText(bool keepWhiteSpace)
    {
        if (!stack_.empty())
        {
            auto text = juce::String::fromUTF8(text_.data(), static_cast<int>(text_.size()));
            if (keepWhiteSpace || text.containsNonWhitespaceChars())
                stack_.back().children.push_back(
                    std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(text)));
        }
        text_.clear();
    }

    XML_Parser parser_;
    const ExpatXmlParser::Limits& limits_;
    std::vector<OpenElement> stack_;
    std::unique_ptr<juce::XmlElement> root_;
    std::unordered_set<std::string> names_;
    std::string text_;
    int elements_ = 0;
    bool refused_ = false;
};

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Whether expat stopped at bytes that are not UTF-8 text, as opposed to text that is not XML.
bool stoppedAtNonText(XML_Parser parser, const void* data, size_t numBytes)
{
    const auto error = XML_GetErrorCode(parser);
    if (error == XML_ERROR_PARTIAL_CHAR)
        return true;
    if (error != XML_ERROR_INVALID_TOKEN)
        return false;

    const auto at = XML_GetCurrentByteIndex(parser);
    if (at < 0 || static_cast<size_t>(at) >= numBytes)
        return false;
    const auto byte = static_cast<const unsigned char*>(data)[at];
    return byte == 0 || byte >= 0x80;
}
} // namespace

ExpatXmlParser::Result ExpatXmlParser::parse(const void* data, size_t numBytes, const Limits& limits)
{
    Result result;
    if (numBytes > static_cast<size_t>(INT_MAX))
        return result;

    // UTF-8 whatever the document's declaration names: our documents are never anything else.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (parser == nullptr)
        return result;

    TreeBuilder builder(parser.get(), limits);
    const auto status =
        XML_Parse(parser.get(), static_cast<const char*>(data), static_cast<int>(numBytes), XML_TRUE);
    if (status == XML_STATUS_OK && !builder.refused())
    {
        result.xml = builder.takeRoot();
        result.outcome = result.xml != nullptr ? Outcome::parsed : Outcome::notXml;
    }
    else if (!builder.refused() && stoppedAtNonText(parser.get(), data, numBytes))
    {
        result.outcome = Outcome::notText;
    }
    return result;
}
} // namespace Zemvia

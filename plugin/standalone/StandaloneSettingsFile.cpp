#include "plugin/standalone/StandaloneSettingsFile.h"

#include "product/ReplacementFile.h"
#include "product/SafeXmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Zemvia::Fondrel
{
namespace
{
// The names the framework's settings file gives its document and values.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// The characters the framework's parser takes in a name whatever its locale: outside ASCII it
// takes letters and digits only, by tables of its own that differ from the standard's.
constexpr const char* nameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-:.";

// A name from the file, as a notice quotes it: short, on one line.
juce::String quoted(const juce::String& text)
{
    return "\"" + text.substring(0, 64).removeCharacters("\r\n\t") + "\"";
}

juce::String describe(const SafeXmlReader::FileResult& read)
{
    switch (read.refusal)
    {
        case SafeXmlReader::Refusal::tooLarge:
            return "it is too large";
        case SafeXmlReader::Refusal::notText:
            return "it is not UTF-8 text";
        case SafeXmlReader::Refusal::notXml:
            return "it is not XML this app can read safely";
        case SafeXmlReader::Refusal::unreadable:
            return "it could not be read: " + read.openError;
        case SafeXmlReader::Refusal::notRegularFile:
            // A pipe or a device, which could block a read for ever.
            return describeFileType(read.refusal);
        case SafeXmlReader::Refusal::isFolder: // a folder holds no settings
        case SafeXmlReader::Refusal::none:
        case SafeXmlReader::Refusal::missing:
            break;
    }
    return {};
}

const juce::String* firstNameNotPassedOn(const juce::XmlElement& xml)
{
    if (!xml.getTagName().containsOnly(nameCharacters))
        return &xml.getTagName();
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (!xml.getAttributeName(i).containsOnly(nameCharacters))
            return &xml.getAttributeName(i);
    for (const auto* child : xml.getChildIterator())
        if (!child->isTextElement())
            if (const auto* name = firstNameNotPassedOn(*child))
                return name;
    return nullptr;
}
} // namespace

juce::File StandaloneSettingsFile::defaultFile(const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    return options.getDefaultFile();
}

StandaloneSettingsFile::Read StandaloneSettingsFile::read(const juce::File& file)
{
    Read result;
    // The plug-in's state is one value, as long as the file allows.
    const auto read = SafeXmlReader::readFile(file, maxBytes, static_cast<size_t>(maxBytes));
    if (read.xml == nullptr)
    {
        result.reason = describe(read);
        return result;
    }

    const auto& root = *read.xml;
    if (!root.hasTagName(fileTag) || root.getNumAttributes() != 0)
        result.reason = "it is not a settings document of this app";
    else if (root.getNumChildElements() > maxValues)
        result.reason = "it holds more than " + juce::String(maxValues) + " values";

    for (const auto* value : root.getChildIterator())
    {
        if (result.reason.isNotEmpty())
            break;
        if (!value->hasTagName(valueTag))
        {
            result.reason = value->isTextElement()
                                ? "it holds text between its values"
                                : "it holds " + quoted(value->getTagName()) + ", which is no value";
            break;
        }
        const auto text = readValue(*value, result.reason);
        if (result.reason.isEmpty())
            result.values.set(value->getStringAttribute(nameAttribute), text);
    }
    if (result.reason.isNotEmpty())
        result.values.clear();
    return result;
}

juce::String StandaloneSettingsFile::readValue(const juce::XmlElement& value, juce::String& reason)
{
    const auto name = value.getStringAttribute(nameAttribute);
    if (name.isEmpty())
    {
        reason = "it holds a value without a name";
        return {};
    }
    for (int i = 0; i < value.getNumAttributes(); ++i)
        if (value.getAttributeName(i) != nameAttribute && value.getAttributeName(i) != valueAttribute)
        {
            reason = "its value " + quoted(name) + " has an attribute other than its name and value";
            return {};
        }

    const auto* xml = value.getFirstChildElement();
    const bool hasText = value.hasAttribute(valueAttribute);
    if ((xml != nullptr) == hasText || value.getNumChildElements() > 1 ||
        (xml != nullptr && xml->isTextElement()))
    {
        reason = "its value " + quoted(name) + " does not hold one value";
        return {};
    }
    return xml != nullptr ? checkedXml(name, *xml, reason)
                          : checkedValue(name, value.getStringAttribute(valueAttribute), reason);
}

juce::String StandaloneSettingsFile::checkedValue(const juce::String& name, const juce::String& text,
                                                  juce::String& reason)
{
    if (!mayHoldXml(text))
        return text;
    const auto xml = SafeXmlReader::parseText(text, maxBytes, static_cast<size_t>(maxBytes));
    if (xml == nullptr)
    {
        reason = "its value " + quoted(name) + " is not XML this app can read safely";
        return {};
    }
    return checkedXml(name, *xml, reason);
}

juce::String StandaloneSettingsFile::checkedXml(const juce::String& name, const juce::XmlElement& xml,
                                                juce::String& reason)
{
    if (const auto* bad = firstNameNotPassedOn(xml))
    {
        reason = "its value " + quoted(name) + " holds the name " + quoted(*bad) +
                 ", which is not made of ASCII letters, digits and _ - : . alone";
        return {};
    }
    // As the framework stores an XML value.
    return xml.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::Result StandaloneSettingsFile::write(const juce::File& file, const juce::StringPairArray& values)
{
    const auto failed =
        juce::Result::fail("The settings could not be saved to " + file.getFullPathName() + ".");
    if (file.isDirectory() || file.getParentDirectory().createDirectory().failed())
        return failed;

    juce::XmlElement document(fileTag);
    for (int i = 0; i < values.size(); ++i)
    {
        auto* value = document.createNewChildElement(valueTag);
        value->setAttribute(nameAttribute, values.getAllKeys()[i]);
        const auto& text = values.getAllValues()[i];
        auto xml = mayHoldXml(text) ? SafeXmlReader::parseText(text, maxBytes, static_cast<size_t>(maxBytes))
                                    : nullptr;
        if (xml != nullptr)
            value->addChildElement(xml.release());
        else
            value->setAttribute(valueAttribute, text);
    }

    ReplacementFile out(file);
    document.writeTo(out, {});
    return out.commit().wasOk() ? juce::Result::ok() : failed;
}

bool StandaloneSettingsFile::mayHoldXml(const juce::String& text)
{
    // No element opens without a '<', and one is reached only over white space (and comments and
    // the like, which start with '<'): a value without '<', or one that starts with a visible
    // ASCII character other than '<' (a path, a number, base64), is no XML at all.
    const auto first = text[0];
    const bool startsAsPlainText = first > ' ' && first < 0x7f && first != '<';
    return text.containsChar('<') && !startsAsPlainText;
}
} // namespace Zemvia::Fondrel

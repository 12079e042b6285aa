#include "SettingsFile.h"

#include "product/ProductFolders.h"
#include "product/ProductInformation.h"
#include "product/RefusedFile.h"
#include "product/ReplacementFile.h"
#include "product/SafeXmlReader.h"

namespace Zemvia
{
namespace
{
constexpr const char* rootTag = "zemviaPluginProperty";
constexpr const char* pluginPropertiesTag = "PluginProperties";
constexpr const char* widthAttribute = "defaultWidth";
constexpr const char* heightAttribute = "defaultHeight";
constexpr const char* presetPropertiesTag = "PresetProperties";
constexpr const char* v100CopiedAttribute = "v100Copied";
constexpr const char* fileExtension = ".setting";

// A whole decimal integer, optionally signed, and nothing else.
bool isWholeNumber(const juce::String& text)
{
    auto digits = text.startsWithChar('-') || text.startsWithChar('+') ? text.substring(1) : text;
    return digits.isNotEmpty() && digits.containsOnly("0123456789");
}

// A size from the file, limited to the editor's range; text that is not a whole number (a
// damaged or hand-edited file) counts as missing.
int readSize(const juce::XmlElement& element, const char* attribute, int fallback, int minimum, int maximum)
{
    const auto text = element.getStringAttribute(attribute).trim();
    if (!isWholeNumber(text))
        return fallback;

    // Far more digits than any size has: only the sign matters for the limit.
    if (text.retainCharacters("0123456789").length() > 12)
        return text.startsWithChar('-') ? minimum : maximum;

    return static_cast<int>(juce::jlimit<juce::int64>(minimum, maximum, text.getLargeIntValue()));
}
} // namespace

juce::File SettingsFile::getDefaultFile()
{
    return userSettingsFolder().getChildFile(productId + fileExtension);
}

SettingsFile::SettingsFile()
    : SettingsFile(getDefaultFile())
{
}

SettingsFile::SettingsFile(juce::File file)
    : file_(std::move(file))
{
}

SettingsFile::Values SettingsFile::read(juce::String* notice) const
{
    auto read = SafeXmlReader::readFile(file_, maxFileBytes);
    if (read.xml != nullptr)
        return fromXml(*read.xml);

    if (const auto why = whyRefused(); why.isNotEmpty())
    {
        const auto aside = RefusedFile::setAside(file_);
        if (notice != nullptr)
            *notice = "The settings file " + file_.getFullPathName() + " was not read (" + why + ")" +
                      (aside != juce::File() ? ": it is kept as " + aside.getFullPathName() + "."
                                             : " and is kept as it is.");
    }
    return {};
}

juce::String SettingsFile::whyRefused() const
{
    using Refusal = SafeXmlReader::Refusal;
    switch (SafeXmlReader::readFile(file_, maxFileBytes).refusal)
    {
        case Refusal::none:
        case Refusal::missing:
            return {};
        case Refusal::isFolder:
            return {};
        case Refusal::notRegularFile:
            return describeFileType(Refusal::notRegularFile);
        case Refusal::unreadable:
            return "it could not be read";
        case Refusal::tooLarge:
            return "it is too large";
        case Refusal::notText:
        case Refusal::notXml:
            break;
    }
    return "it is damaged";
}

juce::Result SettingsFile::write(const Values& values) const
{
    const auto path = file_.getFullPathName();
    if (file_.isDirectory())
        return juce::Result::fail("The settings could not be saved: " + path + " is a folder.");

    // A file that was refused and could not be renamed aside stays the user's to look at.
    if (whyRefused().isNotEmpty())
        return juce::Result::fail("The settings could not be saved: " + path +
                                  " could not be read and is kept as it is.");

    const auto folder = file_.getParentDirectory().createDirectory();
    if (folder.failed())
        return juce::Result::fail("The settings could not be saved: the folder " +
                                  file_.getParentDirectory().getFullPathName() + " could not be created.");

    // Written into a short hidden file next to ours, renamed over the old one only once it is
    // complete: a failure keeps the previous settings whole, and any name the disk takes works.
    ReplacementFile temporary(file_);
    createXml(values).writeTo(temporary);
    if (temporary.commit().failed())
        return juce::Result::fail("The settings could not be saved to " + path + ".");
    return juce::Result::ok();
}

juce::XmlElement SettingsFile::createXml(const Values& values)
{
    juce::XmlElement root(rootTag);

    auto* plugin = root.createNewChildElement(pluginPropertiesTag);
    plugin->setAttribute(widthAttribute, values.defaultWidth);
    plugin->setAttribute(heightAttribute, values.defaultHeight);

    auto* presets = root.createNewChildElement(presetPropertiesTag);
    presets->setAttribute(v100CopiedAttribute, values.v100Copied ? "true" : "false");
    return root;
}

SettingsFile::Values SettingsFile::fromXml(const juce::XmlElement& root)
{
    // Whatever the root is called: only its children count.
    Values values;
    if (const auto* plugin = root.getChildByName(pluginPropertiesTag))
    {
        values.defaultWidth = readSize(*plugin, widthAttribute, EditorSizeLimits::defaultWidth,
                                       EditorSizeLimits::minimumWidth, EditorSizeLimits::maximumWidth);
        values.defaultHeight = readSize(*plugin, heightAttribute, EditorSizeLimits::defaultHeight,
                                        EditorSizeLimits::minimumHeight, EditorSizeLimits::maximumHeight);
    }
    if (const auto* presets = root.getChildByName(presetPropertiesTag))
        values.v100Copied = presets->getBoolAttribute(v100CopiedAttribute, false);
    return values;
}
} // namespace Zemvia

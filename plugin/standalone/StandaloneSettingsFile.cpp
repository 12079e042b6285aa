#include "plugin/standalone/StandaloneSettingsFile.h"

#include "product/SafeXmlReader.h"

#include <algorithm>

#if !JUCE_WINDOWS
#include <cerrno>
#include <unistd.h>
#endif

namespace Zemvia::Fondrel
{
namespace
{
// The names the framework's settings file gives its document and values.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* valueAttribute = "val";

juce::String describe(SafeXmlReader::Refusal refusal)
{
    switch (refusal)
    {
        case SafeXmlReader::Refusal::tooLarge:
            return "it is too large";
        case SafeXmlReader::Refusal::notText:
            return "it is not UTF-8 text";
        case SafeXmlReader::Refusal::notXml:
            return "it is not XML this app can read safely";
        case SafeXmlReader::Refusal::none:
        case SafeXmlReader::Refusal::missing:
        case SafeXmlReader::Refusal::isFolder:
        case SafeXmlReader::Refusal::unreadable:
            break;
    }
    return {};
}

// Renames without replacing anything: link() fails when the new name exists, so a file that
// appears there meanwhile is never overwritten.
bool renameWithoutReplacing(const juce::File& from, const juce::File& to)
{
#if !JUCE_WINDOWS
    if (::link(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
    {
        // A file system without hard links: a plain rename, once the name is seen to be free.
        if (errno == EEXIST || to.exists())
            return false;
        return from.moveFileTo(to);
    }
    if (::unlink(from.getFullPathName().toRawUTF8()) == 0)
        return true;
    ::unlink(to.getFullPathName().toRawUTF8());
    return false;
#else
    return !to.exists() && from.moveFileTo(to);
#endif
}
} // namespace

juce::PropertiesFile::Options StandaloneSettingsFile::options(const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    return options;
}

StandaloneSettingsFile::Opened StandaloneSettingsFile::open(const juce::PropertiesFile::Options& options)
{
    const auto file = options.getDefaultFile();
    const auto reason = whyRefused(file);
    if (reason.isEmpty())
        return {std::make_unique<juce::PropertiesFile>(file, options), {}};

    Opened opened;
    if (const auto aside = setAside(file); aside != juce::File())
    {
        opened.settings = std::make_unique<juce::PropertiesFile>(file, options);
        opened.notice = "Settings file " + file.getFullPathName() + " not read (" + reason + "): kept as " +
                        aside.getFullPathName() + ", starting with default settings.";
    }
    else
    {
        // Left where it is, and never read: the settings live in memory only.
        auto unsaved = options;
        unsaved.doNotSave = true;
        opened.settings = std::make_unique<juce::PropertiesFile>(juce::File(), unsaved);
        opened.notice = "Settings file " + file.getFullPathName() + " not read (" + reason +
                        ") and could not be renamed: starting with default settings, which are not saved.";
    }
    return opened;
}

juce::String StandaloneSettingsFile::whyRefused(const juce::File& file)
{
    if (isTooSlowToParse(file))
        return "it holds too many escaped characters";

    // A missing, unreadable or folder "file" the framework cannot read either: nothing to fear.
    const auto read = SafeXmlReader::readFile(file, maxBytes);
    if (read.xml == nullptr)
        return describe(read.refusal);

    // The framework reads only the values of its own document; each is text, which it parses as
    // XML when asked for the audio setup and again when it saves the file.
    if (read.xml->hasTagName(fileTag))
        for (auto* value : read.xml->getChildWithTagNameIterator(valueTag))
            if (mayHoldDeepXml(value->getStringAttribute(valueAttribute)))
                return "its value \"" +
                       value->getStringAttribute("name").substring(0, 64).removeCharacters("\r\n\t") +
                       "\" is not XML this app can read safely";

    return {};
}

bool StandaloneSettingsFile::isTooSlowToParse(const juce::File& file)
{
    // Files above the size limit are refused anyway, unread.
    juce::MemoryBlock bytes;
    if (file.getSize() > maxBytes || !file.loadFileAsData(bytes))
        return false;

    const auto* begin = static_cast<const char*>(bytes.getData());
    const auto escapes = std::count(begin, begin + bytes.getSize(), '&');
    return static_cast<juce::int64>(escapes) * static_cast<juce::int64>(bytes.getSize()) > maxEscapeWork;
}

bool StandaloneSettingsFile::mayHoldDeepXml(const juce::String& value)
{
    // The parser opens no element without a '<', and it reaches one only over white space (and
    // comments and the like, which start with '<'): a value without '<', or one that starts with
    // a visible ASCII character other than '<' (a path, a number, base64), cannot nest at all.
    // Any other value must be XML whose nesting our reader can count, as the audio setup the
    // framework writes is.
    const auto first = value[0];
    const bool startsAsPlainText = first > ' ' && first < 0x7f && first != '<';
    return value.containsChar('<') && !startsAsPlainText && !SafeXmlReader::isAcceptableXmlText(value);
}

juce::File StandaloneSettingsFile::setAside(const juce::File& file)
{
    for (int n = 1; n <= maxRefusedCopies; ++n)
    {
        const auto aside =
            file.getSiblingFile(file.getFileName() + ".refused" + (n > 1 ? "-" + juce::String(n) : ""));
        if (renameWithoutReplacing(file, aside))
            return aside;
        if (!aside.exists())
            break; // not for want of a free name: the folder cannot be written
    }
    return {};
}
} // namespace Zemvia::Fondrel

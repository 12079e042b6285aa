#include "plugin/standalone/StandaloneSettingsFile.h"

#include "product/SafeXmlReader.h"

#include <algorithm>

#if !JUCE_WINDOWS
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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
        case SafeXmlReader::Refusal::notRegularFile:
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

// Lets the framework read the document written for it in place of the file, whose bytes stay as
// they are: the two are exchanged while the framework reads, then exchanged back. Where the file
// system cannot exchange files, the written document replaces the file: the settings stay the
// same, only their layout changes. Null when neither can be done.
std::unique_ptr<juce::PropertiesFile> readInPlaceOf(const juce::File& file, const juce::MemoryBlock& text,
                                                    const juce::PropertiesFile::Options& options)
{
    const auto written = file.getSiblingFile("." + file.getFileName()).getNonexistentSibling(false);
    if (!written.replaceWithData(text.getData(), text.getSize()))
        return nullptr;

#if JUCE_LINUX
    const auto exchange = [&file, &written]
    {
        return ::renameat2(AT_FDCWD, written.getFullPathName().toRawUTF8(), AT_FDCWD,
                           file.getFullPathName().toRawUTF8(), RENAME_EXCHANGE) == 0;
    };
    if (exchange())
    {
        auto settings = std::make_unique<juce::PropertiesFile>(file, options);
        // If the file cannot be exchanged back, it keeps the written document, and the user's
        // own bytes stay beside it.
        if (exchange())
            written.deleteFile();
        return settings;
    }
#endif
    if (written.moveFileTo(file))
        return std::make_unique<juce::PropertiesFile>(file, options);
    written.deleteFile();
    return nullptr;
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
    auto checked = check(file);
    if (checked.reason.isEmpty())
        if (auto settings = openChecked(file, checked, options))
            return {std::move(settings), {}};

    if (checked.reason.isEmpty())
        checked.reason = "it could not be prepared for reading";

    Opened opened;
    if (const auto aside = setAside(file); aside != juce::File())
    {
        opened.settings = std::make_unique<juce::PropertiesFile>(file, options);
        opened.notice = "Settings file " + file.getFullPathName() + " not read (" + checked.reason +
                        "): kept as " + aside.getFullPathName() + ", starting with default settings.";
    }
    else
    {
        // Left where it is, and never read: the settings live in memory only.
        auto unsaved = options;
        unsaved.doNotSave = true;
        opened.settings = std::make_unique<juce::PropertiesFile>(juce::File(), unsaved);
        opened.notice = "Settings file " + file.getFullPathName() + " not read (" + checked.reason +
                        ") and could not be renamed: starting with default settings, which are not saved.";
    }
    return opened;
}

juce::String StandaloneSettingsFile::whyRefused(const juce::File& file)
{
    return check(file).reason;
}

StandaloneSettingsFile::Checked StandaloneSettingsFile::check(const juce::File& file)
{
    Checked checked;
    // The plug-in's state is one value, as long as the file allows.
    const auto read = SafeXmlReader::readFile(file, maxBytes, static_cast<size_t>(maxBytes));
    if (read.refusal == SafeXmlReader::Refusal::notRegularFile)
    {
        // A pipe or a device: the framework would wait on it for ever.
        checked.reason = "it is not a regular file";
        return checked;
    }
    if (read.xml == nullptr)
    {
        // A missing, unreadable or folder "file" the framework cannot read either: nothing to fear.
        checked.reason = describe(read.refusal);
        return checked;
    }

    // The framework reads only the values of its own document; each is text, which it parses as
    // XML when asked for the audio setup and again when it saves the file. Each value that is
    // XML is written again from the tree our reader made of it.
    if (read.xml->hasTagName(fileTag))
        for (auto* value : read.xml->getChildWithTagNameIterator(valueTag))
        {
            const auto text = value->getStringAttribute(valueAttribute);
            if (!mayHoldXml(text))
                continue;
            const auto xml = SafeXmlReader::parseText(text, maxBytes);
            if (xml == nullptr)
            {
                checked.reason =
                    "its value \"" +
                    value->getStringAttribute("name").substring(0, 64).removeCharacters("\r\n\t") +
                    "\" is not XML this app can read safely";
                return checked;
            }
            // As the framework stores an XML value.
            value->setAttribute(valueAttribute,
                                xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        }

    // As the framework writes the whole file.
    juce::MemoryOutputStream out(checked.text, false);
    read.xml->writeTo(out, {});
    out.flush();
    checked.hasText = true;
    if (isTooSlowToParse(checked.text))
        checked.reason = "it holds too many escaped characters";
    return checked;
}

std::unique_ptr<juce::PropertiesFile>
StandaloneSettingsFile::openChecked(const juce::File& file, const Checked& checked,
                                    const juce::PropertiesFile::Options& options)
{
    // A file the framework wrote comes back exactly as it was written: it is read as it is.
    juce::MemoryBlock bytes;
    if (!checked.hasText || (file.loadFileAsData(bytes) && bytes == checked.text))
        return std::make_unique<juce::PropertiesFile>(file, options);
    return readInPlaceOf(file, checked.text, options);
}

bool StandaloneSettingsFile::isTooSlowToParse(const juce::MemoryBlock& text)
{
    const auto* begin = static_cast<const char*>(text.getData());
    const auto escapes = std::count(begin, begin + text.getSize(), '&');
    return static_cast<juce::int64>(escapes) * static_cast<juce::int64>(text.getSize()) > maxEscapeWork;
}

bool StandaloneSettingsFile::mayHoldXml(const juce::String& value)
{
    // The parser opens no element without a '<', and it reaches one only over white space (and
    // comments and the like, which start with '<'): a value without '<', or one that starts with
    // a visible ASCII character other than '<' (a path, a number, base64), is no XML at all.
    const auto first = value[0];
    const bool startsAsPlainText = first > ' ' && first < 0x7f && first != '<';
    return value.containsChar('<') && !startsAsPlainText;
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

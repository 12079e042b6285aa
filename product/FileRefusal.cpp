/*
 * Turns the three refusals that say what a file is into the words messages use for them; every
 * other refusal, none included, gives an empty text.
 */
#include "FileRefusal.h"

namespace Zemvia
{
juce::String describeFileType(FileRefusal refusal)
{
    switch (refusal)
    {
        case FileRefusal::missing:
            return "no such file";
        case FileRefusal::isFolder:
            return "it is a folder";
        case FileRefusal::notRegularFile:
            return "it is not a regular file";
        case FileRefusal::none:
        case FileRefusal::unreadable:
        case FileRefusal::tooLarge:
        case FileRefusal::notText:
        case FileRefusal::notXml:
            break;
    }
    return {};
}
} // namespace Zemvia

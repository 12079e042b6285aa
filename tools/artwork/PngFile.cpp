/*
 * Encodes the image into a ReplacementFile and commits it only after encoding succeeds. Each
 * failure returns a message about the target, and success returns an empty string.
 */
#include "PngFile.h"

#include "product/ReplacementFile.h"

juce::String PngFile::write(const juce::Image& image, const juce::File& target)
{
    Zemvia::ReplacementFile temporary(target);
    if (!temporary.openedOk())
        return "cannot write " + target.getFullPathName() + ": " + temporary.error();

    juce::PNGImageFormat png;
    if (!png.writeImageToStream(image, temporary))
        return "cannot encode " + target.getFileName();

    const auto committed = temporary.commit();
    if (committed.failed())
        return "cannot write " + target.getFullPathName() + ": " + committed.getErrorMessage();
    return {};
}

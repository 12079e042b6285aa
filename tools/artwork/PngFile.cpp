#include "PngFile.h"

juce::String PngFile::write(const juce::Image& image, const juce::File& target)
{
    juce::TemporaryFile temporary(target);
    {
        juce::FileOutputStream stream(temporary.getFile());
        if (!stream.openedOk())
            return "cannot write " + temporary.getFile().getFullPathName();

        juce::PNGImageFormat png;
        if (!png.writeImageToStream(image, stream))
            return "cannot encode " + target.getFileName();

        stream.flush();
        if (stream.getStatus().failed())
            return stream.getStatus().getErrorMessage();
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        return "cannot replace " + target.getFullPathName();
    return {};
}

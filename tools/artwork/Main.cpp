// cavindel-artwork <font folder> <output folder>
//
// Draws every raster picture of the editor and the About box and writes them as PNG files, with a
// contact sheet of all of them for review. The same sources always give the same bytes: every
// random texture has a fixed seed and nothing depends on the time or the machine.
#include "ArtworkFonts.h"
#include "BackgroundArtwork.h"
#include "ContactSheet.h"
#include "FootswitchArtwork.h"
#include "LogoStripArtwork.h"
#include "PngFile.h"
#include "SliderHandleArtwork.h"

#include <iostream>

namespace
{
struct NamedImage
{
    const char* fileName;
    juce::Image image;
};

int writeAll(const std::vector<NamedImage>& images, const juce::File& folder)
{
    if (!folder.createDirectory())
    {
        std::cerr << "cavindel-artwork: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& named : images)
    {
        const auto error = PngFile::write(named.image, folder.getChildFile(named.fileName));
        if (error.isNotEmpty())
        {
            std::cerr << "cavindel-artwork: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

int run(const juce::File& fontFolder, const juce::File& outputFolder)
{
    const ArtworkFonts fonts(fontFolder);
    if (!fonts.isValid())
    {
        std::cerr << "cavindel-artwork: " << fonts.describeMissing() << "\n";
        return 1;
    }

    std::vector<NamedImage> images{
        {"background.png", BackgroundArtwork::render(fonts)},
        {"footswitch.png", FootswitchArtwork::render()},
        {"sliderhandle.png", SliderHandleArtwork::render()},
        {"logostrip.png", LogoStripArtwork::render()},
    };
    const ContactSheet::Images all{images[0].image, images[1].image, images[2].image, images[3].image};
    images.push_back({"contact-sheet.png", ContactSheet::render(fonts, all)});
    return writeAll(images, outputFolder);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: cavindel-artwork <font folder> <output folder>\n";
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const int result = run(cwd.getChildFile(argv[1]), cwd.getChildFile(argv[2]));
    juce::DeletedAtShutdown::deleteAll();
    return result;
}

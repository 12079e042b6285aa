#pragma once

namespace Zemvia
{
// The editor's sizes. Its artwork is drawn in a space of its own and shown at half size at
// scale 1; the window keeps the artwork's aspect ratio and can be resized from a little above
// scale 0.7 up to the artwork at its own size (scale 2).
struct EditorSizeLimits
{
    static constexpr int artworkWidth = 1060;
    static constexpr int artworkHeight = 1300;
    // Scale 1: the scale of a window is its width over this width.
    static constexpr int defaultWidth = artworkWidth / 2;
    static constexpr int defaultHeight = artworkHeight / 2;
    static constexpr int minimumWidth = 375;
    static constexpr int minimumHeight = 460;
    static constexpr int maximumWidth = artworkWidth;
    static constexpr int maximumHeight = artworkHeight;
};
} // namespace Zemvia

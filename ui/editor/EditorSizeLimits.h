#pragma once

namespace Zemvia
{
// The editor window's size at scale 1 and the range the user can resize it in (the whole
// 1060 x 1300 artwork shown at half size is the default; the window keeps that aspect ratio).
struct EditorSizeLimits
{
    static constexpr int defaultWidth = 530;
    static constexpr int defaultHeight = 650;
    static constexpr int minimumWidth = 375;
    static constexpr int minimumHeight = 460;
    static constexpr int maximumWidth = 1060;
    static constexpr int maximumHeight = 1300;
};
} // namespace Zemvia

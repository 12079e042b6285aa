#pragma once

// What the editor tells its top bar: whether the gear is shown, whether the About box credits
// the FFT, and the editor's size at scale 1 for the preset menu's size items.
struct TopBarOptions
{
    bool showGear = true;
    bool showFftCredit = false;
    int baseWidth = 530;
    int baseHeight = 650;
};

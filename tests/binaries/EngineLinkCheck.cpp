// Links the engine with nothing of ours but a JUCE library: no processor, no plug-in target.
// Runs the module through one block so that the linker has to resolve the whole signal path.
#include "Cavindel.h"

#include <cmath>
#include <cstdio>
#include <vector>

int main()
{
    constexpr int blockSize = 64;
    Cavindel module;
    module.setSampleRate(48000.0f);
    module.setBlockSize(blockSize, true);
    module.reset();
    module.snapToParameters();

    std::vector<float> left(blockSize, 0.25f), right(blockSize, -0.25f);
    module.processStereo(left.data(), right.data(), blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        if (!std::isfinite(left[static_cast<size_t>(i)]) || !std::isfinite(right[static_cast<size_t>(i)]))
        {
            std::puts("the engine produced a non-finite sample");
            return 1;
        }
    }
    return 0;
}

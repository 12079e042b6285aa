#include "FadeRamp.h"

#include <cmath>

namespace
{
// Far more samples than a 4.5 ms fade has at any sample rate a host offers.
constexpr int maximumLength = 1 << 20;
} // namespace

void FadeRamp::prepare(float step)
{
    step_ = step;
    rising_.clear();
    falling_.clear();
    if (!(step > 0.0f) || !std::isfinite(step))
        return;

    float rising = 0.0f;
    float falling = 1.0f;
    rising_.push_back(rising);
    falling_.push_back(falling);
    while (rising < 1.0f)
    {
        if (static_cast<int>(rising_.size()) >= maximumLength)
        {
            rising_.clear();
            falling_.clear();
            return;
        }
        falling = falling - step;
        rising = step + rising;
        rising_.push_back(rising);
        falling_.push_back(falling);
    }
}

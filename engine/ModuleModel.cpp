/*
 * Sends each block to processMono or processStereo by input count, copying the mono result into
 * channel1.
 */
#include "ModuleModel.h"

#include <algorithm>

ModuleModel::ModuleModel()
{
    name_ = "ModuleModel";
}

void ModuleModel::processStereo(float*, float*, int) {}

void ModuleModel::processMono(float*, int) {}

void ModuleModel::process(float* channel0, float* channel1, int numSamples)
{
    switch (getNumInputs())
    {
        case 1:
            processMono(channel0, numSamples);
            if (numSamples > 0)
                std::copy(channel0, channel0 + numSamples, channel1);
            break;
        case 2:
            processStereo(channel0, channel1, numSamples);
            break;
        // Any other input count leaves both channels untouched.
        default:
            break;
    }
}

/*
 * Counts nested suspensions under the callback lock; audio resumes only at the outermost end.
 */
#include "ProcessingSuspension.h"

void ProcessingSuspension::begin()
{
    const juce::ScopedLock lock(processor_.getCallbackLock());
    ++depth_;
    processor_.suspendProcessing(true);
}

void ProcessingSuspension::end()
{
    const juce::ScopedLock lock(processor_.getCallbackLock());
    if (--depth_ <= 0)
    {
        // An unmatched end clamps the count back to zero.
        depth_ = 0;
        processor_.suspendProcessing(false);
    }
}

#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Durations collected over many trials, in seconds, and the order statistics the figures print.
// The median rather than the mean: a block that an interrupt or another process happened to hit
// says nothing about the code, and it shows in the 99th percentile instead.
class TimeSamples
{
public:
    void reserve(std::size_t count) { seconds_.reserve(count); }
    void add(double seconds) { seconds_.push_back(seconds); }
    std::size_t size() const { return seconds_.size(); }
    bool empty() const { return seconds_.empty(); }

    double median() const { return quantile(0.5); }

    // Nearest rank: the smallest sample with at least fraction of all samples at or below it.
    double quantile(double fraction) const
    {
        if (seconds_.empty())
            return 0.0;
        auto sorted = seconds_;
        const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
        const auto index = std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
        return sorted[index];
    }

private:
    std::vector<double> seconds_;
};

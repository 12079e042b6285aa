#pragma once

#include <atomic>
#include <cmath>
#include <limits>

// The editor's scale (window width over the width at scale 1) as this instance last showed it,
// or as a host state brought it. Until either happens no scale is known: the next editor then
// opens at the user's default size, and the host state stores no scale. Reading an unknown
// scale gives 1, the scale of a window at the default size.
//
// Any thread may read or assign it; the value and whether one is known are a single atomic.
class EditorScale
{
public:
    static constexpr float unknownReadsAs = 1.0f;

    EditorScale() = default;
    EditorScale(const EditorScale&) = delete;
    EditorScale& operator=(const EditorScale&) = delete;

    // Anything that is not a number makes the scale unknown again.
    EditorScale& operator=(float scale) noexcept
    {
        value_ = scale;
        return *this;
    }

    float load() const noexcept
    {
        const float scale = value_.load();
        return std::isnan(scale) ? unknownReadsAs : scale;
    }
    operator float() const noexcept { return load(); }

    bool isKnown() const noexcept { return !std::isnan(value_.load()); }

private:
    std::atomic<float> value_{std::numeric_limits<float>::quiet_NaN()};
};

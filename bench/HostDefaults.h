#pragma once

#include <array>

// The normalised values a fresh plug-in instance starts with (what a host hands the module
// after prepareToPlay), so the module alone runs with the settings the hosted bundles use.
struct HostDefaults
{
    static constexpr std::array<float, 14> values{1.0f, 0.0f, 0.59454f, 3.0f / 18.000001f, 0.7933f,  0.68994f,
                                                  1.0f, 0.0f, 0.37727f, 0.58013f,          0.76244f, 0.5f,
                                                  0.0f, 0.0f};
};

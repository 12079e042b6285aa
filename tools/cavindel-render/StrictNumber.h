#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

// Whole-text number parsing for the command line: "12abc", "" and "nan" are refused, unlike
// juce::String's getIntValue/getDoubleValue, which take the leading number and silently give 0
// otherwise.
namespace StrictNumber
{
inline bool parseDouble(const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(utf8.c_str(), &end);
    if (end == utf8.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        return false;
    result = value;
    return true;
}

inline bool parseInt(const juce::String& text, int& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(utf8.c_str(), &end, 10);
    if (end == utf8.c_str() || *end != '\0' || errno == ERANGE || value < -1000000000L || value > 1000000000L)
        return false;
    result = static_cast<int>(value);
    return true;
}
} // namespace StrictNumber

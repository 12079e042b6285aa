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
// Runs convert (strtod or strtol) over the trimmed text; true when it used every character
// without overflow and accept() agrees with the value.
template <typename Value, typename Convert, typename Accept>
bool parseWhole(const juce::String& text, Value& result, Convert convert, Accept accept)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const Value value = convert(utf8.c_str(), &end);
    if (end == utf8.c_str() || *end != '\0' || errno == ERANGE || !accept(value))
        return false;
    result = value;
    return true;
}

inline bool parseDouble(const juce::String& text, double& result)
{
    return parseWhole(
        text, result, [](const char* s, char** end) { return std::strtod(s, end); },
        [](double value) { return std::isfinite(value); });
}

inline bool parseInt(const juce::String& text, int& result)
{
    long value = 0;
    if (!parseWhole(
            text, value, [](const char* s, char** end) { return std::strtol(s, end, 10); },
            [](long v) { return v >= -1000000000L && v <= 1000000000L; }))
        return false;
    result = static_cast<int>(value);
    return true;
}
} // namespace StrictNumber

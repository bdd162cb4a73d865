#pragma once
// Counts of the round add dialogs as their generators take them: the form
// holds every value as a double; unsigned and signed 32-bit counts are read
// back saturated to their type.

#include <algorithm>
#include <cstdint>

inline std::uint32_t unsignedCountValue(double value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 4294967295.0));
}

inline std::int32_t signedCountValue(double value)
{
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

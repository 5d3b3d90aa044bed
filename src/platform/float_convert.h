// The float-to-integer conversions of the driver. Every one is defined for every input: values
// beyond the target range saturate, NaN gives 0, and the rest truncate toward zero (the x87 and
// SSE conversions the driver runs on truncate when asked to, and both builds must agree).
#pragma once

#include <cstdint>

constexpr bool isNaN(double v) { return v != v; }

constexpr int32_t saturateToInt32(double v)
{
    if (isNaN(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

constexpr uint32_t saturateToUint32(double v)
{
    if (isNaN(v) || v <= 0.0)
        return 0;
    if (v >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

// 0 .. 255, truncated: the colour bytes of register words.
constexpr uint32_t saturateToByte(double v)
{
    if (isNaN(v) || v <= 0.0)
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<uint32_t>(v);
}

// The float-to-integer conversions of the driver. Every one is defined for every input: values
// beyond the target range saturate, NaN gives 0, and the rest truncate toward zero (the x87 and
// SSE conversions the driver runs on truncate when asked to, and both builds must agree), unless
// the name says they round.
#pragma once

#include <cstdint>

constexpr bool isNaN(double v) { return v != v; }

// Whether v lies strictly inside the 32-bit range, where a conversion needs no saturation; false
// for NaN.
constexpr bool insideInt32(double v) { return v > -2147483648.0 && v < 2147483647.0; }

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

// Rounded to the nearest integer, halves to even as the processor rounds, then saturated.
constexpr int32_t roundToInt32(double v)
{
    if (!insideInt32(v))
        return saturateToInt32(v);
    int32_t whole = static_cast<int32_t>(v);
    const double fraction = v - double(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0))
        ++whole;
    else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1) != 0))
        --whole;
    return whole;
}

// The smallest integer not below v, saturated: the start columns and rows of the pixel paths,
// without the runtime's maths.
constexpr int32_t ceilToInt32(double v)
{
    if (!insideInt32(v))
        return saturateToInt32(v);
    const int64_t t = static_cast<int64_t>(v);
    return static_cast<int32_t>(double(t) < v ? t + 1 : t);
}
static_assert(ceilToInt32(10.999) == 11 && ceilToInt32(-1.5) == -1 && ceilToInt32(3.0) == 3);

// ceilToInt32(v) - 1, the pixel before the one a window coordinate reaches; it stays at the
// bottom of the range where the subtraction would leave it.
constexpr int32_t ceilToInt32LessOne(double v)
{
    const int32_t c = ceilToInt32(v);
    return c == INT32_MIN ? INT32_MIN : c - 1;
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

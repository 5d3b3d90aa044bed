// Small arithmetic that the lighting code shares: bit-pattern tests and clamps of floats, and the
// table lookups of the powers.
#pragma once

#include <bit>
#include <cstdint>

#include "context/state_lighting.h"
#include "platform/float_bits.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"

// A light whose attenuation is exactly 1, with no linear or quadratic term.
inline bool attenuationIsPlain(const LightState& l)
{
    return isOneBits(l.constantAttenuation) && l.linearAttenuation == 0.0f &&
           l.quadraticAttenuation == 0.0f;
}
// Positive: the bit pattern read as a signed integer is above 0, so +0, -0 and negatives are not.
inline bool lightPositive(float v) { return std::bit_cast<int32_t>(v) > 0; }

// 0 for a negative bit pattern, 1.0 above the pattern of 1.0.
inline float clampUnitBits(float v)
{
    const int32_t bits = std::bit_cast<int32_t>(v);
    if (bits < 0)
        return 0.0f;
    if (bits > std::bit_cast<int32_t>(1.0f))
        return 1.0f;
    return v;
}

// Values above 1.0 become 1.0; negative values stay.
inline float clampToOneBits(float v)
{
    return std::bit_cast<int32_t>(v) > std::bit_cast<int32_t>(1.0f) ? 1.0f : v;
}

// Table indexes: a huge, infinite or NaN value takes the "256 or more" case, and no index is
// below 0.
inline uint32_t tableIndexTruncated(double v) { return isNaN(v) ? 256u : saturateToUint32(v); }

// Rounded to the nearest integer, ties to even.
inline uint32_t tableIndexRounded(double v)
{
    if (isNaN(v) || v >= 4294967295.0)
        return 256u;
    if (v <= 0.0)
        return 0u;
    // v is positive and in range, so truncation gives its floor.
    uint32_t i = static_cast<uint32_t>(v);
    const double frac = v - static_cast<double>(i);
    if (frac > 0.5 || (frac == 0.5 && (i & 1u) != 0))
        i += 1;
    return i;
}

// The specular factor of a face for n . h: 0 unless n . h exceeds the table's threshold.
inline float specularFactor(const MaterialProducts& p, double nDotH)
{
    const float x = static_cast<float>(nDotH - p.shininessThreshold);
    if (!lightPositive(x))
        return 0.0f;
    const uint32_t j = tableIndexRounded(static_cast<double>(x) * p.shininessScale + 0.5);
    return j < 256 ? p.shininessValues[j] : 1.0f;
}

inline double lightDot3(const float* a, const float* b)
{
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}

// Window coordinates in 16.16 fixed point, as the set-ups and the sorts read them.
#pragma once

#include <bit>
#include <cstdint>

// y x 65536 to the nearest integer (halves to even, as the processor rounds); 0 when |y| is
// 32768 or more, where the product leaves 32 bits.
inline int32_t windowToFixed(float v)
{
    const uint32_t magnitude = std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu;
    if (magnitude >= 0x47000000u)
        return 0;                               // 32768.0 and above, infinities and NaN
    const double scaled = double(v) * 65536.0;  // exact: a float times a power of two
    int64_t whole = static_cast<int64_t>(scaled);
    const double fraction = scaled - double(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) {
        ++whole;
    } else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1) != 0)) {
        --whole;
    }
    return static_cast<int32_t>(whole);
}

// The quick form for 0 <= v < 2048: the mantissa of v + 2048 holds v with 12 fraction bits.
// Outside that range the sum has another exponent, so the exact rule above takes over.
inline int32_t windowToFixedQuick(float v)
{
    const float sum = v + 2048.0f;
    if (sum >= 2048.0f && sum < 4096.0f) {
        return static_cast<int32_t>((std::bit_cast<uint32_t>(sum) & 0x7FFFFFu) << 4);
    }
    return windowToFixed(v);
}

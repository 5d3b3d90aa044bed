// Text built in a fixed buffer the way a bounded formatter builds it: whatever does not fit is
// cut, and the text always ends in a zero. The log writers and the frame-dump file names use it,
// so that the cut is exact and no runtime formatting is needed.
#pragma once

#include <cstdint>

template <uint32_t N>
struct BoundedText {
    char text[N] = {};
    uint32_t length = 0;

    void put(const char* s)
    {
        for (; *s != '\0' && length + 1 < N; ++s) {
            text[length++] = *s;
        }
        text[length] = '\0';
    }

    void putDecimal(int32_t value)
    {
        char digits[12];
        int n = 0;
        uint32_t magnitude =
            value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            digits[n++] = '-';
        }
        char forward[13];
        for (int i = 0; i < n; ++i) {
            forward[i] = digits[n - 1 - i];
        }
        forward[n] = '\0';
        put(forward);
    }

    void putHex8(uint32_t value)
    {
        char hex[9];
        for (int i = 0; i < 8; ++i) {
            hex[i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 15];
        }
        hex[8] = '\0';
        put(hex);
    }
};

// What differs between the chip types, as one table: every per-chip choice of the register
// shadow, the writers and the clears asks this table instead of listing chip types again.
#pragma once

#include <cstdint>

#include "hw/registers.h"

struct ChipTraits {
    int32_t chip;
    bool newerCore;          // 10, 12, 13: the shared rasteriser core with its own registers
    bool alphaRangeTest;     // 4, 7: the alpha test is a range test on registers 480 .. 482
    bool rasterModeWords;    // 2, 6: rasteriser mode words 144, 145 and register 112 at word 162
    bool pixelSizeRegister;  // 2, 6, 10, 12, 13: register 24 and the alpha-test copy 264
    uint32_t setupFamily;    // bits 0-1 of the set-up engine mode word
    uint32_t saturateCode;   // the source code of GL_SRC_ALPHA_SATURATE in register 258
    bool drawableCodeInStencil;  // 4, 7: the drawable code lives in the stencil data word
};

constexpr ChipTraits chipTraitsTable[] = {
    {ChipK1, false, false, false, false, 0, 8, false},
    {ChipK2, false, false, true, true, 1, 8, false},
    {ChipVestrane, false, true, false, false, 2, 4, true},
    {ChipK3, false, false, true, true, 1, 8, false},
    {ChipVestrane2, false, true, false, false, 2, 4, true},
    {ChipV3KX, true, false, false, true, 1, 8, false},
    {ChipVestrane4, true, false, false, true, 1, 8, false},
    {ChipK5, true, false, false, true, 1, 8, false},
};

// A chip type the driver does not know is treated as the plainest one, K1.
constexpr const ChipTraits& chipTraits(int32_t chip)
{
    for (const ChipTraits& row : chipTraitsTable)
        if (row.chip == chip)
            return row;
    return chipTraitsTable[0];
}

constexpr bool isNewerCore(int32_t chip) { return chipTraits(chip).newerCore; }
constexpr bool hasAlphaRangeTest(int32_t chip) { return chipTraits(chip).alphaRangeTest; }

// The layout of the depth/stencil word: field widths and bit positions from the requested depth
// and stencil bits, the chip type, the board's local-buffer width and the drawable-code mode.
// Pure, so that the table can be checked on its own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "context/config.h"

struct DepthStencilLayout {
    uint32_t depthBits, stencilBits, stencilShift;
    uint32_t fastClearBits, fastClearShift;
    uint32_t drawableCodeBits, drawableCodeShift;
    bool operator==(const DepthStencilLayout&) const = default;
};

struct DepthStencilRequest {
    int32_t chipType;
    uint32_t localBufferBits;
    bool drawableCodeMode;
    bool fastClearOption;  // the option that removes the fast-clear field
    uint32_t depthBits;    // as the pixel format asks
    uint32_t stencilBits;
};

// The fast-clear field takes what the word has left, at most 8 bits; a word with nothing left
// gives it none (depth, stencil and drawable code may already fill it).
constexpr uint32_t fastClearWidth(uint32_t wordBits, uint32_t used)
{
    return used >= wordBits ? 0 : std::min<uint32_t>(wordBits - used, 8);
}

// The depth and stencil bits that the format gets: on the older chips a 32-bit depth request does
// not fit a word of at most 32 bits beside the other fields, so it becomes 24 depth bits and 4
// stencil bits (none with drawable codes). Whether the context has a depth or a stencil buffer
// follows from these, not from the layout, which gives chip types 4 and 7 a depth field even for a
// format without depth.
struct FormatBits {
    uint32_t depthBits, stencilBits;
};

constexpr FormatBits formatBits(const DepthStencilRequest& r)
{
    if (r.localBufferBits <= 32 && !isV3KXCore(r.chipType) && r.depthBits == 32)
        return {24, r.drawableCodeMode ? 0u : 4u};
    return {r.depthBits, r.stencilBits};
}

constexpr DepthStencilLayout depthStencilLayout(const DepthStencilRequest& r)
{
    const auto [d, s] = formatBits(r);
    const uint32_t code = r.drawableCodeMode ? 4 : 0;
    const uint32_t localBits = r.localBufferBits;

    DepthStencilLayout l = {};
    if (r.chipType == ChipVestrane || r.chipType == ChipVestrane2) {
        if (r.drawableCodeMode) {
            l = {15, 0, 15, 0, 0, 0, 0};
        } else if (s == 0) {
            l = {16, 0, 16, 0, 0, 0, 0};
        } else {
            l = {15, 1, 15, 0, 0, 0, 0};
        }
    } else if (isV3KXCore(r.chipType)) {
        if (localBits == 16) {
            l = {d, s, d, 0, 16, r.drawableCodeMode ? 1u : 0u, d};
        } else {
            l = {d, s, d == 32 ? 31u : d, 0, 16, code, 28};
        }
    } else if (localBits == 16) {
        l = {d, s, 16, 0, 16, 0, 16};
    } else if (localBits == 24) {
        l = {d, s, d, fastClearWidth(24, d + s + code), d + s, code, 20};
    } else if (localBits == 48) {
        l = {d, s, d, 8, 40, 4, 36};
    } else {
        l = {d, s, d, fastClearWidth(32, d + s + code), d + s, code, 28};
    }
    if (r.fastClearOption || isV3KXCore(r.chipType)) {
        l.fastClearBits = 0;
    }
    return l;
}

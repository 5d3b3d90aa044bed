// The attribute groups that glPushAttrib, glPopAttrib and the context copy move, in the order a
// pop restores them.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct AttribStackEntry;

enum class RestoreMode : uint8_t {
    Pop,
    Copy,  // from another context, made current for the copy
};

// What a restored group asks for once every group is back.
namespace Derive {
inline constexpr uint32_t Pick = 1;         // the pick-all procedure
inline constexpr uint32_t TexturePick = 2;  // the texture picker
inline constexpr uint32_t Clip = 4;         // the scissor box and the window clip
inline constexpr uint32_t Lights = 8;       // the lighting update
}  // namespace Derive

struct AttribGroup {
    uint32_t bit;
    void (*save)(const GLContextRecord* ctx, AttribStackEntry& entry);
    // Writes the group back and brings the chip registers it owns in line; returns Derive bits.
    uint32_t (*restore)(GLContextRecord* ctx, const AttribStackEntry& entry, RestoreMode how);
};

inline constexpr int32_t attribGroupCount = 20;
extern const AttribGroup attribGroups[attribGroupCount];

// The coprocessor's registers as the register shadow keeps them: which register each word of the
// shadow's coprocessor block copies, the named bits the setters and the derivation share, and the
// matrix slots and writers.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/register_shadow.h"

struct MatrixRecord;

// Registers of the coprocessor's state.
enum OrbexRegister : uint32_t {
    OrbexTransformControl = 673,
    OrbexPrimitiveControl = 674,
    OrbexNormalize = 675,
    OrbexLightModel = 676,
    OrbexColorMaterial = 677,
    OrbexLightingControl = 678,
    OrbexLineControl = 661,
    OrbexPolygonControl = 665,
    OrbexLightControl = 928,  // + 22 i for light i
    OrbexStateBlockSelect = 441,
    OrbexStateBlockPort = 442,
    OrbexReload = 695,
    OrbexClipPlanes = 896,
    OrbexPointControl = 658,
    OrbexFogDensity = 886,
    OrbexFogScale = 887,  // the linear fog's 1.001 / (end - start)
    OrbexFogEnd = 888,
    OrbexLightModelAmbient = 1280,
    OrbexFrontShininess = 1309,
    OrbexBackShininess = 1325,
    OrbexIndexColor = 788,
    OrbexPointSizeInteger = 659,  // low byte: the point size rounded
    OrbexPointSize = 660,         // the point size in use, as float bits
    OrbexLineWidthInteger = 662,  // low byte: the line width rounded, at most 255
    OrbexLineHalfWidth = 663,     // low byte: (that byte - 1) >> 1
    OrbexLineWidth = 664,         // the line width in use, as float bits
    // Written around the words that must not disturb the current values: the colour-material
    // word, and every stretch of evaluated vertices.
    OrbexSaveCurrent = 697,
    OrbexRestoreCurrent = 698,
    // Registers the driver only sets at the start (or clears), with the values it was given; what
    // the coprocessor does with them is unknown.
    OrbexOpaque122 = 122,
    OrbexOpaque621 = 621,
    OrbexOpaque622 = 622,
    OrbexOpaque656 = 656,
    OrbexOpaque657 = 657,
    OrbexOpaque669 = 669,
    OrbexOpaque672 = 672,
    OrbexOpaque891 = 891,
    OrbexOpaque892 = 892,
};

// Matrix slots: the first register of each matrix.
inline constexpr uint32_t ModelviewSlot = 800;
inline constexpr uint32_t CompositeSlot = 816;
inline constexpr uint32_t NormalSlot = 832;
inline constexpr uint32_t TextureSlot = 848;
inline constexpr uint32_t PlaneSlot = 864;

// Bits of the transform control word.
inline constexpr uint32_t TransformEyeCoordinates = 0x1;
inline constexpr uint32_t TransformAlwaysOn = 0x2;
inline constexpr uint32_t TransformNormals = 0x4;
inline constexpr uint32_t TransformTextureMatrix = 0x10;
// The polygon control word: the coprocessor may send triangles as packets.
inline constexpr uint32_t PolygonTrianglePackets = 0x4;
// Bits of a light's control word.
inline constexpr uint32_t LightEnabled = 0x1;
inline constexpr uint32_t LightSpot = 0x2;
inline constexpr uint32_t LightAttenuated = 0x4;
inline constexpr uint32_t LightPositional = 0x8;

// The shadow's block holds 672 .. 678, then 658 .. 665, then 669, then the sixteen light control
// words; validation names the same places.
constexpr int orbexWordIndex(uint32_t tag)
{
    if (tag >= 672 && tag <= 678)
        return static_cast<int>(tag - 672);
    if (tag >= 658 && tag <= 665)
        return static_cast<int>(tag - 658 + 7);
    if (tag == 669)
        return 15;
    return 16 + static_cast<int>((tag - OrbexLightControl) / 22);
}
static_assert(orbexWordIndex(673) == 1 && orbexWordIndex(674) == 2 && orbexWordIndex(661) == 10);
static_assert(orbexWordIndex(OrbexLightControl + 22 * 15) == 31);

inline uint32_t& orbexWord(RegisterShadow& s, uint32_t tag) { return s.orbex[orbexWordIndex(tag)]; }

// Sets or clears the bits of `mask` in a shadow word as `on` says.
inline void putBits(uint32_t& word, uint32_t mask, bool on)
{
    word = on ? word | mask : word & ~mask;
}
// Puts the low `width` bits of `value` into a shadow word at `shift`.
inline void setField(uint32_t& word, int shift, uint32_t width, uint32_t value)
{
    const uint32_t mask = ((1u << width) - 1) << shift;
    word = (word & ~mask) | ((value << shift) & mask);
}

// One register write of a control word with its shadow (2 words), or of a float value.
void __ZIRCAOrbexWriteControlWord(GLContextRecord* ctx, uint32_t tag);
void __ZIRCAOrbexWriteRegister(GLContextRecord* ctx, uint32_t tag, float value);
// Sets the fog-mode field of the primitive control from the fog state and writes the word.
void __ZIRCAOrbexWriteFogMode(GLContextRecord* ctx);

// The matrix writers: 16 floats to a slot (17 words), the normal part of a record (10 words).
void __ZIRCAOrbexWriteMatrix(GLContextRecord* ctx, const float* m, uint32_t slot);
void __ZIRCAOrbexWriteNormalMatrix(GLContextRecord* ctx, const MatrixRecord* record, uint32_t slot);
// Whether the coprocessor must compute eye coordinates, and transform normals.
uint32_t __ZIRCAOrbexNeedsEyeCoordinates(GLContextRecord* ctx);
uint32_t __ZIRCAOrbexNeedsNormals(GLContextRecord* ctx);
// After a state call: brings the two bits of the transform control in line and sends the
// matrix that a bit turned on now needs.
void __ZIRCAOrbexRecheckEyeCoordinates(GLContextRecord* ctx);
void __ZIRCAOrbexRecheckNormals(GLContextRecord* ctx);
// The width and height of the base level of the active unit's texture in use.
void __ZIRCAOrbexBaseLevelSize(GLContextRecord* ctx, float* width, float* height);
// After the texture picker: texturing that turns on or off changes what the coprocessor must
// compute, and a new base level changes the scale of the texture matrix where the chip takes one.
void __ZIRCAOrbexCheckTextureInUse(GLContextRecord* ctx);

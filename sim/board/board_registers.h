// The board model's own names for the rasteriser registers it acts on, numbered by the tags of the
// command stream. They are coined from what the model does with each register, independently of
// the driver's names, so that a slip on one side is not mirrored on the other. Registers that are
// only stored keep no name here.
#pragma once

#include <cstdint>

namespace breg {

constexpr uint32_t Count = 1824;  // tags 0 .. 1823

// Edge walk of an area: 16.16 edge positions and steps, the first scanline and its step.
constexpr uint32_t LongEdgeX = 0;
constexpr uint32_t LongEdgeStep = 1;
constexpr uint32_t ShortEdgeX = 2;
constexpr uint32_t ShortEdgeStep = 3;
constexpr uint32_t StartY = 4;
constexpr uint32_t StepY = 5;
constexpr uint32_t ScanlineCount = 6;
constexpr uint32_t Render = 7;              // writing it draws; its value is the render word
constexpr uint32_t NewLongEdge = 9;         // antialiased areas: recorded only
constexpr uint32_t ContinueShortEdge = 10;  // a new short edge, value = further scanlines
// The disc of an antialiased point: 32 four-bit entries, entry 8k + j in bits 4j .. 4j + 3 of
// register 16 + k, each the growth of its half-width in eighths of a pixel on the next
// sub-scanline from its top towards its middle.
constexpr uint32_t PointTable = 16;  // 16 .. 19

constexpr uint32_t RasterMode = 20;  // bit 5: pixel of a coordinate is rounded, not truncated

constexpr uint32_t PolygonStippleMode = 52;  // bit 0: polygon stipple on
constexpr uint32_t LineStipple = 53;         // bit 0 on, bits 1-9 factor - 1, bits 10-25 pattern
constexpr uint32_t LineStipple32 = 13;       // the 32-bit pattern of chip types 4 and 7
constexpr uint32_t PolygonStippleRows = 64;  // 64 .. 95: row y & 31, pixel x & 31 from bit 31

constexpr uint32_t FogMode = 210;       // bit 0 fog on, bit 1 colour-index mode
constexpr uint32_t FogColour = 211;     // red in bits 0-7 .. alpha in bits 24-31
constexpr uint32_t FogGradients = 212;  // start, X gradient, long-edge gradient; 1.0 = 1 << 22

// Colour values along the walk: start, X gradient and long-edge gradient per channel.
constexpr uint32_t ColourGradients =
    240;  // red 240..242, green 243..245, blue 246..248, alpha 249..251
constexpr uint32_t ShadeSource =
    252;  // bit 0 clear: flat colour; bit 0 alone: constant; both: gradients
constexpr uint32_t ConstantColour = 253;
constexpr uint32_t FlatColour = 254;

constexpr uint32_t AlphaTest = 256;        // bit 0 on, bits 1-3 function, bits 4-11 reference
constexpr uint32_t ColourIndexMode = 257;  // bit 1
constexpr uint32_t Blend = 258;  // bit 0 on, bits 1-4 source, 5-7 destination, 12 no alpha bits
constexpr uint32_t ColourFormat = 259;  // bits 2-5 format code, bit 16 the 16-bit 5-6-5 flag

constexpr uint32_t LogicOp = 261;  // bit 0 on, bits 1-4 the operation

constexpr uint32_t AlphaRangeMode = 480;  // chip types 4, 7: bit 1 pass inside, bit 2 reject inside
constexpr uint32_t AlphaRangeHigh = 481;  // bits 24-31
constexpr uint32_t AlphaRangeLow = 482;   // bits 24-31

constexpr uint32_t LocalBufferLayout = 281;  // depth and stencil fields of the local-buffer word

constexpr uint32_t StencilMode = 305;   // bit 0 test, bit 13 write the clear value
constexpr uint32_t StencilData = 306;   // reference, value mask, write mask (bits 16-23), clear
constexpr uint32_t StencilClear = 307;  // bits 0-7
constexpr uint32_t DepthMode =
    308;  // bit 0 test, bit 1 write, bits 2-3 source, 4-6 function, 7-8 width
constexpr uint32_t DepthClear = 309;
constexpr uint32_t DepthGradients =
    310;  // start, X gradient, long-edge gradient: (integer, fraction) pairs

// Copies: with bits 9 and 10 of a width register set, a plain area is copied from a source at an
// offset instead of drawn: colour by 336 with the offset in 337, the local buffer by 272 with the
// offset in 274 (the depth field when 308 bits 2-3 are 3, the stencil field when 305 has bits 13
// and 14). A linear offset counts rows as stored top down; board flag 0x80 packs the local
// offset as rows (upward) in the top half and columns in the low half.
constexpr uint32_t LocalCopyWidth = 272;
constexpr uint32_t LocalCopyOffset = 274;
constexpr uint32_t ColourCopyWidth = 336;
constexpr uint32_t ColourCopyOffset = 337;

constexpr uint32_t WriteEnables = 343;  // bit 0: colour writes
constexpr uint32_t FillWord = 345;      // the raw pixel word of a fast fill

constexpr uint32_t BlendColour = 1524;  // the newer core: colour and alpha blend words
constexpr uint32_t BlendAlpha = 1525;

// Draw commands of the set-up engine and of vertex data: recorded with the vertex slots.
constexpr uint32_t SetupTriangle = 0x261;
// The newer core's level of the next triangle, for texture units 0 and 1 (bits 8 and up).
constexpr uint32_t TriangleLevel0 = 122, TriangleLevel1 = 137;
constexpr uint32_t SetupLineForward = 0x263;
constexpr uint32_t SetupLineBack = 0x264;
constexpr uint32_t VertexRenderWord = 1780;  // bits 6-7 the class: 0 lines, 1 areas, 2 points

// Vertex data of the newer core. A primitive-start register (value 0) opens a primitive of its
// kind; the words of the vertex-data register make its vertices. The format has a bit for each
// word a vertex carries, in ascending order, and word i lands in the register that target
// register 1792 + i names; the count register gives the words of one vertex.
constexpr uint32_t StartTriangles = 1769;
constexpr uint32_t StartFan = 1770;
constexpr uint32_t StartStrip = 1771;
constexpr uint32_t StartLines = 1772;
constexpr uint32_t StartLineStrip = 1773;
constexpr uint32_t StartPoints = 1774;
constexpr uint32_t StartPolygon = 1775;
constexpr uint32_t VertexWordBits = 1778;
constexpr uint32_t VertexWordCount = 1779;  // bits 0-4
constexpr uint32_t VertexWords = 1789;
constexpr uint32_t VertexWordTargets = 1792;  // 1792 .. 1823
// The registers a vertex's words land in: texture coordinates of each unit, colour floats, fog
// weight, window position.
constexpr uint32_t VertexTexture0 = 560;  // S, T, Q of unit 0
constexpr uint32_t VertexTexture1 = 512;  // S, T, Q of unit 1
constexpr uint32_t VertexRed = 565;       // green, blue, alpha follow
constexpr uint32_t VertexFog = 569;
constexpr uint32_t VertexX = 570;  // y, z follow

// The vertex slots of the set-up engine: groups 0x20 .. 0x25 (unit 1 V0..V2, then V0..V2).
constexpr uint32_t SlotGroupFirst = 0x20;
constexpr uint32_t SlotGroupCount = 6;
constexpr uint32_t SlotGroupMain = 0x23;  // V0; V1 and V2 follow
// Words of a slot group by mask bit: S, T, Q of its unit, then R, G, B, A, F, X, Y, Z.
constexpr uint32_t SlotRed = 5;
constexpr uint32_t SlotFog = 9;
constexpr uint32_t SlotX = 10;
constexpr uint32_t SlotY = 11;
constexpr uint32_t SlotZ = 12;

}  // namespace breg

// Render word bits.
namespace brender {
constexpr uint32_t PolygonStipple = 0x1;
constexpr uint32_t LineStipple = 0x2;         // lines: the stipple of register 53 applies
constexpr uint32_t LineStippleRestart = 0x4;  // lines: the pattern starts again here
// Chip types 4 and 7 stipple lines whose command carries both bits, by register 13.
constexpr uint32_t LineStipple32 = 0x20800;
constexpr uint32_t FastFill = 0x8;
// Areas: an antialiased point, walked in sub-scanlines of the Y step against the point table.
constexpr uint32_t PointTable = 0x400;
constexpr uint32_t MaskBits = 0x800;  // areas: the pixels are mask bits sent to register 13
constexpr uint32_t PixelData =
    0x1000;  // areas: the pixels follow as one data word each  // write the fill word straight into the colour buffer
constexpr uint32_t Textured = 0x2000;  // the texture unit's texel is applied
constexpr uint32_t Fog = 0x4000;
constexpr uint32_t KindShift = 6;  // bits 6-7: 0 line, 1 area, 2 point
constexpr uint32_t KindLine = 0;
constexpr uint32_t KindArea = 1;
constexpr uint32_t KindPoint = 2;
}  // namespace brender

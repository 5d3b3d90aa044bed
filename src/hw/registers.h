// The rasteriser's registers as this driver uses them: the tag numbers of the register packets
// and the bit fields that the shadow set-up, the writers and the clears encode.
//
// A name says what the driver does with a register. Where the driver only writes a constant or
// a copy and what the chip does with it is not known, the name says so (`Opaque...`). The same
// tag can be a different register on the older chips and on the newer core (types 10, 12, 13);
// both names then carry the same number.
//
// What a register means for pixels is written beside it, so that a model of the board can decode
// the stream without sharing these names.
//
// Codes shared by several registers:
// - compare functions (depth 308 bits 4-6, stencil 305 bits 10-12, alpha 256 bits 1-3): the GL
//   function less GL_NEVER: 0 never, 1 less, 2 equal, 3 lequal, 4 greater, 5 notequal,
//   6 gequal, 7 always;
// - stencil operations (305 bits 1-3 depth pass, 4-6 depth fail, 7-9 fail): 0 keep, 1 zero,
//   2 replace, 3 incr, 4 decr, 5 invert;
// - blend factors (258, 1524, 1525; source bits 1-4, destination bits 5-7): source 0 zero,
//   1 one, 2 dst colour, 3 one minus dst colour, 4 src alpha, 5 one minus src alpha, 6 dst alpha,
//   7 one minus dst alpha, 8 src alpha saturate (types 4 and 7 send 4 instead); destination
//   0 zero, 1 one, 2 src colour, 3 one minus src colour, 4 src alpha, 5 one minus src alpha,
//   6 dst alpha, 7 one minus dst alpha. Types 4 and 7 have no additive blend: one, one arrives
//   as bit 14 with destination 5, and src alpha, one as destination 5;
// - logic operations (261 bits 1-4): the GL operation less GL_CLEAR, 0 clear ... 3 copy ...
//   15 set;
// - colour format codes (259 bits 2-5): newer core 0 8-8-8-8, 1 4-4-4-4, 2 1-5-5-5, 3 5-6-5,
//   4 3-3-2, 15 colour index; older chips 0 8-8-8-8 (5-6-5 with bit 16), 1 5-5-5 (5-6-5 with
//   bit 16), 13 1-5-5-5, 3 and 4 4-4-4-4, 5 and 6 3-3-2, 14 and 15 colour index, others
//   8-8-8-8. The pixel words of each layout are in hw/pixel_formats.cpp.
#pragma once

#include <cstdint>

#include "context/config.h"

enum class Reg : uint16_t {
    // Edge-walk group (a masked group of registers 0 to 7): one trapezoid or rectangle.
    LongEdgeStartX = 0,   // 16.16
    LongEdgeStepX = 1,    // 16.16 per scanline
    ShortEdgeStartX = 2,  // 16.16
    ShortEdgeStepX = 3,   // 16.16 per scanline
    StartY = 4,           // 16.16
    StepY = 5,            // 16.16: +1.0 walks up, -1.0 (0xffff0000) walks down
    ScanlineCount = 6,
    RenderCommand = 7,       // 64: draw with the current state; 72: fill with the raw word of 345
    NewLongEdge = 9,         // antialiased areas: a new long edge, value = further sub-scanlines
    ContinueShortEdge = 10,  // a new short edge, value = further scanlines
    AntialiasEnd = 12,       // 0 ends an antialiased point or area

    LineStipple32 = 13,       // types 4, 7: the 32-bit line stipple pattern, bit i for pixel i of
                              // the repeat (factor 1: the pattern twice; any other: each bit twice)
    PointTable0 = 16,         // 16 .. 19: the antialiased point's profile, eight 4-bit entries
                              // each, entry 8k + j in bits 4j .. 4j + 3 of register 16 + k
    GeneralMode = 20,         // bit 17 split-row mode; bits 20-22 board register bits; opaque rest
    PixelSize = 24,           // bits 0-1: 2 for 8-bit pixels, 1 for 16-bit, 0 otherwise
    ReadControl = 31,         // type 13: bit 0 reads not suspended
    Opaque48 = 48,            // bits 0-1 set by the derivation
    PolygonStippleMode = 52,  // bit 0 polygon stipple enable (rows in 64 .. 95)
    LineStippleMode = 53,     // bit 0 enable, bits 1-9 factor - 1, bits 10-25 pattern
    Opaque54 = 54,            // bits 0-25 cleared by the derivation (stipple position)
    WideLineStippleMode = 55,  // 1 before the walk and each pass of a wide stippled line; 0 with
                               // 56 = 0 when its stipple restarts
    WideLineStippleEnd = 56,   // 0 after the last pass of every wide line
    PolygonStipple0 = 64,  // 64 .. 95: the 32 polygon stipple rows, row 0 first, each row with the
                           // pattern's first byte in bits 31-24
    PerspectiveTexture = 112,  // perspective and texture mode (every family; bits differ)
    Opaque122 = 122,
    Opaque137 = 137,
    Opaque138 = 138,
    Opaque139 = 139,
    RasterMode0 = 144,  // types 2, 6: rasteriser mode (constant set-up defaults)
    RasterMode1 = 145,  // types 2, 6
    Opaque149 = 149,
    TextureBorderColor = 149,      // packed border colour (unit 0 on the newer core)
    TextureBorderColor1 = 159,     // newer core: unit 1's packed border colour
    TextureLevelAddress = 160,     // 160 .. 171: level addresses (type 2: level 0 only, in words;
                                   // type 6: in bits; newer core: unit 0)
    Unit1LevelAddress = 172,       // newer core: 172 .. 175, unit 1's level addresses
    VestraneTextureAddress = 176,  // types 4, 7: level 0's address in texels
    LevelWidthWords0 = 176,        // newer core: 176 .. 187, unit 0's level width words
    LevelWidthWords1 = 188,        // newer core: 188 .. 191, unit 1's level width words
    Opaque152 = 152,               // type 7: sent as 0 at upload
    TextureMode = 156,             // texture mode word (type 6 and the newer core)
    PaletteIndex = 152,            // types 6, 7, newer core: the palette entry that 153 writes next
    PaletteData = 153,             // one palette entry (0xAABBGGRR); the index then moves on
    Opaque159 = 159,
    Opaque176 = 176,           // newer core
    Opaque177 = 177,           // types 4, 7: alpha map word
    TextureLayout = 177,       // types 4, 7: width codes 0-8, bypass 17, texel size 19-20
    Opaque178 = 178,           // types 4, 7: alpha map word
    TexelKind = 178,           // types 4, 7: kind 0-3, luminance 4, 5-6-5 bit 6
    Opaque206 = 206,           // types 4, 7: alpha map word
    TextureControl = 206,      // types 4, 7: enable 0, wraps 1-4, log2 sizes 9-16, filter 17
    TextureIndexMode = 207,    // types 4, 7: 1 for the colour-index texel kinds
    TextureApplication = 208,  // bit 0 texturing on unit 0
    Opaque209 = 209,
    TextureEnvColor = 209,  // packed environment colour (unit 0 on the newer core)
    FogMode = 210,          // bit 0 fog enable, bit 1 colour-index mode
    FogColor = 211,         // RGBA8 (red in bits 0-7 ... alpha in 24-31), or the index in 0-7
    FogStart = 212,         // the fog start, uploaded with the other fog registers
    Shading = 252,          // bit 0 colour unit, bit 1 Gouraud
    ConstantColor = 253,    // the flat colour in framebuffer format (or the packed index)
    RectangleColor = 254,   // the colour of a cleared rectangle (render command 64)
    AlphaTest = 256,        // bit 0 enable, bits 1-3 function - GL_NEVER, bits 4-11 reference byte
    AntialiasMode = 257,    // bit 0 antialiasing, bit 1 colour-index mode
    BlendMode = 258,        // bit 0 enable, bits 1-4 source factor code, bits 5-7 destination code
    ColorFormat = 259,      // bit 0 set, bit 1 dither, bits 2-5 colour format code (pixel words)
    LogicOp = 261,          // bit 0 enable, bits 1-4 the GL operation's low four bits
    Opaque23 = 23,          // types 2, 6: 0 at every submit
    Opaque263 = 263,        // types 2, 6: 0 at every submit
    AlphaTestEnableCopy = 264,  // bit 0: 0 while an alpha test that can reject is on (no pixel
                                // effect of its own: 256 decides)
    ReadWidth = 272,            // width codes of framebuffer reads (older chips)
    ReadLayout = 273,           // the depth/stencil word layout for reads
    Opaque274 = 274,
    FramebufferLayout = 280,   // bit 0 local buffer (depth/stencil) access during a clear
    DepthStencilLayout = 281,  // widths and positions of depth, stencil, fast-clear, drawable code
    WriteMode = 304,  // bit 2 drawable code enable, bits 5-8 drawable code, bit 18 fast-clear field
    StencilMode = 305,   // bit 0 test, bits 1-3 depth-pass op, 4-6 depth-fail op, 7-9 fail op,
                         // bits 10-12 function - GL_NEVER, bit 13 write the clear value (307)
    StencilData = 306,   // bits 0-7 reference, 8-15 value mask, 16-23 write mask, 24-31 clear
    StencilClear = 307,  // bits 0-7 the stencil value a cleared rectangle writes
    DepthMode = 308,     // bit 0 test, bit 1 write mask, bits 2-3 = 2: write the clear value
                         // (309), bits 4-6 function - GL_NEVER, bits 7-8 and 11-14 width codes
    DepthClear = 309,    // the depth value a cleared rectangle writes
    DepthClearCopy = 316,
    WidthProducts = 336,  // the framebuffer width as partial products (older chips)
    Opaque337 = 337,
    Opaque339 = 339,
    BufferEnables = 343,  // bit 0 colour writes; types 10-13 bits 12-15 front-left, back-left,
                          // back-right, front-right
    FillWord = 345,       // the raw pixel word of render command 72
    WindowControl = 384,
    ClearControl = 385,  // type 7: bits 0-1 = 3 when a clear repeats the previous colour
    ClipExtent = 386,    // 0x7ff07ff at set-up
    ClipOrigin = 387,
    Opaque388 = 388,        // the occlusion test writes it: 0
    Opaque391 = 391,        // the occlusion test writes it: 0
    Opaque497 = 497,        // the occlusion test writes it: 0
    Opaque1362 = 1362,      // the occlusion test writes 0xFFFFFF0F around its fans
    Opaque1363 = 1363,      // the occlusion test writes 80 before its fans and 160 after them
    Opaque392 = 392,        // types 2, 6: 0 at every submit
    PaletteEntry0 = 464,    // types 2, 4: 464 .. 479 the 16 palette entries (0xAABBGGRR)
    AlphaRangeMode = 480,   // types 4, 7: bit 1 pass only inside the range, bit 2 reject inside it
    AlphaRangeHigh = 481,   // types 4, 7: bits 24-31 the upper alpha byte of the range
    AlphaRangeLow = 482,    // types 4, 7: bits 24-31 the lower alpha byte of the range
    SetupEngineMode = 608,  // the set-up engine's mode word: bit 0x40 smooth shading
    SetupDrawTriangle = 609,        // draws the triangle held in the vertex slots V0, V1, V2
    SetupDrawLine = 611,            // draws the line from V0 to V1
    SetupDrawLineBack = 612,        // draws the line from V1 to V0
    SetupEngineExtra618 = 618,      // types 10, 12
    PolygonStippleRowSelect = 623,  // type 2 split stipple: which rows the next pattern feeds
    Opaque656 = 656,
    Opaque657 = 657,
    OrbexLineStipple = 661,  // the geometry coprocessor's line-stipple enable (bit 0)
    Opaque671 = 671,
    OrbexTexGen = 673,   // the coprocessor's texture-generation enables, s t r q in bits 13-16
    OrbexEnables = 674,  // the coprocessor's enables: bit 0 texture, bit 1 fog, bit 21 flat
    SetupEngineExtra747 = 747,  // type 12
    LodArea0 = 616,             // newer core: unit 0's level-0 area as float bits
    LodArea1 = 617,             // newer core: unit 1's
    Opaque1415 = 1415,          // two zero words after the texture select
    ColorBlend = 1524,  // newer core: bit 0 enable, bits 1-4 source code, 5-7 destination code
    AlphaBlend = 1525,  // newer core: the same for alpha
    LocalBufferControl = 1500,  // newer core: bits 8-11 front-left, back-left, back-right,
                                // front-right enables
    ReadBufferSelect = 1504,
    Opaque1557 = 1557,
    TexelAddress = 1562,      // newer core: the chip address that the words of 1563 go to
    TexelData = 1563,         // newer core: texel words written at 1562's address on
    TextureStage1632 = 1632,  // newer core texture-unit block, 1632 .. 1642
    TextureStage1633 = 1633,
    TextureStage1634 = 1634,
    TextureStage1635 = 1635,
    TextureStage1636 = 1636,
    TextureStage1637 = 1637,
    TextureStage1638 = 1638,
    TextureStage1639 = 1639,
    TextureStage1640 = 1640,
    Opaque1641 = 1641,
    Opaque1642 = 1642,
    TextureSelect = 1643,
    TexturePageRange = 1646,   // bits 0-15 first page, 16-29 page count, 30-31 mode
    Opaque1647 = 1647,         // sent as 32 at upload
    V3KXIndexMode = 1647,      // newer core: 33 for paletted texels, else 32
    TextureMemory1664 = 1664,  // bit 21 textures in host pages
    TextureMemory1665 = 1665,  // bit 21 textures in host pages
    Opaque1669 = 1669,
    TextureCachePolicy = 1670,
    DepthAddress = 1696,      // newer core: bit 0 depth/stencil buffer access
    ColorAddress = 1700,      // newer core: bit 0 colour buffer access
    LocalReadControl = 1714,  // newer core: sent complemented when local reads change; the
                              // meaning of its bits is not known
    Opaque1715 = 1715,
    // Newer core: writing one starts a primitive of vertex data (value 0) and drops vertices
    // left over from the last one.
    StartTriangles = 1769,
    StartTriangleFan = 1770,
    StartTriangleStrip = 1771,
    StartLines = 1772,
    StartLineStrip = 1773,
    StartPoints = 1774,
    StartPolygon = 1775,
    VertexFormat = 1778,     // newer core: which words a vertex-data packet carries
    VertexSize = 1779,       // newer core: bits 0-4 words per vertex
    RenderControl = 1780,    // newer core: how the vertex data is drawn
    VertexData = 1789,       // newer core: the words of whole vertices, in a hold packet
    InitialList1792 = 1792,  // 1792 .. 1823: the newer core's initial register list
};

constexpr uint32_t tagOf(Reg r) { return static_cast<uint32_t>(r); }

// The register access modes of the attach reply that the register code tests: with
// kernelBlend the blend register reaches the chip through the kernel, never the command buffer;
// mode 8 only changes the colour format code of 4-4-4 pixels, and is otherwise not known.
namespace RegisterAccess {
constexpr uint32_t kernelBlend = 4, opaque8 = 8;
}

// A bit field of a register or shadow word.
struct BitField {
    uint32_t shift;
    uint32_t width;

    constexpr uint32_t mask() const
    {
        return (width >= 32 ? 0xffffffffu : ((1u << width) - 1u)) << shift;
    }
    constexpr uint32_t get(uint32_t word) const { return (word & mask()) >> shift; }
    constexpr uint32_t with(uint32_t word, uint32_t value) const
    {
        return (word & ~mask()) | ((value << shift) & mask());
    }
};

constexpr uint32_t bit(uint32_t n) { return 1u << n; }

// Sets or clears the bits of `mask` in `word` as `on` says.
constexpr uint32_t setBits(uint32_t word, uint32_t mask, bool on)
{
    return on ? (word | mask) : (word & ~mask);
}

// The register shadow's stipple-restart word, which no register has: bit 2 asks the next line
// segment drawn to start the line stipple afresh, and the line code clears it once taken.
namespace StippleRestartBits {
constexpr uint32_t request = bit(2);
}

namespace DepthModeBits {
constexpr BitField enable{0, 1}, writeMask{1, 1}, clearWrite{2, 2}, function{4, 3}, widthLow{7, 2},
    widthHigh{11, 4};
constexpr uint32_t v3kxFormatOn = bit(9), v3kxFormatOff = bit(10);
}  // namespace DepthModeBits

// The vertex render-mode register (1780): the primitive class bits the vertex-data renderers
// keep current, and the bit that makes every segment drawn while it is set start the line
// stipple afresh. The other bits stay as the set-up left them.
namespace RenderControlBits {
constexpr uint32_t classMask = 0x81C7;
constexpr uint32_t triangles = 0x41, smoothPolygons = 0x8141, lines = 0x6, points = 0x80;
constexpr uint32_t restartStipple = bit(2);
}  // namespace RenderControlBits

// The vertex-size register (1779): bits 0-4 the words of one vertex.
namespace VertexSizeBits {
constexpr BitField words{0, 5};
}

namespace StencilModeBits {
constexpr BitField enable{0, 1}, passOp{1, 3}, depthFailOp{4, 3}, failOp{7, 3}, function{10, 3},
    widthCode{15, 4};
constexpr uint32_t clearWrite = bit(13), opaque14 = bit(14);
}  // namespace StencilModeBits

namespace StencilDataBits {
constexpr BitField reference{0, 8}, valueMask{8, 8}, writeMask{16, 8}, clearValue{24, 8};
}

namespace AlphaTestBits {
constexpr BitField enable{0, 1}, function{1, 3}, reference{4, 8};
}

namespace BlendBits {
constexpr BitField enable{0, 1}, source{1, 4}, destination{5, 3}, formatCode{8, 4};
constexpr uint32_t formatBit10Copy = bit(13), noAlpha = bit(12), addOne = bit(14),
                   format565Copy = bit(16);
}  // namespace BlendBits

namespace V3KXBlendBits {
constexpr BitField formatCode{12, 4};
constexpr uint32_t formatBit10Copy = bit(16), noAlpha = bit(12);
}  // namespace V3KXBlendBits

namespace ColorFormatBits {
constexpr BitField code{2, 4}, cleared6to9{6, 4};
constexpr uint32_t set = bit(0), dither = bit(1), notThreeThreeTwo = bit(10), rgb565 = bit(16);
}  // namespace ColorFormatBits

namespace LogicOpBits {
constexpr BitField enable{0, 1}, operation{1, 4};
constexpr uint32_t opaque5 = bit(5), opaque11 = bit(11);
}  // namespace LogicOpBits

namespace LineStippleBits {
constexpr BitField enable{0, 1}, factorLess1{1, 9}, pattern{10, 16};
constexpr uint32_t opaque26 = bit(26);
}  // namespace LineStippleBits

namespace FogModeBits {
constexpr uint32_t enable = bit(0), colorIndex = bit(1);
}

namespace WriteModeBits {
constexpr BitField drawableCode{5, 4};
constexpr uint32_t opaque1 = bit(1), drawableCodeEnable = bit(2), alwaysSet = bit(4),
                   fastClearField = bit(18);
}  // namespace WriteModeBits

namespace BufferEnableBits {
constexpr uint32_t colorWrites = bit(0), opaque4 = bit(4), frontLeft = bit(12), backLeft = bit(13),
                   backRight = bit(14), frontRight = bit(15);
}

namespace LocalBufferControlBits {
constexpr uint32_t frontLeft = bit(8), backLeft = bit(9), backRight = bit(10), frontRight = bit(11);
}

namespace SetupEngineModeBits {
constexpr BitField chipFamily{0, 2}, depthCode{2, 2};
constexpr uint32_t fog = bit(4), texture0 = bit(5), smooth = bit(6), depthTest = bit(7),
                   noCatia = bit(11), noDraw = bit(12), normalise = bit(15), cullFace = bit(17),
                   invertHVC = bit(18), texture1 = bit(26);
}  // namespace SetupEngineModeBits

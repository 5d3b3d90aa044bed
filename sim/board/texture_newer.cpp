// The newer core's texture units (chip types 10, 12 and 13), as the model reads their registers.
//
// A unit's level register (1639 unit 0, 1640 unit 1): bit 0 on, bits 1-4 and 5-8 log2 width and
// height, 9 border, 10-11 and 12-13 the wraps (0 clamp, 1 repeat, 2 the third, 3 to edge), 14
// two-dimensional, 15 magnification, 16-18 minification (GL order; 2 and 4 stand for the mipmap
// filters the unit selects levels for), 20 the unit selects among the levels. Its width register (1664, 1665): bits 9-10 log2 bytes a
// texel, bit 21 the texture lives in host pages, bits 23-24 colour index. Register 156 bits 1-4
// and 9-12 the units' texel formats: 1 luminance, 2 intensity, 3 alpha, 5 luminance-alpha, 6
// 1-5-5-5, 8 4-4-4-4, 9 8-8-8-8 colour, 10 8-8-8-8 colour and alpha or, with colour index, 8-bit
// indices. Level 0's width word (176, 188): bits 0-11 the width without border (at least 2),
// 13-14 the layout (0 rows, 2 tiles of 32 x 32, 3 patches of 2 x 2). Level 0's address (160, 172)
// counts bytes; levels 1 and up follow (161 .., 173 ..), with their width words. Registers 122 and
// 137 carry, in bits 8 and up, the level the driver chose for the next triangle of unit 0 and 1.
// Border colours 149 and 159.
//
// The combiner: register 1632 bit 0 on; each unit has a colour word (1633, 1635) and an alpha word
// (1634, 1636) whose bit 0 turns its stage on. Fields F1 bits 1-4 and F2 bits 6-9 are sources
// (0 the previous stage's colour, 1 its alpha, 2 the fragment's colour, 3 its alpha, 4 the unit's
// environment colour, 5 its alpha, 6 and 7 unit 0's texel colour and alpha, 8 and 9 unit 1's);
// F3 bits 11-13 the mix factor (3 and 4 the units' texel alphas, 5 and 6 their texel colours);
// F4 bits 15-16 3 passes F2; F5 bits 17-20 0 keeps F1, 1 adds, 4 multiplies, 5 mixes F1 to F2 by
// F3. The environment colours are 1637 and 1638. With the combiner off and register 208 bit 0
// on, 208 is one stage of unit 0 blending towards 1637: bits 8-10 the colour (0 kept, 4 mixed by
// the texel colour), 18-20 the alpha (0 kept, 3 multiplied, 4 mixed by the texel alpha).
//
// Texture coordinates of the slots: S/Q and T/Q on chip types 10 and 13. Chip type 12 takes S and
// T divided already and Q as the perspective weight (q x 1/w): it interpolates S x Q, T x Q and Q
// across the screen and divides, as the others do with their slot values.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/texture.h"

namespace {

constexpr uint32_t LevelRegister = 1639, WidthRegister = 1664, FormatRegister = 156;
constexpr uint32_t WidthWords0 = 176, WidthWords1 = 188, Address0 = 160, Address1 = 172;
constexpr uint32_t Border0 = 149, Border1 = 159, CombinerOn = 1632, ColourWord0 = 1633,
                   AlphaWord0 = 1634, ColourWord1 = 1635, AlphaWord1 = 1636, EnvColour0 = 1637,
                   EnvColour1 = 1638, SingleStage = 208;
constexpr uint32_t ColourIndex8 = 0x80E5;

uint32_t field(uint32_t word, uint32_t shift, uint32_t bits)
{
    return word >> shift & ((1u << bits) - 1);
}

uint32_t texelBytesOf(uint32_t sizeCode) { return sizeCode <= 2 ? 1u << sizeCode : 4u; }

// The layout width of a level: rows of 2b + max(w, 2) texels, at least 8, 4 or 2 texels of 1, 2
// or 4 bytes in the patched layouts.
uint32_t layoutWidth(uint32_t widthWord, uint32_t border, uint32_t bytes)
{
    uint32_t w = 2 * border + std::max(field(widthWord, 0, 12), 2u);
    if (field(widthWord, 13, 2) != 0)
        w = std::max(w, bytes == 1 ? 8u : bytes == 2 ? 4u : 2u);
    return w;
}

uint64_t patchTexelIndex(const TextureLayout& l, uint32_t x, uint32_t y)
{
    return uint64_t{y & ~1u} * l.pitch + 2 * (y & 1) + (x & 1) + 2 * uint64_t{x & ~1u};
}

uint64_t tileTexelIndex(const TextureLayout& l, uint32_t x, uint32_t y)
{
    return uint64_t{y & ~31u} * l.pitch + 32 * (y & 30) + 2 * (y & 1) + (x & 1) + 2 * (x & 30) +
           32 * uint64_t{x & ~31u};
}

// A one-dimensional level is one row, border texels included.
uint64_t rowTexelIndex(const TextureLayout&, uint32_t x, uint32_t) { return x; }

TexelForm formOf(uint32_t format, uint32_t sizeCode, uint32_t colourIndex)
{
    switch (format) {
    case 1:
    case 0:
        return TexelForm::Luminance8;
    case 2:
        return TexelForm::Intensity8;
    case 3:
        return TexelForm::Alpha8;
    case 5:
        return TexelForm::LuminanceAlpha88;
    case 6:
        return TexelForm::Rgb1555;
    case 8:
        return TexelForm::Rgba4444;
    case 9:
        return TexelForm::Rgba8888;
    case 10:
        if (colourIndex)
            return TexelForm::Index8;
        return sizeCode == 2 ? TexelForm::Rgba8888 : TexelForm::None;
    default:
        return TexelForm::None;
    }
}

struct Channels {
    double c[4];
};

Channels channelsOf(uint32_t abgr)
{
    Channels out{};
    for (int k = 0; k < 4; ++k)
        out.c[k] = (abgr >> (8 * k) & 0xff) / 255.0;
    return out;
}

uint32_t toWord(const Channels& v)
{
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k)
        word |= static_cast<uint32_t>(std::lround(std::clamp(v.c[k], 0.0, 1.0) * 255)) << (8 * k);
    return word;
}

// What a combiner stage reads.
struct StageInputs {
    Channels previous, fragment, env, texel[2];
};

// A source: every channel of a colour, or an alpha in all four.
Channels source(const StageInputs& in, uint32_t code)
{
    auto alpha = [](const Channels& v) { return Channels{{v.c[3], v.c[3], v.c[3], v.c[3]}}; };
    switch (code) {
    case 0:
        return in.previous;
    case 1:
        return alpha(in.previous);
    case 2:
        return in.fragment;
    case 3:
        return alpha(in.fragment);
    case 4:
        return in.env;
    case 5:
        return alpha(in.env);
    case 6:
        return in.texel[0];
    case 7:
        return alpha(in.texel[0]);
    case 8:
        return in.texel[1];
    case 9:
        return alpha(in.texel[1]);
    default:
        return {};
    }
}

Channels factor(const StageInputs& in, uint32_t code)
{
    switch (code) {
    case 3:
        return source(in, 7);
    case 4:
        return source(in, 9);
    case 5:
        return in.texel[0];
    case 6:
        return in.texel[1];
    default:
        return {};
    }
}

// One word of a stage, for channel k of the result.
double stageChannel(const StageInputs& in, uint32_t word, int k)
{
    const double a = source(in, field(word, 1, 4)).c[k];
    const double b = source(in, field(word, 6, 4)).c[k];
    if (field(word, 15, 2) == 3)
        return b;
    switch (field(word, 17, 4)) {
    case 1:
        return a + b;
    case 4:
        return a * b;
    case 5: {
        const double f = factor(in, field(word, 11, 3)).c[k];
        return a * (1 - f) + b * f;
    }
    default:
        return a;
    }
}

Channels stage(const StageInputs& in, uint32_t colourWord, uint32_t alphaWord)
{
    Channels out{};
    for (int k = 0; k < 3; ++k)
        out.c[k] = std::clamp(stageChannel(in, colourWord, k), 0.0, 1.0);
    out.c[3] = std::clamp(stageChannel(in, alphaWord, 3), 0.0, 1.0);
    return out;
}

TexelPosition slotPositionOf(const TextureView& view, const double stq[3])
{
    return {stq[0] / stq[2] * view.width, stq[1] / stq[2] * view.height, 0.0};
}

// The texel of a unit at the fragment, or false when the unit is off or its position is not a
// number.
bool unitTexel(const BoardContext& c, int unit, const BoardVertex* v, int n, const double* w,
               const double* dx, const double* dy, uint32_t* texel)
{
    const TextureView view = newerTextureView(c, unit);
    if (!view.on || view.form == TexelForm::None)
        return false;
    const bool dividedAlready = boardSelected().chipType == 12;
    auto at = [&](const double* weights, const double* step) {
        double stq[3] = {};
        for (int i = 0; i < n; ++i) {
            const double* slot = v[i].tex[unit];
            const double weight = weights[i] + (step ? step[i] : 0.0);
            const double q = dividedAlready ? slot[2] : 1.0;
            stq[0] += weight * slot[0] * q;
            stq[1] += weight * slot[1] * q;
            stq[2] += weight * slot[2];
        }
        return slotPositionOf(view, stq);
    };
    TexelPosition p = at(w, nullptr);
    if (dx && dy) {
        const TexelPosition px = at(w, dx), py = at(w, dy);
        p.rate = std::fmax(
            std::fmax(std::fabs(px.u - p.u), std::fabs(py.u - p.u)),
            view.height == 1 ? 0.0 : std::fmax(std::fabs(px.v - p.v), std::fabs(py.v - p.v)));
    }
    if (!std::isfinite(p.u) || !std::isfinite(p.v))
        return false;
    *texel = sampleTexture(view, p);
    return true;
}

}  // namespace

TextureView newerTextureView(const BoardContext& c, int unit)
{
    TextureView view;
    const uint32_t level = c.regs[LevelRegister + unit];
    const uint32_t width = c.regs[WidthRegister + unit];
    if (!(level & 1) || !(c.regs[SingleStage] & 1))
        return view;
    view.on = true;
    const bool twoD = field(level, 14, 1) != 0;
    view.border = field(level, 9, 1);
    view.width = 1u << field(level, 1, 4);
    view.height = twoD ? 1u << field(level, 5, 4) : 1;
    const uint32_t sizeCode = field(width, 9, 2);
    const uint32_t format = field(c.regs[FormatRegister], unit == 0 ? 1 : 9, 4);
    view.form = formOf(format, sizeCode, field(width, 23, 2));
    const uint32_t firstWidthWord = unit == 0 ? WidthWords0 : WidthWords1;
    const uint32_t firstAddress = unit == 0 ? Address0 : Address1;
    // The layout of a level from its width word.
    auto layoutOf = [&](uint32_t level) -> TextureLayout {
        const uint32_t widthWord = c.regs[firstWidthWord + level];
        const uint32_t pitch = layoutWidth(widthWord, view.border, texelBytesOf(sizeCode));
        const uint32_t height = std::max(view.height >> level, 1u) + 2 * view.border;
        if (!twoD)
            return {pitch, 1, rowTexelIndex};
        if (field(widthWord, 13, 2) == 2)
            return {pitch, height, tileTexelIndex};
        if (field(widthWord, 13, 2) == 3)
            return {pitch, height, patchTexelIndex};
        return {pitch, height, plainTexelIndex};
    };
    view.layout = layoutOf(0);
    view.byteAddress = c.regs[firstAddress];
    // A unit that selects levels has an address and a width word for each (12 for unit 0, 4 for
    // unit 1); the level comes from the word the driver sent for the triangle, or else from the
    // texels per pixel.
    if (field(level, 20, 1)) {
        const uint32_t levels = std::min<uint32_t>(
            unit == 0 ? 12 : 4, std::bit_width(std::max(view.width, view.height)));
        for (uint32_t l = 1; l < levels && c.regs[firstAddress + l] != 0; ++l) {
            view.levelAddress[l] = c.regs[firstAddress + l];
            view.levelLayout[l] = layoutOf(l);
            view.levelCount = l + 1;
        }
        // Only type 10 takes a level per triangle, and only for triangles that both units
        // texture; a unit alone, and the other chips of the core, choose by themselves, whatever
        // the register holds from the last upload of the register set.
        const bool bothUnits = (c.regs[LevelRegister] & 1) && (c.regs[LevelRegister + 1] & 1);
        if (boardSelected().chipType == 10 && bothUnits && (c.triangleLevelSent >> unit & 1))
            view.chosenLevel = static_cast<int32_t>(c.triangleLevel[unit]);
    }
    view.hostPages = field(width, 21, 1) != 0;
    view.wrapS = field(level, 10, 2);
    view.wrapT = field(level, 12, 2);
    view.magFilter = field(level, 15, 1);
    view.minFilter = field(level, 16, 3);
    view.borderColour = c.regs[unit == 0 ? Border0 : Border1];
    return view;
}

// A level arrives padded and laid out: rows of the layout width, at least two rows of a
// two-dimensional level, in the texel size the width register of the unit whose width words were
// sent last names for colour levels.
uint64_t newerRawLevelBytes(const BoardContext& c, const TextureLoad& load)
{
    uint32_t bytes = 0;
    switch (load.components) {
    case 1:
    case ColourIndex8:
        bytes = 1;
        break;
    case 2:
        bytes = 2;
        break;
    case 3:
    case 4:
        // The smaller size unless the register names 32-bit texels, so that a level is never
        // read past the buffer the driver gave.
        bytes = field(c.regs[WidthRegister + c.widthWordsUnit], 9, 2) == 2 ? 4 : 2;
        break;
    default:
        return 0;
    }
    const uint32_t b = load.border;
    const uint32_t inner = load.width > 2 * b ? load.width - 2 * b : 0;
    const uint32_t firstWord = c.widthWordsUnit == 0 ? WidthWords0 : WidthWords1;
    const uint32_t lastLevel = c.widthWordsUnit == 0 ? 11 : 3;
    // The layout of this level as its width word says; rows when there is none.
    uint32_t widthWord = std::max(inner, 2u);
    if (load.level <= lastLevel && load.dimension == 2 &&
        field(c.regs[firstWord + load.level], 0, 12) == std::max(inner, 2u))
        widthWord = c.regs[firstWord + load.level];
    const uint64_t w = layoutWidth(widthWord, b, bytes);
    const uint32_t innerHeight = load.height > 2 * b ? load.height - 2 * b : 0;
    const uint64_t h = load.dimension == 2 ? 2 * b + std::max(innerHeight, 2u) : 1;
    return w * h * bytes;
}

void newerPointAt(BoardContext& c, uint32_t handle)
{
    for (uint32_t level = 0; level < 12; ++level)
        if (const StoredLevel* stored = storedTextureLevel(handle, level))
            c.regs[Address0 + level] = static_cast<uint32_t>(stored->byteAddress);
}

void newerSlotFragment(const BoardContext& c, const BoardVertex* v, int n, const double* w,
                       const double* dx, const double* dy, uint32_t* colour)
{
    uint32_t texel[2] = {};
    bool on[2];
    for (int unit = 0; unit < 2; ++unit)
        on[unit] = unitTexel(c, unit, v, n, w, dx, dy, &texel[unit]);
    StageInputs in{};
    in.fragment = channelsOf(*colour);
    in.previous = in.fragment;
    in.texel[0] = channelsOf(texel[0]);
    in.texel[1] = channelsOf(texel[1]);
    const uint32_t* r = c.regs.data();
    if (!(r[CombinerOn] & 1)) {
        // One stage of unit 0 in register 208.
        if (!on[0])
            return;
        const uint32_t word = r[SingleStage];
        in.env = channelsOf(r[EnvColour0]);
        Channels out = in.fragment;
        if (field(word, 8, 3) == 4)
            for (int k = 0; k < 3; ++k)
                out.c[k] =
                    in.fragment.c[k] * (1 - in.texel[0].c[k]) + in.env.c[k] * in.texel[0].c[k];
        if (field(word, 18, 3) == 3)
            out.c[3] = in.fragment.c[3] * in.texel[0].c[3];
        else if (field(word, 18, 3) == 4)
            out.c[3] = in.fragment.c[3] * (1 - in.texel[0].c[3]) + in.env.c[3] * in.texel[0].c[3];
        *colour = toWord(out);
        return;
    }
    if (on[0] && (r[ColourWord0] & 1)) {
        in.env = channelsOf(r[EnvColour0]);
        in.previous = stage(in, r[ColourWord0], r[AlphaWord0]);
    }
    if (on[1] && (r[ColourWord1] & 1)) {
        in.env = channelsOf(r[EnvColour1]);
        in.previous = stage(in, r[ColourWord1], r[AlphaWord1]);
    }
    *colour = toWord(in.previous);
}

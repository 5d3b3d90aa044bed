// What the texture registers of each chip family mean to the model: the form a loaded level takes
// in board memory, the level and filters to sample, the application, and the texture coordinates
// that the host set-up's gradient registers (113 .. 121: S, T, Q, each start, X gradient and
// long-edge gradient) carry.
//
// Older chips (types 1, 2, 6): register 144 bit 0 on, bits 1-4 and 5-8 log2 width and height,
// 9-11 log2 bits per texel, 12 border, 14 magnification, 15-17 minification, 18-19 and 20-21 the
// wraps, 22 two-dimensional; register 145 bits 3-4 and bit 1 the texel kind; 149 the border
// colour; 160 the level's address (32-bit words on type 2, bits on type 6); 208 bit 0 on, bits
// 1-2 the application (bit 4 with code 0: replace, on type 2), bits 7-9 on type 6 the base
// format; 209 the environment colour. Coordinates are 2.30 values whose S/Q and T/Q are the
// texture coordinates.
//
// Value chips (types 4, 7): register 206 bit 0 on, bits 1-2 and 3-4 the wraps, 9-12 and 13-16 the
// log2 sizes, bit 17 the one filter; register 177 bits 19-20 the texel size (0 8 bits, 1 16, 2 32,
// 3 4 bits); register 178 bits 0-3 the kind (14 8-bit, 15 4-bit index), bit 4 luminance, bit 6
// the 5-6-5 form of a 16-bit texel; 207 the index flag; 176 the address in texels; 208 and 209 as
// on the older chips. A level arrives as 8-8-8-8 texels (or bytes, or index nibbles) and is stored
// in the size the registers name. Coordinates are texels in 12.20, divided by Q (2.30) when
// register 112 bit 1 asks for perspective.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/texture.h"
#include "gl/enums.h"

namespace {

constexpr uint32_t ColourIndex1 = 0x80E2, ColourIndex2 = 0x80E3, ColourIndex4 = 0x80E4,
                   ColourIndex8 = 0x80E5;

uint32_t field(uint32_t word, uint32_t shift, uint32_t bits)
{
    return word >> shift & ((1u << bits) - 1);
}

int32_t signedWord(uint32_t v) { return static_cast<int32_t>(v); }

// A gradient group at a pixel of the walk, as an integer of the group's fixed-point form.
double along(const BoardContext& c, uint32_t first, uint32_t scanline, double steps)
{
    return double(signedWord(c.regs[first])) + double(signedWord(c.regs[first + 2])) * scanline +
           double(signedWord(c.regs[first + 1])) * steps;
}

constexpr uint32_t TexS = 113, TexT = 116, TexQ = 119;

// The position at a pixel and the rate from its neighbours along X and along the walk.
template <typename Coordinates>
bool positionWithRate(const TextureView& view, Coordinates at, uint32_t scanline, double steps,
                      TexelPosition* out)
{
    double u, v, ux, vx, uy, vy;
    if (!at(scanline, steps, &u, &v) || !at(scanline, steps + 1, &ux, &vx) ||
        !at(scanline + 1, steps, &uy, &vy))
        return false;
    out->u = u;
    out->v = view.height == 1 ? 0.0 : v;
    out->rate = std::fmax(std::fmax(std::fabs(ux - u), std::fabs(uy - u)),
                          view.height == 1 ? 0.0 : std::fmax(std::fabs(vx - v), std::fabs(vy - v)));
    return true;
}

TextureApply plainApplication(uint32_t code)
{
    switch (code & 3) {
    case 1:
        return TextureApply::Decal;
    case 2:
        return TextureApply::Blend;
    case 3:
        return TextureApply::Replace;
    default:
        return TextureApply::Modulate;
    }
}

TextureBase baseOfForm(TexelForm form)
{
    switch (form) {
    case TexelForm::Luminance8:
        return TextureBase::Luminance;
    case TexelForm::Alpha8:
        return TextureBase::Alpha;
    case TexelForm::Intensity8:
        return TextureBase::Intensity;
    case TexelForm::LuminanceAlpha88:
        return TextureBase::LuminanceAlpha;
    case TexelForm::Rgb1555:
    case TexelForm::Rgb565:
        return TextureBase::Rgb;
    default:
        return TextureBase::Rgba;
    }
}

// ---- Older chips: types 1, 2 and 6 -------------------------------------------------------------

bool isK3() { return boardSelected().chipType == 6; }
bool isK1() { return boardSelected().chipType == 1; }

// The one-component form by the base-format code of register 208 on type 6.
TexelForm olderOneComponent(const BoardContext& c)
{
    if (!isK3())
        return TexelForm::Luminance8;
    switch (field(c.regs[208], 7, 3)) {
    case 0:
        return TexelForm::Alpha8;
    case 3:
        return TexelForm::Intensity8;
    default:
        return TexelForm::Luminance8;
    }
}

TexelForm olderForm(const BoardContext& c)
{
    const uint32_t r145 = c.regs[145];
    switch (field(c.regs[144], 9, 3)) {
    case 0:
        return TexelForm::Index1;
    case 1:
        return TexelForm::Index2;
    case 2:
        return TexelForm::Index4;
    case 3:
        return field(r145, 1, 1) ? TexelForm::Index8 : olderOneComponent(c);
    case 4:
        switch (field(r145, 3, 2)) {
        case 1:
            return TexelForm::LuminanceAlpha88;
        case 2:
            return TexelForm::Rgb1555;
        default:
            return TexelForm::Rgba4444;
        }
    default:
        return TexelForm::Rgba8888;
    }
}

StoredForm olderStoredForm(const BoardContext& c, const TextureLoad& load)
{
    TexelForm form = TexelForm::None;
    switch (load.components) {
    case 1:
        form = olderOneComponent(c);
        break;
    case 2:
        form = TexelForm::LuminanceAlpha88;
        break;
    case 3:
    case 4:
        // Chip type 1 writes no format register: its texels stay 32-bit.
        form = field(c.regs[144], 9, 3) == 4
                   ? (load.components == 3 ? TexelForm::Rgb1555 : TexelForm::Rgba4444)
                   : TexelForm::Rgba8888;
        break;
    case ColourIndex1:
        form = TexelForm::Index1;
        break;
    case ColourIndex2:
        form = TexelForm::Index2;
        break;
    case ColourIndex4:
        form = TexelForm::Index4;
        break;
    case ColourIndex8:
        form = TexelForm::Index8;
        break;
    default:
        break;
    }
    return {form, form};
}

// Chip type 1 has no texture registers but the application: the kernel points the chip at the
// levels of the handle selected last, with the parameters it was given for the level's target,
// and finishes the host's textured triangles from their blocks.
uint32_t kernelWrap(uint32_t wrap)
{
    switch (wrap) {
    case GL_CLAMP:
        return 0;
    case GL_CLAMP_TO_EDGE:
        return 3;
    default:
        return 1;
    }
}

// The filter codes of register 144, which the sampler reads.
uint32_t kernelFilter(uint32_t filter)
{
    switch (filter) {
    case GL_LINEAR:
        return 1;
    case GL_NEAREST_MIPMAP_NEAREST:
        return 2;
    case GL_NEAREST_MIPMAP_LINEAR:
        return 3;
    case GL_LINEAR_MIPMAP_NEAREST:
        return 4;
    case GL_LINEAR_MIPMAP_LINEAR:
        return 5;
    default:
        return 0;
    }
}

// The one row of a one-dimensional level, border texels included.
uint64_t oneRowTexelIndex(const TextureLayout&, uint32_t x, uint32_t) { return x; }

const StoredLevel* kernelLevel(const BoardContext& c)
{
    if (!c.kernelTextureSelected || !(c.regs[208] & 1))
        return nullptr;
    const StoredLevel* level = storedTextureLevel(c.kernelTextureHandle, 0);
    if (!level || level->width <= 2 * level->border)
        return nullptr;
    return level;
}

TextureView kernelView(const BoardContext& c)
{
    TextureView view;
    const StoredLevel* level = kernelLevel(c);
    if (!level)
        return view;
    const bool twoD = level->dimension == 2 && level->height > 2 * level->border;
    const uint32_t* p = c.kernelTextureParameters + (twoD ? 5 : 0);
    view.on = true;
    view.form = level->form.stored;
    view.byteAddress = level->byteAddress;
    view.border = level->border;
    view.width = level->width - 2 * level->border;
    view.height = twoD ? level->height - 2 * level->border : 1;
    view.layout = {level->width, level->height, twoD ? plainTexelIndex : oneRowTexelIndex};
    view.wrapS = kernelWrap(p[0]);
    view.wrapT = kernelWrap(p[1]);
    view.minFilter = kernelFilter(p[2]);
    view.magFilter = kernelFilter(p[3]) == 1 ? 1 : 0;
    view.borderColour = p[4];
    return view;
}

TextureView olderView(const BoardContext& c, int unit)
{
    if (isK1())
        return unit == 0 ? kernelView(c) : TextureView{};
    TextureView view;
    const uint32_t r144 = c.regs[144];
    if (unit != 0 || !(c.regs[208] & 1) || !(r144 & 1))
        return view;
    view.on = true;
    view.form = olderForm(c);
    view.border = field(r144, 12, 1);
    view.width = 1u << field(r144, 1, 4);
    view.height = field(r144, 22, 1) ? 1u << field(r144, 5, 4) : 1;
    view.layout = {view.width + 2 * view.border, view.height + 2 * view.border, plainTexelIndex};
    // Type 2 counts the address in 32-bit words, type 6 in bits.
    view.byteAddress = isK3() ? uint64_t{c.regs[160]} / 8 : uint64_t{c.regs[160]} * 4;
    view.wrapS = field(r144, 18, 2);
    view.wrapT = field(r144, 20, 2);
    view.magFilter = field(r144, 14, 1);
    view.minFilter = field(r144, 15, 3);
    view.borderColour = c.regs[149];
    if (isK3()) {
        // Type 6 has an address register for each level (160 up, in bits): a mipmap filter
        // chooses among the levels the texture's size allows whose address is set.
        const uint32_t levels = std::min<uint32_t>(
            TextureView::maxLevels, std::bit_width(std::max(view.width, view.height)));
        for (uint32_t l = 1; l < levels && c.regs[160 + l] != 0; ++l) {
            const uint32_t w = std::max(view.width >> l, 1u), h = std::max(view.height >> l, 1u);
            view.levelAddress[l] = uint64_t{c.regs[160 + l]} / 8;
            view.levelLayout[l] = {w + 2 * view.border, view.height == 1 ? 1 : h + 2 * view.border,
                                   plainTexelIndex};
            view.levelCount = l + 1;
        }
    }
    return view;
}

TextureApplication olderApplication(const BoardContext& c, int)
{
    TextureApplication app;
    const uint32_t r208 = c.regs[208];
    app.mode = plainApplication(field(r208, 1, 2));
    if (!isK3() && (r208 >> 4 & 1))
        app.mode = TextureApply::Replace;
    app.envColour = c.regs[209];
    if (isK3()) {
        constexpr TextureBase bases[8] = {
            TextureBase::Alpha,     TextureBase::Luminance, TextureBase::LuminanceAlpha,
            TextureBase::Intensity, TextureBase::Rgb,       TextureBase::Rgba,
            TextureBase::Rgba,      TextureBase::Rgba};
        app.base = bases[field(r208, 7, 3)];
    } else if (isK1()) {
        const StoredLevel* level = kernelLevel(c);
        app.base = baseOfForm(level ? level->form.stored : TexelForm::Rgba8888);
    } else {
        app.base = baseOfForm(olderForm(c));
    }
    return app;
}

// S/Q and T/Q scaled to the level: from the gradient registers, or from the floats of a
// triangle the kernel finishes from its block.
bool olderWalkPosition(const BoardContext& c, const TextureView& view, uint32_t scanline,
                       double steps, TexelPosition* out)
{
    auto at = [&](uint32_t line, double step, double* u, double* v) {
        double s, t, q;
        if (c.blockTexture) {
            const float* f = c.blockTextureValues;
            s = double(f[0]) + double(f[1]) * step + double(f[2]) * line;
            t = double(f[3]) + double(f[4]) * step + double(f[5]) * line;
            q = double(f[6]) + double(f[7]) * step + double(f[8]) * line;
        } else {
            s = along(c, TexS, line, step);
            t = along(c, TexT, line, step);
            q = along(c, TexQ, line, step);
        }
        if (q == 0)
            return false;
        *u = s / q * view.width;
        *v = t / q * view.height;
        return true;
    };
    return positionWithRate(view, at, scanline, steps, out);
}

void olderPointAt(BoardContext& c, uint32_t handle)
{
    for (uint32_t level = 0; level < 12; ++level) {
        const StoredLevel* stored = storedTextureLevel(handle, level);
        if (!stored)
            continue;
        if (!isK3()) {
            if (level == 0)
                c.regs[160] = static_cast<uint32_t>(stored->byteAddress / 4);
        } else {
            c.regs[160 + level] = static_cast<uint32_t>(stored->byteAddress * 8);
        }
    }
    // A level the handle lacks points nowhere, so that no level of an earlier texture is used.
    if (isK3())
        for (uint32_t level = 1; level < 12; ++level)
            if (!storedTextureLevel(handle, level))
                c.regs[160 + level] = 0;
}

// Slot values of the older chips: s/w, t/w and q/w, so that S/Q is the texture coordinate.
TexelPosition olderSlotPosition(const TextureView& view, const double stq[3])
{
    return {stq[0] / stq[2] * view.width, stq[1] / stq[2] * view.height, 0.0};
}

// ---- Value chips: types 4 and 7 ----------------------------------------------------------------

TexelForm valueForm(const BoardContext& c)
{
    const uint32_t r177 = c.regs[177], r178 = c.regs[178];
    switch (field(r177, 19, 2)) {
    case 0:
        if (c.regs[207] & 1)
            return TexelForm::Index8;
        return field(r178, 4, 1) ? TexelForm::Luminance8 : TexelForm::Alpha8;
    case 1:
        return field(r178, 6, 1) ? TexelForm::Rgb565 : TexelForm::Rgba4444;
    case 2:
        return TexelForm::Rgba8888;
    default:
        return TexelForm::Index4Rows;
    }
}

StoredForm valueStoredForm(const BoardContext& c, const TextureLoad& load)
{
    switch (load.components) {
    case 1:
    case ColourIndex8:
    case ColourIndex4: {
        const TexelForm form =
            load.components == 1
                ? (field(c.regs[178], 4, 1) ? TexelForm::Luminance8 : TexelForm::Alpha8)
            : load.components == ColourIndex8 ? TexelForm::Index8
                                              : TexelForm::Index4Rows;
        return {form, form};
    }
    case 2:
    case 3:
    case 4: {
        const bool sixteen = field(c.regs[177], 19, 2) == 1;
        if (!sixteen)
            return {TexelForm::Rgba8888, TexelForm::Rgba8888};
        return {TexelForm::Rgba8888,
                field(c.regs[178], 6, 1) ? TexelForm::Rgb565 : TexelForm::Rgba4444};
    }
    default:
        return {TexelForm::None, TexelForm::None};
    }
}

TextureView valueView(const BoardContext& c, int unit)
{
    TextureView view;
    const uint32_t r206 = c.regs[206];
    if (unit != 0 || !(c.regs[208] & 1) || !(r206 & 1))
        return view;
    view.on = true;
    view.form = valueForm(c);
    view.width = 1u << field(r206, 9, 4);
    view.height = 1u << field(r206, 13, 4);
    view.layout = {view.width, view.height, plainTexelIndex};
    // The address counts texels of the level's size.
    view.byteAddress = uint64_t{c.regs[176]} * texelBits(view.form) / 8;
    view.wrapS = field(r206, 1, 2);
    view.wrapT = field(r206, 3, 2);
    view.magFilter = view.minFilter = field(r206, 17, 1);
    return view;
}

TextureApplication valueApplication(const BoardContext& c, int)
{
    TextureApplication app;
    app.mode = plainApplication(field(c.regs[208], 1, 2));
    app.envColour = c.regs[209];
    app.base = baseOfForm(valueForm(c));
    return app;
}

void valuePointAt(BoardContext& c, uint32_t handle)
{
    const StoredLevel* stored = storedTextureLevel(handle, 0);
    if (stored && texelBits(stored->form.stored) != 0)
        c.regs[176] =
            static_cast<uint32_t>(stored->byteAddress * 8 / texelBits(stored->form.stored));
}

bool valueWalkPosition(const BoardContext& c, const TextureView& view, uint32_t scanline,
                       double steps, TexelPosition* out)
{
    const bool perspective = c.regs[112] >> 1 & 1;
    auto at = [&](uint32_t line, double step, double* u, double* v) {
        const double s = along(c, TexS, line, step) / 1048576.0;
        const double t = along(c, TexT, line, step) / 1048576.0;
        const double q = perspective ? along(c, TexQ, line, step) / 1073741824.0 : 1.0;
        if (q == 0)
            return false;
        *u = s / q;
        *v = t / q;
        return true;
    };
    return positionWithRate(view, at, scanline, steps, out);
}

// Slot values of the value chips: S/Q and T/Q count 2048 texels to the unit.
TexelPosition valueSlotPosition(const TextureView&, const double stq[3])
{
    return {stq[0] / stq[2] * 2048.0, stq[1] / stq[2] * 2048.0, 0.0};
}

// ---- The families ------------------------------------------------------------------------------

TextureView noView(const BoardContext&, int) { return {}; }
TextureApplication noApplication(const BoardContext&, int) { return {}; }

constexpr TextureFamily olderChips{olderStoredForm, olderWalkPosition, olderSlotPosition,
                                   olderView,       olderApplication,  olderPointAt};
constexpr TextureFamily valueChips{valueStoredForm, valueWalkPosition, valueSlotPosition,
                                   valueView,       valueApplication,  valuePointAt};
// The newer core keeps each level as the driver lays it out and samples two units through its
// combiner (texture_newer.cpp).
constexpr TextureFamily newerCore{
    nullptr,          nullptr, nullptr, noView, noApplication, newerPointAt, newerRawLevelBytes,
    newerSlotFragment};

}  // namespace

const TextureFamily& textureFamily(int chipType)
{
    switch (chipType) {
    case 1:
    case 2:
    case 6:
        return olderChips;
    case 4:
    case 7:
        return valueChips;
    default:
        return newerCore;
    }
}

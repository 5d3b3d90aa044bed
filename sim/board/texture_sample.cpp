// Sampling and application: the texel fetch by form and layout, the wraps, nearest and linear
// filtering by the GL equations, and the texture environments of GL. The chip's own arithmetic is
// not known: exact pixels hold for nearest filtering only. The mipmap level choice is not modelled;
// a mipmap minification filter samples level 0 with its base filter.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/texture.h"

namespace {

// Repeating the top bits at the bottom spreads the range over the whole byte: 31 gives 248 | 7 =
// 255 and 16 gives 128 | 4 = 132, where a plain shift would stop at 248.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
// Red sits in the lowest byte. Nothing is masked, so an argument above 255 would spill into the
// next channel.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// The colour of an index: the palette's entry, or a grey of the index without a palette.
uint32_t indexColour(const TextureView& view, uint32_t index)
{
    // An index at or past the palette's size takes the grey as well, which keeps the read inside
    // the table.
    if (view.palette && index < view.paletteSize)
        return view.palette[index];
    return rgba(index & 0xff, index & 0xff, index & 0xff, 255);
}

// Bytes of the view's level: in board memory, or in the host pages mapped for the chip.
const uint8_t* viewMemory(const TextureView& view, uint64_t offset, uint64_t bytes)
{
    return view.hostPages ? texturePageMemory(view.byteAddress + offset, bytes)
                          : textureMemory(view.byteAddress + offset, bytes);
}

// The index counts texels in the order of the layout, not bytes. Memory that cannot be had yields
// 0, which is black with zero alpha, and the caller cannot tell it from such a texel.
uint32_t decodeTexel(const TextureView& view, uint64_t index)
{
    const uint32_t bits = texelBits(view.form);
    uint64_t bytes = 0;
    uint64_t first = 0;
    // Each row starts on a whole byte here, so an odd pitch leaves half a byte unused. With a
    // pitch of 5 a row takes 3 bytes, and index 7 (x 2, y 1) lies in the low half of byte 4; the
    // packed case below would look in byte 3.
    if (view.form == TexelForm::Index4Rows) {
        const uint32_t x = static_cast<uint32_t>(index % view.layout.pitch);
        const uint64_t y = index / view.layout.pitch;
        first = y * ((view.layout.pitch + 1) / 2) + x / 2;
        const uint8_t* at = viewMemory(view, first, 1);
        return at ? indexColour(view, *at >> (4 * (x & 1)) & 15) : 0;
    }
    // Rows follow each other without padding, low bits first. Reading one byte is enough as long
    // as no texel straddles two.
    if (bits < 8) {
        const uint64_t bit = index * bits;
        const uint8_t* at = viewMemory(view, bit / 8, 1);
        return at ? indexColour(view, *at >> (bit % 8) & ((1u << bits) - 1)) : 0;
    }
    bytes = bits / 8;
    const uint8_t* at = viewMemory(view, index * bytes, bytes);
    if (!at)
        return 0;
    // The copy fills only the low bytes on a little-endian host, so the zero start matters for
    // texels under four bytes. Copying also spares the pointer any alignment requirement.
    uint32_t w = 0;
    std::memcpy(&w, at, bytes);
    switch (view.form) {
    case TexelForm::Luminance8:
        return rgba(w, w, w, 255);
    case TexelForm::Alpha8:
        return rgba(0, 0, 0, w);
    case TexelForm::Intensity8:
        return w * 0x01010101u;
    case TexelForm::Index8:
        return indexColour(view, w);
    case TexelForm::LuminanceAlpha88:
        return rgba(w & 0xff, w & 0xff, w & 0xff, w >> 8);
    case TexelForm::Rgb1555:
        return rgba(expand5(w & 31), expand5(w >> 5 & 31), expand5(w >> 10 & 31), 255);
    case TexelForm::Rgb565:
        return rgba(expand5(w & 31), expand6(w >> 5 & 63), expand5(w >> 11 & 31), 255);
    case TexelForm::Rgba4444:
        // Multiplying by 17 repeats the four bits: 15 becomes 255 and 8 becomes 136.
        return rgba((w & 15) * 17, (w >> 4 & 15) * 17, (w >> 8 & 15) * 17, (w >> 12 & 15) * 17);
    case TexelForm::Rgba8888:
        return w;
    default:
        return 0;
    }
}

// A texel index along one axis after the wrap, size without the border. Nearest filtering stays
// inside the level; linear filtering under GL_CLAMP may reach one texel past either end, which is
// the border (its texels, or the border colour without one).
int64_t wrapIndex(int64_t i, uint32_t size, uint32_t wrap, bool nearest)
{
    const int64_t n = size;
    // The remainder keeps the sign of i in C++, hence the second step: for i = -1 and n = 8 it is
    // -1, then 7.
    if (wrap == 1)
        return ((i % n) + n) % n;
    // The results -1 and n are deliberately out of range; fetch recognises them as the border.
    if (wrap == 0 && !nearest)
        return std::clamp<int64_t>(i, -1, n);
    return std::clamp<int64_t>(i, 0, n - 1);
}

// Coordinates count from the first texel inside the border, and adding b turns them into stored
// ones: with a border of 1, column -1 is stored column 0. A height of 1 disregards y and its wrap.
uint32_t fetch(const TextureView& view, int64_t x, int64_t y, bool nearest)
{
    const int64_t i = wrapIndex(x, view.width, view.wrapS, nearest);
    const int64_t j = view.height == 1 ? 0 : wrapIndex(y, view.height, view.wrapT, nearest);
    const int64_t b = view.border;
    const bool outside = i < 0 || i >= int64_t{view.width} || j < 0 || j >= int64_t{view.height};
    if (outside && !b)
        return view.borderColour;
    return decodeTexel(view, view.layout.index(view.layout, static_cast<uint32_t>(i + b),
                                               static_cast<uint32_t>(j + b)));
}

uint32_t channel(uint32_t word, int k) { return word >> (8 * k) & 0xff; }

uint32_t toByte(double v)
{
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

// The position is in texels of level 0 and the rate in texels per pixel, above 1 meaning
// minification. A NaN rate fails that comparison and so takes the magnification filter.
uint32_t sampleTexture(const TextureView& view, const TexelPosition& at)
{
    // A mipmap filter under minification samples the nearest level, with its base filter.
    const bool mipmapFilter = view.minFilter >= 2 && view.minFilter <= 5;
    if (at.rate > 1.0 && mipmapFilter && view.levelCount > 1) {
        int32_t level = view.chosenLevel;
        // A negative chosenLevel means that none was given, and the rate decides. Halves round
        // down to the finer level: lambda 1.5 gives level 1, while a rate of 3 (lambda about 1.58)
        // gives level 2. The cap of 32 keeps an infinite rate convertible to an integer.
        if (level < 0) {
            const double lambda = std::min(std::log2(at.rate), 32.0);
            level = lambda <= 0.5 ? 0 : static_cast<int32_t>(std::ceil(lambda + 0.5)) - 1;
        }
        level = std::min(level, static_cast<int32_t>(view.levelCount) - 1);
        if (level > 0) {
            TextureView chosen = view;
            // With one level left, the call below cannot select again, so the recursion is one
            // deep.
            chosen.levelCount = 1;
            chosen.width = std::max(view.width >> level, 1u);
            chosen.height = std::max(view.height >> level, 1u);
            chosen.byteAddress = view.levelAddress[level];
            chosen.layout = view.levelLayout[level];
            chosen.magFilter = view.minFilter;  // within the level, the base filter either way
            // Position and rate halve with each level: u 12 at rate 3 becomes u 3 at rate 0.75 on
            // level 2. That rate no longer counts as minification, which is why magFilter had to
            // be replaced.
            const double scale = std::ldexp(1.0, -level);
            const TexelPosition there{at.u * scale, at.v * scale, at.rate * scale};
            return sampleTexture(chosen, there);
        }
    }
    const uint32_t filter = at.rate > 1.0 ? view.minFilter : view.magFilter;
    const bool linear = filter == 1 || filter == 4 || filter == 5;
    const bool oneD = view.height == 1;
    // Floor matters below zero: -0.25 must be texel -1, where a bare cast would give 0 and a
    // repeat would wrap wrongly.
    if (!linear)
        return fetch(view, static_cast<int64_t>(std::floor(at.u)),
                     oneD ? 0 : static_cast<int64_t>(std::floor(at.v)), true);
    // Texel centres lie at halves. For u = 3.25 the shifted value is 2.75, so texel 2 weighs 0.25
    // and texel 3 weighs 0.75.
    const double u = at.u - 0.5, v = oneD ? 0.0 : at.v - 0.5;
    const int64_t i0 = static_cast<int64_t>(std::floor(u)),
                  j0 = static_cast<int64_t>(std::floor(v));
    const double a = u - double(i0), b = oneD ? 0.0 : v - double(j0);
    const uint32_t t00 = fetch(view, i0, j0, false), t10 = fetch(view, i0 + 1, j0, false);
    const uint32_t t01 = oneD ? t00 : fetch(view, i0, j0 + 1, false);
    const uint32_t t11 = oneD ? t10 : fetch(view, i0 + 1, j0 + 1, false);
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const double c = (1 - a) * (1 - b) * channel(t00, k) + a * (1 - b) * channel(t10, k) +
                         (1 - a) * b * channel(t01, k) + a * b * channel(t11, k);
        out |= toByte(c / 255.0) << (8 * k);
    }
    return out;
}

// The base format decides which channels the texture may change; the others keep the fragment's
// values, copied into out at the start.
uint32_t applyTexture(const TextureApplication& app, uint32_t fragment, uint32_t texel)
{
    double f[4], t[4], e[4], out[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = channel(fragment, k) / 255.0;
        t[k] = channel(texel, k) / 255.0;
        e[k] = channel(app.envColour, k) / 255.0;
        out[k] = f[k];
    }
    const TextureBase base = app.base;
    const bool hasColour = base != TextureBase::Alpha;
    const bool hasAlpha = base == TextureBase::Alpha || base == TextureBase::LuminanceAlpha ||
                          base == TextureBase::Intensity || base == TextureBase::Rgba;
    for (int k = 0; k < 3; ++k) {
        if (!hasColour)
            break;
        switch (app.mode) {
        case TextureApply::Modulate:
            out[k] = f[k] * t[k];
            break;
        case TextureApply::Decal:
            // Decal acts on these two bases only; with the others the fragment's colour stays.
            if (base == TextureBase::Rgb)
                out[k] = t[k];
            else if (base == TextureBase::Rgba)
                out[k] = f[k] * (1 - t[3]) + t[k] * t[3];
            break;
        case TextureApply::Blend:
            out[k] = f[k] * (1 - t[k]) + e[k] * t[k];
            break;
        case TextureApply::Replace:
            out[k] = t[k];
            break;
        case TextureApply::Add:
            // The sum may pass 1; toByte clamps it at the end, so 200 + 100 ends as 255.
            out[k] = f[k] + t[k];
            break;
        }
    }
    if (hasAlpha) {
        switch (app.mode) {
        case TextureApply::Decal:
            break;
        case TextureApply::Replace:
            out[3] = t[3];
            break;
        case TextureApply::Blend:
            // Intensity blends alpha as it does colour. With fragment 0.8, texel 0.5 and
            // environment 0.4 it gives 0.6, where the other bases multiply to 0.4.
            out[3] = base == TextureBase::Intensity ? f[3] * (1 - t[3]) + e[3] * t[3] : f[3] * t[3];
            break;
        default:
            out[3] = f[3] * t[3];
            break;
        }
    }
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k)
        word |= toByte(out[k]) << (8 * k);
    return word;
}

// The colour is both input and result, and stays untouched when the unit is off or the family
// finds no position.
void textureWalkFragment(const BoardContext& c, uint32_t scanline, double steps, uint32_t* colour)
{
    const TextureFamily& family = textureFamily(boardSelected().chipType);
    const TextureView view = family.view(c, 0);
    if (!view.on || !family.walkPosition)
        return;
    TexelPosition at{};
    if (!family.walkPosition(c, view, scanline, steps, &at))
        return;
    *colour = applyTexture(family.application(c, 0), *colour, sampleTexture(view, at));
}

void textureSlotFragment(const BoardContext& c, const BoardVertex* v, int n, const double* w,
                         const double* dx, const double* dy, uint32_t* colour)
{
    const TextureFamily& family = textureFamily(boardSelected().chipType);
    // A family with its own slot function takes over the whole fragment, application included; the
    // rest handles unit 0 alone.
    if (family.slotFragment) {
        family.slotFragment(c, v, n, w, dx, dy, colour);
        return;
    }
    const TextureView view = family.view(c, 0);
    if (!view.on || !family.slotPosition)
        return;
    // Sums the slot values of the n vertices by weight, at the pixel itself without a step, or at
    // a neighbour when the step holds each weight's change.
    auto at = [&](const double* weights, const double* step) {
        double stq[3] = {};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < n; ++i)
                stq[k] += (weights[i] + (step ? step[i] : 0.0)) * v[i].tex[0][k];
        return family.slotPosition(view, stq);
    };
    TexelPosition p = at(w, nullptr);
    if (dx && dy) {
        const TexelPosition px = at(w, dx), py = at(w, dy);
        // The rate is the largest move in texels to either neighbour, measured on finished
        // positions: moves of (3, 1) and (0.5, 2) give 3.
        p.rate = std::fmax(
            std::fmax(std::fabs(px.u - p.u), std::fabs(py.u - p.u)),
            view.height == 1 ? 0.0 : std::fmax(std::fabs(px.v - p.v), std::fabs(py.v - p.v)));
    }
    // sampleTexture converts the position to integers, which is undefined for infinities and NaN,
    // so such a fragment keeps its colour.
    if (!std::isfinite(p.u) || !std::isfinite(p.v))
        return;
    *colour = applyTexture(family.application(c, 0), *colour, sampleTexture(view, p));
}

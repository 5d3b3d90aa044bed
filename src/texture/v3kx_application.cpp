// The texture environment of the shared core (chip types 10, 12, 13): the colour and alpha words
// of the two-stage combiner and the single-stage application word, derived into the register
// copies; their callers send them.
#include "context/context.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "texture/texture_state.h"

namespace {

// The five fields of a unit's colour or alpha word.
constexpr BitField F1{1, 4}, F2{6, 4}, F3{11, 3}, F4{15, 2}, F5{17, 4};

// Register 208 of the shared core.
namespace Apply208 {
// Bit positions and widths. The fields overlap on purpose: low spans b1, b3, b5 and b7, and
// b15to17 spans b15 and b17, so one caller can clear a group at once while the other sets its
// parts.
constexpr BitField low{1, 7}, b8{8, 3}, b11{11, 2}, b13{13, 2}, b15{15, 2}, b17{17, 1},
    b15to17{15, 3}, b18{18, 3}, b1{1, 2}, b3{3, 2}, b5{5, 2}, b7{7, 1};
}

// The texture a unit draws with, as the texture picker chose it for the unit.
const TextureState* unitTexture(const GLContextRecord* ctx, uint32_t unit)
{
    return ctx->tex.textureUnits[unit].stateInUse;
}

// No texture in use counts as an RGBA one.
uint32_t baseFormatOf(const TextureState* texture)
{
    return texture != nullptr ? texture->levels[0].baseFormat : uint32_t(GL_RGBA);
}

// Does the blend in the single-stage word: bit 0 of register copy 1632 is cleared and the
// combiner's stage words stay as they are. With a GL_RGB texture the fields written here come to
// 0x2C50: 0x50 from b3 and b5, 0x400 from b8, 0x800 from b11 and 0x2000 from b13.
void __ZIRCAV3KXWriteBlendTextureApplication(GLContextRecord* ctx)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    s.textureStage1632 &= ~bit(0);
    const uint32_t base = baseFormatOf(unitTexture(ctx, 0));
    uint32_t w = s.v3kxTextureApplication;
    w = Apply208::b1.with(w, 0);
    w = Apply208::b3.with(w, 2);
    w = Apply208::b5.with(w, 2);
    w = Apply208::b7.with(w, 0);
    w = Apply208::b8.with(w, base == GL_ALPHA ? 0 : 4);
    w = Apply208::b11.with(w, 1);
    w = Apply208::b13.with(w, base == GL_INTENSITY ? 3 : 1);
    w = Apply208::b15.with(w, base == GL_INTENSITY ? 3 : 0);
    w = Apply208::b17.with(w, 0);
    w = Apply208::b18.with(w, base == GL_RGB || base == GL_LUMINANCE ? 0
                              : base == GL_INTENSITY                 ? 4
                                                                     : 3);
    s.v3kxTextureApplication = w;
}

}  // namespace

void __ZIRCAV3KXWriteTextureApplication(GLContextRecord* ctx)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    const TextureUnitAttribs* attribs = ctx->tex.textureUnitAttribs;
    if (ctx->life.chipType == ChipV3KX && attribs[0].envMode == GL_BLEND) {
        __ZIRCAV3KXWriteBlendTextureApplication(ctx);
        return;
    }
    const bool unit0On = ctx->state.enables.textureUnits[0].texturingOn != 0;
    const bool unit1On = ctx->state.enables.textureUnits[1].texturingOn != 0;
    // The combiner runs when either unit textures, whichever unit is active.
    s.textureStage1632 = setBits(s.textureStage1632, bit(0), unit0On || unit1On);

    // With the combiner the single-stage word takes fixed fields that do not depend on mode or
    // format: b8, b11, b13 and b18 at 1 give 0x42900.
    uint32_t a = Apply208::low.with(s.v3kxTextureApplication, 0);
    a = Apply208::b8.with(a, 1);
    a = Apply208::b11.with(a, 1);
    a = Apply208::b13.with(a, 1);
    a = Apply208::b15to17.with(a, 0);
    s.v3kxTextureApplication = Apply208::b18.with(a, 1);

    // x and y refer straight to the active unit's colour and alpha words, so each change below
    // lands in the register copies. The other unit's mode fields stay as its own last call left
    // them.
    const uint32_t active = ctx->tex.activeTextureIndex;
    uint32_t& x = active == 0 ? s.textureStage1633 : s.textureStage1635;
    uint32_t& y = active == 0 ? s.textureStage1634 : s.textureStage1636;
    x = F4.with(x, 2);
    y = F4.with(y, 2);
    if (active == 0) {
        x = F1.with(x, 2);
        y = F1.with(y, 3);
    }
    // The second stage's F1 depends on whether unit 0 textures, so both words are renewed even
    // when unit 0 is the active one. The mode cases below touch F2 to F5 and leave F1 intact.
    s.textureStage1635 = F1.with(s.textureStage1635, unit0On ? 0 : 2);
    s.textureStage1636 = F1.with(s.textureStage1636, unit0On ? 1 : 3);

    const uint32_t t = active == 0 ? 6 : 8, ta = t + 1;
    const uint32_t base = baseFormatOf(unitTexture(ctx, active));
    // RGB and luminance textures carry no alpha, and in OpenGL most modes then leave the
    // fragment's alpha as it was; an alpha texture does the same for colour. These are the cases
    // that put 0 in F5.
    const bool rgbLike = base == GL_RGB || base == GL_LUMINANCE;
    switch (attribs[active].envMode) {
    // Unit 0 with a GL_RGB texture ends with 0x90184 in the fields of the colour word (F1 2, F2 6,
    // F4 2, F5 4) and 0x101C6 in those of the alpha word (F1 3, F2 7, F4 2, F5 0).
    case GL_MODULATE:
        x = F5.with(F3.with(F2.with(x, t), 0), base == GL_ALPHA ? 0 : 4);
        y = F5.with(F3.with(F2.with(y, ta), 0), rgbLike ? 0 : 4);
        break;
    case GL_DECAL:
        x = F5.with(F3.with(F2.with(x, t), active == 0 ? 3 : 4), 5);
        y = F5.with(F3.with(F2.with(y, ta), 0), 0);
        if (base == GL_RGB)
            x = F5.with(F4.with(x, 3), 0);
        break;
    case GL_BLEND:
        x = F5.with(F3.with(F2.with(x, 4), active == 0 ? 5 : 6), base == GL_ALPHA ? 0 : 5);
        y = F5.with(F3.with(F2.with(y, ta), 0), rgbLike ? 0 : 4);
        if (base == GL_INTENSITY)
            y = F5.with(F3.with(F2.with(y, 5), active == 0 ? 3 : 4), 5);
        break;
    case GL_REPLACE:
        x = F4.with(F5.with(F3.with(F2.with(x, t), 0), 0), base == GL_ALPHA ? 2 : 3);
        y = F4.with(F5.with(F3.with(F2.with(y, ta), 0), 0), rgbLike ? 2 : 3);
        break;
    case GL_ADD:
        x = F5.with(F3.with(F2.with(x, t), 0), base == GL_ALPHA ? 0 : 1);
        y = F5.with(F3.with(F2.with(y, ta), 0), rgbLike ? 0 : base == GL_INTENSITY ? 1 : 4);
        break;
    // An unknown mode keeps F2, F3 and F5 of the mode before it.
    default:
        break;
    }
}

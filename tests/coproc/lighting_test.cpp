// The coprocessor's light blocks, light model, materials and line state, as words in the
// submitted sub-buffers.
#include <cmath>

#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

using OrbexLighting = OrbexState;

// Header for a run of n consecutive registers, with n - 1 in the high half: inc(942, 3) is
// 0x000243AE. n must be at least 1, since 0 would wrap, and first has to stay below 0x4000 to
// leave the flag bit alone.
constexpr uint32_t inc(uint32_t first, uint32_t n) { return ((n - 1) << 16) | 0x4000u | first; }
// Header for a masked write to group g, one data word for each set bit, lowest bit first:
// group(0x51, 0x7F) is 0x007F8510 and seven words follow it.
constexpr uint32_t group(uint32_t g, uint32_t mask) { return (mask << 16) | 0x8000u | (g << 4); }
// A light's control word sits at its base with 21 more registers behind it, so the bases are 22
// apart. The tests find ambient at +1, position at +10, spot direction or half vector at +14,
// exponent at +17, cutoff cosine at +18 and linear attenuation at +20.
constexpr uint32_t Light0 = 928;
constexpr uint32_t Light1 = 950;

TEST_F(OrbexLighting, SpotExponentIsSentAsItsCodeUpTo128)
{
    struct Case {
        float exponent;
        uint32_t code;
    };
    // The code is the exponent times 16, cut to a whole number and held at 2047: 1.5 gives 24,
    // 127.99 gives 2047.84 and so 2047, and 128 would give 2048. The log is cleared for each
    // value, so even 0, GL's default, has to be written when it is given.
    for (const Case c : {Case{0.0f, 0}, Case{1.5f, 24}, Case{127.99f, 2047}, Case{128.0f, 2047}}) {
        clearLog();
        glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, c.exponent);
        EXPECT_EQ(lastWrite(stream(), Light1 + 17), c.code) << c.exponent;
    }
    clearLog();
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 128.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    EXPECT_EQ(count(stream(), Light1 + 17), 0u);
}

TEST_F(OrbexLighting, CutoffTurnsTheConeOnAndOff)
{
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f);
    Words w = stream();
    // Degrees become radians in float and the cosine is taken in double, because the result is
    // close to 0 but not exactly 0 and is compared bit for bit.
    const float cosine = static_cast<float>(std::cos(static_cast<double>(90.0f * 0.017453292f)));
    EXPECT_EQ(lastWrite(w, Light0 + 18), bits(cosine));
    // The default direction (0, 0, -1), then the control word with the spot bit.
    const Words cone = after(w, inc(Light0 + 14, 3), 5);
    ASSERT_EQ(cone.size(), 5u);
    expectFloats({cone[0], cone[1], cone[2]}, {0, 0, -1}, 1e-4f);
    EXPECT_EQ(cone[3], Light0);
    EXPECT_EQ(cone[4] & 0x2u, 0x2u);

    // A cutoff must lie between 0 and 90 or be exactly 180; these fall just outside.
    for (float refused : {90.5f, -1.0f}) {
        clearLog();
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, refused);
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE)) << refused;
        EXPECT_TRUE(stream().empty() || count(stream(), Light0) == 0u);
    }

    // 180 switches the spot off: the half vector of the default direction (0, 0, 1) is (0, 0, 1).
    clearLog();
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
    w = stream();
    // These three registers hold the spot direction while the cone is on and the half vector while
    // it is off, so switching has to rewrite them as well as change bit 1 of the control word.
    expectFloats(after(w, inc(Light0 + 14, 3), 3), {0, 0, 1}, 1e-4f);
    EXPECT_EQ(*lastWrite(w, Light0) & 0x2u, 0u);
}

TEST_F(OrbexLighting, DirectionalPositionsAreUnitVectors)
{
    const float far[4] = {0.0f, 3.0f, 4.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, far);
    Words w = stream();
    // (0, 3, 4) has length 5, which gives (0, 0.6, 0.8). Bit 3 of the control word marks a
    // positional light and stays clear for w = 0.
    expectFloats(after(w, inc(Light0 + 10, 4), 4), {0, 0.6f, 0.8f, 0}, 1e-4f);
    EXPECT_EQ(*lastWrite(w, Light0) & 0x8u, 0u);

    // A positional light goes as the eye position, through the modelview, and says so.
    glTranslatef(1, 0, 0);
    const float near[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    clearLog();
    // GL transforms a position by the modelview current at this call, so the translation has to be
    // made first: (1, 2, 3) becomes (2, 2, 3).
    glLightfv(GL_LIGHT0, GL_POSITION, near);
    w = stream();
    expectFloats(after(w, inc(Light0 + 10, 4), 4), {2, 2, 3, 1});
    EXPECT_EQ(*lastWrite(w, Light0) & 0x8u, 0x8u);
}

TEST_F(OrbexLighting, ColoursAndAttenuationGoToTheirRegisters)
{
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    Words w = stream();
    EXPECT_EQ(after(w, inc(Light1 + 1, 3), 3), (Words{bits(0.1f), bits(0.2f), bits(0.3f)}));

    clearLog();
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.5f);
    w = stream();
    EXPECT_EQ(lastWrite(w, Light1 + 20), bits(0.5f));
    EXPECT_EQ(*lastWrite(w, Light1) & 0x4u, 0x4u);
    // Back to 1, -0, 0: unattenuated again.
    glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, -0.0f);
    // -0 equals 0 as a float but differs in its bits, so a bitwise comparison with the default
    // would leave bit 2, the attenuation bit, set.
    EXPECT_EQ(*lastWrite(stream(), Light1) & 0x4u, 0u);

    glLighti(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, -1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glLightf(GL_LIGHT0 + 16, GL_LINEAR_ATTENUATION, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The scalar call takes single-valued parameters only; a colour needs the vector call.
    glLightf(GL_LIGHT1, GL_AMBIENT, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexLighting, LightModelSetsItsBits)
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    Words w = stream();
    EXPECT_LT(find(w, {676}), w.size());
    // Both masks cover a two-bit field, in 676 from bit 1 and in 678 from bit 7. Each must hold 2,
    // so a stray lower bit fails too.
    EXPECT_EQ(*lastWrite(w, 676) & 0x6u, 0x4u);
    EXPECT_EQ(*lastWrite(w, 678) & 0x180u, 0x100u);

    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 1.0f);
    EXPECT_EQ(*lastWrite(stream(), 676) & 0x8u, 0x8u);

    const float ambient[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    clearLog();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_EQ(after(stream(), inc(1280, 3), 3), (Words{bits(0.5f), bits(0.25f), bits(0.125f)}));

    glLightModeli(0x81F9, 0);  // the first name past the colour control
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexLighting, SeparateSpecularNeedsLighting)
{
    glLightModeli(0x81F8, 0x81FA);  // separate specular, with lighting off: nothing to change
    Words w = stream();
    EXPECT_EQ(count(w, 608), 0u);

    // Lighting on brings the wanted colour control with it.
    clearLog();
    glEnable(GL_LIGHTING);
    w = stream();
    size_t at = 0;
    // Looks for writes of 678, 608 and 208 directly one after another, matching only the registers
    // because the values between them are checked by bits below. If there is no match, at + 5 ends
    // outside the stream and the assertion stops the test before the reads.
    while (at + 5 < w.size() && !(w[at] == 678 && w[at + 2] == 608 && w[at + 4] == 208))
        ++at;
    ASSERT_LT(at + 5, w.size());
    EXPECT_EQ(w[at + 1] & 0x4u, 0x4u);
    EXPECT_EQ(w[at + 3] & ((1u << 8) | (1u << 21)), (1u << 8) | (1u << 21));
    EXPECT_EQ(w[at + 5] & 0x48u, 0x48u);  // chip type 6
    clearLog();
    glLightModeli(0x81F8, 0x81FA);
    EXPECT_EQ(count(stream(), 208), 0u);  // no change, no write

    // Single colour again clears them.
    clearLog();
    // 33273 is 0x81F9, GL_SINGLE_COLOR, which a float holds exactly.
    glLightModelf(0x81F8, 33273.0f);
    w = stream();
    EXPECT_EQ(*lastWrite(w, 608) & (1u << 21), 0u);
}

TEST_F(OrbexLighting, MaterialsGoToTheirFaceGroup)
{
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    Words w = stream();
    // Bits 0 to 2 of the mask are ambient and bits 3 to 6 diffuse. Ambient alpha is not sent, so
    // 0.4 appears once.
    EXPECT_EQ(after(w, group(0x51, 0x7F), 7), (Words{bits(0.1f), bits(0.2f), bits(0.3f), bits(0.1f),
                                                     bits(0.2f), bits(0.3f), bits(0.4f)}));
    clearLog();
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
    w = stream();
    EXPECT_EQ(after(w, group(0x51, 0x380), 3), (Words{bits(0.1f), bits(0.2f), bits(0.3f)}));
    EXPECT_EQ(after(w, group(0x52, 0x380), 3), (Words{bits(0.1f), bits(0.2f), bits(0.3f)}));

    clearLog();
    glMateriali(GL_BACK, GL_SHININESS, 128);
    // A group's registers start at 16 times its number: 0x52 gives 1312, and shininess is 13
    // further on, at 1325; the front's is 1309. 128 meets the same ceiling of 2047 as the spot
    // exponent.
    EXPECT_EQ(lastWrite(stream(), 1325), 2047u);

    // Refused for both faces: neither changes.
    clearLog();
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 200.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    w = stream();
    EXPECT_EQ(count(w, 1309) + count(w, 1325), 0u);
    // -1 is no valid shininess, so it would show a query that wrote nothing. The back's 128 comes
    // from the accepted call above.
    GLfloat front = -1, back = -1;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &front);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &back);
    EXPECT_EQ(front, 0.0f);
    EXPECT_EQ(back, 128.0f);

    const GLint indexes[3] = {1, 2, 3};
    clearLog();
    glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, indexes);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint back3[3] = {};
    glGetMaterialiv(GL_FRONT, GL_COLOR_INDEXES, back3);
    EXPECT_EQ(back3[2], 3);
    glMaterialfv(GL_FRONT_AND_BACK + 1, GL_AMBIENT, colour);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexLighting, ColourMaterialDropsTheParameterItTracksOnItsFaceOnly)
{
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    clearLog();
    // A tracked parameter is ignored silently: no error is raised and no packet written.
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Words w = stream();
    EXPECT_EQ(count(w, group(0x51, 0x78)), 0u);
    // The back face is not tracked and takes the material.
    glMaterialfv(GL_BACK, GL_DIFFUSE, colour);
    w = stream();
    EXPECT_EQ(after(w, group(0x52, 0x78), 4),
              (Words{bits(0.1f), bits(0.2f), bits(0.3f), bits(0.4f)}));
    // Both faces: only the back part is sent; with ambient tracking, ambient and diffuse turns
    // into diffuse alone.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    clearLog();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
    w = stream();
    // Tracking ambient takes bits 0 to 2 out of 0x7F and leaves 0x78, so each face gets one
    // diffuse packet and neither gets the full one.
    EXPECT_EQ(count(w, group(0x51, 0x7F)) + count(w, group(0x52, 0x7F)), 0u);
    EXPECT_EQ(count(w, group(0x51, 0x78)), 1u);
    EXPECT_EQ(count(w, group(0x52, 0x78)), 1u);
}

TEST_F(OrbexLighting, ColourMaterialWritesFaceAndMode)
{
    glColorMaterial(GL_BACK, GL_SPECULAR);
    // The back face is 1 from bit 1 and specular is 3 from bit 3, together 0x1A.
    EXPECT_EQ(*lastWrite(stream(), 677) & 0x3Eu, (1u << 1) | (3u << 3));
    glColorMaterial(GL_FRONT, GL_SHININESS);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexLighting, LineStateGoesToTheLineWords)
{
    glLineStipple(300, 0xABCD);
    Words w = stream();
    const uint32_t w661 = *lastWrite(w, 661);
    EXPECT_EQ((w661 >> 10) & 0xFFFFu, 0xABCDu);
    // 508 is 254 shifted up by one bit, so the field holds the limited factor less one.
    EXPECT_EQ(w661 & 0x3FEu, 508u);  // the factor stops at 255

    glLineWidth(2.6f);
    glLineWidth(2.6f);
    w = stream();  // glFinish validates and sends it once
    EXPECT_EQ(count(w, 662), 1u);
    // The registers take rounded forms of 2.6, 3 as a whole number and 2.5 as a float, while the
    // query below must still return 2.6, even after the refused 0.
    EXPECT_EQ(*lastWrite(w, 662) & 0xFFu, 3u);
    EXPECT_EQ(*lastWrite(w, 663) & 0xFFu, 1u);
    EXPECT_EQ(lastWrite(w, 664), bits(2.5f));
    glLineWidth(0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.6f);
}

TEST_F(OrbexLighting, PoppedLightsAreUploadedAgain)
{
    glPushAttrib(GL_LIGHTING_BIT);
    const float red[4] = {1, 0, 0, 1};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, red);
    clearLog();
    glPopAttrib();
    const Words w = stream();
    // Light 1's block: ambient black, diffuse and specular black (only light 0 is white).
    const Words block = after(w, 0x001443A1u + 22, 21);
    ASSERT_EQ(block.size(), 21u);
    expectFloats({block[3], block[4], block[5]}, {0, 0, 0});
    const Words light0 = after(w, 0x001443A1u, 21);
    ASSERT_EQ(light0.size(), 21u);
    expectFloats({light0[3], light0[4], light0[5]}, {1, 1, 1});
    // The lighting group includes the materials, so both faces are sent again whole, 14 words
    // each.
    EXPECT_LT(find(w, {group(0x51, 0x3FFF)}), w.size());
    EXPECT_LT(find(w, {group(0x52, 0x3FFF)}), w.size());
}

}  // namespace

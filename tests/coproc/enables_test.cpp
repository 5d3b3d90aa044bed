// The coprocessor's enable switches and the client state, as words in the submitted sub-buffers.
#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

using OrbexEnables = OrbexState;

// The high half of a header is a mask with one set bit per value that follows: 0xFFFF here
// announces the sixteen matrix words that the tests read with after(w, ModelviewHeader, 16).
constexpr uint32_t ModelviewHeader = 0xFFFF8000u | 800;
// 0x01FF has nine bits set, so nine values follow, as for a 3 by 3 matrix.
constexpr uint32_t NormalHeader = 0x01FF8000u | 832;

TEST_F(OrbexEnables, EnablingTwiceWritesOnce)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHTING);
    Words w = stream();
    // One write for two enables shows that the second call, which changes nothing, adds no words.
    // Lighting touches two tags, so both are counted.
    EXPECT_EQ(count(w, 676), 1u);
    EXPECT_EQ(count(w, 678), 1u);
    EXPECT_EQ(*lastWrite(w, 676) & 1u, 1u);
    clearLog();
    glDisable(GL_LIGHTING);
    EXPECT_EQ(*lastWrite(stream(), 678) & 1u, 0u);

    struct Case {
        GLenum cap;
        uint32_t tag, bit;
    };
    // Each light has its own run of 22 tags from 928, so light 5 is switched at 928 + 22 * 5 =
    // 1038.
    for (const Case c :
         {Case{GL_NORMALIZE, 675, 1u}, Case{GL_CULL_FACE, 674, 1u << 9},
          Case{GL_POLYGON_OFFSET_POINT, 674, 1u << 28}, Case{GL_POLYGON_OFFSET_LINE, 674, 1u << 29},
          Case{GL_POLYGON_OFFSET_FILL, 674, 1u << 30}, Case{GL_POINT_SMOOTH, 658, 1u},
          Case{GL_LINE_SMOOTH, 661, 1u << 27}, Case{GL_LIGHT0 + 5, 928 + 22 * 5, 1u}}) {
        clearLog();
        glEnable(c.cap);
        glEnable(c.cap);
        w = stream();
        EXPECT_EQ(count(w, c.tag), 1u) << c.cap;
        // Four of these caps share tag 674, so the word is masked with the cap's own bit before it
        // is compared.
        EXPECT_EQ(*lastWrite(w, c.tag) & c.bit, c.bit) << c.cap;
        EXPECT_TRUE(glIsEnabled(c.cap)) << c.cap;
        clearLog();
        glDisable(c.cap);
        // The log was cleared just before, so this needs a fresh write that carries the bit as
        // zero; silence after glDisable would not do.
        EXPECT_EQ(*lastWrite(stream(), c.tag) & c.bit, 0u) << c.cap;
        EXPECT_FALSE(glIsEnabled(c.cap)) << c.cap;
    }
}

TEST_F(OrbexEnables, ClipPlaneEnablesAreWrittenEveryTime)
{
    glEnable(GL_CLIP_PLANE3);
    glEnable(GL_CLIP_PLANE3);
    const Words w = stream();
    size_t writes = 0;
    // Tag 674 also carries culling and polygon offset, so a write counts only if bit 25 is set in
    // its value. Stopping at i + 1 keeps the read of the value inside the stream.
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == 674 && (w[i + 1] & (1u << 25)) != 0)
            ++writes;
    EXPECT_EQ(writes, 2u);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE3));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE2));
}

TEST_F(OrbexEnables, ColourMaterialOpensAndClosesTheMaterialSave)
{
    glEnable(GL_COLOR_MATERIAL);
    Words w = stream();
    // Three tag and value pairs must be adjacent: 697 with 0, then 677 with the enable in bit 0,
    // then 698 with 0. The index at therefore leads to the value of 677 at + 3 and to the closing
    // pair at + 4 and + 5.
    const size_t at = find(w, {697, 0, 677});
    ASSERT_LT(at + 5, w.size());
    EXPECT_EQ(w[at + 3] & 1u, 1u);
    EXPECT_EQ(w[at + 4], 698u);
    EXPECT_EQ(w[at + 5], 0u);
    clearLog();
    glDisable(GL_COLOR_MATERIAL);
    w = stream();
    // Turning colour material off writes 677 alone, with no 697 before it.
    EXPECT_EQ(count(w, 697), 0u);
    EXPECT_EQ(*lastWrite(w, 677) & 1u, 0u);
}

TEST_F(OrbexEnables, PolygonSmoothingGivesBackTrianglePacketsOnChipType6)
{
    glEnable(GL_POLYGON_SMOOTH);
    // Bits 0 and 2 of word 665 trade places: smoothing sets bit 0 and clears bit 2, and disabling
    // it does the reverse. The mask 0x5 checks both at once.
    EXPECT_EQ(*lastWrite(stream(), 665) & 0x5u, 0x1u);
    glDisable(GL_POLYGON_SMOOTH);
    EXPECT_EQ(*lastWrite(stream(), 665) & 0x5u, 0x4u);
}

TEST_F(OrbexEnables, TextureGenerationEnablesGoToTheTransformControl)
{
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_Q);
    // The switches share a four-bit field that starts at bit 13. 0xA is 0x2 + 0x8, so the second
    // enable kept the bit of the first and the other two stay clear.
    EXPECT_EQ((*lastWrite(stream(), 673) >> 13) & 0xFu, 0xAu);
}

TEST_F(OrbexEnables, LightingSendsTheMatricesItNowNeeds)
{
    glRotatef(90, 0, 0, 1);
    // Whatever the rotation itself sends is flushed here and then cleared from the log, so the
    // matrices found below come from glEnable alone.
    glFinish();
    clearLog();
    glEnable(GL_LIGHTING);
    const Words w = stream();
    EXPECT_EQ(*lastWrite(w, 673) & 0x5u, 0x5u);
    // Column by column, as OpenGL stores it: a quarter turn about z takes x to (0, 1, 0) and y to
    // (-1, 0, 0). The tolerance covers a cosine that is not exactly zero in floating point.
    expectFloats(after(w, ModelviewHeader, 16), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                 1e-6f);
    EXPECT_EQ(count(w, NormalHeader), 1u);
}

TEST_F(OrbexEnables, APopThatTurnsLightingOnSendsTheSkippedMatrices)
{
    glEnable(GL_LIGHTING);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    clearLog();
    glRotatef(90, 0, 0, 1);
    Words w = stream();  // the composite goes; the coprocessor needs no modelview meanwhile
    EXPECT_EQ(count(w, ModelviewHeader), 0u);
    clearLog();
    // GL_ENABLE_BIT restores the lighting switch but not the matrix, so the modelview sent now
    // must be the rotated one, not the one in force at the push.
    glPopAttrib();
    w = stream();
    expectFloats(after(w, ModelviewHeader, 16), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                 1e-6f);
    EXPECT_EQ(count(w, NormalHeader), 1u);
}

TEST_F(OrbexEnables, EnablingALightRestoresItsCone)
{
    // A cutoff of 45 degrees makes this a spotlight; the default of 180 has no cone to restore.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45.0f);
    // A pop re-derives the words; the light is off, so the derivation drops its cone.
    glPushAttrib(GL_ENABLE_BIT);
    glPopAttrib();
    clearLog();
    glEnable(GL_LIGHT0);
    // Bit 0 is the light's own switch, as in the table of caps above; bit 1 must come back with it
    // for the cone.
    EXPECT_EQ(*lastWrite(stream(), 928) & 0x3u, 0x3u);
}

TEST_F(OrbexEnables, UnknownCapsAndArraysAreRefused)
{
    glEnable(0x85D1);  // the facet-normal array is not one of this table's arrays
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // Even the query raises an error for an unknown cap, besides answering false. Reading
    // glGetError after each call clears it, so each check concerns only the call before it.
    EXPECT_FALSE(glIsEnabled(0x85D1));
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glEnableClientState(0x85D1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glEnableClientState(GL_NORMAL_ARRAY);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    // Inside a primitive the client state still changes, and the enables do not.
    glBegin(GL_POINTS);
    glDisableClientState(GL_NORMAL_ARRAY);
    // glEnable is not allowed between glBegin and glEnd, so culling must still read as off after
    // the primitive.
    glEnable(GL_CULL_FACE);
    glEnd();
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

// Same setup as OrbexState, but with an 8-bit colour index pixel format in place of its own.
class OrbexIndexEnables : public OrbexState {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexState::setup();
        s.pixelFormat.color = ColorForm::Index8;
        return s;
    }
};

TEST_F(OrbexIndexEnables, BlendStaysOffInColourIndexMode)
{
    glEnable(GL_BLEND);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_INDEX_LOGIC_OP);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_LOGIC_OP));  // one byte for both
}

}  // namespace

namespace {

using namespace orbextest;

using OrbexRestore = OrbexState;

TEST_F(OrbexRestore, PoppedPolygonOffsetIsSentAgain)
{
    glPolygonOffset(1.0f, 1.0f);
    glPushAttrib(GL_POLYGON_BIT);
    // The values now differ from the saved ones, so the pop has a real change to undo.
    glPolygonOffset(5.0f, 5.0f);
    clearLog();
    glPopAttrib();
    const Words w = stream();
    // One unit is 3 steps of the 24-bit integer depth range.
    EXPECT_LT(find(w, {889, bits(1.0f), 890, bits(float(3.0 / 16777215.0))}), w.size());
}

TEST_F(OrbexRestore, PoppedTextureGenerationSendsThePlaneOfEachMode)
{
    const float object[4] = {1, 2, 3, 4};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, object);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glPushAttrib(GL_TEXTURE_BIT);
    clearLog();
    glPopAttrib();
    const Words w = stream();
    // 0x1111 in the header's high half has four bits set, one per plane coefficient. The four
    // distinct coefficients would expose a wrong order.
    EXPECT_EQ(after(w, 0x11118360u, 4), (Words{bits(1), bits(2), bits(3), bits(4)}));
    EXPECT_EQ(count(w, 0x22228360u), 0u);  // a sphere map uses no plane
    // R and Q keep the eye-linear default and its plane.
    EXPECT_EQ(after(w, 0x44448360u, 4), (Words{0, 0, 0, 0}));
}

TEST_F(OrbexRestore, CopiedFogReachesTheDestinationsCoprocessor)
{
    HGLRC source = createContext();
    ASSERT_NE(source, nullptr);
    // The source gets its own fog through its own current make.
    ASSERT_TRUE(wglMakeCurrent(app().dc, source));
    glFogf(GL_FOG_DENSITY, 0.25f);
    // The destination is made current again before the copy, and the log is cleared after the
    // switch, so the word found below does not come from the switch itself.
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    clearLog();
    ASSERT_TRUE(wglCopyContext(source, app().context, GL_FOG_BIT));
    // Compared without dereferencing, so a missing write fails the check instead of reading an
    // empty result.
    EXPECT_EQ(lastWrite(stream(), 886), bits(0.25f));
    GLfloat density = 0;
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_EQ(density, 0.25f);
}

}  // namespace

// What a pop or a copy between contexts brings back beyond the values themselves: the texture
// objects bound again with their own parameters, the client pixel store, the registers of chip
// types 4 and 7 that a hint or an enable owns, the register upload of a copy, and a copy that
// leaves the destination's own records and pending primitives alone.
#include <bit>
#include <set>

#include "kit/kit.h"

using testing::ElementsAre;

namespace {

GLint integer(GLenum name)
{
    GLint v = -7;
    glGetIntegerv(name, &v);
    return v;
}

GLint wrapS(GLenum target = GL_TEXTURE_2D)
{
    GLint v = -7;
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &v);
    return v;
}

TEST_F(GLTest, TexturePopBindsTheSavedNamesWithTheirParameters)
{
    glBindTexture(GL_TEXTURE_2D, 5);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glPushAttrib(GL_TEXTURE_BIT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 7);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glPopAttrib();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 5);
    EXPECT_EQ(wrapS(), GL_CLAMP);
    GLint env = 0, gen = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &gen);
    EXPECT_EQ(env, GL_DECAL);
    EXPECT_EQ(gen, GL_OBJECT_LINEAR);
    // The object bound after the push kept its own parameters, and the bind cache knows that 7 is
    // no longer bound.
    glBindTexture(GL_TEXTURE_2D, 7);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 7);
    EXPECT_EQ(wrapS(), GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 5);
    EXPECT_EQ(wrapS(), GL_CLAMP);
    // The default object was never written.
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrapS(), GL_REPEAT);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(GLTest, ClientPopBringsBackThePixelStore)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 9);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ROW_LENGTH, 3);
    glPixelStorei(GL_PACK_LSB_FIRST, 1);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    glPopClientAttrib();
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(integer(GL_PACK_ROW_LENGTH), 9);
    EXPECT_EQ(integer(GL_PACK_LSB_FIRST), 0);
    // The vertex-array group alone leaves the store as it is.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPopClientAttrib();
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 2);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The source binds 5 with a clamped s; the destination has 9 bound with a clamped t. The copy
// binds 5 in the destination with the source's parameters and leaves 9 and the default object
// as they were.
TEST_F(GLTest, TextureCopyBindsTheSourceNamesFirst)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glBindTexture(GL_TEXTURE_2D, 9);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    glBindTexture(GL_TEXTURE_2D, 5);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_TEXTURE_BIT));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 5);
    EXPECT_EQ(wrapS(), GL_CLAMP);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_BLEND);
    GLint wrapT = -7;
    glBindTexture(GL_TEXTURE_2D, 9);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapT, GL_CLAMP);
    EXPECT_EQ(wrapS(), GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrapS(), GL_REPEAT);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
}

// ---- Registers ----

struct Write {
    uint32_t tag;
    uint32_t value;
};

// The register writes of the submitted words: single-register, increment and masked group
// packets.
std::vector<Write> decode(const std::vector<uint32_t>& words)
{
    std::vector<Write> out;
    size_t i = 0;
    while (i < words.size()) {
        const uint32_t header = words[i++];
        if ((header & 0x8000u) != 0) {
            const uint32_t group = (header >> 4) & 0x7FFu;
            const uint32_t mask = header >> 16;
            for (uint32_t b = 0; b < 16 && i < words.size(); ++b)
                if ((mask >> b) & 1u)
                    out.push_back({group * 16 + b, words[i++]});
        } else {
            const bool increment = (header & 0x4000u) != 0;
            const uint32_t count = (header >> 16) + 1, tag = header & 0x3FFFu;
            for (uint32_t k = 0; k < count && i < words.size(); ++k)
                out.push_back({increment ? tag + k : tag, words[i++]});
        }
    }
    return out;
}

// The values written to one register by the submits from `first` on.
std::vector<uint32_t> writesOf(uint32_t tag, size_t first)
{
    std::vector<uint32_t> values;
    const std::vector<KernelSubmit>& submits = simKernelSubmits();
    for (size_t s = first; s < submits.size(); ++s)
        for (const Write& w : decode(submits[s].words))
            if (w.tag == tag)
                values.push_back(w.value);
    return values;
}

size_t mark()
{
    finish();
    return simKernelSubmits().size();
}

// The perspective option left at 3, so that the application's hint stands.
class RangeChips : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .options = {{"OpenGL.PerspectiveCorrection", 3}}};
    }
};

constexpr uint32_t kPerspective = 112;  // bit 1 perspective correction, bit 2 its fast form
constexpr uint32_t kAlphaRangeMode = 480;

TEST_P(RangeChips, HintPopRewritesThePerspectiveRegister)
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glPushAttrib(GL_HINT_BIT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    const size_t from = mark();
    glPopAttrib();
    finish();
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    const std::vector<uint32_t> sent = writesOf(kPerspective, from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back() & 6u, 2u);
}

// GL_GREATER 0.5 passes only above the reference: the range bits are set while the test is on.
TEST_P(RangeChips, EnablePopRewritesTheAlphaRangeRegisters)
{
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnable(GL_ALPHA_TEST);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_ALPHA_TEST);
    const size_t from = mark();
    ASSERT_FALSE(writesOf(kAlphaRangeMode, 0).empty());
    EXPECT_EQ(writesOf(kAlphaRangeMode, 0).back() & 6u, 0u);
    glPopAttrib();
    finish();
    const std::vector<uint32_t> sent = writesOf(kAlphaRangeMode, from);
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back() & 6u, 0u);
}

INSTANTIATE_TEST_SUITE_P(Boards, RangeChips, testing::Values("VESTRANE", "VESTRANE2"));

constexpr uint32_t kShading = 252;             // bit 0 colour unit, bit 1 Gouraud
constexpr uint32_t kDepthStencilLayout = 281;  // sent by nothing but an upload of the shadow
constexpr uint32_t kWindowControl = 384;       // likewise

// The copy sends the whole register shadow derived from the copied state, so that the chip holds
// it whatever validation would leave alone. The destination is current, so nothing but the copy
// uploads.
TEST_F(GLTest, CopyUploadsTheDerivedRegisters)
{
    glShadeModel(GL_FLAT);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    const size_t from = mark();
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_LIGHTING_BIT));
    EXPECT_EQ(wglGetCurrentContext(), second);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
    finish();
    EXPECT_EQ(writesOf(kDepthStencilLayout, from).size(), 1u);
    EXPECT_EQ(writesOf(kWindowControl, from).size(), 1u);
    const std::vector<uint32_t> shading = writesOf(kShading, from);
    ASSERT_FALSE(shading.empty());
    EXPECT_EQ(shading.back() & 2u, 0u);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
}

class CopyOnBoard : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// The destination's quad, given before the copy, is drawn with the destination's state: depth
// testing off. The source's GL_NEVER would hide it.
TEST_F(CopyOnBoard, CopyDrawsTheDestinationsPendingPrimitivesFirst)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(red);
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_DEPTH_BUFFER_BIT));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    finish();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(red));
    // Later primitives take the copied state.
    drawQuad(blue);
    finish();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(red));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
}

// The copied current and lighting groups keep pointing into the destination's own records: after
// the source is gone, the destination's raster colour draws and its materials take new values.
TEST_F(CopyOnBoard, CopyKeepsTheDestinationsOwnRecords)
{
    const HGLRC source = createContext();
    const HGLRC destination = createContext();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, source));
    const GLfloat diffuse[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glColor4f(0, 1, 0, 1);
    glRasterPos2f(0, 0);
    ASSERT_TRUE(wglCopyContext(source, destination, GL_CURRENT_BIT | GL_LIGHTING_BIT));
    ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
    ASSERT_TRUE(wglDeleteContext(source));

    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_COLOR, raster);
    EXPECT_THAT(raster, ElementsAre(0.0f, 1.0f, 0.0f, 1.0f));
    GLfloat back[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, back);
    EXPECT_THAT(back, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, back);
    EXPECT_THAT(back, ElementsAre(0.5f, 0.5f, 0.5f, 1.0f));

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLubyte bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(8, 4, 0, 0, 0, 0, bits);
    finish();
    EXPECT_THAT(backBuffer().at(34, 33), IsColor(green));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
}

class ViewportPop : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup", .width = 100, .height = 100}; }
};

// A pop back to the whole-window viewport lets the set-up engine take a small triangle across the
// right side uncut again: one draw, with its far corner at x 112.5 beyond the window.
TEST_F(ViewportPop, TheWholeWindowViewportBringsBackTheGuardBand)
{
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, 50, 50);
    glPopAttrib();
    finish();
    boardClearPrimitives();
    glBegin(GL_TRIANGLES);
    glVertex2f(0.75f, -0.25f);
    glVertex2f(1.25f, 0.0f);
    glVertex2f(0.75f, 0.25f);
    glEnd();
    finish();
    int draws = 0, beyond = 0;
    for (const BoardPrimitive& p : drawn()) {
        if (p.tag != 0x261)
            continue;
        ++draws;
        for (int slot = 3; slot < 6; ++slot)
            beyond += p.slots[slot][10] == std::bit_cast<uint32_t>(112.5f) ? 1 : 0;
    }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(beyond, 1);
}

}  // namespace

namespace {

// Chip type 7 draws antialiased lines with a private texture that it binds in place of the
// application's; a push or pop between lines saves and restores the application's binding.
class SmoothLinesOnType7 : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE2"}; }
};

void line()
{
    glBegin(GL_LINES);
    glVertex2f(-0.5f, 0.0f);
    glVertex2f(0.5f, 0.25f);
    glEnd();
}

TEST_F(SmoothLinesOnType7, TheTextureGroupKeepsTheApplicationsBinding)
{
    glEnable(GL_LINE_SMOOTH);
    glBindTexture(GL_TEXTURE_2D, 5);
    line();
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, 7);
    line();
    glPopAttrib();
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 5);
    line();
    finish();
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 5);
    glBindTexture(GL_TEXTURE_2D, 7);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 7);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

// What a pop or a context copy sends to the coprocessor again: the values that travel outside the
// fixed register upload reach the coprocessor of the context that takes them, and the calls that
// act at once while a list is compiled are the coprocessor's own.
#include <functional>

#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

constexpr uint32_t ViewportHeader = 0x003F8370u;
constexpr uint32_t LightBlockHeader = 0x001443A1u;  // light 0; each light is 22 registers on
constexpr uint32_t ClipPlane2Header = 0x00034000u | 904;
constexpr uint32_t TexGenPlaneSHeader = 0x11118360u;

using OrbexResend = OrbexState;

TEST_F(OrbexResend, PoppedViewportAndDepthRangeAreSentAgain)
{
    glViewport(0, 0, 64, 64);
    glDepthRange(0.0, 1.0);
    const Words before = after(stream(), ViewportHeader, 6);
    ASSERT_EQ(before.size(), 6u);
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(10, 20, 30, 40);
    glDepthRange(0.25, 0.5);
    clearLog();
    glPopAttrib();
    EXPECT_EQ(after(stream(), ViewportHeader, 6), before);
}

// A popped group's chip registers go out again through the coprocessor board's stream: what was
// sent when the state was set is sent again by the pop.
struct PopCase {
    const char* name;
    GLbitfield mask;
    std::function<void()> atPush;
    std::function<void()> change;
    uint32_t reg;
};

std::vector<PopCase> popCases()
{
    return {
        {"blend", GL_COLOR_BUFFER_BIT, [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
         [] { glBlendFunc(GL_ONE, GL_ZERO); }, 258},
        {"logic op", GL_COLOR_BUFFER_BIT, [] { glLogicOp(GL_XOR); }, [] { glLogicOp(GL_AND); },
         261},
        {"depth function", GL_DEPTH_BUFFER_BIT, [] { glDepthFunc(GL_GREATER); },
         [] { glDepthFunc(GL_LEQUAL); }, 308},
        {"stencil function", GL_STENCIL_BUFFER_BIT, [] { glStencilFunc(GL_EQUAL, 1, 0xFF); },
         [] { glStencilFunc(GL_NEVER, 0, 0xFF); }, 305},
        {"line stipple", GL_LINE_BIT, [] { glLineStipple(3, 0xF0F0); },
         [] { glLineStipple(1, 0x1234); }, 661},
        {"line width", GL_LINE_BIT, [] { glLineWidth(2.6f); }, [] { glLineWidth(5.0f); }, 664},
    };
}

TEST_F(OrbexResend, PoppedGroupsSendTheirRegistersAgain)
{
    for (const PopCase& c : popCases()) {
        SCOPED_TRACE(c.name);
        clearLog();
        c.atPush();
        const std::optional<uint32_t> sent = lastWrite(stream(), c.reg);
        ASSERT_TRUE(sent.has_value());
        glPushAttrib(c.mask);
        clearLog();
        c.change();
        ASSERT_NE(lastWrite(stream(), c.reg), sent);
        clearLog();
        glPopAttrib();
        EXPECT_EQ(lastWrite(stream(), c.reg), sent);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The coprocessor takes the normalised spot direction, which the pop derives again from the
// restored eye-space direction.
TEST_F(OrbexResend, APoppedSpotDirectionIsSentNormalisedAgain)
{
    constexpr uint32_t SpotDirectionHeader = (2u << 16) | 0x4000u | 942;  // light 0, 3 words
    const GLfloat down[3] = {0, 0, -4};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45.0f);
    glPushAttrib(GL_LIGHTING_BIT);
    const GLfloat side[3] = {1, 0, 0};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, side);
    expectFloats(after(stream(), SpotDirectionHeader, 3), {1, 0, 0}, 1e-4f);
    clearLog();
    glPopAttrib();
    expectFloats(after(stream(), SpotDirectionHeader, 3), {0, 0, -1}, 1e-4f);
}

// One group copied from a context that changed it: what to change in the source, and the words
// that must then reach the destination's coprocessor.
struct CopyCase {
    const char* name;
    GLbitfield mask;
    std::function<void()> change;
    std::function<void(const Words&)> expect;
};

const float red[4] = {1, 0, 0, 1};

std::vector<CopyCase> copyCases()
{
    return {
        {"polygon offset", GL_POLYGON_BIT, [] { glPolygonOffset(2.0f, 3.0f); },
         [](const Words& w) {
             // Three units are 9 steps of the 24-bit integer depth range.
             EXPECT_LT(find(w, {889, bits(2.0f), 890, bits(float(9.0 / 16777215.0))}), w.size());
         }},
        {"clip plane", GL_TRANSFORM_BIT,
         [] {
             const double plane[4] = {1, 2, 3, 4};
             glClipPlane(GL_CLIP_PLANE2, plane);
         },
         [](const Words& w) {
             EXPECT_EQ(after(w, ClipPlane2Header, 4), (Words{bits(1), bits(2), bits(3), bits(4)}));
         }},
        {"generation plane", GL_TEXTURE_BIT,
         [] {
             const float plane[4] = {1, 2, 3, 4};
             glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
             glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
         },
         [](const Words& w) {
             EXPECT_EQ(after(w, TexGenPlaneSHeader, 4),
                       (Words{bits(1), bits(2), bits(3), bits(4)}));
         }},
        {"light", GL_LIGHTING_BIT, [] { glLightfv(GL_LIGHT1, GL_DIFFUSE, red); },
         [](const Words& w) {
             const Words block = after(w, LightBlockHeader + 22, 21);
             ASSERT_EQ(block.size(), 21u);
             expectFloats({block[3], block[4], block[5]}, {1, 0, 0});
         }},
        {"enables", GL_ENABLE_BIT, [] { glEnable(GL_CULL_FACE); },
         [](const Words& w) {
             const std::optional<uint32_t> control = lastWrite(w, 674);
             ASSERT_TRUE(control.has_value());
             EXPECT_EQ(*control & (1u << 9), 1u << 9);
         }},
        {"viewport", GL_VIEWPORT_BIT, [] { glViewport(10, 20, 30, 40); },
         [](const Words& w) {
             const Words v = after(w, ViewportHeader, 6);
             ASSERT_EQ(v.size(), 6u);
             EXPECT_EQ(asFloat(v[0]), 15.0f);
             EXPECT_EQ(asFloat(v[1]), 20.0f);
         }},
    };
}

TEST_F(OrbexResend, CopiedGroupsReachTheDestinationsCoprocessor)
{
    for (const CopyCase& c : copyCases()) {
        HGLRC source = createContext();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, source));
        c.change();
        ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
        clearLog();
        ASSERT_TRUE(wglCopyContext(source, app().context, c.mask)) << c.name;
        {
            SCOPED_TRACE(c.name);
            c.expect(stream());
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        ASSERT_TRUE(wglDeleteContext(source));
    }
}

// The current values a pop or a copy restores are what the coprocessor holds: the queries read
// them back from it.
TEST_F(OrbexResend, RestoredCurrentValuesAreTheCoprocessors)
{
    GLfloat colour[4] = {};
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glPushAttrib(GL_CURRENT_BIT);
    glColor4f(1, 0, 0, 0);
    glPopAttrib();
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_THAT(colour, testing::ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));

    HGLRC source = createContext();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, source));
    glColor4f(0, 0.5f, 0, 0.5f);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    ASSERT_TRUE(wglCopyContext(source, app().context, GL_CURRENT_BIT));
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_THAT(colour, testing::ElementsAre(0.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_TRUE(wglDeleteContext(source));
}

// glFeedbackBuffer, glSelectBuffer's mode switch and glRenderMode are never compiled: while a list
// is compiled they act at once, and on this board that tells the coprocessor as the immediate
// calls do.
TEST_F(OrbexResend, RenderModeCallsWhileCompilingTellTheCoprocessor)
{
    GLfloat values[32];
    glFeedbackBuffer(32, GL_2D, values);
    glRenderMode(GL_FEEDBACK);
    const Words immediate = stream();
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    ASSERT_FALSE(immediate.empty());

    clearLog();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glFeedbackBuffer(32, GL_2D, values);
    glRenderMode(GL_FEEDBACK);
    glEndList();
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_FEEDBACK);
    EXPECT_EQ(stream(), immediate);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    glDeleteLists(list, 1);
}

}  // namespace

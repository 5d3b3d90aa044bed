// The attribute stacks as an application sees them: the limits and errors, each group coming back
// on a pop while groups not pushed keep their newer values, the chip following a restored colour
// buffer group, the client stack, and the copy of groups into another context.
#include <functional>

#include "kit/kit.h"
#include "os/threads.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Fills count slots with -7 before the query, so a query that writes nothing, or fewer values than
// the caller expects, shows up as -7 instead of passing for a zero. count must be no less than the
// number of values GL writes for name, because the call isn't told the size of the vector.
std::vector<GLint> integers(GLenum name, int count)
{
    std::vector<GLint> v(count, -7);
    glGetIntegerv(name, v.data());
    return v;
}

// GL converts enums and booleans for a float query, so this one reader serves the whole table of
// group cases: an enabled flag reads as 1.0 and GL_LESS as 513.0. Enum values this small are exact
// in a float, so comparing with == is sound.
std::vector<GLfloat> floats(GLenum name, int count)
{
    std::vector<GLfloat> v(count, -7.0f);
    glGetFloatv(name, v.data());
    return v;
}

TEST_F(GLTest, SixteenPushesFitAndTheSeventeenthOverflows)
{
    for (int i = 0; i < 16; ++i)
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    // glGetError clears the flag it returns, so each check covers just the calls made since the
    // check before it.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glPushAttrib(GL_CURRENT_BIT);
    EXPECT_EQ(glGetError(), GL_STACK_OVERFLOW);
    // The refused push must not count: if it did, the depth would read 17 and the seventeenth pop
    // below would succeed instead of underflowing.
    EXPECT_THAT(integers(GL_ATTRIB_STACK_DEPTH, 1), ElementsAre(16));
    for (int i = 0; i < 16; ++i)
        glPopAttrib();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glPopAttrib();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
    EXPECT_THAT(integers(GL_ATTRIB_STACK_DEPTH, 1), ElementsAre(0));
}

TEST_F(GLTest, AMaskBeyondTheGroupsIsRefused)
{
    // 0x100000 is bit 20, the first one above the twenty group bits in 0xFFFFF.
    glPushAttrib(0x100000);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_THAT(integers(GL_ATTRIB_STACK_DEPTH, 1), ElementsAre(0));
    // Sixteen valid group bits don't rescue bit 31: the whole push is refused, and the depth of 2
    // at the end counts neither of the refused masks.
    glPushAttrib(0x8000FFFF);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glPushAttrib(0xFFFFF);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_THAT(integers(GL_ATTRIB_STACK_DEPTH, 1), ElementsAre(2));
}

TEST_F(GLTest, StackCallsBetweenBeginAndEndAreIgnored)
{
    glBegin(GL_POINTS);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPopAttrib();
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glEnd();
    // The stack calls are dropped without a trace: not even GL_INVALID_OPERATION is recorded for
    // them.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_THAT(integers(GL_ATTRIB_STACK_DEPTH, 1), ElementsAre(0));
    // Shows that the client push was dropped too. Had it stored an entry, this pop would take that
    // entry and raise no error.
    glPopClientAttrib();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
}

// One group: a value set before the push, another after it, and the query that shows which.
struct GroupCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    GLbitfield bit;
    // Runs twice in a test, once before the group is pushed and once under the inner push, so it
    // has to give the same value whatever state it starts from.
    std::function<void()> before;
    std::function<void()> after;
    GLenum query;
    // Its length sets how many values are read back, so it must match what GL writes for the query
    // (two for GL_POLYGON_MODE, four for GL_VIEWPORT) and equal the length of afterPush.
    std::vector<GLfloat> atPush;
    std::vector<GLfloat> afterPush;
    // Left out of the inner push. The depth-test flag, for example, belongs to the depth group and
    // the enable group alike, so popping GL_ENABLE_BIT would rightly change it and break the check
    // that other groups leave it alone.
    GLbitfield sharedWith = 0;  // another group that holds the same value
};

// gtest prints the parameter of a failing case with this; the name says more than a dump of the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const GroupCase& c) { return os << c.name; }

// In each row atPush and afterPush differ, which the test relies on: equal values could not show
// whether a pop restored anything. A group may have several rows, one for each value worth
// checking, such as the stipple pattern and the width of GL_LINE_BIT.
const GroupCase groupCases[] = {
    {"Current",
     GL_CURRENT_BIT,
     [] { glColor4f(0.25f, 0.5f, 0.75f, 1.0f); },
     [] { glColor4f(1, 0, 0, 0); },
     GL_CURRENT_COLOR,
     {0.25f, 0.5f, 0.75f, 1.0f},
     {1, 0, 0, 0}},
    {"Point",
     GL_POINT_BIT,
     [] { glPointSize(3.0f); },
     [] { glPointSize(5.0f); },
     GL_POINT_SIZE,
     {3.0f},
     {5.0f}},
    {"LineStipple",
     GL_LINE_BIT,
     [] { glLineStipple(3, 0x0F0F); },
     [] { glLineStipple(1, 0xFFFF); },
     GL_LINE_STIPPLE_PATTERN,
     {0x0F0F},
     {0xFFFF}},
    {"LineWidth",
     GL_LINE_BIT,
     [] { glLineWidth(2.5f); },
     [] { glLineWidth(4.0f); },
     GL_LINE_WIDTH,
     {2.5f},
     {4.0f}},
    {"Polygon",
     GL_POLYGON_BIT,
     [] {
         // The two faces get different modes, so a restore that copied one face's mode to both
         // would be caught.
         glPolygonMode(GL_FRONT, GL_FILL);
         glPolygonMode(GL_BACK, GL_LINE);
     },
     [] { glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); },
     GL_POLYGON_MODE,
     {GL_FILL, GL_LINE},
     {GL_POINT, GL_POINT}},
    {"PolygonOffset",
     GL_POLYGON_BIT,
     [] { glPolygonOffset(1.0f, 2.0f); },
     [] { glPolygonOffset(3.0f, 4.0f); },
     GL_POLYGON_OFFSET_UNITS,
     {2.0f},
     {4.0f}},
    {"ShadeModel",
     GL_LIGHTING_BIT,
     [] { glShadeModel(GL_FLAT); },
     [] { glShadeModel(GL_SMOOTH); },
     GL_SHADE_MODEL,
     {GL_FLAT},
     {GL_SMOOTH}},
    {"LightModel",
     GL_LIGHTING_BIT,
     [] {
         // GL copies the four values during the call, so the array may end with the lambda.
         const GLfloat a[] = {0.5f, 0.25f, 0.125f, 1.0f};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
     },
     [] {
         const GLfloat a[] = {1, 1, 1, 1};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
     },
     GL_LIGHT_MODEL_AMBIENT,
     {0.5f, 0.25f, 0.125f, 1.0f},
     {1, 1, 1, 1}},
    {"Fog",
     GL_FOG_BIT,
     [] { glFogf(GL_FOG_DENSITY, 0.5f); },
     [] { glFogf(GL_FOG_DENSITY, 2.0f); },
     GL_FOG_DENSITY,
     {0.5f},
     {2.0f}},
    {"DepthFunc",
     GL_DEPTH_BUFFER_BIT,
     [] { glDepthFunc(GL_GREATER); },
     [] { glDepthFunc(GL_ALWAYS); },
     GL_DEPTH_FUNC,
     {GL_GREATER},
     {GL_ALWAYS}},
    {"DepthTest",
     GL_DEPTH_BUFFER_BIT,
     [] { glEnable(GL_DEPTH_TEST); },
     [] { glDisable(GL_DEPTH_TEST); },
     GL_DEPTH_TEST,
     {1},
     {0},
     GL_ENABLE_BIT},
    {"Stencil",
     GL_STENCIL_BUFFER_BIT,
     [] { glStencilFunc(GL_EQUAL, 3, 0x0F); },
     [] { glStencilFunc(GL_NEVER, 1, 0xFF); },
     GL_STENCIL_REF,
     {3},
     {1}},
    {"Viewport",
     GL_VIEWPORT_BIT,
     [] { glViewport(1, 2, 30, 40); },
     [] { glViewport(0, 0, 10, 10); },
     GL_VIEWPORT,
     {1, 2, 30, 40},
     {0, 0, 10, 10}},
    {"DepthRange",
     GL_VIEWPORT_BIT,
     [] { glDepthRange(0.25, 0.75); },
     [] { glDepthRange(0.0, 0.5); },
     GL_DEPTH_RANGE,
     {0.25f, 0.75f},
     {0.0f, 0.5f}},
    {"MatrixMode",
     GL_TRANSFORM_BIT,
     [] { glMatrixMode(GL_PROJECTION); },
     [] { glMatrixMode(GL_TEXTURE); },
     GL_MATRIX_MODE,
     {GL_PROJECTION},
     {GL_TEXTURE}},
    {"Normalize",
     GL_TRANSFORM_BIT,
     [] { glEnable(GL_NORMALIZE); },
     [] { glDisable(GL_NORMALIZE); },
     GL_NORMALIZE,
     {1},
     {0},
     GL_ENABLE_BIT},
    {"Enable",
     GL_ENABLE_BIT,
     [] { glEnable(GL_CULL_FACE); },
     [] { glDisable(GL_CULL_FACE); },
     GL_CULL_FACE,
     {1},
     {0},
     GL_POLYGON_BIT},
    // The client-array flags are kept in the enable block, so this group saves them as well.
    {"ClientArrayFlag",
     GL_ENABLE_BIT,
     [] { glEnableClientState(GL_VERTEX_ARRAY); },
     [] { glDisableClientState(GL_VERTEX_ARRAY); },
     GL_VERTEX_ARRAY,
     {1},
     {0}},
    {"BlendFunc",
     GL_COLOR_BUFFER_BIT,
     [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
     [] { glBlendFunc(GL_ONE, GL_ZERO); },
     GL_BLEND_SRC,
     {GL_SRC_ALPHA},
     {GL_ONE}},
    {"ClearColor",
     GL_COLOR_BUFFER_BIT,
     [] { glClearColor(0.5f, 0.25f, 0, 1); },
     [] { glClearColor(1, 1, 1, 1); },
     GL_COLOR_CLEAR_VALUE,
     {0.5f, 0.25f, 0, 1},
     {1, 1, 1, 1}},
    {"DrawBuffer",
     GL_COLOR_BUFFER_BIT,
     [] { glDrawBuffer(GL_FRONT); },
     [] { glDrawBuffer(GL_BACK); },
     GL_DRAW_BUFFER,
     {GL_FRONT},
     {GL_BACK}},
    {"Hint",
     GL_HINT_BIT,
     [] { glHint(GL_FOG_HINT, GL_NICEST); },
     [] { glHint(GL_FOG_HINT, GL_FASTEST); },
     GL_FOG_HINT,
     {GL_NICEST},
     {GL_FASTEST}},
    {"EvalGrid",
     GL_EVAL_BIT,
     [] { glMapGrid1f(5, 0.5f, 1.5f); },
     [] { glMapGrid1f(9, 0.0f, 1.0f); },
     GL_MAP1_GRID_DOMAIN,
     {0.5f, 1.5f},
     {0.0f, 1.0f}},
    {"EvalEnable",
     GL_EVAL_BIT,
     [] { glEnable(GL_AUTO_NORMAL); },
     [] { glDisable(GL_AUTO_NORMAL); },
     GL_AUTO_NORMAL,
     {1},
     {0},
     GL_ENABLE_BIT},
    {"TextureEnable",
     GL_TEXTURE_BIT,
     [] { glEnable(GL_TEXTURE_2D); },
     [] { glDisable(GL_TEXTURE_2D); },
     GL_TEXTURE_2D,
     {1},
     {0},
     GL_ENABLE_BIT},
    {"PixelTransfer",
     GL_PIXEL_MODE_BIT,
     [] { glPixelTransferf(GL_RED_SCALE, 0.5f); },
     [] { glPixelTransferf(GL_RED_SCALE, 2.0f); },
     GL_RED_SCALE,
     {0.5f},
     {2.0f}},
    {"PixelZoom",
     GL_PIXEL_MODE_BIT,
     [] { glPixelZoom(2.0f, 3.0f); },
     [] { glPixelZoom(1.0f, -1.0f); },
     GL_ZOOM_Y,
     {3.0f},
     {-1.0f}},
    {"ReadBuffer",
     GL_PIXEL_MODE_BIT,
     [] { glReadBuffer(GL_FRONT); },
     [] { glReadBuffer(GL_BACK); },
     GL_READ_BUFFER,
     {GL_FRONT},
     {GL_BACK}},
    {"ListBase",
     GL_LIST_BIT,
     [] { glListBase(40); },
     [] { glListBase(7); },
     GL_LIST_BASE,
     {40},
     {7}},
    {"TextureBinding",
     GL_TEXTURE_BIT,
     [] { glBindTexture(GL_TEXTURE_2D, 5); },
     [] { glBindTexture(GL_TEXTURE_2D, 7); },
     GL_TEXTURE_BINDING_2D,
     {5},
     {7}},
    {"Scissor",
     GL_SCISSOR_BIT,
     [] { glScissor(4, 5, 6, 7); },
     [] { glScissor(0, 0, 1, 1); },
     GL_SCISSOR_BOX,
     {4, 5, 6, 7},
     {0, 0, 1, 1}},
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the one GLTest already has.
class Groups : public GLTest, public testing::WithParamInterface<GroupCase> {};

// Nests two pushes: the outer one holds the tested group, the inner one the remaining groups. For
// LineWidth the value goes 2.5, outer push, 4.0, inner push with mask 0xFFFFB, 2.5 again, inner
// pop (must stay 2.5), 4.0, outer pop (must return to 2.5).
TEST_P(Groups, PopRestoresThePushedGroupOnly)
{
    const GroupCase& c = GetParam();
    const int n = int(c.atPush.size());
    c.before();
    glPushAttrib(c.bit);
    c.after();
    // Stops here if the newer value did not take effect, since the later comparisons with atPush
    // would then prove nothing.
    ASSERT_THAT(floats(c.query, n), ElementsAreArray(c.afterPush));
    // A pop of the other groups leaves this one as it is.
    glPushAttrib(0xFFFFF & ~(c.bit | c.sharedWith));
    // The inner entry was pushed while afterPush was in force. Going back to the older value now
    // means that an inner pop which wrongly restored this group would be seen as afterPush.
    c.before();
    glPopAttrib();
    EXPECT_THAT(floats(c.query, n), ElementsAreArray(c.atPush));
    // Moves the value away once more, so the outer pop has something to undo.
    c.after();
    glPopAttrib();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_THAT(floats(c.query, n), ElementsAreArray(c.atPush));
}

INSTANTIATE_TEST_SUITE_P(Cases, Groups, testing::ValuesIn(groupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names the board its test needs and leaves the other AppSetup members at their defaults.
class ColorBufferGroup : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// Queries would be satisfied by restored context fields alone, so this test reads pixels: the pop
// must also bring the chip's own blend factors and clear colour back.
TEST_F(ColorBufferGroup, ThePoppedBlendFactorsAndClearColourReachTheChip)
{
    // Black is the clear colour that the push saves; the blue set after it is what the buffer
    // would show if the chip kept the newer value.
    glClearColor(0, 0, 0, 1);
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    // With these factors the result is 0 x source + 1 x destination, so a chip still using them
    // would leave the buffer black under the red quad.
    glBlendFunc(GL_ZERO, GL_ONE);
    glClearColor(0, 0, 1, 1);
    glPopAttrib();
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(black));
    // GL_ONE, GL_ZERO again: the quad replaces what is there.
    glEnable(GL_BLEND);
    // With the restored factors the pixel is 1 x red + 0 x black, which is red.
    drawQuad(red);
    finish();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(red));
}

TEST_F(GLTest, ClientStackTakesAnyMaskAndKeepsTheArrayFlags)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    // Unlike glPushAttrib, which refuses bits above 0xFFFFF, the client push accepts a mask with
    // all 32 bits set.
    glPushClientAttrib(0xFFFFFFFF);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // One flag goes off and another comes on, so the pop has to set one and clear the other; a
    // restore that merely added flags would fail.
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glPopClientAttrib();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // A mask without the vertex-array bit saves nothing of them.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Nothing saved this flag, so the pop has to leave it off.
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopClientAttrib();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    // Both earlier pushes have been popped, so the stack is empty here and has room for exactly
    // sixteen.
    for (int i = 0; i < 16; ++i)
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    EXPECT_EQ(glGetError(), GL_STACK_OVERFLOW);
}

TEST_F(GLTest, ClientStateSwitchesWorkInsideBeginEndAndRefuseOtherNames)
{
    glBegin(GL_POINTS);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnd();
    // Asked after glEnd because glIsEnabled is itself not allowed between glBegin and glEnd.
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    // GL_LIGHTING is a valid name for glEnable but not for the client switch, which must report it
    // and leave lighting off.
    glEnableClientState(GL_LIGHTING);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// ---- The copy between contexts ----

TEST_F(GLTest, CopyMovesTheMaskedGroupsIntoANeverCurrentContext)
{
    // Both values differ from their defaults of 1.0 and GL_LESS, but only the line group is in the
    // copy's mask, so the destination shows which of them travelled.
    glLineWidth(3.0f);
    glDepthFunc(GL_GREATER);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_LINE_BIT));
    // The calling thread keeps its own context.
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(3.0f));
    // Changing the source after the copy separates the two contexts: the destination must still
    // have the 3.0 of the moment of copying, and the source must have 5.0 when it becomes current
    // again.
    glLineWidth(5.0f);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(3.0f));
    EXPECT_THAT(integers(GL_DEPTH_FUNC, 1), ElementsAre(GL_LESS));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(5.0f));
}

TEST_F(GLTest, CopyWithNoContextCurrentLeavesNoneCurrent)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    // Set while the source is still current, as GL calls need a context. Light 3 is off by
    // default, so only the copy can turn it on in the destination.
    glViewport(2, 3, 20, 30);
    glEnable(GL_LIGHT3);
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_VIEWPORT_BIT | GL_ENABLE_BIT));
    // Nothing is current on the thread: a query writes nothing.
    GLint untouched = -7;
    // If the copy left either context current on this thread, the query would overwrite the -7.
    glGetIntegerv(GL_MATRIX_MODE, &untouched);
    EXPECT_EQ(untouched, -7);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    // GL sets the viewport to the window's size when a context is first made current, and the
    // copied box must not be lost to that.
    EXPECT_THAT(integers(GL_VIEWPORT, 4), ElementsAre(2, 3, 20, 30));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
}

// A destination current on another thread is not taken from it: the copy fails and the calling
// thread keeps its own context.
TEST_F(GLTest, CopyIntoAContextCurrentElsewhereFails)
{
    glLineWidth(3.0f);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    // The application's context stays current on the test's own thread while this body runs on
    // another, which is what makes it an unavailable destination.
    simRunOnThread([&] {
        // A failing ASSERT in a lambda returns from the lambda only; the checks after the thread
        // call still run.
        ASSERT_TRUE(wglMakeCurrent(app().dc, second));
        // Differs from the destination's 3.0, so a copy that went through in spite of its return
        // value would be visible below.
        glLineWidth(5.0f);
        EXPECT_FALSE(wglCopyContext(second, app().context, GL_LINE_BIT));
        EXPECT_EQ(wglGetCurrentContext(), second);
        EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(5.0f));
        // Releases the context on the thread that holds it, since a context can be current on just
        // one thread at a time.
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    });
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(3.0f));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A destination whose first make-current fails (the kernel refuses its attach) takes nothing:
// the copy fails and the calling thread keeps its own context.
TEST_F(GLTest, CopyIntoAContextThatCannotBeMadeCurrentFails)
{
    glLineWidth(3.0f);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    // Comes before the failure is armed, so work left over from earlier calls doesn't use it up.
    finish();
    simFailCall(SimService::ExtEscape);
    EXPECT_FALSE(wglCopyContext(app().context, second, GL_LINE_BIT));
    // Proves that the copy failed on the armed call and was not refused for some other reason
    // before reaching it.
    EXPECT_EQ(simFailedCallCount(SimService::ExtEscape), 1u);
    EXPECT_EQ(wglGetCurrentContext(), app().context);
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(3.0f));
    // One failed attach must not spoil the context: it can be made current afterwards, and its
    // width is the default 1.0 because nothing was copied.
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(1.0f));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
}

TEST_F(GLTest, CopyRefusesMasksBeyondTheGroups)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    glLineWidth(3.0f);
    // A valid group beside bit 20 is not copied on its own; the mask is refused as a whole and the
    // destination keeps its default width.
    EXPECT_FALSE(wglCopyContext(app().context, second, GL_LINE_BIT | 0x100000));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_THAT(floats(GL_LINE_WIDTH, 1), ElementsAre(1.0f));
}

}  // namespace

namespace {

// Names the board its test draws on and leaves the rest of the setup at its defaults.
class LightsPop : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// Light 0 is white, light 1 black by default; a lit quad facing the viewer shows which is on.
TEST_F(LightsPop, PoppingTheEnablesLightsWithTheRestoredLights)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Saves light 0 on and light 1 off. The two calls that follow reverse both flags, so the pop
    // has to change each of them back.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glPopAttrib();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    // Light 0 shines along the z axis by default, so this normal makes the cosine 1 and the
    // diffuse term full. With only the black light 1 on, the quad would show just the scene
    // ambient of 0.04.
    glNormal3f(0, 0, 1);
    drawQuad(white);
    finish();
    // Scene ambient 0.2 x 0.2, plus the diffuse 1.0 x 0.8 of light 0 straight on.
    EXPECT_THAT(backBuffer().at(32, 32), IsColor((Rgba{0.84f, 0.84f, 0.84f})));
}

}  // namespace

namespace {

// The lit colour of one point at the origin with its normal toward the viewer, through feedback.
std::vector<GLfloat> litPointColour()
{
    // Room for one point in GL_3D_COLOR form: a token, x, y, z and four colour components, 1 + 3 +
    // 4 = 8 values.
    std::vector<GLfloat> fb(8, -7.0f);
    // Must come before the switch to feedback mode, which GL refuses while no buffer has been
    // given.
    glFeedbackBuffer(8, GL_3D_COLOR, fb.data());
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    // Lighting is computed when the vertex arrives, so the normal has to be set before it.
    glNormal3f(0, 0, 1);
    glVertex3f(0, 0, 0);
    glEnd();
    // Leaving feedback mode returns the number of values written. A clipped point would give 0 and
    // an overflowing buffer a negative number, and the colour below would then mean nothing.
    EXPECT_EQ(glRenderMode(GL_RENDER), 8);
    // Skips the token and the three coordinates and returns red, green, blue and alpha.
    return {fb.begin() + 4, fb.end()};
}

// A local spot light one unit in front of the origin, with no scene ambient: a point at the origin
// inside its cone gets the material's diffuse 0.8, one outside gets nothing.
TEST_F(GLTest, APoppedSpotDirectionAimsTheLightAgain)
{
    const GLfloat none[4] = {0, 0, 0, 0};
    // The fourth component of 1 makes this a position rather than a direction.
    const GLfloat position[4] = {0, 0, 1, 1};
    // The default spot direction is (0, 0, -1), from the light toward the origin. This one turns
    // the cone round, which puts the origin 180 degrees off its axis, far outside the 45 degree
    // cutoff.
    const GLfloat away[3] = {0, 0, 1};
    // Without the default scene ambient a point outside the cone is exactly zero, so the dark case
    // can be compared without a tolerance.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Pushed while the spot still has its default direction, so the pop must restore the aim and
    // also everything the lighting works out from it.
    glPushAttrib(GL_LIGHTING_BIT);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, away);
    // The alpha of 1 comes from the material's diffuse alpha and doesn't depend on the light
    // reaching the point.
    EXPECT_THAT(litPointColour(), ElementsAre(0.0f, 0.0f, 0.0f, 1.0f));
    glPopAttrib();
    // The origin is on the cone's axis again and its normal points straight at the light: 1.0 x
    // 0.8 = 0.8 for each of red, green and blue.
    const std::vector<GLfloat> lit = litPointColour();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(lit[i], 0.8f, 1e-3f) << i;
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The colour that follows a pop goes into the parameters the restored colour material tracks.
TEST_F(GLTest, APoppedColourMaterialTracksItsOwnParameters)
{
    // Choosing the tracked parameters before enabling the tracking keeps the current colour out of
    // the ones not wanted.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glPushAttrib(GL_LIGHTING_BIT);
    // With tracking on, the emission takes the current colour at once, so the pop has to restore
    // the emission itself as well as the choice of what is tracked.
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glPopAttrib();
    // Issued after the pop, so it shows where a new colour goes: into ambient and diffuse, while
    // the emission stays at its default of 0, 0, 0, 1.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    GLfloat diffuse[4], emission[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_THAT(diffuse, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_THAT(emission, ElementsAre(0.0f, 0.0f, 0.0f, 1.0f));
}

// Fixes the window at 64 x 64, so that both pixels read by the test are inside it and a 16 x 16
// scissor box covers only a corner.
class ScissorPop : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup", .width = 64, .height = 64}; }
};

// A pop that turns the scissor test back on clips the next clear to the box again.
TEST_F(ScissorPop, PoppingTheEnablesBringsBackTheScissoredClear)
{
    // Clears the whole window to black while the scissor test is still off, which gives the area
    // outside the box a known colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 16, 16);
    glEnable(GL_SCISSOR_TEST);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glPopAttrib();
    // Checks the reported flag first; the clear that follows then shows whether the drawing side
    // agrees with it.
    ASSERT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    // The box covers 0 to 15 on both axes, so 8 is inside and turns red while 40 is outside and
    // stays black.
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(red));
    EXPECT_THAT(backBuffer().at(40, 40), IsColor(black));
}

}  // namespace

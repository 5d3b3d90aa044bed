// The matrix calls through the client on the real driver: stack limits and their errors in every
// matrix mode, argument errors, and the scissor rectangle as the clears see it.
#include <climits>

#include "kit/kit.h"

namespace {

// depth counts the current matrix too, so a stack of depth 32 takes 31 pushes.
struct ModeDepth {
    GLenum mode;
    int depth;
};

// The mode prints as a number: a failing GL_MODELVIEW case shows 5888.
std::ostream& operator<<(std::ostream& os, const ModeDepth& c) { return os << c.mode; }

class MatrixStackLimits : public GLTest, public testing::WithParamInterface<ModeDepth> {};

TEST_P(MatrixStackLimits, OverflowAndUnderflowAreReportedOnceAndChangeNothing)
{
    const ModeDepth c = GetParam();
    glMatrixMode(c.mode);
    glTranslatef(1, 2, 3);
    // Starts at 1 because one entry is there already; the loop leaves the stack exactly full
    // without an error.
    for (int i = 1; i < c.depth; ++i)
        glPushMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glPushMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_STACK_OVERFLOW));
    // Reading the error clears it, so a second read shows that the push recorded just one.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // As many pops as successful pushes return to the bottom entry. Had the refused push added an
    // entry, the extra pop below would succeed instead of underflowing.
    for (int i = 1; i < c.depth; ++i)
        glPopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glPopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_STACK_UNDERFLOW));
    // The bottom is still usable: one more push and pop are fine.
    glPushMatrix();
    glPopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MatrixStackLimits,
                         testing::Values(ModeDepth{GL_MODELVIEW, 32}, ModeDepth{GL_PROJECTION, 10},
                                         ModeDepth{GL_TEXTURE, 10}));

class MatrixArguments : public GLTest {};

TEST_F(MatrixArguments, BadValuesRecordTheirErrors)
{
    // The three matrix modes have consecutive values and GL_TEXTURE is the last, so this is the
    // first value past them.
    glMatrixMode(GL_TEXTURE + 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // A frustum needs a near distance above zero.
    glFrustum(-1, 1, -1, 1, 0, 10);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    // Equal near and far planes would make the depth scale divide by zero.
    glOrtho(-1, 1, -1, 1, 5, 5);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glViewport(0, 0, 10, -1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glScissor(0, 0, -1, 10);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    const GLdouble plane[4] = {1, 0, 0, 0};
    // Planes 0 to 5 exist, so offset 6 is the first bad one; GL_CLIP_PLANE5 below is the last good
    // one.
    glClipPlane(GL_CLIP_PLANE0 + 6, plane);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glClipPlane(GL_CLIP_PLANE5, plane);
    glFrustum(-1, 1, -1, 1, 1, 10);
    // Depth range values are clamped to 0 to 1 and are no error. The single check after it covers
    // the plane, the frustum and this call together.
    glDepthRange(-1, 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

struct ScissorClear {
    const char* name;
    GLint x, y;
    GLsizei width, height;
    int insideX, insideY;    // a pixel the clear must reach
    int outsideX, outsideY;  // one it must not
};

std::ostream& operator<<(std::ostream& os, const ScissorClear& c) { return os << c.name; }

class SingleBufferedClear : public GLTest {
protected:
    // Without a back buffer the clears go to the front one, so no swap is needed before the screen
    // is read.
    AppSetup setup() const override
    {
        AppSetup s;
        s.pixelFormat.doubleBuffer = false;
        return s;
    }
};

class ScissoredClear : public SingleBufferedClear,
                       public testing::WithParamInterface<ScissorClear> {};

TEST_P(ScissoredClear, ReachesOnlyTheScissorRectangle)
{
    const ScissorClear& c = GetParam();
    // The black clear comes before the scissor test is enabled, because the test limits glClear
    // too and pixels outside the rectangle must hold a known colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.x, c.y, c.width, c.height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Screen s = screen();
    EXPECT_THAT(s.at(c.insideX, c.insideY), IsColor(red));
    EXPECT_THAT(s.at(c.outsideX, c.outsideY), IsColor(black));
}

// Before any glScissor the rectangle is the whole window, so enabling the test clips nothing.
TEST_F(SingleBufferedClear, TheFirstScissorRectangleIsTheWholeWindow)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Screen s = screen();
    // The four corners and the centre of a 64 by 64 window; a rectangle one pixel short on a side
    // would leave a corner black.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}})
        EXPECT_THAT(s.at(x, y), IsColor(red)) << x << ", " << y;
}

// In the second case the rectangle ends at 132, past the window, and must be cut to it. In the
// third, 16 + INT_MAX does not fit in 32 bits; an end that wrapped to a negative value would leave
// pixel (63, 63) black. The outside pixels of both lie one step before the rectangle's first
// corner.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ScissoredClear,
    testing::Values(ScissorClear{"inside", 8, 8, 16, 16, 10, 10, 40, 40},
                    ScissorClear{"past_the_far_corner", 32, 32, 100, 100, 63, 63, 31, 31},
                    ScissorClear{"huge_sizes", 16, 16, INT_MAX, INT_MAX, 63, 63, 15, 15}),
    [](const testing::TestParamInfo<ScissorClear>& info) { return std::string(info.param.name); });

}  // namespace

// Compiled commands as an application sees them: a list replays what the calls do directly, the
// same state and the same draw commands; GL_COMPILE records without acting and
// GL_COMPILE_AND_EXECUTE does both; a few argument errors are found while compiling and raised
// when the list runs; float matrix commands fold into one matrix.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kit/kit.h"

namespace {

std::array<float, 16> floats(GLenum pname)
{
    std::array<float, 16> v{};
    glGetFloatv(pname, v.data());
    return v;
}

void compile(GLuint name, GLenum mode, const std::function<void()>& calls)
{
    glNewList(name, mode);
    calls();
    glEndList();
}

class ListReplay : public EveryBoard {};

// Scenes of primitives whose runs stay as recorded: the render table's own Begin, End, colour and
// vertex handlers, line strips that share a batch, and a tail of an unfinished triangle.
TEST_P(ListReplay, AListDrawsWhatItsCallsDraw)
{
    const std::function<void()> scene = [] {
        glBegin(GL_TRIANGLES);
        glColor4f(1, 0, 0, 1);
        glVertex3f(-0.5f, -0.5f, 0);
        glColor4f(0, 1, 0, 1);
        glVertex3f(0.5f, -0.5f, 0);
        glColor4f(0, 0, 1, 1);
        glVertex3f(0, 0.5f, 0);
        glVertex3f(0.9f, 0.9f, 0);  // an unfinished second triangle
        glEnd();
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.9f, 0.9f);
        glVertex2f(-0.8f, 0.9f);
        glVertex2f(-0.8f, 0.7f);
        glEnd();
        for (int strip = 0; strip < 5; ++strip) {
            glBegin(GL_LINE_STRIP);
            glColor3ub(255, 255, 0);
            for (int v = 0; v < 3; ++v)
                glVertex3i(strip * 4 - 10 + v, v * 3 - 8, 0);
            glEnd();
        }
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glEdgeFlag(GL_FALSE);
        glVertex2i(10, 10);
        glVertex2i(20, 10);
        glVertex2i(20, 20);
        glVertex2i(10, 20);
        glEnd();
        glRectf(0.1f, -0.9f, 0.3f, -0.7f);
    };
    glMatrixMode(GL_PROJECTION);
    glOrtho(-32, 32, -32, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    // A first pass leaves the board's registers as every later pass finds them.
    scene();
    takeDrawn();
    scene();
    const std::vector<DrawnCommand> direct = takeDrawn();
    ASSERT_FALSE(direct.empty());

    compile(1, GL_COMPILE, scene);
    EXPECT_TRUE(takeDrawn().empty());
    glCallList(1);
    EXPECT_EQ(takeDrawn(), direct);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);

    // Compiling and executing draws once while compiling, and the list draws the same again.
    compile(2, GL_COMPILE_AND_EXECUTE, scene);
    EXPECT_EQ(takeDrawn(), direct);
    glCallList(2);
    EXPECT_EQ(takeDrawn(), direct);
}

// Runs of the six packed patterns, one of them long enough for a box record ahead of it: the list
// draws them as the calls do, and under a translation out of the view it draws nothing.
TEST_P(ListReplay, PackedRunsAndTheirBoxDrawWhatTheirCallsDraw)
{
    const std::function<void()> scene = [] {
        glBegin(GL_TRIANGLES);  // 150 bare vertices: more than a box needs
        for (int i = 0; i < 150; ++i)
            // NOLINTNEXTLINE(bugprone-integer-division): rows of 50
            glVertex3f(-0.9f + 0.01f * (i % 50), -0.9f + 0.02f * (i % 3) + 0.1f * (i / 50), 0);
        glEnd();
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i) {
            glColor3f(0.25f * i, 1, 0);
            glVertex3f(0.1f * i, 0.1f * (i % 2), 0);
        }
        glEnd();
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 1);
        glNormal3f(0, 0, 1);
        glVertex3f(0.5f, 0.5f, 0);
        glColor3f(0, 1, 1);
        glNormal3f(0, 0, 1);
        glVertex3f(0.7f, 0.5f, 0);
        glColor3f(1, 1, 0);
        glNormal3f(0, 0, 1);
        glVertex3f(0.6f, 0.7f, 0);
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < 3; ++i) {
            glNormal3f(0, 0, 1);
            glVertex3d(-0.5 + 0.1 * i, 0.5, 0);
        }
        glEnd();
        glBegin(GL_POINTS);
        glNormal3f(0, 0, 1);
        glColor3f(0.5f, 0.5f, 0.5f);
        glVertex3f(0.2f, -0.5f, 0);
        glEnd();
        glBegin(GL_QUADS);
        const GLfloat corners[4][2] = {{-0.2f, -0.2f}, {0, -0.2f}, {0, 0}, {-0.2f, 0}};
        for (const auto& c : corners) {
            glTexCoord2f(c[0], c[1]);
            glNormal3f(0, 0, 1);
            glVertex3fv(std::array<GLfloat, 3>{c[0], c[1], 0}.data());
        }
        glEnd();
    };
    scene();
    takeDrawn();
    scene();
    const std::vector<DrawnCommand> direct = takeDrawn();
    ASSERT_FALSE(direct.empty());
    compile(1, GL_COMPILE, scene);
    glCallList(1);
    EXPECT_EQ(takeDrawn(), direct);
    glTranslatef(10, 0, 0);
    glCallList(1);
    const std::vector<DrawnCommand> moved = takeDrawn();
    // Either box test leaves the list out. The coprocessor logs its Begin and End commands also
    // for what it clips, so the calls made directly draw nothing more than the list.
    if (GetParam().find("orbex") == std::string::npos) {
        EXPECT_TRUE(moved.empty());
    } else {
        scene();
        const auto drawing = [](std::vector<DrawnCommand> d) {
            std::erase_if(d, [](const DrawnCommand& x) { return x.tag == 690 || x.tag == 691; });
            return d;
        };
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(drawing(takeDrawn()), drawing(moved));
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, ListReplay, everyBoard(), boardTestName);

class ListState : public GLTest {};

struct StateRow {
    const char* what;
    std::function<void()> set;
    GLenum query;
};

// Each command, run from a list, leaves what it leaves when called; compiled alone it leaves
// nothing. Several lay their doubles out with a pad, several have a counted tail.
TEST_F(ListState, AListSetsTheStateItsCallsSet)
{
    const GLfloat fogColour[] = {0.25f, 0.5f, 0.75f, 1.0f};
    const GLfloat ambient[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const GLfloat matrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    const GLdouble matrixd[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    const std::vector<StateRow> rows = {
        {"colour 3b", [] { glColor3b(64, -128, 127); }, GL_CURRENT_COLOR},
        {"colour 3d", [] { glColor3d(0.1, 0.2, 0.3); }, GL_CURRENT_COLOR},
        {"colour 4usv",
         [] {
             const GLushort c[] = {1, 2, 65535, 3};
             glColor4usv(c);
         },
         GL_CURRENT_COLOR},
        {"colour 3s", [] { glColor3s(1000, -1000, 32767); }, GL_CURRENT_COLOR},
        {"normal 3s", [] { glNormal3s(1, 2, 3); }, GL_CURRENT_NORMAL},
        {"normal 3dv",
         [] {
             const GLdouble n[] = {0.5, 0.25, 2};
             glNormal3dv(n);
         },
         GL_CURRENT_NORMAL},
        {"tex coord 3d", [] { glTexCoord3d(0.5, 1.5, 2.5); }, GL_CURRENT_TEXTURE_COORDS},
        {"tex coord 2sv",
         [] {
             const GLshort t[] = {-3, 4};
             glTexCoord2sv(t);
         },
         GL_CURRENT_TEXTURE_COORDS},
        {"tex coord 4i", [] { glTexCoord4i(1, 2, 3, 4); }, GL_CURRENT_TEXTURE_COORDS},
        {"edge flag", [] { glEdgeFlag(GL_FALSE); }, GL_EDGE_FLAG},
        {"fog colour", [&] { glFogfv(GL_FOG_COLOR, fogColour); }, GL_FOG_COLOR},
        {"fog density",
         [] {
             const GLfloat d = 0.5f;
             glFogfv(GL_FOG_DENSITY, &d);
         },
         GL_FOG_DENSITY},
        {"fog mode",
         [] {
             const GLint m = GL_LINEAR;
             glFogiv(GL_FOG_MODE, &m);
         },
         GL_FOG_MODE},
        {"line width", [] { glLineWidth(3); }, GL_LINE_WIDTH},
        {"line stipple", [] { glLineStipple(3, 0xF0F0); }, GL_LINE_STIPPLE_PATTERN},
        {"point size", [] { glPointSize(4); }, GL_POINT_SIZE},
        {"cull face", [] { glCullFace(GL_FRONT); }, GL_CULL_FACE_MODE},
        {"front face", [] { glFrontFace(GL_CW); }, GL_FRONT_FACE},
        {"polygon mode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }, GL_POLYGON_MODE},
        {"shade model", [] { glShadeModel(GL_FLAT); }, GL_SHADE_MODEL},
        {"light model", [&] { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient); },
         GL_LIGHT_MODEL_AMBIENT},
        {"light model two side", [] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); },
         GL_LIGHT_MODEL_TWO_SIDE},
        {"clear colour", [] { glClearColor(0.5f, 0.25f, 1, 0); }, GL_COLOR_CLEAR_VALUE},
        {"clear depth", [] { glClearDepth(0.25); }, GL_DEPTH_CLEAR_VALUE},
        {"clear stencil", [] { glClearStencil(5); }, GL_STENCIL_CLEAR_VALUE},
        {"depth range", [] { glDepthRange(0.25, 0.75); }, GL_DEPTH_RANGE},
        {"depth func", [] { glDepthFunc(GL_GREATER); }, GL_DEPTH_FUNC},
        {"depth mask", [] { glDepthMask(GL_FALSE); }, GL_DEPTH_WRITEMASK},
        {"colour mask", [] { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE); },
         GL_COLOR_WRITEMASK},
        {"stencil func", [] { glStencilFunc(GL_LESS, 3, 0xF0); }, GL_STENCIL_FUNC},
        {"stencil op", [] { glStencilOp(GL_ZERO, GL_INCR, GL_INVERT); },
         GL_STENCIL_PASS_DEPTH_PASS},
        {"alpha func", [] { glAlphaFunc(GL_GEQUAL, 0.5f); }, GL_ALPHA_TEST_REF},
        {"blend func", [] { glBlendFunc(GL_ONE, GL_ONE); }, GL_BLEND_DST},
        {"logic op", [] { glLogicOp(GL_XOR); }, GL_LOGIC_OP_MODE},
        {"scissor", [] { glScissor(1, 2, 30, 40); }, GL_SCISSOR_BOX},
        {"viewport", [] { glViewport(2, 3, 40, 50); }, GL_VIEWPORT},
        {"hint", [] { glHint(GL_FOG_HINT, GL_NICEST); }, GL_FOG_HINT},
        {"enable", [] { glEnable(GL_CULL_FACE); }, GL_CULL_FACE},
        {"disable", [] { glDisable(GL_DITHER); }, GL_DITHER},
        {"map grid 1d", [] { glMapGrid1d(7, 0.5, 2.5); }, GL_MAP1_GRID_DOMAIN},
        {"map grid 2d", [] { glMapGrid2d(3, 0.5, 1.5, 4, -1, 1); }, GL_MAP2_GRID_DOMAIN},
        {"map grid 2f", [] { glMapGrid2f(5, 0.25f, 1.25f, 6, -2, 2); }, GL_MAP2_GRID_SEGMENTS},
        {"polygon offset", [] { glPolygonOffset(2, 3); }, GL_POLYGON_OFFSET_UNITS},
        {"push attrib",
         [] {
             glPushAttrib(GL_LINE_BIT);
             glLineWidth(5);
             glPopAttrib();
         },
         GL_LINE_WIDTH},
        {"load matrix", [&] { glLoadMatrixf(matrix); }, GL_MODELVIEW_MATRIX},
        {"mult matrix d", [&] { glMultMatrixd(matrixd); }, GL_MODELVIEW_MATRIX},
        {"translate d", [] { glTranslated(1, 2, 3); }, GL_MODELVIEW_MATRIX},
        {"rotate d", [] { glRotated(30, 0, 1, 0); }, GL_MODELVIEW_MATRIX},
        {"scale then push and pop",
         [] {
             glScalef(2, 3, 4);
             glPushMatrix();
             glScalef(9, 9, 9);
             glPopMatrix();
         },
         GL_MODELVIEW_MATRIX},
        {"frustum",
         [] {
             glMatrixMode(GL_PROJECTION);
             glFrustum(-1, 1, -1, 1, 1, 10);
             glMatrixMode(GL_MODELVIEW);
         },
         GL_PROJECTION_MATRIX},
        {"ortho and identity",
         [] {
             glMatrixMode(GL_PROJECTION);
             glOrtho(-2, 2, -1, 1, 0, 3);
             glMatrixMode(GL_MODELVIEW);
             glLoadIdentity();
         },
         GL_PROJECTION_MATRIX},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.what);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        const std::array<float, 16> before = floats(row.query);
        row.set();
        const std::array<float, 16> direct = floats(row.query);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        ASSERT_EQ(floats(row.query), before);
        compile(1, GL_COMPILE, row.set);
        EXPECT_EQ(floats(row.query), before);
        glCallList(1);
        EXPECT_EQ(floats(row.query), direct);
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
}

// The vector parameter commands with their counted tails, and records with doubles at either
// alignment: a list of all of them is walked without losing step, so the colour set last holds.
TEST_F(ListState, AListOfEveryRecordShapeIsWalkedInStep)
{
    const GLfloat four[] = {0.5f, 0.25f, 0.125f, 1};
    const GLint fourInts[] = {1, 2, 3, 4};
    const GLfloat spot[] = {0, 0, -1};
    const GLdouble planeEq[] = {1, 0, 0, 0.5};
    const GLdouble genPlane[] = {1, 2, 3, 4};
    const GLfloat mapValues[] = {0, 0.5f, 1};
    const GLuint mapWords[] = {0, 7, 255};
    const GLushort mapShorts[] = {0, 1000, 65535};
    const GLubyte names[] = {0, 0, 9, 0, 0, 10, 0, 0, 11};
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glNewList(9, GL_COMPILE);
    glEndList();
    glNewList(1, GL_COMPILE);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            glCullFace(GL_BACK);  // the doubles of the second pass lie the other way
        glFogfv(GL_FOG_COLOR, four);
        glFogiv(GL_FOG_START, fourInts);
        glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot);
        glLightiv(GL_LIGHT0, GL_POSITION, fourInts);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, four);
        glMaterialfv(GL_FRONT, GL_SHININESS, four);
        glMaterialiv(GL_BACK, GL_COLOR_INDEXES, fourInts);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, four);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, four);
        glTexGendv(GL_S, GL_OBJECT_PLANE, genPlane);
        glTexGend(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_R, GL_EYE_PLANE, four);
        glTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, fourInts);
        glClipPlane(GL_CLIP_PLANE0, planeEq);
        glIndexd(3);
        glRasterPos2d(0.25, 0.5);
        glRasterPos4s(1, 2, 3, 1);
        glTexCoord1d(0.5);
        glEvalCoord2d(0.5, 0.5);
        glRectd(0, 0, 0.1, 0.1);
        glMapGrid1d(4, 0, 1);
        glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 3, mapValues);
        glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 3, mapWords);
        glPixelMapusv(GL_PIXEL_MAP_I_TO_G, 3, mapShorts);
        glCallLists(3, GL_3_BYTES, names);
        glLoadMatrixd(identity);
        glTranslated(0, 0, 0);
    }
    glColor4f(0.125f, 0.25f, 0.375f, 0.5f);
    glEndList();
    glColor4f(1, 1, 1, 1);
    glCallList(1);
    const std::array<float, 16> colour = floats(GL_CURRENT_COLOR);
    EXPECT_EQ(colour[0], 0.125f);
    EXPECT_EQ(colour[1], 0.25f);
    EXPECT_EQ(colour[2], 0.375f);
    EXPECT_EQ(colour[3], 0.5f);
    GLdouble eq[4] = {};
    glGetClipPlane(GL_CLIP_PLANE0, eq);
    EXPECT_EQ(eq[3], 0.5);
    EXPECT_EQ(floats(GL_FOG_COLOR)[1], 0.25f);
}

// A float matrix run is one product, recorded while compiling and loaded when the list runs: the
// load, a quarter turn about z and a translation by (1, 2, 3).
TEST_F(ListState, FloatMatrixCommandsFoldIntoOneMatrix)
{
    const GLfloat a[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    compile(1, GL_COMPILE, [&] {
        glLoadMatrixf(a);
        glRotatef(90, 0, 0, 1);
        glTranslatef(1, 2, 3);
    });
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX)[0], 1.0f);  // not executed
    glCallList(1);
    // A x R x T: R maps x to y and y to -x, so T's (1, 2, 3) becomes (-2, 1, 3), scaled by 2 and
    // moved by (10, 20, 30).
    const float want[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 6, 22, 36, 1};
    const std::array<float, 16> got = floats(GL_MODELVIEW_MATRIX);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << i;

    // Multiplications fold as well, and a push between them does not join them.
    glLoadIdentity();
    compile(2, GL_COMPILE, [] {
        glScalef(2, 2, 2);
        glTranslatef(1, 0, 0);
        glPushMatrix();
        glTranslatef(0, 5, 0);
        glPopMatrix();
        glTranslatef(0, 0, 1);
    });
    glCallList(2);
    const std::array<float, 16> m = floats(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[12], 2.0f);
    EXPECT_EQ(m[13], 0.0f);
    EXPECT_EQ(m[14], 2.0f);
}

// In GL_COMPILE_AND_EXECUTE the fold applies each matrix at once, and the list then holds the
// same product.
TEST_F(ListState, CompileAndExecuteAppliesEachMatrixAtOnce)
{
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    glTranslatef(1, 2, 3);
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX)[12], 1.0f);
    glScalef(2, 2, 2);
    glEndList();
    const std::array<float, 16> compiled = floats(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(compiled[0], 2.0f);
    EXPECT_EQ(compiled[13], 2.0f);
    glLoadIdentity();
    glCallList(1);
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX), compiled);
}

// Counted parameters, the glCallLists type and pixel-map sizes are checked while compiling and the
// error recorded for the run; other bad arguments are recorded as they are and fail when run.
TEST_F(ListState, ArgumentErrorsFoundWhileCompilingAreRaisedWhenTheListRuns)
{
    const GLfloat v[4] = {};
    const GLushort shorts[1] = {};
    const GLubyte names[1] = {};
    struct Row {
        const char* what;
        std::function<void()> call;
        GLenum error;
    };
    const std::vector<Row> rows = {
        {"fog vector", [&] { glFogfv(GL_LINE_WIDTH, v); }, GL_INVALID_ENUM},
        {"fog scalar", [] { glFogf(GL_LINE_WIDTH, 1); }, GL_INVALID_ENUM},
        {"light vector", [&] { glLightfv(GL_LIGHT0, GL_FOG_COLOR, v); }, GL_INVALID_ENUM},
        {"material vector", [&] { glMaterialfv(GL_FRONT, GL_FOG_COLOR, v); }, GL_INVALID_ENUM},
        {"tex env vector", [&] { glTexEnvfv(GL_TEXTURE_ENV, GL_FOG_COLOR, v); }, GL_INVALID_ENUM},
        {"call lists type", [&] { glCallLists(1, GL_DOUBLE, names); }, GL_INVALID_ENUM},
        {"call lists count", [&] { glCallLists(-1, GL_BYTE, names); }, GL_INVALID_VALUE},
        {"pixel map size", [&] { glPixelMapusv(GL_PIXEL_MAP_I_TO_R, -1, shorts); },
         GL_INVALID_VALUE},
        {"cull face mode", [] { glCullFace(GL_LINE); }, GL_INVALID_ENUM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        compile(1, GL_COMPILE, row.call);
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
        glCallList(1);
        EXPECT_EQ(glGetError(), row.error);
        glCallList(1);
        EXPECT_EQ(glGetError(), row.error);
    }
}

// A bad glBegin mode is refused at once and leaves nothing in the list.
TEST_F(ListState, BeginWithABadModeFailsWhileCompiling)
{
    compile(1, GL_COMPILE, [] {
        glBegin(10);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    });
    glCallList(1);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_EQ(floats(GL_CURRENT_COLOR)[0], 0.5f);
}

// glEnable of a client array acts at once; glDisable of it waits for the list.
TEST_F(ListState, ClientArrayEnablesActAtOnceAndDisablesAreRecorded)
{
    compile(1, GL_COMPILE, [] {
        glEnable(GL_VERTEX_ARRAY);
        EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
        glDisable(GL_VERTEX_ARRAY);
        EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
        glEnable(GL_BLEND);
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    });
    glCallList(1);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
}

// Lists call lists, by name and through glCallLists with the base applied when they run.
TEST_F(ListState, NestedListsRunInOrderWithTheBaseOfTheirRun)
{
    compile(11, GL_COMPILE, [] { glColor3f(0.25f, 0, 0); });
    compile(12, GL_COMPILE, [] { glLineWidth(2); });
    compile(21, GL_COMPILE, [] { glColor3f(0, 0.75f, 0); });
    const GLubyte names[] = {1, 2};
    compile(5, GL_COMPILE, [&] {
        glCallLists(2, GL_UNSIGNED_BYTE, names);
        glCallList(21);
    });
    compile(6, GL_COMPILE, [] {
        glListBase(10);
        glCallList(5);
    });
    glCallList(6);
    EXPECT_EQ(floats(GL_CURRENT_COLOR)[1], 0.75f);
    EXPECT_EQ(floats(GL_LINE_WIDTH)[0], 2.0f);
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

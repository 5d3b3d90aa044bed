// Lists on boards with the geometry coprocessor: state commands compiled there record as on the
// host path and replay through the coprocessor's own entry points, so a list leaves the state
// and draws what the same calls made directly leave and draw.
#include <array>
#include <string>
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

void triangle()
{
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0.5f, 0.25f);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(0, 0.5f, 0);
    glEnd();
}

struct StateRow {
    const char* what;
    std::function<void()> set;
    GLenum query;
};

class OrbexLists : public MachineTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { start({.board = GetParam()}); }

    void save()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    void restore()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
};

// Each command, run from a list, leaves the state it leaves when called, and a triangle drawn
// after it reaches the board as the same words; compiled alone it changes nothing.
TEST_P(OrbexLists, AListOfStateCallsReplaysAsTheCalls)
{
    const GLfloat fogColour[] = {0.25f, 0.5f, 0.75f, 1.0f};
    const GLfloat ambient[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const GLfloat position[] = {1, 2, 3, 0};
    const GLfloat matrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    const GLdouble matrixd[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5, 0.25, 0, 1};
    const std::vector<StateRow> rows = {
        {"fog colour", [&] { glFogfv(GL_FOG_COLOR, fogColour); }, GL_FOG_COLOR},
        {"fog mode", [] { glFogi(GL_FOG_MODE, GL_LINEAR); }, GL_FOG_MODE},
        {"line width", [] { glLineWidth(3); }, GL_LINE_WIDTH},
        {"point size", [] { glPointSize(4); }, GL_POINT_SIZE},
        {"cull face", [] { glCullFace(GL_FRONT); }, GL_CULL_FACE_MODE},
        {"front face and culling",
         [] {
             glFrontFace(GL_CW);
             glEnable(GL_CULL_FACE);
         },
         GL_FRONT_FACE},
        {"polygon mode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }, GL_POLYGON_MODE},
        {"shade model", [] { glShadeModel(GL_FLAT); }, GL_SHADE_MODEL},
        {"lighting",
         [&] {
             glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
             glLightfv(GL_LIGHT0, GL_POSITION, position);
             glEnable(GL_LIGHT0);
             glEnable(GL_LIGHTING);
         },
         GL_LIGHT_MODEL_AMBIENT},
        {"colour material",
         [] {
             glColorMaterial(GL_FRONT, GL_DIFFUSE);
             glEnable(GL_COLOR_MATERIAL);
         },
         GL_COLOR_MATERIAL_PARAMETER},
        {"disable dither", [] { glDisable(GL_DITHER); }, GL_DITHER},
        {"hint", [] { glHint(GL_FOG_HINT, GL_NICEST); }, GL_FOG_HINT},
        {"viewport", [] { glViewport(2, 3, 40, 50); }, GL_VIEWPORT},
        {"depth range", [] { glDepthRange(0.25, 0.75); }, GL_DEPTH_RANGE},
        {"polygon offset", [] { glPolygonOffset(2, 3); }, GL_POLYGON_OFFSET_UNITS},
        {"scissor (shared)", [] { glScissor(1, 2, 30, 40); }, GL_SCISSOR_BOX},
        {"raster position", [] { glRasterPos3f(0.25f, -0.5f, 0.125f); },
         GL_CURRENT_RASTER_POSITION},
        {"load matrix then rotate and translate",
         [&] {
             glLoadMatrixf(matrix);
             glRotatef(30, 0, 0, 1);
             glTranslatef(0.25f, 0, 0);
         },
         GL_MODELVIEW_MATRIX},
        {"mult matrix d and scale d",
         [&] {
             glMultMatrixd(matrixd);
             glScaled(0.5, 0.75, 1);
         },
         GL_MODELVIEW_MATRIX},
        {"scale then push and pop",
         [] {
             glScalef(0.5f, 0.75f, 1);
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
             glTranslated(0, 0, -2);
         },
         GL_PROJECTION_MATRIX},
        {"ortho and identity",
         [] {
             glMatrixMode(GL_PROJECTION);
             glOrtho(-2, 2, -1, 1, -1, 1);
             glMatrixMode(GL_MODELVIEW);
             glLoadIdentity();
         },
         GL_PROJECTION_MATRIX},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.what);
        save();
        const std::array<float, 16> before = floats(row.query);
        takeDrawn();
        row.set();
        const std::array<float, 16> direct = floats(row.query);
        triangle();
        const std::vector<DrawnCommand> directDraw = takeDrawn();
        EXPECT_FALSE(directDraw.empty());
        restore();

        save();
        ASSERT_EQ(floats(row.query), before);
        glNewList(1, GL_COMPILE);
        row.set();
        glEndList();
        EXPECT_EQ(floats(row.query), before);
        takeDrawn();
        glCallList(1);
        EXPECT_EQ(floats(row.query), direct);
        triangle();
        EXPECT_EQ(takeDrawn(), directDraw);
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
        restore();
    }
}

// In GL_COMPILE_AND_EXECUTE the float matrix commands act at once as well, and the list still
// holds them; the client-array enable acts at once and is not recorded.
TEST_P(OrbexLists, CompileAndExecuteActsAtOnceAndRecords)
{
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    glRotatef(90, 0, 0, 1);
    glScalef(2, 2, 2);
    glEnable(GL_VERTEX_ARRAY);
    glEndList();
    // R(90 about z) x S(2): column-major, x goes to 2y and y to -2x.
    const std::array<float, 16> turned = floats(GL_MODELVIEW_MATRIX);
    const float want[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(turned[i], want[i], 1e-6f) << i;
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

    glLoadIdentity();
    glDisableClientState(GL_VERTEX_ARRAY);
    glCallList(1);
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX), turned);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Argument errors of the state commands are raised when the list runs, a pname the counter does
// not know as the error recorded while compiling.
TEST_P(OrbexLists, ArgumentErrorsAreRaisedWhenTheListRuns)
{
    const GLfloat v[4] = {};
    glNewList(1, GL_COMPILE);
    glFogfv(GL_LINE_WIDTH, v);
    glEndList();
    glNewList(2, GL_COMPILE);
    glCullFace(GL_LINE_WIDTH);
    glEndList();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glCallList(1);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glCallList(2);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

INSTANTIATE_TEST_SUITE_P(Boards, OrbexLists,
                         testing::Values("K2+orbex", "VESTRANE+orbex", "K5+orbex"), boardTestName);

}  // namespace

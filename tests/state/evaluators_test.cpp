// Evaluated surfaces reach the screen like any primitive, and leave the application's current
// colour as it was.
#include "kit/kit.h"

namespace {

class Evaluators : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

TEST_F(Evaluators, MeshFillsItsPatchAndTheCurrentColourStays)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    // The bottom half of the window, in red.
    const GLfloat corners[] = {-1, -1, 0, -1, 0, 0, 1, -1, 0, 1, 0, 0};
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, corners);
    const GLfloat reds[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    glMap2f(GL_MAP2_COLOR_4, 0, 1, 8, 2, 0, 1, 4, 2, reds);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_COLOR_4);
    glMapGrid2f(4, 0, 1, 4, 0, 1);
    glEvalMesh2(GL_FILL, 0, 4, 0, 4);
    // The top half with no colour of its own.
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(-1, 0);
    glVertex2f(1, 0);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glEnd();
    finish();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{4, 4}, {32, 16}, {60, 28}})
        EXPECT_THAT(s.at(x, y), IsColor(red)) << x << ", " << y;
    for (auto [x, y] : {std::pair{4, 36}, {32, 48}, {60, 60}})
        EXPECT_THAT(s.at(x, y), IsColor(green)) << x << ", " << y;
}

TEST_F(Evaluators, MapsAreKeptAndReportedThroughTheQueries)
{
    const GLdouble cubic[] = {0, 1, 4, 9};
    glMap1d(GL_MAP1_INDEX, -2.0, 2.0, 1, 4, cubic);
    glMap1d(GL_MAP1_INDEX, 0.0, 1.0, 1, 31, cubic);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    GLfloat coeff[4] = {};
    glGetMapfv(GL_MAP1_INDEX, GL_COEFF, coeff);
    EXPECT_THAT(coeff, testing::ElementsAre(0, 1, 4, 9));
    GLint domain[2] = {};
    glGetMapiv(GL_MAP1_INDEX, GL_DOMAIN, domain);
    EXPECT_THAT(domain, testing::ElementsAre(-2, 2));
}

}  // namespace

// glBegin and glEnd through the client library, on every board.
#include "kit/kit.h"

namespace {

std::vector<std::string> everyBoard()
{
    std::vector<std::string> names;
    for (const BoardSpec& b : boardList())
        names.push_back(b.name);
    return names;
}

class BeginEnd : public EveryBoard {};

TEST_P(BeginEnd, ABadModeIsAnErrorEvenInsideBeginEnd)
{
    glBegin(GL_POLYGON + 1);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glBegin(GL_TRIANGLES);
    glBegin(GL_POLYGON + 1);
    glBegin(GL_POINTS);  // silently ignored inside
    glEnd();
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Every mode, merged and unmerged, across full batches, with unfinished primitives and every
// vertex and attribute form, records no error and leaves nothing behind.
TEST_P(BeginEnd, EveryModeAndVertexFormRunsCleanly)
{
    for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
        for (int primitive = 0; primitive < 20; ++primitive) {
            glBegin(mode);
            for (int i = 0; i < 3 + primitive * 5; ++i) {
                glColor4ub(static_cast<GLubyte>(i), 0, 0, 255);
                glNormal3b(0, 0, 127);
                glTexCoord2s(static_cast<GLshort>(i), 0);
                glEdgeFlag(static_cast<GLboolean>(i & 1));
                switch (i % 3) {
                case 0:
                    glVertex2i(i, i);
                    break;
                case 1:
                    glVertex3d(i, i, 0);
                    break;
                default:
                    glVertex4f(static_cast<GLfloat>(i), 0, 0, 1);
                    break;
                }
            }
            glEnd();
        }
    }
    glRectf(0, 0, 8, 8);
    glRasterPos2i(1, 1);
    finish();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, BeginEnd, testing::ValuesIn(everyBoard()));

}  // namespace

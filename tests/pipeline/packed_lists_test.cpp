// Packed runs of a display list against the calls they were compiled from: where the list's box
// lets a lit strip take its direct path, the path's short-cuts show; where the state asks for
// what the path does not send, the list draws exactly what its calls draw.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/kit.h"

namespace {

int triangles(const std::vector<DrawnCommand>& draws)
{
    int n = 0;
    for (const DrawnCommand& d : draws)
        n += d.tag == 0x261 ? 1 : 0;
    return n;
}

// A lit strip of 140 vertices, more than a box needs, whose first triangle is a sliver narrower
// than half a pixel: the direct path skips it, the vertex-buffer road draws it. The last normal
// differs from the others.
constexpr int stripLength = 140;
constexpr GLfloat lastNormal[3] = {0, 0.6f, 0.8f};

void litStrip()
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k < stripLength; ++k) {
        const float x = k < 3 ? 10.1f + 0.1f * k : 10 + 0.35f * k;
        const float y = k == 2 ? 20.0f : k % 2 == 0 ? 10.0f : 50.0f;
        if (k == stripLength - 1)
            glNormal3fv(lastNormal);
        else
            glNormal3f(0, 0, 1);
        glVertex3f(x, y, 0);
    }
    glEnd();
}

// One directional light, an infinite viewer and a modelview with a translation (whose normal
// transform is the general 3 x 3 one): the state in which a lit strip may go direct.
class PackedLitStrip : public GLTest {
protected:
    // No alpha bits, so that alpha is not needed until the alpha test asks for it.
    AppSetup setup() const override
    {
        return {.board = "K2+setup", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(0.5f, 0, 0);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glNewList(1, GL_COMPILE);
        litStrip();
        glEndList();
    }
};

TEST_F(PackedLitStrip, TheDirectPathSkipsSliversAndLeavesTheLastNormalCurrent)
{
    litStrip();
    takeDrawn();
    litStrip();
    const std::vector<DrawnCommand> calls = takeDrawn();
    ASSERT_EQ(triangles(calls), stripLength - 2);
    glNormal3f(1, 0, 0);
    glCallList(1);
    EXPECT_EQ(triangles(takeDrawn()), stripLength - 3);
    std::array<GLfloat, 3> normal{};
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    EXPECT_EQ(normal, (std::array<GLfloat, 3>{lastNormal[0], lastNormal[1], lastNormal[2]}));

    // Out of the view the run is skipped, and still leaves its last normal current.
    glNormal3f(1, 0, 0);
    glTranslatef(100, 0, 0);
    glCallList(1);
    EXPECT_TRUE(takeDrawn().empty());
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    EXPECT_EQ(normal, (std::array<GLfloat, 3>{lastNormal[0], lastNormal[1], lastNormal[2]}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The direct path sends no alpha and no depth offset: under the alpha test or a polygon offset
// the list takes the vertex-buffer road and draws what its calls draw.
TEST_F(PackedLitStrip, AlphaAndPolygonOffsetKeepTheListToItsCalls)
{
    struct Case {
        const char* name;
        std::function<void()> on, off;
    };
    const Case cases[] = {
        {"alpha test",
         [] {
             glEnable(GL_ALPHA_TEST);
             glAlphaFunc(GL_GREATER, 0.25f);
         },
         [] { glDisable(GL_ALPHA_TEST); }},
        {"polygon offset",
         [] {
             glEnable(GL_POLYGON_OFFSET_FILL);
             glPolygonOffset(1, 64);
         },
         [] { glDisable(GL_POLYGON_OFFSET_FILL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.on();
        litStrip();
        takeDrawn();
        litStrip();
        const std::vector<DrawnCommand> calls = takeDrawn();
        ASSERT_EQ(triangles(calls), stripLength - 2);
        glCallList(1);
        EXPECT_EQ(takeDrawn(), calls);
        c.off();
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

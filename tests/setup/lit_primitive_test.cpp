// Lit primitives on boards whose rasteriser takes the set-up packets: the default light and
// material give (model ambient 0.2 x material ambient 0.2) + material diffuse 0.8 x light diffuse 1
// x n.l, a grey of 0.84 for a normal facing the light.
#include <vector>

#include "kit/kit.h"

namespace {

struct LitCase {
    const char* board;
    ColorForm format;
    std::vector<std::pair<std::string, DWORD>> options = {};
};

class LitOnSetupPackets : public GLTest, public testing::WithParamInterface<LitCase> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam().board,
                .pixelFormat = {.color = GetParam().format},
                .options = GetParam().options};
    }
    // A grey of one lit value; a format without alpha bits reads alpha as 0.
    Rgba grey(double v) const
    {
        const float f = static_cast<float>(v);
        return {f, f, f, GetParam().format == ColorForm::Rgb888 ? 0.0f : 1.0f};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }
};

TEST_P(LitOnSetupPackets, SmoothTriangleFacingTheLightIsAmbientPlusDiffuse)
{
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(8, 56);
    glEnd();
    finish();
    EXPECT_THAT(backBuffer().at(20, 20), IsColor(grey(0.2 * 0.2 + 0.8)));
}

// Every filled mode, each over the square (8, 8) .. (56, 56).
TEST_P(LitOnSetupPackets, EveryFilledModeFacingTheLightIsAmbientPlusDiffuse)
{
    struct Mode {
        GLenum mode;
        std::vector<std::pair<float, float>> vertices;
    };
    const Mode modes[] = {
        {GL_TRIANGLE_STRIP, {{8, 8}, {8, 56}, {56, 8}, {56, 56}}},
        {GL_QUADS, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}},
        {GL_QUAD_STRIP, {{8, 8}, {8, 56}, {32, 8}, {32, 56}, {56, 8}, {56, 56}}},
        {GL_POLYGON, {{8, 8}, {56, 8}, {56, 56}, {32, 60}, {8, 56}}},
        {GL_TRIANGLE_FAN, {{32, 32}, {8, 8}, {56, 8}, {56, 56}, {8, 56}, {8, 8}}},
    };
    for (GLenum shade : {GL_SMOOTH, GL_FLAT}) {
        glShadeModel(shade);
        for (const Mode& m : modes) {
            glClear(GL_COLOR_BUFFER_BIT);
            glBegin(m.mode);
            glNormal3f(0, 0, 1);
            for (auto [x, y] : m.vertices)
                glVertex2f(x, y);
            glEnd();
            finish();
            const Screen s = backBuffer();
            for (auto [x, y] : {std::pair{12, 12}, {52, 12}, {52, 52}, {12, 52}, {30, 34}})
                EXPECT_THAT(s.at(x, y), IsColor(grey(0.2 * 0.2 + 0.8)))
                    << "mode " << m.mode << " shade " << shade << " at " << x << ", " << y;
        }
    }
}

TEST_P(LitOnSetupPackets, NormalAtAnAngleScalesTheDiffuse)
{
    // n.l = cos 60 = 0.5 for a unit normal tilted 60 degrees from the light's direction (0, 0, 1).
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3f(0.8660254f, 0, 0.5f);
    glVertex2f(8, 8);
    glVertex2f(8, 56);
    glVertex2f(56, 8);
    glVertex2f(56, 56);
    glEnd();
    finish();
    EXPECT_THAT(backBuffer().at(30, 30), IsColor(grey(0.2 * 0.2 + 0.8 * 0.5)));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LitOnSetupPackets,
    testing::Values(LitCase{"VESTRANE2", ColorForm::Rgb888}, LitCase{"VESTRANE2", ColorForm{}},
                    LitCase{"K2+setup", ColorForm::Rgb888},
                    LitCase{"VESTRANE4", ColorForm::Rgb888, {{"OpenGL.V3DisableHostIn", 1}}}),
    [](const testing::TestParamInfo<LitCase>& info) {
        std::string name = testNameOf(info.param.board);
        return name + "_" + std::to_string(info.index);
    });

}  // namespace

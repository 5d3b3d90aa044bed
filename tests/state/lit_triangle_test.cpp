// Lit triangles an application draws: the colours of the default light and material on screen,
// through the batch lighting procedures the state picks.
#include "kit/kit.h"

namespace {

class LitTriangle : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }
    BoardColor drawAndRead(float nz)
    {
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 0, nz);
        glVertex2f(8, 8);
        glVertex2f(56, 8);
        glVertex2f(8, 56);
        glEnd();
        finish();
        return backBuffer().at(20, 20);
    }
};

// A grey of one lit value.
Rgba grey(double v)
{
    const float f = static_cast<float>(v);
    return {f, f, f};
}

TEST_F(LitTriangle, TheDefaultLightFacingTheNormalGivesAmbientPlusDiffuse)
{
    EXPECT_THAT(drawAndRead(1.0f), IsColor(grey(0.2 * 0.2 + 0.8)));
}

TEST_F(LitTriangle, ANormalFacingAwayGetsTheSceneColourOnly)
{
    EXPECT_THAT(drawAndRead(-1.0f), IsColor(grey(0.2 * 0.2)));
}

TEST_F(LitTriangle, ARotatedModelviewTurnsTheNormalAwayFromALightGivenBefore)
{
    // The light stays where it was given; the half turn about x points the normal away.
    glTranslatef(0, 64, 0);
    glRotatef(180, 1, 0, 0);
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(8, 56);
    glEnd();
    finish();
    EXPECT_THAT(backBuffer().at(20, 64 - 20), IsColor(grey(0.2 * 0.2)));

    // A light given under the same modelview turns with it.
    const float overhead[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, overhead);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(8, 56);
    glEnd();
    finish();
    EXPECT_THAT(backBuffer().at(20, 64 - 20), IsColor(grey(0.2 * 0.2 + 0.8)));
}

TEST_F(LitTriangle, AMaterialBetweenVerticesLightsTheEarlierOnesWithTheOldMaterial)
{
    const float blue[4] = {0, 0, 1, 1};
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    glVertex2f(8, 8);
    glVertex2f(30, 8);
    glVertex2f(8, 30);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    glVertex2f(34, 34);
    glVertex2f(56, 34);
    glVertex2f(34, 56);
    glEnd();
    finish();
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(12, 12), IsColor(grey(0.2 * 0.2 + 0.8)));
    EXPECT_THAT(s.at(38, 38), IsColor((Rgba{0.04f, 0.04f, 1.0f})));
}

TEST_F(LitTriangle, ColourMaterialTakesTheVertexColourForAmbientAndDiffuse)
{
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1, 0, 0);
    // (model ambient 0.2 + light ambient 0) x 1 + 1 x light diffuse 1 x 1, clamped to 1.
    EXPECT_THAT(drawAndRead(1.0f), IsColor(red));
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 0.5f, 0);
    EXPECT_THAT(drawAndRead(1.0f), IsColor((Rgba{0, 0.2f * 0.5f + 0.5f, 0})));
}

// Colour material keeps only the highest light's ambient in the ambient term that the
// several-light procedures read; turning it off brings both lights' ambient back. Lights 0 and 1
// have no diffuse or specular and an ambient of 0.25 each, the scene has none, and the tracked
// white stays the material's ambient.
TEST_F(LitTriangle, DisablingColourMaterialBringsBackEveryLightsAmbient)
{
    const float none[4] = {0, 0, 0, 1};
    const float quarter[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, quarter);
        glLightfv(light, GL_DIFFUSE, none);
        glLightfv(light, GL_SPECULAR, none);
    }
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1, 1, 1);
    EXPECT_THAT(drawAndRead(1.0f), IsColor(grey(0.5)));
    glDisable(GL_COLOR_MATERIAL);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(drawAndRead(1.0f), IsColor(grey(0.5)));
}

TEST_F(LitTriangle, TwoSidedLightingLightsTheBackWithTheNegatedNormal)
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    const float back[4] = {0, 0, 1, 1};
    glMaterialfv(GL_BACK, GL_DIFFUSE, back);
    // Clockwise on screen: the back face shows, its normal points away from the light.
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, -1);
    glVertex2f(8, 8);
    glVertex2f(8, 56);
    glVertex2f(56, 8);
    glEnd();
    finish();
    EXPECT_THAT(backBuffer().at(20, 20), IsColor((Rgba{0.04f, 0.04f, 0.04f + 1.0f})));
}

}  // namespace

namespace {

// Colour-index lighting: the index runs from the ambient to the diffuse index with the diffuse
// term, and to the specular index with the specular one.
class LitIndexTriangle : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2+setup",
                .pixelFormat = {.color = ColorForm::Index8, .doubleBuffer = false}};
    }
    uint32_t drawAndRead(float nz)
    {
        pixelProjection();
        glClearIndex(0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 0, nz);
        glVertex2f(8, 8);
        glVertex2f(56, 8);
        glVertex2f(8, 56);
        glEnd();
        finish();
        return screen().word(20, 20) & 0xff;
    }
};

TEST_F(LitIndexTriangle, TheIndexRunsFromAmbientToDiffuse)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float indexes[3] = {2, 5, 9};  // ambient, diffuse, specular
    glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, indexes);
    const float none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    EXPECT_EQ(drawAndRead(1.0f), 5u);
    EXPECT_EQ(drawAndRead(-1.0f), 2u);
    // With the light's specular back, n . h = 1 puts the index at the specular one.
    const float white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    EXPECT_EQ(drawAndRead(1.0f), 9u);
}

}  // namespace

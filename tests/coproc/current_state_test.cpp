// Current values, raster position and materials on a coprocessor board: what the coprocessor set
// on its own (list packets, colour material) reaches the queries and the attribute stack, a
// normal still held back reaches the coprocessor first, and while the host lights the context
// keeps the application's colour and normal.
#include <functional>

#include "coproc/orbex_words.h"

namespace {

using namespace orbex_test;

class OrbexCurrentState : public OrbexTest {
protected:
    static std::vector<GLfloat> get(GLenum pname, int n)
    {
        std::vector<GLfloat> v(static_cast<size_t>(n), -7.0f);
        glGetFloatv(pname, v.data());
        return v;
    }
    static std::vector<GLfloat> material(GLenum face, GLenum pname, int n = 4)
    {
        std::vector<GLfloat> v(static_cast<size_t>(n), -7.0f);
        glGetMaterialfv(face, pname, v.data());
        return v;
    }
};

using Floats = std::vector<GLfloat>;

// An array batch goes to the coprocessor as it stands; the coprocessor's current values are then
// the last element's, and the queries read them back.
TEST_F(OrbexCurrentState, QueriesReturnWhatAnArrayBatchLeftInTheCoprocessor)
{
    const GLfloat vertices[9] = {0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0};
    const GLfloat colours[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0.25f, 0.5f, 0.75f, 0.125f};
    const GLfloat normals[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const GLfloat coords[6] = {0, 0, 1, 1, 0.5f, 0.25f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_FLOAT, 0, colours);
    glNormalPointer(GL_FLOAT, 0, normals);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(get(GL_CURRENT_COLOR, 4), (Floats{0.25f, 0.5f, 0.75f, 0.125f}));
    EXPECT_EQ(get(GL_CURRENT_NORMAL, 3), (Floats{0, 1, 0}));
    EXPECT_EQ(get(GL_CURRENT_TEXTURE_COORDS, 4), (Floats{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The application's own calls give the same answers, and a query between two of them changes
// nothing the coprocessor then receives.
TEST_F(OrbexCurrentState, QueriesAfterAttributeCallsReturnTheirValues)
{
    glColor3ub(255, 0, 51);
    glTexCoord2f(3.0f, -1.0f);
    glNormal3f(0.0f, 0.0f, -1.0f);
    glEdgeFlag(GL_FALSE);
    EXPECT_EQ(get(GL_CURRENT_COLOR, 4), (Floats{1.0f, 0.0f, 0.2f, 1.0f}));
    EXPECT_EQ(get(GL_CURRENT_TEXTURE_COORDS, 4), (Floats{3.0f, -1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(get(GL_CURRENT_NORMAL, 3), (Floats{0, 0, -1}));
    GLboolean edge = GL_TRUE;
    glGetBooleanv(GL_EDGE_FLAG, &edge);
    EXPECT_EQ(edge, GL_FALSE);
    glEdgeFlag(GL_TRUE);
    glGetBooleanv(GL_EDGE_FLAG, &edge);
    EXPECT_EQ(edge, GL_TRUE);
}

// glNormal only stores the normal. A query of anything else must not bring the old normal back
// over it: the read-back sends the held normal first, so the coprocessor has it too.
TEST_F(OrbexCurrentState, AHeldNormalGoesOutBeforeTheReadBack)
{
    glNormal3f(1.0f, 0.0f, 0.0f);
    simClearKernelLogs();
    EXPECT_EQ(get(GL_CURRENT_COLOR, 4), (Floats{1, 1, 1, 1}));
    const Words w = stream();
    const Words normal = {0x00078300, bits(0.0f), bits(0.0f), bits(1.0f)};
    EXPECT_NE(std::search(w.begin(), w.end(), normal.begin(), normal.end()), w.end());
    EXPECT_EQ(get(GL_CURRENT_NORMAL, 3), (Floats{1, 0, 0}));
    // Sent once: the next vertex does not send it again.
    simClearKernelLogs();
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    const Words v = stream();
    EXPECT_EQ(countOf(v, 0x00078300), 0u);
    EXPECT_EQ(countOf(v, 0x58778300), 0u);
}

// The raster position takes the current colour and texture coordinate, as the coprocessor computed
// them; a position outside the view is not valid, and the old values stay.
TEST_F(OrbexCurrentState, RasterValuesComeFromTheCoprocessor)
{
    glColor4f(0.5f, 0.25f, 1.0f, 0.75f);
    glTexCoord4f(0.125f, 0.375f, 0.0f, 1.0f);
    glRasterPos3f(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(get(GL_CURRENT_RASTER_COLOR, 4), (Floats{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(get(GL_CURRENT_RASTER_TEXTURE_COORDS, 4), (Floats{0.125f, 0.375f, 0.0f, 1.0f}));
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_EQ(valid, GL_TRUE);
    // The window is 64 x 64 by default and the transforms are the identity: the centre.
    const Floats p = get(GL_CURRENT_RASTER_POSITION, 4);
    EXPECT_NEAR(p[0], 32.0f, 1e-3f);
    EXPECT_NEAR(p[1], 32.0f, 1e-3f);
    EXPECT_NEAR(p[2], 0.5f, 1e-3f);
    EXPECT_NEAR(p[3], 1.0f, 1e-6f);
    glRasterPos3f(0.0f, 0.0f, 2.0f);  // behind the far plane
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_EQ(valid, GL_FALSE);
}

// Colour material changes the materials in the coprocessor alone. The query reads them back: the
// tracked parameter of the tracked face only, with the alphas that are not in the block kept.
TEST_F(OrbexCurrentState, MaterialQueriesSeeColourMaterial)
{
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(0.25f, 0.5f, 0.75f, 0.625f);
    EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (Floats{0.25f, 0.5f, 0.75f, 0.625f}));
    EXPECT_EQ(material(GL_FRONT, GL_AMBIENT), (Floats{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(material(GL_BACK, GL_DIFFUSE), (Floats{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(material(GL_BACK, GL_AMBIENT), (Floats{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(material(GL_FRONT, GL_SPECULAR), (Floats{0, 0, 0, 1}));
    // Still tracking: the next colour shows as well.
    glColor3f(1.0f, 0.0f, 0.5f);
    EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (Floats{1.0f, 0.0f, 0.5f, 1.0f}));
    // The emission is tracked by the back face after a switch; the front keeps its last colour.
    glColorMaterial(GL_BACK, GL_EMISSION);
    glColor3f(0.0f, 0.75f, 0.0f);
    EXPECT_EQ(material(GL_BACK, GL_EMISSION), (Floats{0.0f, 0.75f, 0.0f, 1.0f}));
    EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (Floats{1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Shininess comes back as sixteenths from two fields of one word: 128 is sent as 2047.
TEST_F(OrbexCurrentState, ShininessReadsBackInSixteenths)
{
    glEnable(GL_COLOR_MATERIAL);  // the materials are now the coprocessor's
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glMaterialf(GL_BACK, GL_SHININESS, 10.53f);
    EXPECT_EQ(material(GL_FRONT, GL_SHININESS, 1), (Floats{127.9375f}));
    EXPECT_EQ(material(GL_BACK, GL_SHININESS, 1), (Floats{10.5f}));
    GLint i = -1;
    glGetMaterialiv(GL_FRONT, GL_SHININESS, &i);
    EXPECT_EQ(i, 127);
}

// Once colour material is off, one read-back is enough: the context's materials hold until the
// next change.
TEST_F(OrbexCurrentState, MaterialsReadBackOnceAfterColourMaterial)
{
    glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(0.5f, 0.25f, 0.125f, 0.0f);
    glDisable(GL_COLOR_MATERIAL);
    simClearKernelLogs();
    EXPECT_EQ(material(GL_FRONT, GL_EMISSION), (Floats{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(material(GL_BACK, GL_EMISSION), (Floats{0.5f, 0.25f, 0.125f, 1.0f}));
    finish();
    EXPECT_EQ(simKernelRequestCount(0x12e), 1u);
}

// Pushing the lighting group reads the materials back, so a pop restores what colour material had
// made of them; an enable pop uploads the materials again without undoing colour material.
TEST_F(OrbexCurrentState, PopsKeepWhatColourMaterialSet)
{
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);

    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_COLOR_MATERIAL);
    simClearKernelLogs();
    glPopAttrib();
    const Words w = stream();
    const size_t at = std::find(w.begin(), w.end(), 0x3fff8510u) - w.begin();
    ASSERT_LT(at + 8, w.size());
    // Ambient r, g, b, then diffuse r, g, b, a.
    EXPECT_EQ(slice(w, at + 1, 7), (Words{bits(0.2f), bits(0.2f), bits(0.2f), bits(0.25f),
                                          bits(0.5f), bits(0.75f), bits(1.0f)}));

    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_COLOR_MATERIAL);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
    glPopAttrib();
    EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (Floats{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(material(GL_BACK, GL_DIFFUSE), (Floats{0.25f, 0.5f, 0.75f, 1.0f}));
}

// A pop that leaves colour material on hands the materials back to the coprocessor: later colours
// change them there, and the queries read them back.
TEST_F(OrbexCurrentState, ColourMaterialLeftOnByAPopStillReachesTheQueries)
{
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    for (const GLbitfield group : {GLbitfield(GL_LIGHTING_BIT), GLbitfield(GL_ENABLE_BIT)}) {
        glDisable(GL_COLOR_MATERIAL);
        glMaterialf(GL_FRONT, GL_SHININESS, 3.0f);  // the context's materials are the newest
        glEnable(GL_COLOR_MATERIAL);
        glPushAttrib(group);
        glPopAttrib();
        const GLfloat c = group == GL_LIGHTING_BIT ? 0.25f : 0.75f;
        glColor4f(c, 0.5f, 0.125f, 1.0f);
        EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (Floats{c, 0.5f, 0.125f, 1.0f})) << group;
    }
}

// While the host lights, the coprocessor's current colour is the last lit one: the queries give
// the application's colour and normal, and lighting stays on the host.
class OrbexHostLitState : public MachineTest {
protected:
    void begin(const std::function<void()>& before = {})
    {
        start({.board = "K3+orbex", .current = false});
        simSetDmaSubBuffers(8);
        context_ = createContext();
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context_));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (before)
            before();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glBegin(GL_POINTS);  // arms the balance
        glEnd();
        finish();
        simClearKernelLogs();
    }
    static void pointsAtDepth(uint32_t depth, int count = 6000)
    {
        simSetQueueDepth(depth);
        for (int i = 0; i < count; ++i)
            glVertex3f(0.25f, 0.5f, 0.0f);
    }
    // The lit colour words of the host's vertices, from the submitted stream.
    static std::vector<Words> hostLitColours()
    {
        const Words w = stream();
        std::vector<Words> lit;
        for (size_t k = 0; k + 5 <= w.size(); ++k)
            if (w[k] == 0x9cb88300u)
                lit.push_back(slice(w, k + 1, 4));  // a, b, g, r
        return lit;
    }
    HGLRC context_ = nullptr;
};

TEST_F(OrbexHostLitState, QueriesKeepTheApplicationsColourAndNormal)
{
    begin();
    glColor4f(0.125f, 0.25f, 0.375f, 0.5f);
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    // No finish before the queries: a flush would give lighting back.
    Floats colour(4), normal(3);
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    EXPECT_EQ(colour, (Floats{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_EQ(normal, (Floats{0, 1, 0}));
    // Still on the host: the last points are lit there, with the normal given.
    glBegin(GL_POINTS);
    pointsAtDepth(5, 10);
    glEnd();
    const Words w = stream();
    simSetQueueDepth(0);
    const auto last = std::find(w.rbegin(), w.rend(), 0x9cb88300u);
    ASSERT_NE(last, w.rend());
    EXPECT_EQ(std::find(w.rbegin(), last, 0x58008300u), last);
    const Words c(last.base(), last.base() + 4);  // a, b, g, r
    // The normal is at right angles to light 0: the scene colour 0.2 x 0.2 alone, alpha 1.
    EXPECT_EQ(c[0], bits(1.0f));
    for (size_t k = 1; k < 4; ++k)
        EXPECT_NEAR(std::bit_cast<float>(c[k]), 0.04f, 1e-4f);
}

// Lights and materials set before the balance arms light the host's vertices as they light the
// coprocessor's: 0.04 from the scene plus light 0's diffuse 0.5 x 0.8 in red.
TEST_F(OrbexHostLitState, HostLightingUsesTheStateSetBeforeArming)
{
    begin([] {
        const GLfloat diffuse[4] = {0.5f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    });
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glEnd();
    const std::vector<Words> lit = hostLitColours();
    ASSERT_FALSE(lit.empty());
    const Words& c = lit.back();
    EXPECT_EQ(c[0], bits(1.0f));
    EXPECT_NEAR(std::bit_cast<float>(c[3]), 0.44f, 1e-4f);
    EXPECT_NEAR(std::bit_cast<float>(c[2]), 0.04f, 1e-4f);
    EXPECT_NEAR(std::bit_cast<float>(c[1]), 0.04f, 1e-4f);
    simSetQueueDepth(0);
}

}  // namespace

// The lighting balance on a board with the geometry coprocessor: lighting moves to the host while
// the kernel reports a deep queue and comes back once it drains, as submitted words.
#include <algorithm>
#include <bit>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

float value(uint32_t w) { return std::bit_cast<float>(w); }

// Where in the stream the coprocessor's lighting was switched: the position of each 676 write
// and whether it switched lighting on.
struct Switch {
    size_t at;
    bool on;
};

class LightingBalance : public MachineTest {
protected:
    void begin(uint32_t subBuffers)
    {
        start({.board = "K3+orbex", .current = false});
        simSetDmaSubBuffers(subBuffers);
        context_ = createContext();
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context_));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glBegin(GL_POINTS);  // the model-space check arms the balance here
        glEnd();
        finish();
        simClearKernelLogs();
    }
    // Enough points to fill a few sub-buffers, each submit reporting the depth.
    static void pointsAtDepth(uint32_t depth, int count = 6000)
    {
        simSetQueueDepth(depth);
        for (int i = 0; i < count; ++i)
            glVertex3f(0.25f, 0.5f, 0.0f);
    }
    static std::vector<Switch> switches(const Words& w)
    {
        std::vector<Switch> s;
        for (size_t k = 0; k + 3 < w.size(); ++k)
            if (w[k] == 676 && w[k + 2] == 678)
                s.push_back({k, (w[k + 1] & 1) != 0});
        return s;
    }
    HGLRC context_ = nullptr;
};

TEST_F(LightingBalance, DeepQueueMovesLightingToTheHostAndADrainedOneBack)
{
    begin(8);
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    pointsAtDepth(6);
    pointsAtDepth(5);
    pointsAtDepth(4);
    glEnd();
    const Words w = stream();
    const std::vector<Switch> s = switches(w);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FALSE(s[0].on);
    EXPECT_TRUE(s[1].on);
    EXPECT_EQ((w[s[0].at + 3] & 1), 0u);
    EXPECT_EQ((w[s[1].at + 3] & 1), 1u);
    // Host-lit vertices: scene colour 0.04 plus light 0's diffuse 0.8, alpha 1, w 1.
    auto lit = std::find(w.begin() + static_cast<std::ptrdiff_t>(s[0].at), w.end(), 0x9cb88300u);
    ASSERT_LT(lit + 9, w.end());
    EXPECT_EQ(lit[1], bits(1.0f));
    for (int k = 2; k <= 4; ++k)
        EXPECT_NEAR(value(lit[k]), 0.84f, 1e-4);
    EXPECT_EQ(Words(lit + 5, lit + 9), (Words{bits(1.0f), bits(0.0f), bits(0.5f), bits(0.25f)}));
    const auto hostLit = std::count(w.begin() + static_cast<std::ptrdiff_t>(s[0].at),
                                    w.begin() + static_cast<std::ptrdiff_t>(s[1].at), 0x9cb88300u);
    EXPECT_GT(hostLit, 6000);
    EXPECT_EQ(std::count(w.begin() + static_cast<std::ptrdiff_t>(s[1].at), w.end(), 0x9cb88300u),
              0);
    // Giving back first restores the coprocessor's current colour, the default white.
    EXPECT_EQ(Words(w.begin() + static_cast<std::ptrdiff_t>(s[1].at) - 5,
                    w.begin() + static_cast<std::ptrdiff_t>(s[1].at)),
              (Words{0x00b88300, bits(1), bits(1), bits(1), bits(1)}));
}

TEST_F(LightingBalance, FewerThanEightSubBuffersNeverSwitch)
{
    begin(7);
    glBegin(GL_POINTS);
    pointsAtDepth(7);
    glEnd();
    EXPECT_TRUE(switches(stream()).empty());
}

// An array batch is written straight into the buffer, past the host lighting: lighting comes back
// before it and does not move again until the batch is written, however deep the queue.
TEST_F(LightingBalance, ArrayBatchesAreLitByTheCoprocessor)
{
    begin(8);
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glEnd();
    std::vector<GLfloat> v(3 * 8000, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glDrawArrays(GL_POINTS, 0, 8000);
    const Words w = stream();
    const std::vector<Switch> s = switches(w);
    ASSERT_GE(s.size(), 2u);
    EXPECT_FALSE(s[0].on);
    EXPECT_TRUE(s[1].on);
    // The batch's Begin comes after the give-back, and no switch falls inside the batch.
    auto begin = std::find(w.begin() + static_cast<std::ptrdiff_t>(s[1].at), w.end(), 690u);
    ASSERT_NE(begin, w.end());
    const auto end = std::find(begin, w.end(), 691u);
    ASSERT_NE(end, w.end());
    for (const Switch& x : s)
        EXPECT_FALSE(x.at > static_cast<size_t>(begin - w.begin()) &&
                     x.at < static_cast<size_t>(end - w.begin()));
    EXPECT_GT(std::count(begin, end, 0x58008300u), 7999);
}

// A pop that restores colour material breaks a condition of the balance: it is disarmed, and a
// deep queue moves nothing to the host any more.
TEST_F(LightingBalance, PopThatRestoresColourMaterialDisarms)
{
    begin(8);
    glEnable(GL_COLOR_MATERIAL);
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_COLOR_MATERIAL);
    glLoadIdentity();
    glBegin(GL_POINTS);  // armed here at the latest, colour material being off
    glEnd();
    glPopAttrib();  // colour material is on again
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(6);
    glEnd();
    EXPECT_TRUE(switches(stream()).empty());
}

// A modelview pop back to an entry whose inverse is known but that cannot light in object space
// (an uneven scale) breaks a condition of the balance: it is disarmed there, although no later
// call analyses that matrix again.
TEST_F(LightingBalance, ModelviewPopToAnUnevenScaleDisarms)
{
    begin(8);
    glScalef(1, 2, 1);
    glBegin(GL_POINTS);  // its inverse is computed here; the balance is let go
    glEnd();
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_POINTS);  // armed again under the identity
    glEnd();
    glPopMatrix();
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(6);
    glEnd();
    EXPECT_TRUE(switches(stream()).empty());
}

// The host lights in object space with light data derived for the modelview on top. A pop back
// to an entry whose inverse is kept brings no new analysis, so the pop itself must derive them
// again: light 0 shines along +z onto the default normal (0, 0, 1) under the restored identity,
// so a host-lit vertex is the scene colour 0.04 plus light 0's diffuse 0.8. With the rotated
// entry's data it would get no diffuse at all.
struct PopCase {
    const char* name;
    bool hostLightsAtThePop;
};

void PrintTo(const PopCase& c, std::ostream* os) { *os << c.name; }

class ModelviewPop : public LightingBalance, public testing::WithParamInterface<PopCase> {};

const PopCase popCases[] = {
    {"PopBeforeTheQueueBacksUp", false},
    {"PopWhileTheHostLights", true},
};

TEST_P(ModelviewPop, HostLightsWithTheRestoredMatrix)
{
    begin(8);
    if (GetParam().hostLightsAtThePop) {
        glBegin(GL_POINTS);
        pointsAtDepth(5);
        glEnd();
    }
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    glBegin(GL_POINTS);  // the rotated entry is analysed, its light data derived
    glVertex3f(0.25f, 0.5f, 0.0f);
    glEnd();
    glPopMatrix();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(5, GetParam().hostLightsAtThePop ? 100 : 6000);
    glEnd();
    const Words w = stream();
    auto lit = std::find(w.rbegin(), w.rend(), 0x9cb88300u);
    ASSERT_NE(lit, w.rend());
    const auto at = lit.base() - 1;
    ASSERT_LT(at + 9, w.end() + 1);
    for (int k = 2; k <= 4; ++k)
        EXPECT_NEAR(value(at[k]), 0.84f, 1e-4) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelviewPop, testing::ValuesIn(popCases),
                         [](const testing::TestParamInfo<PopCase>& i) {
                             return std::string(i.param.name);
                         });

// While the host lights, a restore of the lighting group must not switch the coprocessor's
// lighting back on behind the host's back.
TEST_F(LightingBalance, PopWhileTheHostLightsKeepsTheCoprocessorsLightingOff)
{
    begin(8);
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glEnd();
    glPushAttrib(GL_LIGHTING_BIT);
    glPopAttrib();
    glBegin(GL_POINTS);
    pointsAtDepth(5, 100);
    glEnd();
    simSetQueueDepth(0);
    const Words w = stream();
    const std::vector<Switch> s = switches(w);
    ASSERT_FALSE(s.empty());
    EXPECT_FALSE(s[0].on);
    // Every 676 write before the first vertex after the pop keeps bit 0 clear.
    size_t lastHostLit = 0;
    for (size_t k = 0; k < w.size(); ++k)
        if (w[k] == 0x9cb88300u)
            lastHostLit = k;
    for (size_t k = 0; k + 1 < lastHostLit; ++k)
        if (w[k] == 676) {
            EXPECT_EQ(w[k + 1] & 1, 0u) << "at word " << k;
        }
}

// The balance arms with the materials that are newest: the coprocessor's after colour material
// changed them there, the context's right after a pop restored them. Host-lit vertices show which
// it took: light 0 adds its diffuse (white) times the material's diffuse to the scene colour.
struct ArmingMaterialCase {
    const char* name;
    void (*arrange)();
    float lit[3];
};

void PrintTo(const ArmingMaterialCase& c, std::ostream* os) { *os << c.name; }

class ArmingMaterials : public LightingBalance,
                        public testing::WithParamInterface<ArmingMaterialCase> {};

const ArmingMaterialCase armingMaterialCases[] = {
    // Restored diffuse (0.2, 0.4, 0.6); scene colour 0.2 x the default ambient 0.2.
    {"PopThatArmsKeepsTheRestoredMaterial",
     [] {
         const GLfloat restored[4] = {0.2f, 0.4f, 0.6f, 1.0f};
         const GLfloat later[4] = {0.9f, 0.1f, 0.3f, 1.0f};
         glMaterialfv(GL_FRONT, GL_DIFFUSE, restored);
         glPushAttrib(GL_LIGHTING_BIT);
         glDisable(GL_LIGHT1);  // one light: disarmed
         glMaterialfv(GL_FRONT, GL_DIFFUSE, later);
         glPopAttrib();  // two lights again: armed
     },
     {0.04f + 0.2f, 0.04f + 0.4f, 0.04f + 0.6f}},
    // Colour material made ambient and diffuse (0.5, 0.25, 0.125) in the coprocessor alone;
    // scene colour 0.2 x that ambient.
    {"ArmingAfterColourMaterialTakesTheCoprocessorsMaterial",
     [] {
         glEnable(GL_COLOR_MATERIAL);  // disarmed
         glBegin(GL_POINTS);
         glColor3f(0.5f, 0.25f, 0.125f);
         glVertex3f(0.25f, 0.5f, 0.0f);
         glEnd();
         glDisable(GL_COLOR_MATERIAL);
         glEnable(GL_LIGHT2);  // armed again
     },
     {0.1f + 0.5f, 0.05f + 0.25f, 0.025f + 0.125f}},
};

TEST_P(ArmingMaterials, HostLightsWithTheNewestMaterial)
{
    begin(8);
    GetParam().arrange();
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glEnd();
    const Words w = stream();
    auto lit = std::find(w.begin(), w.end(), 0x9cb88300u);
    ASSERT_LT(lit + 9, w.end());
    EXPECT_NEAR(value(lit[4]), GetParam().lit[0], 1e-4);
    EXPECT_NEAR(value(lit[3]), GetParam().lit[1], 1e-4);
    EXPECT_NEAR(value(lit[2]), GetParam().lit[2], 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmingMaterials, testing::ValuesIn(armingMaterialCases),
                         [](const testing::TestParamInfo<ArmingMaterialCase>& i) {
                             return std::string(i.param.name);
                         });

// States in which the balance must stay disarmed: a deep queue then moves nothing to the host.
struct DisarmedCase {
    const char* name;
    void (*arrange)();
};

void PrintTo(const DisarmedCase& c, std::ostream* os) { *os << c.name; }

class StaysDisarmed : public LightingBalance, public testing::WithParamInterface<DisarmedCase> {};

const DisarmedCase disarmedCases[] = {
    // Switching a light off only ever disarms; it does not arm a balance colour material let go.
    {"LightSwitchedOffDoesNotArm",
     [] {
         glEnable(GL_LIGHT2);
         glEnable(GL_COLOR_MATERIAL);
         glDisable(GL_COLOR_MATERIAL);
         glDisable(GL_LIGHT2);  // lights 0 and 1 stay on
     }},
    // A pop of the enable group that switches lighting off disarms.
    {"EnablePopThatSwitchesLightingOffDisarms",
     [] {
         glDisable(GL_LIGHTING);
         glPushAttrib(GL_ENABLE_BIT);
         glEnable(GL_LIGHTING);  // armed again
         glPopAttrib();
     }},
};

TEST_P(StaysDisarmed, DeepQueueMovesNothing)
{
    begin(8);
    GetParam().arrange();
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(6);
    glEnd();
    const Words w = stream();
    EXPECT_TRUE(switches(w).empty());
    EXPECT_EQ(std::count(w.begin(), w.end(), 0x9cb88300u), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaysDisarmed, testing::ValuesIn(disarmedCases),
                         [](const testing::TestParamInfo<DisarmedCase>& i) {
                             return std::string(i.param.name);
                         });

// A context armed before it took a shared name space can replay a compiled draw while the host
// lights. The draw's packets carry no normal, so the normal given meanwhile must reach the
// coprocessor after lighting is handed back, which marks it pending again.
TEST_F(LightingBalance, ReplayedBlockDrawGetsTheNormalAfterLightingComesBack)
{
    start({.board = "K3+orbex", .current = false});
    simSetDmaSubBuffers(8);
    HGLRC lists = createContext();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, lists));
    std::vector<GLfloat> v(3 * 1000, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glNewList(1, GL_COMPILE);
    glDrawArrays(GL_POINTS, 0, 1000);
    glEndList();
    finish();

    context_ = createContext();
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context_));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glBegin(GL_POINTS);  // armed here
    glEnd();
    ASSERT_TRUE(wglShareLists(lists, context_));
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    pointsAtDepth(5);
    glEnd();
    glNormal3f(0.0f, 1.0f, 0.0f);
    glCallList(1);
    const Words w = stream();
    const auto nested = std::find(w.begin(), w.end(), 1328u);
    ASSERT_NE(nested, w.end());
    const std::vector<Switch> s = switches(Words(w.begin(), nested));
    ASSERT_FALSE(s.empty());
    ASSERT_TRUE(s.back().on);
    const Words normal = {0x00078300u, bits(0.0f), bits(1.0f), bits(0.0f)};
    EXPECT_NE(std::search(w.begin() + static_cast<std::ptrdiff_t>(s.back().at), nested,
                          normal.begin(), normal.end()),
              nested);
}

}  // namespace

// The light, light-model and material calls: their argument checks, what they store, and what
// they do inside a primitive.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <gmock/gmock.h>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "state/lighting.h"

using testing::ElementsAre;

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// One scalar call and its outcome. GL_NO_ERROR as the error means that the value must then be
// found in the light.
struct LightCase {
    const char* name;
    GLenum light, pname;
    float value;
    GLenum error;
};

class LightCalls : public LightUnit, public testing::WithParamInterface<LightCase> {};

// Names other than the first four fall to the quadratic attenuation, so this is for accepted
// scalar names; the test returns before it when a call was refused.
float scalarOf(const LightState& l, GLenum pname)
{
    switch (pname) {
    case GL_SPOT_EXPONENT:
        return l.spotExponent;
    case GL_SPOT_CUTOFF:
        return l.spotCutoff;
    case GL_CONSTANT_ATTENUATION:
        return l.constantAttenuation;
    case GL_LINEAR_ATTENUATION:
        return l.linearAttenuation;
    default:
        return l.quadraticAttenuation;
    }
}

// A refused call leaves every word of the light as it was, so the words are compared (a float
// compare would take -0 for 0); every byte belongs to a field, as the size says.
static_assert(sizeof(LightState) == sizeof(float) * (6 * 4 + 5));

TEST_P(LightCalls, FloatFormChecksThenStores)
{
    const LightCase& c = GetParam();
    // A copy of light 0 is enough because the refused cases in the table name either light 0 or a
    // light that does not exist. A refused case for another light would need its own copy.
    const LightState before = lighting().lightStates[0];
    glLightf(c.light, c.pname, c.value);
    EXPECT_EQ(takeError(), c.error);
    if (c.error != GL_NO_ERROR) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): words of a record without padding
        EXPECT_EQ(std::memcmp(&before, &lighting().lightStates[0], sizeof before), 0);
        return;
    }
    // Reached for accepted calls alone, so the light number is in range for the index.
    EXPECT_EQ(scalarOf(lighting().lightStates[c.light - GL_LIGHT0], c.pname), c.value);
}

// The limits are tested from both sides: a cutoff of 90 or exactly 180 passes and 90.5 does not,
// an exponent may be 128 but not 128.01, attenuations may be 0 but not negative, and lights run
// from 0 to 15. Names with vector values are refused in the scalar form.
INSTANTIATE_TEST_SUITE_P(
    Table, LightCalls,
    testing::Values(
        LightCase{"cutoff180", GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f, GL_NO_ERROR},
        LightCase{"cutoff90", GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f, GL_NO_ERROR},
        LightCase{"cutoff90_5", GL_LIGHT0, GL_SPOT_CUTOFF, 90.5f, GL_INVALID_VALUE},
        LightCase{"cutoffNegative", GL_LIGHT0, GL_SPOT_CUTOFF, -1.0f, GL_INVALID_VALUE},
        LightCase{"cutoffNaN", GL_LIGHT0, GL_SPOT_CUTOFF, nan, GL_INVALID_VALUE},
        LightCase{"exponent128", GL_LIGHT0, GL_SPOT_EXPONENT, 128.0f, GL_NO_ERROR},
        LightCase{"exponent128_01", GL_LIGHT0, GL_SPOT_EXPONENT, 128.01f, GL_INVALID_VALUE},
        LightCase{"exponentNaN", GL_LIGHT0, GL_SPOT_EXPONENT, nan, GL_INVALID_VALUE},
        LightCase{"linearZero", GL_LIGHT3, GL_LINEAR_ATTENUATION, 0.0f, GL_NO_ERROR},
        LightCase{"quadratic", GL_LIGHT0 + 15, GL_QUADRATIC_ATTENUATION, 2.5f, GL_NO_ERROR},
        LightCase{"constantNegative", GL_LIGHT0, GL_CONSTANT_ATTENUATION, -0.5f, GL_INVALID_VALUE},
        LightCase{"linearNaN", GL_LIGHT0, GL_LINEAR_ATTENUATION, nan, GL_INVALID_VALUE},
        LightCase{"light16", GL_LIGHT0 + 16, GL_SPOT_EXPONENT, 1.0f, GL_INVALID_ENUM},
        LightCase{"belowLight0", GL_LIGHT0 - 1, GL_SPOT_EXPONENT, 1.0f, GL_INVALID_ENUM},
        LightCase{"vectorName", GL_LIGHT0, GL_AMBIENT, 1.0f, GL_INVALID_ENUM},
        LightCase{"positionName", GL_LIGHT0, GL_POSITION, 1.0f, GL_INVALID_ENUM}),
    [](const testing::TestParamInfo<LightCase>& i) { return std::string(i.param.name); });

TEST_F(LightUnit, VectorFormRefusesNamesOutsideTheRangeAfterFlushing)
{
    // An open batch makes the call flush before it looks at the name, so even a refused call has
    // drawn what was waiting. Of the two calls, one flush is recorded.
    ctx()->pipe.batchOpen = 1;
    const float v[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION + 1, v);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    glLightfv(GL_LIGHT0, GL_AMBIENT - 1, v);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    EXPECT_THAT(standIns.calls, ElementsAre("flush"));
}

TEST_F(LightUnit, IntegerFormsConvertAndShareTheChecks)
{
    // Colours convert as (2c + 1) / 4294965000. The divisor is a little below 2^32 - 1, so the
    // largest integer gives about 1.0000005, and 0 gives a tiny positive number instead of 0. The
    // smallest int is written as a difference because 2147483648 does not fit an int.
    const GLint big[4] = {2147483647, 0, -2147483647 - 1, 1};
    glLightiv(GL_LIGHT1, GL_AMBIENT, big);
    const float* a = lighting().lightStates[1].ambient;
    EXPECT_EQ(a[0], static_cast<float>((2.0 * 2147483647 + 1) / 4294965000.0));
    EXPECT_GT(a[0], 1.0f);  // not clamped
    EXPECT_EQ(a[1], static_cast<float>(1.0 / 4294965000.0));
    EXPECT_EQ(a[2], static_cast<float>((2.0 * -2147483648.0 + 1) / 4294965000.0));

    glLighti(GL_LIGHT1, GL_SPOT_CUTOFF, 180);
    // Refused, so the 180 of the line before must survive.
    glLighti(GL_LIGHT1, GL_SPOT_CUTOFF, 91);
    EXPECT_EQ(takeError(), GL_INVALID_VALUE);
    EXPECT_EQ(lighting().lightStates[1].spotCutoff, 180.0f);
    glLighti(GL_LIGHT1, GL_SPOT_EXPONENT, 129);
    EXPECT_EQ(takeError(), GL_INVALID_VALUE);
    glLighti(GL_LIGHT1, GL_SPOT_DIRECTION, 1);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    // Positions convert by value and are not scaled like colours: 1, 2, 3 stay 1, 2, 3.
    const GLint position[4] = {1, 2, 3, 1};
    glLightiv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_THAT(lighting().lightStates[1].position, ElementsAre(1, 2, 3, 1));
}

TEST_F(LightUnit, PositionGoesThroughTheModelviewOfTheCall)
{
    // Column-major, so the last four numbers are the translation (5, -2, 1): the point (1, 2, 3)
    // becomes (6, 0, 4). The position as given is kept next to the transformed one.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -2, 1, 1};
    setModelview(translate);
    const float p[4] = {1, 2, 3, 1};
    glLightfv(GL_LIGHT2, GL_POSITION, p);
    EXPECT_THAT(lighting().lightStates[2].position, ElementsAre(1, 2, 3, 1));
    EXPECT_THAT(lighting().lightStates[2].eyePosition, ElementsAre(6, 0, 4, 1));
    // With w = 0 this is a direction, which a translation does not move.
    const float dir[4] = {1, 0, 0, 0};
    glLightfv(GL_LIGHT2, GL_POSITION, dir);
    EXPECT_THAT(lighting().lightStates[2].eyePosition, ElementsAre(1, 0, 0, 0));
}

TEST_F(LightUnit, SpotDirectionBecomesAPlaneThroughThePosition)
{
    // The position has to be set before the direction, since the plane's fourth value is computed
    // from the position stored at the time of the call.
    const float p[4] = {1, 2, 3, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, p);
    const float dir[3] = {0, 0, -2};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir);
    // d = -(p . dir) / p.w = 6; the identity's inverse transpose keeps the plane.
    EXPECT_THAT(lighting().lightStates[0].eyeSpotDirection, ElementsAre(0, 0, -2, 6));
    EXPECT_THAT(standIns.calls, ElementsAre("matrixChanged"));
    // The derived copy is normalised, from (0, 0, -2) to (0, 0, -1), while the stored plane keeps
    // the length it was given.
    const float* n = lighting().lightDerived[0].spotDirection;
    // The table and one Newton step normalise to about 17 bits.
    EXPECT_NEAR(n[0], 0.0f, 2e-5f);
    EXPECT_NEAR(n[2], -1.0f, 2e-5f);

    // Now w is 0, and the division by p.w must not take place.
    const float far[4] = {1, 2, 3, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, far);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir);
    EXPECT_EQ(lighting().lightStates[0].eyeSpotDirection[3], 0.0f);  // no position: d = 0
}

TEST_F(LightUnit, LightModelNamesAndThePickTheFlagsRun)
{
    // The ambient takes four values, so the scalar form refuses it.
    glLightModelf(GL_LIGHT_MODEL_AMBIENT, 0.5f);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    glLightModeli(0x81F8, 0x81FA);  // colour control is the coprocessor's alone
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    EXPECT_TRUE(standIns.calls.empty());

    // Any value other than 0 is stored as 1.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 7);
    EXPECT_EQ(lighting().lightModel.twoSided, 1);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
    EXPECT_EQ(lighting().lightModel.localViewer, 0);
    // Each accepted flag picks the procedures again; the refused calls above did not.
    EXPECT_THAT(standIns.calls, ElementsAre("pickAll", "pickAll"));

    standIns.calls.clear();
    const GLint ambient[4] = {0, 2147483647, -1, 0};
    glLightModeliv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_EQ(lighting().lightModel.ambient[1],
              static_cast<float>((2.0 * 2147483647 + 1) / 4294965000.0));
    // -1 converts to (2 x -1 + 1) / 4294965000, a tiny negative number.
    EXPECT_EQ(lighting().lightModel.ambient[2], static_cast<float>(-1.0 / 4294965000.0));
    EXPECT_TRUE(standIns.calls.empty());  // ambient alone re-picks nothing
    EXPECT_EQ(takeError(), GL_NO_ERROR);
}

TEST_F(LightUnit, MaterialStoresAndChecks)
{
    const float indexes[3] = {1, 2, 3};
    glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, indexes);
    // A reference, so the checks on f further down see the material as it is at that moment.
    const MaterialState& f = lighting().frontMaterial;
    EXPECT_EQ(f.ambientIndex, 1.0f);
    EXPECT_EQ(f.diffuseIndex, 2.0f);
    EXPECT_EQ(f.specularIndex, 3.0f);

    // Both ends of the range are allowed. The 128 set last is what the front must still hold after
    // the refused values below.
    for (float ok : {0.0f, 128.0f}) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, ok);
        EXPECT_EQ(takeError(), GL_NO_ERROR);
        EXPECT_EQ(lighting().backMaterial.shininess, ok);
    }
    for (float bad : {129.0f, -0.5f, nan}) {
        glMaterialf(GL_FRONT, GL_SHININESS, bad);
        EXPECT_EQ(takeError(), GL_INVALID_VALUE);
        EXPECT_EQ(f.shininess, 128.0f);
    }
    glMateriali(GL_BACK, GL_SHININESS, 129);
    EXPECT_EQ(takeError(), GL_INVALID_VALUE);
    // A colour needs the vector form, as for lights.
    glMaterialf(GL_FRONT, GL_DIFFUSE, 1.0f);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    const float c[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // GL_LEFT is a valid GL name but not a material face.
    glMaterialfv(GL_LEFT, GL_DIFFUSE, c);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
    glMaterialfv(GL_FRONT, GL_POSITION, c);
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);

    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, c);
    EXPECT_THAT(lighting().backMaterial.ambient, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_THAT(lighting().backMaterial.diffuse, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
    // The back face alone was named, so the front keeps its default diffuse.
    EXPECT_THAT(f.diffuse, ElementsAre(0.8f, 0.8f, 0.8f, 1.0f));
    const GLint white[4] = {2147483647, 2147483647, 2147483647, 2147483647};
    glMaterialiv(GL_FRONT, GL_EMISSION, white);
    EXPECT_GT(f.emission[0], 1.0f);  // not clamped
}

TEST_F(LightUnit, MaterialInsideAPrimitiveLightsTheStoredRecordsWithTheOldMaterial)
{
    // Both forms must behave alike; the bodies differ just in which call they make.
    for (bool integer : {false, true}) {
        forget();
        ctx()->pipe.insideBeginEnd = 1;
        ctx()->pipe.batchOpen = 1;
        storeVertices(3);
        // Record 0 is carried over from before, and records 1 and 2 are new. The two kinds get
        // their needs in different ways.
        ctx()->pipe.firstNewVertex = 1;
        ctx()->pipe.vertexBuffer[0].needs = 0x58 | 0x100;
        lighting().lightModel.twoSided = 1;
        ctx()->pipe.modeWord = 0x100000;
        const float red[4] = {0.5f, 0, 0, 1};
        // 1073741823 converts to slightly more than 0.5, which is why the stored value is compared
        // with a tolerance.
        const GLint redInt[4] = {1073741823, 0, 0, 2147483647};
        if (integer)
            glMaterialiv(GL_FRONT, GL_DIFFUSE, redInt);
        else
            glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
        // No flush: the primitive goes on. The carried record keeps its needs; the new ones get
        // the needs of every vertex without the window bit, plus both faces.
        EXPECT_THAT(standIns.calls, ElementsAre("pickRender", "light")) << integer;
        // The carried record has 0x58 | 0x100 = 0x158, and the two face bits make it 0x15B.
        EXPECT_THAT(standIns.litNeeds, ElementsAre(0x15B, 0x1B, 0x1B));
        // The material as the lighting stage saw it: still the default 0.8, so the lighting ran
        // before the new value was stored.
        EXPECT_THAT(standIns.litDiffuseRed, ElementsAre(0.8f));
        EXPECT_EQ(ctx()->pipe.modeWord, 0u);
        EXPECT_NEAR(lighting().frontMaterial.diffuse[0], 0.5f, 1e-6f);
        // Puts the default back, so that the second turn can again tell the old material from the
        // new.
        lighting().frontMaterial.diffuse[0] = 0.8f;
    }
}

TEST_F(LightUnit, IntegerMaterialOutsideAPrimitiveDrawsWhatWaits)
{
    // No batch is marked open here; the two stored vertices are enough to cause the flush.
    storeVertices(2);
    const GLint v = 10;
    glMaterialiv(GL_FRONT, GL_SHININESS, &v);
    EXPECT_THAT(standIns.calls, ElementsAre("flush"));
    EXPECT_EQ(lighting().frontMaterial.shininess, 10.0f);
}

TEST_F(LightUnit, OnTheStandardPathThePendingVerticesAreLitBeforeTheStore)
{
    // Without the batch path there are no records to light in one go; the pending vertices are
    // finished instead, again with the old diffuse of 0.8.
    ctx()->pipe.batchPathAllowed = 0;
    ctx()->pipe.insideBeginEnd = 1;
    ctx()->pipe.colorVertexNeeds = 0x59;
    const float red[4] = {0.5f, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    EXPECT_THAT(standIns.calls, ElementsAre("pending"));
    EXPECT_THAT(standIns.litDiffuseRed, ElementsAre(0.8f));
    EXPECT_EQ(lighting().frontMaterial.diffuse[0], 0.5f);

    forget();
    ctx()->pipe.colorVertexNeeds = 0;  // flat: nothing pends
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    EXPECT_TRUE(standIns.calls.empty());
}

TEST_F(LightUnit, ParameterCounts)
{
    EXPECT_EQ(__glLightParamCount(GL_POSITION), 4);
    EXPECT_EQ(__glLightParamCount(GL_SPOT_DIRECTION), 3);
    EXPECT_EQ(__glLightParamCountInt(GL_QUADRATIC_ATTENUATION), 1);
    // A name that the function does not know gives -1280, which cannot be mistaken for a count.
    EXPECT_EQ(__glLightParamCount(GL_SHININESS), -1280);
    EXPECT_EQ(__glLightModelParamCount(GL_LIGHT_MODEL_AMBIENT), 4);
    EXPECT_EQ(__glLightModelParamCount(GL_LIGHT_MODEL_TWO_SIDE), 1);
    EXPECT_EQ(__glLightModelParamCount(0x81F8), -1280);
    EXPECT_EQ(__glMaterialParamCount(GL_AMBIENT_AND_DIFFUSE), 4);
    EXPECT_EQ(__glMaterialParamCount(GL_COLOR_INDEXES), 3);
    EXPECT_EQ(__glMaterialParamCount(GL_SHININESS), 1);
    EXPECT_EQ(__glMaterialParamCount(GL_POSITION), -1280);
}

TEST_F(LightUnit, CallsInsideAPrimitiveOtherThanMaterialsAreIgnored)
{
    ctx()->pipe.insideBeginEnd = 1;
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glShadeModel(GL_FLAT);
    // This name is refused outside a primitive. Here it raises nothing, because the call is
    // dropped before its arguments are checked.
    glLightf(GL_LIGHT0, GL_AMBIENT, 1.0f);
    EXPECT_EQ(takeError(), GL_NO_ERROR);
    EXPECT_EQ(lighting().lightStates[0].spotCutoff, 180.0f);
    EXPECT_EQ(lighting().lightModel.twoSided, 0);
    EXPECT_EQ(lighting().colorMaterialMode, static_cast<GLenum>(GL_AMBIENT_AND_DIFFUSE));
    EXPECT_EQ(ctx()->state.shadeModel, static_cast<GLenum>(GL_SMOOTH));
    const float c[4] = {};
    // Materials may change inside a primitive, so this call is carried out and its checks do
    // report errors.
    glMaterialfv(0, GL_DIFFUSE, c);  // the face is checked there too
    EXPECT_EQ(takeError(), GL_INVALID_ENUM);
}

}  // namespace

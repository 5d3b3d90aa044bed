// The fog calls on their own, over stand-ins that log what the calls hand on: the values they
// store and the errors they record, the range reciprocal of the two forms, the fog factor of a
// vertex and the blend of a raster colour with the fog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/context.h"
#include "context/vertex_record.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "state/fog.h"

// Runs the fog entry points on a bare context record, with the flush, the register writes and the
// pick procedure replaced by functions that append their names to one log. The fixture clears that
// log, initialises the fog state and makes the record current, so a test can compare both the
// order of the calls and the stored state. A table covers the parameter calls; separate tests
// cover the range reciprocal, the vertex factor and the two colour blends.
GLContextRecord nullContextRecord = {};

namespace {

std::vector<std::string> calls;
float writtenColour[4];

void pickAll(GLContextRecord*) { calls.push_back("pickAll"); }

}  // namespace

// What the fog calls reach beyond their file.
void __glFlushVertexBatch(GLContextRecord*, int) { calls.push_back("flush"); }
void __ZIRCAWriteFogIndex(GLContextRecord*, float) { calls.push_back("fogIndex"); }
void __ZIRCAWriteFogColor(GLContextRecord*, const float color[4])
{
    calls.push_back("fogColor");
    std::copy(color, color + 4, writtenColour);
}
// Receives no colour, so the log can show only that the integer path was taken.
void __ZIRCAWriteFogColorInt(GLContextRecord*) { calls.push_back("fogColorInt"); }
// The conversion of the lighting calls: (2c + 1) / 4294965000, clamped to 0..1.
void __glColorFromIntClamped(GLfloat* out, const GLint* in)
{
    // Worked in double, since 2 x INT_MAX does not fit an int. INT_MAX gives 4294967295 /
    // 4294965000, just above 1 and clamped to 1; INT_MIN clamps to 0; 0 gives about 2.3e-10.
    for (int i = 0; i < 4; ++i)
        out[i] = float(std::clamp((2.0 * in[i] + 1.0) / 4294965000.0, 0.0, 1.0));
}

namespace {

class FogUnit : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        ctx_ = std::make_unique<GLContextRecord>();
        ctx_->life.rgbaMode = 1;
        ctx_->procs.pickAllProc = pickAll;
        __glInitFogState(ctx_.get());
        // The gl calls take no context argument, so they need this one to be current.
        setCurrentContext(ctx_.get());
    }
    // Runs before the fixture's members are destroyed, so the current context never points at a
    // freed record.
    void TearDown() override { setCurrentContext(nullptr); }
    GLContextRecord* ctx() { return ctx_.get(); }
    FogState& fog() { return ctx_->state.fogState; }

private:
    std::unique_ptr<GLContextRecord> ctx_;
};

// Later tests build on these defaults: the exponential test starts in GL_EXP without setting it,
// and the distance blend uses start 0 and density 1.
TEST_F(FogUnit, DefaultsAreExpDensityOneEndOne)
{
    EXPECT_EQ(fog().mode, GLenum{GL_EXP});
    EXPECT_EQ(fog().density, 1.0f);
    EXPECT_EQ(fog().start, 0.0f);
    EXPECT_EQ(fog().end, 1.0f);
    EXPECT_EQ(fog().index, 0.0f);
    EXPECT_THAT(fog().color, testing::ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
}

struct CallCase {
    const char* name;
    std::function<void()> call;
    // The whole expected log, in order; an extra or missing entry fails the row.
    std::vector<std::string> calls;  // with a batch open
    GLenum error;
    // Checks the state after the call; null where the row has nothing to check.
    std::function<bool(const FogState&)> holds;
};

// Lets a failing row print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CallCase& c) { return os << c.name; }

const GLfloat wideColour[4] = {1.5f, -0.25f, 0.5f, 2.0f};
const GLint extremeColour[4] = {INT_MAX, 0, 0, INT_MIN};

// Mode values are truncated, not rounded: 2048.9 is GL_EXP (2048), while rounding would give
// GL_EXP2 (2049). 0x10000800 has the low 16 bits of GL_EXP, so the whole value must be compared. A
// wrong name is refused before the flush by the scalar calls but after it by the vector calls,
// hence the empty and the "flush" logs.
const CallCase callCases[] = {
    {"ModeTruncated",
     [] { glFogf(GL_FOG_MODE, 2048.9f); },
     {"flush", "pickAll"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.mode == GL_EXP; }},
    {"ModeLinearByInteger",
     [] { glFogi(GL_FOG_MODE, GL_LINEAR); },
     {"flush", "pickAll"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.mode == GL_LINEAR; }},
    {"ModeExp2ByVector",
     [] {
         const GLint m = GL_EXP2;
         glFogiv(GL_FOG_MODE, &m);
     },
     {"flush", "pickAll"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.mode == GL_EXP2; }},
    {"ModeOtherValue",
     [] { glFogf(GL_FOG_MODE, 2050.0f); },
     {"flush"},
     GL_INVALID_ENUM,
     [](const FogState& f) { return f.mode == GL_LINEAR; }},
    {"ModeNaN",
     [] { glFogf(GL_FOG_MODE, NAN); },
     {"flush"},
     GL_INVALID_ENUM,
     [](const FogState& f) { return f.mode == GL_LINEAR; }},
    {"ModeHugeInteger",
     [] { glFogi(GL_FOG_MODE, 0x10000800); },
     {"flush"},
     GL_INVALID_ENUM,
     [](const FogState& f) { return f.mode == GL_LINEAR; }},
    {"DensityStored",
     [] { glFogf(GL_FOG_DENSITY, 0.25f); },
     {"flush"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.density == 0.25f; }},
    {"DensityInteger",
     [] { glFogi(GL_FOG_DENSITY, 3); },
     {"flush"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.density == 3.0f; }},
    {"DensityNegative",
     [] { glFogf(GL_FOG_DENSITY, -0.5f); },
     {"flush"},
     GL_INVALID_VALUE,
     [](const FogState& f) { return f.density == 1.0f; }},
    {"DensityNaN",
     [] { glFogf(GL_FOG_DENSITY, NAN); },
     {"flush"},
     GL_INVALID_VALUE,
     [](const FogState& f) { return f.density == 1.0f; }},
    {"DensityNegativeInteger",
     [] { glFogi(GL_FOG_DENSITY, -1); },
     {"flush"},
     GL_INVALID_VALUE,
     [](const FogState& f) { return f.density == 1.0f; }},
    {"StartAndEnd",
     [] {
         // Two calls but one flush in the expected log: only the first should find a batch to
         // flush.
         glFogf(GL_FOG_START, -2.5f);
         glFogi(GL_FOG_END, 40);
     },
     {"flush"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.start == -2.5f && f.end == 40.0f; }},
    {"IndexWritesItsRegister",
     [] { glFogf(GL_FOG_INDEX, 7.5f); },
     {"flush", "fogIndex"},
     GL_NO_ERROR,
     [](const FogState& f) { return f.index == 7.5f; }},
    {"ColourKeptAsGiven",
     [] { glFogfv(GL_FOG_COLOR, wideColour); },
     {"flush", "fogColor"},
     GL_NO_ERROR,
     [](const FogState& f) {
         // Both the stored colour and the one handed to the register write must be the unclamped
         // input.
         return std::equal(f.color, f.color + 4, wideColour) &&
                std::equal(writtenColour, writtenColour + 4, wideColour);
     }},
    {"IntegerColourClamped",
     [] { glFogiv(GL_FOG_COLOR, extremeColour); },
     {"flush", "fogColorInt"},
     GL_NO_ERROR,
     [](const FogState& f) {
         // An integer 0 becomes about 2.3e-10 rather than 0, so the middle components are compared
         // with a bound.
         return f.color[0] == 1.0f && f.color[1] < 1e-9f && f.color[2] < 1e-9f &&
                f.color[3] == 0.0f;
     }},
    {"ColourByScalarCall",
     [] { glFogf(GL_FOG_COLOR, 1.0f); },
     {},
     GL_INVALID_ENUM,
     [](const FogState& f) { return f.color[0] == 0.0f; }},
    {"OtherNameByScalarCall", [] { glFogi(GL_FOG_HINT, 1); }, {}, GL_INVALID_ENUM, nullptr},
    {"OtherNameByVectorCallFlushesFirst",
     [] { glFogfv(GL_FOG, wideColour); },
     {"flush"},
     GL_INVALID_ENUM,
     nullptr},
};

class FogCalls : public FogUnit, public testing::WithParamInterface<CallCase> {};

TEST_P(FogCalls, StoreFlushAndHandOn)
{
    const CallCase& c = GetParam();
    // Set directly, without a call that would log. It differs from the GL_EXP default, so a row
    // that expects GL_EXP has to store it.
    fog().mode = GL_LINEAR;
    // The default range 0 to 1 cannot give -7, so a recomputation would show.
    fog().invRange = -7.0f;  // a failed call leaves it alone
    ctx()->pipe.batchOpen = 1;
    c.call();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(glGetError(), c.error);
    // Calling an empty std::function would throw.
    if (c.holds) {
        EXPECT_TRUE(c.holds(fog()));
    }
    if (c.error != GL_NO_ERROR) {
        EXPECT_EQ(fog().invRange, -7.0f);
    }
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, FogCalls, testing::ValuesIn(callCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FogUnit, CallsBetweenBeginAndEndAreIgnored)
{
    ctx()->pipe.insideBeginEnd = 1;
    glFogf(GL_FOG_DENSITY, 0.5f);
    // Outside glBegin/glEnd this name is GL_INVALID_ENUM for a scalar call; here even that error
    // must not be recorded.
    glFogf(GL_FOG_COLOR, 1.0f);
    glFogfv(GL_FOG_COLOR, wideColour);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Cleared before glGetError, which is itself not allowed between glBegin and glEnd.
    ctx()->pipe.insideBeginEnd = 0;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(fog().density, 1.0f);
    EXPECT_EQ(fog().mode, GLenum{GL_EXP});
    EXPECT_EQ(fog().color[0], 0.0f);
}

// The float calls widen the reciprocal by 1 + 2^-9 (applied in double precision); the integer
// calls take it plainly, and exactly 1 for an empty range.
TEST_F(FogUnit, RangeReciprocalOfTheFloatAndIntegerCalls)
{
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 100.0f);
    EXPECT_EQ(fog().invRange, float(1.001953125 / 100.0));
    // The same range by integer calls: the form of the latest call decides whether the reciprocal
    // is widened.
    glFogi(GL_FOG_START, 0);
    glFogi(GL_FOG_END, 100);
    EXPECT_EQ(fog().invRange, float(1.0 / 100.0));
    const GLint zero[4] = {};
    glFogiv(GL_FOG_COLOR, zero);  // any successful call recomputes it
    EXPECT_EQ(fog().invRange, float(1.0 / 100.0));
    // The vector call reads just the first element for a single-valued name, so the range is 100 -
    // 1.5 = 98.5.
    glFogfv(GL_FOG_START, wideColour);  // 1.5
    EXPECT_EQ(fog().invRange, float(1.001953125 / 98.5));

    glFogf(GL_FOG_START, 5.0f);
    glFogf(GL_FOG_END, 5.0f);
    // An empty range counts as a reciprocal of 1, which the float form still widens.
    EXPECT_EQ(fog().invRange, 1.001953125f);
    glFogi(GL_FOG_END, 5);
    EXPECT_EQ(fog().invRange, 1.0f);
}

TEST_F(FogUnit, ParameterCountsForListCompilation)
{
    for (GLenum p : {GL_FOG_INDEX, GL_FOG_DENSITY, GL_FOG_START, GL_FOG_END, GL_FOG_MODE}) {
        EXPECT_EQ(__glFogParamCount(p), 1) << p;
        EXPECT_EQ(__glFogParamCountInt(p), 1) << p;
    }
    EXPECT_EQ(__glFogParamCount(GL_FOG_COLOR), 4);
    EXPECT_EQ(__glFogParamCountInt(GL_FOG_COLOR), 4);
    // The names just before and just after the fog parameters, and 0. The result -1280 is
    // GL_INVALID_ENUM negated, so it cannot be mistaken for a count.
    for (GLenum p : {GLenum{GL_FOG}, GLenum{GL_FOG_COLOR + 1}, GLenum{0}}) {
        EXPECT_EQ(__glFogParamCount(p), -1280) << p;
        EXPECT_EQ(__glFogParamCountInt(p), -1280) << p;
    }
}

// Only the eye z is set; mode, density and range come from the current context, so the fog calls
// made before it take effect.
float factorAt(float eyeZ)
{
    VertexRecord v{};
    v.eye[2] = eyeZ;
    return __glFogFactor(liveContext(), &v);
}

// 1 / (1 + p)^4 with p = 0.2507213 x + 0.0292732 x^2 + 0.0038278 x^3, worked out by hand for
// x = 1, 4 and 0.25; it stays close to e^-x without being it.
TEST_F(FogUnit, ExponentialFactorsAreThePolynomial)
{
    glFogf(GL_FOG_DENSITY, 0.5f);
    EXPECT_FLOAT_EQ(factorAt(-2.0f), 0.3681123f);  // x = 1, a negative z as its absolute value
    EXPECT_FLOAT_EQ(factorAt(2.0f), 0.3681123f);
    EXPECT_NEAR(factorAt(2.0f), std::exp(-1.0), 1e-3);
    // The lower bound fails if the factor is ever computed with the true exponential, which is
    // about 2.3e-4 away at x = 1.
    EXPECT_GT(std::fabs(factorAt(2.0f) - std::exp(-1.0)), 1e-4);
    EXPECT_FLOAT_EQ(factorAt(0.5f), 0.7785806f);  // x = 0.25

    glFogi(GL_FOG_MODE, GL_EXP2);
    EXPECT_FLOAT_EQ(factorAt(4.0f), 0.01837089f);  // x = (0.5 * 4)^2 = 4
    EXPECT_FLOAT_EQ(factorAt(1.0f), 0.7785806f);   // x = 0.25

    // With density 0, x is 0 and the factor exactly 1. The z of -1e30 also checks that GL_EXP2
    // multiplies before it squares: in float, z squared is infinite, and 0 times that is NaN.
    glFogf(GL_FOG_DENSITY, 0.0f);
    for (GLenum mode : {GL_EXP, GL_EXP2}) {
        glFogi(GL_FOG_MODE, GLint(mode));
        for (float z : {0.0f, 1.0f, -1e30f})
            EXPECT_EQ(factorAt(z), 1.0f) << mode << " " << z;
    }
}

TEST_F(FogUnit, LinearFactorUsesTheStoredReciprocalUnclamped)
{
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 100.0f);
    // Rounded to float first, as the field stores it, then widened, so that the exact comparisons
    // below hold.
    const double inv = double(float(1.001953125 / 100.0));
    EXPECT_EQ(factorAt(-25.0f), float(75.0 * inv));
    EXPECT_EQ(factorAt(200.0f), float(-100.0 * inv));  // beyond the end: below 0
    // The integer call replaces the widened reciprocal with the plain 1 / 100, so z = 25 gives 75
    // / 100 = 0.75.
    glFogi(GL_FOG_END, 100);
    EXPECT_EQ(factorAt(25.0f), 0.75f);
    // The reciprocal is 1 for this empty range, so the formula alone would give (100 - 25) x 1 =
    // 75; the factor has to be 0 as a case of its own.
    glFogi(GL_FOG_START, 100);
    EXPECT_EQ(factorAt(25.0f), 0.0f);  // end equals start
    glFogf(GL_FOG_START, 100.0f);
    EXPECT_EQ(factorAt(25.0f), 0.0f);
}

TEST_F(FogUnit, ColourByDistanceBlendsRgbWithTheFogColour)
{
    const GLfloat fogBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogBlue);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_END, 10.0f);
    // Linear by distance divides directly: f = (10 - 2.5) / 10, not times the widened reciprocal.
    float c[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    // f = 0.75 keeps 0.75 of the red and adds 0.25 of the fog's blue; alpha stays 0.5 although the
    // fog's alpha is 1.
    __glFogColorByDistance(ctx(), c, -2.5f);
    EXPECT_THAT(c, testing::ElementsAre(0.75f, 0.0f, 0.25f, 0.5f));
    float beyond[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    // (10 - 20) / 10 is -1 before the clamp.
    __glFogColorByDistance(ctx(), beyond, 20.0f);  // f clamps to 0: all fog colour
    EXPECT_THAT(beyond, testing::ElementsAre(0.0f, 0.0f, 1.0f, 0.5f));

    glFogi(GL_FOG_MODE, GL_EXP);
    float e[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    __glFogColorByDistance(ctx(), e, 1.0f);  // density 1, x = 1
    EXPECT_FLOAT_EQ(e[0], 0.3681123f);
    EXPECT_FLOAT_EQ(e[2], 1.0f - 0.3681123f);
}

TEST_F(FogUnit, ColourByFactorClampsTheFactor)
{
    // The fog alpha of 0 would show in the result if alpha were blended too.
    const GLfloat fogGrey[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    glFogfv(GL_FOG_COLOR, fogGrey);
    const struct {
        float factor;
        // At 0.25 the red is 0.25 x 1 + 0.75 x 0.5 = 0.625. NaN has to count as 0, which leaves
        // the plain fog colour.
        float red;
    } cases[] = {{1.5f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.625f}, {-0.5f, 0.5f}, {NAN, 0.5f}};
    for (const auto& k : cases) {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        __glFogColorByFactor(ctx(), c, k.factor);
        EXPECT_EQ(c[0], k.red) << k.factor;
        EXPECT_EQ(c[3], 1.0f) << k.factor;
    }
}

// The stored colour stays as given, but it blends clamped, as the chip's fog register holds it.
TEST_F(FogUnit, ColourOutsideTheRangeBlendsClamped)
{
    glFogfv(GL_FOG_COLOR, wideColour);  // 1.5, -0.25, 0.5
    float c[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // The fog blends as 1, 0, 0.5: red is 0.25 + 0.5 = 0.75 and green 0.25 + 0 = 0.25. Unclamped
    // they would be 1.0 and 0.125.
    __glFogColorByFactor(ctx(), c, 0.5f);
    EXPECT_THAT(c, testing::ElementsAre(0.75f, 0.25f, 0.5f, 1.0f));
    EXPECT_EQ(fog().color[0], 1.5f);
}

// The first word holds the index times the index scale; the fog index is held unscaled.
TEST_F(FogUnit, IndexBlendsWithTheFogIndexInScaledForm)
{
    ctx()->life.rgbaMode = 0;
    ctx()->life.colorIndexMode = 1;
    // An index i is carried as i / 255, so the checks multiply by 255 to get back to index units.
    ctx()->life.frontColorDesc.indexScale = 1.0f / 255.0f;
    glFogf(GL_FOG_INDEX, 20.0f);
    float c[4] = {10.0f / 255.0f, 0.0f, 0.0f, 0.0f};
    __glFogColorByFactor(ctx(), c, 0.25f);
    // 2.5 + 15 = 17.5. Adding the fog index without scaling it would give a value far above that.
    EXPECT_NEAR(c[0] * 255.0f, 0.25f * 10.0f + 0.75f * 20.0f, 1e-4f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.0f);

    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_END, 4.0f);
    float d[4] = {8.0f / 255.0f, 0.0f, 0.0f, 0.0f};
    // (4 - 1) / 4 = 0.75, so the index becomes 6 + 5 = 11.
    __glFogColorByDistance(ctx(), d, 1.0f);  // f = 0.75
    EXPECT_NEAR(d[0] * 255.0f, 0.75f * 8.0f + 0.25f * 20.0f, 1e-4f);
}

}  // namespace

// The order in which the state calls flush, store and hand on, and the sizes and widths they
// derive for the renderers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

struct OrderCase {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> calls;
    GLenum error;
};

std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

// Each row starts from a new StateUnit, so a "Same" row repeats a value the constructor stored and
// must do nothing at all. The rows with bad values fix when the check happens: glDepthFunc rejects
// before flushing, glAlphaFunc and glBlendFunc flush first, and glPolygonMode checks the mode
// before the flush but the face after it.
const OrderCase orderCases[] = {
    {"ColorMask", [] { glColorMask(0, 1, 1, 1); }, {"flush", "colorMask"}, GL_NO_ERROR},
    {"PolygonOffset", [] { glPolygonOffset(1.0f, 2.0f); }, {"flush"}, GL_NO_ERROR},
    {"DepthFuncSame", [] { glDepthFunc(GL_LESS); }, {}, GL_NO_ERROR},
    {"DepthFuncNew", [] { glDepthFunc(GL_LEQUAL); }, {"flush", "depthFunc"}, GL_NO_ERROR},
    {"DepthFuncBad", [] { glDepthFunc(0x1234); }, {}, GL_INVALID_ENUM},
    {"DepthMaskSame", [] { glDepthMask(1); }, {}, GL_NO_ERROR},
    {"AlphaFuncBadFlushesFirst", [] { glAlphaFunc(0x1234, 0.5f); }, {"flush"}, GL_INVALID_ENUM},
    {"AlphaFunc",
     [] { glAlphaFunc(GL_LESS, 0.5f); },
     {"flush", "pickAll", "alphaFunc"},
     GL_NO_ERROR},
    {"BlendFuncBadFlushesFirst",
     [] { glBlendFunc(GL_SRC_COLOR, GL_ONE); },
     {"flush"},
     GL_INVALID_ENUM},
    {"BlendFunc", [] { glBlendFunc(GL_ONE, GL_ONE); }, {"flush", "blend", "pickAll"}, GL_NO_ERROR},
    {"StencilFuncBad", [] { glStencilFunc(0x1234, 0, 0); }, {}, GL_INVALID_ENUM},
    {"StencilOpBad", [] { glStencilOp(GL_KEEP, 0x1234, GL_KEEP); }, {}, GL_INVALID_ENUM},
    {"LogicOp", [] { glLogicOp(GL_XOR); }, {"flush", "logicOp"}, GL_NO_ERROR},
    {"PolygonModeBadModeNoFlush", [] { glPolygonMode(GL_FRONT, 0x1234); }, {}, GL_INVALID_ENUM},
    {"PolygonModeBadFaceAfterFlush",
     [] { glPolygonMode(GL_LEFT, GL_LINE); },
     {"flush"},
     GL_INVALID_ENUM},
    {"PolygonMode",
     [] { glPolygonMode(GL_BACK, GL_LINE); },
     {"flush", "pickTriangle", "stateChange"},
     GL_NO_ERROR},
    {"CullFace",
     [] { glCullFace(GL_FRONT); },
     {"flush", "pickTriangle", "stateChange"},
     GL_NO_ERROR},
    {"PolygonStipple",
     [] { glPolygonStipple(nullptr); },
     {"flush", "unpack", "packStipple"},
     GL_NO_ERROR},
    {"PointSize",
     [] { glPointSize(2.0f); },
     {"flush", "stateChange", "setupPointSize"},
     GL_NO_ERROR},
    {"PointSizeSame", [] { glPointSize(1.0f); }, {}, GL_NO_ERROR},
    {"LineWidth", [] { glLineWidth(2.0f); }, {"flush", "pickLine", "stateChange"}, GL_NO_ERROR},
    {"LineStipple",
     [] { glLineStipple(2, 0xf0f0); },
     {"flush", "lineStipple", "stateChange"},
     GL_NO_ERROR},
    {"ClearColorStoresOnly", [] { glClearColor(1, 1, 1, 1); }, {}, GL_NO_ERROR},
};

class Order : public testing::TestWithParam<OrderCase> {};

TEST_P(Order, FlushStoreAndHandOn)
{
    StateUnit unit;
    // Gives the call something to flush; the flush is part of the expected order.
    unit.openBatch();
    GetParam().call();
    // Compares length as well as order, so an extra hand-on fails just like a missing one.
    EXPECT_THAT(unit.calls(), ElementsAreArray(GetParam().calls));
    EXPECT_EQ(unit.state().errors.errorCode, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Calls, Order, testing::ValuesIn(orderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             return std::string(info.param.name);
                         });

// Pending primitives are drawn with the mask and offset they were given under.
TEST(FlushFirst, ColorMaskAndPolygonOffsetFlushBeforeTheyStore)
{
    StateUnit unit;
    unit.openBatch();
    glColorMask(0, 0, 0, 0);
    ASSERT_FALSE(unit.log().empty());
    // The first entry is the flush, and the mask it saw is still the 1 from the constructor.
    // Storing before flushing would log 0 here.
    EXPECT_EQ(unit.log()[0].colorMaskRed, 1);
    EXPECT_EQ(unit.state().colorWriteMask[0], 0);

    // Empties the log so that entry 0 is the flush of the next call and not the one of
    // glColorMask.
    unit.forget();
    unit.openBatch();
    glPolygonOffset(1.0f, 4.0f);
    ASSERT_FALSE(unit.log().empty());
    // The offset starts at zero in the new record, so zero here means that the 4.0 had not been
    // stored when the flush came.
    EXPECT_EQ(unit.log()[0].polygonOffsetUnits, 0.0f);
    EXPECT_EQ(unit.state().polygonOffsetUnits, 4.0f);
}

struct PointCase {
    float size;
    bool nicest;  // the point-smooth hint was GL_NICEST
    uint32_t integer;
    float effective;
};

TEST(PointSize, IntegerAndEffectiveSizes)
{
    const PointCase cases[] = {
        {0.3f, false, 1, 0.5f},  {0.3f, true, 1, 0.25f},     {3.1f, true, 3, 3.125f},
        {3.1f, false, 3, 3.0f},  {2.5f, false, 3, 2.5f},     {40.0f, false, 40, 16.0f},
        {40.0f, true, 40, 8.0f}, {1e9f, false, 8192, 16.0f}, {INFINITY, false, 8192, 16.0f},
    };
    for (const PointCase& c : cases) {
        // A new unit for each row, so no row depends on the size left by the one before.
        StateUnit unit;
        GLStateFields& s = unit.state();
        // Writes the range and step straight into the state instead of going through glHint, so
        // only the arithmetic of glPointSize is under test.
        if (c.nicest) {
            s.pointSizeMin = 0.25f;
            s.pointSizeMax = 8.0f;
            s.pointSizeGranularity = 0.125f;
        }
        glPointSize(c.size);
        // The request is kept as given, even when it is infinite; only the two derived sizes are
        // limited.
        EXPECT_EQ(s.pointSizeRequested, c.size) << c.size;
        EXPECT_EQ(s.pointSizeInteger, c.integer) << c.size;
        EXPECT_EQ(s.pointSizeEffective, c.effective) << c.size;
    }
}

struct LineCase {
    float width;
    uint32_t integer;
    float effective;
};

// The 16.16 word of a float, rounded to nearest.
int32_t fixed16(float f)
{
    // Multiplying as double keeps the product exact before rounding: 1.75 x 65536 = 114688, which
    // is 0x1c000.
    return static_cast<int32_t>(std::lround(static_cast<double>(f) * 65536.0));
}

// The effective width is held to 1 through 10 in steps of 0.25: 1.1 gives 1.0, 1.2 gives 1.25 and
// 40 gives 10. The integer width is rounded separately and has its own limit of 8192.
TEST(LineWidth, IntegerEffectiveAndDerivedWidths)
{
    const LineCase cases[] = {
        {2.6f, 3, 2.5f},   {0.5f, 1, 1.0f},    {1.1f, 1, 1.0f},      {1.2f, 1, 1.25f},
        {9.9f, 10, 10.0f}, {40.0f, 40, 10.0f}, {1e20f, 8192, 10.0f},
    };
    for (const LineCase& c : cases) {
        StateUnit unit;
        GLStateFields& s = unit.state();
        glLineWidth(c.width);
        EXPECT_EQ(s.lineWidthRequested, c.width) << c.width;
        EXPECT_EQ(s.lineWidthInteger, c.integer) << c.width;
        EXPECT_EQ(s.lineWidthEffective, c.effective) << c.width;
        // Half of the effective width plus one, so a width of 2.5 gives 1.75. It is built from the
        // effective width and not from the 2.6 that was asked for.
        const float half = (c.effective + 1.0f) * 0.5f;
        EXPECT_EQ(s.lineDerived.lineHalfExtent, half) << c.width;
        EXPECT_EQ(s.lineDerived.lineHalfExtentFixed, fixed16(half)) << c.width;
        // 15 divided by the full extent: for a half extent of 1.75 that is 15 / 3.5, about 4.286,
        // before the conversion to 16.16.
        EXPECT_EQ(s.lineDerived.lineEdgeScaleFixed,
                  fixed16(static_cast<float>(15.0 / (2.0 * half))))
            << c.width;
    }
    // Repeats one width with literal results, so the formulas in the loop are not checked only
    // against themselves.
    StateUnit unit;
    glLineWidth(2.6f);
    EXPECT_EQ(unit.state().lineDerived.lineHalfExtent, 1.75f);
    EXPECT_EQ(unit.state().lineDerived.lineHalfExtentFixed, 0x1c000);
}

TEST(LineStipple, FactorIsClampedAndPatternKept)
{
    // The factor is held to 1 through 255, so 0 and -7 become 1 and 1000 becomes 255, while the
    // pattern is stored unchanged.
    StateUnit unit;
    glLineStipple(0, 0xabcd);
    EXPECT_EQ(unit.state().lineStippleFactor, 1);
    EXPECT_EQ(unit.state().lineStipplePattern, 0xabcd);
    glLineStipple(1000, 0x1);
    EXPECT_EQ(unit.state().lineStippleFactor, 255);
    glLineStipple(-7, 0x1);
    EXPECT_EQ(unit.state().lineStippleFactor, 1);
}

TEST(ClearValues, DepthAndStencilAreClampedAndMasked)
{
    StateUnit unit;
    GLStateFields& s = unit.state();
    glClearDepth(2.0);
    EXPECT_EQ(s.clearDepthValue, 1.0);
    // NaN compares false with everything and can slip through a plain clamp; it has to end up as
    // 0.
    glClearDepth(std::nan(""));
    EXPECT_EQ(s.clearDepthValue, 0.0);
    glClearDepth(-1.0);
    EXPECT_EQ(s.clearDepthValue, 0.0);
    glClearDepth(0.25);
    EXPECT_EQ(s.clearDepthValue, 0.25);
    EXPECT_EQ(s.clearDepthArmed, 1);
    // Masked to the eight stencil bits: 0x1ff & 0xff = 0xff.
    glClearStencil(0x1ff);
    EXPECT_EQ(s.clearStencilValue, 0xffu);
    glClearColor(-0.5f, 0.5f, 2.0f, 1.0f);
    EXPECT_THAT(s.clearColor, ElementsAre(0.0f, 0.5f, 1.0f, 1.0f));
}

TEST(ClearValues, ClearIndexKeepsFourFractionBitsAndTheIndexBits)
{
    StateUnit unit;
    GLContextRecord* ctx = unit.ctx();
    // Turns the unit into an eight-bit colour-index context. This must precede the call, as the
    // index is cut to the context's colour bits.
    ctx->life.rgbaMode = 0;
    ctx->life.colorIndexMode = 1;
    ctx->life.colorBits = 8;
    // Fractions are cut to sixteenths, not rounded: 3.3 x 16 = 52.8, and 52 / 16 = 3.25, where
    // rounding would give 3.3125.
    glClearIndex(3.3f);
    EXPECT_EQ(unit.state().clearIndexValue, 3.25f);
    // The whole part wraps to eight bits, 300 - 256 = 44, and the result also goes to the front
    // and back colour descriptors.
    glClearIndex(300.0f);
    EXPECT_EQ(unit.state().clearIndexValue, 44.0f);
    EXPECT_EQ(ctx->life.frontColorDesc.clearIndex, 44.0f);
    EXPECT_EQ(ctx->life.backColorDesc.clearIndex, 44.0f);
}

TEST(StencilFunc, ReferenceAndMaskFollowTheStencilBits)
{
    StateUnit unit;
    // The reference is clamped, not masked: 300 becomes 255, where masking would leave 44.
    glStencilFunc(GL_EQUAL, 300, 0xffffffffu);
    EXPECT_EQ(unit.state().stencilRef, 255u);
    EXPECT_EQ(unit.state().stencilValueMask, 255u);
    // Building a second unit makes its context current, so the next call acts on it and not on the
    // first.
    StateUnit none;
    // With no stencil bits the largest value is 0, so reference and mask both collapse to 0.
    none.ctx()->life.stencilBits = 0;
    glStencilFunc(GL_EQUAL, 300, 0xffffffffu);
    EXPECT_EQ(none.state().stencilRef, 0u);
    EXPECT_EQ(none.state().stencilValueMask, 0u);
}

TEST(AlphaFunc, ReferenceIsClampedToTheUnitRange)
{
    StateUnit unit;
    glAlphaFunc(GL_GREATER, 2.0f);
    EXPECT_EQ(unit.state().alphaRef, 1.0f);
    // NaN becomes 0 here as well, so the stored reference stays within 0 to 1.
    glAlphaFunc(GL_GREATER, std::nanf(""));
    EXPECT_EQ(unit.state().alphaRef, 0.0f);
}

TEST(FrontFace, TheAliasIsStoredAsTheFacetNormalMode)
{
    StateUnit unit;
    // The stored value differs from the one passed in, so code that reads frontFaceMode has to
    // compare with 0x85D0.
    glFrontFace(0x902);
    EXPECT_EQ(unit.state().frontFaceMode, 0x85D0u);
}

}  // namespace

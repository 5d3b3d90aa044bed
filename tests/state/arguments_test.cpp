// Bad arguments record their GL error and change nothing the chip or the buffers see; good ones
// out of range are clamped or masked as the state calls define.
#include <cmath>
#include <functional>

#include "kit/kit.h"

namespace {

uint32_t chipRegister(uint32_t tag)
{
    const std::vector<uint32_t> contexts = simKernelContexts();
    return contexts.empty() ? 0 : simKernelRegister(contexts.back(), tag);
}

// The fragment registers the state calls write: alpha, blend, logic op, stencil, depth, line
// stipple and the colour-format word.
std::vector<uint32_t> fragmentRegisters()
{
    std::vector<uint32_t> values;
    for (uint32_t tag : {256u, 258u, 261u, 305u, 306u, 308u, 53u, 259u})
        values.push_back(chipRegister(tag));
    return values;
}

struct BadCall {
    const char* name;
    std::function<void()> call;
    GLenum error;
};

std::ostream& operator<<(std::ostream& os, const BadCall& c) { return os << c.name; }

const float nan = std::nanf("");

const BadCall badCalls[] = {
    {"DepthFuncBelowNever", [] { glDepthFunc(GL_NEVER - 1); }, GL_INVALID_ENUM},
    {"DepthFuncAboveAlways", [] { glDepthFunc(GL_ALWAYS + 1); }, GL_INVALID_ENUM},
    {"AlphaFunc", [] { glAlphaFunc(GL_ALWAYS + 1, 0.5f); }, GL_INVALID_ENUM},
    {"BlendSourceSrcColor", [] { glBlendFunc(GL_SRC_COLOR, GL_ZERO); }, GL_INVALID_ENUM},
    {"BlendDestinationDstColor", [] { glBlendFunc(GL_ONE, GL_DST_COLOR); }, GL_INVALID_ENUM},
    {"BlendDestinationSaturate", [] { glBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); },
     GL_INVALID_ENUM},
    {"LogicOpBelowClear", [] { glLogicOp(GL_CLEAR - 1); }, GL_INVALID_ENUM},
    {"LogicOpAboveSet", [] { glLogicOp(GL_SET + 1); }, GL_INVALID_ENUM},
    {"StencilFunc", [] { glStencilFunc(GL_NEVER - 1, 1, 0xff); }, GL_INVALID_ENUM},
    {"StencilOpFirst", [] { glStencilOp(GL_ONE, GL_KEEP, GL_KEEP); }, GL_INVALID_ENUM},
    {"StencilOpLast", [] { glStencilOp(GL_KEEP, GL_KEEP, GL_DECR + 1); }, GL_INVALID_ENUM},
    {"CullFace", [] { glCullFace(GL_LEFT); }, GL_INVALID_ENUM},
    {"FrontFace", [] { glFrontFace(GL_FRONT); }, GL_INVALID_ENUM},
    {"PolygonModeMode", [] { glPolygonMode(GL_FRONT, GL_FILL + 1); }, GL_INVALID_ENUM},
    {"PolygonModeFace", [] { glPolygonMode(GL_LEFT, GL_LINE); }, GL_INVALID_ENUM},
    {"PointSizeZero", [] { glPointSize(0.0f); }, GL_INVALID_VALUE},
    {"PointSizeNegative", [] { glPointSize(-2.0f); }, GL_INVALID_VALUE},
    {"PointSizeNaN", [] { glPointSize(nan); }, GL_INVALID_VALUE},
    {"LineWidthZero", [] { glLineWidth(0.0f); }, GL_INVALID_VALUE},
    {"LineWidthNaN", [] { glLineWidth(nan); }, GL_INVALID_VALUE},
    {"HintMode", [] { glHint(GL_FOG_HINT, GL_NICEST + 1); }, GL_INVALID_ENUM},
    {"HintTarget", [] { glHint(0x1234, GL_NICEST); }, GL_INVALID_ENUM},
    {"DrawBufferBackOfSingle", [] { glDrawBuffer(GL_BACK); }, GL_INVALID_OPERATION},
    {"DrawBufferFrontAndBackOfSingle", [] { glDrawBuffer(GL_FRONT_AND_BACK); },
     GL_INVALID_OPERATION},
    {"DrawBufferRightOfMono", [] { glDrawBuffer(GL_RIGHT); }, GL_INVALID_OPERATION},
    {"DrawBufferAux0WithoutAux", [] { glDrawBuffer(GL_AUX0); }, GL_INVALID_OPERATION},
    {"DrawBufferUnknown", [] { glDrawBuffer(0x1234); }, GL_INVALID_ENUM},
    {"ClearBit15", [] { glClear(GL_COLOR_BUFFER_BIT | 0x8000); }, GL_INVALID_VALUE},
    {"EnableUnknown", [] { glEnable(0x0B22); }, GL_INVALID_ENUM},
};

// Single-buffered, so that the colour buffer the clears write is the front one.
class BadArguments : public MachineTest, public testing::WithParamInterface<BadCall> {};

TEST_P(BadArguments, RecordTheErrorAndChangeNothing)
{
    for (const char* board : {"K2", "VESTRANE2", "K4"}) {
        start(AppSetup{.board = board, .pixelFormat = {.doubleBuffer = false}});
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        finish();
        const std::vector<uint32_t> before = fragmentRegisters();

        GetParam().call();
        EXPECT_EQ(glGetError(), GetParam().error) << board;
        // A clear still goes to the front buffer, and no register moved.
        glClear(GL_COLOR_BUFFER_BIT);
        finish();
        EXPECT_THAT(screen().at(7, 7), IsColor(red)) << board;
        EXPECT_EQ(fragmentRegisters(), before) << board;
        stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, BadArguments, testing::ValuesIn(badCalls),
                         [](const testing::TestParamInfo<BadCall>& info) {
                             return std::string(info.param.name);
                         });

class ClampedValues : public GLTest {
protected:
    AppSetup setup() const override { return AppSetup{.pixelFormat = {.doubleBuffer = false}}; }
};

TEST_F(ClampedValues, ClearColourClampsEachComponent)
{
    glClearColor(-0.5f, 0.5f, 2.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_THAT(screen().at(3, 60), IsColor(Rgba{0.0f, 0.5f, 1.0f, 1.0f}));
    glClearColor(nan, -nan, 1e30f, -1e30f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    // A NaN with its sign bit clear reads above the pattern of 1.0, one with it set as negative.
    EXPECT_THAT(screen().at(3, 60), IsColor(Rgba{1.0f, 0.0f, 1.0f, 0.0f}));
}

TEST_F(ClampedValues, StencilReferenceIsClampedToTheStencilBits)
{
    glStencilFunc(GL_EQUAL, 300, 0xffffffffu);
    finish();
    // Register 306: the reference in bits 0-7, the value mask in bits 8-15.
    EXPECT_EQ(chipRegister(306) & 0xffff, 0xffffu);
    glStencilFunc(GL_EQUAL, -5, 0x0fu);
    finish();
    EXPECT_EQ(chipRegister(306) & 0xffff, 0x0f00u);
}

TEST_F(ClampedValues, LineStippleFactorStaysWithin1To255)
{
    // Register 53: factor - 1 in bits 1-9, the pattern in bits 10-25.
    glLineStipple(0, 0x1234);
    finish();
    EXPECT_EQ(chipRegister(53) & 0x3fffffe, (0x1234u << 10) | (0u << 1));
    glLineStipple(1000, 0xffff);
    finish();
    EXPECT_EQ(chipRegister(53) & 0x3fffffe, (0xffffu << 10) | (254u << 1));
}

TEST_F(ClampedValues, FrontFaceTakes0x902AsTheFacetNormalMode)
{
    glFrontFace(0x902);
    glFrontFace(0x85D0);
    glFrontFace(GL_CW);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// An 8-bit colour-index window: the clear index reaches the pixels as the index itself.
class IndexClear : public GLTest {
protected:
    AppSetup setup() const override
    {
        return AppSetup{.pixelFormat = {.color = ColorForm::Index8, .doubleBuffer = false}};
    }
};

TEST_F(IndexClear, ClearIndexReachesThePixels)
{
    glClearIndex(3.3f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_EQ(screen().word(9, 9) & 0xff, 3u);
    glClearIndex(300.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_EQ(screen().word(9, 9) & 0xff, 44u);
}

}  // namespace

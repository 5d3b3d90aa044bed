// glEnable, glDisable and glIsEnabled over the capabilities, with the chip types that refuse some
// of them and the modes that ignore others.
#include "kit/kit.h"

namespace {

struct EnableCase {
    const char* board;
    GLenum capability;
    GLboolean afterEnable;  // what glIsEnabled reports after glEnable
    ColorForm form = ColorForm::Rgba8888;
};

// gtest prints the parameter through this when a case fails; the capability appears in hex, as in
// the GL headers.
std::ostream& operator<<(std::ostream& os, const EnableCase& c)
{
    return os << c.board << " 0x" << std::hex << c.capability
              << (c.form == ColorForm::Index8 ? " index" : "");
}

// Built on MachineTest because the test body calls start itself, with the board and colour form of
// its row.
class Enables : public MachineTest, public testing::WithParamInterface<EnableCase> {};

TEST_P(Enables, EnableThenDisable)
{
    const EnableCase& c = GetParam();
    AppSetup setup;
    setup.board = c.board;
    setup.pixelFormat.color = c.form;
    start(setup);
    // A row must name a capability that starts off, so GL_DITHER, which starts on, cannot be
    // listed in the table.
    EXPECT_EQ(glIsEnabled(c.capability), GL_FALSE);
    glEnable(c.capability);
    EXPECT_EQ(glIsEnabled(c.capability), c.afterEnable);
    // Enabling twice must give the same answer as enabling once, for accepted and refused
    // capabilities alike.
    glEnable(c.capability);
    EXPECT_EQ(glIsEnabled(c.capability), c.afterEnable);
    glDisable(c.capability);
    EXPECT_EQ(glIsEnabled(c.capability), GL_FALSE);
    // A refusal is silent: GL_LINE_SMOOTH on VESTRANE still reads GL_FALSE after glEnable, yet no
    // error is recorded.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

constexpr GLenum kFacetNormalArray = 0x85D1;
constexpr GLenum kSharedTexturePalette = 0x81FB;

// Rows with GL_FALSE are the capabilities that a board or colour mode turns down. A row without a
// fourth value runs in Rgba8888.
const EnableCase enableCases[] = {
    {"K2", GL_ALPHA_TEST, GL_TRUE},
    {"K2", GL_AUTO_NORMAL, GL_TRUE},
    {"K2", GL_BLEND, GL_TRUE},
    {"K2", GL_COLOR_MATERIAL, GL_TRUE},
    {"K2", GL_CULL_FACE, GL_TRUE},
    {"K2", GL_DEPTH_TEST, GL_TRUE},
    {"K2", GL_FOG, GL_TRUE},
    {"K2", GL_LIGHTING, GL_TRUE},
    {"K2", GL_LIGHT0, GL_TRUE},
    {"K2", GL_LIGHT0 + 15, GL_TRUE},
    {"K2", GL_LINE_SMOOTH, GL_TRUE},
    {"K2", GL_LINE_STIPPLE, GL_TRUE},
    {"K2", GL_COLOR_LOGIC_OP, GL_TRUE},
    {"K2", GL_INDEX_LOGIC_OP, GL_FALSE},  // RGBA mode ignores it
    {"K2", GL_MAP1_COLOR_4, GL_TRUE},
    {"K2", GL_MAP1_VERTEX_4, GL_TRUE},
    {"K2", GL_MAP2_TEXTURE_COORD_2, GL_TRUE},
    {"K2", GL_NORMALIZE, GL_TRUE},
    {"K2", GL_POINT_SMOOTH, GL_TRUE},
    {"K2", GL_POLYGON_OFFSET_FILL, GL_TRUE},
    {"K2", GL_POLYGON_OFFSET_LINE, GL_TRUE},
    {"K2", GL_POLYGON_OFFSET_POINT, GL_TRUE},
    {"K2", GL_POLYGON_SMOOTH, GL_TRUE},
    {"K2", GL_POLYGON_STIPPLE, GL_TRUE},
    {"K2+flag10", GL_POLYGON_STIPPLE, GL_TRUE},
    {"K2", GL_SCISSOR_TEST, GL_TRUE},
    {"K2", GL_STENCIL_TEST, GL_TRUE},
    {"K2", GL_TEXTURE_1D, GL_TRUE},
    {"K2", GL_TEXTURE_2D, GL_TRUE},
    {"K2", GL_TEXTURE_GEN_S, GL_TRUE},
    {"K2", GL_TEXTURE_GEN_Q, GL_TRUE},
    {"K2", GL_CLIP_PLANE0, GL_TRUE},
    {"K2", GL_CLIP_PLANE5, GL_TRUE},
    {"K2", GL_VERTEX_ARRAY, GL_TRUE},
    {"K2", GL_TEXTURE_COORD_ARRAY, GL_TRUE},
    {"K2", GL_EDGE_FLAG_ARRAY, GL_TRUE},
    {"K2", kFacetNormalArray, GL_TRUE},
    {"K2", kSharedTexturePalette, GL_TRUE},
    {"K4", GL_ALPHA_TEST, GL_TRUE},
    {"VESTRANE", GL_ALPHA_TEST, GL_TRUE},
    // Chip type 4 refuses all three smoothings, chip type 7 points and polygons.
    {"VESTRANE", GL_LINE_SMOOTH, GL_FALSE},
    {"VESTRANE", GL_POINT_SMOOTH, GL_FALSE},
    {"VESTRANE", GL_POLYGON_SMOOTH, GL_FALSE},
    {"VESTRANE2", GL_LINE_SMOOTH, GL_TRUE},
    {"VESTRANE2", GL_POINT_SMOOTH, GL_FALSE},
    {"VESTRANE2", GL_POLYGON_SMOOTH, GL_FALSE},
    {"VESTRANE2", GL_TEXTURE_2D, GL_TRUE},
    // Colour-index mode: no blending, the index logic op instead of the colour one.
    {"K2", GL_BLEND, GL_FALSE, ColorForm::Index8},
    {"K2", GL_INDEX_LOGIC_OP, GL_TRUE, ColorForm::Index8},
    {"K2", GL_COLOR_LOGIC_OP, GL_FALSE, ColorForm::Index8},
};

INSTANTIATE_TEST_SUITE_P(Capabilities, Enables, testing::ValuesIn(enableCases));

class EnableRules : public GLTest {};

TEST_F(EnableRules, OnlyDitheringStartsOn)
{
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_TRUE);
    // A sample of the capabilities, not the full set; the table test above also checks that each
    // of its rows starts off.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CLIP_PLANE0, GL_TEXTURE_2D, GL_FOG})
        EXPECT_EQ(glIsEnabled(cap), GL_FALSE) << std::hex << cap;
    glDisable(GL_DITHER);
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_FALSE);
}

// The colour mode matters to glEnable only. The table shows GL_INDEX_LOGIC_OP ignored by glEnable
// in RGBA mode, yet here the query and glDisable under that name reach the flag that the colour
// name set.
TEST_F(EnableRules, BothLogicOpNamesShareOneFlag)
{
    glEnable(GL_COLOR_LOGIC_OP);
    EXPECT_EQ(glIsEnabled(GL_INDEX_LOGIC_OP), GL_TRUE);
    glDisable(GL_INDEX_LOGIC_OP);
    EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);
}

TEST_F(EnableRules, ClipPlanesAreSeparateBits)
{
    glEnable(GL_CLIP_PLANE3);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE3), GL_TRUE);
    // Planes 2 and 4 are the neighbours of plane 3, so a bit position off by one in either
    // direction would show here.
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE2), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE4), GL_FALSE);
    glEnable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE3);
    // Disabling plane 3 must clear its own bit and leave that of plane 0 standing.
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE3), GL_FALSE);
}

TEST_F(EnableRules, UnknownCapabilityIsAnEnumError)
{
    // Several of these lie just past the end of a valid run: 0x3006 follows GL_CLIP_PLANE5 and
    // 0x4010 follows GL_LIGHT0 + 15. A range check that is one too wide would accept them.
    for (GLenum cap : {0x0u, 0x0B21u, 0x3006u, 0x4010u, 0x0C64u, 0x0D99u}) {
        glEnable(cap);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << std::hex << cap;
        glDisable(cap);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << std::hex << cap;
        // The query answers GL_FALSE and records an error as well, so a caller can tell an unknown
        // name from a capability that is off.
        EXPECT_EQ(glIsEnabled(cap), GL_FALSE);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << std::hex << cap;
    }
}

// Chip type 7 draws smooth lines through a texture of its own, which the line stipple and the
// application's texturing hold off while they are on.
class LineSmoothOnType7 : public GLTest {
protected:
    // VESTRANE2 is the board that the table above treats as chip type 7.
    AppSetup setup() const override { return AppSetup{.board = "VESTRANE2"}; }
};

// The driver keeps the request apart from what glIsEnabled reports. Smoothing asked for under
// stipple reads GL_FALSE, then comes on when the stipple goes, without a second glEnable.
TEST_F(LineSmoothOnType7, StippleHoldsSmoothingOffUntilItIsDisabled)
{
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_LINE_SMOOTH);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
    glDisable(GL_LINE_STIPPLE);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_TRUE);
    // Stipple switched on later takes the smoothing away again.
    glEnable(GL_LINE_STIPPLE);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
}

TEST_F(LineSmoothOnType7, TexturingHoldsSmoothingOffUntilItIsDisabled)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_TRUE);
}

// glDisable has to clear the remembered request even though smoothing already reads as off.
// Otherwise smoothing would come on by itself once the stipple or the texturing is disabled.
TEST_F(LineSmoothOnType7, DisablingWhileHeldOffForgetsTheRequest)
{
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);

    // The same sequence with 1D texturing, which holds smoothing off as the 2D target does in the
    // test before.
    glEnable(GL_TEXTURE_1D);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_TEXTURE_1D);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
}

}  // namespace

namespace {

// Reads from the last kernel context in the list. With no context it answers 0, because back() on
// an empty vector is undefined.
uint32_t chipRegister(uint32_t tag)
{
    const std::vector<uint32_t> contexts = simKernelContexts();
    return contexts.empty() ? 0 : simKernelRegister(contexts.back(), tag);
}

class EnableEffects : public MachineTest {};

// The alpha test of chip type 4 is a range test: GL_LESS with reference 0 rejects every alpha.
TEST_F(EnableEffects, AlphaTestOnType4SendsTheRangeRegisters)
{
    start(AppSetup{.board = "VESTRANE"});
    glAlphaFunc(GL_LESS, 0.0f);
    finish();
    // Mask 6 picks bits 1 and 2. Setting the function alone leaves both clear, as the test itself
    // is still disabled.
    EXPECT_EQ(chipRegister(480) & 6u, 0u);
    glEnable(GL_ALPHA_TEST);
    finish();
    // Bit 2: reject inside the range [register 482 bits 24-31, register 481 bits 24-31].
    EXPECT_EQ(chipRegister(480) & 6u, 4u);
    // The rejected range runs from 0 in register 482 to 255 in register 481, which covers every
    // 8-bit alpha; no alpha is less than 0, so nothing may pass.
    EXPECT_EQ(chipRegister(481) >> 24, 255u);
    EXPECT_EQ(chipRegister(482) >> 24, 0u);
    glDisable(GL_ALPHA_TEST);
    finish();
    EXPECT_EQ(chipRegister(480) & 6u, 0u);
}

// Chip type 2 keeps a copy of the alpha test in register 264: bit 0 cleared while the test can
// reject.
TEST_F(EnableEffects, AlphaTestOnType2SendsItsCopy)
{
    start(AppSetup{.board = "K2"});
    glAlphaFunc(GL_GREATER, 0.5f);
    finish();
    // GL_GREATER could reject, but the test is disabled, so the bit stays set.
    EXPECT_EQ(chipRegister(264) & 1u, 1u);
    glEnable(GL_ALPHA_TEST);
    finish();
    EXPECT_EQ(chipRegister(264) & 1u, 0u);
    // The test stays enabled here. GL_ALWAYS cannot reject anything, so the bit is set again: it
    // depends on the function as well as on the enable.
    glAlphaFunc(GL_ALWAYS, 0.5f);
    finish();
    EXPECT_EQ(chipRegister(264) & 1u, 1u);
}

// The scissor test changes the kernel's clip rectangle; enabling it again changes nothing.
TEST_F(EnableEffects, ScissorEnableUpdatesTheClipOnceEachWay)
{
    start(AppSetup{});
    // Start-up may already have sent requests of this kind, so the counts are compared with this
    // baseline and not with fixed numbers.
    const size_t clips = simKernelRequestCount(0x69);
    glEnable(GL_SCISSOR_TEST);
    // There is no finish() before the count, so the request has to go out during glEnable itself.
    const size_t afterEnable = simKernelRequestCount(0x69);
    EXPECT_GT(afterEnable, clips);
    glEnable(GL_SCISSOR_TEST);
    EXPECT_EQ(simKernelRequestCount(0x69), afterEnable);
    glDisable(GL_SCISSOR_TEST);
    // Comparing with afterEnable works because the repeated enable was just shown to add no
    // request.
    EXPECT_GT(simKernelRequestCount(0x69), afterEnable);
}

}  // namespace

// The mode word and the state-change procedure for a table of states, and what validation does
// with the words: the one-shot requests, the re-pick and chip type 7's line texture.
#include <functional>

#include "choice_fixture.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "coproc/orbex_state.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "raster/triangle_setup.h"

namespace {

// The bits are disjoint, so a row can add one with | or take one away with & ~ without disturbing
// the rest. The rows write 0x100 and 0x1000 as plain numbers. The defaults below add up to
// 0xC4201, or 0x1C4201 once the re-pick request is in.
constexpr uint32_t Gouraud = 0x1, Fog = 0x2, Unit0 = 0x4, Depth = 0x10, Alpha = 0x20, Blend = 0x40,
                   Antialias = 0x80, Dither = 0x200, PolyStipple = 0x400, Stencil = 0x2000,
                   ColorUnit = 0x4000, LocalRead = 0x8000, LocalWrite = 0x10000, DestRead = 0x20000,
                   ColorWrites = 0x40000, HostRaster = 0x80000, Repick = 0x100000;

// Smooth, dithered, drawing to the back buffer, no set-up engine.
constexpr uint32_t defaults = Gouraud | ColorUnit | Dither | ColorWrites | HostRaster;

// One row: the change made to a fresh context, and the exact mode word and fast fill value that
// must follow from it.
struct ModeCase {
    const char* name;
    int32_t chip;
    std::function<void(GLContextRecord*)> state;
    uint32_t word;  // without the re-pick request, which the derivation always adds
    uint8_t fastFill;
};

// Each row starts from the fixture's defaults with a zeroed register shadow, except for a full
// write mask, so the difference between its word and the defaults comes from its own lambda alone.
const ModeCase modeCases[] = {
    {"Defaults", ChipK2, [](GLContextRecord*) {}, defaults, 0},
    {"FlatK2UsesNoColourUnitAndFillsFast", ChipK2,
     [](GLContextRecord* c) { c->state.shadeModel = GL_FLAT; }, Dither | ColorWrites | HostRaster,
     8},
    {"FlatOnChip7KeepsTheColourUnitWithoutFastFill", ChipVestrane2,
     [](GLContextRecord* c) { c->state.shadeModel = GL_FLAT; },
     ColorUnit | Dither | ColorWrites | HostRaster, 0},
    {"FlatWithLineSmoothKeepsTheColourUnit", ChipK2,
     [](GLContextRecord* c) {
         // Compare the flat K2 row above: line smoothing alone brings the colour unit back, while
         // the fast fill value stays 8.
         c->state.shadeModel = GL_FLAT;
         c->state.enables.lineSmooth = 1;
     },
     ColorUnit | Dither | ColorWrites | HostRaster, 8},
    {"DepthTestReadsAndWritesTheLocalBuffer", ChipK2,
     [](GLContextRecord* c) { c->state.enables.depthTest = 1; },
     defaults | Depth | LocalRead | LocalWrite, 0},
    {"DepthFunctionNeverTouchesNoLocalBuffer", ChipK2,
     [](GLContextRecord* c) {
         // GL_NEVER keeps the Depth bit but drops both local buffer bits, so the accesses depend
         // on the function and not just on the enable.
         c->state.enables.depthTest = 1;
         c->state.depthFunc = GL_NEVER;
     },
     defaults | Depth, 0},
    {"StencilTestReadsAndWritesTheLocalBuffer", ChipK3,
     [](GLContextRecord* c) { c->state.enables.stencilTest = 1; },
     defaults | Stencil | LocalRead | LocalWrite, 0},
    {"DrawableCodeReadsTheLocalBufferOnOlderChips", ChipK2,
     [](GLContextRecord* c) { c->life.drawableCodeMode = 1; }, defaults | LocalRead, 0},
    {"DrawableCodeReadsNothingOnTheNewerCore", ChipV3KX,
     [](GLContextRecord* c) { c->life.drawableCodeMode = 1; }, defaults, 0},
    {"SetupEngineLeavesRasterisationToTheChip", ChipK2,
     [](GLContextRecord*) { driverOptions.setupEngineInUse = 1; }, defaults & ~HostRaster, 0},
    {"PointSmoothAntialiasesOnlyWithTheCoprocessor", ChipK2,
     [](GLContextRecord* c) { c->state.enables.pointSmooth = 1; }, defaults, 0},
    {"PolygonSmoothAntialiases", ChipK2,
     [](GLContextRecord* c) { c->state.enables.polygonSmooth = 1; }, defaults | Antialias, 0},
    {"BlendOneZeroReadsNoDestination", ChipK2,
     [](GLContextRecord* c) { c->state.enables.blend = 1; }, defaults | Blend, 0},
    {"BlendWithADestinationFactorReadsTheDestination", ChipK2,
     [](GLContextRecord* c) {
         // The GL factors stay at one and zero here. The destination read comes from the shadowed
         // register, whose destination code starts at bit 5, so code 5 is stored as 0xA0.
         c->state.enables.blend = 1;
         c->shadow.registerShadow->blendMode = 5u << 5;  // destination code 5
     },
     defaults | Blend | DestRead, 0},
    {"NewerCoreTakesItsBlendWord", ChipVestrane4,
     [](GLContextRecord* c) {
         // The same rule on the newer core, read from colorBlend instead of blendMode. Its source
         // code starts at bit 1, so code 2 is stored as 4.
         c->state.enables.blend = 1;
         c->shadow.registerShadow->colorBlend = 2u << 1;  // source code 2: destination colour
     },
     defaults | Blend | DestRead, 0},
    {"LogicOpXorReadsTheDestination", ChipK2,
     [](GLContextRecord* c) {
         c->state.enables.logicOp = 1;
         c->state.logicOpMode = GL_XOR;
     },
     defaults | 0x1000 | DestRead, 0},
    {"APartialWriteMaskReadsTheDestination", ChipK2,
     [](GLContextRecord* c) { c->shadow.registerShadow->writeMask = 0x00FFFFFF; },
     defaults | DestRead, 0},
    {"ByteMasksAreWholeWithCapabilityBit1", ChipK2,
     [](GLContextRecord* c) {
         // The previous row's mask, 0x00FFFFFF, no longer causes a destination read, because each
         // of its bytes is either 0x00 or 0xFF.
         c->life.boardCaps = 2;
         c->shadow.registerShadow->writeMask = 0x00FFFFFF;
     },
     defaults, 0},
    {"CapabilityBit0IgnoresTheWriteMask", ChipK2,
     [](GLContextRecord* c) {
         // The bytes of this mask are all partial, so whole-byte masking could not explain the
         // missing destination read; bit 0 alone has to.
         c->life.boardCaps = 1;
         c->shadow.registerShadow->writeMask = 0x12345678;
     },
     defaults, 0},
    {"DrawBufferNoneWritesNoColour", ChipK2,
     [](GLContextRecord* c) { c->state.drawBuffer = GL_NONE; }, defaults & ~ColorWrites, 0},
    {"SplitFiltersOnAFlag10K2ForceTheStipple", ChipK2,
     [](GLContextRecord* c) {
         // Polygon stipple stays disabled in the GL state, so the PolyStipple bit can come only
         // from the board flag and the split filters together.
         c->life.boardRecord->boardFlags = BoardFlag::RegisterAdjust;
         c->pipe.textureFilterSplit = 1;
     },
     defaults | PolyStipple, 0},
    {"FogAndAlphaTest", ChipK2,
     [](GLContextRecord* c) {
         c->state.enables.fog = 1;
         c->state.enables.alphaTest = 1;
         c->pipe.alphaNeeded = 1;
     },
     defaults | Fog | 0x100 | Alpha, 0},
    {"UnitZeroTexturing", ChipK2,
     [](GLContextRecord* c) { c->state.enables.textureUnits[0].texturingOn = 1; }, defaults | Unit0,
     0},
};

class ModeWord : public testing::TestWithParam<ModeCase> {};

// Whole-word equality means that an unexpected extra bit fails a row just as a missing one does.
TEST_P(ModeWord, StateGivesItsWord)
{
    const ModeCase& m = GetParam();
    // The context has to exist before the row's lambda runs, because its constructor resets
    // driverOptions and would wipe a setupEngineInUse set earlier.
    ChoiceContext c(m.chip);
    m.state(c.ctx());
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.modeWord, m.word | Repick) << std::hex << c.ctx()->pipe.modeWord;
    EXPECT_EQ(c.ctx()->pipe.fastFillMode, m.fastFill);
    // The constructor cleared the log, so this counts the selections of this one derivation.
    EXPECT_EQ(choiceLog.vertexProcSelections, 1);
}

// The row names become test names, so GoogleTest needs them unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(States, ModeWord, testing::ValuesIn(modeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The word starts as 0x1F00010 and must end as 0x13C4201. The three requests 0x100000, 0x200000
// and 0x1000000 survive the rebuild; 0x400000 and 0x800000 go, and so does the stale Depth bit, as
// the depth test is off.
TEST(ModeWordBuild, KeepsTheOneShotRequestsAndDropsThePerPrimitiveBits)
{
    ChoiceContext c(ChipK2);
    c.ctx()->pipe.modeWord = 0x100000 | 0x200000 | 0x1000000 | 0x400000 | 0x800000 | 0x10;
    __glComputeModeWord(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.modeWord, defaults | 0x100000 | 0x200000 | 0x1000000);
}

// Line stipple shows up in primitiveCommandBits as bits 11 and 17, together 0x20800, on the two
// value chips, and leaves the field zero on K2.
TEST(ModeWordBuild, ValueChipsStippleLinesThroughTheCommandBits)
{
    for (int32_t chip : {ChipVestrane, ChipVestrane2, ChipK2}) {
        ChoiceContext c(chip);
        c.ctx()->state.enables.lineStipple = 1;
        __glComputeModeWord(c.ctx());
        const bool valueChip = chip != ChipK2;
        EXPECT_EQ(c.ctx()->pipe.primitiveCommandBits, valueChip ? 0x20800u : 0u) << chip;
    }
}

// One context is computed twice, so the second pass has to clear a bit that the first one set in
// the shadow; merely not setting it would leave it behind.
TEST(ModeWordBuild, ValueChipsDropTheFastClearFieldUnderDepthOrStencil)
{
    ChoiceContext c(ChipVestrane);
    __glComputeModeWord(c.ctx());
    EXPECT_NE(c.shadow().writeMode & (1u << 18), 0u);
    c.ctx()->state.enables.depthTest = 1;
    __glComputeModeWord(c.ctx());
    EXPECT_EQ(c.shadow().writeMode & (1u << 18), 0u);
}

// The word stays at its initial zero, without even the re-pick request, so the derivation must
// return before it builds anything, although the depth test is on.
TEST(ModeWordBuild, FeedbackAndSelectionDeriveNothing)
{
    for (GLenum mode : {GL_FEEDBACK, GL_SELECT}) {
        ChoiceContext c(ChipK2);
        c.ctx()->state.renderMode = mode;
        c.ctx()->state.enables.depthTest = 1;
        __glDeriveStateHost(c.ctx());
        EXPECT_EQ(c.ctx()->pipe.modeWord, 0u);
        EXPECT_EQ(choiceLog.vertexProcSelections, 0);
    }
}

TEST(ModeWordBuild,
     TheSetupEngineSendsWideAndSmoothLinesThroughTheHostUnlessTheLineTextureDrawsThem)
{
    // One context goes through three derivations, so hostLinePath must be rewritten each time,
    // back to 0 as well as to 1. The width stays 2 throughout; only the engine and the line
    // texture change.
    ChoiceContext c(ChipVestrane2);
    driverOptions.setupEngineInUse = 1;
    c.ctx()->state.lineWidthInteger = 2;
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.hostLinePath, 1);
    c.ctx()->state.enables.textureAALines = 1;
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.hostLinePath, 0);
    // Without the engine the flag is 0 even for a wide line with the line texture off.
    driverOptions.setupEngineInUse = 0;
    c.ctx()->state.enables.textureAALines = 0;
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.hostLinePath, 0);
}

// A requested width of 1.5 rules the simple path out on K2 but not on the second chip, where it
// takes the depth test to do so.
TEST(ModeWordBuild, SimpleSmoothLinesNeedPlainStateAndAThinLine)
{
    ChoiceContext c(ChipK2);
    c.ctx()->state.enables.lineSmooth = 1;
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.simpleSmoothLines, 1);
    c.ctx()->state.lineWidthRequested = 1.5f;
    __glDeriveStateHost(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.simpleSmoothLines, 0);
    // Building this context resets the options and the log, which is harmless here because the
    // checks read only context fields.
    ChoiceContext seven(ChipVestrane2);
    seven.ctx()->state.enables.lineSmooth = 1;
    seven.ctx()->state.lineWidthRequested = 1.5f;
    __glDeriveStateHost(seven.ctx());
    EXPECT_EQ(seven.ctx()->pipe.simpleSmoothLines, 1);
    seven.ctx()->state.enables.depthTest = 1;
    __glDeriveStateHost(seven.ctx());
    EXPECT_EQ(seven.ctx()->pipe.simpleSmoothLines, 0);
}

// The limit is exclusive: 25001 vertices select clock mode 2, while 25000 select mode 1 and store
// 0xFFFF in coreClockMode. After that value is stored, a list of 30000 changes nothing.
TEST(CoreClock, LargeListsTakeTheFastClockAndLeavingItFreezesTheSwitch)
{
    ChoiceContext c(ChipK2);
    driverOptions.orbexPresent = 1;
    choiceLog.listVertexCount = 25001;
    __ZIRCAOrbexDeriveState(c.ctx());
    choiceLog.listVertexCount = 25000;
    __ZIRCAOrbexDeriveState(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.coreClockMode, 0xFFFFu);
    choiceLog.listVertexCount = 30000;
    __ZIRCAOrbexDeriveState(c.ctx());
    EXPECT_EQ(choiceLog.clockModes, (std::vector<uint32_t>{2, 1}));
    // Two submits for three derivations: the frozen third one adds neither a clock mode nor a
    // submit.
    EXPECT_EQ(choiceLog.submits, 2);
    // The derivation still rebuilt the word and asked for the decomposition check.
    EXPECT_NE(c.ctx()->pipe.modeWord & Repick, 0u);
    // This is set although the context still has the default GL_SMOOTH, so it does not wait for
    // flat shading.
    EXPECT_EQ(c.ctx()->pipe.flatUsesColourUnit, 1);
}

// ---- Validation ----

TEST(Validate, ARepickRequestChoosesTheRenderersAndIsNeverValid)
{
    // The derivation leaves the re-pick request in the mode word. Validation answers it by
    // choosing the triangle renderer for depth and smooth shading, then clears it, so that the
    // word recorded as valid never carries it and a later request still counts as a change.
    ChoiceContext c(ChipK2);
    c.ctx()->state.enables.depthTest = 1;
    __glDeriveStateHost(c.ctx());
    __glValidateState(c.ctx());
    EXPECT_EQ(c.ctx()->procs.triangleProc, &__ZIRCASetupTriangle_Depth_Smooth);
    EXPECT_EQ(c.ctx()->pipe.modeWord & Repick, 0u);
    EXPECT_EQ(c.ctx()->pipe.validModeWord, c.ctx()->pipe.modeWord);
}

}  // namespace

// The viewport z scale and offset the coprocessor is sent (the other parts' stand-in does nothing).
std::vector<std::pair<float, float>> viewportsSent;
// This sits outside the unnamed namespace because the driver's call must link to it. It adds one
// entry per call, so the length of viewportsSent also counts the sends.
void __ZIRCAOrbexWriteViewport(GLContextRecord* ctx)
{
    const ViewportTransform& v = ctx->state.matrices.viewportTransform;
    viewportsSent.push_back({v.zScale, v.zOffset});
}

namespace {

// A word with the depth squeeze sends the viewport with z scale and offset times 0.984 and keeps
// the stored values; the next word without it sends them unchanged.
TEST(Validate, TheDepthSqueezeScalesOnlyTheViewportSent)
{
    ChoiceContext c(ChipK2);
    ViewportTransform& v = c.ctx()->state.matrices.viewportTransform;
    v.zScale = 0.5f;
    v.zOffset = 0.25f;
    __glComputeModeWord(c.ctx());
    // Marking the computed word as valid leaves the squeeze bit as the only difference in the next
    // call.
    c.ctx()->pipe.validModeWord = c.ctx()->pipe.modeWord;
    viewportsSent.clear();
    const uint32_t squeezed = c.ctx()->pipe.modeWord | 0x800000;
    __glValidateState(c.ctx(), &squeezed);
    // The stored transform must be unscaled again by the time validation returns; otherwise the
    // second send would start from 0.492 and 0.246 instead of 0.5 and 0.25.
    EXPECT_EQ(v.zScale, 0.5f);
    EXPECT_EQ(v.zOffset, 0.25f);
    const uint32_t plain = c.ctx()->pipe.modeWord & ~0x800000u;
    __glValidateState(c.ctx(), &plain);
    // Comparing the whole vector also proves that each validation sent the viewport exactly once.
    // The products are formed in double and then rounded to float, and the comparison is exact.
    EXPECT_EQ(
        viewportsSent,
        (std::vector<std::pair<float, float>>{
            {static_cast<float>(0.5 * 0.984), static_cast<float>(0.25 * 0.984)}, {0.5f, 0.25f}}));
}

TEST(Validate, AWordOfOnePrimitiveIsValidatedAgainstAndTheNextBatchRestoresIt)
{
    ChoiceContext c(ChipVestrane2);
    __glComputeModeWord(c.ctx());
    // With the valid word equal to the mode word, bit 0x400000 alone drives the writes checked
    // below.
    c.ctx()->pipe.validModeWord = c.ctx()->pipe.modeWord;
    const uint32_t lineWord = c.ctx()->pipe.modeWord | 0x400000;
    // Rewinds the buffer so that the indices below count from the first write of this validation.
    c.forget();
    __glValidateState(c.ctx(), &lineWord);
    // A word passed in is recorded as the valid one but does not replace the mode word, which is
    // what lets the next batch notice the difference.
    EXPECT_EQ(c.ctx()->pipe.validModeWord, lineWord);
    // The line texture switched in: 0xCE, 0x70, 0xD0 and 0x260, then register 304, in order.
    std::vector<TagValue> w = c.writes();
    // An ASSERT, because the lines below index up to w[4] and must not run on a shorter vector.
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0].tag, 304u);
    EXPECT_EQ(w[1].tag, 0xCEu);
    EXPECT_EQ(w[2].tag, 0x70u);
    EXPECT_EQ(w[3].tag, 0xD0u);
    EXPECT_EQ(w[4].tag, 0x260u);
    EXPECT_EQ(w[1].value & 1u, 1u);
    EXPECT_EQ(w[2].value & 3u, 1u);  // bit 0 set, bit 1 clear
    EXPECT_EQ(w[3].value & 7u, 1u);  // bit 0 set, bits 1-2 clear
    EXPECT_NE(w[4].value & (1u << 5), 0u);

    // The next triangle batch validates against the mode word and switches the texture out:
    // with GL_TEXTURE_2D off the enables go back to 0 and 0x70 keeps bit 1.
    c.forget();
    // No word is passed this time. The valid word still holds 0x400000 and the mode word does not,
    // so the check finds a change and validates.
    __glValidateIfChanged(c.ctx());
    w = c.writes();
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[1].value & 1u, 0u);
    // The low two bits of 0x70 go from 1 to 2: bit 0 is cleared and bit 1 comes back.
    EXPECT_EQ(w[2].value & 3u, 2u);
    EXPECT_EQ(w[3].value & 1u, 0u);
    EXPECT_EQ(w[4].value & (1u << 5), 0u);
    EXPECT_EQ(c.ctx()->pipe.validModeWord, c.ctx()->pipe.modeWord);
}

// The mode word is 0xFFFFF and the valid word 0, so all twenty low bits count as changed at once.
// The re-pick request is masked out, which keeps renderer selection out of the test.
TEST(Validate, AllRowsOfTheNewerCoreFitTheLongestSequence)
{
    ChoiceContext c(ChipVestrane4);
    c.ctx()->pipe.modeWord = 0x1FFFFF & ~0x100000u;
    c.ctx()->pipe.validModeWord = 0;
    __glValidateState(c.ctx());
    // Both units on with no unit-register change: every pair but 0x66B and its three words.
    EXPECT_EQ(c.writes().size(), 46u - 2u);
}

}  // namespace

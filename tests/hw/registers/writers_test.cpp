// The register writers: what each sends for a table of GL state cases, and the requests that go
// to the kernel instead.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "machine.h"

namespace {

// One row of the table. The test below builds a machine from `chip` and `format`, runs `act` on
// its context and compares what was sent with `expected`. A row with an empty `expected` states
// that the writer must send nothing at all.
struct WriterCase {
    const char* name;
    int32_t chip;
    PixelFormatChoice format;
    std::function<void(GLContextRecord*)> act;
    // The count must match as well as the order, so an extra register write fails the row even
    // when the listed ones are right.
    std::vector<RegisterWrite> expected;  // masked by `masks`, in order
    // The mask is applied to the sent value and not to the expected one, so an expected value must
    // have no bits outside its mask or the row can't pass. A list that isn't empty needs an entry
    // for each expected write, because both are read with the same index.
    std::vector<uint32_t> masks = {};     // one per expected write; empty: whole words
};

// The writer takes neither the function nor the reference as an argument, so both go into the
// context state first, together with the enable. The rows that use __ZIRCAWriteAlphaFunc pass the
// two values directly instead.
void alphaFunc(GLContextRecord* ctx, uint32_t func, float ref)
{
    ctx->state.enables.alphaTest = 1;
    ctx->state.alphaFunc = func;
    ctx->state.alphaRef = ref;
    __ZIRCAWriteAlphaTestRegisters(ctx);
}

// The value is 0x40fe. The source code starts at bit 1 and the destination code at bit 5, so
// SRC_ALPHA, ONE on type 4 is (5 << 5) | (4 << 1) = 0xa8. Including bit 14 lets the same mask
// prove that the bit is clear in that row and set for ONE, ONE on type 7.
constexpr uint32_t blendFields = 0xfe | (1u << 14);  // source, destination, bit 14

// The shift stays at 24, so the missing bit count alone has to silence the stencil writers.
PixelFormatChoice noStencil() { return {.stencilBits = 0, .stencilShift = 24}; }
// Four bits make the value mask 0x0f, which the rows show by passing wider values: a write mask of
// 0x1ff comes out as 0x0f, and a compare mask of 0xff does too. The reference 0x1ff is limited to
// 0xff, not to 0x0f.
PixelFormatChoice fourStencilBits() { return {.stencilBits = 4, .stencilShift = 24}; }
PixelFormatChoice monoSingle() { return {.doubleBuffered = false}; }

const std::vector<WriterCase>& writerCases()
{
    // Built once, on the first call, and handed out by reference, so the rows and their lambdas
    // live until the process ends.
    static const std::vector<WriterCase> cases = {
        // The alpha range test of types 4 and 7: reject inside [0, 255] when nothing can pass.
        {"alpha LESS 0.0 on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_LESS, 0.0f); },
         {{480, 1u << 2}, {481, 0xffffffffu}, {482, 0}}},
        {"alpha GREATER 1.0 on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_GREATER, 1.0f); },
         {{480, 1u << 2}, {481, 0xffffffffu}, {482, 0}}},
        // 0.5 is byte 128 by the bit-pattern conversion: pass inside [128, 128].
        {"alpha EQUAL 0.5 on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_EQUAL, 0.5f); },
         {{480, 1u << 1}, {481, 0x80ffffffu}, {482, 0x80000000u}}},
        {"alpha NOTEQUAL 0.5 on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_NOTEQUAL, 0.5f); },
         {{480, 1u << 2}, {481, 0x80ffffffu}, {482, 0x80000000u}}},
        {"alpha GEQUAL 0.25 on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_GEQUAL, 0.25f); },
         {{480, 1u << 1}, {481, 0xffffffffu}, {482, 0x40000000u}}},
        {"alpha ALWAYS on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { alphaFunc(c, GL_ALWAYS, 0.5f); },
         {{480, 0}, {481, 0x00ffffffu}, {482, 0}}},
        {"alpha test off on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteAlphaTestRegisters(c); },
         {{480, 0}}},
        // glAlphaFunc on type 2: the enable copy first (an alpha test that can reject clears it).
        {"alpha func on type 2",
         ChipK2,
         {},
         [](GLContextRecord* c) {
             // With the test on, LESS can reject, so bit 0 of register 264 must go out clear
             // before the function itself. The second word is (128 << 4) | (1 << 1) = 0x802:
             // reference byte 128 from 0.5, and code 1 for LESS. The type 1 row below expects
             // register 256 by itself.
             c->state.enables.alphaTest = 1;
             __ZIRCAWriteAlphaFunc(c, GL_LESS, 0.5f);
         },
         {{264, 0}, {256, (128u << 4) | (1u << 1)}},
         {0x1, 0xffe}},
        {"alpha func on type 1",
         ChipK1,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteAlphaFunc(c, GL_ALWAYS, 1.0f); },
         {{256, (255u << 4) | (7u << 1)}},
         {0xffe}},
        // Blend: ONE, ONE on type 7 sets bit 14 with destination code 5.
        {"blend ONE ONE on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteBlendFunc(c, GL_ONE, GL_ONE); },
         {{258, (1u << 14) | (5u << 5) | (1u << 1)}},
         {blendFields}},
        {"blend SRC_ALPHA ONE on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteBlendFunc(c, GL_SRC_ALPHA, GL_ONE); },
         {{258, (5u << 5) | (4u << 1)}},
         {blendFields}},
        {"blend SATURATE on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteBlendFunc(c, GL_SRC_ALPHA_SATURATE, GL_ZERO); },
         {{258, 4u << 1}},
         {blendFields}},
        {"blend SATURATE on type 2",
         ChipK2,
         {},
         [](GLContextRecord* c) {
             // Source code 8 stands for SATURATE here, while the type 4 row above expects code 4
             // for the same GL value. The word is (7 << 5) | (8 << 1) = 0xf0, with bit 14 clear.
             __ZIRCAWriteBlendFunc(c, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_DST_ALPHA);
         },
         {{258, (7u << 5) | (8u << 1)}},
         {blendFields}},
        {"blend on the newer core",
         ChipV3KX,
         {},
         [](GLContextRecord* c) { __ZIRCAV3KXWriteBlendFunc(c, GL_SRC_ALPHA_SATURATE, GL_ONE); },
         {{1524, (1u << 5) | (8u << 1)}, {1525, (1u << 5) | (8u << 1)}},
         {0xfe, 0xfe}},
        // Line stipple: factor 3 on type 4 doubles each bit, the same as factor 2.
        {"line stipple factor 3 on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteLineStipple(c, 3, 0x00ff); },
         {{13, 0x0000ffffu}}},
        {"line stipple factor 2 on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteLineStipple(c, 2, 0x0005); },
         {{13, 0x00000033u}}},
        {"line stipple factor 1 on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteLineStipple(c, 1, 0x00ff); },
         {{13, 0x00ff00ffu}}},
        {"line stipple on type 2",
         ChipK2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteLineStipple(c, 4, 0xabcd); },
         {{53, (3u << 1) | (0xabcdu << 10)}},
         {0x3fffffe}},
        // Stencil: nothing at all without stencil bits.
        {"stencil func without stencil bits",
         ChipK2,
         noStencil(),
         [](GLContextRecord* c) { __ZIRCAWriteStencilFunc(c, GL_LESS, 1, 0xff); },
         {}},
        {"stencil mask without stencil bits",
         ChipK2,
         noStencil(),
         [](GLContextRecord* c) { __ZIRCAWriteStencilMask(c, 0xff); },
         {}},
        {"stencil func with 4 bits",
         ChipK2,
         fourStencilBits(),
         [](GLContextRecord* c) { __ZIRCAWriteStencilFunc(c, GL_GREATER, 0x1ff, 0xff); },
         {{305, 4u << 10}, {306, 0xffu | (0x0fu << 8)}},
         {0x1c00, 0xffff}},
        {"stencil mask with 4 bits",
         ChipK2,
         fourStencilBits(),
         [](GLContextRecord* c) { __ZIRCAWriteStencilMask(c, 0x1ff); },
         {{306, 0x0fu << 16}},
         {0xff0000}},
        {"stencil op",
         ChipK3,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteStencilOp(c, GL_INVERT, GL_INCR, GL_REPLACE); },
         {{305, (5u << 7) | (3u << 4) | (2u << 1)}},
         {0x3fe}},
        {"stencil op with an unknown op",
         ChipK3,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteStencilOp(c, GL_INVERT, 0x1234, GL_REPLACE); },
         {{305, 0}},
         {0x3fe}},
        // Depth.
        {"depth func",
         ChipK2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteDepthFunc(c, GL_GREATER); },
         {{308, 4u << 4}},
         {0x70}},
        {"depth mask",
         ChipK2,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteDepthMask(c, 0); },
         {{308, 0}},
         {0x2}},
        // Draw buffers of the newer core.
        {"draw buffer RIGHT mono single",
         ChipV3KX,
         monoSingle(),
         [](GLContextRecord* c) {
             // The buffer is read from the state, not passed in. A single-buffered mono format has
             // no right buffer, so the four enable bits are expected clear in both registers, and
             // the two writes must still be sent.
             c->state.drawBuffer = GL_RIGHT;
             __ZIRCAV3KXWriteDrawBufferEnables(c);
         },
         {{343, 0}, {1500, 0}},
         {0xf000, 0xf00}},
        {"draw buffer BACK with board flag 2000",
         ChipV3KX,
         {},
         [](GLContextRecord* c) {
             // With this flag BACK turns on two enables instead of one kind of row per buffer:
             // 0x6000 in register 343 and 0x600 in register 1500. The two registers carry the same
             // four-bit pattern, at bit 12 in the first and at bit 8 in the second.
             c->config.boardFlag2000 = 1;
             c->state.drawBuffer = GL_BACK;
             __ZIRCAV3KXWriteDrawBufferEnables(c);
         },
         {{343, (1u << 13) | (1u << 14)}, {1500, (1u << 9) | (1u << 10)}},
         {0xf000, 0xf00}},
        {"draw buffer FRONT_AND_BACK stereo",
         ChipK5,
         {.stereo = true},
         [](GLContextRecord* c) {
             // Front and back, left and right are the four buffers of a double-buffered stereo
             // format, so the four enable bits are set in both registers.
             c->state.drawBuffer = GL_FRONT_AND_BACK;
             __ZIRCAV3KXWriteDrawBufferEnables(c);
         },
         {{343, 0xf000}, {1500, 0xf00}},
         {0xf000, 0xf00}},
        // Fog colour: each byte saturates; the stored colour is left as it is.
        {"fog colour saturates",
         ChipK2,
         {},
         [](GLContextRecord* c) {
             // Red is the low byte and alpha the high one. 1.01 is held at 0xff, -0.5 at 0, and
             // 0.5 becomes 0x7f, giving 0xff7f00ff. The alpha reference rounds the other way:
             // there 0.5 is 0x80, so the two conversions can't be swapped.
             const float color[4] = {1.01f, -0.5f, 0.5f, 1.0f};
             __ZIRCAWriteFogColor(c, color);
         },
         {{211, 0xff7f00ffu}}},
        {"fog colour of the largest integers",
         ChipK2,
         {},
         [](GLContextRecord* c) {
             // This writer takes no colour argument, so the components are put into the fog state
             // before the call. 1.0 in each must fill its byte exactly, without wrapping to 0.
             for (float& f : c->state.fogState.color)
                 f = 1.0f;
             __ZIRCAWriteFogColorInt(c);
         },
         {{211, 0xffffffffu}}},
        {"fog index in colour-index mode",
         ChipK2,
         {.colorIndex = true},
         [](GLContextRecord* c) { __ZIRCAWriteFogIndex(c, 5.0f); },
         {{211, 5}},
         {0xff}},
        {"fog colour in colour-index mode",
         ChipK2,
         {.colorIndex = true},
         [](GLContextRecord* c) {
             // The same call sends register 211 in RGBA mode. In colour-index mode that register
             // holds the fog index, as the row above shows, so a colour written here would
             // overwrite it.
             const float color[4] = {1, 1, 1, 1};
             __ZIRCAWriteFogColor(c, color);
         },
         {}},
        {"logic op",
         ChipK1,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteLogicOp(c, GL_OR_REVERSE); },
         {{261, 0xbu << 1}},
         {0x1e}},
        {"perspective hint FASTEST on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) {
             // The option lives outside the context, in the driver-wide settings, and has to be
             // set before the writer runs. FASTEST then gives both bits of the mask, 6.
             driverOptions.setupEngineInUse = 1;
             c->state.perspectiveHint = GL_FASTEST;
             __ZIRCAWritePerspectiveHint(c);
         },
         {{112, 6}},
         {6}},
        {"perspective hint NICEST on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) {
             // NICEST keeps bit 1 and clears bit 2, so the masked value is 2 where the FASTEST row
             // has 6.
             c->state.perspectiveHint = GL_NICEST;
             __ZIRCAWritePerspectiveHint(c);
         },
         {{112, 2}},
         {6}},
        {"register 304 on type 4",
         ChipVestrane,
         {},
         [](GLContextRecord* c) { __ZIRCAWriteRegister304(c); },
         {{304, 1u << 4}},
         {1u << 4}},
        {"drawable code on type 7",
         ChipVestrane2,
         {},
         [](GLContextRecord* c) {
             // On type 7 the code occupies the low eight bits of register 306, so 0x1a5 shows
             // there as 0xa5.
             c->life.drawableCode = 0x1a5;
             __ZIRCAWriteDrawableCode(c);
         },
         {{306, 0xa5}},
         {0xff}},
        {"drawable code on type 6",
         ChipK3,
         {},
         [](GLContextRecord* c) {
             // Type 6 keeps the code in register 304 instead, in a four-bit field starting at bit
             // 5: the low four bits of 0x1a are 0xa, and 0xa << 5 is 0x140.
             c->life.drawableCode = 0x1a;
             __ZIRCAWriteDrawableCode(c);
         },
         {{304, 0xau << 5}},
         {0xfu << 5}},
    };
    return cases;
}

TEST(RegisterWriters, SendTheEncodedWordsForEachStateCase)
{
    for (const WriterCase& c : writerCases()) {
        // A fresh machine for each row keeps the state and shadow registers that one row changed
        // from reaching the next.
        RegisterMachine m(c.chip, c.format);
        m.makeCurrentFirstTime();
        // Drops what was logged while the context became current, so that the list read below
        // holds just the writes of `act`.
        m.forget();
        c.act(m.ctx());
        const std::vector<RegisterWrite> w = m.writes();
        // This has to stop the test rather than just record a failure: the loop below indexes
        // `expected` and `masks` by the position in `w`, and a longer `w` would read past their
        // ends.
        ASSERT_EQ(w.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < w.size(); ++i) {
            const uint32_t mask = c.masks.empty() ? 0xffffffffu : c.masks[i];
            EXPECT_EQ(w[i].tag, c.expected[i].tag) << c.name;
            EXPECT_EQ(w[i].value & mask, c.expected[i].value) << c.name << " register " << w[i].tag;
        }
    }
}

// Two writers change different fields of register 308. The second must build its word from the
// shadow copy that the first one updated, or it would undo the depth function.
TEST(RegisterWriters, TheSentWordIsTheShadowWord)
{
    RegisterMachine m(ChipK2);
    m.makeCurrentFirstTime();
    m.forget();
    __ZIRCAWriteDepthFunc(m.ctx(), GL_EQUAL);
    __ZIRCAWriteDepthMask(m.ctx(), 0);
    // The whole word is compared here, without a mask. 0x72 joins the function field, 0x70, and
    // the write-enable bit, 0x2; what remains below must be 0x4080, the bits neither writer names.
    EXPECT_EQ(m.lastValue(308), m.shadow().depthMode);
    // Fields outside the ones a writer names keep their value.
    EXPECT_EQ(m.shadow().depthMode & ~0x72u, (1u << 7) | (1u << 14));
    EXPECT_EQ(m.stateChanges(), 1u);  // the depth function runs the state-change procedure
}

// The table's type 4 row sends this register as an ordinary word. Here the build flag diverts it,
// so no word may appear in the command stream and a single kernel call must carry the complete
// shadow word.
TEST(RegisterWriters, Register304GoesToTheKernelOnNewNtBuildsOfTypes2And6)
{
    RegisterMachine m(ChipK2);
    m.makeCurrentFirstTime();
    m.forget();
    // Set after the context is current, so the flag affects the writer under test and not the
    // set-up before it.
    ntBuildAbove1057 = 1;
    __ZIRCAWriteRegister304(m.ctx());
    EXPECT_TRUE(m.words().empty());
    ASSERT_EQ(m.calls().size(), 1u);
    EXPECT_EQ(m.calls()[0].what, "register304");
    EXPECT_EQ(m.calls()[0].args, std::vector<uint32_t>{m.shadow().writeMode});
}

// Access mode 4 changes the route and not the encoding of the value. The mode is changed after the
// context is current, so the set-up still ran with the former one.
TEST(RegisterWriters, DirectRegisterAccessSendsBlendThroughTheKernel)
{
    RegisterMachine m(ChipK2);
    m.makeCurrentFirstTime();
    m.forget();
    m.ctx()->life.registerAccessMode = 4;
    __ZIRCAWriteBlendFunc(m.ctx(), GL_ONE, GL_ONE);
    EXPECT_TRUE(m.words().empty());
    ASSERT_EQ(m.calls().size(), 1u);
    EXPECT_EQ(m.calls()[0].what, "registerDirect");
    // ONE has code 1 in both fields on type 2, which gives 0x22. The mask leaves out the other
    // bits of the word, which come from the context's defaults.
    EXPECT_EQ(m.calls()[0].args[0] & 0xfe, (1u << 5) | (1u << 1));
}

// One colour-mask row: which channels may be written, and the 32-bit word that must result for the
// pixel format.
struct MaskCase {
    const char* name;
    int32_t chip;
    PixelFormatChoice format;
    uint32_t channels;  // red 1, green 2, blue 4, alpha 8
    // For 16-bit and 8-bit pixels the per-pixel mask is repeated to fill the word: 565 green is
    // 0x07e0, so the word is 0x07e007e0, and 332 red is 0x07, so it is 0x07070707.
    uint32_t mask;
};

// `colorBits` counts red, green and blue without alpha, so fmt(8, 8, 8, 8) gives 24 and fmt(5, 5,
// 5, 1) gives 15. A row that needs alpha to be counted can't use this helper.
PixelFormatChoice fmt(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0)
{
    return {.red = r, .green = g, .blue = b, .alpha = a, .colorBits = r + g + b};
}

// The layout depends on the core as well as on the bit counts. Red of 332 is the low three bits on
// the older core, while blue is the top two on the newer one. Asking for alpha in a 555 format
// without alpha bits sets bit 15 on type 4 (0x801f) but nothing on type 2 (0x7c00). With five
// alpha bits the ten mask bits lie at 10 to 19, and the pattern isn't repeated.
const MaskCase maskCases[] = {
    {"8888 red and alpha", ChipK2, fmt(8, 8, 8, 8), 1 | 8, 0xffff0000},
    {"older 565 green", ChipK2, fmt(5, 6, 5), 2, 0x07e007e0},
    {"older 555 blue on type 4", ChipVestrane, fmt(5, 5, 5), 4 | 8, 0x801f801f},
    {"older 555 with five alpha bits", ChipK2, fmt(5, 5, 5, 5), 1 | 8, 0x000ffc00},
    {"older 555 without alpha bits", ChipK2, fmt(5, 5, 5), 1 | 8, 0x7c007c00},
    {"older 444 (code 4) is byte-wide", ChipK2, fmt(4, 4, 4), 1, 0x00ff0000},
    {"older 332 red", ChipK2, fmt(3, 3, 2), 1, 0x07070707},
    {"newer 4444 red", ChipV3KX, fmt(4, 4, 4, 4), 1, 0x0f000f00},
    {"newer 1555 alpha", ChipV3KX, fmt(5, 5, 5, 1), 8, 0x80008000},
    {"newer 565 all", ChipK5, fmt(5, 6, 5), 15, 0xffffffff},
    {"newer 332 blue", ChipV3KX, fmt(3, 3, 2), 4, 0xc0c0c0c0},
};

TEST(RegisterWriters, ColourMaskByFormatGoesToTheKernel)
{
    for (const MaskCase& c : maskCases) {
        RegisterMachine m(c.chip, c.format);
        m.makeCurrentFirstTime();
        m.forget();
        // The channel bits are passed unshifted, green as 2 and alpha as 8, so the rows rely on
        // any non-zero argument meaning "on".
        __ZIRCAWriteColorMaskRGBA(m.ctx(), c.channels & 1, c.channels & 2, c.channels & 4,
                                  c.channels & 8);
        EXPECT_EQ(m.shadow().writeMask, c.mask) << c.name;
        // Three places must agree after the call: the shadow mask, the copy of what the kernel was
        // last given, and the argument of the kernel call itself.
        EXPECT_EQ(m.shadow().kernelWriteMask, c.mask) << c.name;
        ASSERT_EQ(m.calls().size(), 1u) << c.name;
        EXPECT_EQ(m.calls()[0].what, "writeMask") << c.name;
        EXPECT_EQ(m.calls()[0].args[0], c.mask) << c.name;
    }
}

TEST(RegisterWriters, ColourMaskIsLimitedByTheFramebufferMaskAndRevalidatesOnPartialMaskBoards)
{
    RegisterMachine m(ChipK2);
    // Both values are set before the context becomes current, so that the set-up sees them too.
    // With the four channels on, the top byte is still cleared by the framebuffer mask, leaving
    // 0x00ffffff.
    m.ctx()->life.framebufferWriteMask = 0x00ffffff;
    m.ctx()->life.boardCaps = 2;
    m.makeCurrentFirstTime();
    m.forget();
    __ZIRCAWriteColorMaskRGBA(m.ctx(), 1, 1, 1, 1);
    EXPECT_EQ(m.shadow().writeMask, 0x00ffffffu);
    // The order matters: the mode word and the validation come before the new mask. Without the
    // board capability the previous test expects the writeMask call alone.
    ASSERT_EQ(m.calls().size(), 3u);
    EXPECT_EQ(m.calls()[0].what, "modeWord");
    EXPECT_EQ(m.calls()[1].what, "validate");
    EXPECT_EQ(m.calls()[2].what, "writeMask");
}

// The index mask is cut to the format's depth and copied into the four bytes. 0x1a5 becomes 0xa5
// with 8 bits, and 0x05 with 4 bits, where the upper half of each byte stays 0. The first two
// machines need no forget() because just the shadow is read; the third does, as its call log must
// be empty.
TEST(RegisterWriters, IndexMaskByFormat)
{
    RegisterMachine eight(ChipK2, {.colorBits = 8, .colorIndex = true});
    eight.makeCurrentFirstTime();
    __ZIRCAWriteIndexMaskCI(eight.ctx(), 0x1a5);
    EXPECT_EQ(eight.shadow().writeMask, 0xa5a5a5a5u);
    RegisterMachine four(ChipK2, {.colorBits = 4, .colorIndex = true});
    four.makeCurrentFirstTime();
    __ZIRCAWriteIndexMaskCI(four.ctx(), 0x1a5);
    EXPECT_EQ(four.shadow().writeMask, 0x05050505u);
    RegisterMachine rgba(ChipK2);
    rgba.makeCurrentFirstTime();
    rgba.forget();
    __ZIRCAWriteIndexMaskCI(rgba.ctx(), 0xff);
    EXPECT_TRUE(rgba.calls().empty());  // RGBA mode: no index mask
}

// A mask is trivial when each of its four bytes is 0x00 or 0xff. A single partial byte, 0xfe or
// 0x01 below, is enough to make it non-trivial.
TEST(RegisterWriters, TrivialByteMasks)
{
    EXPECT_TRUE(__ZIRCAIsTrivialByteMask(0));
    EXPECT_TRUE(__ZIRCAIsTrivialByteMask(0xff00ff00));
    EXPECT_FALSE(__ZIRCAIsTrivialByteMask(0xff00fe00));
    EXPECT_FALSE(__ZIRCAIsTrivialByteMask(0x01000000));
}

// The pattern goes out in two passes, each with three leading words and 32 rows, hence 35 words a
// pass and 70 in total. A row that carries its pattern in one pass carries 0 in the other.
TEST(RegisterWriters, SplitPolygonStippleFeedsAlternateRows)
{
    RegisterMachine m(ChipK2);
    m.board().boardFlags = 0x10;
    m.board().stippleSplitWord = 1;
    m.makeCurrentFirstTime();
    // Distinct non-zero rows show both a misplaced row and one that was wrongly blanked.
    for (uint32_t i = 0; i < 32; ++i)
        m.ctx()->state.packedStipple[i] = 0x100 + i;
    m.ctx()->state.enables.polygonStipple = 1;
    m.forget();
    __ZIRCAWritePolygonStipple(m.ctx());
    const std::vector<uint32_t> w = m.words();
    ASSERT_EQ(w.size(), 70u);
    EXPECT_EQ(w[0], 623u);
    EXPECT_EQ(w[1], 1u);
    EXPECT_EQ(w[2], 0x1f4040u);
    EXPECT_EQ(w[3], 0x100u);  // row 0 carries the pattern
    EXPECT_EQ(w[4], 0u);      // row 1 carries 0
    EXPECT_EQ(w[35], 623u);
    EXPECT_EQ(w[36], 2u);      // (not 1) & 3
    EXPECT_EQ(w[38], 0u);      // row 0 now carries 0
    EXPECT_EQ(w[39], 0x101u);  // row 1 the pattern
    // While polygon stipple is off, the rows that carry the pattern are all ones.
    m.ctx()->state.enables.polygonStipple = 0;
    m.forget();
    // The packed rows still hold 0x100 and up, so the all-ones word shows that the enable, and not
    // the stored pattern, decides what is sent. Index 3 is row 0 of the first pass again.
    __ZIRCAWritePolygonStippleSplit(m.ctx());
    EXPECT_EQ(m.words()[3], 0xffffffffu);
}

// The scissor state is an origin with a width and height, while the kernel call takes near and far
// edges. The conversion has to survive sums that overflow and sizes below zero.
TEST(WindowClip, ScissorEdgesSaturateAndNeverCross)
{
    RegisterMachine m(ChipK2);
    m.makeCurrentFirstTime();
    m.forget();
    auto& st = m.ctx()->state;
    st.enables.scissorTest = 1;
    // 10 + INT_MAX would overflow a signed int, so the right edge is held at INT_MAX. The bottom
    // edge is the plain sum, 20 + 5 = 25.
    st.scissorRect = {10, 20, INT_MAX, 5};
    __ZIRCAUpdateWindowClip(m.ctx());
    ASSERT_EQ(m.calls().size(), 1u);
    EXPECT_EQ(m.calls()[0].what, "clipRect");
    EXPECT_EQ(m.calls()[0].args, (std::vector<uint32_t>{10, 20, uint32_t(INT_MAX), 25}));
    EXPECT_EQ(m.ctx()->shadow.wholeWindowClip, 0);

    m.forget();
    // The right edge is 10 - 5 = 5, left of 10, so both become 5 and the rectangle is empty
    // instead of inverted.
    st.scissorRect = {10, 20, -5, 4};  // a far edge below the near edge replaces the near edge
    __ZIRCAUpdateWindowClip(m.ctx());
    EXPECT_EQ(m.calls()[0].args, (std::vector<uint32_t>{5, 20, 5, 24}));

    m.forget();
    // A box that covers the client area counts as no clipping, even with the scissor test on.
    st.scissorRect = {0, 0, 64, 48};
    __ZIRCAUpdateWindowClip(m.ctx());
    EXPECT_EQ(m.ctx()->shadow.wholeWindowClip, 1);
    st.enables.scissorTest = 0;
    // With the test off this small box must be ignored, and the flag stays 1.
    st.scissorRect = {1, 1, 2, 2};
    __ZIRCAUpdateWindowClip(m.ctx());
    EXPECT_EQ(m.ctx()->shadow.wholeWindowClip, 1);
}

TEST(WindowClip, AResizeSeenFirstHereUpdatesTheSizesAndTheScissorBoxButNotTheViewport)
{
    RegisterMachine m(ChipK2);
    m.makeCurrentFirstTime();
    m.forget();
    // The size changes without any message to the context, so the clip update itself has to notice
    // it by comparing with the size it stored.
    m.clientWidth = 100;
    m.clientHeight = 30;
    __ZIRCAUpdateWindowClip(m.ctx());
    // No window-geometry update: it would reset the viewport that glViewport has just set.
    ASSERT_EQ(m.calls().size(), 2u);
    EXPECT_EQ(m.calls()[0].what, "scissorBox");
    // The clip call comes after the scissor box and already uses the new size, 100 by 30.
    EXPECT_EQ(m.calls()[1].args, (std::vector<uint32_t>{0, 0, 100, 30}));
    EXPECT_EQ(m.ctx()->life.drawableWidth, 100u);
    m.forget();
    __ZIRCAUpdateWindowClip(m.ctx());
    EXPECT_EQ(m.calls().size(), 1u);  // no second geometry update for the same size
}

}  // namespace

namespace {

// Computes one factor from fog state alone, so the context is not made current. The starting value
// -1 lies outside the results expected below, which exposes a call that leaves the output
// unwritten.
float fogFactor(uint32_t mode, float density, float start, float end, float z)
{
    RegisterMachine m(ChipK2);
    m.ctx()->state.fogState.mode = mode;
    m.ctx()->state.fogState.density = density;
    m.ctx()->state.fogState.start = start;
    m.ctx()->state.fogState.end = end;
    float factor = -1.0f;
    __glComputeFogFactor(m.ctx(), &factor, z);
    return factor;
}

// Linear fog is (end - |z|) / (end - start): (10 - 5) / 10 = 0.5, and at 20 the result -1 is
// raised to 0. Equal start and end would divide by zero, so that case has a fixed answer of 0.
TEST(RasterFog, FactorPerModeClampedToOne)
{
    EXPECT_NEAR(fogFactor(GL_EXP, 1.0f, 0, 1, -1.0f), 0.36787944f, 1e-6f);  // e^-1
    EXPECT_NEAR(fogFactor(GL_EXP2, 2.0f, 0, 1, 0.5f), 0.36787944f, 1e-6f);  // e^-(1^2)
    EXPECT_FLOAT_EQ(fogFactor(GL_LINEAR, 1.0f, 0.0f, 10.0f, -5.0f), 0.5f);  // |z| = 5
    EXPECT_FLOAT_EQ(fogFactor(GL_LINEAR, 1.0f, 0.0f, 10.0f, 20.0f), 0.0f);  // beyond the end
    EXPECT_FLOAT_EQ(fogFactor(GL_LINEAR, 1.0f, 3.0f, 3.0f, 1.0f), 0.0f);    // end equals start
    EXPECT_FLOAT_EQ(fogFactor(GL_EXP, -1.0f, 0, 1, 2.0f), 1.0f);            // e^2 clamps to 1
    EXPECT_FLOAT_EQ(fogFactor(0x1234, 1.0f, 0, 1, 0.25f), 0.25f);           // other modes: z
}

}  // namespace

// The hardware clear: which path each chip takes, the words and kernel requests of each, and the
// registers put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "driver/options.h"
#include "gl/enums.h"
#include "hw/hardware_clear.h"
#include "hw/register_shadow.h"
#include "machine.h"

namespace {

// Sends the clear through the entry point that fits the machine's chip, so one test can loop over
// older and newer chips with the same call. A test for a new chip type needs no change here as
// long as isV3KXCore sorts that type correctly.
void clear(RegisterMachine& m, uint32_t mask)
{
    if (isV3KXCore(m.ctx()->life.chipType)) {
        __ZIRCAV3KXClearBuffers(m.ctx(), mask);
    } else {
        __ZIRCAClearBuffers(m.ctx(), mask);
    }
}

// Runs the first make-current and then drops what it recorded, so the words, writes and kernel
// calls a test reads afterwards come from the clear alone. Tests that set chip options or board
// words do so before this call and set the GL state after it. The reference returned is the
// machine passed in, not a new one.
RegisterMachine& ready(RegisterMachine& m)
{
    m.makeCurrentFirstTime();
    m.forget();
    return m;
}

// Counts exact matches of the call's name, so "fastClear" does not also count "fastClearRect" or
// "fastClearWindow".
size_t countCalls(const RegisterMachine& m, const std::string& what)
{
    return size_t(std::count_if(m.calls().begin(), m.calls().end(),
                                [&](const KernelCall& c) { return c.what == what; }));
}

// The edge-walk rectangles of the stream: the eight register values of each.
std::vector<std::vector<uint32_t>> rectangles(const RegisterMachine& m)
{
    // The word looked for is a packet header in the masked group form: bit 15 set, group 0, and
    // 0xff in the high half, which selects registers 0 to 7. The eight words after it are
    // therefore the values of those registers in order. The scan tests every word rather than
    // stepping from packet to packet, so a data word equal to the header would count as a
    // rectangle too.
    std::vector<std::vector<uint32_t>> found;
    const std::vector<uint32_t> w = m.words();
    // Adding 8 to the index instead of subtracting it from the size keeps a stream shorter than
    // nine words from wrapping the unsigned bound. Such a stream gives no rectangles.
    for (size_t i = 0; i + 8 < w.size(); ++i)
        if (w[i] == 0xff8000u)
            found.emplace_back(w.begin() + long(i) + 1, w.begin() + long(i) + 9);
    return found;
}

// With no draw buffer a colour-only clear has nothing to write, so it must leave neither command
// words nor kernel calls behind. The chips cover both entry points.
TEST(HardwareClear, ColourOnlyWithNoDrawBufferDoesNothing)
{
    for (int32_t chip : {ChipK2, ChipVestrane2, ChipV3KX}) {
        RegisterMachine m(chip);
        ready(m);
        m.ctx()->state.drawBuffer = GL_NONE;
        clear(m, GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(m.words().empty()) << chip;
        EXPECT_TRUE(m.calls().empty()) << chip;
    }
}

TEST(HardwareClear, ScissoredDepthClearOnType2DrawsARectangle)
{
    RegisterMachine m(ChipK2);
    // This is the same setting with which the unscissored clear below takes the window fast clear,
    // so its absence here is down to the scissor box.
    m.ctx()->life.fastClearBits = 4;
    ready(m);
    auto& st = m.ctx()->state;
    st.enables.scissorTest = 1;
    st.scissorRect = {3, 5, 10, 7};
    m.ctx()->shadow.wholeWindowClip = 0;
    clear(m, GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(countCalls(m, "fastClearWindow"), 0u);
    const auto r = rectangles(m);
    // The box is x 3, y 5, width 10, height 7. The left edge is 3 and the right edge 3 + 10 = 13,
    // both in 16.16. The rows start at 5, step by 0x10000, which is one row upward, and number 7.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<uint32_t>{3u << 16, 0, 13u << 16, 0, 5u << 16, 0x10000, 7, 64}));
    // The rectangle writes depth only: depth function ALWAYS writing 309 (the first 308 sent),
    // colour writes off (the last 343 before the rectangle).
    const std::vector<RegisterWrite> w = m.writes();
    // The first write of 308 is the one that counts, since the clear puts its registers back
    // afterwards and a later write may be the restored value. The expected bits are 0x70 | 0x08 |
    // 0x01 = 0x79; the mask 0x7d leaves bit 1 out of the comparison.
    const auto depthMode =
        std::find_if(w.begin(), w.end(), [](const RegisterWrite& r) { return r.tag == 308; });
    ASSERT_NE(depthMode, w.end());
    EXPECT_EQ(depthMode->value & 0x7d, (7u << 4) | (2u << 2) | 1u);
    // Register 7 is the last of the eight a rectangle sets, so its write marks the point where the
    // state must already be in place.
    const auto rectangle =
        std::find_if(w.begin(), w.end(), [](const RegisterWrite& r) { return r.tag == 7; });
    // A reverse iterator made from the rectangle's position starts at the write just before it.
    // The search therefore finds the value of 343 in force when the rectangle is drawn, not the
    // one written back after it.
    const auto enables = std::find_if(std::make_reverse_iterator(rectangle), w.rend(),
                                      [](const RegisterWrite& r) { return r.tag == 343; });
    ASSERT_NE(enables, w.rend());
    EXPECT_EQ(enables->value & 1u, 0u);
}

TEST(HardwareClear, UnscissoredDepthClearOnType2UsesTheWindowFastClear)
{
    RegisterMachine m(ChipK2);
    m.ctx()->life.fastClearBits = 4;
    ready(m);
    // 0xffffff x 0.5 is 8388607.5, which truncates to 0x7fffff, the same as the integer division
    // 0xffffff / 2 in the expected arguments.
    m.ctx()->state.clearDepthValue = 0.5;
    clear(m, GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClearWindow"), 1u);
    const KernelCall& c =
        *std::find_if(m.calls().begin(), m.calls().end(),
                      [](const KernelCall& k) { return k.what == "fastClearWindow"; });
    // The depth value is the 24-bit buffer's largest value times the clear depth, truncated.
    EXPECT_EQ(c.args, (std::vector<uint32_t>{4, 0xffffff / 2, 0}));
    EXPECT_TRUE(rectangles(m).empty());
}

TEST(HardwareClear, StencilWithColourOnType2IsOneDrawnRectangle)
{
    RegisterMachine m(ChipK2);
    m.ctx()->life.fastClearBits = 4;
    ready(m);
    m.ctx()->state.packedClearWord = 0x11223344;
    m.ctx()->state.clearStencilValue = 0x5a;
    // Adding stencil to the mask rules out the kernel clears even though the fast clear bits are
    // set. Colour, depth and stencil must all be written by the same rectangle.
    clear(m, GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(countCalls(m, "fastClear"), 0u);
    EXPECT_EQ(countCalls(m, "fastClearRect"), 0u);
    EXPECT_EQ(countCalls(m, "fastClearWindow"), 0u);
    // Unlike the scissored case the rows run downward: the start is row 47, the step 0xffff0000 is
    // -1 in 16.16, and 48 rows end at row 0.
    const auto r = rectangles(m);
    ASSERT_EQ(r.size(), 1u);
    // The whole 64 x 48 window, from the top row down.
    EXPECT_EQ(r[0], (std::vector<uint32_t>{0, 0, 64u << 16, 0, 47u << 16, 0xffff0000u, 48, 64}));
    EXPECT_EQ(m.lastValue(254), 0x11223344u);
    EXPECT_EQ(m.lastValue(307), 0x5au);
}

// The clear depth is left at its initial value, which gives the full 15-bit depth 0x7fff in each
// half of the word. The second argument selects the planes to write and leaves out bits 15 and 31,
// which hold no depth.
TEST(HardwareClear, FifteenBitDepthOnType4UsesThePlaneMask7fff7fff)
{
    RegisterMachine m(ChipVestrane, {.depthBits = 15, .stencilBits = 0, .stencilShift = 15});
    ready(m);
    clear(m, GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClear"), 1u);
    const KernelCall& c = m.calls().back();
    EXPECT_EQ(c.what, "fastClear");
    EXPECT_EQ(c.args, (std::vector<uint32_t>{0x7fff7fffu, 0x7fff7fffu}));
}

// Both buffers live in the same 16-bit value, 15 depth bits with the stencil bit above them, so
// one call with all 32 planes selected clears the two together.
TEST(HardwareClear, DepthAndStencilOnType4ShareOneFastClear)
{
    RegisterMachine m(ChipVestrane, {.depthBits = 15, .stencilBits = 1, .stencilShift = 15});
    ready(m);
    m.ctx()->state.clearStencilValue = 1;
    m.ctx()->state.clearDepthValue = 0.0;
    clear(m, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClear"), 1u);
    const KernelCall& c = m.calls().back();
    // Depth 0 in both halves; the stencil bit (1 | 1 << 16) << 15 goes to bits 15 and 31.
    EXPECT_EQ(c.args, (std::vector<uint32_t>{0x80008000u, 0xffffffffu}));
}

TEST(HardwareClear, ColourOnType2FillsTheWindowWithThePixelWord)
{
    RegisterMachine m(ChipK2, {.red = 5, .green = 6, .blue = 5, .colorBits = 16});
    ready(m);
    // Red 0xff becomes 31 in five bits, or 0xf800 once shifted by 11. Green 0x80 becomes 32 in six
    // bits, or 0x0400 once shifted by 5. Together they are 0xfc00, and the 16-bit pixel is
    // repeated to fill the 32-bit word.
    m.ctx()->state.packedClearWord = 0x000080ff;  // red 0xff, green 0x80
    clear(m, GL_COLOR_BUFFER_BIT);
    const auto r = rectangles(m);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][7], 72u);                   // the fill command
    EXPECT_EQ(m.lastValue(345), 0xfc00fc00u);  // 5-6-5 in both halves
}

TEST(HardwareClear, ColourOnType1GoesToTheKernel)
{
    RegisterMachine m(ChipK1);
    ready(m);
    // The state word holds red in its lowest byte: red 0x10, green 0x20, blue 0x40, alpha 0x80.
    // The kernel request carries this word unchanged as its third argument and, as its fourth, the
    // same colour with red and blue exchanged.
    m.ctx()->state.packedClearWord = 0x80402010;
    clear(m, GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClearRect"), 1u);
    const KernelCall& c =
        *std::find_if(m.calls().begin(), m.calls().end(),
                      [](const KernelCall& k) { return k.what == "fastClearRect"; });
    EXPECT_EQ(c.args, (std::vector<uint32_t>{0xffffffffu, 0, 0x80402010u, 0x80102040u, 0}));
}

// The low two bits of register 385 are set only when a clear repeats the colour of the one before.
// The third clear, with another colour, shows that the mark is taken off again. Forgetting between
// the clears makes each value read come from the clear just made, so every clear has to write 385.
TEST(HardwareClear, RepeatedColourOnType7MarksRegister385)
{
    RegisterMachine m(ChipVestrane2);
    ready(m);
    m.ctx()->state.packedClearWord = 0xff0000ff;
    clear(m, GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(*m.lastValue(385) & 3u, 0u);
    m.forget();
    clear(m, GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(*m.lastValue(385) & 3u, 3u);
    m.forget();
    m.ctx()->state.packedClearWord = 0xff00ff00;
    clear(m, GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(*m.lastValue(385) & 3u, 0u);
}

TEST(HardwareClear, NewerCoreStencilClearKeepsWriteProtectedPlanes)
{
    RegisterMachine m(ChipV3KX, {.depthBits = 24, .stencilBits = 8, .stencilShift = 24});
    ready(m);
    auto& st = m.ctx()->state;
    // The mask limits the data as well as the planes: 0x0f & 0xaa is 0x0a, placed above the full
    // 24-bit depth, and the plane word keeps only 0x0f of the stencil byte.
    st.stencilWriteMask = 0x0f;
    st.clearStencilValue = 0xaa;
    clear(m, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClear"), 1u);
    const KernelCall& c = *std::find_if(m.calls().begin(), m.calls().end(),
                                        [](const KernelCall& k) { return k.what == "fastClear"; });
    // Depth 0xffffff; stencil (0x0f & 0xaa) << 24; the planes: all depth bits and only the four
    // writable stencil bits.
    EXPECT_EQ(c.args, (std::vector<uint32_t>{0x0affffffu, 0x0fffffffu}));
}

// With 16-bit pixels two of them share a 32-bit word, so depth 0xffff and its plane mask are both
// doubled into the upper half.
TEST(HardwareClear, NewerCoreSixteenBitLocalBufferRepeatsTheWord)
{
    RegisterMachine m(ChipK5, {.depthBits = 16, .stencilBits = 0, .stencilShift = 16});
    m.board().localBufferBits = 16;
    ready(m);
    m.ctx()->state.clearDepthValue = 1.0;
    clear(m, GL_DEPTH_BUFFER_BIT);
    const KernelCall& c = m.calls().back();
    EXPECT_EQ(c.what, "fastClear");
    EXPECT_EQ(c.args, (std::vector<uint32_t>{0xffffffffu, 0xffffffffu}));
}

TEST(HardwareClear, NewerCoreColourClearSendsThePackedWord)
{
    RegisterMachine m(ChipVestrane4,
                      {.red = 4, .green = 4, .blue = 4, .alpha = 4, .colorBits = 16});
    ready(m);
    // Red 0x40, green 0x80, blue 0xc0 and alpha 0xf0 reduce to the four-bit values 4, 8, c and f.
    // Each digit is then repeated to fill a byte, in the order alpha, red, green, blue, which
    // gives 0xff4488cc.
    m.ctx()->state.packedClearWord = 0xf0c08040;
    clear(m, GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(countCalls(m, "fastClearRect"), 1u);
    EXPECT_EQ(m.calls().back().args[3], 0xff4488ccu);
    EXPECT_EQ(m.shadow().fillWord, 0xff4488ccu);
}

TEST(HardwareClear, PartialPlaneMaskGoesThroughTheLogicOpOnCapableBoards)
{
    RegisterMachine m(ChipV3KX, {.depthBits = 24, .stencilBits = 8, .stencilShift = 24});
    // This capability selects the logic op path. It matters here because the write mask 0x0f
    // covers only part of the stencil planes.
    m.ctx()->life.boardCaps = 2;
    ready(m);
    m.ctx()->state.stencilWriteMask = 0x0f;
    clear(m, GL_STENCIL_BUFFER_BIT);
    // During the clear the logic op is on with operation 3; afterwards it is off again.
    bool sawLogicOp = false;
    // The whole list has to be searched because the last write of 261 is the one that turns the
    // logic op off again. Bit 0 is the enable and bits 1 to 4 hold the operation.
    for (const RegisterWrite& w : m.writes())
        if (w.tag == 261 && (w.value & 1) && ((w.value >> 1) & 15) == 3)
            sawLogicOp = true;
    EXPECT_TRUE(sawLogicOp);
    EXPECT_EQ(*m.lastValue(261) & 1u, 0u);
}

// Everything a clear changes is put back, apart from the words it is meant to leave behind.
TEST(HardwareClear, LeavesTheShadowAsItWas)
{
    struct Case {
        int32_t chip;
        uint32_t mask;
    };
    const Case cases[] = {
        {ChipK1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT},
        {ChipK2, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
        {ChipK3, GL_DEPTH_BUFFER_BIT},
        {ChipVestrane, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
        {ChipVestrane2, GL_COLOR_BUFFER_BIT},
        {ChipV3KX, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
        {ChipK5, GL_COLOR_BUFFER_BIT},
    };
    for (const Case& c : cases) {
        RegisterMachine m(c.chip);
        ready(m);
        auto& st = m.ctx()->state;
        // Everything a clear might have to switch off is switched on first. A test that was
        // already off would match afterwards even if the clear never restored it.
        st.enables.depthTest = st.enables.alphaTest = st.enables.blend = st.enables.fog = 1;
        st.enables.stencilTest = st.enables.logicOp = 1;
        st.packedClearWord = 0x11223344;
        st.clearStencilValue = 3;
        // Brings the shadow in line with the enables set above, so that the snapshot below holds
        // their register values and the comparison sees only what the clear itself changes.
        __ZIRCADeriveRegisters(m.ctx());
        m.forget();
        RegisterShadow before = m.shadow();
        clear(m, c.mask);
        RegisterShadow after = m.shadow();
        // The words a clear leaves: 90, 64, 75, 62, 26 (older chips) and 96 (type 7); word 60's
        // clear byte follows word 62.
        for (RegisterShadow* s : {&before, &after}) {
            // The same words are blanked in both copies, never in the live shadow, which takes
            // them out of the comparison. Of the stencil data only the top byte is dropped, so its
            // other 24 bits must still match.
            s->fillWord = s->depthClear = s->depthClearCopy = s->stencilClear = 0;
            s->constantColor = s->clearControl = 0;
            s->stencilData &= 0x00ffffff;
        }
        // Comparing the whole structure means that a field added to the shadow is checked too,
        // unless it is blanked above.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.chip;
        EXPECT_GE(m.submits(), 1u) << c.chip;                // the clear ends with a submit
        EXPECT_EQ(m.ctx()->dma.dmaWordsUsed, 0u) << c.chip;  // the next drawing starts afresh
    }
}

}  // namespace

// ---- On the model board ------------------------------------------------------------------------

#include "board/board.h"

namespace {

// One clear of all pixels and the values expected from it. The fast clear bits and shift are
// copied into the context to steer which path the chip takes. The stencil result is checked only
// when the mask includes the stencil buffer.
struct BoardClearCase {
    const char* name;
    int32_t chip;
    PixelFormatChoice format;
    uint32_t fastClearBits, fastClearShift;
    uint32_t mask;
    uint32_t stencilValue;
    uint32_t depth, stencil;  // what every pixel holds afterwards
};

constexpr uint32_t allBuffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr uint32_t colourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

// The depth/stencil word as context creation lays it out for a 32-bit local buffer: 24 depth
// bits, 8 stencil bits above them; types 4 and 7 take 15 depth bits and one stencil bit.
PixelFormatChoice depthStencil() { return {.depthBits = 24, .stencilBits = 8, .stencilShift = 24}; }
// Without stencil bits the K2 can use its fast paths, as a clear that includes stencil is drawn as
// a rectangle there.
PixelFormatChoice depthOnly() { return {.depthBits = 24, .stencilBits = 0, .stencilShift = 24}; }
PixelFormatChoice valueChipDepth()
{
    return {.depthBits = 15, .stencilBits = 1, .stencilShift = 15};
}

// Half of each depth range, truncated: 0x7fffff of 24 bits, 0x3fff of 15.
const BoardClearCase boardCases[] = {
    {"K1 by one rectangle", ChipK1, depthStencil(), 0, 32, allBuffers, 0x3c, 0x7fffff, 0x3c},
    {"K2 fast colour fill and window depth clear", ChipK2, depthOnly(), 8, 24, colourAndDepth, 0,
     0x7fffff, 0},
    {"K2 by one rectangle", ChipK2, depthStencil(), 0, 32, allBuffers, 0x3c, 0x7fffff, 0x3c},
    {"K3 by one rectangle", ChipK3, depthStencil(), 0, 32, allBuffers, 0xc3, 0x7fffff, 0xc3},
    {"VESTRANE kernel local clear", ChipVestrane, valueChipDepth(), 0, 0, allBuffers, 1, 0x3fff, 1},
    {"VESTRANE2 kernel local clear", ChipVestrane2, valueChipDepth(), 0, 0, allBuffers, 1, 0x3fff,
     1},
    {"K4 kernel clears", ChipV3KX, depthStencil(), 0, 16, allBuffers, 0x3c, 0x7fffff, 0x3c},
    {"VESTRANE4 kernel clears", ChipVestrane4, depthStencil(), 0, 16, allBuffers, 0x3c, 0x7fffff,
     0x3c},
    {"K5 kernel clears", ChipK5, depthStencil(), 0, 16, allBuffers, 0x3c, 0x7fffff, 0x3c},
};

TEST(HardwareClearOnTheBoard, FillsTheColourDepthAndStencilBuffers)
{
    for (const BoardClearCase& c : boardCases) {
        RegisterMachine m(c.chip, c.format, true);
        m.ctx()->life.fastClearBits = c.fastClearBits;
        m.ctx()->life.fastClearShift = c.fastClearShift;
        m.makeCurrentFirstTime();
        // Hands over the words of the first make-current before the buffers are filled, so that
        // the patterns below are in place when the clear starts.
        m.submit();
        // Neither pattern matches the colour or the depth expected afterwards, so a sampled pixel
        // the clear missed fails the comparison.
        boardFillColour(BoardBuffer::Back, 0x5a5a5a5a);
        boardFillLocal(0xa5a5a5a5);
        auto& st = m.ctx()->state;
        st.packedClearWord = 0x80402010;  // red 0x10, green 0x20, blue 0x40, alpha 0x80
        st.clearDepthValue = 0.5;
        st.clearStencilValue = c.stencilValue;
        clear(m, c.mask);
        // The samples take in the four corners, where an edge off by one would show, the middles
        // of the sides and the centre of the 64 x 48 window.
        for (int y : {0, 23, 47}) {
            for (int x : {0, 31, 63}) {
                EXPECT_EQ(boardPixelWord(BoardBuffer::Back, x, y), 0x80102040u)
                    << c.name << " " << x << "," << y;
                EXPECT_EQ(boardDepth(x, y), c.depth) << c.name << " " << x << "," << y;
                if (c.mask & GL_STENCIL_BUFFER_BIT) {
                    EXPECT_EQ(boardStencil(x, y), c.stencil) << c.name << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(HardwareClearOnTheBoard, ScissoredDepthClearStaysInsideTheScissorBox)
{
    RegisterMachine m(ChipK2, depthOnly(), true);
    m.ctx()->life.fastClearBits = 8;
    m.makeCurrentFirstTime();
    m.submit();
    boardFillLocal(0);
    auto& st = m.ctx()->state;
    st.enables.scissorTest = 1;
    // The box covers columns 8 to 8 + 16 - 1 = 23 and rows 4 to 4 + 10 - 1 = 13. The checks take
    // two opposite corners and then one pixel past the left, right and top edges.
    st.scissorRect = {8, 4, 16, 10};
    m.ctx()->shadow.wholeWindowClip = 0;
    st.clearDepthValue = 1.0;
    clear(m, GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(boardDepth(8, 4), 0xffffffu);
    EXPECT_EQ(boardDepth(23, 13), 0xffffffu);
    EXPECT_EQ(boardDepth(7, 4), 0u);
    EXPECT_EQ(boardDepth(24, 13), 0u);
    EXPECT_EQ(boardDepth(8, 14), 0u);
}

TEST(HardwareClearOnTheBoard, ScissorBoxBeyondTheWindowClearsItsPartInsideTheWindow)
{
    struct Case {
        ScissorRect box;
        // A negative outsideX means that the box covers the whole window and there is no pixel
        // left to check.
        int insideX, insideY, outsideX, outsideY;  // a pixel cleared and one left alone
    };
    // The window is 64 x 48. A box far larger than the window, whose far edges do not fit the
    // rectangle's 16.16 words, and boxes that start left of or below the window.
    const Case cases[] = {
        {{0, 0, 100000, 100000}, 63, 47, -1, -1},
        {{-20, 10, 30, 5}, 0, 10, 10, 9},
        {{40, -7, 100, 10}, 63, 0, 39, 0},
    };
    for (const Case& c : cases) {
        RegisterMachine m(ChipK2, depthOnly(), true);
        m.ctx()->life.fastClearBits = 8;
        m.makeCurrentFirstTime();
        m.submit();
        boardFillLocal(0);
        auto& st = m.ctx()->state;
        st.enables.scissorTest = 1;
        // The second box spans columns -20 to 9, so 0 to 9 remain and column 10 stays untouched.
        // The third spans rows -7 to 2 and columns 40 to 139, so rows 0 to 2 and columns 40 to 63
        // remain.
        st.scissorRect = c.box;
        m.ctx()->shadow.wholeWindowClip = 0;
        st.clearDepthValue = 1.0;
        clear(m, GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(boardDepth(c.insideX, c.insideY), 0xffffffu) << c.box.x << "," << c.box.y;
        // The first pixel of the visible part: a negative start is moved to 0, so the third box is
        // checked at (40, 0).
        EXPECT_EQ(boardDepth(std::max(c.box.x, 0), std::max(c.box.y, 0)), 0xffffffu)
            << c.box.x << "," << c.box.y;
        if (c.outsideX >= 0) {
            EXPECT_EQ(boardDepth(c.outsideX, c.outsideY), 0u) << c.box.x << "," << c.box.y;
        }
    }
}

TEST(HardwareClearOnTheBoard, NewerCoreStencilClearLeavesWriteProtectedBits)
{
    RegisterMachine m(ChipK5, depthStencil(), true);
    m.makeCurrentFirstTime();
    m.submit();
    // All bits start set, so each bit the clear reaches turns to 0. With the mask 0x0f only the
    // low four stencil bits may change, which leaves 0xf0.
    boardFillLocal(0xffffffffu);
    m.ctx()->state.stencilWriteMask = 0x0f;
    m.ctx()->state.clearStencilValue = 0;
    clear(m, GL_STENCIL_BUFFER_BIT);
    EXPECT_EQ(boardStencil(5, 5), 0xf0u);
    EXPECT_EQ(boardDepth(5, 5), 0xffffffu);  // depth was not cleared
}

}  // namespace

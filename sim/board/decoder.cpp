// The command decoder: walks submitted words as register packets, keeps each context's register
// file, and acts on the registers that draw.
#include <bit>
#include <cstdio>
#include <string>

#include "board/failure.h"
#include "board/model.h"

namespace {

// Turns submitted words into register writes, and some of those writes into drawing.
// boardRunSubBuffer and boardRunJump feed decodePackets, which checks a packet's header before
// passing its values one by one to boardWriteRegister. The primitive log, the copy of decoded
// words, the submit number and the jump depth are shared by all contexts, while register values
// belong to the context passed in. A malformed packet is reported and ends decoding with false,
// but writes made before it stay in effect.
std::vector<BoardPrimitive> primitives;
std::vector<uint32_t> expanded;
// This is checked before a packet is appended, so the log can end up larger than the limit.
size_t expandedLimit = size_t{1} << 20;
BoardJumpResolver jumpResolver = nullptr;
int jumpDepth = 0;
bool discard = false;
uint64_t discardedWords = 0;
// Counts sub-buffers, discarded ones included, to tie log entries and fault messages to a submit;
// boardRunJump leaves it alone.
uint32_t submitSerial = 0;

constexpr uint32_t GroupFlag = 0x8000;
constexpr uint32_t IncrementFlag = 0x4000;
constexpr uint32_t TagMask = 0x3fff;
constexpr uint32_t KernelBlockWords = 25;

std::string hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(v));
    return text;
}

// The result is always false, so a caller can report and leave in one statement; with a failure
// handler installed, simFail does return.
bool fault(const std::string& what, const uint32_t* words, uint32_t count, uint32_t at)
{
    simFail("command stream: " + what + " at word " + std::to_string(at) + " of " +
            std::to_string(count) + " (submit " + std::to_string(submitSerial) + ")\n" +
            simDumpWords(words, count, at));
    return false;
}

// Decodes the packets of words[begin, end); `words` and `count` are the whole sub-buffer, for
// the dump.
bool decodePackets(BoardContext& context, const uint32_t* words, uint32_t count, uint32_t begin,
                   uint32_t end)
{
    uint32_t i = begin;
    while (i < end) {
        uint32_t header = words[i];
        uint32_t values;
        uint32_t highest;
        if (header & GroupFlag) {
            // Bits 4 to 14 pick a block of 16 registers and the top half has one bit per register.
            // Header 0x00058010 has mask 5 and base 16, so two values follow, for registers 16 and
            // 18, and highest is 16 + 31 - 29 = 18. An empty mask takes no values.
            uint32_t mask = header >> 16;
            uint32_t base = (header >> 4 & 0x7ff) * 16;
            values = static_cast<uint32_t>(std::popcount(mask));
            highest = mask ? base + 31 - static_cast<uint32_t>(std::countl_zero(mask)) : base;
        } else {
            // The top half holds the number of values less one. 0x00024010 writes three values to
            // registers 16, 17 and 18; without the increment flag, 0x00020010 writes all three to
            // register 16.
            values = (header >> 16) + 1;
            highest = (header & TagMask) + (header & IncrementFlag ? values - 1 : 0);
        }
        // Both checks come before the first write, so a bad packet changes no register.
        if (highest >= breg::Count)
            return fault("register " + std::to_string(highest) + " beyond the last tag (header " +
                             hex(header) + ")",
                         words, count, i);
        // i is below end here, so the subtraction cannot wrap.
        if (values > end - i - 1)
            return fault("packet cut short: header " + hex(header) + " needs " +
                             std::to_string(values) + " values, " + std::to_string(end - i - 1) +
                             " left",
                         words, count, i);
        const uint32_t* v = words + i + 1;
        // Logged before the writes below, so that if one of them runs a jump, the jump's words
        // land after the packet that caused it.
        if (context.coprocessor.present) {
            simKeepNewest(expanded, expandedLimit);
            expanded.insert(expanded.end(), words + i, v + values);
        }
        if (header & GroupFlag) {
            uint32_t mask = header >> 16;
            uint32_t base = (header >> 4 & 0x7ff) * 16;
            for (uint32_t b = 0; mask; ++b, mask >>= 1)
                if (mask & 1)
                    boardWriteRegister(&context, base + b, *v++);
        } else if (header & IncrementFlag) {
            for (uint32_t k = 0; k < values; ++k)
                boardWriteRegister(&context, (header & TagMask) + k, v[k]);
        } else {
            for (uint32_t k = 0; k < values; ++k)
                boardWriteRegister(&context, header & TagMask, v[k]);
        }
        i += 1 + values;
    }
    return true;
}

}  // namespace

void boardWriteRegister(BoardContext* context, uint32_t tag, uint32_t value)
{
    if (tag >= breg::Count)
        return;
    BoardContext& c = *context;
    // The pair 253, 0 that follows a jump marks its end and is no colour.
    if (c.coprocessor.afterJump) {
        // The first write clears the flag whatever its tag, so a later ConstantColour counts as a
        // colour again.
        c.coprocessor.afterJump = false;
        if (tag == breg::ConstantColour)
            return;
    }
    // Stored before anything acts on it, because logging and the fragment operations read the
    // register file. A write taken by the coprocessor or an open pixel run is still kept here, but
    // skips the switch.
    c.regs[tag] = value;
    if (tag >= 176 && tag < 192)
        c.widthWordsUnit = tag >= 188 ? 1 : 0;  // the newer core's level width words
    Surface& s = boardSurface();
    if (coprocessorWrite(c, tag, value))
        return;
    if (c.pixelRun.open && boardPixelRunWord(c, tag, value))
        return;
    switch (tag) {
    case breg::Render:
        // Logged before drawing, so the entry holds the registers as the draw found them.
        boardLogPrimitive(c, tag, value, nullptr);
        boardRender(c, value);
        break;
    case breg::ContinueShortEdge:
        boardLogPrimitive(c, tag, value, nullptr);
        boardContinueWalk(c, value);
        break;
    case breg::SetupTriangle:
    case breg::SetupLineForward:
    case breg::SetupLineBack:
        boardLogPrimitive(c, tag, value, nullptr);
        boardSetupDraw(c, tag, value);
        // The levels count as sent for one setup draw; without this reset the next one would still
        // see the marks.
        c.triangleLevelSent = 0;
        break;
    case breg::TriangleLevel0:
    case breg::TriangleLevel1: {
        const int unit = tag == breg::TriangleLevel0 ? 0 : 1;
        c.triangleLevel[unit] = value >> 8;
        c.triangleLevelSent |= static_cast<uint8_t>(1 << unit);
        break;
    }
    case breg::StartTriangles:
    case breg::StartFan:
    case breg::StartStrip:
    case breg::StartLines:
    case breg::StartLineStrip:
    case breg::StartPoints:
    case breg::StartPolygon:
        boardStartVertexPrimitive(c, tag);
        break;
    case breg::VertexWords:
        boardVertexWord(c, value);
        break;
    case breg::NewLongEdge:
    case breg::VertexRenderWord:
        boardLogPrimitive(c, tag, value, nullptr);
        break;
    case breg::ColourFormat:
        s.colourFormat = value;
        break;
    case breg::ColourIndexMode:
        s.indexMode = value;
        break;
    case breg::DepthMode:
        s.depthMode = value;
        break;
    case breg::LocalBufferLayout:
        s.localLayout = value;
        break;
    default:
        break;
    }
}

bool boardRunSubBuffer(BoardContext* context, const uint32_t* words, uint32_t count,
                       uint32_t runKind, const uint16_t* runs, uint32_t runCount)
{
    ++submitSerial;
    if (discard) {
        // Discarded words are counted but not decoded, so the registers keep their earlier values.
        discardedWords += count;
        return true;
    }
    if (runKind != 777)
        return decodePackets(*context, words, count, 0, count);

    // Pairs of entries: register packets, then a kernel block (25 words, any excess being
    // register words the submit appended).
    uint32_t at = 0;
    // Runs of 10 and 27 mean packets in words 0 to 9, the block in 10 to 34 and appended words in
    // 35 and 36, leaving at = 37. An odd last entry is a packet run without a block.
    for (uint32_t r = 0; r < runCount; r += 2) {
        uint32_t packetWords = runs[r];
        uint32_t blockWords = r + 1 < runCount ? runs[r + 1] : 0;
        // This check keeps at from passing count, so count - at cannot wrap on the next round.
        if (packetWords + blockWords > count - at)
            return fault("run pair (" + std::to_string(packetWords) + ", " +
                             std::to_string(blockWords) + ") runs past the " +
                             std::to_string(count) + " words of the sub-buffer",
                         words, count, at);
        if (!decodePackets(*context, words, count, at, at + packetWords))
            return false;
        at += packetWords;
        if (blockWords == 0)
            continue;
        if (blockWords < KernelBlockWords)
            return fault("kernel block of " + std::to_string(blockWords) + " words, not " +
                             std::to_string(KernelBlockWords),
                         words, count, at);
        boardLogPrimitive(*context, BoardKernelBlockTag, words[at + 7], words + at);
        boardFinishKernelBlock(*context, words + at);
        if (!decodePackets(*context, words, count, at + KernelBlockWords, at + blockWords))
            return false;
        at += blockWords;
    }
    // Words reserved in line lengthen no run; they are packets too.
    return decodePackets(*context, words, count, at, count);
}

bool boardRunJump(BoardContext& context, uint32_t address, uint32_t count)
{
    // A jump of no words succeeds without asking the resolver; with no resolver set, any other
    // jump fails.
    const uint32_t* words = jumpResolver && count ? jumpResolver(address, count) : nullptr;
    if (count == 0)
        return true;
    if (!words) {
        simFail("command stream: a jump to " + hex(address) + " for " + std::to_string(count) +
                " words, outside any registered or locked memory");
        return false;
    }
    // Stops a jump that leads back to itself before the recursion exhausts the stack.
    if (jumpDepth >= 8) {
        simFail("command stream: jumps nested more than 8 deep");
        return false;
    }
    ++jumpDepth;
    const bool ok = decodePackets(context, words, count, 0, count);
    // Lowered after a failed decode too, since an installed handler may let the run go on.
    --jumpDepth;
    return ok;
}

void boardSetJumpResolver(BoardJumpResolver resolver) { jumpResolver = resolver; }
const std::vector<uint32_t>& boardExpandedWords() { return expanded; }
void boardSetExpandedLimit(size_t words) { expandedLimit = words; }

void boardLogPrimitive(const BoardContext& context, uint32_t tag, uint32_t value,
                       const uint32_t* block)
{
    // Zeroed first, so block stays all zero in entries without a kernel block.
    BoardPrimitive p{};
    p.tag = tag;
    p.value = value;
    p.submit = submitSerial;
    for (uint32_t i = 0; i < 16; ++i)
        p.edge[i] = context.regs[i];
    for (uint32_t g = 0; g < breg::SlotGroupCount; ++g)
        for (uint32_t i = 0; i < 16; ++i)
            p.slots[g][i] = context.regs[(breg::SlotGroupFirst + g) * 16 + i];
    if (block)
        for (uint32_t i = 0; i < KernelBlockWords; ++i)
            p.block[i] = block[i];
    // At 131072 entries the older 65536 go, so an index into boardPrimitives does not stay tied to
    // one entry.
    simKeepNewest(primitives, 1u << 17);
    primitives.push_back(p);
}

const std::vector<BoardPrimitive>& boardPrimitives() { return primitives; }
void boardClearPrimitives()
{
    // The next sub-buffer becomes submit 1 again; the discard switch, word limit and jump resolver
    // keep their settings.
    primitives.clear();
    expanded.clear();
    submitSerial = 0;
    discardedWords = 0;
}

void boardSetDiscard(bool on) { discard = on; }
bool boardDiscarding() { return discard; }
uint64_t boardDiscardedWords() { return discardedWords; }

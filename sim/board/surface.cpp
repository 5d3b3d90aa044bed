// The drawable's buffers and the formats of their words.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/model.h"
#include "board/texture.h"

namespace {

// One surface serves the whole model: the contexts draw into it, and it carries its own copies of
// the format, index, depth and layout registers. The readers without a context argument, such as
// boardPixel and boardDepth, decode by those copies.
Surface surface;

// greyFormat in the set-up engine tests the same three chip numbers, so a change to this list has
// to be made there too.
bool isNewerCore(int chipType) { return chipType == 10 || chipType == 12 || chipType == 13; }
bool isValueChip(int chipType) { return chipType == 4 || chipType == 7; }

// Besides sizing the three buffers this zeroes them, so every caller discards the picture, the
// depth and the stencil. Pointers taken earlier from colourTargets may no longer be valid
// afterwards.
void allocate()
{
    size_t n = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
    surface.front.assign(n, 0);
    surface.back.assign(n, 0);
    surface.local.assign(n, 0);
}

// The bounds check for the single-word readers and the copies: null means outside the surface, and
// callers read that as 0 or skip the write. Words lie row by row, so on a 640 wide surface (3, 2)
// is word 1283.
uint32_t* at(std::vector<uint32_t>& buffer, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height || buffer.empty())
        return nullptr;
    return &buffer[static_cast<size_t>(y) * static_cast<size_t>(surface.width) +
                   static_cast<size_t>(x)];
}

std::vector<uint32_t>& colour(BoardBuffer buffer)
{
    return buffer == BoardBuffer::Front ? surface.front : surface.back;
}

// A 16-bit pixel fills both halves of its word, for instance 0xf800 becomes 0xf800f800. The
// unpacking below then needs the low half only.
uint32_t bothHalves(uint32_t p) { return (p & 0xffffu) | (p << 16); }
uint32_t allBytes(uint32_t b) { return (b & 0xffu) * 0x01010101u; }

}  // namespace

std::recursive_mutex& boardLock()
{
    // The lock has to be recursive because boardPixel holds it while calling boardPixelWord, which
    // takes it again.
    static std::recursive_mutex lock;
    return lock;
}

Surface& boardSurface()
{
    // Buffers come into being on first use. Functions that touch the vectors directly call this
    // first for that effect alone and ignore the result.
    if (surface.front.empty())
        allocate();
    return surface;
}

void boardResetModel()
{
    // Clearing the flag lets boardFitSurface choose the size again; until it does, the buffers are
    // rebuilt at the present width and height.
    surface.sizeChosen = false;
    surface.colourFormat = surface.indexMode = surface.depthMode = surface.localLayout = 0;
    allocate();
    boardClearPrimitives();
    resetTextureMemory();
    boardSetFeedbackPolygonCounts(false);
}

void boardFitSurface(int width, int height)
{
    // A size set through boardSetSurfaceSize wins over fitting. An unchanged size must return here
    // as well, since allocate would wipe the picture.
    if (surface.sizeChosen || (width == surface.width && height == surface.height) || width <= 0 ||
        height <= 0)
        return;
    surface.width = std::min(width, 4096);
    surface.height = std::min(height, 4096);
    allocate();
}

void boardSetSurfaceSize(int width, int height)
{
    std::lock_guard guard(boardLock());
    surface.sizeChosen = true;
    // Out-of-range sizes are clamped rather than refused, so 0 becomes 1 and the buffers are never
    // empty. Unlike fitting, this clears them even when the size stays the same.
    surface.width = std::clamp(width, 1, 4096);
    surface.height = std::clamp(height, 1, 4096);
    allocate();
}

int boardSurfaceWidth() { return surface.width; }
int boardSurfaceHeight() { return surface.height; }

// The format code sits in bits 2 to 5 of the colour register and means different things on the two
// chip families: code 3 (register 0x0c) is Rgb565 on the newer core and Rgba4444 on the others.
// Bit 1 of the index register matters only for codes that name no packed layout.
PixelLayout pixelLayout(int chipType, uint32_t colourFormat, uint32_t indexMode)
{
    uint32_t code = colourFormat >> 2 & 15;
    bool flag565 = colourFormat >> 16 & 1;
    if (isNewerCore(chipType)) {
        switch (code) {
        case 1:
            return PixelLayout::Rgba4444;
        case 2:
            return PixelLayout::Argb1555;
        case 3:
            return PixelLayout::Rgb565;
        case 4:
            return PixelLayout::Rgb332;
        default:  // 15 among them: in an RGBA buffer, the vertex red is a grey value
            return indexMode & 2 ? PixelLayout::Index8 : PixelLayout::Rgba8888;
        }
    }
    // This test must come before the switch, where code 1 would give a 555 or 1555 layout.
    // Register 0x10004, code 1 with bit 16 set, is Rgb565.
    if ((code == 0 || code == 1) && flag565)
        return PixelLayout::Rgb565;
    switch (code) {
    case 1:
        return isValueChip(chipType) ? PixelLayout::Argb1555 : PixelLayout::Rgb555;
    case 13:
        return PixelLayout::Argb1555;
    case 3:
    case 4:
        return PixelLayout::Rgba4444;
    case 5:
    case 6:
        return PixelLayout::Rgb332;
    case 14:
    case 15:
        // In an RGBA buffer code 14 only says that the vertex red is a grey value.
        return indexMode & 2 || code == 15 ? PixelLayout::Index8 : PixelLayout::Rgba8888;
    default:
        return indexMode & 2 ? PixelLayout::Index8 : PixelLayout::Rgba8888;
    }
}

// Takes a colour with red in the lowest byte and drops the low bits of each channel without
// rounding. Red 255, green 128, blue 0 in Rgb565 gives 31, 32 and 0, so 0xfc00, stored as
// 0xfc00fc00.
uint32_t packPixel(PixelLayout layout, uint32_t abgr)
{
    uint32_t r = abgr & 0xff, g = abgr >> 8 & 0xff, b = abgr >> 16 & 0xff, a = abgr >> 24;
    switch (layout) {
    case PixelLayout::Rgba8888:
        return a << 24 | r << 16 | g << 8 | b;
    case PixelLayout::Rgb565:
        return bothHalves((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case PixelLayout::Rgb555:
        return bothHalves((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    case PixelLayout::Argb1555:
        return bothHalves((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    case PixelLayout::Rgba4444: {
        // Each channel's top four bits go to the low half of its own byte and are then copied to
        // the high half: alpha 0xff, red 0x80, green 0x40, blue 0x20 make 0x0f080402, then
        // 0xff884422.
        uint32_t w = (a >> 4) << 24 | (r >> 4) << 16 | (g >> 4) << 8 | b >> 4;
        return w | w << 4;
    }
    case PixelLayout::Rgb332:
        return allBytes(r >> 5 | (g >> 5) << 3 | (b >> 6) << 6);
    case PixelLayout::Index8:
        // An index needs no packing: the set-up engine's vertexColour already repeats it in all
        // four bytes.
        return abgr;
    }
    return abgr;
}

// Channels go back to the top of their bytes with zeros below, so full intensity does not return
// as 255: white in Rgb565 reads 248, 252, 248. Layouts that store no alpha report 255.
BoardColor unpackPixel(PixelLayout layout, uint32_t w)
{
    auto byte = [](uint32_t v) { return static_cast<uint8_t>(v & 0xff); };
    switch (layout) {
    case PixelLayout::Rgba8888:
        return {byte(w >> 16), byte(w >> 8), byte(w), byte(w >> 24)};
    case PixelLayout::Rgb565:
        return {byte((w >> 11 & 31) << 3), byte((w >> 5 & 63) << 2), byte((w & 31) << 3), 255};
    case PixelLayout::Rgb555:
        return {byte((w >> 10 & 31) << 3), byte((w >> 5 & 31) << 3), byte((w & 31) << 3), 255};
    case PixelLayout::Argb1555:
        return {byte((w >> 10 & 31) << 3), byte((w >> 5 & 31) << 3), byte((w & 31) << 3),
                byte(w & 0x8000 ? 255 : 0)};
    case PixelLayout::Rgba4444:
        return {byte((w >> 16 & 15) << 4), byte((w >> 8 & 15) << 4), byte((w & 15) << 4),
                byte((w >> 24 & 15) << 4)};
    case PixelLayout::Rgb332:
        return {byte((w & 7) << 5), byte((w >> 3 & 7) << 5), byte((w >> 6 & 3) << 6), 255};
    case PixelLayout::Index8:
        return {byte(w), byte(w), byte(w), 255};
    }
    return {};
}

// Works out where depth and stencil lie in a local buffer word. Depth starts at bit 0, with a
// width of 16, 24, 32 or 15 bits for the values 0 to 3 of depth mode bits 7 and 8.
LocalLayout localLayout(int chipType, uint32_t depthMode, uint32_t layoutRegister)
{
    LocalLayout l{};
    static constexpr int depthWidths[4] = {16, 24, 32, 15};
    l.depthBits = depthWidths[depthMode >> 7 & 3];
    // The 32-bit width needs its own branch because shifting a 32-bit one by 32 is undefined.
    l.depthMask = l.depthBits >= 32 ? 0xffffffffu : (1u << l.depthBits) - 1;
    if (isValueChip(chipType)) {
        bool stencil = (layoutRegister >> 2 & 3) == 3;
        l.stencilBits = stencil ? 1 : 0;
        l.stencilShift = 15;
    } else if (isNewerCore(chipType)) {
        l.stencilBits = static_cast<int>(layoutRegister >> 2 & 15);
        l.stencilShift = 16 + static_cast<int>(layoutRegister >> 6 & 31);
    } else {
        // Layout register 0x28, for example, gives 2 * 4 = 8 stencil bits at shift 16 + 4 * 2 =
        // 24, just filling the word.
        l.stencilBits = static_cast<int>((layoutRegister >> 2 & 3) * 4);
        l.stencilShift = 16 + 4 * static_cast<int>(layoutRegister >> 4 & 7);
    }
    // A field running past bit 31 loses its upper bits: 8 bits at shift 28 become 4. A shift of 32
    // or more leaves none.
    if (l.stencilShift + l.stencilBits > 32)
        l.stencilBits = std::max(0, 32 - l.stencilShift);
    // A layout without stencil bits has no field to shift to: every reader of the field then
    // shifts by 0, never by the word's width or more.
    if (l.stencilBits == 0)
        l.stencilShift = 0;
    uint32_t flags = boardRecordWord(16);
    // Record word 10 counts only when bit 2 of word 16 is set; otherwise the width is taken as 32.
    // Only a width of exactly 16 narrows the mask.
    uint32_t width = flags & 0x04 ? boardRecordWord(10) : 32;
    l.widthMask = width == 16 ? 0xffffu : 0xffffffffu;
    return l;
}

// The newer core's largest register depth is 0x7fffffff for every field width. Its field holds
// the depth times the field's largest value, truncated, as its clears write it; a 32-bit field
// holds the 31 bits themselves.
static uint32_t fractionToField(double value, uint32_t depthMask)
{
    // The full mask marks the 32-bit field, which is not scaled. Clamping comes before the cast
    // because converting an out-of-range double to an integer is undefined.
    if (depthMask == 0xffffffffu)
        return static_cast<uint32_t>(std::clamp(value, 0.0, 2147483647.0));
    // Half depth, 0x40000000, in a 16-bit field gives 32767.5 and is stored as 32767.
    const double largest = double(depthMask);
    return static_cast<uint32_t>(
        std::clamp(std::floor(value * largest / 2147483648.0), 0.0, largest));
}

uint32_t depthValueField(uint32_t value, uint32_t depthMask)
{
    if (isNewerCore(boardSelected().chipType))
        return fractionToField(double(value), depthMask);
    // Outside the newer core a register value keeps its low bits and wraps: 0x12345 in a 16-bit
    // field becomes 0x2345. depthWalkField clamps the same number to 0xffff.
    return value & depthMask;
}

// For depths computed in floating point, which can fall below 0 or beyond the field's maximum.
// They stop at the nearest end, since wrapping would turn the farthest depth into a near one.
uint32_t depthWalkField(double whole, uint32_t depthMask)
{
    if (isNewerCore(boardSelected().chipType))
        return fractionToField(whole, depthMask);
    return static_cast<uint32_t>(std::clamp(whole, 0.0, double(depthMask)));
}

// Decodes by the context's own registers, as drawing needs, while boardDepth and boardStencil use
// the copies kept in the surface.
LocalLayout contextLocalLayout(const BoardContext& context)
{
    return localLayout(boardSelected().chipType, context.regs[breg::DepthMode],
                       context.regs[breg::LocalBufferLayout]);
}

ColourTargets colourTargets(uint32_t drawBuffer)
{
    // Going through boardSurface makes sure the buffers exist before their addresses are taken.
    // Bits 0 and 1 choose front and back independently, so code 3 writes both and code 0 leaves
    // both pointers null.
    Surface& s = boardSurface();
    ColourTargets t{{nullptr, nullptr}};
    if (drawBuffer & 1)
        t.buffer[0] = s.front.data();
    if (drawBuffer & 2)
        t.buffer[1] = s.back.data();
    return t;
}

// Right and bottom are exclusive. The cut to the surface is what keeps the fast fill in the set-up
// engine's shade within the buffer, as it indexes without a check. A clip wholly outside yields
// left >= right or top >= bottom, and the drawing loops then run zero times.
PixelRect contextClip(const BoardContext& context)
{
    Surface& s = boardSurface();
    PixelRect r{std::max(context.clipLeft, 0), std::max(context.clipTop, 0),
                std::min(context.clipRight, s.width), std::min(context.clipBottom, s.height)};
    return r;
}

uint32_t boardPixelWord(BoardBuffer buffer, int x, int y)
{
    std::lock_guard guard(boardLock());
    boardSurface();
    uint32_t* p = at(colour(buffer), x, y);
    return p ? *p : 0;
}

BoardColor boardPixel(BoardBuffer buffer, int x, int y)
{
    std::lock_guard guard(boardLock());
    PixelLayout layout =
        pixelLayout(boardSelected().chipType, surface.colourFormat, surface.indexMode);
    // A pixel outside the surface unpacks the word 0, so it is black with alpha 255 in Rgb565 but
    // alpha 0 in Rgba8888.
    return unpackPixel(layout, boardPixelWord(buffer, x, y));
}

uint32_t boardLocalWord(int x, int y)
{
    std::lock_guard guard(boardLock());
    boardSurface();
    uint32_t* p = at(surface.local, x, y);
    return p ? *p : 0;
}

uint32_t boardDepth(int x, int y)
{
    LocalLayout l = localLayout(boardSelected().chipType, surface.depthMode, surface.localLayout);
    return boardLocalWord(x, y) & l.depthMask;
}

uint32_t boardStencil(int x, int y)
{
    LocalLayout l = localLayout(boardSelected().chipType, surface.depthMode, surface.localLayout);
    if (l.stencilBits == 0)
        return 0;
    return boardLocalWord(x, y) >> l.stencilShift & ((1u << l.stencilBits) - 1);
}

// The word must already be packed for the buffer's layout; clip rectangle and write mask play no
// part.
void boardFillColour(BoardBuffer buffer, uint32_t word)
{
    std::lock_guard guard(boardLock());
    boardSurface();
    std::fill(colour(buffer).begin(), colour(buffer).end(), word);
}

void boardFillLocal(uint32_t word)
{
    std::lock_guard guard(boardLock());
    boardSurface();
    std::fill(surface.local.begin(), surface.local.end(), word);
}

void boardSwapBuffers()
{
    std::lock_guard guard(boardLock());
    boardSurface();
    // The back buffer is copied, not exchanged, so it still holds the finished picture after the
    // swap.
    surface.front = surface.back;
}

void boardCopyRect(int fromBuffer, int toBuffer, int x, int y, int width, int height, int toX,
                   int toY)
{
    boardSurface();
    std::vector<uint32_t>& from = fromBuffer == 2 ? surface.back : surface.front;
    std::vector<uint32_t>& to = toBuffer == 2 ? surface.back : surface.front;
    std::vector<uint32_t> copy = from;  // overlapping rectangles read the old pixels
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int sx = x + col, sy = y + row;
            // Source pixels outside the surface leave their destination as it was; they do not
            // write 0.
            if (sx < 0 || sy < 0 || sx >= surface.width || sy >= surface.height)
                continue;
            uint32_t* d = at(to, toX + col, toY + row);
            if (d)
                *d = copy[static_cast<size_t>(sy) * surface.width + sx];
        }
}

void boardCopyLocalRect(bool stencil, int x, int y, int width, int height, int toX, int toY)
{
    boardSurface();
    const LocalLayout local =
        localLayout(boardSelected().chipType, surface.depthMode, surface.localLayout);
    const uint32_t stencilMax = local.stencilBits ? (1u << local.stencilBits) - 1 : 0;
    // Only the chosen field is replaced, so copying stencil keeps the destination's depth and the
    // reverse. With 8 stencil bits at shift 24 the field is 0xff000000; with no stencil bits it is
    // 0 and the copy changes nothing.
    const uint32_t field =
        (stencil ? stencilMax << local.stencilShift : local.depthMask) & local.widthMask;
    const std::vector<uint32_t> copy = surface.local;  // overlaps read the old words
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const int sx = x + col, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= surface.width || sy >= surface.height)
                continue;
            uint32_t* d = at(surface.local, toX + col, toY + row);
            if (d)
                *d =
                    (*d & ~field) | (copy[size_t(sy) * size_t(surface.width) + size_t(sx)] & field);
        }
}

// Codes 1 and 2 both name the local buffer, and it is left to the caller to separate depth from
// stencil. An unknown code returns false without setting the pointer.
static bool readSource(int code, std::vector<uint32_t>*& source)
{
    switch (code) {
    case 1:
    case 2:
        source = &surface.local;
        return true;
    case 3:
    case 5:
        source = &surface.front;
        return true;
    case 4:
    case 6:
        source = &surface.back;
        return true;
    default:
        return false;
    }
}

// Pitch counts words, not bytes, and out must hold (rows - 1) * pitch + width of them. Positions
// outside the surface are written as 0, so the whole rectangle is filled; an unknown code leaves
// out untouched.
bool boardReadWords(int code, int x, int y, int width, int rows, int pitch, uint32_t* out)
{
    boardSurface();
    std::vector<uint32_t>* source = nullptr;
    if (!readSource(code, source))
        return false;
    // Depth and stencil come right-aligned, each field alone.
    const LocalLayout local =
        localLayout(boardSelected().chipType, surface.depthMode, surface.localLayout);
    const uint32_t stencilMax = local.stencilBits ? (1u << local.stencilBits) - 1 : 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < width; ++col) {
            uint32_t* p = at(*source, x + col, y + row);
            uint32_t v = p ? *p : 0;
            if (code == 1)
                v &= local.depthMask;
            else if (code == 2)
                v = v >> local.stencilShift & stencilMax;
            out[static_cast<size_t>(row) * pitch + col] = v;
        }
    return true;
}

bool boardReadBytes(const BoardContext* context, int code, int x, int y, int width, int rows,
                    int pitch, bool bgr, uint8_t* out)
{
    boardSurface();
    std::vector<uint32_t>* source = nullptr;
    if (!readSource(code, source))
        return false;
    // The layout follows the context's registers, not the surface's copies. Without a context both
    // count as 0, which selects Rgba8888 on every chip.
    PixelLayout layout =
        pixelLayout(boardSelected().chipType, context ? context->regs[breg::ColourFormat] : 0,
                    context ? context->regs[breg::ColourIndexMode] : 0);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < width; ++col) {
            uint32_t* p = at(*source, x + col, y + row);
            BoardColor c = unpackPixel(layout, p ? *p : 0);
            // Pitch counts pixels of four bytes here, so with a pitch of 100 the second row starts
            // at byte 400.
            uint8_t* d = out + (static_cast<size_t>(row) * pitch + col) * 4;
            d[0] = bgr ? c.b : c.r;
            d[1] = c.g;
            d[2] = bgr ? c.r : c.b;
            d[3] = c.a;
        }
    return true;
}

// ---- Contexts --------------------------------------------------------------------------------

BoardContext* boardCreateContext()
{
    BoardContext* context = new BoardContext;
    coprocessorReset(*context);
    return context;
}
void boardDestroyContext(BoardContext* context) { delete context; }

uint32_t boardRegister(const BoardContext* context, uint32_t tag)
{
    // A null context or a tag past the register file reads as 0, so 0 does not prove that the
    // register exists.
    return context && tag < breg::Count ? context->regs[tag] : 0;
}

// The rectangle is stored as given; contextClip cuts it to the surface at each use, so it stays
// valid when the surface changes size later.
void boardSetClip(BoardContext* context, int left, int top, int right, int bottom)
{
    context->clipLeft = left;
    context->clipTop = top;
    context->clipRight = right;
    context->clipBottom = bottom;
}

// Only the front and back bits are kept, so code 7 is stored as 3.
void boardSetDrawBuffer(BoardContext* context, uint32_t code) { context->drawBuffer = code & 3; }
uint32_t boardDrawBufferCode(const BoardContext* context)
{
    return context ? context->drawBuffer : 0;
}
// Set bits are the ones drawing may change. With 0x00ffffff in an Rgba8888 buffer, the fast fill
// leaves the alpha byte alone.
void boardSetWriteMask(BoardContext* context, uint32_t mask) { context->writeMask = mask; }
void boardSetOrigin(BoardContext* context, int x, int y)
{
    context->originX = x;
    context->originY = y;
}

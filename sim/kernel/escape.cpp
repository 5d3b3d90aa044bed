// The escape commands: one table row per command with the words it must carry, the reply it
// gives and what it does. Every route (escape 0x1100, the sibling library) comes through
// kernelCommand; escape 10006 names the registry key.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/failure.h"
#include "hw/escape_packets.h"
#include "kernel/core.h"
#include "platform/address_word.h"

namespace {

using C = EscapeCommand;

struct Call {
    KernelRoute route;
    void* dc;
    const uint32_t* words;  // the packet
    uint32_t wordCount;
    uint32_t* reply;  // the reply buffer, zeroed, at least the row's size
    uint32_t replyBytes;
    KernelContext* context;  // the context word 5 names, for rows that need one
    uint32_t arg(uint32_t i) const { return 6 + i < wordCount ? words[6 + i] : 0; }
};

using Handler = int (*)(Call&);

enum Needs : uint8_t {
    NoContext = 0,
    OnContext = 1,      // word 5 must name a kernel context
    CarriesHeader = 2,  // runs the sub-buffer the DMA header names before acting
};

struct CommandRow {
    EscapeCommand command;
    const char* name;
    uint32_t arguments;   // argument words the packet must carry
    uint32_t replyBytes;  // the reply it writes
    uint8_t needs;
    Handler handler;
};

int done(Call&) { return 1; }

int submit(Call& c) { return kernelRunSubmit(*c.context, c.words[0]) ? 1 : 0; }

int queryBoard(Call& c)
{
    kernelBoardRecord(c.reply);
    return 1;
}

int attach(Call& c)
{
    uint32_t plane = c.words[0] == static_cast<uint32_t>(C::CreateLayerContext) ? c.arg(0) : 0;
    KernelContext& k = kernelCreateContext(plane);
    if (c.route == KernelRoute::Sibling)
        k.kind = 50;  // the sibling library maps the memory itself
    if (k.kind == 50 && !kernelAllocateDma(k)) {
        kernelDestroyContext(k.handle);
        return 0;
    }
    const KernelSettings& s = kernelSettings();
    AttachReply reply{k.handle, s.registerAccess, k.kind, k.dmaBytes, k.mapArgument, k.subBuffers};
    std::memcpy(c.reply, &reply, sizeof reply);
    return 1;
}

int destroy(Call& c)
{
    kernelDestroyContext(c.context->handle);
    return 1;
}

int attachOwnSection(Call& c)
{
    KernelContext& k = *c.context;
    SimSectionResolver resolve = kernelSettings().sectionResolver;
    uint32_t bytes = 0;
    void* memory = resolve ? resolve(wordToAddress(c.arg(0)), &bytes) : nullptr;
    if (!memory || bytes < k.dmaBytes)
        return 0;
    k.dma = static_cast<uint32_t*>(memory);
    k.ownsMemory = false;
    return 1;
}

int mapDma(Call& c)
{
    if (!kernelSettings().mapThroughEscape || c.context->kind != 50)
        return 0;
    c.reply[0] = addressToWord(c.context->dma);
    return 1;
}

// A bind names the drawable: the buffers take its size. Until the driver names a draw buffer,
// a context draws where GL starts it: the back buffer of a double-buffered window, else the front.
void fitDrawable(const Call& c)
{
    int width = 0, height = 0;
    if (kernelDrawableSize(c.dc, &width, &height))
        boardFitSurface(width, height);
    if (c.context && !c.context->bound) {
        c.context->bound = true;
        boardSetDrawBuffer(c.context->board, kernelDrawableDoubleBuffered(c.dc) ? 2 : 1);
    }
}

int bind(Call& c)
{
    fitDrawable(c);
    c.reply[0] = kernelSettings().registerAccess;
    return 1;
}

int bindWithCode(Call& c)
{
    fitDrawable(c);
    c.reply[0] = kernelSettings().registerAccess;
    c.reply[1] = kernelSettings().drawableCode;
    return 1;
}

int setClip(Call& c)
{
    boardSetClip(c.context->board, static_cast<int>(c.arg(0)), static_cast<int>(c.arg(1)),
                 static_cast<int>(c.arg(2)), static_cast<int>(c.arg(3)));
    return 1;
}

int selectDrawBuffer(Call& c)
{
    boardSetDrawBuffer(c.context->board, c.arg(0));
    return 1;
}

int setWriteMask(Call& c)
{
    boardSetWriteMask(c.context->board, c.arg(0));
    return 1;
}

int writeBlendRegister(Call& c)
{
    boardWriteRegister(c.context->board, 258, c.arg(0));
    return 1;
}

int writeRegister304(Call& c)
{
    boardWriteRegister(c.context->board, 304, c.arg(0));
    return 1;
}

int fastClear(Call& c)
{
    boardFastClearLocal(c.context->board, c.arg(0), c.arg(1));
    return 1;
}

int fastClearRect(Call& c)
{
    boardFastClearColour(c.context->board, c.arg(0), c.arg(3));
    return 1;
}

int fastClearWindow(Call& c)
{
    boardFastClearDepth(c.context->board, c.arg(1));
    return 1;
}

int readSpan(Call& c)
{
    KernelContext& k = *c.context;
    int width = static_cast<int>(c.arg(2)), rows = static_cast<int>(c.arg(3));
    uint64_t words = uint64_t(std::max(width, 0)) * uint64_t(std::max(rows, 0));
    uint64_t room = k.dmaBytes / 4 - 8;
    if (!k.dma || words > room) {
        simFail("kernel: span read of " + std::to_string(width) + " x " + std::to_string(rows) +
                " words overruns the read-back area of " + std::to_string(room) + " words");
        return 0;
    }
    return boardReadWords(static_cast<int>(c.arg(4)), static_cast<int>(c.arg(0)),
                          static_cast<int>(c.arg(1)), width, rows, width, k.dma + 8)
               ? 1
               : 0;
}

int readRect(Call& c)
{
    int x = static_cast<int>(c.arg(0)), y = static_cast<int>(c.arg(1));
    int width = static_cast<int>(c.arg(2)), height = static_cast<int>(c.arg(3));
    int pitch = static_cast<int>(c.arg(4)), code = static_cast<int>(c.arg(5));
    void* destination = wordToAddress(c.arg(7));
    uint32_t conversion = c.arg(8);
    if (!destination || width < 0 || height < 0 || pitch < width)
        return 0;
    if (conversion == 2)
        return boardReadWords(code, x, y, width, height, pitch,
                              static_cast<uint32_t*>(destination));
    return boardReadBytes(c.context->board, code, x, y, width, height, pitch, conversion == 1,
                          static_cast<uint8_t*>(destination));
}

int copyRect(Call& c)
{
    // The source by the mode: 1 and 3 the front buffer, 2 and 4 the back buffer. The copy lands
    // in the context's draw buffer (both buffers for front and back).
    uint32_t mode = c.arg(6);
    if (mode < 1 || mode > 4)
        return 0;
    const int from = (mode == 1 || mode == 3) ? 1 : 2;
    const uint32_t draw = boardDrawBufferCode(c.context->board);
    for (int to = 1; to <= 2; ++to)
        if (draw & uint32_t(to))
            boardCopyRect(from, to, static_cast<int>(c.arg(0)), static_cast<int>(c.arg(1)),
                          static_cast<int>(c.arg(2)), static_cast<int>(c.arg(3)),
                          static_cast<int>(c.arg(4)), static_cast<int>(c.arg(5)));
    return 1;
}

// The blit of the newer core, by its own buffer codes: 1 and 5 the front buffer, 2 and 6 the back
// buffer (the right buffers are the left ones), 3 the depth field, 4 the stencil field. Colour
// goes to colour and each local field to itself; words 7 .. 12 are the source x and y, the width
// and height and the destination x and y, in window pixels.
int blit(Call& c)
{
    const auto colour = [](uint32_t code) {
        return code == 1 || code == 5 ? 1 : code == 2 || code == 6 ? 2 : 0;
    };
    const uint32_t from = c.arg(7), to = c.arg(8);
    const bool colours = colour(from) && colour(to), local = (from == 3 || from == 4) && to == from;
    if (c.arg(0) != 1 || !(colours || local))
        return 0;
    // Only the part whose source and destination both lie on the surface moves.
    int64_t at[2] = {int32_t(c.arg(1)), int32_t(c.arg(2))};
    int64_t size[2] = {int32_t(c.arg(3)), int32_t(c.arg(4))};
    int64_t dest[2] = {int32_t(c.arg(5)), int32_t(c.arg(6))};
    const int64_t surface[2] = {boardSurfaceWidth(), boardSurfaceHeight()};
    for (int k = 0; k < 2; ++k) {
        const int64_t first = std::max<int64_t>({0, -at[k], -dest[k]});
        const int64_t end = std::min({size[k], surface[k] - at[k], surface[k] - dest[k]});
        if (end <= first)
            return 1;
        at[k] += first;
        dest[k] += first;
        size[k] = end - first;
    }
    const int x = int(at[0]), y = int(at[1]), width = int(size[0]), height = int(size[1]);
    if (colours)
        boardCopyRect(colour(from), colour(to), x, y, width, height, int(dest[0]), int(dest[1]));
    else
        boardCopyLocalRect(from == 4, x, y, width, height, int(dest[0]), int(dest[1]));
    return 1;
}

// The model does not copy pixels for the driver: by default the driver falls back to its own
// copy; a test may script another answer.
int kernelCopyPixels(Call&) { return kernelSettings().kernelCopyAnswer; }

int describeLayerPlane(Call& c)
{
    // An 8-bit colour-index overlay plane: size, version, flags, type, colour bits, the plane.
    uint8_t d[32] = {};
    d[0] = 32;
    d[2] = 1;
    d[4] = 0x01;  // supports the GDI-style plane
    d[8] = 1;     // colour index
    d[9] = 8;     // colour bits
    d[25] = static_cast<uint8_t>(c.arg(0));
    std::memcpy(c.reply, d, sizeof d);
    return 1;
}

uint32_t palette[256];

int setPalette(Call& c)
{
    uint32_t first = 0, count = c.arg(1);
    if (count > 256 || 8 + count > c.wordCount)
        return 0;
    std::memcpy(palette + first, c.words + 8, 4 * count);
    return 1;
}

int getPalette(Call& c)
{
    uint32_t count = c.arg(1);
    if (count > 256 || 4 * count > c.replyBytes)
        return 0;
    std::memcpy(c.reply, palette, 4 * count);
    return 1;
}

int swapLayers(Call& c)
{
    if (c.words[5] & 1)
        boardSwapBuffers();
    return 1;
}

uint32_t nextTextureHandle = 2;
std::vector<uint32_t> releasedTextureHandles;

int createTextureHandle(Call&) { return static_cast<int>(nextTextureHandle++); }

// A handle given back twice, or used after it was given back, is a fault of the driver.
bool textureHandleReleased(uint32_t handle, const char* use)
{
    if (std::find(releasedTextureHandles.begin(), releasedTextureHandles.end(), handle) ==
        releasedTextureHandles.end())
        return false;
    simFail(std::string("kernel: ") + use + " of texture handle " + std::to_string(handle) +
            ", which was given back");
    return true;
}

int deleteTextureHandle(Call& c)
{
    if (textureHandleReleased(c.arg(0), "release"))
        return 0;
    releasedTextureHandles.push_back(c.arg(0));
    boardFreeTextureHandle(c.arg(0));
    return 1;
}

// The kernel textures the triangles it finishes with the texture selected last.
int selectTextureHandle(Call& c)
{
    if (textureHandleReleased(c.arg(0), "selection"))
        return 0;
    boardSelectKernelTexture(c.context->board, c.arg(0));
    return 1;
}

// The parameters of the one- and two-dimensional targets, for those triangles.
int loadTextureColours(Call& c)
{
    uint32_t words[10];
    for (uint32_t k = 0; k < 10; ++k)
        words[k] = c.arg(k);
    boardKernelTextureParameters(c.context->board, words);
    return 1;
}

// The level loads copy the texels into board texture memory during the call, also when the
// answer defers the load, since the driver frees its buffer afterwards.
BoardTextureLoad levelLoadOf(const LoadTextureLevelPacket& p)
{
    return {p.a,
            p.d,
            p.download.widthWithBorder,
            p.download.heightWithBorder,
            p.download.border,
            p.download.components,
            p.b};
}

int loadTextureLevel(Call& c)
{
    LoadTextureLevelPacket p{};
    std::memcpy(&p, c.words, std::min<size_t>(sizeof p, 4 * size_t{c.wordCount}));
    const uint32_t address =
        boardLoadTextureLevel(c.context->board, levelLoadOf(p), wordToAddress(p.e));
    if (address == 0)
        return 0;
    c.reply[0] = address;
    return kernelSettings().textureLoadDeferred ? -210 : 1;
}

int loadTextureLevelChecked(Call& c)
{
    LoadTextureLevelPacket p{};
    std::memcpy(&p, c.words, std::min<size_t>(sizeof p, 4 * size_t{c.wordCount}));
    const uint32_t* data = c.wordCount > 21 ? c.words + 21 : nullptr;
    const uint32_t address = boardLoadTextureLevel(c.context->board, levelLoadOf(p), data);
    if (address == 0)
        return 0;
    c.reply[0] = address;
    return 1;
}

int loadTextureSubImage(Call& c)
{
    LoadSubImagePacket p{};
    std::memcpy(&p, c.words, std::min<size_t>(sizeof p, 4 * size_t{c.wordCount}));
    boardLoadTextureRect(c.context->board, p.memoryHandle, p.levelNumber, p.x, p.y, p.width,
                         p.height, wordToAddress(p.texelBuffer));
    return 1;
}

// A submit with a pending texture first points the chip at that texture's levels.
int submitWithTexture(Call& c)
{
    boardPointAtTexture(c.context->board, c.arg(0));
    return submit(c);
}

uint32_t nextRegion = 1;
int newBufferRegion(Call& c)
{
    c.reply[0] = nextRegion++;
    return 1;
}

int backBufferValid(Call& c)
{
    c.reply[0] = 1;
    return 1;
}

// The page mappings the service handed out: the first chip page and the count of each handle.
struct PageMapping {
    uint32_t basePage, pageCount;
};
std::map<uint32_t, PageMapping> pageMappings;
uint32_t nextTexturePage = 16;
uint32_t nextPageMapping = 1;

int texturePages(Call& c)
{
    switch (c.arg(0)) {
    case 1: {  // map: chip pages, no aperture, a handle, not refused
        const PageMapping mapping{nextTexturePage, c.arg(2)};
        nextTexturePage += mapping.pageCount;
        pageMappings[nextPageMapping] = mapping;
        // The chip reads the block through these pages.
        boardMapTexturePages(mapping.basePage, mapping.pageCount,
                             static_cast<const uint8_t*>(wordToAddress(c.arg(1))));
        c.reply[0] = mapping.basePage;
        c.reply[2] = 0xFFFFFFFFu;
        c.reply[3] = nextPageMapping++;
        c.reply[4] = 0;
        return 1;
    }
    case 10: {  // lock: the chip address of each page into the caller's list
        const auto found = pageMappings.find(c.arg(1));
        if (found == pageMappings.end()) {
            c.reply[0] = 1;
            return 1;
        }
        auto* list = static_cast<uint32_t*>(wordToAddress(c.arg(2)));
        for (uint32_t i = 0; i < found->second.pageCount; ++i)
            list[i] = (found->second.basePage + i) * 4096u;
        c.reply[0] = 0;
        return 1;
    }
    case 2:
        // A mapping given back twice, or one never handed out, is a fault of the driver.
        if (const auto found = pageMappings.find(c.arg(1)); found != pageMappings.end())
            boardUnmapTexturePages(found->second.basePage);
        if (pageMappings.erase(c.arg(1)) == 0) {
            simFail("kernel: unmap of page mapping " + std::to_string(c.arg(1)) +
                    ", which is not mapped");
            c.reply[0] = 1;
            return 1;
        }
        c.reply[0] = 0;
        return 1;
    case 5:
    case 11:
        c.reply[0] = 0;
        return 1;
    default:  // the query: no aperture offered, host pages from virtual memory
        c.reply[0] = 1;
        return 1;
    }
}

// The coprocessor runs the sub-buffer, then writes the feedback values or selection hits it
// collected to the given address, within the given room.
int orbexSubmit(Call& c)
{
    if (!kernelRunSubmit(*c.context, c.words[0]))
        return 0;
    uint32_t* to = static_cast<uint32_t*>(wordToAddress(c.arg(0)));
    // In GL_RENDER the feedback submit is the occlusion test: one word, 0 when no sample passed.
    const bool feedback = c.words[0] == static_cast<uint32_t>(C::OrbexSubmitFeedback);
    if (feedback && boardCoprocessorRenderMode(c.context->board) == 0) {
        auto& answers = kernelSettings().occlusionAnswers;
        uint32_t answer = 1;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        if (to && c.arg(1) > 0)
            *to = answer;
        c.reply[0] = 0;  // no feedback values
        return 1;
    }
    bool full = false;
    c.reply[0] = boardCoprocessorCollect(c.context->board, to, to ? c.arg(1) : 0, &full);
    c.reply[1] = full ? 1 : 0;
    return 1;
}

// The coprocessor writes the block asked for into the DMA memory after the shared header.
int stateReadback(Call& c)
{
    KernelContext& k = *c.context;
    if (!k.dma || k.dmaBytes < 4 * (8 + 48))
        return 0;
    return boardCoprocessorBlock(k.board, c.arg(0), k.dma + 8) ? 1 : 0;
}

// Locked host pages: the board reads them live, since the driver fills them after the lock.
// Each lock gets a device address of its own, from which offsets count in bytes.
struct Locked {
    const uint8_t* host;
    uint32_t bytes;
};
std::map<uint32_t, Locked> locks;  // by device address, which is also the lock handle
uint32_t nextLockAddress = 0x10000000;

uint32_t pagesOf(uint32_t bytes) { return (bytes + 0xfffu) & ~0xfffu; }

int lockBuffer(Call& c)
{
    const uint8_t* host = static_cast<const uint8_t*>(wordToAddress(c.arg(0)));
    if (!host)
        return 0;
    const uint32_t address = nextLockAddress;
    nextLockAddress += pagesOf(c.arg(1)) + 0x1000;
    locks[address] = {host, c.arg(1)};
    c.reply[0] = address;
    c.reply[1] = c.arg(1);
    return 1;
}

int unlockBuffer(Call& c)
{
    if (!locks.erase(c.arg(0))) {
        simFail("kernel: unlock of pages that are not locked (handle " + std::to_string(c.arg(0)) +
                ")");
        return 0;
    }
    return 1;
}

// Packet segments registered for the coprocessor's lists: copies of the driver's words, made at
// once, which outlive the context that registered them. The device address is the address word
// of the words copied.
struct Segment {
    uint32_t address;
    std::vector<uint32_t> words;
};
std::map<uint32_t, Segment> segments;
uint32_t nextSegment = 1;
uint32_t nextSegmentAddress = 0x40000000;
std::vector<uint32_t> refusedSegmentRequests;

int segmentService(Call& c)
{
    const uint32_t request = c.arg(0);
    if (std::find(refusedSegmentRequests.begin(), refusedSegmentRequests.end(), request) !=
        refusedSegmentRequests.end())
        return 0;
    switch (request) {
    case 1: {  // register: address, byte count
        const uint32_t* from = static_cast<const uint32_t*>(wordToAddress(c.arg(1)));
        uint32_t bytes = c.arg(2);
        if (!from)
            return 0;
        const uint32_t handle = nextSegment++, address = nextSegmentAddress;
        nextSegmentAddress += pagesOf(bytes) + 0x1000;
        segments[handle] = {address, std::vector<uint32_t>(from, from + bytes / 4)};
        c.reply[0] = address;
        c.reply[1] = handle;
        return 1;
    }
    case 2:
        if (!segments.erase(c.arg(1))) {
            simFail("kernel: release of segment " + std::to_string(c.arg(1)) +
                    ", which is not registered");
            return 0;
        }
        return 1;
    case 7: {  // fetch: handle, destination
        auto found = segments.find(c.arg(1));
        uint32_t* to = static_cast<uint32_t*>(wordToAddress(c.arg(2)));
        if (found == segments.end()) {
            simFail("kernel: fetch of segment " + std::to_string(c.arg(1)) +
                    ", which is not registered");
            return 0;
        }
        if (!to)
            return 0;
        std::copy(found->second.words.begin(), found->second.words.end(), to);
        return 1;
    }
    default:
        return 1;
    }
}

// The memory a jump of the coprocessor's stream names: a registered copy, or locked pages.
const uint32_t* jumpTarget(uint32_t address, uint32_t words)
{
    for (const auto& [handle, segment] : segments) {
        const uint64_t size = segment.words.size();
        if (address >= segment.address && (address - segment.address) % 4 == 0 &&
            (address - segment.address) / 4 + uint64_t(words) <= size)
            return segment.words.data() + (address - segment.address) / 4;
    }
    for (const auto& [start, locked] : locks)
        if (address >= start && uint64_t(address - start) + 4ull * words <= locked.bytes)
            return reinterpret_cast<const uint32_t*>(locked.host + (address - start));
    return nullptr;
}

constexpr uint8_t Ctx = OnContext;
constexpr uint8_t Hdr = OnContext | CarriesHeader;

constexpr CommandRow commands[] = {
    {C::SubmitBuffer, "submit", 0, 0, Ctx, submit},
    {C::ReadFramebufferSpan, "read span", 7, 0, Ctx, readSpan},
    {C::UpdateClipState, "clip state", 1, 0, Ctx, done},
    {C::SetClipRectangle, "clip rectangle", 4, 0, Ctx, setClip},
    {C::FastClearRect, "colour fast clear", 5, 0, Hdr, fastClearRect},
    {C::QueryBoardRecord, "board query", 0, kBoardRecordBytes, NoContext, queryBoard},
    {C::Opaque6E, "command 0x6e", 0, 0, Ctx, done},
    {C::BindDrawable, "bind", 0, sizeof(BindReply), Ctx, bind},
    {C::CreateContext, "attach", 2, sizeof(AttachReply), NoContext, attach},
    {C::DestroyContext, "detach", 0, 0, Ctx, destroy},
    {C::AttachOwnSection, "own section", 1, 0, Ctx, attachOwnSection},
    {C::WaitForIdle, "wait idle", 0, 0, Ctx, done},
    {C::SubmitWriteMask, "write mask", 1, 0, Hdr, setWriteMask},
    {C::SelectDrawBuffer, "draw buffer", 1, 0, Ctx, selectDrawBuffer},
    {C::WriteRegisterDirect, "blend register", 1, 0, Ctx, writeBlendRegister},
    {C::CopyFramebufferRect, "copy rectangle", 7, 0, Ctx, copyRect},
    {C::KernelCopyPixels, "copy pixels", 25, 0, Ctx, kernelCopyPixels},
    {C::DescribeLayerPlane, "describe layer plane", 1, kLayerPlaneDescriptorBytes, NoContext,
     describeLayerPlane},
    {C::SetLayerPaletteEntries, "set layer palette", 2, 0, NoContext, setPalette},
    {C::GetLayerPaletteEntries, "get layer palette", 2, 0, NoContext, getPalette},
    {C::RealizeLayerPalette, "realize layer palette", 1, 0, NoContext, done},
    {C::SwapLayerBuffers, "swap layers", 0, 0, NoContext, swapLayers},
    {C::CreateLayerContext, "attach layer", 3, sizeof(AttachReply), NoContext, attach},
    {C::FastClear, "local fast clear", 3, 0, Hdr, fastClear},
    {C::CreateTextureHandle, "texture handle", 0, 0, Ctx, createTextureHandle},
    {C::Opaque83, "command 0x83", 3, 0, Ctx, done},
    {C::LoadTextureLevelInline, "inline level", 15, 0, Ctx, done},
    {C::DeleteTextureHandle, "delete texture handle", 1, 0, Ctx, deleteTextureHandle},
    {C::SelectTextureHandle, "select texture handle", 1, 0, Ctx, selectTextureHandle},
    {C::DumpTextureMap, "texture map dump", 1, kDumpTextureMapReplyBytes, NoContext, done},
    {C::Opaque88, "command 0x88", 0, 0, Ctx, done},
    {C::SetTextureQuality, "texture quality", 1, 0, Ctx, done},
    {C::LoadTextureColors, "texture colours", 10, 0, Ctx, loadTextureColours},
    {C::SubmitPairedBuffer, "paired submit", 0, 0, Ctx, submit},
    {C::LoadTextureLevelInlineChecked, "inline level, checked", 15, 4, Ctx,
     loadTextureLevelChecked},
    {C::SubmitBufferWithTexture, "submit with texture", 3, 0, Ctx, submitWithTexture},
    {C::SubmitPairedBufferWithTexture, "paired submit with texture", 3, 0, Ctx, submitWithTexture},
    {C::LoadTextureLevel, "level load", 15, 4, Ctx, loadTextureLevel},
    {C::LoadTextureSubImage, "sub-image load", 24, 0, Ctx, loadTextureSubImage},
    {C::ReadFramebufferRect, "read rectangle", 9, 0, Ctx, readRect},
    {C::MapDmaBuffer, "map", 2, sizeof(MapReply), Ctx, mapDma},
    {C::UnmapDmaBuffer, "unmap", 2, 0, Ctx, done},
    {C::AddSwapHintRect, "swap hint", 3, 0, NoContext, done},
    {C::BindDrawableWithCode, "bind with code", 0, sizeof(BindWithCodeReply), Ctx, bindWithCode},
    {C::NewBufferRegion, "new buffer region", 2, 4, Ctx, newBufferRegion},
    {C::DeleteBufferRegion, "delete buffer region", 1, 0, Ctx, done},
    {C::ReadBufferRegion, "read buffer region", 5, 0, Ctx, done},
    {C::DrawBufferRegion, "draw buffer region", 7, 0, Ctx, done},
    {C::SubmitRegister304, "register 304", 1, 0, Hdr, writeRegister304},
    {C::OpaqueA8, "command 0xa8", 6, 0, Hdr, done},
    {C::FastClearWindow, "depth fast clear", 3, 0, Ctx, fastClearWindow},
    {C::BlitService, "blit service", 10, kBlitServiceReplyBytes, NoContext, blit},
    {C::TexturePageService, "texture pages", 7, kTexturePageServiceReplyBytes, NoContext,
     texturePages},
    {C::OrbexSegmentService, "segment service", 5, kSegmentServiceReplyBytes, NoContext,
     segmentService},
    {C::QueryBackBufferValid, "back buffer valid", 4, 4, Ctx, backBufferValid},
    {C::OrbexSubmitSelect, "select submit", 2, sizeof(OrbexSubmitReply), Ctx, orbexSubmit},
    {C::OrbexSubmitFeedback, "feedback submit", 2, sizeof(OrbexSubmitReply), Ctx, orbexSubmit},
    {C::OrbexRequestStateReadback, "state read-back", 1, 0, Ctx, stateReadback},
    {C::LockBuffer, "lock buffer", 2, sizeof(LockBufferReply), Ctx, lockBuffer},
    {C::UnlockBuffer, "unlock buffer", 1, 0, Ctx, unlockBuffer},
    {C::SetCoreClock, "core clock", 2, 0, Ctx, done},
    {C::DisableOrbex, "coprocessor off", 1, 0, Ctx, done},
};

const CommandRow* findRow(uint32_t command)
{
    for (const CommandRow& row : commands)
        if (static_cast<uint32_t>(row.command) == command)
            return &row;
    return nullptr;
}

std::string hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(v));
    return text;
}

// The commands that carry a header run what it describes first; normally it describes nothing.
bool headerNamesWords(const KernelContext& k)
{
    const DmaSharedHeader* header = reinterpret_cast<const DmaSharedHeader*>(k.dma);
    return header && (header->wordCount != 0 || header->runCount != 0);
}

int refuse(const std::string& why, const uint32_t* packet, uint32_t words, uint32_t at)
{
    simFail("kernel: " + why + "\n" + simDumpWords(packet, words, at));
    return 0;
}

}  // namespace

void kernelResetCommandState()
{
    std::fill(std::begin(palette), std::end(palette), 0u);
    nextTextureHandle = 2;
    releasedTextureHandles.clear();
    nextRegion = 1;
    segments.clear();
    nextSegment = 1;
    locks.clear();
    nextLockAddress = 0x10000000;
    nextSegmentAddress = 0x40000000;
    refusedSegmentRequests.clear();
    boardSetJumpResolver(jumpTarget);
    pageMappings.clear();
    nextTexturePage = 16;
    nextPageMapping = 1;
}

void simRefuseSegmentRequest(uint32_t request, bool refuse)
{
    auto& list = refusedSegmentRequests;
    list.erase(std::remove(list.begin(), list.end(), request), list.end());
    if (refuse)
        list.push_back(request);
}

int kernelCommand(KernelRoute route, void* dc, uint32_t command, const uint32_t* packet,
                  uint32_t inBytes, void* out, uint32_t outBytes)
{
    std::lock_guard guard(kernelLock());
    uint32_t words = inBytes / 4;
    const CommandRow* row = findRow(command);
    if (!packet || words == 0)
        return refuse("escape 0x1100 without a packet", packet, 0, 0);
    if (!row)
        return refuse("unknown command " + hex(command), packet, words, 0);
    uint32_t needed = command == static_cast<uint32_t>(C::QueryBoardRecord)
                          ? kBoardQueryPacketBytes / 4
                          : kEscapeHeaderWords + row->arguments;
    if (words < needed)
        return refuse(std::string(row->name) + " packet cut short: " + std::to_string(inBytes) +
                          " bytes, at least " + std::to_string(4 * needed) + " needed",
                      packet, words, words);
    if (row->replyBytes && (!out || outBytes < row->replyBytes))
        return refuse(std::string(row->name) + " needs a reply of " +
                          std::to_string(row->replyBytes) + " bytes, got " +
                          std::to_string(outBytes),
                      packet, words, 0);

    Call call{route, dc, packet, words, nullptr, 0, nullptr};
    if (row->needs & OnContext) {
        call.context = kernelFindContext(packet[5]);
        if (!call.context)
            return refuse(std::string(row->name) + " names no kernel context (" +
                              std::to_string(packet[5]) + ")",
                          packet, words, 5);
    }

    // A reply buffer of the caller's size, zeroed: a refused command writes nothing back.
    std::vector<uint32_t> reply((std::max(outBytes, row->replyBytes) + 3) / 4, 0);
    call.reply = reply.data();
    call.replyBytes = std::max(outBytes, row->replyBytes);

    // The header as the command finds it, before the kernel writes the queue depth: for the
    // submits and for the commands that carry one.
    uint32_t header[8] = {};
    const bool readsHeader = (row->needs & CarriesHeader) || row->handler == submit ||
                             row->handler == submitWithTexture || row->handler == orbexSubmit;
    const bool carriesHeader = readsHeader && call.context && call.context->dma;
    if (carriesHeader)
        std::memcpy(header, call.context->dma, sizeof header);
    int result = 0;
    const auto& refused = kernelSettings().refused;
    if (std::find(refused.begin(), refused.end(), command) == refused.end()) {
        bool ok = true;
        if ((row->needs & CarriesHeader) && headerNamesWords(*call.context))
            ok = kernelRunSubmit(*call.context, command);
        result = ok ? row->handler(call) : 0;
    }
    if (result > 0 && out && outBytes)
        std::memcpy(out, reply.data(), outBytes);
    kernelLogRequest(route, kEscapeZircaCommand, packet, words, result);
    if (carriesHeader)
        kernelNoteRequestHeader(header);
    return result;
}

namespace {

int extEscape(void* dc, int escape, int inBytes, const void* in, int outBytes, void* out)
{
    std::lock_guard guard(kernelLock());
    if (escape == kEscapeRegistryKeyName) {
        const KernelSettings& s = kernelSettings();
        int result = 0;
        // The display driver answers with the board name as text at byte 64 of the reply.
        constexpr size_t nameOffset = 64;
        if (!s.refuseKeyName && out && size_t(outBytes) > nameOffset) {
            char* name = static_cast<char*>(out) + nameOffset;
            size_t n =
                std::min<size_t>(s.registryKeyName.size(), size_t(outBytes) - nameOffset - 1);
            std::memcpy(name, s.registryKeyName.data(), n);
            name[n] = 0;
            result = 1;
        }
        kernelLogRequest(KernelRoute::Escape, escape, nullptr, 0, result);
        return result;
    }
    const uint32_t* packet = static_cast<const uint32_t*>(in);
    if (escape != kEscapeZircaCommand) {
        simFail("kernel: unknown escape " + std::to_string(escape) + " (" +
                std::to_string(inBytes) + " bytes in)");
        return 0;
    }
    if (!packet || inBytes < 4) {
        simFail("kernel: escape 0x1100 with " + std::to_string(inBytes) + " bytes");
        return 0;
    }
    // Packets are read as words; copy so that an unaligned buffer is read safely.
    std::vector<uint32_t> words((static_cast<uint32_t>(inBytes) + 3) / 4, 0);
    std::memcpy(words.data(), in, static_cast<size_t>(inBytes));
    return kernelCommand(KernelRoute::Escape, dc, words[0], words.data(),
                         static_cast<uint32_t>(inBytes), out,
                         outBytes > 0 ? static_cast<uint32_t>(outBytes) : 0);
}

}  // namespace

int simKernelExtEscape(void* dc, int escape, int inBytes, const void* in, int outBytes, void* out)
{
    std::function<void()> after;
    int result = 0;
    {
        std::lock_guard guard(kernelLock());
        const uint64_t before = kernelSettings().submitCount;
        result = extEscape(dc, escape, inBytes, in, outBytes, out);
        if (kernelSettings().submitCount != before)
            after = kernelSettings().afterSubmit;
    }
    if (after)
        after();
    return result;
}

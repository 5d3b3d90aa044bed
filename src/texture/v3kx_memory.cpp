// Texture memory of the newer core (chip types 10, 12 and 13). A level lives either in board
// memory that the kernel loads from a buffer of the driver's heap, or in host pages: the whole
// mip chain of one parity in one block of 4 KB pages that the kernel maps for the chip, found
// through the page-range register and each level's address register.
#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "platform/address_word.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/texture_binding.h"
#include "texture/texture_pages.h"
#include "texture/texture_procs.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"
#include "texture/v3kx_memory.h"
#include "texture/v3kx_texels.h"
#include "driver/startup.h"

namespace {

// Sizes texture levels, places them in memory and updates them for the newer core.
// __ZIRCAV3KXLoadTexture is the way in: a pending sub-image goes to loadSubImage, a whole level to
// the kernel path or the page path, as hostTextureMemory says. Both paths convert the texels,
// write the registers and leave the outcome in the level's loaded field and the texture's
// downloadState. On the page path even and odd levels live in two separate blocks, each described
// by a TexturePageSlot, and replacing a block loses the texels of the other levels in it. Commands
// already queued are submitted before a block is unlocked, unmapped or reused.
constexpr uint32_t pageBytes = 4096;

namespace PageRequest {
inline constexpr uint32_t map = 1, unmap = 2, resize = 5, lock = 10, unlock = 11;
}

constexpr uint32_t deferredLoad = uint32_t(-210);

bool isPaletted(uint32_t c) { return c == GL_COLOR_INDEX8_EXT; }

// Components of an internal format as the level size counts them; any value it does not name
// stays itself.
uint32_t sizeComponents(uint32_t f)
{
    switch (f) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_INTENSITY:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
    case 0x2A10:  // 3-3-2
        return 3;
    case GL_RGBA:
        return 4;
    default:
        break;
    }
    // Relies on OpenGL numbering the sized formats of one base format consecutively, so that a
    // range test covers each of them.
    if ((f >= GL_ALPHA4 && f <= GL_ALPHA16) || (f >= GL_LUMINANCE4 && f <= GL_LUMINANCE16) ||
        (f >= GL_INTENSITY4 && f <= GL_INTENSITY16))
        return 1;
    if (f >= GL_LUMINANCE4_ALPHA4 && f <= GL_LUMINANCE16_ALPHA16)
        return 2;
    if (f >= GL_RGB4 && f <= GL_RGB16)
        return 3;
    if (f >= GL_RGBA2 && f <= GL_RGBA16)
        return 4;
    return f;
}

bool patchOption() { return driverOptions.v3kxEnableTexturePatch != 0; }

// The padded width of a level: two texels at least inside the border, and with the patch option
// a row of eight bytes at least.
uint32_t paddedWidthOf(GLContextRecord* ctx, int32_t width, int32_t border, uint32_t c)
{
    // The border is counted apart from the two-texel minimum: a width of 1 without border gives 2,
    // and a width of 3 with border 1 has one inner texel and gives 2 + 2 = 4.
    uint32_t pw = uint32_t(2 * border + std::max(width - 2 * border, 2));
    if (patchOption()) {
        if (c == 1 || isPaletted(c))
            pw = std::max(pw, 8u);
        else if (c == 2)
            pw = std::max(pw, 4u);
        else if (c == 3 || c == 4)
            pw = std::max(pw, ctx->tex.texels16Bit ? 4u : 2u);
    }
    return pw;
}

uint32_t paddedHeightOf(int32_t height, int32_t border)
{
    return uint32_t(2 * border + std::max(height - 2 * border, 2));
}

struct LoadSizes {
    uint32_t paddedWidth, paddedHeight, texelBytes, words;
};

// The sizes of the level's load: of the whole level, or of its pending sub-image.
LoadSizes loadSizes(GLContextRecord* ctx, const TextureLevel& l, bool whole)
{
    const uint32_t c = l.components;
    LoadSizes s{};
    s.paddedWidth = paddedWidthOf(ctx, l.width, l.border, c);
    s.paddedHeight = paddedHeightOf(l.height, l.border);
    uint64_t t = 0;
    // A whole level counts its padded rows, or a single row when it is one-dimensional; a
    // sub-image counts just the texels of its rectangle. The products are 64-bit so that large
    // sizes do not wrap.
    if (whole)
        t = l.dimension == 2 ? uint64_t(s.paddedHeight) * s.paddedWidth : s.paddedWidth;
    else
        t = uint64_t(uint32_t(l.subWidth)) * uint32_t(l.subHeight);
    uint64_t words = 0;
    if (isPaletted(c) || c == 1) {
        s.texelBytes = 1;
        // Rounds up to whole words: five one-byte texels take (5 + 3) / 4 = 2 words.
        words = (t + 3) / 4;
    } else if (c == 2 || ctx->tex.texels16Bit) {
        s.texelBytes = 2;
        words = (t + 1) / 2;
    } else {
        s.texelBytes = 4;
        words = t;
    }
    // With the patch option a level takes at least four words and a multiple of four: 5 words
    // become 8. __ZIRCAV3KXLevelSize rounds the same way, and the two must agree or the offsets in
    // a block would not match the loads.
    if (whole && patchOption())
        words = (std::max<uint64_t>(words, 4) + 3) & ~3ull;
    s.words = uint32_t(words);
    return s;
}

void clearRunKinds(GLContextRecord* ctx)
{
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

void submitFresh(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    clearRunKinds(ctx);
}

// One page-service request: code and arguments from word 7 on. A call that fails outright leaves
// a reply that would read as success, so it reads as a refusal: reply word 0 (and 4) non-zero.
int32_t pageRequest(GLContextRecord* ctx, uint32_t code, std::initializer_list<uint32_t> args,
                    uint32_t reply[5])
{
    // Six arguments fit, in words 7 to 12, and the map request uses all six; a longer list would
    // write past the array.
    uint32_t request[13] = {};
    request[6] = code;
    uint32_t i = 7;
    for (uint32_t a : args)
        request[i++] = a;
    for (int k = 0; k < 5; ++k)
        reply[k] = 0;
    // Without a page service the result is 0, which the test below turns into a refusal, so
    // callers need no check of their own.
    const HardwareInterfaceTable* hw = ctx->life.hardwareInterface;
    const int32_t result = hw != nullptr && hw->texturePageService != nullptr
                               ? hw->texturePageService(ctx, request, reply)
                               : 0;
    if (result <= 0) {
        reply[0] = 1;
        reply[4] = 1;
    }
    return result;
}

void writePageRange(GLContextRecord* ctx, uint32_t firstPage, uint32_t count, uint32_t mode)
{
    RegisterShadow& shadow = *ctx->shadow.registerShadow;
    // First page in bits 0 to 15, page count in 16 to 29, mode in 30 and 31: page 0x120, 3 pages
    // and mode 1 give 0x40030120.
    shadow.texturePageRange = (firstPage & 0xFFFFu) | (count & 0x3FFFu) << 16 | (mode & 3u) << 30;
    // Two register writes take two words each and the held header with its two data words three: 7
    // in all. Keep the number in step with the puts below.
    PacketWriter out = reserveState(ctx, 7);
    out.put(Reg::TextureSelect, shadow.textureSelect);
    out.put(Reg::TexturePageRange, shadow.texturePageRange);
    out.put(holdHeader(uint32_t(Reg::Opaque1415), 2));
    out.put(0);
    out.put(0);
}

void unlockSlot(GLContextRecord* ctx, TexturePageSlot& slot)
{
    // Just state 1 is a lock that the kernel granted; after a refused one (2) there is nothing to
    // undo but the list. The submit comes first because queued packets may still write to the
    // locked pages.
    if (slot.lockState == 1) {
        submitFresh(ctx);
        uint32_t reply[5];
        pageRequest(ctx, PageRequest::unlock, {slot.mappingHandle}, reply);
    }
    __glFree(ctx, slot.pageList);
    slot.pageList = nullptr;
    slot.lockState = 0;
}

// The levels of a parity whose texels lived in the slot's block: they are gone with it.
void forgetParityLevels(TextureState& state, uint32_t parity, const TextureLevel* keep)
{
    // Steps by two because a block holds the levels of one parity. Their image pointers lead into
    // that block, so they are cleared without being freed.
    for (uint32_t lv = parity; lv < textureLevelCount; lv += 2) {
        TextureLevel& l = state.levels[lv];
        if (&l == keep)
            continue;
        l.image = nullptr;
        l.loaded = 0;
    }
}

// Unmaps the slot's pages and frees its block; false when the unmap was refused.
bool releaseSlot(GLContextRecord* ctx, TexturePageSlot& slot)
{
    bool done = true;
    if (slot.pageCount != 0) {
        // The order matters: queued commands that use the pages go out, then the lock goes, then
        // the mapping, and the host memory last. Clearing pageCount keeps a second release from
        // unmapping again.
        submitFresh(ctx);
        unlockSlot(ctx, slot);
        uint32_t reply[5];
        pageRequest(ctx, PageRequest::unmap, {slot.mappingHandle}, reply);
        done = reply[0] == 0;
        slot.pageCount = 0;
        slot.bytesInUse = 0;
        slot.basePage = -1;
        slot.mappingHandle = 0;
    }
    if (slot.hostBlock != nullptr)
        __ZIRCAFreeHostPages(ctx, &slot);
    return done;
}

TexturePageSlot* listSlots(const TextureLevel& l)
{
    // While a texture is stored for a display list, the handle field carries the address of the
    // list's two page slots, indexed by parity.
    return reinterpret_cast<TexturePageSlot*>(l.memoryHandle);
}

bool failLoad(GLContextRecord* ctx, TextureState& state, TextureLevel& l)
{
    // The flags change before runPickAll, so what it chooses rests on a texture that is no longer
    // loaded. The constant false lets a loader return this call directly.
    __glSetError(ctx, GL_OUT_OF_MEMORY);
    state.downloadState = 0;
    l.loaded = 0;
    runPickAll(ctx);
    return false;
}

uint8_t transferIdentity(const GLContextRecord* ctx, const TextureLevel& l)
{
    const PipelineFields& px = ctx->pipe;
    if (l.loadFormat == GL_COLOR_INDEX && l.loadType != GL_BITMAP)
        return px.indexTransferIdentity;
    return px.colorTransferIdentity;
}

// Texels into the level and the texture registers; the level words of the object are
// described again with level 0.
void convertAndDescribe(GLContextRecord* ctx, TextureLevel& l)
{
    // OpenGL allows an image without data. The level then gets its place and registers but no
    // texels are converted.
    if (l.loadData != nullptr)
        ctx->tex.texProcs.texDownloadLevelProc(ctx, &l, transferIdentity(ctx, l));
    if (l.level == 0)
        __ZIRCAV3KXDescribeLevels(ctx, l.owner);
    ctx->tex.texProcs.texWriteRegsProc(ctx, &l);
}

TextureLevelDownloadWords downloadWords(const TextureLevel& l)
{
    TextureLevelDownloadWords w{};
    w.widthWithBorder = uint32_t(l.width);
    w.heightWithBorder = uint32_t(l.height);
    w.innerWidth = uint32_t(l.innerWidth);
    w.innerHeight = uint32_t(l.innerHeight);
    // Each field of the packet is a 32-bit word, so the float sizes travel as bit patterns, not as
    // rounded integers.
    w.floatWidth = std::bit_cast<uint32_t>(l.innerWidthF);
    w.floatHeight = std::bit_cast<uint32_t>(l.innerHeightF);
    w.log2Width = uint32_t(l.log2Width);
    w.log2Height = uint32_t(l.log2Height);
    w.border = uint32_t(l.border);
    w.components = l.components;
    return w;
}

bool loadWholeKernel(GLContextRecord* ctx, TextureState& state, TextureLevel& l)
{
    __glFree(ctx, l.image);
    // Uses sizeWords as __ZIRCAV3KXLoadTexture has just set it. The zeroed buffer gives a level
    // without source data defined texels.
    l.image = __glAllocZero(ctx, l.sizeWords * 4);
    if (l.image == nullptr)
        return failLoad(ctx, state, l);
    convertAndDescribe(ctx, l);
    submitFresh(ctx);
    const TextureLevelDownloadWords words = downloadWords(l);
    // The kernel fills in chipAddress through the pointer, in 32-bit words until
    // __ZIRCAV3KXWriteLevelAddress scales it.
    const int32_t reply = ctx->life.hardwareInterface->loadTextureLevel(
        ctx, &ctx->link, uint32_t(l.memoryHandle), state.dimension, uint32_t(state.maxLevel),
        uint32_t(l.level), &words, &l.chipAddress, addressToWord(l.image));
    l.loaded = __ZIRCATextureLoadResult(reply);

    const TextureLevel& base = state.levels[0];
    // The texture's state is counted afresh from its levels. With levels 0 and 1 loaded and level
    // 2 deferred, downloadState becomes 2 and loadedLevelCount 2; while level 0 is not loaded, the
    // other levels do not count.
    state.downloadState = base.loaded;
    state.loadedLevelCount = base.loaded == 1 ? 1 : 0;
    if (!driverOptions.disableMipMaps && base.loaded != 0) {
        for (int32_t lv = 1; lv <= state.maxLevel && lv < int32_t(textureLevelCount); ++lv) {
            if (state.levels[lv].loaded == 2)
                state.downloadState = 2;
            else if (state.levels[lv].loaded == 1)
                ++state.loadedLevelCount;
        }
    }
    return true;
}

bool loadWholePages(GLContextRecord* ctx, TextureState& state, TextureLevel& l)
{
    const uint32_t parity = uint32_t(l.level) & 1u;
    uint32_t offsets[textureLevelCount] = {};
    uint32_t total = 0;
    const uint32_t pages = __ZIRCAV3KXMipChainPages(ctx, &l, offsets, &total);
    // The chain ends at the 1x1 level: level 0 of a 64x16 image gives 0 + 6 = 6, and its level 2,
    // of 16x4, gives 2 + 4 = 6 as well.
    const int32_t maxLv = std::min<int32_t>(l.level + std::max(l.log2Width, l.log2Height),
                                            int32_t(textureLevelCount) - 1);
    TexturePageSlot& slot = state.pageSlots[parity];
    TexturePageSlot* listPair = state.storingForList ? listSlots(l) : nullptr;
    if (listPair != nullptr) {
        // The object's own mapping goes first, or it would leak under the list's.
        if (!slot.listOwned && (slot.pageCount != 0 || slot.hostBlock != nullptr)) {
            releaseSlot(ctx, slot);
            forgetParityLevels(state, parity, &l);
        }
        // The slot is worked on as a copy of the list's entry. It is written back below after
        // success and after a refused mapping, so that both describe the same block.
        slot = listPair[parity];
    }

    // The block can stay when the page count is unchanged, except that an ordinary load must not
    // write into a block that a display list owns.
    const bool reusable = slot.pageCount == pages && !(!state.storingForList && slot.listOwned);
    if (reusable) {
        submitFresh(ctx);
        unlockSlot(ctx, slot);
        // A level whose place in the block moved lost its texels.
        for (int32_t lv = int32_t(parity); lv <= maxLv; lv += 2)
            if (state.levels[lv].blockOffset != offsets[lv] && &state.levels[lv] != &l)
                state.levels[lv].loaded = 0;
        // The new byte count is kept only if the kernel accepts it, so the next load with the same
        // total asks again.
        if (slot.bytesInUse != total) {
            uint32_t reply[5];
            pageRequest(ctx, PageRequest::resize, {slot.mappingHandle, total}, reply);
            if (reply[0] == 0)
                slot.bytesInUse = total;
        }
    } else {
        // A block of the object's own is unmapped and freed. One that a list owns stays mapped for
        // that list, and the slot merely stops naming it.
        if (slot.pageCount != 0 && !state.storingForList && !slot.listOwned) {
            if (!releaseSlot(ctx, slot)) {
                forgetParityLevels(state, parity, nullptr);
                return failLoad(ctx, state, l);
            }
        }
        // The block that is taken now holds none of the chain's old texels.
        forgetParityLevels(state, parity, &l);
        slot.hostBlock = nullptr;
        slot.lockState = 0;
        slot.pageList = nullptr;
        if (__ZIRCAAllocHostPages(ctx, &slot, pages) == nullptr) {
            slot.pageCount = 0;
            l.image = nullptr;
            return failLoad(ctx, state, l);
        }
        slot.pageCount = pages;
        slot.bytesInUse = total;
        uint32_t reply[5];
        pageRequest(
            ctx, PageRequest::map,
            {addressToWord(slot.hostBlock), pages, total, parity, 0, ctx->link.kernelContextHandle},
            reply);
        // The map request answers differently from the others: word 0 is the first page, word 2
        // the aperture offset, word 3 the mapping handle, and word 4 tells a refusal.
        slot.basePage = int32_t(reply[0]);
        slot.apertureOffset = int32_t(reply[2]);
        slot.mappingHandle = reply[3];
        if (reply[4] != 0) {
            // Cleared because a page count other than 0 would make a later releaseSlot unmap a
            // mapping that was never made.
            slot.pageCount = 0;
            slot.basePage = -1;
            slot.mappingHandle = 0;
            __ZIRCAFreeHostPages(ctx, &slot);
            l.image = nullptr;
            if (listPair != nullptr)
                listPair[parity] = slot;
            return failLoad(ctx, state, l);
        }
        slot.listOwned = state.storingForList;
    }

    // Each level of this parity gets its place, though only one is being loaded, so later loads of
    // the others find the block laid out. With base page 0x200 and offset 0x1000 the chip address
    // is 0x201000.
    for (int32_t lv = int32_t(parity); lv <= maxLv; lv += 2) {
        TextureLevel& each = state.levels[lv];
        each.blockOffset = offsets[lv];
        each.image = static_cast<uint8_t*>(slot.hostBlock) + offsets[lv];
        each.chipAddress = uint32_t(slot.basePage) * pageBytes + offsets[lv];
    }
    state.maxLevel = maxLv;
    if (listPair != nullptr)
        listPair[parity] = slot;
    // The chip may still be reading a block that stays, so it has to be idle before the conversion
    // overwrites texels. A new block has no such readers.
    if (reusable) {
        ctx->life.hardwareInterface->waitForIdle(&ctx->link);
        __ZIRCAWritePageRegisters(ctx, &state, parity, 0);
    }

    convertAndDescribe(ctx, l);
    l.loaded = 1;
    state.downloadState = state.levels[0].loaded;
    return true;
}

// The row pitch of the plain layout and the row of the rectangle's first row: row 0 in a
// one-dimensional level, whatever its border.
uint32_t plainPitch(const TextureLevel& l)
{
    return uint32_t(2 * l.border + std::max(l.width - 2 * l.border, 2)) * l.texelBytes;
}
uint32_t firstRow(const TextureLevel& l)
{
    return l.dimension == 2 ? uint32_t(l.subY + l.border) : 0;
}

bool tilesInUse(const TextureLevel& l)
{
    // Tiles need more than 128 bytes per row and at least 32 rows without a border: a 64x32 level
    // of four-byte texels qualifies with 256 bytes, a 32x32 one has exactly 128 and does not.
    return l.border == 0 && uint32_t(l.width) * l.texelBytes > 128 && l.height >= 32;
}

// Words of the level's image from the byte at offset on, sent to the page that holds them.
void sendWords(GLContextRecord* ctx, const TexturePageSlot& slot, const TextureLevel& l,
               uint32_t firstWord, uint32_t endWord)
{
    // A packet stays well inside one sub-buffer.
    const uint32_t most =
        std::min<uint32_t>(1024, ctx->dma.dmaCapacity > 64 ? ctx->dma.dmaCapacity / 2 : 16);
    // The level's byte offset within the block, regained from its chip address. The page list is
    // indexed from the start of the block, not from the level.
    const uint32_t blockBase = l.chipAddress - uint32_t(slot.basePage) * pageBytes;
    const auto* words = static_cast<const uint8_t*>(l.image);
    uint32_t w = firstWord;
    while (w < endWord) {
        const uint32_t offset = blockBase + 4 * w;
        const uint32_t page = offset / pageBytes, inPage = offset % pageBytes;
        // A packet ends at the page boundary, because neighbouring pages of the block need not be
        // neighbours in the addresses that pageList holds. At byte 4000 of a page at most (4096 -
        // 4000) / 4 = 24 words go out.
        const uint32_t k = std::min({endWord - w, (pageBytes - inPage) / 4, most});
        if (page >= slot.pageCount)
            return;
        PacketWriter out = reserveState(ctx, 3 + k);
        out.put(Reg::TexelAddress, slot.pageList[page] + inPage);
        out.put(holdHeader(uint32_t(Reg::TexelData), k));
        for (uint32_t i = 0; i < k; ++i) {
            uint32_t v;
            memcpy(&v, words + 4 * size_t(w + i), 4);
            out.put(v);
        }
        w += k;
    }
}

void writeTextureSelect(GLContextRecord* ctx)
{
    PacketWriter out = reserveState(ctx, 2);
    out.put(Reg::TextureSelect, ctx->shadow.registerShadow->textureSelect);
}

bool loadSubImage(GLContextRecord* ctx, TextureState& state, TextureLevel& l)
{
    // The level's image must hold the whole level in board form, or the rectangle would land
    // outside it.
    const LoadSizes whole = loadSizes(ctx, l, true);
    bool fits = l.image != nullptr;
    if (fits && ctx->config.hostTextureMemory) {
        const TexturePageSlot& slot = state.pageSlots[l.level & 1];
        // The test counts from the level's offset in the block, as other levels come before it;
        // the sums are 64-bit so that they cannot wrap and pass.
        fits = slot.hostBlock != nullptr && uint64_t(l.blockOffset) + uint64_t(whole.words) * 4 <=
                                                uint64_t(slot.pageCount) * pageBytes;
    } else if (fits) {
        fits = __glMemSize(l.image) >= uint64_t(whole.words) * 4;
    }
    if (!fits) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return false;
    }
    const LoadSizes sub = loadSizes(ctx, l, false);
    // From here sizeWords describes the rectangle and no longer the level, while paddedWidth still
    // holds the value from the level's whole load.
    l.texelBytes = sub.texelBytes;
    l.sizeWords = sub.words;
    ctx->tex.texProcs.texDownloadLevelProc(ctx, &l, transferIdentity(ctx, l));

    if (!ctx->config.hostTextureMemory) {
        submitFresh(ctx);
        LoadSubImagePacket packet{};
        packet.memoryHandle = uint32_t(l.memoryHandle);
        packet.components = l.components;
        packet.dimension = state.dimension;
        packet.topLevel = uint32_t(state.maxLevel);
        packet.levelNumber = uint32_t(l.level);
        packet.width = uint32_t(l.width);
        packet.height = uint32_t(l.height);
        packet.mipmapComplete = state.mipmapComplete;
        packet.texelBuffer = addressToWord(l.image);
        packet.log2Width = uint32_t(l.log2Width);
        packet.log2Height = uint32_t(l.log2Height);
        return ctx->life.hardwareInterface->loadTextureSubImage(ctx, &ctx->link, &packet) > 0;
    }

    const uint32_t parity = uint32_t(l.level) & 1u;
    TexturePageSlot& slot = state.pageSlots[parity];
    if (l.border == 0)
        __ZIRCALockTexturePages(ctx, &slot);
    // The plain layout also serves one-dimensional levels and bordered ones with texels under four
    // bytes. The choice has to match the layout in which the texels were stored.
    const bool patched = patchOption() && l.dimension == 2 && !(l.border != 0 && l.texelBytes < 4);
    // With the pages locked, the changed words travel in the command stream, in order with the
    // drawing around them. Otherwise the queue is submitted, the chip is waited for, and the page
    // range that covers the rectangle is written.
    if (slot.lockState == 1) {
        if (patched)
            __ZIRCAV3KXSendTexelsAt(ctx, &state, parity, &l);
        else
            __ZIRCAV3KXSendTexels(ctx, &state, parity, &l);
    } else {
        submitFresh(ctx);
        ctx->life.hardwareInterface->waitForIdle(&ctx->link);
        if (patched)
            __ZIRCAWriteSubImagePageRegistersAlt(ctx, &state, parity, &l);
        else
            __ZIRCAWriteSubImagePageRegisters(ctx, &state, parity, &l);
    }
    return true;
}

}  // namespace

uint32_t __ZIRCATextureLoadResult(int32_t reply)
{
    // 1 stays 1 (loaded), the deferral code -210 becomes 2, and any other reply counts as not
    // loaded.
    if (reply == 1)
        return 1;
    return uint32_t(reply) == deferredLoad ? 2 : 0;
}

uint32_t __ZIRCAV3KXLevelSize(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                              GLenum format, GLint dimension)
{
    // A 5x5 alpha level without border takes (25 + 3) / 4 = 7 words, 28 bytes. With the patch
    // option its rows widen to 8 texels: 40 texels, 10 words, rounded to 12, 48 bytes.
    const uint32_t c = sizeComponents(format);
    const uint64_t pw = paddedWidthOf(ctx, width, border, c);
    const uint64_t t = dimension == 2 ? pw * paddedHeightOf(height, border) : pw;
    uint64_t words = 0;
    if (c == 1 || isPaletted(c))
        words = (t + 3) / 4;
    else
        words = ctx->tex.texels16Bit ? (t + 1) / 2 : t;
    if (patchOption())
        words = (std::max<uint64_t>(words, 4) + 3) & ~3ull;
    return uint32_t(std::min<uint64_t>(words * 4, UINT32_MAX));
}

uint32_t __ZIRCAV3KXMipChainPages(GLContextRecord* ctx, const TextureLevel* level,
                                  uint32_t* offsets, uint32_t* totalBytes)
{
    const TextureLevel& l = *level;
    const TextureState& state = *l.owner;
    const int32_t lv = l.level, p = lv & 1, b = l.border;
    const int32_t lw = l.log2Width, lh = l.log2Height;
    const bool twoD = l.dimension == 2;
    const int32_t maxLv = std::min<int32_t>(lv + std::max(lw, lh), int32_t(textureLevelCount) - 1);

    // The size of the chain's first level, without the border.
    int64_t w = 0, h = 0;
    const auto powers = [&] {
        // Each level down halves the size, so level 3 with width 8 starts its chain at level 1
        // with 1 << (3 + 2) = 32. The cap of 30 keeps the result within a GLint.
        w = int64_t(1) << std::min(lw + lv - p, 30);
        h = twoD ? int64_t(1) << std::min(lh + lv - p, 30) : 1;
    };
    // Levels 0 and 1 each begin the chain of their parity, so their own size is the starting size,
    // even when it is no power of two.
    if (lv <= 1) {
        w = l.width - 2 * b;
        h = twoD ? l.height - 2 * b : 1;
    } else if (twoD && lw > 0 && lh > 0) {
        powers();
    } else {
        // Level p's own record, but only when halving it gives this level's size: an unrelated
        // record would size the chain too small.
        const TextureLevel& first = state.levels[p];
        int64_t fw = first.width - 2 * first.border;
        int64_t fh = twoD ? first.height - 2 * first.border : 1;
        int64_t hw = fw, hh = fh;
        // A side of 1 does not tell how large it was further up. If level 0 is 8x2 and this is
        // level 2 with 2x1, halving twice gives 4x1 and 2x1, so the record is believed and h
        // starts at 2, where the powers would say 4.
        for (int32_t i = p; i < lv; ++i) {
            hw = std::max<int64_t>(hw / 2, 1);
            hh = std::max<int64_t>(hh / 2, 1);
        }
        const bool halves = fw > 0 && hw == l.width - 2 * b && (!twoD || hh == l.height - 2 * b);
        if (first.width != first.height && halves) {
            w = fw;
            h = fh;
        } else {
            powers();
        }
    }
    uint64_t total = 0;
    // A 64x64 chain of four-byte texels from level 0 takes 16384, 1024, 64 and 16 bytes at offsets
    // 0, 16384, 17408 and 17472: 17488 bytes, so 5 pages.
    for (int32_t i = p; i <= maxLv; i += 2) {
        offsets[i] = uint32_t(total);
        total += __ZIRCAV3KXLevelSize(ctx, GLint(w + 2 * b), GLint(h + 2 * b), b,
                                      GLenum(l.storedFormat), GLint(l.dimension));
        // Two levels down is a quarter of the size. Anything under 8 goes to 1, since 2 / 4 would
        // give 0.
        w = w < 8 ? 1 : w / 4;
        h = h < 8 ? 1 : h / 4;
    }
    *totalBytes = uint32_t(total);
    return uint32_t((total + pageBytes - 1) / pageBytes);
}

bool __ZIRCAV3KXLoadTexture(GLContextRecord* ctx, TextureLevel* level)
{
    TextureLevel& l = *level;
    TextureState& state = *l.owner;
    if (l.subImagePending)
        return loadSubImage(ctx, state, l);

    // The sizes go into the record first because the loaders and the conversion read them from
    // there.
    const LoadSizes sizes = loadSizes(ctx, l, true);
    l.paddedWidth = int32_t(sizes.paddedWidth);
    l.paddedHeight = int32_t(sizes.paddedHeight);
    l.texelBytes = sizes.texelBytes;
    l.sizeWords = sizes.words;
    const bool loaded = ctx->config.hostTextureMemory ? loadWholePages(ctx, state, l)
                                                      : loadWholeKernel(ctx, state, l);
    if (!loaded)
        return false;
    // Judged after the load, which can change the chain's last level and the loaded flags.
    state.mipmapComplete = __glIsTextureComplete(ctx, &state, true) ? 1 : 0;
    if (l.loaded == 0) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return false;
    }
    // A deferred level has no final address yet, so its address register is left alone.
    if (l.loaded == 1)
        ctx->tex.texProcs.texLevelAddressProc(ctx, &l);
    ctx->tex.texProcs.texIndexModeProc(ctx, l.storedFormat);
    // The registers now describe the level just loaded, which need not belong to the texture that
    // drawing uses.
    __glRestoreTextureInUse(ctx);
    return true;
}

void __ZIRCAV3KXWriteLevelAddress(GLContextRecord* ctx, TextureLevel* level)
{
    if (!ctx->config.hostTextureMemory)
        level->chipAddress *= 4;  // the kernel reports it in 32-bit words
    __ZIRCAWriteUnitLevelAddress(ctx, level->level, level->chipAddress);
}

void __ZIRCAV3KXIndexMode(GLContextRecord* ctx, uint32_t format)
{
    __ZIRCAV3KXWriteIndexMode(ctx, format == GL_COLOR_INDEX8_EXT ? 1 : 0);
}

void* __ZIRCAAllocHostPages(GLContextRecord* ctx, TexturePageSlot* slot, uint32_t pages)
{
    const uint64_t bytes = uint64_t(pages) * pageBytes;
    if (bytes == 0 || bytes > UINT32_MAX) {
        slot->hostBlock = nullptr;
        return nullptr;
    }
    // __ZIRCAFreeHostPages repeats this test to pick the matching release; change both together,
    // or a block would go back to the wrong allocator.
    const bool fromHeap = isWin9x || __glTexturePageInfo()[3] != 0;
    slot->hostBlock =
        fromHeap ? __glAlloc(ctx, uint32_t(bytes)) : __glAllocUncachedPages(ctx, uint32_t(bytes));
    return slot->hostBlock;
}

void __ZIRCAFreeHostPages(GLContextRecord* ctx, TexturePageSlot* slot)
{
    if (slot->hostBlock == nullptr)
        return;
    if (isWin9x || __glTexturePageInfo()[3] != 0)
        __glFree(ctx, slot->hostBlock);
    else
        __glFreePages(ctx, slot->hostBlock);
    slot->hostBlock = nullptr;
}

void __ZIRCAWritePageRegisters(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                               uint32_t mode)
{
    const TexturePageSlot& slot = state->pageSlots[parity];
    writePageRange(ctx, uint32_t(slot.basePage), slot.pageCount, mode);
}

void __ZIRCALockTexturePages(GLContextRecord* ctx, TexturePageSlot* slot)
{
    if (slot->lockState != 0)
        return;
    // The range goes to the chip and is submitted before the kernel is asked to lock the pages.
    writePageRange(ctx, uint32_t(slot->basePage), slot->pageCount, 1);
    submitFresh(ctx);
    // One word per page, which the kernel fills with the address that sendWords and
    // __ZIRCAV3KXSendTexelsAt add the offset in the page to.
    if (slot->pageList == nullptr)
        slot->pageList = static_cast<uint32_t*>(__glAllocZero(ctx, slot->pageCount * 4));
    if (slot->pageList == nullptr) {
        // State 2 remembers the failure, so later sub-images take the path without a lock and do
        // not ask again until unlockSlot resets it.
        slot->lockState = 2;
        return;
    }
    uint32_t reply[5];
    pageRequest(ctx, PageRequest::lock, {slot->mappingHandle, addressToWord(slot->pageList)},
                reply);
    slot->lockState = reply[0] == 0 ? 1 : 2;
}

void __ZIRCAV3KXSendTexels(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                           TextureLevel* level)
{
    const TextureLevel& l = *level;
    const TexturePageSlot& slot = state->pageSlots[parity];
    const uint32_t pitch = plainPitch(l), n = l.texelBytes;
    const uint32_t rows = l.dimension == 2 ? uint32_t(l.subHeight) : 1;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t start = (firstRow(l) + r) * pitch + uint32_t(l.subX + l.border) * n;
        // Rounds outwards to whole words: two two-byte texels from byte 6 end at byte 10, so words
        // 1 and 2 go out. The neighbours in those words come from the level's image and keep their
        // values.
        sendWords(ctx, slot, l, start / 4, (start + uint32_t(l.subWidth) * n + 3) / 4);
    }
    writeTextureSelect(ctx);
}

void __ZIRCAV3KXSendTexelsAt(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                             TextureLevel* level)
{
    const TextureLevel& l = *level;
    const TexturePageSlot& slot = state->pageSlots[parity];
    const bool tiles = tilesInUse(l);
    const uint32_t lw = uint32_t(l.paddedWidth), n = l.texelBytes;
    const uint32_t blockBase = l.chipAddress - uint32_t(slot.basePage) * pageBytes;
    const auto* image = static_cast<const uint8_t*>(l.image);
    for (int32_t row = 0; row < l.subHeight; ++row)
        for (int32_t col = 0; col < l.subWidth; ++col) {
            const uint32_t x = uint32_t(l.subX + l.border + col);
            const uint32_t y = uint32_t(l.subY + l.border + row);
            const uint32_t index =
                tiles ? TileLayout::index(x, y, lw) : PatchLayout::index(x, y, lw);
            // The word that holds the texel: a one-byte texel with index 13 lies in word 3. Small
            // texels that share a word send it once each.
            const uint32_t word = index * n / 4;
            const uint32_t offset = blockBase + 4 * word;
            const uint32_t page = offset / pageBytes;
            // Skips the texel instead of stopping, because in these layouts a later texel can lie
            // at a lower offset.
            if (page >= slot.pageCount)
                continue;
            uint32_t v;
            memcpy(&v, image + 4 * size_t(word), 4);
            PacketWriter out = reserveState(ctx, 4);
            out.put(Reg::TexelAddress, slot.pageList[page] + offset % pageBytes);
            out.put(holdHeader(uint32_t(Reg::TexelData), 1));
            out.put(v);
        }
    writeTextureSelect(ctx);
}

void __ZIRCAWriteSubImagePageRegisters(GLContextRecord* ctx, TextureState*, uint32_t,
                                       TextureLevel* level)
{
    const TextureLevel& l = *level;
    const uint32_t pitch = plainPitch(l);
    const uint32_t rows = l.dimension == 2 ? uint32_t(l.subHeight) : 1;
    const uint64_t start = uint64_t(l.chipAddress) + uint64_t(firstRow(l)) * pitch;
    const uint64_t end = start + uint64_t(rows) * pitch;
    // Start is rounded down and end up to whole pages: bytes 0x201F00 to 0x203100 give first page
    // 0x201 and 0x204 - 0x201 = 3 pages. Whole rows are covered, whatever the rectangle's columns.
    writePageRange(ctx, uint32_t(start >> 12), uint32_t(((end + 4095) >> 12) - (start >> 12)), 1);
}

void __ZIRCAWriteSubImagePageRegistersAlt(GLContextRecord* ctx, TextureState*, uint32_t,
                                          TextureLevel* level)
{
    const TextureLevel& l = *level;
    const uint32_t n = l.texelBytes;
    // paddedWidthOf expects a component count, so the texel size is turned into one that leads to
    // the same minimum width.
    const uint32_t pw = paddedWidthOf(ctx, l.width, l.border, n == 1 ? 1 : (n == 2 ? 2 : 4));
    const uint32_t y = uint32_t(l.subY + l.border);
    uint32_t pitch = 0, y0 = 0, rows = 0;
    if (tilesInUse(l)) {
        pitch = ((pw + 31) & ~31u) * n;
        // Texels of one tile share 32 rows, so the range widens to whole tiles: y 40 with 10 rows
        // starts at 32 and takes (10 + 8 + 31) & ~31 = 32 rows. The patch layout below does the
        // same with pairs of rows.
        y0 = y & ~31u;
        rows = (uint32_t(l.subHeight) + y - y0 + 31) & ~31u;
    } else {
        pitch = ((pw + 1) & ~1u) * n;
        y0 = y & ~1u;
        rows = (uint32_t(l.subHeight) + y - y0 + 1) & ~1u;
    }
    const uint64_t start = uint64_t(l.chipAddress) + uint64_t(y0) * pitch;
    const uint64_t end = start + uint64_t(rows) * pitch;
    writePageRange(ctx, uint32_t(start >> 12), uint32_t(((end + 4095) >> 12) - (start >> 12)), 1);
}

void __ZIRCAClearTexturePageSlot(TexturePageSlot* slot)
{
    // Frees nothing, so use it on a slot that owns no block. The -1 marks a slot without pages,
    // since page 0 could be a real one.
    slot->hostBlock = nullptr;
    slot->pageCount = 0;
    slot->bytesInUse = 0;
    slot->basePage = -1;
    slot->apertureOffset = -1;
    slot->mappingHandle = 0;
    slot->listOwned = 0;
    slot->lockState = 0;
    slot->pageList = nullptr;
}

bool __ZIRCAFreeTexturePageSlot(GLContextRecord* ctx, TexturePageSlot* slot)
{
    return releaseSlot(ctx, *slot);
}

void __ZIRCAFreeTexturePages(GLContextRecord* ctx, TextureState* state)
{
    for (uint32_t parity = 0; parity < 2; ++parity) {
        TexturePageSlot& slot = state->pageSlots[parity];
        // A block that a display list owns outlives this texture's images and is left to the list.
        if (slot.listOwned)
            continue;
        // Read before the release, which clears both fields. The levels are forgotten just when
        // there was a block for their images to point into.
        const bool held = slot.pageCount != 0 || slot.hostBlock != nullptr;
        releaseSlot(ctx, slot);
        if (held)
            forgetParityLevels(*state, parity, nullptr);
    }
}

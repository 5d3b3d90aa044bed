// Board texture memory: one byte array that the kernel fills level by level, with a directory of
// where each level of each kernel texture handle lies, so that a sub-image and a deferred texture
// find their level again. A level that is loaded again with the same size keeps its place; the
// blocks of freed handles and of outgrown levels go back to a free list for later loads.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "board/texture.h"

namespace {

// Generous for the tests, small enough for the 32-bit tree.
constexpr uint64_t memoryLimit = 64ull << 20;
// Address 0 means "no level"; levels start on 256-byte boundaries.
constexpr uint64_t firstAddress = 0x1000;
constexpr uint64_t alignment = 256;

std::vector<uint8_t> memory;
uint64_t nextAddress = firstAddress;
std::map<std::pair<uint32_t, uint32_t>, StoredLevel> directory;
// Blocks given back, by address, with their sizes; neighbours are merged, and a block that ends
// at the first unused address moves that address back instead.
std::map<uint64_t, uint64_t> freeBlocks;

// Host pages mapped for the chip, by first chip page.
struct PageMapping {
    uint32_t pageCount;
    const uint8_t* host;
};
std::map<uint32_t, PageMapping> pageMappings;
constexpr uint64_t pageBytes = 4096;

uint64_t formBytes(TexelForm form, uint32_t width, uint32_t height)
{
    if (form == TexelForm::Index4Rows)
        return uint64_t{(width + 1) / 2} * height;
    return (uint64_t{width} * height * texelBits(form) + 7) / 8;
}

// A block of at least `bytes` (a whole number of alignment steps): the first free block that is
// large enough, or fresh memory above every block; 0 when the memory is full.
uint64_t takeBlock(uint64_t bytes)
{
    for (auto i = freeBlocks.begin(); i != freeBlocks.end(); ++i) {
        if (i->second < bytes)
            continue;
        const uint64_t at = i->first, left = i->second - bytes;
        freeBlocks.erase(i);
        if (left != 0)
            freeBlocks[at + bytes] = left;
        return at;
    }
    if (nextAddress + bytes > memoryLimit)
        return 0;
    const uint64_t at = nextAddress;
    nextAddress += bytes;
    if (memory.size() < nextAddress)
        memory.resize(
            std::max<uint64_t>(nextAddress, std::min<uint64_t>(2 * memory.size(), memoryLimit)));
    return at;
}

void giveBlock(uint64_t at, uint64_t bytes)
{
    if (at == 0 || bytes == 0)
        return;
    auto next = freeBlocks.lower_bound(at);
    if (next != freeBlocks.end() && next->first == at + bytes) {
        bytes += next->second;
        next = freeBlocks.erase(next);
    }
    if (next != freeBlocks.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == at) {
            at = before->first;
            bytes += before->second;
            freeBlocks.erase(before);
        }
    }
    if (at + bytes == nextAddress)
        nextAddress = at;
    else
        freeBlocks[at] = bytes;
}

// The host texel at index i of a buffer in the form, as 0xAABBGGRR (the 8-8-8-8 host forms only).
uint32_t hostWord(const uint8_t* texels, uint64_t i)
{
    uint32_t w;
    std::memcpy(&w, texels + 4 * i, 4);
    return w;
}

// The rasteriser's store of 8-8-8-8 host texels as 16-bit texels.
uint16_t narrow(TexelForm to, uint32_t abgr)
{
    uint32_t r = abgr & 0xff, g = abgr >> 8 & 0xff, b = abgr >> 16 & 0xff, a = abgr >> 24;
    if (to == TexelForm::Rgb565)
        return static_cast<uint16_t>(r >> 3 | (g >> 2) << 5 | (b >> 3) << 11);
    return static_cast<uint16_t>(r >> 4 | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12);
}

// Copies `count` texels from the host buffer into board memory at texel `first` of a level.
void storeRun(uint8_t* level, const StoredForm& form, uint64_t first, const uint8_t* host,
              uint64_t hostFirst, uint64_t count)
{
    if (form.host == form.stored) {
        const uint32_t bits = texelBits(form.stored);
        if (bits >= 8) {
            std::memcpy(level + first * bits / 8, host + hostFirst * bits / 8, count * bits / 8);
            return;
        }
        // Packed indices: bit by bit, from bit 0 of each byte upward.
        for (uint64_t k = 0; k < count; ++k)
            for (uint32_t b = 0; b < bits; ++b) {
                const uint64_t from = (hostFirst + k) * bits + b, to = (first + k) * bits + b;
                const uint32_t bit = host[from / 8] >> (from % 8) & 1;
                level[to / 8] =
                    static_cast<uint8_t>((level[to / 8] & ~(1u << (to % 8))) | bit << (to % 8));
            }
        return;
    }
    for (uint64_t k = 0; k < count; ++k) {
        const uint16_t t = narrow(form.stored, hostWord(host, hostFirst + k));
        std::memcpy(level + 2 * (first + k), &t, 2);
    }
}

}  // namespace

uint32_t texelBits(TexelForm form)
{
    switch (form) {
    case TexelForm::Index1:
        return 1;
    case TexelForm::Index2:
        return 2;
    case TexelForm::Index4:
    case TexelForm::Index4Rows:
        return 4;
    case TexelForm::Luminance8:
    case TexelForm::Alpha8:
    case TexelForm::Intensity8:
    case TexelForm::Index8:
        return 8;
    case TexelForm::LuminanceAlpha88:
    case TexelForm::Rgb1555:
    case TexelForm::Rgb565:
    case TexelForm::Rgba4444:
        return 16;
    case TexelForm::Rgba8888:
        return 32;
    default:
        return 0;
    }
}

uint64_t plainTexelIndex(const TextureLayout& layout, uint32_t x, uint32_t y)
{
    return uint64_t{y} * layout.pitch + x;
}

uint8_t* textureMemory(uint64_t byteAddress, uint64_t bytes)
{
    if (byteAddress > memory.size() || bytes > memory.size() - byteAddress)
        return nullptr;
    return memory.data() + byteAddress;
}

void resetTextureMemory()
{
    memory.clear();
    memory.shrink_to_fit();
    nextAddress = firstAddress;
    freeBlocks.clear();
    directory.clear();
    pageMappings.clear();
}

const StoredLevel* storedTextureLevel(uint32_t handle, uint32_t level)
{
    auto found = directory.find({handle, level});
    return found == directory.end() ? nullptr : &found->second;
}

uint32_t boardLoadTextureLevel(BoardContext* context, const BoardTextureLoad& load,
                               const void* texels)
{
    std::lock_guard guard(boardLock());
    const TextureFamily& family = textureFamily(boardSelected().chipType);
    const uint64_t raw = family.rawLevelBytes ? family.rawLevelBytes(*context, load) : 0;
    const StoredForm form = family.rawLevelBytes ? StoredForm{TexelForm::Index8, TexelForm::Index8}
                                                 : family.storedForm(*context, load);
    if (form.stored == TexelForm::None || load.width == 0 || load.height == 0)
        return 0;
    if (family.rawLevelBytes && raw == 0)
        return 0;
    const uint64_t bytes = raw != 0 ? raw : formBytes(form.stored, load.width, load.height);
    StoredLevel& entry = directory[{load.handle, load.level}];
    if (entry.byteAddress == 0 || entry.blockBytes < bytes) {
        // The old block's texels are not kept: the load writes the level afresh.
        giveBlock(entry.byteAddress, entry.blockBytes);
        const uint64_t blockBytes = (bytes + alignment - 1) / alignment * alignment;
        const uint64_t at = takeBlock(blockBytes);
        if (at == 0) {
            directory.erase({load.handle, load.level});
            return 0;
        }
        entry.byteAddress = at;
        entry.blockBytes = blockBytes;
    }
    entry.width = load.width;
    entry.height = load.height;
    entry.form = form;
    entry.rawBytes = raw;
    entry.border = load.border;
    entry.dimension = load.dimension;
    uint8_t* level = memory.data() + entry.byteAddress;
    const uint8_t* host = static_cast<const uint8_t*>(texels);
    if (host && raw != 0) {
        std::memcpy(level, host, raw);
    } else if (host) {
        if (form.stored == TexelForm::Index4Rows)
            std::memcpy(level, host, bytes);
        else
            storeRun(level, form, 0, host, 0, uint64_t{load.width} * load.height);
    }
    return static_cast<uint32_t>(entry.byteAddress / 4);
}

bool boardLoadTextureRect(BoardContext*, uint32_t handle, uint32_t level, uint32_t x, uint32_t y,
                          uint32_t width, uint32_t height, const void* texels)
{
    std::lock_guard guard(boardLock());
    auto found = directory.find({handle, level});
    if (found == directory.end() || !texels)
        return false;
    const StoredLevel& entry = found->second;
    if (x > entry.width || width > entry.width - x || y > entry.height || height > entry.height - y)
        return false;
    uint8_t* base = memory.data() + entry.byteAddress;
    const uint8_t* host = static_cast<const uint8_t*>(texels);
    if (entry.rawBytes != 0) {
        // A laid-out level comes whole, as it was first loaded.
        if (x != 0 || y != 0 || width != entry.width || height != entry.height)
            return false;
        std::memcpy(base, host, entry.rawBytes);
        return true;
    }
    if (entry.form.stored == TexelForm::Index4Rows) {
        // Nibbles of rows that start on a byte, in the level and in the rectangle.
        const uint32_t levelPitch = (entry.width + 1) / 2, rectPitch = (width + 1) / 2;
        for (uint32_t r = 0; r < height; ++r)
            for (uint32_t k = 0; k < width; ++k) {
                const uint32_t nibble = host[r * rectPitch + k / 2] >> (4 * (k & 1)) & 15;
                uint8_t& to = base[(y + r) * levelPitch + (x + k) / 2];
                const uint32_t shift = 4 * ((x + k) & 1);
                to = static_cast<uint8_t>((to & ~(15u << shift)) | nibble << shift);
            }
        return true;
    }
    for (uint32_t r = 0; r < height; ++r)
        storeRun(base, entry.form, uint64_t{y + r} * entry.width + x, host, uint64_t{r} * width,
                 width);
    return true;
}

uint32_t boardTextureLevelAddress(uint32_t handle, uint32_t level)
{
    std::lock_guard guard(boardLock());
    const StoredLevel* entry = storedTextureLevel(handle, level);
    return entry ? static_cast<uint32_t>(entry->byteAddress / 4) : 0;
}

void boardPointAtTexture(BoardContext* context, uint32_t handle)
{
    std::lock_guard guard(boardLock());
    textureFamily(boardSelected().chipType).pointAt(*context, handle);
}

void boardSelectKernelTexture(BoardContext* context, uint32_t handle)
{
    std::lock_guard guard(boardLock());
    context->kernelTextureSelected = true;
    context->kernelTextureHandle = handle;
}

void boardKernelTextureParameters(BoardContext* context, const uint32_t words[10])
{
    std::lock_guard guard(boardLock());
    std::copy(words, words + 10, context->kernelTextureParameters);
}

void boardFreeTextureHandle(uint32_t handle)
{
    std::lock_guard guard(boardLock());
    for (auto i = directory.begin(); i != directory.end();) {
        if (i->first.first != handle) {
            ++i;
            continue;
        }
        giveBlock(i->second.byteAddress, i->second.blockBytes);
        i = directory.erase(i);
    }
}

void boardMapTexturePages(uint32_t firstPage, uint32_t pageCount, const uint8_t* host)
{
    std::lock_guard guard(boardLock());
    pageMappings[firstPage] = {pageCount, host};
}

void boardUnmapTexturePages(uint32_t firstPage)
{
    std::lock_guard guard(boardLock());
    pageMappings.erase(firstPage);
}

const uint8_t* texturePageMemory(uint64_t chipAddress, uint64_t bytes)
{
    const uint64_t page = chipAddress / pageBytes;
    auto found =
        pageMappings.upper_bound(static_cast<uint32_t>(std::min<uint64_t>(page, UINT32_MAX)));
    if (found == pageMappings.begin())
        return nullptr;
    --found;
    const uint64_t start = uint64_t{found->first} * pageBytes;
    const uint64_t size = uint64_t{found->second.pageCount} * pageBytes;
    if (!found->second.host || chipAddress < start || chipAddress - start > size ||
        bytes > size - (chipAddress - start))
        return nullptr;
    return found->second.host + (chipAddress - start);
}

uint8_t boardTextureByte(uint64_t byteAddress)
{
    std::lock_guard guard(boardLock());
    const uint8_t* at = textureMemory(byteAddress, 1);
    return at ? *at : 0;
}

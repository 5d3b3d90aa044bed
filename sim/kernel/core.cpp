// Kernel contexts, their DMA memory and the submits that hand sub-buffers to the board.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "board/failure.h"
#include "hw/escape_packets.h"
#include "kernel/core.h"

namespace {

constexpr uint32_t PageBytes = 4096;
constexpr uint32_t HeaderWords = 8;
constexpr uint32_t MaxSubBuffers = 10;  // the driver's record holds no more
constexpr uint32_t MaxRuns = 128;

KernelSettings settings;
std::map<uint32_t, KernelContext> contexts;
uint32_t nextHandle = 1;
std::vector<KernelRequest> requests;
std::vector<KernelSubmit> submits;

void freeMemory(KernelContext& c)
{
    if (c.ownsMemory)
        std::free(c.dma);
    c.dma = nullptr;
    c.ownsMemory = false;
}

std::string number(uint32_t v) { return std::to_string(v); }

bool headerFault(const KernelContext& c, const std::string& what)
{
    simFail("kernel context " + number(c.handle) + ": submitted sub-buffer " + what +
            "\n  DMA header:\n" + simDumpWords(c.dma, HeaderWords, 4));
    return false;
}

}  // namespace

std::recursive_mutex& kernelLock() { return boardLock(); }

KernelSettings& kernelSettings() { return settings; }

KernelContext* kernelFindContext(uint32_t handle)
{
    auto found = contexts.find(handle);
    return found == contexts.end() ? nullptr : &found->second;
}

KernelContext& kernelCreateContext(uint32_t layerPlane)
{
    uint32_t handle = nextHandle++;
    KernelContext& c = contexts[handle];
    c.handle = handle;
    c.board = boardCreateContext();
    c.layerPlane = layerPlane;
    c.kind = settings.kind;
    c.subBuffers = settings.subBuffers;
    c.mapArgument = 0x4d000000u | handle;
    // Each sub-buffer stays under 65,536 words, so that its run entries fit their 16 bits.
    uint32_t n =
        std::clamp<uint32_t>(c.kind == 50 && c.subBuffers ? c.subBuffers : 1, 1, MaxSubBuffers);
    uint64_t bytes = (std::max<uint64_t>(settings.dmaBytes, PageBytes) + PageBytes - 1) &
                     ~uint64_t{PageBytes - 1};
    auto commandWords = [&](uint64_t b) { return 59 * ((b / 4 - HeaderWords) / n) / 60; };
    while (commandWords(bytes) >= 65536)
        bytes -= PageBytes;
    c.dmaBytes = static_cast<uint32_t>(bytes);
    return c;
}

bool kernelAllocateDma(KernelContext& c)
{
    if (c.dma)
        return true;
    void* memory = std::aligned_alloc(PageBytes, c.dmaBytes);
    if (!memory)
        return false;
    std::memset(memory, 0, c.dmaBytes);
    c.dma = static_cast<uint32_t*>(memory);
    c.ownsMemory = true;
    return true;
}

void kernelDestroyContext(uint32_t handle)
{
    KernelContext* c = kernelFindContext(handle);
    if (!c)
        return;
    freeMemory(*c);
    boardDestroyContext(c->board);
    contexts.erase(handle);
}

void kernelDestroyAllContexts()
{
    for (auto& [handle, c] : contexts) {
        freeMemory(c);
        boardDestroyContext(c.board);
    }
    contexts.clear();
    nextHandle = 1;
}

bool kernelRunSubmit(KernelContext& c, uint32_t command)
{
    if (!c.dma)
        return headerFault(c, "but the context has no DMA memory");
    ++settings.submitCount;
    const DmaSharedHeader* header = reinterpret_cast<const DmaSharedHeader*>(c.dma);
    uint32_t count = header->wordCount;
    uint32_t offset = header->subBufferOffset;
    uint32_t runCount = header->runCount;
    uint32_t runKind = header->runKind;
    uint32_t totalWords = c.dmaBytes / 4;

    // The carving both sides agree on: N sub-buffers of W words, K of them for commands.
    uint32_t n =
        std::clamp<uint32_t>(c.kind == 50 && c.subBuffers ? c.subBuffers : 1, 1, MaxSubBuffers);
    uint32_t w = (totalWords - HeaderWords) / n;
    uint32_t k = 59 * w / 60;
    uint32_t first = HeaderWords + (w - k);
    uint32_t index = n;
    for (uint32_t i = 0; i < n; ++i)
        if (offset == first + k * i)
            index = i;

    if (count > 0 || runCount > 0) {
        if (index == n)
            return headerFault(c, "at word offset " + number(offset) +
                                      ", where no sub-buffer starts (first at " + number(first) +
                                      ", every " + number(k) + " words)");
        if (count > k)
            return headerFault(c, "overruns: " + number(count) + " words in a sub-buffer of " +
                                      number(k));
        if (runCount > std::min(2 * (w - k), MaxRuns))
            return headerFault(c, "has " + number(runCount) + " runs, more than the table holds");
        // A sub-buffer of pairs goes with the paired commands, every other one with the plain.
        bool paired = command == 0x8c || command == 0x8f;
        bool plain = command == 0x64 || command == 0x8e;
        if ((paired && runKind != 777) || (plain && runKind == 777))
            return headerFault(c, "of run kind " + number(runKind) + " sent with command " +
                                      number(command));
    }

    const uint16_t* runs = reinterpret_cast<const uint16_t*>(c.dma + HeaderWords);
    KernelSubmit log;
    log.command = command;
    log.handle = c.handle;
    log.runKind = runKind;
    log.subBufferOffset = offset;
    log.subBufferIndex = index;
    log.wordCount = count;
    log.runs.assign(runs, runs + runCount);
    if (!boardDiscarding() && count)
        log.words.assign(c.dma + offset, c.dma + offset + count);
    simKeepNewest(submits, 1u << 18);
    submits.push_back(std::move(log));

    bool ok = boardRunSubBuffer(c.board, c.dma + offset, count, runKind, runs, runCount);
    if (!settings.scriptedDepths.empty()) {
        c.dma[7] = settings.scriptedDepths.front();
        settings.scriptedDepths.erase(settings.scriptedDepths.begin());
    } else {
        c.dma[7] = settings.queueDepth;
    }
    return ok;
}

void kernelLogRequest(KernelRoute route, int escape, const uint32_t* words, uint32_t wordCount,
                      int result)
{
    KernelRequest r;
    r.route = route;
    r.escape = escape;
    r.command = wordCount > 0 ? words[0] : 0;
    r.handle = wordCount > 5 ? words[5] : 0;
    r.words.assign(words, words + std::min<uint32_t>(wordCount, 256));
    r.result = result;
    simKeepNewest(requests, 1u << 18);
    requests.push_back(std::move(r));
}

void kernelNoteRequestHeader(const uint32_t* header)
{
    if (!requests.empty())
        requests.back().dmaHeader.assign(header, header + HeaderWords);
}

std::vector<KernelSubmit>& kernelSubmitLog() { return submits; }

void kernelBoardRecord(void* out)
{
    BoardRecordImage record = boardRecord();
    std::memcpy(out, record.data(), kBoardRecordBytes);
}

// ---- The API of tests ------------------------------------------------------------------------

bool simSelectBoard(std::string_view name, std::string* error)
{
    std::lock_guard guard(kernelLock());
    if (!boardSelect(name, error))
        return false;
    simKernelReset();
    return true;
}

void simKernelReset()
{
    std::lock_guard guard(kernelLock());
    kernelDestroyAllContexts();
    settings = KernelSettings{};
    kernelResetCommandState();
    kernelRegisterPorts();
    requests.clear();
    submits.clear();
    boardClearPrimitives();
}

void simSetDmaSize(uint32_t bytes) { settings.dmaBytes = bytes; }
void simSetDmaSubBuffers(uint32_t count) { settings.subBuffers = count; }
void simSetDmaKind(uint32_t kind) { settings.kind = kind; }
void simSetRegisterAccess(uint32_t mode) { settings.registerAccess = mode; }
void simSetMapThroughEscape(bool accept) { settings.mapThroughEscape = accept; }
void simSetDmaDevicePresent(bool present) { settings.devicePresent = present; }
void simSetDmaDeviceMaps(bool maps) { settings.deviceMaps = maps; }
void simSetQueueDepth(uint32_t depth) { settings.queueDepth = depth; }
void simScriptQueueDepths(std::vector<uint32_t> depths)
{
    settings.scriptedDepths = std::move(depths);
}
void simSetAfterSubmit(std::function<void()> hook) { settings.afterSubmit = std::move(hook); }
void simSetKernelCopyAnswer(int answer) { settings.kernelCopyAnswer = answer; }
void simScriptOcclusion(std::vector<uint32_t> answers)
{
    settings.occlusionAnswers = std::move(answers);
}
void simSetDrawableCode(uint32_t code) { settings.drawableCode = code; }
void simSetRegistryKeyName(std::string_view name) { settings.registryKeyName = name; }
void simSetTextureLoadDeferred(bool deferred) { settings.textureLoadDeferred = deferred; }
void simRefuseRegistryKeyName(bool refuse) { settings.refuseKeyName = refuse; }
void simSetSectionResolver(SimSectionResolver resolver) { settings.sectionResolver = resolver; }

void simRefuseCommand(uint32_t command, bool refuse)
{
    auto& list = settings.refused;
    list.erase(std::remove(list.begin(), list.end(), command), list.end());
    if (refuse)
        list.push_back(command);
}

const std::vector<KernelRequest>& simKernelRequests() { return requests; }
const std::vector<KernelSubmit>& simKernelSubmits() { return submits; }

size_t simKernelRequestCount(uint32_t command)
{
    std::lock_guard guard(kernelLock());
    return static_cast<size_t>(
        std::count_if(requests.begin(), requests.end(), [&](const KernelRequest& r) {
            return r.command == command && r.route != KernelRoute::Device;
        }));
}

void simClearKernelLogs()
{
    std::lock_guard guard(kernelLock());
    requests.clear();
    submits.clear();
    boardClearPrimitives();
}

std::vector<uint32_t> simKernelContexts()
{
    std::lock_guard guard(kernelLock());
    std::vector<uint32_t> handles;
    handles.reserve(contexts.size());
    for (auto& [handle, c] : contexts)
        handles.push_back(handle);
    return handles;
}

BoardContext* simKernelBoardContext(uint32_t handle)
{
    std::lock_guard guard(kernelLock());
    KernelContext* c = kernelFindContext(handle);
    return c ? c->board : nullptr;
}

uint32_t simKernelRegister(uint32_t handle, uint32_t tag)
{
    return boardRegister(simKernelBoardContext(handle), tag);
}

// The simulated kernel display driver: the escape commands of the driver, the DMA memory and the
// DMA device, the submits that hand sub-buffers to the model board, and the Windows 95/98 sibling
// library, all over one core. Tests choose the board and the kernel's answers here and read what
// the driver asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct BoardContext;

// ---- Choosing the machine --------------------------------------------------------------------

// Selects a named board (see boardNames()) and resets the kernel: no contexts, empty logs, the
// default answers below. An unknown name changes nothing and, with `error`, lists the names.
bool simSelectBoard(std::string_view name, std::string* error = nullptr);

// Back to the default answers, no contexts and empty logs; the board stays selected.
void simKernelReset();

// DMA memory the attach offers: its size in bytes (header included), the number of sub-buffers
// and its kind (50 memory of the kernel, 51 a section the driver creates). Defaults: 256 KiB,
// four sub-buffers, kind 50. The size is rounded up to whole pages.
void simSetDmaSize(uint32_t bytes);
void simSetDmaSubBuffers(uint32_t count);
void simSetDmaKind(uint32_t kind);
// Reply word 1 of the attach and word 0 of the binds (4: registers written by direct escape).
void simSetRegisterAccess(uint32_t mode);
// When false the map escape is refused, so that the DMA device must serve (default true).
void simSetMapThroughEscape(bool accept);
// Whether the DMA device opens (default true), and whether its map control code succeeds.
void simSetDmaDevicePresent(bool present);
void simSetDmaDeviceMaps(bool maps);
// The queue depth the kernel leaves in DMA header word 7 after each submit (default 0).
void simSetQueueDepth(uint32_t depth);
// Depths for the next submits, one each in order; when they are used up the fixed depth holds.
void simScriptQueueDepths(std::vector<uint32_t> depths);
// The answers of the occlusion test (escape 0x12d in GL_RENDER), one per test in order: 0 no
// sample passed. When they are used up every test answers 1.
void simScriptOcclusion(std::vector<uint32_t> answers);
// The drawable code of the bind with code (default 1).
void simSetDrawableCode(uint32_t code);
// The name escape 10006 returns (default "ZIRCA").
void simSetRegistryKeyName(std::string_view name);
// The texture level load answers -210 (deferred) instead of 1.
void simSetTextureLoadDeferred(bool deferred);
// Makes every escape with this command number fail (result 0), for the driver's failure paths.
void simRefuseCommand(uint32_t command, bool refuse = true);
// Makes one request of the segment service (0xac) fail: 1 registration, 2 release, 7 fetch.
void simRefuseSegmentRequest(uint32_t request, bool refuse = true);
// The answer of the kernel's pixel copy (0x78): 2 by default, which leaves the copy to the
// driver; 0 and 1 say it was done (the model copies nothing then).
void simSetKernelCopyAnswer(int answer);
// Runs on the submitting thread after each escape that ran a sub-buffer, outside the kernel's
// lock, so that a test can act while the driver is in the middle of a call (null: nothing).
void simSetAfterSubmit(std::function<void()> hook);
// Escape 10006 fails, as on a display driver that does not know it.
void simRefuseRegistryKeyName(bool refuse = true);

// The memory behind the driver's own section (kind 51), given the section handle it sends. The
// system services provide it (a reset installs theirs); a test may put its own.
using SimSectionResolver = void* (*)(void* section, uint32_t* bytes);
void simSetSectionResolver(SimSectionResolver resolver);

// ---- What the driver asked for ---------------------------------------------------------------

enum class KernelRoute { Escape, Sibling, Device };

struct KernelRequest {
    KernelRoute route;
    int escape;                   // 0x1100 or 10006 (escapes), control code (device)
    uint32_t command;             // packet word 0
    uint32_t handle;              // packet word 5
    std::vector<uint32_t> words;  // the packet as sent
    int result;
    // For a command that carries a DMA header: the eight header words as the command found them.
    std::vector<uint32_t> dmaHeader = {};
};

struct KernelSubmit {
    uint32_t command;  // 100, 140, 0x8e, 0x8f, or the command that carried a header
    uint32_t handle;
    uint32_t runKind;             // DMA header word 2
    uint32_t subBufferOffset;     // header word 5, in words from the start of the memory
    uint32_t subBufferIndex;      // which sub-buffer of the carving that is
    uint32_t wordCount;           // header word 4
    std::vector<uint16_t> runs;   // the run table, header word 1 entries
    std::vector<uint32_t> words;  // the command words (empty in discard mode)
};

// The logs keep their newest entries (the older half goes when 262,144 are reached).
const std::vector<KernelRequest>& simKernelRequests();
const std::vector<KernelSubmit>& simKernelSubmits();
// How many requests carried this command number.
size_t simKernelRequestCount(uint32_t command);
void simClearKernelLogs();

// Kernel contexts, by handle, oldest first.
std::vector<uint32_t> simKernelContexts();
BoardContext* simKernelBoardContext(uint32_t handle);
// A register of a kernel context (0 for an unknown handle).
uint32_t simKernelRegister(uint32_t handle, uint32_t tag);

// ---- The ports the system services call ------------------------------------------------------

// ExtEscape: above 0 for success.
int simKernelExtEscape(void* dc, int escape, int inBytes, const void* in, int outBytes, void* out);
// The DMA device: its name opens it (null for any other name), and its two control codes.
void* simKernelOpenDevice(const char* name);
bool simKernelIsDevice(void* handle);
int simKernelDeviceIoControl(void* device, uint32_t code, const void* in, uint32_t inBytes,
                             void* out, uint32_t outBytes, uint32_t* returned);
// Exports of the sibling library "V3K4OGLX.DLL": "wglZIRCA" (the table) and
// "ExtReInitialiseExtension"; null for any other name.
void* simKernelSiblingExport(const char* name);
// Calls of "ExtReInitialiseExtension" so far.
int simKernelReInitialiseCount();

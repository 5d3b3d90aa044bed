// The processor probe: 3DNow! and SSE. In the product each trial instruction runs under an
// exception frame of its own, linked at fs:0, because a processor or a system without the feature
// raises an invalid-opcode fault; the frame's handler marks the fault and resumes after the
// instruction. The native build runs on processors that have both, so it only asks.
#include "driver/startup.h"

#include <cstddef>
#include <cstdint>

#include "driver/options.h"

namespace {

struct CpuidResult {
    uint32_t eax, ebx, ecx, edx;
};

#if QUIRNDAL_IN_DLL

// The frame as the system walks it: the first two words are the chain link and the handler; the
// rest is the probe's own.
struct ProbeFrame {
    ProbeFrame* next;
    void* handler;
    uint32_t resumeAddress;
    uint32_t savedEsp;
    uint32_t savedEbp;
    uint32_t faulted;
    uint32_t ebxResult;
};
// The trial code addresses these fields by offset.
static_assert(offsetof(ProbeFrame, resumeAddress) == 8 && offsetof(ProbeFrame, savedEsp) == 12);
static_assert(offsetof(ProbeFrame, savedEbp) == 16 && offsetof(ProbeFrame, ebxResult) == 24);

// Offsets into the processor state record that the system hands to a frame's handler.
constexpr uint32_t contextEbp = 0xB4;
constexpr uint32_t contextEip = 0xB8;
constexpr uint32_t contextEsp = 0xC4;
constexpr int continueExecution = 0;

extern "C" int CDECL probeFaultHandler(void*, void* frame, void* context, void*)
{
    auto* probe = static_cast<ProbeFrame*>(frame);
    auto* state = static_cast<uint8_t*>(context);
    probe->faulted = 1;
    *reinterpret_cast<uint32_t*>(state + contextEip) = probe->resumeAddress;
    *reinterpret_cast<uint32_t*>(state + contextEsp) = probe->savedEsp;
    *reinterpret_cast<uint32_t*>(state + contextEbp) = probe->savedEbp;
    return continueExecution;
}

ProbeFrame newFrame()
{
    ProbeFrame frame = {};
    frame.handler = reinterpret_cast<void*>(&probeFaultHandler);
    return frame;
}

// Each trial links the frame, runs one instruction and unlinks the frame; a fault resumes at the
// unlink with esp and ebp as they were when the frame was linked. The frame's address stays in
// esi, which none of the trial instructions touches.
#define QUIRNDAL_LINK_FRAME                                                                        \
    "movl %%fs:0, %%eax\n\t"                                                                       \
    "movl %%eax, (%%esi)\n\t"                                                                      \
    "movl %%esp, 12(%%esi)\n\t"                                                                    \
    "movl %%ebp, 16(%%esi)\n\t"                                                                    \
    "movl $.Lresume%=, 8(%%esi)\n\t"                                                               \
    "movl %%esi, %%fs:0\n\t"
#define QUIRNDAL_UNLINK_FRAME                                                                      \
    ".Lresume%=:\n\t"                                                                              \
    "movl (%%esi), %%eax\n\t"                                                                      \
    "movl %%eax, %%fs:0\n\t"

bool guardedCpuid(uint32_t function, CpuidResult& out)
{
    ProbeFrame frame = newFrame();
    uint32_t a = function, c = 0, d = 0;
    asm volatile("pushl %%ebx\n\t" QUIRNDAL_LINK_FRAME "movl %%edi, %%eax\n\t"
                 "xorl %%ecx, %%ecx\n\t"
                 "cpuid\n\t"
                 "movl %%eax, %%edi\n\t"
                 "movl %%ebx, 24(%%esi)\n\t" QUIRNDAL_UNLINK_FRAME "popl %%ebx\n\t"
                 : "+D"(a), "=c"(c), "=d"(d)
                 : "S"(&frame)
                 : "eax", "memory", "cc");
    if (frame.faulted != 0) {
        return false;
    }
    out = {a, frame.ebxResult, c, d};
    return true;
}

bool guardedInstructionFaults(int which)
{
    ProbeFrame frame = newFrame();
    if (which == 0) {
        asm volatile(QUIRNDAL_LINK_FRAME "fnop\n\t" QUIRNDAL_UNLINK_FRAME
                     :
                     : "S"(&frame)
                     : "eax", "memory");
    } else {
        // andps xmm0, xmm0, spelled as bytes so that the assembler accepts it for any target.
        asm volatile(QUIRNDAL_LINK_FRAME ".byte 0x0f, 0x54, 0xc0\n\t" QUIRNDAL_UNLINK_FRAME
                     :
                     : "S"(&frame)
                     : "eax", "memory");
    }
    return frame.faulted != 0;
}

#undef QUIRNDAL_LINK_FRAME
#undef QUIRNDAL_UNLINK_FRAME

#else

bool guardedCpuid(uint32_t function, CpuidResult& out)
{
    uint32_t a, b, c, d;
    asm volatile("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(function), "c"(0));
    out = {a, b, c, d};
    return true;
}

bool guardedInstructionFaults(int) { return false; }

#endif

constexpr uint32_t edx3DNow = 1u << 31;
constexpr uint32_t edxSSE = 1u << 25;

}  // namespace

void __glDetectCpuFeatures()
{
    CpuidResult r = {};
    if (!guardedCpuid(0, r)) {
        return;
    }
    if (guardedCpuid(0x80000000u, r) && r.eax != 0 && guardedCpuid(0x80000001u, r)) {
        cpuHas3DNow = (r.edx & edx3DNow) != 0 ? TRUE : FALSE;
    }
    bool sseBit = guardedCpuid(1, r) && (r.edx & edxSSE) != 0;
    bool floatFaults = guardedInstructionFaults(0);
    bool sseFaults = guardedInstructionFaults(1);
    cpuHasSSE = sseBit && !floatFaults && !sseFaults ? TRUE : FALSE;
    if (driverOptions.disableSSE != 0) {
        cpuHasSSE = FALSE;
    }
    if (driverOptions.disable3DNow != 0) {
        cpuHas3DNow = FALSE;
    }
}

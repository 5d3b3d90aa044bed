// Delivers processor faults to the exception frames at fs:0, with the record, the frame and the
// processor state laid out as 32-bit Windows code expects them.
#include "os/exception_frames.h"

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// What a frame's handler receives about the fault.
struct FaultRecord {
    std::uint32_t code;
    std::uint32_t flags;
    std::uint32_t nested;  // an enclosing record, none here
    std::uint32_t address;
    std::uint32_t parameterCount;
    std::uint32_t parameters[15];
};
static_assert(sizeof(FaultRecord) == 80);

// The processor state a handler may read and change; the thread resumes from it.
struct FaultContext {
    std::uint32_t contents;  // which groups below are filled
    std::uint32_t debug[6];
    std::uint8_t floatSave[112];
    std::uint32_t gs, fs, es, ds;
    std::uint32_t edi, esi, ebx, edx, ecx, eax;
    std::uint32_t ebp, eip, cs, eflags, esp, ss;
    std::uint8_t extended[512];
};
static_assert(offsetof(FaultContext, gs) == 0x8C && offsetof(FaultContext, edi) == 0x9C);
static_assert(offsetof(FaultContext, eip) == 0xB8 && offsetof(FaultContext, esp) == 0xC4);
static_assert(sizeof(FaultContext) == 0x2CC);

// A link of the chain at fs:0, as the guarded code builds it on its stack.
struct FrameLink {
    std::uint32_t next;
    std::uint32_t handler;
};

constexpr std::uint32_t chainEnd = 0xFFFFFFFF;
constexpr std::uint32_t contentsControlIntegerSegments = 0x10007;
constexpr std::uint32_t contentsFloatingPoint = 0x10008;
// The x87 state as fsave stores it: the environment, then the eight registers.
constexpr std::size_t x87StateBytes = 108;
constexpr std::uint32_t accessViolation = 0xC0000005;
constexpr std::uint32_t illegalInstruction = 0xC000001D;
constexpr std::uint32_t privilegedInstruction = 0xC0000096;
constexpr std::uint32_t integerDivideByZero = 0xC0000094;
constexpr std::uint32_t integerOverflow = 0xC0000095;
constexpr std::uint32_t floatInvalidOperation = 0xC0000090;
enum Disposition : int { ContinueExecution = 0, ContinueSearch = 1 };

}  // namespace

// The state a thread resumes from once a frame's handler has taken its fault, per thread.
//
// The thread does not go back through the system's signal return. qemu-user reloads the segment
// registers from their descriptors there, and the descriptor behind gs (the C library's thread
// pointer) is one entry shared by every thread, holding the base of the thread that set it last:
// any other thread would come back with that thread's thread-local data. qemu-user also resets
// the x87 unit there instead of restoring it. So the handler jumps straight back into the guarded
// code: the trampoline loads the x87 state and the registers from here, with no stack of its own,
// and returns into the faulting stack.
struct ResumeState {
    std::uint8_t x87[108];
    std::uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp, eip, eflags;
};
static_assert(offsetof(ResumeState, eax) == 108 && offsetof(ResumeState, eflags) == 144);

extern "C" {
thread_local ResumeState quirndalResumeState;
[[noreturn]] void quirndalResume();
}

asm(R"(
    .text
    .globl quirndalResume
    .type quirndalResume, @function
quirndalResume:
    frstor %gs:quirndalResumeState@ntpoff
    movl %gs:quirndalResumeState@ntpoff+136, %esp
    pushl %gs:quirndalResumeState@ntpoff+140
    pushl %gs:quirndalResumeState@ntpoff+144
    movl %gs:quirndalResumeState@ntpoff+108, %eax
    movl %gs:quirndalResumeState@ntpoff+112, %ebx
    movl %gs:quirndalResumeState@ntpoff+116, %ecx
    movl %gs:quirndalResumeState@ntpoff+120, %edx
    movl %gs:quirndalResumeState@ntpoff+124, %esi
    movl %gs:quirndalResumeState@ntpoff+128, %edi
    movl %gs:quirndalResumeState@ntpoff+132, %ebp
    popfl
    ret
)");

namespace {

using FrameHandler = int(__attribute__((cdecl)) *)(FaultRecord*, void* frame, FaultContext*,
                                                   void* dispatcher);

constexpr int caught[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};
struct sigaction previous[sizeof caught / sizeof caught[0]];
bool installed = false;

std::uint32_t faultCode(int signal, const siginfo_t* info)
{
    switch (signal) {
    case SIGILL:
        return info->si_code == ILL_PRVOPC ? privilegedInstruction : illegalInstruction;
    case SIGFPE:
        if (info->si_code == FPE_INTDIV)
            return integerDivideByZero;
        return info->si_code == FPE_INTOVF ? integerOverflow : floatInvalidOperation;
    default:
        return accessViolation;
    }
}

std::uint32_t chainHead()
{
    std::uint32_t head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

// Walks the chain of the faulting thread. When a handler takes the fault, the thread resumes from
// the state that handler left and this does not return.
void deliver(int signal, siginfo_t* info, const ucontext_t* uc)
{
    const greg_t* r = uc->uc_mcontext.gregs;
    std::uint16_t threadBlock = std::uint16_t(r[REG_FS]);
    if (threadBlock == 0)
        return;
    std::uint16_t current;
    asm volatile("movw %%fs, %0" : "=r"(current));
    if (current != threadBlock)
        asm volatile("movw %0, %%fs" ::"r"(threadBlock));

    FaultRecord record{};
    record.code = faultCode(signal, info);
    record.address = std::uint32_t(r[REG_EIP]);
    if (record.code == accessViolation) {
        record.parameterCount = 2;
        record.parameters[0] = (r[REG_ERR] & 2) ? 1 : 0;  // written rather than read
        record.parameters[1] = std::uint32_t(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    FaultContext context{};
    context.contents = contentsControlIntegerSegments;
    void* x87 = uc->uc_mcontext.fpregs;
    if (x87) {
        std::memcpy(context.floatSave, x87, x87StateBytes);
        context.contents |= contentsFloatingPoint;
    }
    context.gs = std::uint32_t(r[REG_GS]) & 0xFFFF;
    context.fs = threadBlock;
    context.es = std::uint32_t(r[REG_ES]) & 0xFFFF;
    context.ds = std::uint32_t(r[REG_DS]) & 0xFFFF;
    context.edi = std::uint32_t(r[REG_EDI]);
    context.esi = std::uint32_t(r[REG_ESI]);
    context.ebx = std::uint32_t(r[REG_EBX]);
    context.edx = std::uint32_t(r[REG_EDX]);
    context.ecx = std::uint32_t(r[REG_ECX]);
    context.eax = std::uint32_t(r[REG_EAX]);
    context.ebp = std::uint32_t(r[REG_EBP]);
    context.eip = std::uint32_t(r[REG_EIP]);
    context.cs = std::uint32_t(r[REG_CS]) & 0xFFFF;
    context.eflags = std::uint32_t(r[REG_EFL]);
    context.esp = std::uint32_t(r[REG_ESP]);
    context.ss = std::uint32_t(r[REG_SS]) & 0xFFFF;

    // A chain that never ends is a corrupt one; give up on it rather than spin.
    std::uint32_t link = chainHead();
    for (int depth = 0; link != chainEnd && link != 0 && depth < 1024; ++depth) {
        FrameLink frame;
        std::memcpy(&frame, reinterpret_cast<const void*>(std::uintptr_t(link)), sizeof frame);
        auto handler = reinterpret_cast<FrameHandler>(std::uintptr_t(frame.handler));
        int disposition =
            handler(&record, reinterpret_cast<void*>(std::uintptr_t(link)), &context, nullptr);
        if (disposition == ContinueExecution) {
            ResumeState& resume = quirndalResumeState;
            if (x87)
                std::memcpy(resume.x87, context.floatSave, x87StateBytes);
            else
                asm volatile("fnsave %0; frstor %0" : "=m"(resume.x87));
            resume.eax = context.eax;
            resume.ebx = context.ebx;
            resume.ecx = context.ecx;
            resume.edx = context.edx;
            resume.esi = context.esi;
            resume.edi = context.edi;
            resume.ebp = context.ebp;
            resume.esp = context.esp;
            resume.eip = context.eip;
            resume.eflags = context.eflags;
            quirndalResume();
        }
        if (disposition != ContinueSearch)
            break;
        link = frame.next;
    }
}

void onFault(int signal, siginfo_t* info, void* context)
{
    deliver(signal, info, static_cast<const ucontext_t*>(context));
    // Nobody took it: behave as if these handlers were not there.
    for (std::size_t i = 0; i < sizeof caught / sizeof caught[0]; ++i) {
        if (caught[i] != signal)
            continue;
        const struct sigaction& before = previous[i];
        if (before.sa_flags & SA_SIGINFO) {
            before.sa_sigaction(signal, info, context);
            return;
        }
        if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
            return;
        }
    }
    // Returning re-executes the faulting instruction, which now meets the default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

}  // namespace

void simInstallExceptionFrames()
{
    if (installed)
        return;
    installed = true;
    for (std::size_t i = 0; i < sizeof caught / sizeof caught[0]; ++i) {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        // The handler leaves without a signal return (see quirndalResume), so the signal must not
        // stay blocked while it runs.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(caught[i], &action, &previous[i]);
    }
}

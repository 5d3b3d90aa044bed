// A small DLL linked exactly like the driver. The loader tests map it into the 32-bit simulated
// machine: it imports from two system libraries, holds pointers that need base relocations, reads
// its thread block through fs and guards single instructions with an exception frame at fs:0, the
// way the driver's processor probe does.
#include <cstddef>

#define STDCALL __attribute__((stdcall))

extern "C" {
STDCALL unsigned long GetCurrentThreadId();
int sprintf(char* out, const char* format, ...);
std::size_t strlen(const char* text);
}

namespace {

// Calls of the entry point by reason: process detach, process attach, thread attach, detach.
constinit int attachCounts[4] = {};

// Pointers in data: the loader must relocate these when the image does not get its base.
constinit const char* const names[] = {"zero", "one", "two"};

constinit unsigned lastFaultCode = 0;
constinit int decliningCalls = 0;

// What the fault dispatcher hands to a frame's handler.
struct FaultRecord {
    unsigned code;
    unsigned flags;
    FaultRecord* nested;
    void* address;
};

struct FaultContext {
    unsigned char head[0xB4];
    unsigned ebp;
    unsigned eip;
    unsigned cs;
    unsigned eflags;
    unsigned esp;
};
static_assert(offsetof(FaultContext, eip) == 0xB8 && offsetof(FaultContext, esp) == 0xC4);

// The frame that trialGuardedRun pushes: the chain link and handler first, then where to resume.
struct GuardFrame {
    GuardFrame* next;
    void* handler;
    unsigned resumeEip;
    unsigned resumeEsp;
    unsigned resumeEbp;
};

}  // namespace

extern "C" {

// Resumes after the guarded operation with the guard's stack, so the operation reports a fault.
int trialGuardHandler(FaultRecord* record, GuardFrame* frame, FaultContext* context, void*)
{
    lastFaultCode = record->code;
    context->eip = frame->resumeEip;
    context->esp = frame->resumeEsp;
    context->ebp = frame->resumeEbp;
    return 0;  // continue execution
}

// A frame that looks at the fault and lets the next frame have it.
int trialDecliningHandler(FaultRecord*, void*, FaultContext*, void*)
{
    ++decliningCalls;
    return 1;  // continue search
}

int trialGuardedRun(void (*operation)());
void trialFaultUnderDecliningFrame();
}

// int trialGuardedRun(void (*operation)()): 1 when the operation ran, 0 when it faulted.
asm(R"(
    .text
    .globl _trialGuardedRun
_trialGuardedRun:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %ebp
    pushl $0
    pushl $1f
    pushl $_trialGuardHandler
    pushl %fs:0
    movl %esp, 12(%esp)
    movl %esp, %fs:0
    call *8(%ebp)
    movl $1, %eax
    jmp 2f
1:  xorl %eax, %eax
2:  movl (%esp), %ecx
    movl %ecx, %fs:0
    addl $20, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

    .globl _trialFaultUnderDecliningFrame
_trialFaultUnderDecliningFrame:
    pushl $_trialDecliningHandler
    pushl %fs:0
    movl %esp, %fs:0
    ud2
    popl %fs:0
    addl $4, %esp
    ret
)");

namespace {

void runCpuid()
{
    unsigned a = 0, b, c, d;
    asm volatile("cpuid" : "+a"(a), "=b"(b), "=c"(c), "=d"(d));
}

void runFnop() { asm volatile("fnop"); }

void runSse() { asm volatile("andps %xmm0, %xmm0"); }

void runThreeDNow() { asm volatile("pfadd %mm0, %mm0\n\tfemms"); }

void readNull() { asm volatile("movl 0, %%eax" ::: "eax"); }

void divideByZero()
{
    asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::
                     : "eax", "ecx", "edx");
}

using Operation = void (*)();
constinit const Operation operations[] = {runCpuid,     runFnop,  runSse,
                                          runThreeDNow, readNull, divideByZero};

}  // namespace

extern "C" {

STDCALL int DllInitialize(void*, unsigned reason, void*)
{
    if (reason < 4)
        ++attachCounts[reason];
    return 1;
}

// The four counts in one word, a byte each, process detach in the low byte.
STDCALL unsigned TrialAttachCounts()
{
    return unsigned(attachCounts[0]) | unsigned(attachCounts[1]) << 8 |
           unsigned(attachCounts[2]) << 16 | unsigned(attachCounts[3]) << 24;
}

STDCALL unsigned TrialThreadId() { return GetCurrentThreadId(); }

// Formats "<value:name>" through the system runtime and returns its length.
STDCALL int TrialFormat(char* out, int value)
{
    sprintf(out, "<%d:%s>", value, names[unsigned(value) % 3]);
    return int(strlen(out));
}

// Callee cleans its arguments: a caller that got the convention wrong loses its stack.
STDCALL int TrialAdd(int a, int b, int c) { return a + 2 * b + 3 * c; }

STDCALL void* TrialThreadBlockSelf()
{
    void* self;
    asm volatile("movl %%fs:0x18, %0" : "=r"(self));
    return self;
}

STDCALL void* TrialContextField()
{
    void* value;
    asm volatile("movl %%fs:0xBF0, %0" : "=r"(value));
    return value;
}

STDCALL void TrialSetContextField(void* value)
{
    asm volatile("movl %0, %%fs:0xBF0" ::"r"(value) : "memory");
}

// Runs one instruction under a guard: 0 cpuid, 1 fnop, 2 SSE and, 3 3DNow! add, 4 a read of
// address 0, 5 a division by zero. 1 when it ran, 0 when it faulted, -1 for an unknown number.
STDCALL int TrialProbe(int which)
{
    if (which < 0 || which >= int(sizeof operations / sizeof operations[0]))
        return -1;
    lastFaultCode = 0;
    return trialGuardedRun(operations[which]);
}

STDCALL unsigned TrialLastFaultCode() { return lastFaultCode; }

// The x87 control word as the thread runs the DLL: Windows starts threads at 53-bit precision.
STDCALL unsigned TrialFpuControlWord()
{
    unsigned short control;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

// An inner frame declines the fault and the outer guard takes it. Returns how often the inner
// handler was asked, or -1 when the fault did not reach the guard.
STDCALL int TrialNestedFault()
{
    decliningCalls = 0;
    lastFaultCode = 0;
    if (trialGuardedRun(trialFaultUnderDecliningFrame) != 0)
        return -1;
    return decliningCalls;
}
}

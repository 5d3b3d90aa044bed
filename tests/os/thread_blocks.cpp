// Every thread's block: its identity, its thread-local slots where the driver reads them, and,
// in the 32-bit tree, the segment behind fs and the x87 precision Windows starts threads with.
#include <gtest/gtest.h>

#include "os/machine.h"
#include "os/thread_block.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

#if defined(__i386__)
// Checks what each thread has of its own on the four simulated platforms: its id, last error and
// thread-local slots and, in 32-bit x86 builds, the block behind fs and the x87 control word. Two
// small assembly helpers read the segment and the control word directly, and the tests compare
// them with what the Win32 calls and simCurrentThreadBlock report. Each test calls configure
// first, because the platform decides where the slots can be seen.
uint32_t fsWord(uint32_t offset)
{
    uint32_t value;
    __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
    return value;
}

// fnstcw does not wait for pending floating-point exceptions, so reading leaves the state under
// test as it was.
uint16_t floatControl()
{
    uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}
#endif

void configure(SimPlatform platform)
{
    MachineConfig config;
    config.platform = platform;
    simConfigureMachine(config);
}

class PerPlatform : public testing::TestWithParam<SimPlatform> {};

TEST_P(PerPlatform, SlotsArePerThreadAndStartEmpty)
{
    configure(GetParam());
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 0, theirs = 0;
    TlsSetValue(slot, &mine);
    // Starts non-null, so a null afterwards must come from the other thread's read.
    void* seenByOther = &mine;
    simRunOnThread([&] {
        seenByOther = TlsGetValue(slot);
        TlsSetValue(slot, &theirs);
    });
    EXPECT_EQ(seenByOther, nullptr);
    // The other thread stored &theirs in the same slot; that must not show here.
    EXPECT_EQ(TlsGetValue(slot), &mine);
    // Freed while it still holds &mine, so a slot reused without clearing would show that pointer
    // below.
    TlsFree(slot);
    // A slot given out again starts empty.
    DWORD again = TlsAlloc();
    EXPECT_EQ(again, slot);
    EXPECT_EQ(TlsGetValue(again), nullptr);
}

TEST_P(PerPlatform, ThreadsHaveTheirOwnIdentityAndLastError)
{
    configure(GetParam());
    SetLastError(5);
    // otherError starts at 1 so that the expected 0 proves the new thread really read its own
    // value.
    DWORD otherId = 0, otherError = 1;
    SimThread* thread = simStartThread([&] {
        otherId = GetCurrentThreadId();
        otherError = GetLastError();
        SetLastError(7);
    });
    DWORD reported = simThreadId(thread);
    simJoinThread(thread);
    EXPECT_EQ(otherId, reported);
    EXPECT_NE(otherId, GetCurrentThreadId());
    EXPECT_EQ(otherError, 0u);
    EXPECT_EQ(GetLastError(), 5u);
}

#if defined(__i386__)

TEST_P(PerPlatform, BlockBehindFsHasTheWindowsLayout)
{
    configure(GetParam());
    DWORD slot = TlsAlloc();
    // Taking slots ahead of third makes the offset test cover the scaling by index and not just
    // the start of the array.
    TlsAlloc();
    DWORD third = TlsAlloc();
    int value = 0;
    TlsSetValue(third, &value);
    EXPECT_EQ(fsWord(0x00), 0xFFFFFFFFu);  // an empty exception-frame chain
    // The word at 0x18 is the block's own linear address, through which code can reach it with
    // ordinary pointers.
    EXPECT_EQ(fsWord(0x18), reinterpret_cast<uint32_t>(simCurrentThreadBlock()));
    EXPECT_EQ(fsWord(0x24), GetCurrentThreadId());
    // On Windows 9x slot i lies at 0x88 + 4 * i, so slot 2 would be at 0x90. On the NT platforms
    // this word stays 0.
    uint32_t win9xSlot = fsWord(0x88 + 4 * third);
    if (simIsWin9x(GetParam()))
        EXPECT_EQ(win9xSlot, reinterpret_cast<uint32_t>(&value));
    else
        EXPECT_EQ(win9xSlot, 0u);
    // Written through the structure and read back through fs, which ties the field to offset
    // 0xBF0.
    simCurrentThreadBlock()->glContext = &value;
    EXPECT_EQ(fsWord(0xBF0), reinterpret_cast<uint32_t>(&value));
    (void)slot;
}

TEST_P(PerPlatform, NewThreadsGetTheirOwnBlockAnd53BitPrecision)
{
    configure(GetParam());
    uint32_t self = 0, chain = 0;
    uint16_t control = 0;
    uint32_t mainSelf = fsWord(0x18);
    simRunOnThread([&] {
        self = fsWord(0x18);
        chain = fsWord(0);
        control = floatControl();
    });
    EXPECT_NE(self, 0u);
    EXPECT_NE(self, mainSelf);
    EXPECT_EQ(chain, 0xFFFFFFFFu);
    // In 0x27F the precision field, bits 8 and 9, holds 2 for 53 bits, and the low six bits mask
    // the exceptions. The x87's own reset value, 0x37F, would mean 64 bits.
    EXPECT_EQ(control, 0x27F);
    EXPECT_EQ(floatControl(), 0x27F);  // the main thread's too
}

#endif

INSTANTIATE_TEST_SUITE_P(Platforms, PerPlatform,
                         testing::Values(SimPlatform::Nt1057, SimPlatform::Nt1381,
                                         SimPlatform::Win95, SimPlatform::Win98));

}  // namespace

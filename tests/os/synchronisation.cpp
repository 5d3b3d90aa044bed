// The recursive mutex, named semaphores and sections, and the critical section.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "os/machine.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

// Exercises the simulated locks and named objects with real second threads. simRunOnThread has
// finished its work by the time it returns, so plain locals can carry results back; simStartThread
// runs beside the test until simJoinThread, so the flags read meanwhile are atomic. In the
// named-object tests two handles in one process play the reader and the driver.
class Synchronisation : public testing::Test {
protected:
    void SetUp() override { simConfigureMachine(MachineConfig{}); }
};

TEST_F(Synchronisation, MutexIsRecursiveForItsOwnerAndHeldUntilTheLastRelease)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    // The second wait does not block but raises the owner's count to 2, so the single release
    // below leaves the mutex held.
    ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));

    DWORD whileHeld = 0, afterRelease = 0;
    BOOL releasedByOther = TRUE;
    simRunOnThread([&] {
        // The short limit turns a held mutex into a timeout and not a hang. The release that
        // follows comes from a thread that owns nothing and must leave the owner's count alone.
        whileHeld = WaitForSingleObject(mutex, 20);
        releasedByOther = ReleaseMutex(mutex);
    });
    EXPECT_EQ(whileHeld, WAIT_TIMEOUT);
    EXPECT_FALSE(releasedByOther);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));  // no longer owned
    simRunOnThread([&] {
        afterRelease = WaitForSingleObject(mutex, 0);
        ReleaseMutex(mutex);
    });
    EXPECT_EQ(afterRelease, WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST_F(Synchronisation, WaitingThreadTakesTheMutexWhenItIsReleased)
{
    // TRUE makes this thread the owner from the start, so the waiter has to block.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    std::atomic<bool> taken{false};
    SimThread* waiter = simStartThread([&] {
        WaitForSingleObject(mutex, INFINITE);
        taken = true;
        ReleaseMutex(mutex);
    });
    // Gives the waiter time to reach its wait. Should it be late, the check still passes, so a
    // slow machine causes no false failure.
    Sleep(20);
    EXPECT_FALSE(taken);
    ReleaseMutex(mutex);
    simJoinThread(waiter);
    EXPECT_TRUE(taken);
    CloseHandle(mutex);
}

TEST_F(Synchronisation, NamedSemaphoresAreSharedAndCounted)
{
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, "ZTraceSemP"), nullptr);
    HANDLE reader = CreateSemaphoreA(nullptr, 0, 4, "ZTraceSemP");
    // The lower-case name must open the same semaphore: what reader releases is taken through
    // driver below.
    HANDLE driver = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, "ztracesemp");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(WaitForSingleObject(driver, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    // The count goes from 0 to 2 and previous receives the 0. Two waits bring it back to 0 and the
    // third times out.
    EXPECT_TRUE(ReleaseSemaphore(reader, 2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(WaitForSingleObject(driver, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(driver, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(driver, 0), WAIT_TIMEOUT);
    // From 0, adding 5 would exceed the maximum of 4 given at creation.
    EXPECT_FALSE(ReleaseSemaphore(reader, 5, nullptr));  // past the maximum
    CloseHandle(driver);
    CloseHandle(reader);
    // Gone with its last handle.
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, "ZTraceSemP"), nullptr);
}

TEST_F(Synchronisation, NamedSectionIsOneMemoryForEveryView)
{
    HANDLE reader =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x11000, "ZTraceShm");
    // Length 0 maps the section to its end, while the driver's view below asks for all 0x11000
    // bytes by number.
    auto* readerView = static_cast<DWORD*>(MapViewOfFile(reader, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    HANDLE driver = OpenFileMappingA(FILE_MAP_WRITE, TRUE, "ZTraceShm");
    auto* driverView = static_cast<DWORD*>(MapViewOfFile(driver, FILE_MAP_WRITE, 0, 0, 0x11000));
    ASSERT_NE(readerView, nullptr);
    ASSERT_NE(driverView, nullptr);
    // 0x10FFC is the offset of the last DWORD in 0x11000 bytes, so both ends of the size are
    // covered.
    EXPECT_EQ(readerView[0x10FFC / 4], 0u);  // sections start zeroed
    driverView[4] = 0xFFFFFFFF;
    EXPECT_EQ(readerView[4], 0xFFFFFFFFu);
    EXPECT_EQ(MapViewOfFile(driver, FILE_MAP_WRITE, 0, 0, 0x11001), nullptr);  // past its end
    UnmapViewOfFile(driverView);
    UnmapViewOfFile(readerView);
    CloseHandle(driver);
    CloseHandle(reader);
}

TEST_F(Synchronisation, CriticalSectionIsRecursiveAndExcludesOtherThreads)
{
    CriticalSection section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    std::atomic<bool> entered{false};
    SimThread* other = simStartThread([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // One of two entries is left, so the other thread must still be kept out.
    LeaveCriticalSection(&section);
    Sleep(20);
    EXPECT_FALSE(entered);
    LeaveCriticalSection(&section);
    // The join comes before the deletion because the other thread uses the section until it ends.
    simJoinThread(other);
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

}  // namespace

// The PE loader and the exception frames, with a trial DLL linked like the driver: mapping at the
// preferred base and elsewhere, import binding, stdcall exports, the thread block through fs, and
// faults inside the DLL delivered to the frames it registered at fs:0.
#include "build/boundary_layouts.h"
#include "os/exception_frames.h"
#include "os/loader.h"
#include "os/thread_block.h"
#include "os/threads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cpuid.h>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

#define STDCALL __attribute__((stdcall))

constexpr unsigned trialThreadId = 4242;

STDCALL unsigned long standInGetCurrentThreadId() { return trialThreadId; }

int standInSprintf(char* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsprintf(out, format, args);
    va_end(args);
    return n;
}

std::size_t standInStrlen(const char* text) { return std::strlen(text); }

const char* missingImport = "";

void* resolveTrialImport(const char* dll, const char* function)
{
    if (std::strcmp(function, missingImport) == 0)
        return nullptr;
    if (strcasecmp(dll, "kernel32.dll") == 0 && std::strcmp(function, "GetCurrentThreadId") == 0)
        return reinterpret_cast<void*>(standInGetCurrentThreadId);
    if (strcasecmp(dll, "msvcrt.dll") == 0 && std::strcmp(function, "sprintf") == 0)
        return reinterpret_cast<void*>(standInSprintf);
    if (strcasecmp(dll, "msvcrt.dll") == 0 && std::strcmp(function, "strlen") == 0)
        return reinterpret_cast<void*>(standInStrlen);
    return nullptr;
}

// The thread's block from the system services, behind fs: the chain at fs:0 starts empty and
// fs:0x18 points at the block itself, as on Windows.
std::uint32_t* blockWords() { return reinterpret_cast<std::uint32_t*>(simCurrentThreadBlock()); }

template <class F>
F exportOf(PeImage* image, const char* name)
{
    void* address = peExport(image, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<F>(address);
}

using Entry = STDCALL int (*)(void*, unsigned, void*);
using NoArgs = STDCALL unsigned (*)();
using Format = STDCALL int (*)(char*, int);
using Add = STDCALL int (*)(int, int, int);
using GetPointer = STDCALL void* (*)();
using SetPointer = STDCALL void (*)(void*);
using Probe = STDCALL int (*)(int);
using Nested = STDCALL int (*)();

struct Loaded {
    PeImage* image = nullptr;
    explicit Loaded(PeImportResolver resolve = resolveTrialImport)
        : image(peLoad(QUIRNDAL_TRIAL_DLL, resolve))
    {}
    ~Loaded() { peUnload(image); }
};

class TrialDll : public testing::Test {
protected:
    static void SetUpTestSuite() { simInstallExceptionFrames(); }
};

TEST_F(TrialDll, MapsAtItsBaseBindsImportsAndRunsExports)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    EXPECT_FALSE(peRelocated(trial.image));
    auto entry = reinterpret_cast<Entry>(peEntryPoint(trial.image));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(peImageBase(trial.image), 1, nullptr), 1);
    EXPECT_EQ(entry(peImageBase(trial.image), 2, nullptr), 1);
    EXPECT_EQ(exportOf<NoArgs>(trial.image, "TrialAttachCounts")(), 0x00010100u);

    EXPECT_EQ(exportOf<NoArgs>(trial.image, "TrialThreadId")(), trialThreadId);
    char text[32] = {};
    EXPECT_EQ(exportOf<Format>(trial.image, "TrialFormat")(text, 7), 7);
    EXPECT_STREQ(text, "<7:one>");
    EXPECT_EQ(exportOf<Add>(trial.image, "TrialAdd")(1, 2, 3), 14);
    EXPECT_EQ(peExport(trial.image, "TrialMissing"), nullptr);
    EXPECT_EQ(peExport(trial.image, "DllInitialize"), nullptr);
}

TEST_F(TrialDll, MovesWhenItsBaseIsTakenAndStillRuns)
{
    std::uintptr_t preferred;
    {
        Loaded first;
        ASSERT_NE(first.image, nullptr);
        preferred = reinterpret_cast<std::uintptr_t>(peImageBase(first.image));
    }
    void* squatter = mmap(reinterpret_cast<void*>(preferred), 4096, PROT_READ,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(squatter), preferred);
    {
        Loaded moved;
        ASSERT_NE(moved.image, nullptr);
        EXPECT_TRUE(peRelocated(moved.image));
        EXPECT_NE(reinterpret_cast<std::uintptr_t>(peImageBase(moved.image)), preferred);
        char text[32] = {};
        exportOf<Format>(moved.image, "TrialFormat")(text, 5);
        EXPECT_STREQ(text, "<5:two>");
        // The guard pushes the absolute address it resumes at, which moved with the image.
        EXPECT_EQ(exportOf<Probe>(moved.image, "TrialProbe")(4), 0);
    }
    munmap(squatter, 4096);
}

TEST_F(TrialDll, NamesEveryImportTheMachineLacks)
{
    missingImport = "sprintf";
    testing::internal::CaptureStderr();
    Loaded trial;
    std::string report = testing::internal::GetCapturedStderr();
    missingImport = "";
    EXPECT_EQ(trial.image, nullptr);
    EXPECT_NE(report.find("msvcrt.dll!sprintf"), std::string::npos) << report;
}

TEST_F(TrialDll, ReadsAndWritesItsThreadBlockThroughFs)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    EXPECT_EQ(exportOf<GetPointer>(trial.image, "TrialThreadBlockSelf")(), simCurrentThreadBlock());
    int marker = 0;
    exportOf<SetPointer>(trial.image, "TrialSetContextField")(&marker);
    EXPECT_EQ(blockWords()[0xBF0 / 4], std::uint32_t(reinterpret_cast<std::uintptr_t>(&marker)));
    EXPECT_EQ(exportOf<GetPointer>(trial.image, "TrialContextField")(), &marker);
}

TEST_F(TrialDll, FaultsReachTheFrameThatGuardsThem)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    auto probe = exportOf<Probe>(trial.image, "TrialProbe");
    auto lastCode = exportOf<NoArgs>(trial.image, "TrialLastFaultCode");
    struct Case {
        int operation;
        int ran;
        unsigned code;
    };
    const Case cases[] = {
        {0, 1, 0},           // cpuid
        {1, 1, 0},           // fnop
        {4, 0, 0xC0000005},  // read of address 0: access violation
        {5, 0, 0xC0000094},  // integer division by zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probe(c.operation), c.ran) << "operation " << c.operation;
        EXPECT_EQ(lastCode(), c.code) << "operation " << c.operation;
        EXPECT_EQ(blockWords()[0], 0xFFFFFFFFu) << "the guard left its frame in the chain";
    }
    // The inner frame is asked first, declines, and the outer guard takes the fault.
    EXPECT_EQ(exportOf<Nested>(trial.image, "TrialNestedFault")(), 1);
    EXPECT_EQ(lastCode(), 0xC000001Du);
    EXPECT_EQ(blockWords()[0], 0xFFFFFFFFu);
}

// Precision control is bits 8 and 9 of the control word; 2 selects a 53-bit mantissa. A fault
// taken by a frame must not change it.
TEST_F(TrialDll, RunsWithTheX87UnitAtDoublePrecisionOnEveryThreadAndAcrossFaults)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    auto control = exportOf<NoArgs>(trial.image, "TrialFpuControlWord");
    auto probe = exportOf<Probe>(trial.image, "TrialProbe");
    EXPECT_EQ(control() >> 8 & 3, 2u);
    EXPECT_EQ(probe(4), 0);
    EXPECT_EQ(control() >> 8 & 3, 2u) << "after a fault";
    unsigned onThread = 0, afterFault = 0;
    simRunOnThread([&] {
        onThread = control();
        probe(4);
        afterFault = control();
    });
    EXPECT_EQ(onThread >> 8 & 3, 2u);
    EXPECT_EQ(afterFault >> 8 & 3, 2u) << "after a fault on the thread";
}

// A thread that takes a fault comes back with its own thread-local data and its own thread
// block, even while a thread started after it is alive.
TEST_F(TrialDll, AFaultLeavesTheThreadItsOwnIdentityWhileOthersRun)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    auto probe = exportOf<Probe>(trial.image, "TrialProbe");
    static thread_local int mine = 0;
    mine = 1;
    const pthread_t self = pthread_self();
    const DWORD id = GetCurrentThreadId();
    std::atomic<int> step = 0;
    SimThread* other = simStartThread([&] {
        mine = 2;
        step = 1;
        while (step.load() != 2)
            Sleep(1);
    });
    while (step.load() != 1)
        Sleep(1);
    EXPECT_EQ(probe(4), 0);
    EXPECT_EQ(mine, 1);
    EXPECT_TRUE(pthread_equal(pthread_self(), self));
    EXPECT_EQ(GetCurrentThreadId(), id);
    step = 2;
    simJoinThread(other);
}

TEST_F(TrialDll, BoundaryRecordsHaveOneLayoutOnBothSides)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    using Layouts = STDCALL const LayoutRow* (*)(unsigned*);
    unsigned count = 0;
    const LayoutRow* windows = exportOf<Layouts>(trial.image, "TrialLayouts")(&count);
    ASSERT_EQ(count, sizeof boundaryLayouts / sizeof boundaryLayouts[0]);
    for (unsigned i = 0; i < count; ++i) {
        const LayoutRow& here = boundaryLayouts[i];
        EXPECT_STREQ(windows[i].name, here.name);
        EXPECT_EQ(windows[i].size, here.size) << here.name << ": size in the DLL";
        EXPECT_EQ(windows[i].align, here.align) << here.name << ": alignment in the DLL";
    }
}

// Damaged files are refused with a reason, whatever part of them is missing.
TEST_F(TrialDll, RefusesDamagedFiles)
{
    std::ifstream in(QUIRNDAL_TRIAL_DLL, std::ios::binary);
    std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 0x400u);
    std::string notDll = whole;
    notDll[0] = 'X';
    const std::string cases[] = {
        "",
        "MZ",
        notDll,
        whole.substr(0, 0x40),   // the header stub alone
        whole.substr(0, 0x200),  // headers without the sections
        whole.substr(0, 0x401),  // the first section cut short
    };
    // The three processor runs of this program go at once: each writes its own file.
    std::string path = testing::TempDir() + "damaged-" + std::to_string(getpid()) + ".dll";
    for (const std::string& bytes : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        testing::internal::CaptureStderr();
        PeImage* image = peLoad(path.c_str(), resolveTrialImport);
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image, nullptr) << bytes.size() << " bytes";
        EXPECT_NE(report.find(path), std::string::npos) << report;
        peUnload(image);
    }
    std::remove(path.c_str());
}

// Which instruction sets the emulated processor has, by what it reports of itself.
bool reportsSse()
{
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && (d >> 25 & 1);
}

bool reportsThreeDNow()
{
    unsigned a, b, c, d;
    return __get_cpuid(0x80000001, &a, &b, &c, &d) && (d >> 31 & 1);
}

TEST_F(TrialDll, SseAndThreeDNowFaultExactlyWhereTheProcessorLacksThem)
{
    Loaded trial;
    ASSERT_NE(trial.image, nullptr);
    auto probe = exportOf<Probe>(trial.image, "TrialProbe");
    bool sse = reportsSse(), threeDNow = reportsThreeDNow();
    // The ctest runs name the processor they emulate; hold them to what that processor has.
    if (const char* cpu = std::getenv("QEMU_CPU")) {
        std::string name = cpu;
        if (name == "pentium2") {
            EXPECT_TRUE(!sse && !threeDNow);
        } else if (name == "pentium3") {
            EXPECT_TRUE(sse && !threeDNow);
        } else if (name == "athlon") {
            EXPECT_TRUE(sse && threeDNow);
        }
    }
    EXPECT_EQ(probe(2), sse ? 1 : 0);
    EXPECT_EQ(probe(3), threeDNow ? 1 : 0);
    if (!sse) {
        probe(2);
        EXPECT_EQ(exportOf<NoArgs>(trial.image, "TrialLastFaultCode")(), 0xC000001Du);
    }
    EXPECT_EQ(blockWords()[0], 0xFFFFFFFFu);
}

}  // namespace

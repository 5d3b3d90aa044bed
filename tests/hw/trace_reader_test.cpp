// An outside trace reader watching an application: it creates the shared block and the two
// semaphores before the driver loads, then takes one record after the other until the driver
// marks the end of the trace at unload.
#include <cstring>
#include <thread>

#include "hw/escape_packets.h"
#include "kit/kit.h"
#include "os/driver_module.h"
#include "platform/win32.h"

namespace {

// One record copied out of the shared block, so that it outlasts the next record written there.
struct TraceRecord {
    uint32_t sequence;
    uint32_t command;
    std::vector<uint32_t> dmaWords;
};

class TraceReader : public MachineTest {};

TEST_F(TraceReader, SeesEveryEscapeAndTheWordsOfEverySubmit)
{
    start({.load = false});
    // Both counts start at 0, so a wait on either semaphore blocks until the other side has
    // released it.
    HANDLE ready = CreateSemaphoreA(nullptr, 0, 100000, "ZTraceSemP");
    HANDLE done = CreateSemaphoreA(nullptr, 0, 100000, "ZTraceSemC");
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(EscapeTraceBlock), "ZTraceShm");
    auto* block = static_cast<EscapeTraceBlock*>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(EscapeTraceBlock)));
    ASSERT_NE(block, nullptr);
    block->capture = 1;

    std::vector<TraceRecord> records;
    std::thread reader([&] {
        for (;;) {
            // Each release asks for one record and each wait takes its arrival. The reader touches
            // the block only between that wait and its next release.
            ReleaseSemaphore(ready, 1, nullptr);
            WaitForSingleObject(done, INFINITE);
            uint32_t command;
            std::memcpy(&command, block->packet, 4);
            // The end mark returns before the push, so it never counts among the records compared
            // below.
            if (command == 0xFFFFFFFFu)
                return;
            records.push_back(
                {block->sequence, command,
                 std::vector<uint32_t>(block->dmaWords, block->dmaWords + block->dmaWordCount)});
        }
    });

    ASSERT_TRUE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    const PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat({});
    int format = simFindPixelFormat({});
    ASSERT_TRUE(wglSetPixelFormat(app().dc, format, &wanted));
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    wglDeleteContext(context);
    // The unload has to come before the join: the reader leaves its loop only on the end mark, and
    // would otherwise wait on done for good.
    simUnloadDriver();
    reader.join();

    // Every escape of the command protocol, in order; the map alone goes around the trace.
    std::vector<uint32_t> escaped;
    for (const KernelRequest& r : simKernelRequests())
        if (r.escape == 0x1100 && r.route == KernelRoute::Escape && r.command != 0x97)
            escaped.push_back(r.command);
    std::vector<const KernelSubmit*> submits;
    // The pointers refer into the kernel's own log, which the unloaded driver no longer adds to.
    for (const KernelSubmit& s : simKernelSubmits())
        if (s.command == 100)
            submits.push_back(&s);
    // Equal sizes are asserted first because the loop indexes both vectors with i.
    ASSERT_EQ(records.size(), escaped.size());
    size_t submit = 0;
    // Submits have an index of their own: if the commands were 5, 100, 7, 100, records 1 and 3
    // would be compared with submits 0 and 1, and records 0 and 2 would have to carry no words.
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].sequence, i);
        EXPECT_EQ(records[i].command, escaped[i]) << "record " << i;
        if (records[i].command == 100) {
            ASSERT_LT(submit, submits.size());
            EXPECT_EQ(records[i].dmaWords, submits[submit]->words) << "record " << i;
            ++submit;
        } else {
            EXPECT_TRUE(records[i].dmaWords.empty()) << "record " << i;
        }
    }
    // Without one submit in the trace, the comparison of words would have passed without running.
    EXPECT_GT(submit, 0u);

    UnmapViewOfFile(block);
    for (HANDLE h : {mapping, done, ready})
        CloseHandle(h);
}

}  // namespace

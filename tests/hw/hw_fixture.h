// A context record on the simulated machine, with the hardware layer built into the test and the
// kernel model behind the system's escapes, DMA device and sibling library.
#pragma once

#if !defined(QUIRNDAL_SIM32)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/failure.h"
#include "context/context.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "hw/command_buffer.h"
#include "hw/escape_trace.h"
#include "hw/hardware_interface.h"
#include "hw/kernel_attach.h"
#include "hw/orbex_submit.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "kernel/kernel.h"
#include "os/machine.h"
#include "platform/address_word.h"
#include "platform/win32.h"

struct ReasonReport {
    uint32_t reason;
    std::string text;
};

// What the stand-ins of the front end saw, and what they answer.
struct HwStandIns {
    std::vector<ReasonReport> reasons;
    std::vector<std::string> log;
    int lockDepth = 0;
    std::vector<int32_t> balanceDepths;
    uint32_t balanceWrites = 0;  // words the lighting balance writes after each submit
    bool downloadPending = false;
    uint32_t pendingHandle = 0;
    TextureParameterCopy parameterCopies[2] = {};
    int flushes = 0;
    bool texturing = false;
    std::vector<uint32_t> glErrors;  // recorded by the submit
    int revalidations = 0;           // full validations asked for by the submit
    std::vector<uint32_t> selectionWords;
    std::vector<uint32_t> feedbackWords;
};
extern HwStandIns hwStandIns;
void hwResetProcessState();

namespace hwtest {

inline int STDCALL kernelEscape(HDC dc, int escape, int inSize, const char* in, int outSize,
                                char* out)
{
    return simKernelExtEscape(dc, escape, inSize, in, outSize, out);
}
inline void*& openDevice()
{
    static void* device = nullptr;
    return device;
}
inline bool kernelOpenDevice(const char* name)
{
    openDevice() = simKernelOpenDevice(name);
    return openDevice() != nullptr;
}
inline BOOL kernelDeviceIoControl(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                                  DWORD* returned)
{
    uint32_t got = 0;
    int result = simKernelDeviceIoControl(openDevice(), code, in, inSize, out, outSize, &got);
    if (returned)
        *returned = got;
    return result;
}
inline void* kernelSiblingExport(const char* name) { return simKernelSiblingExport(name); }
inline void failTest(const std::string& message) { ADD_FAILURE() << message; }
inline void* sectionMemory(void* section, uint32_t* bytes)
{
    SIZE_T size = 0;
    void* memory = simSectionMemory(section, &size);
    *bytes = static_cast<uint32_t>(size);
    return memory;
}

// The words of one run of single-register packets into a register that the board stores and
// ignores.
inline void writeFiller(GLContextRecord* ctx, uint32_t words, uint32_t mark)
{
    PacketWriter out(ctx, words);
    for (uint32_t i = 0; i < words / 2; ++i)
        out.put(Reg::Opaque263, mark + i);
}

}  // namespace hwtest

// One context on a named board, attached and carved by the test as it needs.
class HwTest : public testing::Test {
protected:
    void SetUp() override { startMachine("K2", ChipK2); }

    void startMachine(const char* board, int32_t chipType, bool win9x = false)
    {
        simSetFailureHandler(hwtest::failTest);
        MachineConfig config;
        if (win9x)
            config.platform = SimPlatform::Win95;
        simConfigureMachine(config);
        SimKernelPorts ports;
        ports.extEscape = hwtest::kernelEscape;
        ports.openDevice = hwtest::kernelOpenDevice;
        ports.deviceIoControl = hwtest::kernelDeviceIoControl;
        ports.siblingExport = hwtest::kernelSiblingExport;
        simRegisterKernel(ports);
        ASSERT_TRUE(simSelectBoard(board));
        simSetSectionResolver(hwtest::sectionMemory);
        prepareMachine();
        hwStandIns = HwStandIns{};
        driverOptions = DriverOptions{};
        isWin9x = win9x ? TRUE : FALSE;
        hwResetProcessState();
        if (openTraceFirst)
            __ZTraceOpen();
        ASSERT_EQ(__wglBuildHardwareInterface(), TRUE);

        ctx = std::make_unique<GLContextRecord>();
        shadow = std::make_unique<RegisterShadow>();
        ctx->life.chipType = chipType;
        ctx->life.hardwareInterface = &hardwareInterfaceTable;
        ctx->shadow.registerShadow = shadow.get();
        window = GetDC(nullptr);
        ctx->link.escapeDC = window;
    }

    // What a test sets up on the machine before the driver starts.
    virtual void prepareMachine() {}

    void TearDown() override
    {
        if (window)
            ReleaseDC(nullptr, window);
        simKernelReset();  // the kernel's contexts go with the test
        simSetFailureHandler(nullptr);
    }

    HardwareInterfaceTable& hw() { return hardwareInterfaceTable; }
    KernelLinkBlock* link() { return &ctx->link; }
    CommandBuffer& dma() { return ctx->dma; }

    // Attach, map and carve as the first make-current does.
    void attachAndCarve()
    {
        ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
        ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
        ASSERT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), link()->dmaKind == kDmaKindKernelBuffer));
        simClearKernelLogs();
    }

    void reserveStateWords(uint32_t words, uint32_t mark = 0)
    {
        dma().dmaReserveState(ctx.get(), words);
        hwtest::writeFiller(ctx.get(), words, mark);
    }
    void reserveDataWords(uint32_t words, uint32_t mark = 0)
    {
        dma().dmaReserveData(ctx.get(), words);
        hwtest::writeFiller(ctx.get(), words, mark);
    }

    // The requests of one command, in order.
    std::vector<KernelRequest> requestsOf(uint32_t command)
    {
        std::vector<KernelRequest> found;
        for (const KernelRequest& r : simKernelRequests())
            if (r.route != KernelRoute::Device && r.escape == 0x1100 && r.command == command)
                found.push_back(r);
        return found;
    }

    std::unique_ptr<GLContextRecord> ctx;
    std::unique_ptr<RegisterShadow> shadow;
    HDC window = nullptr;
    bool openTraceFirst = false;  // start-up opens the trace before it builds the table
};

#endif

// Selection and feedback submits of the coprocessor path, chosen per context, and what happens
// once the application's buffer is full.
#if !defined(QUIRNDAL_SIM32)

#include "gl/enums.h"
#include "hw_fixture.h"

namespace {

// The kernel model reports no selection words; this one answers three per submit and reports
// the buffer full from the second submit on.
int selectSubmits = 0;
int STDCALL selectingKernel(HDC dc, int escape, int inSize, const char* in, int outSize, char* out)
{
    int result = simKernelExtEscape(dc, escape, inSize, in, outSize, out);
    uint32_t command = 0;
    std::memcpy(&command, in, 4);
    if (command == 0x12c && result > 0) {
        ++selectSubmits;
        OrbexSubmitReply reply{3, selectSubmits >= 2 ? 1u : 0u};
        std::memcpy(out, &reply, sizeof reply);
    }
    return result;
}

class OrbexSubmit : public HwTest {
protected:
    void SetUp() override { startMachine("K2+orbex", ChipK2); }
    void prepareMachine() override
    {
        SimKernelPorts ports;
        ports.extEscape = selectingKernel;
        simRegisterKernel(ports);
        selectSubmits = 0;
    }
    void submitState(uint32_t mark)
    {
        reserveStateWords(2, mark);
        __ZIRCASubmitDMA(ctx.get());
    }
};

TEST_F(OrbexSubmit, AFullSelectionBufferStillLetsTheStateThrough)
{
    attachAndCarve();
    uint32_t buffer[8] = {};
    ctx->orbex.selectWritePointer = buffer;
    ctx->orbex.selectWordsLeft = 8;
    __ZIRCAChooseSubmitProcs(ctx.get(), SubmitMode::Select);

    submitState(0x100);
    ASSERT_EQ(requestsOf(0x12c).size(), 1u);
    EXPECT_EQ(requestsOf(0x12c)[0].words[6], addressToWord(buffer));
    EXPECT_EQ(requestsOf(0x12c)[0].words[7], 8u);
    EXPECT_EQ(ctx->orbex.selectWritePointer, buffer + 3);
    EXPECT_EQ(ctx->orbex.selectWordsLeft, 5u);

    submitState(0x200);  // the kernel reports the buffer full
    EXPECT_EQ(ctx->orbex.selectOverflow, 1);
    submitState(0x300);  // sent with no room: the state reaches the chip
    ASSERT_EQ(requestsOf(0x12c).size(), 3u);
    EXPECT_EQ(requestsOf(0x12c)[2].words[7], 0u);
    EXPECT_EQ(ctx->orbex.selectWritePointer, buffer + 6);
    EXPECT_EQ(ctx->orbex.selectOverflow, 1);
    EXPECT_EQ(hwStandIns.selectionWords, (std::vector<uint32_t>{3, 3, 0}));
    ASSERT_EQ(simKernelSubmits().size(), 3u);
    EXPECT_EQ(simKernelSubmits()[2].words[1], 0x300u);

    __ZIRCAChooseSubmitProcs(ctx.get(), SubmitMode::Render);
    submitState(0x400);
    EXPECT_EQ(requestsOf(100).size(), 1u);
}

TEST_F(OrbexSubmit, TheChoiceOfSubmitIsTheContextsOwn)
{
    attachAndCarve();
    auto other = std::make_unique<GLContextRecord>();
    RegisterShadow otherShadow{};
    other->life.chipType = ChipK2;
    other->life.hardwareInterface = &hardwareInterfaceTable;
    other->shadow.registerShadow = &otherShadow;
    other->link.escapeDC = window;
    ASSERT_EQ(hw().createKernelContext(&other->link, 0), 1);
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(&other->link));
    ASSERT_TRUE(__ZIRCAInitDMABuffers(other.get(), true));

    uint32_t feedback[16] = {};
    ctx->orbex.feedbackWritePointer = feedback;
    ctx->orbex.feedbackWordsLeft = 16;
    __ZIRCAChooseSubmitProcs(ctx.get(), SubmitMode::Feedback);
    simClearKernelLogs();

    other->dma.dmaReserveState(other.get(), 2);
    hwtest::writeFiller(other.get(), 2, 0x500);
    __ZIRCASubmitDMA(other.get());
    submitState(0x600);
    EXPECT_EQ(requestsOf(100).size(), 1u);
    EXPECT_EQ(requestsOf(100)[0].handle, other->link.kernelContextHandle);
    ASSERT_EQ(requestsOf(0x12d).size(), 1u);
    EXPECT_EQ(requestsOf(0x12d)[0].handle, link()->kernelContextHandle);
    EXPECT_EQ(hwStandIns.feedbackWords, (std::vector<uint32_t>{0}));
}

// A paired sub-buffer is not handed to the kernel in selection or feedback. Its words never reach
// the chip, so the submit reports the loss and asks for the state again, as a refusal does.
TEST_F(OrbexSubmit, APairedSubBufferIsNotSentAndItsStateGoesOutAgain)
{
    attachAndCarve();
    uint32_t buffer[4] = {};
    ctx->orbex.selectWritePointer = buffer;
    ctx->orbex.selectWordsLeft = 4;
    ctx->orbex.feedbackWritePointer = buffer;
    ctx->orbex.feedbackWordsLeft = 4;
    for (const auto& [mode, command] :
         {std::pair{SubmitMode::Select, 0x12cu}, std::pair{SubmitMode::Feedback, 0x12du}}) {
        SCOPED_TRACE(command);
        hwStandIns.glErrors.clear();
        hwStandIns.revalidations = 0;
        dma().dmaStateLost = false;
        simClearKernelLogs();
        __ZIRCAChooseSubmitProcs(ctx.get(), mode);
        dma().dmaReservePair(ctx.get(), 2, 0);
        hwtest::writeFiller(ctx.get(), 2, 0x700);
        __ZIRCASubmitDMA(ctx.get());
        EXPECT_TRUE(requestsOf(command).empty());
        EXPECT_TRUE(simKernelSubmits().empty());
        EXPECT_EQ(hwStandIns.glErrors, (std::vector<uint32_t>{GL_OUT_OF_MEMORY}));
        EXPECT_EQ(hwStandIns.revalidations, 1);
        EXPECT_TRUE(dma().dmaStateLost);
        EXPECT_EQ(ctx->orbex.selectWritePointer, buffer);
        EXPECT_EQ(ctx->orbex.feedbackWritePointer, buffer);
    }
}

}  // namespace

#endif

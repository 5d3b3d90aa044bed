// One context's life as the kernel display driver sees it, escape by escape: the board queries of
// start-up and creation, the texture service, the attach, the mapping, the bind and the write mask
// of the first make-current, the sub-buffers it submits in turn, and the unmap and detach at
// deletion.
#include "kit/kit.h"
#include "platform/win32_kernel.h"

namespace {

std::vector<const KernelRequest*> escapes()
{
    std::vector<const KernelRequest*> all;
    for (const KernelRequest& r : simKernelRequests())
        if (r.escape == 0x1100)
            all.push_back(&r);
    return all;
}

std::vector<uint32_t> commandsOf(const std::vector<const KernelRequest*>& requests)
{
    std::vector<uint32_t> commands;
    commands.reserve(requests.size());
    for (const KernelRequest* r : requests)
        commands.push_back(r->command);
    return commands;
}

TEST_F(MachineTest, AContextsLifeReachesTheKernelInItsOrder)
{
    // A 32-bit board pixel and a format without alpha bits.
    start({.pixelFormat = {.color = ColorForm::Rgb888}, .current = false});
    simSetDmaSize(65536);
    simSetDmaSubBuffers(4);
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));

    std::vector<const KernelRequest*> sent = escapes();
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(commandsOf({sent.begin(), sent.begin() + 7}),
              (std::vector<uint32_t>{0x6d, 0x6d, 0xab, 0x70, 0x97, 0x6f, 0x74}));
    // The texture service's request 8 comes before any attach, on no kernel context.
    ASSERT_GT(sent[2]->words.size(), 6u);
    EXPECT_EQ(sent[2]->words[6], 8u);
    EXPECT_EQ(sent[2]->handle, 0u);
    // The attach: words 5 to 7.
    ASSERT_GT(sent[3]->words.size(), 7u);
    EXPECT_EQ(std::vector<uint32_t>(sent[3]->words.begin() + 5, sent[3]->words.begin() + 8),
              (std::vector<uint32_t>{1, 10, 2}));
    // The write mask keeps the alpha byte out.
    ASSERT_GT(sent[6]->words.size(), 6u);
    EXPECT_EQ(sent[6]->words[6], 0x00FFFFFFu);

    // Enough work for more submits than there are sub-buffers.
    for (int i = 0; i < 5; ++i) {
        glClearColor(0.1f * static_cast<float>(i), 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));

    // Every command that carries the DMA header takes the next sub-buffer, the write mask's
    // first. W = ((65536 - 32) / 4) / 4 = 4094 words per sub-buffer, K = 59 W / 60 = 4025 for
    // commands; the first starts after the header (8) and the run table (W - K = 69).
    const uint32_t offsets[4] = {77, 4102, 8127, 12152};
    std::vector<const KernelRequest*> headed;
    for (const KernelRequest* r : escapes())
        if (!r->dmaHeader.empty())
            headed.push_back(r);
    ASSERT_GE(headed.size(), 5u);
    EXPECT_EQ(headed[0]->command, 0x74u);
    for (size_t i = 0; i < headed.size(); ++i) {
        const std::vector<uint32_t>& header = headed[i]->dmaHeader;
        EXPECT_EQ(header[5], offsets[i % 4])
            << "command " << i << ": 0x" << std::hex << headed[i]->command;
        EXPECT_EQ(header[0], 3u) << "command " << i;
        EXPECT_EQ(header[3], 8u) << "command " << i;
    }

    ASSERT_TRUE(wglDeleteContext(context));
    sent = escapes();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(commandsOf({sent.end() - 2, sent.end()}), (std::vector<uint32_t>{0x98, 0x71}));
}

// With 4,096 bytes in one sub-buffer, K = 59 x 1016 / 60 = 999 words leaves 855 of room, less
// than one sub-buffer must hold.
TEST_F(MachineTest, ASingleSmallSubBufferFailsTheFirstMakeCurrent)
{
    start({.current = false});
    simSetDmaSize(4096);
    simSetDmaSubBuffers(1);
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_NE(context, nullptr);
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(app().dc, context));
    EXPECT_EQ(GetLastError(), 0xE0A1A113u);
    wglDeleteContext(context);
    simKernelReset();  // a failed first make-current may leave the kernel context attached
}

// Every board: a second context is made current, released and deleted, and each deletion gives
// its kernel context back.
TEST_P(EveryBoard, ContextsAreReleasedAndDeletedWithTheirKernelContexts)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(simKernelContexts().size(), 2u);
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_TRUE(wglDeleteContext(second));
    EXPECT_EQ(simKernelContexts().size(), 1u);
    EXPECT_TRUE(wglDeleteContext(app().context));
    EXPECT_TRUE(simKernelContexts().empty());
    EXPECT_EQ(simKernelRequestCount(0x71), 2u);
}

}  // namespace

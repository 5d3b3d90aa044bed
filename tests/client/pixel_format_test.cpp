// Pixel formats and swaps as the application asks for them: the client library serves them itself
// on Windows NT and through the driver on Windows 95/98, with the same answers.
#include <cstring>

#include "kit/kit.h"
#include "os/pixel_formats.h"
#include "os/windows.h"

namespace {

TEST_P(EveryPlatform, DescribesTheDisplaysPixelFormats)
{
    const std::vector<PIXELFORMATDESCRIPTOR> formats = simStandardPixelFormats();
    const HDC dc = simCreateDC(app().window);
    EXPECT_EQ(wglDescribePixelFormat(dc, 1, 0, nullptr), static_cast<int>(formats.size()));
    PIXELFORMATDESCRIPTOR described{};
    ASSERT_NE(wglDescribePixelFormat(dc, 3, sizeof described, &described), 0);
    EXPECT_EQ(std::memcmp(&described, &formats.at(2), sizeof described), 0);
}

TEST_P(EveryPlatform, ChoosesTheFormatThatServesTheRequestWithLeastToSpare)
{
    const HDC dc = simCreateDC(nullptr);
    struct Case {
        PixelFormatSpec wanted;
    } cases[] = {
        {{.color = ColorForm::Rgba8888, .depthBits = 24, .stencilBits = 8}},
        {{.color = ColorForm::Rgb565, .doubleBuffer = false, .depthBits = 16, .stencilBits = 0}},
        {{.color = ColorForm::Rgb888, .depthBits = 32, .stencilBits = 0, .accumBits = 64}},
        {{.stereo = true, .depthBits = 0, .stencilBits = 0}},
        {{.color = ColorForm::Index8, .depthBits = 16, .stencilBits = 8}},
    };
    for (const Case& c : cases) {
        const PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat(c.wanted);
        EXPECT_EQ(ChoosePixelFormat(dc, &wanted), simFindPixelFormat(c.wanted))
            << "colour bits " << int(wanted.colorBits) << ", depth " << int(wanted.depthBits);
    }
}

TEST_P(EveryPlatform, RefusesAFormatNoneCanServe)
{
    PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat({});
    wanted.auxBuffers = 2;  // the display has no auxiliary buffers
    EXPECT_EQ(ChoosePixelFormat(app().dc, &wanted), 0);
    EXPECT_EQ(ChoosePixelFormat(app().dc, nullptr), 0);
}

TEST_P(EveryPlatform, SwapShowsTheBackBuffer)
{
    boardFillColour(BoardBuffer::Front, 0x11111111);
    boardFillColour(BoardBuffer::Back, 0x22334455);
    ASSERT_TRUE(SwapBuffers(app().dc));
    EXPECT_EQ(screen().word(0, 0), 0x22334455u);
    EXPECT_EQ(screen().word(63, 63), 0x22334455u);
}

// A single-buffered window shows what is drawn at once, on every board.
class SingleBufferedBoard : public EveryBoard {
protected:
    AppSetup setup() const override
    {
        AppSetup s = EveryBoard::setup();
        s.pixelFormat.doubleBuffer = false;
        return s;
    }
};

TEST_P(SingleBufferedBoard, ClearShowsOnTheScreen)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(screen().at(10, 20), IsColor(red));
    EXPECT_THAT(screen().at(63, 63), IsColor(red));
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(screen().at(0, 0), IsColor(blue));
}

INSTANTIATE_TEST_SUITE_P(Boards, SingleBufferedBoard, everyBoard(), boardTestName);

// With the default double-buffered format the clear lands in the back buffer, and the swap shows
// it.
TEST_P(EveryBoard, SwapShowsWhatWasClearedIntoTheBackBuffer)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(backBuffer().at(10, 20), IsColor(red));
    EXPECT_EQ(screen().word(10, 20), 0u);
    ASSERT_TRUE(SwapBuffers(app().dc));
    EXPECT_THAT(screen().at(10, 20), IsColor(red));
    EXPECT_THAT(screen().at(63, 63), IsColor(red));
}

}  // namespace

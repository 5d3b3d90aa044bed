// Pixel rectangles on coprocessor boards and the blit copy of the shared core: the bitmap and
// feedback jobs the coprocessor places at its raster position, the copies and draws that drive
// the rasteriser, as words in the submitted sub-buffers and as kernel requests.
#include "coproc/orbex_words.h"
#include "os/failures.h"

namespace {

using namespace orbex_test;

constexpr uint32_t PixelJobModeBit = 0x800000;

class OrbexPixels : public OrbexTest {};

// The positions of rectangle packets (group 0, registers 0 to 7).
std::vector<size_t> rectangles(const Words& w)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 8 < w.size(); ++i)
        if (w[i] == 0x00FF8000u)
            at.push_back(i);
    return at;
}

TEST_F(OrbexPixels, BitmapIsAJobWithItsBitsInOneRun)
{
    // 33 pixels: the first, the 32nd and the 33rd set.
    const GLubyte row[8] = {0x80, 0x00, 0x00, 0x01, 0x80};
    glBitmap(33, 1, 0.0f, 0.0f, 5.0f, -3.0f, row);
    const Words w = stream();
    const size_t job = findWrite(w, 667, bits(33.0f));
    ASSERT_NE(job, npos);
    ASSERT_GE(job, 2u);
    ASSERT_EQ(w[job - 2], 608u);
    const uint32_t during = w[job - 1];
    EXPECT_EQ(during & PixelJobModeBit, 0u);
    const Words want = {667,     bits(33.0f),   668,        bits(1.0f),    666,
                        0x14840, 893,           bits(5.0f), 894,           bits(-3.0f),
                        925,     bits(-0.499f), 926,        bits(-0.499f), 724,
                        4,       0x0001000D,    0x80000001, 0x00000001,    608};
    EXPECT_EQ(slice(w, job, want.size()), want);
    // The shared mode word goes back as it was: on this chip with the job bit set.
    ASSERT_GT(w.size(), job + want.size());
    EXPECT_EQ(w[job + want.size()], during | PixelJobModeBit);
}

TEST_F(OrbexPixels, EmptyBitmapOnlyMovesTheRasterPosition)
{
    glBitmap(0, 4, 0.0f, 0.0f, 5.0f, -3.0f, nullptr);
    const Words w = stream();
    const size_t at = findWrite(w, 893, bits(5.0f));
    ASSERT_NE(at, npos);
    const Words got = slice(w, at, 16);
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(slice(got, 0, 5), (Words{893, bits(5.0f), 894, bits(-3.0f), 608}));
    EXPECT_EQ(got[5] & PixelJobModeBit, 0u);
    EXPECT_EQ(slice(got, 6, 8), (Words{667, 0, 668, 0, 666, 69696, 724, 0}));
    EXPECT_EQ(got[14], 608u);
    EXPECT_EQ(got[15], got[5] | PixelJobModeBit);
}

// A bitmap whose run cannot fit a sub-buffer is not sent: the position still moves.
TEST_F(OrbexPixels, BitmapLargerThanASubBufferOnlyMoves)
{
    std::vector<GLubyte> image(4096 / 8 * 4096, 0xFF);
    glBitmap(4096, 4096, 0.0f, 0.0f, 7.0f, 0.0f, image.data());
    const Words w = stream();
    EXPECT_EQ(findWrite(w, 724, 4), npos);
    EXPECT_NE(findWrite(w, 666, 69696), npos);
    EXPECT_NE(findWrite(w, 893, bits(7.0f)), npos);
}

// A bitmap whose scratch cannot be had leaves the shared mode word as it was.
TEST_F(OrbexPixels, FailedScratchLeavesTheSharedModeWord)
{
    const GLubyte small[4] = {0xFF};
    const unsigned before = simCallCount(SimService::Allocation);
    glBitmap(8, 1, 0, 0, 0, 0, small);
    const unsigned growing = simCallCount(SimService::Allocation) - before;
    ASSERT_GT(growing, 0u);
    // A larger bitmap grows the scratch again, as the last of its allocations.
    std::vector<GLubyte> large(64 / 8 * 64, 0xFF);
    simFailCall(SimService::Allocation, growing);
    glBitmap(64, 64, 0, 0, 0, 0, large.data());
    simClearFailures();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    finish();
    simClearKernelLogs();
    glBitmap(0, 0, 0, 0, 1.0f, 0, nullptr);
    const Words w = stream();
    const size_t job = findWrite(w, 666, 69696);
    ASSERT_NE(job, npos);
    ASSERT_LT(job + 5, w.size());
    EXPECT_EQ(w[job + 4], 608u);
    EXPECT_NE(w[job + 5] & PixelJobModeBit, 0u);
}

// State changed since the raster position was set applies to the bitmap: validation runs first.
TEST_F(OrbexPixels, BitmapValidatesFirst)
{
    glEnable(GL_DEPTH_TEST);
    const GLubyte row[4] = {0xFF};
    glBitmap(8, 1, 0, 0, 0, 0, row);
    const Words w = stream();
    const size_t job = findWrite(w, 666, 0x14840);
    ASSERT_NE(job, npos);
    size_t depth = npos;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == 308u && (w[i + 1] & 1u)) {
            depth = i;
            break;
        }
    ASSERT_NE(depth, npos);
    EXPECT_LT(depth, job);
}

TEST_F(OrbexPixels, CopyInFeedbackIsTheCopyPixelTokenAlone)
{
    GLfloat values[32];
    glFeedbackBuffer(32, GL_3D, values);
    glRenderMode(GL_FEEDBACK);
    finish();
    simClearKernelLogs();
    glCopyPixels(0, 0, 4, 4, GL_COLOR);
    const Words w = stream();
    const size_t at = findWrite(w, 893, 0);
    ASSERT_NE(at, npos);
    EXPECT_EQ(slice(w, at, 12), (Words{893, 0, 894, 0, 667, 0, 668, 0, 666, 65600, 724, 2}));
    EXPECT_TRUE(rectangles(w).empty());
    glRenderMode(GL_RENDER);
}

TEST_F(OrbexPixels, PerPixelCopyOfNothingOrTooMuch)
{
    glPixelZoom(2.0f, 2.0f);  // the copy goes pixel by pixel
    glCopyPixels(0, 0, 0, 4, GL_COLOR);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(rectangles(stream()).empty());
    glCopyPixels(0, 0, 65536, 65536, GL_COLOR);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    EXPECT_TRUE(rectangles(stream()).empty());
}

TEST_F(OrbexPixels, ZoomedLuminanceIsDrawnPixelByPixelWithTheRasterFog)
{
    glEnable(GL_FOG);
    glPixelZoom(2.0f, 2.0f);
    finish();
    simClearKernelLogs();
    const GLubyte value = 200;
    glDrawPixels(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &value);
    const Words w = stream();
    const std::vector<size_t> rows = rectangles(w);
    ASSERT_EQ(rows.size(), 2u);
    for (size_t r : rows) {
        EXPECT_EQ(w[r + 3] - w[r + 1], 2u << 16);  // two columns
        EXPECT_EQ(w[r + 7], 1u);                   // one row each
    }
    // The pixel's fog value goes to its own register before its rows; the two gradients get 0.
    ASSERT_GE(rows[0], 6u);
    EXPECT_EQ(w[rows[0] - 6], 212u);
    EXPECT_EQ(slice(w, rows[0] - 4, 4), (Words{214, 0, 213, 0}));
}

TEST_F(OrbexPixels, HugeZoomIsClippedToTheWindow)
{
    glPixelZoom(100000.0f, 100000.0f);
    const GLubyte value = 200;
    glDrawPixels(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &value);
    const Words w = stream();
    const std::vector<size_t> rows = rectangles(w);
    EXPECT_EQ(rows.size(), 64u);
    for (size_t r : rows)
        EXPECT_LE(w[r + 3] - w[r + 1], 64u << 16);
}

TEST_F(OrbexPixels, SelectionModeDrawsPixels)
{
    GLuint hits[8];
    glSelectBuffer(8, hits);
    glRenderMode(GL_SELECT);
    finish();
    simClearKernelLogs();
    const GLubyte image[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    glDrawPixels(2, 1, GL_RGBA, GL_UNSIGNED_BYTE, image);
    const Words w = stream();
    const std::vector<size_t> rows = rectangles(w);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(slice(w, rows[0] + 9, 3), (Words{0x000100FE, 0x04030201, 0x08070605}));
    glRenderMode(GL_RENDER);
}

// ---- The blit of the shared core ----

class SharedCoreCopy : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = "K4";
        return s;
    }
    // The blit requests since the logs were cleared.
    static std::vector<KernelRequest> blits()
    {
        finish();
        std::vector<KernelRequest> out;
        for (const KernelRequest& r : simKernelRequests())
            if (r.command == 0xAA)
                out.push_back(r);
        return out;
    }
};

TEST_F(SharedCoreCopy, BlitNamesItsBuffersWithItsOwnCodes)
{
    glRasterPos2i(0, 0);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    finish();
    simClearKernelLogs();
    glCopyPixels(1, 2, 3, 4, GL_COLOR);
    glCopyPixels(1, 2, 3, 4, GL_DEPTH);
    glCopyPixels(1, 2, 3, 4, GL_STENCIL);
    const std::vector<KernelRequest> b = blits();
    ASSERT_EQ(b.size(), 3u);
    ASSERT_GE(b[0].words.size(), 16u);
    EXPECT_EQ(Words(b[0].words.begin() + 6, b[0].words.begin() + 11), (Words{1, 1, 2, 3, 4}));
    const std::pair<uint32_t, uint32_t> codes[3] = {{2, 1}, {3, 3}, {4, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i].words[13], codes[i].first) << i;
        EXPECT_EQ(b[i].words[14], codes[i].second) << i;
    }
}

TEST_F(SharedCoreCopy, NoBlitWithoutADrawBuffer)
{
    glRasterPos2i(0, 0);
    glDrawBuffer(GL_NONE);
    finish();
    simClearKernelLogs();
    glCopyPixels(0, 0, 4, 4, GL_COLOR);
    EXPECT_TRUE(blits().empty());
}

}  // namespace

namespace {

using namespace orbex_test;

// Until the raster position is read back from the coprocessor, images land at the context's
// start position, the window origin.
// A pixel nothing was drawn into: the board starts its buffers at zero.
constexpr Rgba untouched{0, 0, 0, 0};

class OrbexPixelsOnTheBoard : public OrbexTest {
protected:
    void SetUp() override
    {
        OrbexTest::SetUp();
        glDrawBuffer(GL_FRONT);
    }
};

TEST_F(OrbexPixelsOnTheBoard, DrawnImageLandsAtTheRasterPosition)
{
    const GLubyte image[2][2][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                    {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    glDrawPixels(2, 2, GL_RGBA, GL_UNSIGNED_BYTE, image);
    const Screen s = screen();
    EXPECT_THAT(s.at(0, 0), IsColor(red));
    EXPECT_THAT(s.at(1, 0), IsColor(green));
    EXPECT_THAT(s.at(0, 1), IsColor(blue));
    EXPECT_THAT(s.at(1, 1), IsColor(white));
    EXPECT_THAT(s.at(2, 0), IsColor(untouched));
    EXPECT_THAT(s.at(0, 2), IsColor(untouched));
}

// The block of a zoomed pixel is clipped in the window's own pixels, the space the raster
// position comes back in and the rectangles are drawn in: one that crosses the top right corner
// is drawn up to the last column and row.
TEST_F(OrbexPixelsOnTheBoard, ZoomedBlockAcrossTheCornerIsDrawnUpToTheEdges)
{
    pixelProjection();
    glRasterPos2f(60.0f, 60.0f);
    glPixelZoom(10.0f, 10.0f);
    const GLubyte value = 204;
    glDrawPixels(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &value);
    const Screen s = screen();
    const Rgba grey{0.8f, 0.8f, 0.8f};
    EXPECT_THAT(s.at(60, 60), IsColor(grey));
    EXPECT_THAT(s.at(63, 63), IsColor(grey));
    EXPECT_THAT(s.at(59, 60), IsColor(untouched));
    EXPECT_THAT(s.at(60, 59), IsColor(untouched));
}

TEST_F(OrbexPixelsOnTheBoard, ZoomedLuminancePixelCoversItsBlock)
{
    glPixelZoom(3.0f, 3.0f);
    const GLubyte value = 204;
    glDrawPixels(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &value);
    const Screen s = screen();
    const Rgba grey{0.8f, 0.8f, 0.8f};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_THAT(s.at(x, y), IsColor(grey)) << x << ", " << y;
    EXPECT_THAT(s.at(3, 0), IsColor(untouched));
    EXPECT_THAT(s.at(0, 3), IsColor(untouched));
}

}  // namespace

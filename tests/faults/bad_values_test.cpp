// Values an application should not pass but may: each is taken as the GL rules say, on the host
// road and on the coprocessor's alike.
#include <vector>

#include "kit/kit.h"

namespace {

class IndexOnEveryRoad : public MachineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        start({.board = GetParam(), .pixelFormat = {.color = ColorForm::Index8}});
        glClearIndex(9);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The index of the pixel that a point drawn with the current index leaves in the middle.
    int pointIndex()
    {
        glBegin(GL_POINTS);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        return backBuffer().at(32, 32).r;
    }
};

// An index that is not finite has no place in the index range and is drawn as index 0; finite
// ones wrap into the range.
TEST_P(IndexOnEveryRoad, IndexThatIsNotFiniteDrawsAsZero)
{
    struct Case {
        float index;
        int drawn;
    };
    const Case cases[] = {
        {3.0f, 3},
        {256.0f + 7.0f, 7},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e38f, 0},
    };
    for (const Case& c : cases) {
        glIndexf(c.index);
        EXPECT_EQ(pointIndex(), c.drawn) << "index " << c.index;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Roads, IndexOnEveryRoad, testing::Values("K3", "K3+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "K3" ? "Host" : "Coprocessor";
                         });

// A bitmap far off the window draws nothing, whatever the width of the registers that carry its
// corners: one that is wholly off stays off, and of one that reaches into the window from far
// away only the part inside shows.
class BitmapFarOff : public MachineTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        start({.board = GetParam()});
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glColor3f(1, 1, 1);
    }

    // Puts the raster position at (x, y) in window coordinates through the moves of empty
    // bitmaps, which are not clipped as a raster position is.
    static void rasterAt(float x, float y)
    {
        glRasterPos2f(-1, -1);
        glBitmap(0, 0, 0, 0, x, y, nullptr);
    }

    static int litPixels()
    {
        int lit = 0;
        const Screen back = backBuffer();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                lit += back.at(x, y).r != 0 ? 1 : 0;
        return lit;
    }
};

TEST_P(BitmapFarOff, WhollyOffTheWindowDrawsNothing)
{
    const GLubyte solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Each lands on (4, 4) when a corner keeps only its low 16 bits.
    const float places[][2] = {{65536 + 4, 4},
                               {4, 65536 + 4},
                               {-65536 + 4, 4},
                               {4, -65536 + 4},
                               {2 * 65536 + 4, 65536 + 4}};
    for (const auto& at : places) {
        rasterAt(at[0], at[1]);
        glBitmap(8, 8, 0, 0, 0, 0, solid);
        EXPECT_EQ(litPixels(), 0) << "bitmap at " << at[0] << ", " << at[1];
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(BitmapFarOff, ReachingInFromFarAwayShowsItsInsidePart)
{
    // One row of 40008 pixels ending at column 7, and one column of 40008 rows ending at row 7.
    constexpr int length = 40008;
    std::vector<GLubyte> row((length + 7) / 8, 0xFF);
    rasterAt(0, 20);
    glBitmap(length, 1, float(length - 8), 0, 0, 0, row.data());
    std::vector<GLubyte> column(length, 0x80);
    rasterAt(40, 0);
    glBitmap(1, length, 0, float(length - 8), 0, 0, column.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const Screen back = backBuffer();
    int lit = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool wanted = (y == 20 && x < 8) || (x == 40 && y < 8);
            EXPECT_EQ(back.at(x, y).r != 0, wanted) << "pixel " << x << ", " << y;
            lit += back.at(x, y).r != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 16);
}

INSTANTIATE_TEST_SUITE_P(Roads, BitmapFarOff, testing::Values("K2+setup", "K3", "K3+orbex"),
                         boardTestName);

// Pixel rectangles and copies far off the window, as bitmaps: of one that is wholly beyond the
// reach of the registers that carry its corners nothing lands in the window, and of one that
// reaches into the window from far away only the part inside shows.
class PixelsFarOff : public BitmapFarOff {
protected:
    // The board copies within the front buffer, so everything is drawn there.
    void SetUp() override
    {
        BitmapFarOff::SetUp();
        glDrawBuffer(GL_FRONT);
        glReadBuffer(GL_FRONT);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static int litPixels()
    {
        int lit = 0;
        const Screen front = screen();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                lit += front.at(x, y).r != 0 ? 1 : 0;
        return lit;
    }

    // An 8 x 8 white square drawn at the window's corner, the source of the copies.
    static void drawSquare()
    {
        const std::vector<GLubyte> white(8 * 8 * 4, 0xFF);
        rasterAt(0, 0);
        glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    }
};

TEST_P(PixelsFarOff, WhollyOffTheWindowDrawsAndCopiesNothing)
{
    const std::vector<GLubyte> white(8 * 8 * 4, 0xFF);
    // Each lands on the window when a corner keeps only its low 16 bits; the leftward zoom of
    // the first runs from column 12 down.
    const float places[][2] = {{65536 + 12, 4},
                               {4, 65536 + 4},
                               {-65536 + 4, 4},
                               {4, -65536 + 4},
                               {2 * 65536 + 4, 65536 + 4}};
    const float zooms[][2] = {{1, 1}, {2, 2}, {-1, 1}};
    for (const auto& zoom : zooms) {
        glPixelZoom(zoom[0], zoom[1]);
        for (const auto& at : places) {
            rasterAt(at[0], at[1]);
            glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
            EXPECT_EQ(litPixels(), 0)
                << "image at " << at[0] << ", " << at[1] << " zoomed " << zoom[0];
        }
    }
    glPixelZoom(1, 1);
    drawSquare();
    ASSERT_EQ(litPixels(), 64);
    for (const auto& at : places) {
        rasterAt(at[0], at[1]);
        glCopyPixels(0, 0, 8, 8, GL_COLOR);
        EXPECT_EQ(litPixels(), 64) << "copy to " << at[0] << ", " << at[1];
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(PixelsFarOff, ReachingInFromFarAwayShowsItsInsidePart)
{
    // A row of 40008 pixels ending at column 7 of row 20.
    constexpr int length = 40008;
    const std::vector<GLubyte> row(size_t(length) * 4, 0xFF);
    rasterAt(-(length - 8), 20);
    glDrawPixels(length, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    // The square at the corner copied up by 40 rows from a source that starts 40000 columns to
    // its left: only its own columns 0 to 7 have anything to copy.
    drawSquare();
    rasterAt(-40000, 40);
    glCopyPixels(-40000, 0, 40008, 8, GL_COLOR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const Screen front = screen();
    int lit = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool square = x < 8 && (y < 8 || (y >= 40 && y < 48));
            const bool wanted = square || (y == 20 && x < 8);
            EXPECT_EQ(front.at(x, y).r != 0, wanted) << "pixel " << x << ", " << y;
            lit += front.at(x, y).r != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 128 + 8);
}

INSTANTIATE_TEST_SUITE_P(Roads, PixelsFarOff, testing::Values("K2+setup", "K3", "K3+orbex"),
                         boardTestName);

}  // namespace

// Pixel rectangles as an application sees them: images drawn, read back, copied and drawn as
// bitmaps on the board, the packets that carry them, the errors of refused calls, and sizes and
// store settings that must not make the driver read or write outside a buffer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "os/windows.h"

namespace {

// The positions of rectangle packets with the render command.
std::vector<size_t> rectangles(const std::vector<uint32_t>& w, uint32_t command)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 8 < w.size(); ++i)
        if (w[i] == 0x00FF8000u && w[i + 8] == command)
            at.push_back(i);
    return at;
}

BoardColor rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }
// A pixel nothing was drawn into: the board starts its buffers at zero.
constexpr BoardColor untouched{0, 0, 0, 0};

class PixelRectangles : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glDrawBuffer(GL_FRONT);
        glReadBuffer(GL_FRONT);
    }
};

// A 3 x 2 image of six distinct colours, bottom row first.
const uint8_t image3x2[2][3][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}},
};

TEST_F(PixelRectangles, AByteImageGoesAsOneRectangleAndDataRunPerRowAndReadsBackUnchanged)
{
    glRasterPos2f(10, 20);
    simClearKernelLogs();
    glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image3x2);
    const std::vector<uint32_t> w = submittedWords();
    const std::vector<size_t> rows = rectangles(w, 0x1040);
    ASSERT_EQ(rows.size(), 2u);
    const uint32_t first[10] = {0x00FF8000, 0x000A0000, 0, 0x000D0000, 0,
                                0x00140000, 0x00010000, 1, 0x1040,     0x000200FE};
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(w[rows[0] + k], first[k]) << k;
    EXPECT_EQ(w[rows[0] + 10], 0xFF0000FFu);  // red, packed 0xAABBGGRR
    EXPECT_EQ(w[rows[1] + 5], 0x00150000u);   // the second row one up

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = image3x2[y][x];
            EXPECT_EQ(screen().at(10 + x, 20 + y), rgba(p[0], p[1], p[2])) << x << "," << y;
        }
    uint8_t back[2][3][4] = {};
    glReadPixels(10, 20, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::memcmp(back, image3x2, sizeof back), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelRectangles, TheOperationLeavesTheRegistersAsItFoundThem)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glRasterPos2f(10, 20);
    finish();
    const uint32_t handle = simKernelContexts().back();
    const uint32_t tags[] = {252, 253, 305, 308, 309, 343, 256, 280, 272, 259, 258, 210, 336};
    std::vector<uint32_t> before;
    for (uint32_t t : tags)
        before.push_back(simKernelRegister(handle, t));
    glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image3x2);
    glPixelZoom(2.0f, 2.0f);
    glDrawPixels(1, 1, GL_LUMINANCE, GL_FLOAT, std::vector<float>{0.5f}.data());
    uint8_t stencil = 3;
    glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    finish();
    for (size_t i = 0; i < std::size(tags); ++i)
        EXPECT_EQ(simKernelRegister(handle, tags[i]), before[i]) << "register " << tags[i];
}

TEST_F(PixelRectangles, ZoomsDrawBlocksAndMirrorImages)
{
    glRasterPos2f(10, 20);
    glPixelZoom(2.0f, 2.0f);
    glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image3x2);
    EXPECT_EQ(screen().at(10, 20), rgba(255, 0, 0));
    EXPECT_EQ(screen().at(11, 21), rgba(255, 0, 0));
    EXPECT_EQ(screen().at(12, 20), rgba(0, 255, 0));
    EXPECT_EQ(screen().at(15, 23), rgba(70, 80, 90));
    EXPECT_EQ(screen().at(16, 20), untouched);

    glPixelZoom(-1.0f, 1.0f);
    glRasterPos2f(30, 40);
    glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image3x2);
    EXPECT_EQ(screen().at(29, 40), rgba(255, 0, 0));
    EXPECT_EQ(screen().at(28, 40), rgba(0, 255, 0));
    EXPECT_EQ(screen().at(27, 40), rgba(0, 0, 255));
    EXPECT_EQ(screen().at(30, 40), untouched);
}

TEST_F(PixelRectangles, EveryFormatAndTypeDrawsTheSameColour)
{
    // A pixel of (1.0, 0.5, 0.25, 1.0) in each form; each is drawn at its own column.
    struct Case {
        GLenum format, type;
        std::vector<uint8_t> bytes;
    };
    auto floats = [](std::initializer_list<float> v) {
        std::vector<uint8_t> b(v.size() * 4);
        std::memcpy(b.data(), std::data(v), b.size());
        return b;
    };
    auto shorts = [](std::initializer_list<uint16_t> v) {
        std::vector<uint8_t> b(v.size() * 2);
        std::memcpy(b.data(), std::data(v), b.size());
        return b;
    };
    const Case cases[] = {
        {GL_RGBA, GL_UNSIGNED_BYTE, {255, 128, 64, 255}},
        {GL_BGRA_EXT, GL_UNSIGNED_BYTE, {64, 128, 255, 255}},
        {GL_RGB, GL_UNSIGNED_BYTE, {255, 128, 64}},
        {GL_BGR_EXT, GL_UNSIGNED_BYTE, {64, 128, 255}},
        {GL_RGBA, GL_FLOAT, floats({1.0f, 128 / 255.0f, 64 / 255.0f, 1.0f})},
        {GL_RGB, GL_UNSIGNED_SHORT, shorts({65535, 32896, 16448})},
        {GL_BGR_EXT, GL_FLOAT, floats({64 / 255.0f, 128 / 255.0f, 1.0f})},
    };
    int column = 0;
    for (const Case& c : cases) {
        glRasterPos2f(float(column), 5);
        glDrawPixels(1, 1, c.format, c.type, c.bytes.data());
        EXPECT_EQ(screen().at(column, 5), rgba(255, 128, 64)) << c.format << " " << c.type;
        ++column;
    }
    // The single-channel formats fill what they lack with 0 and a full alpha.
    const uint8_t half = 128;
    glRasterPos2f(20, 5);
    glDrawPixels(1, 1, GL_GREEN, GL_UNSIGNED_BYTE, &half);
    EXPECT_EQ(screen().at(20, 5), rgba(0, 128, 0));
    glRasterPos2f(21, 5);
    glDrawPixels(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &half);
    EXPECT_EQ(screen().at(21, 5), rgba(128, 128, 128));
    // A float red of 2.0 is limited to 255; the other channels keep their values.
    const float bright[3] = {2.0f, 0.0f, 1.0f};
    glRasterPos2f(22, 5);
    glDrawPixels(1, 1, GL_RGB, GL_FLOAT, bright);
    EXPECT_EQ(screen().at(22, 5), rgba(255, 0, 255));
    // With a transfer the span engine takes over: red scaled by 0.5 packs as floor(0.5 x 256).
    glPixelTransferf(GL_RED_SCALE, 0.5f);
    glRasterPos2f(23, 5);
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, cases[0].bytes.data());
    EXPECT_EQ(screen().at(23, 5).r, 128);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelRectangles, ReadPixelsConvertsToEveryFormatAndType)
{
    glRasterPos2f(4, 4);
    const uint8_t colour[4] = {255, 128, 0, 255};
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    float f[4] = {};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_FLOAT, f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], 128.0f / 255.0f);
    EXPECT_EQ(f[2], 0.0f);
    uint8_t bgr[3] = {};
    glReadPixels(4, 4, 1, 1, GL_BGR_EXT, GL_UNSIGNED_BYTE, bgr);
    EXPECT_EQ(bgr[0], 0);
    EXPECT_EQ(bgr[1], 128);
    EXPECT_EQ(bgr[2], 255);
    uint16_t green = 0;
    glReadPixels(4, 4, 1, 1, GL_GREEN, GL_UNSIGNED_SHORT, &green);
    EXPECT_EQ(green, 32896);  // 128/255 x 65535, rounded
    float luminance = 0;
    glReadPixels(4, 4, 1, 1, GL_LUMINANCE, GL_FLOAT, &luminance);
    EXPECT_EQ(luminance, 1.0f);  // the sum, limited
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelRectangles, DepthAndStencilImagesReachTheLocalBuffer)
{
    glRasterPos2f(8, 8);
    const uint8_t stencil[2] = {5, 9};
    glDrawPixels(2, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil);
    finish();
    EXPECT_EQ(boardStencil(8, 8), 5u);
    EXPECT_EQ(boardStencil(9, 8), 9u);
    uint8_t back[2] = {};
    glReadPixels(8, 8, 2, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[0], 5);
    EXPECT_EQ(back[1], 9);

    glDepthMask(GL_TRUE);
    const float depth[2] = {0.25f, 0.75f};
    glDrawPixels(2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    float read[2] = {};
    glReadPixels(8, 8, 2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, read);
    EXPECT_NEAR(read[0], 0.25f, 1e-6f);
    EXPECT_NEAR(read[1], 0.75f, 1e-6f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelRectangles, ReadsAtNegativeCoordinatesLeaveTheClientsOtherPixels)
{
    glRasterPos2f(0, 0);
    std::vector<uint8_t> white(4 * 8 * 8, 255);
    glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    std::vector<uint8_t> out(4 * 6 * 4, 7);
    glReadPixels(-3, -2, 6, 4, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t want = (x < 3 || y < 2) ? 7 : 255;
            EXPECT_EQ(out[(y * 6 + x) * 4], want) << x << "," << y;
        }
}

TEST_F(PixelRectangles, HostileSizesAndStoreSettingsStayInsideTheBuffers)
{
    glRasterPos2f(0, 0);
    // A row far wider than a sub-buffer is cut into rectangles that fit; what shows is its start.
    std::vector<uint8_t> wide(4u * 200000u, 200);
    glDrawPixels(200000, 1, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
    EXPECT_EQ(screen().at(63, 0), rgba(200, 200, 200, 200));
    // A zoom far beyond the window draws what can be seen, per pixel, in bounded time.
    glPixelZoom(1e9f, 1e9f);
    const float grey = 0.5f;
    glRasterPos2f(2, 2);
    glDrawPixels(1, 1, GL_LUMINANCE, GL_FLOAT, &grey);
    EXPECT_EQ(screen().at(63, 63), rgba(128, 128, 128));
    glPixelZoom(1, 1);
    // Store settings pick the source from inside the client's own image.
    const uint8_t rows[3][4][4] = {};
    uint8_t picked[3][4][4];
    std::memcpy(picked, rows, sizeof picked);
    picked[2][3][0] = 99;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 4);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glRasterPos2f(40, 40);
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, picked);
    EXPECT_EQ(screen().at(40, 40).r, 99);
    // Empty images draw nothing and record nothing.
    glDrawPixels(0, 5, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glReadPixels(0, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Sizes whose packed image cannot be held are refused as out of memory.
    glDrawPixels(1 << 20, 1 << 20, GL_RGBA, GL_FLOAT, wide.data());
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
}

TEST_F(PixelRectangles, RefusedArgumentsRecordTheirErrors)
{
    const uint8_t b[16] = {};
    struct Case {
        void (*call)(const uint8_t*);
        GLenum error;
    };
    const Case cases[] = {
        {[](const uint8_t* p) { glDrawPixels(-1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p); },
         GL_INVALID_VALUE},
        {[](const uint8_t* p) { glDrawPixels(1, 1, GL_DEPTH_COMPONENT, GL_BITMAP, p); },
         GL_INVALID_ENUM},
        {[](const uint8_t* p) { glDrawPixels(1, 1, GL_RGBA, GL_BITMAP, p); }, GL_INVALID_ENUM},
        {[](const uint8_t* p) { glDrawPixels(1, 1, 0x1234, GL_UNSIGNED_BYTE, p); },
         GL_INVALID_ENUM},
        {[](const uint8_t*) {
             uint32_t out = 0;
             glReadPixels(0, 0, 1, 1, 0xA1A100, GL_UNSIGNED_BYTE, &out);
         },
         GL_INVALID_ENUM},
        {[](const uint8_t*) {
             uint8_t out[4] = {};
             glReadPixels(0, 0, 1, 1, GL_COLOR_INDEX, GL_BITMAP, out);
         },
         GL_INVALID_OPERATION},
        {[](const uint8_t*) {
             uint8_t out[4] = {};
             glReadPixels(0, 0, 1, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, out);
         },
         GL_INVALID_OPERATION},
        {[](const uint8_t*) { glCopyPixels(0, 0, 1, 1, GL_RGBA); }, GL_INVALID_ENUM},
        {[](const uint8_t*) { glCopyPixels(0, 0, -1, 1, GL_COLOR); }, GL_INVALID_VALUE},
        {[](const uint8_t* p) { glBitmap(1, -1, 0, 0, 0, 0, p); }, GL_INVALID_VALUE},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].call(b);
        EXPECT_EQ(glGetError(), cases[i].error) << "case " << i;
    }
    // A colour-index image draws in an RGBA context; a depth image needs no depth buffer.
    glDrawPixels(1, 1, GL_COLOR_INDEX, GL_BITMAP, b);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

class WithoutLocalBuffer : public GLTest {
    AppSetup setup() const override
    {
        AppSetup s;
        s.pixelFormat.depthBits = 0;
        s.pixelFormat.stencilBits = 0;
        return s;
    }
};

TEST_F(WithoutLocalBuffer, DepthDrawsAreAcceptedButDepthAndStencilCopiesAreRefused)
{
    const float depth = 0.5f;
    glDrawPixels(1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glCopyPixels(0, 0, 1, 1, GL_DEPTH);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    const uint8_t s = 1;
    glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
}

TEST_F(PixelRectangles, BitmapsSendMaskWordsAndMoveTheRasterPosition)
{
    glColor3f(1, 1, 0);
    glRasterPos2f(10, 30);
    simClearKernelLogs();
    const uint8_t bits[3] = {0x80, 0x01, 0x80};
    glBitmap(17, 1, 2.5f, 0, 4, 0, bits);
    const std::vector<uint32_t> w = submittedWords();
    const std::vector<size_t> at = rectangles(w, 0x840);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(w[at[0] + 1], 0x00070000u);
    EXPECT_EQ(w[at[0] + 3], 0x00180000u);
    EXPECT_EQ(w[at[0] + 9], 0x0000000Du);
    EXPECT_EQ(w[at[0] + 10], 0x00018001u);
    const BoardColor yellow = rgba(255, 255, 0);
    EXPECT_EQ(screen().at(7, 30), yellow);
    EXPECT_EQ(screen().at(8, 30), untouched);
    EXPECT_EQ(screen().at(22, 30), yellow);
    EXPECT_EQ(screen().at(23, 30), yellow);
    // The move: the next bitmap starts 4 pixels on; an empty one only moves.
    glBitmap(0, 0, 0, 0, 10, 0, nullptr);
    glBitmap(1, 1, 0, 0, 0, 0, bits);
    EXPECT_EQ(screen().at(24, 30), yellow);
    // A large bitmap right after a flush is drawn whole.
    glFlush();
    std::vector<uint8_t> full(16 * 128, 0xFF);
    glRasterPos2f(0, 0);
    glBitmap(128, 128, 0, 0, 0, 0, full.data());
    EXPECT_EQ(screen().at(63, 63), yellow);
}

TEST_F(PixelRectangles, CopiesTakeTheOldPixelsOfAnOverlap)
{
    // Columns 0 .. 7 in eight shades, in rows 0 .. 7.
    std::vector<uint8_t> shades(4 * 8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &shades[(y * 8 + x) * 4];
            p[0] = uint8_t(x * 30);
            p[1] = uint8_t(y * 30);
            p[2] = 0;
            p[3] = 255;
        }
    glRasterPos2f(0, 0);
    glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, shades.data());
    // One pixel right and one row up, over itself.
    glRasterPos2f(1, 1);
    glCopyPixels(0, 0, 8, 8, GL_COLOR);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(screen().at(x + 1, y + 1), rgba(uint8_t(x * 30), uint8_t(y * 30), 0))
                << x << "," << y;
    // And back down-left.
    glRasterPos2f(0, 0);
    glCopyPixels(1, 1, 8, 8, GL_COLOR);
    EXPECT_EQ(screen().at(7, 7), rgba(210, 210, 0));
    EXPECT_EQ(screen().at(0, 0), rgba(0, 0, 0));
    // A zoomed copy goes pixel by pixel through the generic path: source (1, 1) .. (2, 2) now
    // holds the shades of (1, 1) .. (2, 2), each drawn as a 2 x 2 block.
    glPixelZoom(2, 2);
    glRasterPos2f(20, 20);
    glCopyPixels(1, 1, 2, 2, GL_COLOR);
    EXPECT_EQ(screen().at(21, 21), rgba(30, 30, 0));
    EXPECT_EQ(screen().at(22, 23), rgba(60, 60, 0));
    EXPECT_EQ(screen().at(24, 20), untouched);
}

TEST_F(PixelRectangles, ACopyFromTheBackBufferGoesToTheKernelScreenCopy)
{
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    glRasterPos2f(0, 0);
    const uint8_t c[4] = {0, 0, 255, 255};
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
    glDrawBuffer(GL_FRONT);
    glRasterPos2f(5, 5);
    glCopyPixels(0, 0, 1, 1, GL_COLOR);
    finish();
    EXPECT_EQ(screen().at(5, 5), rgba(0, 0, 255));
}

class AccumulationBuffer : public GLTest {
    AppSetup setup() const override
    {
        AppSetup s;
        s.pixelFormat.accumBits = 64;
        return s;
    }
};

TEST_F(AccumulationBuffer, ClearValuesAreClampedAndTheDeferredClearFeedsTheReturn)
{
    glClearAccum(2, -3, 0.5f, 0);
    GLfloat v[4] = {};
    glGetFloatv(GL_ACCUM_CLEAR_VALUE, v);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], -1.0f);
    EXPECT_EQ(v[2], 0.5f);
    EXPECT_EQ(v[3], 0.0f);

    glDrawBuffer(GL_FRONT);
    glClearAccum(0.5f, 0.5f, 0.5f, 0.5f);
    glClear(GL_ACCUM_BUFFER_BIT);
    glAccum(GL_MULT, 0.5f);
    glAccum(GL_ADD, 0.25f);
    glClearAccum(0, 0, 0, 0);  // changes the value only, not the pending clear
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const BoardColor c = screen().at(30, 30);
    EXPECT_EQ(c.r, 127);
    EXPECT_EQ(c.g, 127);
    EXPECT_EQ(c.b, 127);
}

TEST_F(AccumulationBuffer, LoadAccumulateAndReturnAverageTwoImages)
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    std::vector<uint8_t> white(4 * 64 * 64, 255), black(4 * 64 * 64, 0);
    for (size_t i = 3; i < black.size(); i += 4)
        black[i] = 255;
    glRasterPos2f(0, 0);
    glDrawPixels(64, 64, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glAccum(GL_LOAD, 0.5f);
    glDrawPixels(64, 64, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    glAccum(GL_ACCUM, 0.5f);
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(screen().at(10, 50).r, 127);  // 0.5 x 255/256 x 256, truncated
    // Clear to zero and accumulate half the white image: the storage's earlier 0.5 is gone, so
    // the return shows exactly half again.
    glDrawPixels(64, 64, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    glAccum(GL_ACCUM, 0.5f);
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(screen().at(3, 3).r, 127);
    // GL_MULT by 0 zeroes the region.
    glAccum(GL_MULT, 0.0f);
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(screen().at(3, 3).r, 0);
    glAccum(0x1234, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

// A resize after the storage was first used gives storage of the new size that starts at zero,
// whether the window hook saw the resize or a later clip update found it; a clear still pending
// from before the resize is dropped with the old storage. Each case fills the storage of a 64 x 64
// window (by GL_LOAD of red, or by a pending clear to 0.25), resizes, then accumulates half of a
// white window and returns it: 0.5 everywhere in the new window, and nothing of the red or the
// 0.25 left.
struct AccumResize {
    const char* what;
    bool pendingClear;  // else GL_LOAD of red
    int width, height;
    bool seen;  // the hook sees the resize; else a clip update finds it
    void (*clipUpdate)(int width, int height);
};

void PrintTo(const AccumResize& c, std::ostream* os) { *os << c.what; }

void viewportUpdate(int width, int height) { glViewport(0, 0, width, height); }
void scissorUpdate(int width, int height) { glScissor(0, 0, width, height); }

const AccumResize accumResizes[] = {
    {"unseen growth found by glViewport", false, 96, 80, false, viewportUpdate},
    {"unseen shrink found by glScissor", false, 40, 30, false, scissorUpdate},
    {"seen resize drops a pending clear", true, 80, 48, true, nullptr},
    {"unseen resize drops a pending clear", true, 96, 80, false, viewportUpdate},
};

class AccumulationAfterResize : public GLTest, public testing::WithParamInterface<AccumResize> {
protected:
    // Room on the board for the largest window of the table: its buffers take the window's size
    // when the context is made current.
    AppSetup setup() const override
    {
        AppSetup s;
        s.pixelFormat.accumBits = 64;
        s.width = 100;
        s.height = 100;
        return s;
    }
};

TEST_P(AccumulationAfterResize, TheStorageFollowsTheWindowAndStartsAtZero)
{
    const AccumResize& c = GetParam();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    simMoveWindow(app().window, 0, 0, 64, 64);
    if (c.pendingClear) {
        glClearAccum(0.25f, 0.25f, 0.25f, 0.25f);
        glClear(GL_ACCUM_BUFFER_BIT);
    } else {
        drawQuad(red);
        glAccum(GL_LOAD, 1.0f);
    }
    if (c.seen) {
        simMoveWindow(app().window, 0, 0, c.width, c.height);
    } else {
        simSetWindowGeometry(app().window, 0, 0, c.width, c.height);
        c.clipUpdate(c.width, c.height);
    }
    drawQuad(white);
    glAccum(GL_ACCUM, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // 0.5 of each channel's 255, truncated or rounded.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{c.width - 2, c.height - 2}}) {
        const BoardColor p = screen().at(x, y);
        for (int channel : {p.r, p.g, p.b})
            EXPECT_NEAR(channel, 127.5, 1.0) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccumulationAfterResize, testing::ValuesIn(accumResizes),
                         [](const testing::TestParamInfo<AccumResize>& info) {
                             return testNameOf(info.param.what);
                         });

TEST_F(PixelRectangles, AccumulationWithoutAnAccumulationBufferIsRefused)
{
    glAccum(GL_LOAD, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
}

// The boards whose host drives the rasteriser, one of each chip type.
class HostBoards : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

TEST_P(HostBoards, AnImageDrawnIsTheImageReadBackAndTheRegistersReturn)
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    finish();
    const uint32_t handle = simKernelContexts().back();
    const uint32_t tags[] = {252, 253, 305, 308, 309, 343, 256, 280, 259, 261, 210};
    std::vector<uint32_t> before;
    for (uint32_t t : tags)
        before.push_back(simKernelRegister(handle, t));
    glRasterPos2f(10, 20);
    glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image3x2);
    uint8_t back[2][3][4] = {};
    glReadPixels(10, 20, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::memcmp(back, image3x2, sizeof back), 0);
    // Bytes in BGRA order and with a row length of their own come back the same.
    uint8_t wide[2][5][4] = {};
    glPixelStorei(GL_PACK_ROW_LENGTH, 5);
    glReadPixels(10, 20, 3, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE, wide);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    EXPECT_EQ(wide[1][2][0], 90);
    EXPECT_EQ(wide[1][2][2], 70);
    EXPECT_EQ(wide[0][3][0], 0);  // outside the 3 pixels of each row
    finish();
    for (size_t i = 0; i < std::size(tags); ++i)
        EXPECT_EQ(simKernelRegister(handle, tags[i]), before[i]) << "register " << tags[i];
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boards, HostBoards,
                         testing::Values("K1", "K2", "VESTRANE", "K3", "VESTRANE2", "K4",
                                         "VESTRANE4", "K5"),
                         boardTestName);

// The boards whose host drives the rasteriser, one of each chip type, each copy drawn while the
// window is double-buffered: colour into the back buffer and into front and back, depth and
// stencil. A copy of four distinct pixels from (2, 2) lands at the raster position (20, 30).
class DoubleBufferedCopies : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

TEST_P(DoubleBufferedCopies, EveryKindOfCopyReachesItsDestination)
{
    pixelProjection();
    const uint8_t colours[2][2][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                      {{0, 0, 255, 255}, {255, 255, 0, 255}}};
    const float depths[4] = {0.25f, 0.5f, 0.625f, 0.75f};
    const uint8_t stencils[4] = {1, 0, 0, 1};  // the value chips keep one stencil bit
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With front and back drawn the newer core's blit writes the front buffer alone.
    const int chip = boardSelected().chipType;
    const bool frontOnly = chip == 10 || chip == 12 || chip == 13;
    struct Case {
        GLenum kind, drawBuffer;
    };
    const Case cases[] = {{GL_COLOR, GL_BACK},
                          {GL_COLOR, GL_FRONT_AND_BACK},
                          {GL_DEPTH, GL_BACK},
                          {GL_STENCIL, GL_BACK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", draw buffer " << c.drawBuffer);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDrawBuffer(GL_FRONT);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawBuffer(GL_BACK);
        glRasterPos2f(2, 2);
        // The colours last: the depth image also writes the raster colour.
        glDrawPixels(2, 2, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
        glDrawPixels(2, 2, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencils);
        glDrawPixels(2, 2, GL_RGBA, GL_UNSIGNED_BYTE, colours);
        finish();
        uint32_t depthAt[4], stencilAt[4];
        for (int i = 0; i < 4; ++i) {
            depthAt[i] = boardDepth(2 + i % 2, 2 + i / 2);
            stencilAt[i] = boardStencil(2 + i % 2, 2 + i / 2);
        }
        ASSERT_EQ(stencilAt[0], 1u);
        ASSERT_EQ(stencilAt[1], 0u);
        ASSERT_NE(depthAt[0], depthAt[3]);

        glDrawBuffer(c.drawBuffer);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glRasterPos2f(20, 30);
        glCopyPixels(2, 2, 2, 2, c.kind);
        glDisable(GL_DEPTH_TEST);
        finish();
        for (int i = 0; i < 4; ++i) {
            const int x = 20 + i % 2, y = 30 + i / 2;
            const uint8_t* p = colours[i / 2][i % 2];
            const BoardColor want = rgba(p[0], p[1], p[2], p[3]);
            if (c.kind == GL_DEPTH) {
                EXPECT_EQ(boardDepth(x, y), depthAt[i]) << i;
            } else if (c.kind == GL_STENCIL) {
                EXPECT_EQ(boardStencil(x, y), stencilAt[i]) << i;
            } else if (c.drawBuffer == GL_BACK) {
                EXPECT_EQ(backBuffer().at(x, y), want) << i;
            } else {
                EXPECT_EQ(screen().at(x, y), want) << i;
                EXPECT_EQ(backBuffer().at(x, y), frontOnly ? untouched : want) << i;
            }
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boards, DoubleBufferedCopies,
                         testing::Values("K1", "K2", "K2+setup", "VESTRANE", "K3", "VESTRANE2",
                                         "K4", "VESTRANE4", "K5"),
                         boardTestName);

// A depth image lands in the depth field as the clear writes the same depth, on the newer core,
// whose registers carry depth as a fraction with 31 bits below the point, and on an older chip:
// for a 24-bit field both are the depth times 2^24 - 1, truncated. A later depth test then
// compares against it.
class DepthImages : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

TEST_P(DepthImages, ADepthImageIsTheClearsDepthAndHoldsOffFartherQuads)
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    const float depths[] = {0.25f, 0.5f, 0.625f, 0.9f, 1.0f};
    for (size_t i = 0; i < std::size(depths); ++i) {
        SCOPED_TRACE(depths[i]);
        const uint32_t want = uint32_t(double(depths[i]) * 16777215.0);
        glClearDepth(depths[i]);
        glClear(GL_DEPTH_BUFFER_BIT);
        finish();
        EXPECT_EQ(boardDepth(40, 40), want);
        const int x = 2 * int(i);
        glRasterPos2f(float(x), 4);
        glDrawPixels(1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depths[i]);
        finish();
        EXPECT_EQ(boardDepth(x, 4), want);
    }

    // A 0.625 square under a farther quad at 0.75 and a nearer one at 0.5.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    const std::vector<float> square(8 * 8, 0.625f);
    glRasterPos2f(8, 8);
    glDrawPixels(8, 8, GL_DEPTH_COMPONENT, GL_FLOAT, square.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawQuad(blue, 0.75f);
    EXPECT_THAT(screen().at(11, 11), testing::Not(IsColor(blue)));
    EXPECT_THAT(screen().at(40, 40), IsColor(blue));
    drawQuad(red, 0.5f);
    EXPECT_THAT(screen().at(11, 11), IsColor(red));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Wide points, antialiased points and wide lines are walked from the depth start the host sends,
// and land in the field as the clear writes the same depth: floor(d x (2^24 - 1)), 12582911 for
// 0.75 and 8388607 for 0.5. So a nearer one hides a farther one, and one drawn at a cleared
// depth passes GL_EQUAL.
TEST_P(DepthImages, WalkedPrimitivesSortByTheClearsDepth)
{
    glDrawBuffer(GL_FRONT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, 0, -1);  // object z is the window depth
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    enum Kind { WidePoint, SmoothPoint, WideLine };
    for (Kind kind : {WidePoint, SmoothPoint, WideLine}) {
        SCOPED_TRACE(kind);
        const auto draw = [&](const Rgba& colour, float z) {
            glColor4f(colour.r, colour.g, colour.b, 1);
            glBegin(kind == WideLine ? GL_LINES : GL_POINTS);
            if (kind == WideLine)
                glVertex3f(2, 10.5f, z);
            glVertex3f(kind == WideLine ? 20 : 10.5f, 10.5f, z);
            glEnd();
            finish();
        };
        kind == SmoothPoint ? glEnable(GL_POINT_SMOOTH) : glDisable(GL_POINT_SMOOTH);
        glPointSize(kind == WideLine ? 1 : 3);
        glLineWidth(kind == WideLine ? 3 : 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        draw(blue, 0.75f);
        EXPECT_EQ(boardDepth(10, 10), 12582911u);
        draw(red, 0.5f);
        EXPECT_EQ(boardDepth(10, 10), 8388607u);
        draw(green, 0.625f);
        EXPECT_THAT(screen().at(10, 10), IsColor(red));

        glClearDepth(0.625);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_EQUAL);
        draw(blue, 0.625f);
        EXPECT_THAT(screen().at(10, 10), IsColor(blue));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boards, DepthImages,
                         testing::Values("K2", "VESTRANE3", "K4", "VESTRANE4", "K5"),
                         boardTestName);

class ValueChip : public GLTest {
    AppSetup setup() const override { return {.board = "VESTRANE2"}; }
};

TEST_F(ValueChip, TheHostAlphaTestDropsPixelsThatFailIt)
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    const float pixels[2][4] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.75f}};
    glRasterPos2f(4, 4);
    glDrawPixels(2, 1, GL_RGBA, GL_FLOAT, pixels);
    EXPECT_EQ(screen().at(4, 4), untouched);
    EXPECT_EQ(screen().at(5, 4).g, 255);
}

TEST_F(MachineTest, TheReadBufferSelectFollowsTheBoardsBufferBits)
{
    start({.board = "K4", .current = false});
    boardSetRecordWord(16, boardRecordWord(16) | 0x400);  // bit 1: the back buffer's select
    HGLRC context = createContext();
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    glReadBuffer(GL_BACK);
    finish();
    const uint32_t handle = simKernelContexts().back();
    EXPECT_EQ(simKernelRegister(handle, 1504) & 0x300u, 0x100u);
    glReadBuffer(GL_FRONT);
    finish();
    EXPECT_EQ(simKernelRegister(handle, 1504) & 0x300u, 0u);
}

TEST_F(PixelRectangles, ThePrivateFormatReadsRawWordsAndPutsTheWriteModeBack)
{
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    finish();
    const uint32_t handle = simKernelContexts().back();
    const uint32_t writeMode = simKernelRegister(handle, 304);
    uint32_t words[2] = {1, 1};
    glReadPixels(3, 3, 2, 1, 0xA1A100, GL_UNSIGNED_INT, words);
    EXPECT_EQ(words[0], boardDepth(3, 3));
    EXPECT_EQ(words[1], boardDepth(4, 3));
    EXPECT_NE(words[0], 0u);
    finish();
    EXPECT_EQ(simKernelRegister(handle, 304), writeMode);
}

// A zoomed pixel as wide as a window that is wider than one sub-buffer holds words is cut into
// rows that fit, on the host's pixel path and on the coprocessor's: every pixel of both zoomed
// rows shows it. Two sub-buffers of 12288 bytes hold 1362 command words each; the window is 1600
// pixels wide.
constexpr int wideWindow = 1600;

struct WideZoom {
    const char* board;
    const char* what;
    void (*draw)();
};

void PrintTo(const WideZoom& c, std::ostream* os) { *os << c.board << " " << c.what; }

// A grey of 128 in every form: a float luminance, a byte image and a pixel to copy.
void zoomedLuminance()
{
    const float grey = 128.0f / 255.0f;
    glDrawPixels(1, 1, GL_LUMINANCE, GL_FLOAT, &grey);
}
void zoomedBytes()
{
    const uint8_t grey[4] = {128, 128, 128, 255};
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, grey);
}
void zoomedCopy()
{
    glPixelZoom(1, 1);
    glRasterPos2f(0, 3);
    zoomedBytes();
    glPixelZoom(float(wideWindow), 2);
    glRasterPos2f(0, 0);
    glCopyPixels(0, 3, 1, 1, GL_COLOR);
}

const WideZoom wideZooms[] = {
    {"K3+orbex", "luminance", zoomedLuminance},
    {"K3+orbex", "bytes", zoomedBytes},
    {"K3+orbex", "copy", zoomedCopy},
    {"K2", "luminance", zoomedLuminance},
    {"K2", "bytes", zoomedBytes},
    {"K2", "copy", zoomedCopy},
};

class WideZoomedRows : public MachineTest, public testing::WithParamInterface<WideZoom> {};

TEST_P(WideZoomedRows, ARowWiderThanASubBufferIsDrawnWhole)
{
    const WideZoom& c = GetParam();
    start({.board = c.board, .width = wideWindow, .height = 4, .current = false});
    simSetDmaSize(12288);
    simSetDmaSubBuffers(2);
    const HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, wideWindow, 0, 4, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    glPixelZoom(float(wideWindow), 2);
    glRasterPos2f(0, 0);
    c.draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Screen s = screen();
    const Rgba grey{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f};
    int wrong = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < wideWindow; ++x)
            wrong += testing::Value(s.at(x, y), IsColor(grey)) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_THAT(s.at(wideWindow - 1, 1), IsColor(grey));
    for (const KernelSubmit& submit : simKernelSubmits())
        EXPECT_LE(submit.wordCount, 1362u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WideZoomedRows, testing::ValuesIn(wideZooms),
                         [](const testing::TestParamInfo<WideZoom>& info) {
                             return testNameOf(std::string(info.param.board) + "_" +
                                               info.param.what);
                         });

class SplitRows : public GLTest {
    AppSetup setup() const override { return {.board = "K2+flag10"}; }
};

TEST_F(SplitRows, DepthCopiesByAnOddRowDistanceGoPixelByPixel)
{
    pixelProjection();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    const float depth[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    glRasterPos2f(2, 2);
    glDrawPixels(2, 2, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    simClearKernelLogs();
    glRasterPos2f(2, 5);  // three rows up: odd
    glCopyPixels(2, 2, 2, 2, GL_DEPTH);
    const std::vector<uint32_t> w = submittedWords();
    EXPECT_TRUE(rectangles(w, 64).empty());  // no rasteriser copy
    EXPECT_FALSE(rectangles(w, 0x1040).empty());
    float read[2] = {};
    glReadPixels(2, 6, 2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, read);
    EXPECT_NEAR(read[0], 0.25f, 1e-6f);
    EXPECT_NEAR(read[1], 0.25f, 1e-6f);
}

class Softimage : public GLTest {
    AppSetup setup() const override { return {.options = {{"OpenGL.SupportSoftimage351", 1}}}; }
};

TEST_F(Softimage, OnlyTheFirstBackBufferImageGoesToBothBuffersWithAlphaZero)
{
    pixelProjection();
    glRasterPos2f(1, 1);
    const uint8_t c[4] = {10, 20, 30, 255};
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
    EXPECT_EQ(screen().at(1, 1), rgba(10, 20, 30, 0));
    EXPECT_EQ(backBuffer().at(1, 1), rgba(10, 20, 30, 0));
    glRasterPos2f(2, 1);
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
    EXPECT_EQ(screen().at(2, 1), untouched);
    EXPECT_EQ(backBuffer().at(2, 1), rgba(10, 20, 30, 255));
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_BACK);
}

}  // namespace

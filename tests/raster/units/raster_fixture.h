// A context with just what the host triangle set-ups and the triangle procedures read, a command
// buffer that records every reservation, vertex records built by hand, and a model board that
// draws the words. A test calls a renderer and reads the words or the pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/board.h"
#include "context/context.h"
#include "gl/enums.h"
#include "hw/pixel_formats.h"
#include "pipeline/window_fixed.h"
#include "raster/color_pack.h"
#include "raster/triangle_setup.h"

// What the stand-ins saw; one instance, reset by each fixture.
struct RasterStandIns {
    std::vector<uint32_t> begins;     // words asked of each dmaBeginRun
    std::vector<uint32_t> extends;    // words of each dmaExtendData
    std::vector<uint32_t> validated;  // the wanted word of each validation
    bool submitOnNextBegin = false;
    // Each dmaReserveData and dmaReserveState: the run kind (999 data, 888 state) and the words.
    std::vector<std::pair<uint32_t, uint32_t>> reservations;
    // Each dmaReservePair: register words, block words.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    // The level-0 scale factors the active unit's texture reports (size / 2048).
    float scaleS = 0.125f, scaleT = 0.125f;
    // Where the next reservation moves the write pointer, as a submit would; null for no move.
    uint32_t* moveOnNextReserve = nullptr;
    int validateIfChanged = 0;
    int validateLineState = 0;
    int textureLod = 0;
    bool twoSided = false;
    // The clippers' calls: the triangle with the provoking vertex and facing it found, and the
    // two ends of a line.
    struct ClippedTriangle {
        PrimitiveDescriptor* triangle;
        VertexRecord* provoking;
        uint8_t facing;
        uint32_t clipOr;
    };
    std::vector<ClippedTriangle> clippedTriangles;
    std::vector<std::pair<VertexRecord*, VertexRecord*>> clippedLines;
};
extern RasterStandIns rasterStandIns;

inline uint32_t floatWord(float f) { return std::bit_cast<uint32_t>(f); }

class RasterTest : public testing::Test {
protected:
    void SetUp() override
    {
        rasterStandIns = {};
        ctx = std::make_unique<GLContextRecord>();
        shadow = std::make_unique<RegisterShadow>();
        ctx->shadow.registerShadow = shadow.get();
        ctx->life.chipType = ChipK2;
        ctx->life.rgbaMode = 1;
        ctx->life.depthDesc.depthMaxValue = 65535.0f;
        ctx->life.depthDesc.depthMaxInteger = 65535;
        ctx->dma.dmaBeginRun = beginRun;
        ctx->dma.dmaExtendData = extend;
        ctx->dma.dmaReserveData = reserveData;
        ctx->dma.dmaReserveState = reserveState;
        ctx->dma.dmaReservePair = reservePair;
        ctx->dma.dmaWritePointer = buffer.data();
        ctx->procs.packColorProc = __ZIRCAPackColorRGB;
        ctx->procs.packIndexProc = __ZIRCAPackIndex8;
        ctx->state.shadeModel = GL_SMOOTH;
        ctx->state.frontFaceMode = GL_CCW;
        ctx->state.polygonModeFront = GL_FILL;
        ctx->state.polygonModeBack = GL_FILL;
        for (VertexRecord& v : records) {
            v.color = v.frontColor;
            v.fog = 1.0f;
            v.has = 0xFF;
            v.edgeFlag = 1;
        }
    }

    static void beginRun(GLContextRecord* c, uint32_t words, uint32_t kind)
    {
        EXPECT_EQ(kind, 999u);
        rasterStandIns.begins.push_back(words);
        if (rasterStandIns.submitOnNextBegin) {
            rasterStandIns.submitOnNextBegin = false;
            c->dma.dmaBufferFresh = 1;
        }
    }
    static uint32_t reserve(GLContextRecord* c, uint32_t kind, uint32_t words)
    {
        rasterStandIns.reservations.emplace_back(kind, words);
        if (rasterStandIns.moveOnNextReserve == nullptr)
            return 0;
        c->dma.dmaWritePointer = rasterStandIns.moveOnNextReserve;
        rasterStandIns.moveOnNextReserve = nullptr;
        c->dma.dmaBufferFresh = 1;
        return 1;
    }
    static uint32_t reserveData(GLContextRecord* c, uint32_t words)
    {
        return reserve(c, 999, words);
    }
    static uint32_t reserveState(GLContextRecord* c, uint32_t words)
    {
        return reserve(c, 888, words);
    }
    static uint32_t reservePair(GLContextRecord* c, uint32_t first, uint32_t second)
    {
        rasterStandIns.pairs.emplace_back(first, second);
        if (rasterStandIns.moveOnNextReserve == nullptr)
            return 0;
        c->dma.dmaWritePointer = rasterStandIns.moveOnNextReserve;
        rasterStandIns.moveOnNextReserve = nullptr;
        c->dma.dmaBufferFresh = 1;
        return 1;
    }
    static void extend(GLContextRecord* c, uint32_t words)
    {
        rasterStandIns.extends.push_back(words);
        c->dma.dmaWordsUsed += words;
        c->dma.dmaBufferFresh = 0;
    }

    // Record i at window (x, y, z) with its colour; the fixed coordinates as the pipeline forms
    // them.
    VertexRecord* at(int i, float x, float y, float z = 0.5f,
                     std::array<float, 4> colour = {1, 1, 1, 1})
    {
        VertexRecord& v = records[i];
        v.window[0] = x;
        v.window[1] = y;
        v.window[2] = z;
        v.windowXFixed = windowToFixed(x);
        v.windowYFixed = windowToFixed(y);
        for (int k = 0; k < 4; ++k)
            v.frontColor[k] = colour[k];
        return &v;
    }
    // The set-up values of a, b, c (already sorted top to bottom) as the cull stage fills them.
    static TriangleSetup setupOf(const VertexRecord* a, const VertexRecord* b,
                                 const VertexRecord* c)
    {
        TriangleSetup s{};
        s.dx02 = a->window[0] - c->window[0];
        s.dx12 = b->window[0] - c->window[0];
        s.dy02 = a->window[1] - c->window[1];
        s.dy12 = b->window[1] - c->window[1];
        s.area2 = s.dy12 * s.dx02 - s.dy02 * s.dx12;
        auto row = [](int32_t y) { return static_cast<int32_t>((int64_t{y} + 0x7FFF) >> 16); };
        s.scanlines = row(c->windowYFixed) - row(a->windowYFixed);
        s.orientation = s.area2 > 0.0f ? 1 : 0;
        return s;
    }
    // Draws a, b, c (sorted) through a member with its set-up values.
    void draw(TriangleProc member, VertexRecord* a, VertexRecord* b, VertexRecord* c,
              bool sharesLongEdge = false)
    {
        TriangleSetup s = setupOf(a, b, c);
        s.sharesLongEdge = sharesLongEdge ? 1 : 0;
        member(ctx.get(), a, b, c, &s);
    }

    std::vector<uint32_t> words() const
    {
        return std::vector<uint32_t>(buffer.data(),
                                     static_cast<const uint32_t*>(ctx->dma.dmaWritePointer));
    }
    void clearWords()
    {
        ctx->dma.dmaWritePointer = buffer.data();
        rasterStandIns.reservations.clear();
        rasterStandIns.begins.clear();
        rasterStandIns.extends.clear();
        rasterStandIns.pairs.clear();
    }
    uint32_t extended() const
    {
        uint32_t sum = 0;
        for (uint32_t w : rasterStandIns.extends)
            sum += w;
        return sum;
    }

    std::unique_ptr<GLContextRecord> ctx;
    std::unique_ptr<RegisterShadow> shadow;
    std::array<uint32_t, 4096> buffer{};
    VertexRecord records[40]{};
};

// The words of a call drawn by the model board of chip type 2: 8-8-8-8 colour, colour writes on,
// coordinates rounded to the nearest pixel, smooth colours unless a test says otherwise.
class RasterBoardTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        ASSERT_TRUE(boardSelect("K2"));
        boardSetSurfaceSize(64, 64);
        board = boardCreateContext();
        boardSetClip(board, 0, 0, 64, 64);
        boardWriteRegister(board, 343, 1);
        boardWriteRegister(board, 259, 1);
        boardWriteRegister(board, 20, 0x20);
        boardWriteRegister(board, 252, 3);
        boardFillColour(BoardBuffer::Front, 0);
    }
    void TearDown() override { boardDestroyContext(board); }

    void run()
    {
        const std::vector<uint32_t> w = words();
        const uint16_t runs[1] = {static_cast<uint16_t>(w.size())};
        ASSERT_TRUE(
            boardRunSubBuffer(board, w.data(), static_cast<uint32_t>(w.size()), 999, runs, 1));
        clearWords();
    }
    // Pixels of a row whose word is not 0.
    static int rowCount(int y)
    {
        int n = 0;
        for (int x = 0; x < 64; ++x)
            n += boardPixelWord(BoardBuffer::Front, x, y) != 0;
        return n;
    }

    BoardContext* board = nullptr;
};

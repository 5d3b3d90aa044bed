// The words of the textured host triangle set-ups: the texture-gradient packet in its three value
// forms, the fog factors they recompute, the kernel blocks of the kernel-finished members and the
// run pairs those go in, and the board drawing those blocks.
#include "raster_fixture.h"

#include "raster/fixed_point.h"

namespace {

using Words = std::vector<uint32_t>;

constexpr uint32_t packedGreen = 0xFF00FF00u;
const std::array<float, 4> green{0, 1, 0, 1};

// Every textured member, with how it is finished.
struct Member {
    const char* name;
    TriangleProc proc;
    bool kernel;
};
const Member members[] = {
    {"Textured", __ZIRCASetupTriangle_Textured, false},
    {"TexturedFilter_K2", __ZIRCASetupTriangle_TexturedFilter_K2, true},
    {"Textured_K1", __ZIRCASetupTriangle_Textured_K1, true},
    {"TexturedPersp_Vestrane", __ZIRCASetupTriangle_TexturedPersp_Vestrane, false},
    {"TexturedAffine_Vestrane", __ZIRCASetupTriangle_TexturedAffine_Vestrane, false},
};

class TexturedTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        ctx->state.shadeModel = GL_FLAT;
        shadow->generalMode = 0x20;
        ctx->procs.fogFactorProc = fogFromEye;
    }
    // Stands in for the fog procedure: each record's factor is kept in its eye z.
    static float fogFromEye(GLContextRecord*, VertexRecord* v)
    {
        fogCalls.push_back(v);
        return v->eye[2];
    }

    // Record i at window (x, y) with s, t, q and 1 / w.
    VertexRecord* tex(int i, float x, float y, float s, float t = 0.0f, float q = 1.0f,
                      float invW = 1.0f)
    {
        VertexRecord* v = at(i, x, y, 0.5f, green);
        v->texCoord[0][0] = s;
        v->texCoord[0][1] = t;
        v->texCoord[0][3] = q;
        v->invW = invW;
        return v;
    }
    // The triangle (0,0), (8,4), (0,8) with s = 0, 0.5, 1 along y, flat green.
    void drawRamp(TriangleProc member, float invW = 1.0f)
    {
        VertexRecord* a = tex(0, 0, 0, 0.0f, 0.0f, 1.0f, invW);
        VertexRecord* b = tex(1, 8, 4, 0.5f, 0.0f, 1.0f, invW);
        VertexRecord* c = tex(2, 0, 8, 1.0f, 0.0f, 1.0f, invW);
        ctx->pipe.provokingVertex = c;
        draw(member, a, b, c);
    }

    static inline std::vector<VertexRecord*> fogCalls;
};

// The ramp's edge walk: the upper half from scanline 0, then the lower half from scanline 4.
const Words rampEdge{0x00FF8000, 0, 0, 0x10000, 0x20000, 0, 0x10000, 4, 0x16041};
const Words rampContinue{0x040C8000, 0x70000, 0xFFFE0000, 4};

Words join(std::initializer_list<Words> parts)
{
    Words all;
    for (const Words& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(TexturedTest, NormalisedCoordinatesGoIn230BeforeTheTexturedWalk)
{
    drawRamp(__ZIRCASetupTriangle_Textured);
    const Words texture{0x03FE8071, 0x04000000, 0, 0x08000000, 0, 0, 0, 0x40000000, 0, 0};
    EXPECT_EQ(words(), join({{0xFE, packedGreen}, texture, rampEdge, rampContinue}));
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{47}));
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{21, 4}));
}

// One common factor brings the largest magnitude to 1: a w of 2 leaves the words as they were,
// and q' = 1 against s' up to 8 sends Q at 1/8 with no gradient.
TEST_F(TexturedTest, NormalisationKeepsTheRatiosAndBoundsTheValues)
{
    drawRamp(__ZIRCASetupTriangle_Textured, 0.5f);
    Words w = words();
    ASSERT_EQ(w.size(), 25u);
    EXPECT_EQ(Words(w.begin() + 2, w.begin() + 12),
              (Words{0x03FE8071, 0x04000000, 0, 0x08000000, 0, 0, 0, 0x40000000, 0, 0}));

    clearWords();
    VertexRecord* a = tex(0, 0, 0, 0.0f);
    VertexRecord* b = tex(1, 8, 4, 4.0f);
    VertexRecord* c = tex(2, 0, 8, 8.0f);
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_Textured, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 25u);
    EXPECT_EQ(w[2 + 1], 0x04000000u);  // S start 0.0625, as in the unit ramp
    EXPECT_EQ(w[2 + 7], 0x08000000u);  // Q start 0.125
    EXPECT_EQ(w[2 + 8], 0u);
    EXPECT_EQ(w[2 + 9], 0u);

    // All zero: nothing to scale, nothing sent but zeros.
    clearWords();
    for (VertexRecord* v : {a, b, c})
        v->texCoord[0][0] = v->texCoord[0][3] = 0.0f;
    draw(__ZIRCASetupTriangle_Textured, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 25u);
    EXPECT_EQ(Words(w.begin() + 3, w.begin() + 12), Words(9, 0));
}

// A horizontal top edge is one lower half from sB; a horizontal bottom edge ends after the upper
// half. Neither asks room for a continuation it does not send.
TEST_F(TexturedTest, OneHalfTrianglesSendOneEdgePacket)
{
    VertexRecord* a = tex(0, 0, 0, 0);
    VertexRecord* b = tex(1, 8, 0, 0);
    VertexRecord* c = tex(2, 0, 8, 0);
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_Textured, a, b, c);
    Words w = words();
    ASSERT_EQ(w.size(), 21u);
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{43}));
    // Long edge from c, short edge from b half a scanline down, 8 scanlines from 0.
    EXPECT_EQ(Words(w.begin() + 12, w.end()),
              (Words{0x00FF8000, 0, 0, 0x78000, 0xFFFF0000, 0, 0x10000, 8, 0x16041}));

    clearWords();
    a = tex(0, 0, 0, 0);
    b = tex(1, 8, 8, 0);
    c = tex(2, 0, 8, 0);
    draw(__ZIRCASetupTriangle_Textured, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 21u);
    EXPECT_EQ(w[12], 0x00FF8000u);
    EXPECT_EQ(w[19], 8u);
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{21}));
}

// The fog factors come from the fog procedure, a, b, c in turn; only linear fog clamps them.
TEST_F(TexturedTest, FogFactorsAreRecomputedAndClampedForLinearFog)
{
    ctx->state.enables.fog = 1;
    const struct {
        uint32_t mode;
        float fa, fb, fc;
        Words fog;
    } cases[] = {
        // Clamped to 0, 0.5, 1: start 0 + 0.125 x 0.5, no X change, 0.125 per scanline.
        {GL_LINEAR, -0.5f, 0.5f, 1.5f, {0x007080D0, 0x40000, 0, 0x80000}},
        // Unclamped 0.25, 0.5, 0.75: start 0.25 + 0.0625 x 0.5.
        {GL_EXP, 0.25f, 0.5f, 0.75f, {0x007080D0, 0x120000, 0, 0x40000}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        clearWords();
        fogCalls.clear();
        ctx->state.fogState.mode = k.mode;
        VertexRecord* a = tex(0, 0, 0, 0);
        VertexRecord* b = tex(1, 8, 4, 0);
        VertexRecord* c = tex(2, 0, 8, 0);
        a->eye[2] = k.fa;
        b->eye[2] = k.fb;
        c->eye[2] = k.fc;
        a->fog = b->fog = c->fog = 1.0f;  // stored factors that must not be used
        ctx->pipe.provokingVertex = c;
        draw(__ZIRCASetupTriangle_Textured, a, b, c);
        const Words w = words();
        ASSERT_EQ(w.size(), 29u);
        EXPECT_EQ(Words(w.begin() + 2, w.begin() + 6), k.fog);
        EXPECT_EQ(fogCalls, (std::vector<VertexRecord*>{a, b, c}));
        EXPECT_EQ(rasterStandIns.extends.front(), 25u);
    }
}

// Smooth RGBA colour (13), depth (7), fog (4), texture (10), edge (9): the largest first half.
TEST_F(TexturedTest, SmoothDepthFogTriangleFillsTheLargestRun)
{
    ctx->state.shadeModel = GL_SMOOTH;
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    ctx->state.fogState.mode = GL_EXP;
    drawRamp(__ZIRCASetupTriangle_Textured);
    const Words w = words();
    ASSERT_EQ(w.size(), 47u);
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{43, 4}));
    EXPECT_EQ(w[0], 0x0FFF80F0u);
    EXPECT_EQ(w[13], 0x0FC08130u);
    EXPECT_EQ(w[20], 0x007080D0u);
    EXPECT_EQ(w[24], 0x03FE8071u);
    EXPECT_EQ(w[34], 0x00FF8000u);
    EXPECT_EQ(w[42], 0x16041u);
    EXPECT_EQ(w[43], 0x040C8000u);
}

// Flat textured triangles name the register that validation's shade mode reads.
TEST_F(TexturedTest, FlatColourFollowsTheColourUnitChoice)
{
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        for (uint8_t unit : {0, 1}) {
            clearWords();
            ctx->pipe.flatUsesColourUnit = unit;
            drawRamp(m.proc);
            const Words w = words();
            ASSERT_GE(w.size(), 2u);
            EXPECT_EQ(w[0], unit ? 0xFDu : 0xFEu);
            EXPECT_EQ(w[1], packedGreen);
        }
    }
}

TEST_F(TexturedTest, ValueChipsSendTexelsThroughThePerspectiveOrTheAffineForm)
{
    // 256 x 256 texels: scale 0.125. Perspective: m = 1, so S and T are texels and Q is 1.
    drawRamp(__ZIRCASetupTriangle_TexturedPersp_Vestrane);
    const Words persp{0x03FE8071, 0x01000000, 0, 0x02000000, 0, 0, 0, 0x40000000, 0, 0};
    EXPECT_EQ(words(), join({{0xFE, packedGreen}, persp, rampEdge, rampContinue}));
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{47}));
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{21, 4}));

    // A w of 2 makes q' = 0.5 the largest; the factor 2 gives the same texels and weight.
    clearWords();
    drawRamp(__ZIRCASetupTriangle_TexturedPersp_Vestrane, 0.5f);
    EXPECT_EQ(words(), join({{0xFE, packedGreen}, persp, rampEdge, rampContinue}));

    // Affine: texels in window space, no Q.
    clearWords();
    drawRamp(__ZIRCASetupTriangle_TexturedAffine_Vestrane, 0.5f);
    const Words affine{0x007E8071, 0x01000000, 0, 0x02000000, 0, 0, 0};
    EXPECT_EQ(words(), join({{0xFE, packedGreen}, affine, rampEdge, rampContinue}));
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{44}));
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{18, 4}));
}

TEST_F(TexturedTest, ValueChipTexelsSaturateAt2048)
{
    const struct {
        TriangleProc member;
        float s;
        uint32_t start;
    } cases[] = {
        {__ZIRCASetupTriangle_TexturedAffine_Vestrane, 1.0f, 256u << 20},
        {__ZIRCASetupTriangle_TexturedAffine_Vestrane, 8.0f, 0x7FFFFFFF},
        // Perspective: the largest value is brought to 2048 texels, where the form saturates.
        {__ZIRCASetupTriangle_TexturedPersp_Vestrane, 8.0f, 0x7FFFFFFF},
        {__ZIRCASetupTriangle_TexturedPersp_Vestrane, 0.0f, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.s);
        clearWords();
        VertexRecord* a = tex(0, 0, 0, k.s, 0.0f, k.s == 0.0f ? 0.0f : 1.0f);
        VertexRecord* b = tex(1, 8, 4, k.s, 0.0f, k.s == 0.0f ? 0.0f : 1.0f);
        VertexRecord* c = tex(2, 0, 8, k.s, 0.0f, k.s == 0.0f ? 0.0f : 1.0f);
        ctx->pipe.provokingVertex = c;
        draw(k.member, a, b, c);
        const Words w = words();
        ASSERT_GE(w.size(), 6u);
        EXPECT_EQ(w[3], k.start);
        EXPECT_EQ(w[4], 0u);
        EXPECT_EQ(w[5], 0u);
    }
}

// The kernel-finished members: register packets and a 25-word block as one run pair; the block
// holds the walk, register 0x14, the texture values as floats with their Y gradients, and the
// lower half.
TEST_F(TexturedTest, KernelFinishedMembersSendARunPair)
{
    const struct {
        TriangleProc member;
        uint32_t registerWords;
    } cases[] = {
        {__ZIRCASetupTriangle_Textured_K1, 2},
        {__ZIRCASetupTriangle_TexturedFilter_K2, 12},
    };
    for (const auto& k : cases) {
        clearWords();
        drawRamp(k.member);
        const Words w = words();
        ASSERT_EQ(w.size(), k.registerWords + 25);
        EXPECT_EQ(rasterStandIns.pairs,
                  (std::vector<std::pair<uint32_t, uint32_t>>{{k.registerWords, 25}}));
        EXPECT_TRUE(rasterStandIns.begins.empty());
        EXPECT_TRUE(rasterStandIns.extends.empty());
        EXPECT_EQ(w[0], 0xFEu);
        if (k.registerWords == 12) {
            EXPECT_EQ(Words(w.begin() + 2, w.begin() + 12),
                      (Words{0x03FE8071, 0x04000000, 0, 0x08000000, 0, 0, 0, 0x40000000, 0, 0}));
        }
        const uint32_t* block = w.data() + k.registerWords;
        EXPECT_EQ(Words(block, block + 9),
                  (Words{0, 0, 0x10000, 0x20000, 0, 0x10000, 4, 0x16041, 0x20}));
        EXPECT_EQ(block[9], floatWord(0.0625f));  // S start
        EXPECT_EQ(block[10], floatWord(0.0f));    // S X gradient
        EXPECT_EQ(block[11], floatWord(0.125f));  // S long-edge gradient
        EXPECT_EQ(block[15], floatWord(1.0f));    // Q start
        EXPECT_EQ(block[18], floatWord(0.125f));  // S Y gradient
        EXPECT_EQ(Words(block + 21, block + 25), (Words{1, 0x70000, 0xFFFE0000, 4}));
    }
}

// The Y gradients turn with the area's sign, as the X gradients do.
TEST_F(TexturedTest, KernelBlockYGradientFollowsTheOrientation)
{
    VertexRecord* a = tex(0, 0, 0, 0.0f);
    VertexRecord* b = tex(1, -8, 4, 0.5f);
    VertexRecord* c = tex(2, 0, 8, 1.0f);
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_TexturedFilter_K2, a, b, c);
    const Words w = words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[12 + 10], floatWord(0.0f));
    EXPECT_EQ(w[12 + 18], floatWord(-0.125f));
}

// Without a lower half to continue with, word 21 is 0 and the three words behind it are left
// as they were; a horizontal top edge puts the lower half itself in the walk words.
TEST_F(TexturedTest, KernelBlockOfOneHalf)
{
    buffer.fill(0xDEADBEEF);
    VertexRecord* a = tex(0, 0, 0, 0);
    VertexRecord* b = tex(1, 8, 8, 0);
    VertexRecord* c = tex(2, 0, 8, 0);
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_Textured_K1, a, b, c);
    Words w = words();
    ASSERT_EQ(w.size(), 27u);
    EXPECT_EQ(w[2 + 6], 8u);
    EXPECT_EQ(Words(w.begin() + 2 + 21, w.end()), (Words{0, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF}));

    clearWords();
    a = tex(0, 0, 0, 0);
    b = tex(1, 8, 0, 0);
    c = tex(2, 0, 8, 0);
    draw(__ZIRCASetupTriangle_TexturedFilter_K2, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(Words(w.begin() + 12, w.begin() + 21),
              (Words{0, 0, 0x78000, 0xFFFF0000, 0, 0x10000, 8, 0x16041, 0x20}));
    EXPECT_EQ(w[12 + 21], 0u);
}

// Chip type 1 sends the homogeneous coordinates as they are and the stored fog factors, linear
// fog or not, without asking the fog procedure.
TEST_F(TexturedTest, ChipType1SendsRawValuesAndStoredFog)
{
    ctx->state.enables.fog = 1;
    ctx->state.fogState.mode = GL_LINEAR;
    VertexRecord* a = tex(0, 0, 0, 1000.0f);
    VertexRecord* b = tex(1, 8, 4, 1000.0f);
    VertexRecord* c = tex(2, 0, 8, 1000.0f);
    a->fog = -0.5f;
    b->fog = 0.5f;
    c->fog = 1.5f;
    fogCalls.clear();
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_Textured_K1, a, b, c);
    const Words w = words();
    ASSERT_EQ(w.size(), 6u + 25u);
    EXPECT_TRUE(fogCalls.empty());
    // Start -0.5 + 0.25 x 0.5, 0.25 per scanline.
    EXPECT_EQ(Words(w.begin() + 2, w.begin() + 6), (Words{0x007080D0, 0xFFE80000, 0, 0x100000}));
    EXPECT_EQ(w[6 + 9], floatWord(1000.0f));
    EXPECT_EQ(rasterStandIns.pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{6, 25}}));
}

TEST_F(TexturedTest, TrianglesWithoutAreaOrScanlineSendNothing)
{
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        clearWords();
        VertexRecord* a = tex(0, 0, 0, 0);
        VertexRecord* b = tex(1, 4, 4, 0);
        VertexRecord* c = tex(2, 8, 8, 0);
        draw(m.proc, a, b, c);  // on one line
        a = tex(0, 0, 10.6f, 0);
        b = tex(1, 8, 10.8f, 0);
        c = tex(2, 3, 11.4f, 0);
        draw(m.proc, a, b, c);  // between two scanline centres
        EXPECT_TRUE(words().empty());
        EXPECT_TRUE(rasterStandIns.begins.empty());
        EXPECT_TRUE(rasterStandIns.pairs.empty());
    }
}

// The board finishes each block of a paired sub-buffer as the kernel driver would: two
// triangles in one sub-buffer as two run pairs fill their rows.
class TexturedBoardTest : public RasterBoardTest {};

TEST_F(TexturedBoardTest, KernelBlocksDrawTheirTriangles)
{
    ctx->state.shadeModel = GL_FLAT;
    shadow->generalMode = 0x20;
    boardWriteRegister(board, 252, 0);
    std::vector<uint16_t> runs;
    for (int i = 0; i < 2; ++i) {
        const float x = 8.0f + 20.0f * float(i);
        VertexRecord* a = at(3 * i + 0, x, 0, 0.5f, green);
        VertexRecord* b = at(3 * i + 1, x + 8, 4, 0.5f, green);
        VertexRecord* c = at(3 * i + 2, x, 8, 0.5f, green);
        ctx->pipe.provokingVertex = c;
        draw(i == 0 ? __ZIRCASetupTriangle_Textured_K1 : __ZIRCASetupTriangle_TexturedFilter_K2, a,
             b, c);
    }
    for (const auto& [registerWords, blockWords] : rasterStandIns.pairs) {
        runs.push_back(static_cast<uint16_t>(registerWords));
        runs.push_back(static_cast<uint16_t>(blockWords));
    }
    const Words w = words();
    ASSERT_TRUE(boardRunSubBuffer(board, w.data(), static_cast<uint32_t>(w.size()), 777,
                                  runs.data(), static_cast<uint32_t>(runs.size())));
    const int counts[8] = {1, 3, 5, 7, 7, 5, 3, 1};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rowCount(y), 2 * counts[y]) << "row " << y;
    EXPECT_EQ(rowCount(8), 0);
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 10, 4), (BoardColor{0, 255, 0, 255}));
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 30, 4), (BoardColor{0, 255, 0, 255}));
}

}  // namespace

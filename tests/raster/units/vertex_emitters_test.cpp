// The vertex-data emitters: every member's words for a few vertex counts against the format table,
// and the cases that need a closer look (the flat colour, the stipple packets, the texture forms
// of the chip types, a moved write pointer).
#include <vector>

#include "raster/vertex_emitters.h"
#include "raster_fixture.h"

namespace {

struct Row {
    uint32_t words;
    uint32_t format;
    VertexEmitProc plain;
    VertexEmitProc stipple;  // null where the member has no stipple copy
};

// The format table: words per vertex, format word, the member and its stipple copy.
const Row formatTable[64] = {
    {2, 0x6000, &__ZIRCAV3KXEmit_Flat_NoTex, &__ZIRCAV3KXEmit_Flat_NoTex_Stipple},
    {3, 0x6800, &__ZIRCAV3KXEmit_Packed_NoTex, nullptr},
    {5, 0x61C0, &__ZIRCAV3KXEmit_RGB_NoTex, &__ZIRCAV3KXEmit_RGB_NoTex_Stipple},
    {6, 0x63C0, &__ZIRCAV3KXEmit_RGBA_NoTex, &__ZIRCAV3KXEmit_RGBA_NoTex_Stipple},
    {3, 0xE000, &__ZIRCAV3KXEmit_Flat_NoTex_Depth, &__ZIRCAV3KXEmit_Flat_NoTex_Depth_Stipple},
    {4, 0xE800, &__ZIRCAV3KXEmit_Packed_NoTex_Depth, nullptr},
    {6, 0xE1C0, &__ZIRCAV3KXEmit_RGB_NoTex_Depth, &__ZIRCAV3KXEmit_RGB_NoTex_Depth_Stipple},
    {7, 0xE3C0, &__ZIRCAV3KXEmit_RGBA_NoTex_Depth, &__ZIRCAV3KXEmit_RGBA_NoTex_Depth_Stipple},
    {3, 0x7000, &__ZIRCAV3KXEmit_Flat_NoTex_Fog, &__ZIRCAV3KXEmit_Flat_NoTex_Fog_Stipple},
    {4, 0x7800, &__ZIRCAV3KXEmit_Packed_NoTex_Fog, nullptr},
    {6, 0x71C0, &__ZIRCAV3KXEmit_RGB_NoTex_Fog, &__ZIRCAV3KXEmit_RGB_NoTex_Fog_Stipple},
    {7, 0x73C0, &__ZIRCAV3KXEmit_RGBA_NoTex_Fog, &__ZIRCAV3KXEmit_RGBA_NoTex_Fog_Stipple},
    {4, 0xF000, &__ZIRCAV3KXEmit_Flat_NoTex_Fog_Depth,
     &__ZIRCAV3KXEmit_Flat_NoTex_Fog_Depth_Stipple},
    {5, 0xF800, &__ZIRCAV3KXEmit_Packed_NoTex_Fog_Depth, nullptr},
    {7, 0xF1C0, &__ZIRCAV3KXEmit_RGB_NoTex_Fog_Depth, &__ZIRCAV3KXEmit_RGB_NoTex_Fog_Depth_Stipple},
    {8, 0xF3C0, &__ZIRCAV3KXEmit_RGBA_NoTex_Fog_Depth,
     &__ZIRCAV3KXEmit_RGBA_NoTex_Fog_Depth_Stipple},
    {5, 0x6007, &__ZIRCAV3KXEmit_Flat_T0, &__ZIRCAV3KXEmit_Flat_T0_Stipple},
    {6, 0x6807, &__ZIRCAV3KXEmit_Packed_T0, nullptr},
    {8, 0x61C7, &__ZIRCAV3KXEmit_RGB_T0, &__ZIRCAV3KXEmit_RGB_T0_Stipple},
    {9, 0x63C7, &__ZIRCAV3KXEmit_RGBA_T0, &__ZIRCAV3KXEmit_RGBA_T0_Stipple},
    {6, 0xE007, &__ZIRCAV3KXEmit_Flat_T0_Depth, &__ZIRCAV3KXEmit_Flat_T0_Depth_Stipple},
    {7, 0xE807, &__ZIRCAV3KXEmit_Packed_T0_Depth, nullptr},
    {9, 0xE1C7, &__ZIRCAV3KXEmit_RGB_T0_Depth, &__ZIRCAV3KXEmit_RGB_T0_Depth_Stipple},
    {10, 0xE3C7, &__ZIRCAV3KXEmit_RGBA_T0_Depth, &__ZIRCAV3KXEmit_RGBA_T0_Depth_Stipple},
    {6, 0x7007, &__ZIRCAV3KXEmit_Flat_T0_Fog, &__ZIRCAV3KXEmit_Flat_T0_Fog_Stipple},
    {7, 0x7807, &__ZIRCAV3KXEmit_Packed_T0_Fog, nullptr},
    {9, 0x71C7, &__ZIRCAV3KXEmit_RGB_T0_Fog, &__ZIRCAV3KXEmit_RGB_T0_Fog_Stipple},
    {10, 0x73C7, &__ZIRCAV3KXEmit_RGBA_T0_Fog, &__ZIRCAV3KXEmit_RGBA_T0_Fog_Stipple},
    {7, 0xF007, &__ZIRCAV3KXEmit_Flat_T0_Fog_Depth, &__ZIRCAV3KXEmit_Flat_T0_Fog_Depth_Stipple},
    {8, 0xF807, &__ZIRCAV3KXEmit_Packed_T0_Fog_Depth, nullptr},
    {10, 0xF1C7, &__ZIRCAV3KXEmit_RGB_T0_Fog_Depth, &__ZIRCAV3KXEmit_RGB_T0_Fog_Depth_Stipple},
    {11, 0xF3C7, &__ZIRCAV3KXEmit_RGBA_T0_Fog_Depth, &__ZIRCAV3KXEmit_RGBA_T0_Fog_Depth_Stipple},
    {5, 0x6038, &__ZIRCAV3KXEmit_Flat_T1, &__ZIRCAV3KXEmit_Flat_T1_Stipple},
    {6, 0x6838, &__ZIRCAV3KXEmit_Packed_T1, nullptr},
    {8, 0x61F8, &__ZIRCAV3KXEmit_RGB_T1, &__ZIRCAV3KXEmit_RGB_T1_Stipple},
    {9, 0x63F8, &__ZIRCAV3KXEmit_RGBA_T1, &__ZIRCAV3KXEmit_RGBA_T1_Stipple},
    {6, 0xE038, &__ZIRCAV3KXEmit_Flat_T1_Depth, &__ZIRCAV3KXEmit_Flat_T1_Depth_Stipple},
    {7, 0xE838, &__ZIRCAV3KXEmit_Packed_T1_Depth, nullptr},
    {9, 0xE1F8, &__ZIRCAV3KXEmit_RGB_T1_Depth, &__ZIRCAV3KXEmit_RGB_T1_Depth_Stipple},
    {10, 0xE3F8, &__ZIRCAV3KXEmit_RGBA_T1_Depth, &__ZIRCAV3KXEmit_RGBA_T1_Depth_Stipple},
    {6, 0x7038, &__ZIRCAV3KXEmit_Flat_T1_Fog, &__ZIRCAV3KXEmit_Flat_T1_Fog_Stipple},
    {7, 0x7838, &__ZIRCAV3KXEmit_Packed_T1_Fog, nullptr},
    {9, 0x71F8, &__ZIRCAV3KXEmit_RGB_T1_Fog, &__ZIRCAV3KXEmit_RGB_T1_Fog_Stipple},
    {10, 0x73F8, &__ZIRCAV3KXEmit_RGBA_T1_Fog, &__ZIRCAV3KXEmit_RGBA_T1_Fog_Stipple},
    {7, 0xF038, &__ZIRCAV3KXEmit_Flat_T1_Fog_Depth, &__ZIRCAV3KXEmit_Flat_T1_Fog_Depth_Stipple},
    {8, 0xF838, &__ZIRCAV3KXEmit_Packed_T1_Fog_Depth, nullptr},
    {10, 0xF1F8, &__ZIRCAV3KXEmit_RGB_T1_Fog_Depth, &__ZIRCAV3KXEmit_RGB_T1_Fog_Depth_Stipple},
    {11, 0xF3F8, &__ZIRCAV3KXEmit_RGBA_T1_Fog_Depth, &__ZIRCAV3KXEmit_RGBA_T1_Fog_Depth_Stipple},
    {8, 0x603F, &__ZIRCAV3KXEmit_Flat_T01, &__ZIRCAV3KXEmit_Flat_T01_Stipple},
    {9, 0x683F, &__ZIRCAV3KXEmit_Packed_T01, nullptr},
    {11, 0x61FF, &__ZIRCAV3KXEmit_RGB_T01, &__ZIRCAV3KXEmit_RGB_T01_Stipple},
    {12, 0x63FF, &__ZIRCAV3KXEmit_RGBA_T01, &__ZIRCAV3KXEmit_RGBA_T01_Stipple},
    {9, 0xE03F, &__ZIRCAV3KXEmit_Flat_T01_Depth, &__ZIRCAV3KXEmit_Flat_T01_Depth_Stipple},
    {10, 0xE83F, &__ZIRCAV3KXEmit_Packed_T01_Depth, nullptr},
    {12, 0xE1FF, &__ZIRCAV3KXEmit_RGB_T01_Depth, &__ZIRCAV3KXEmit_RGB_T01_Depth_Stipple},
    {13, 0xE3FF, &__ZIRCAV3KXEmit_RGBA_T01_Depth, &__ZIRCAV3KXEmit_RGBA_T01_Depth_Stipple},
    {9, 0x703F, &__ZIRCAV3KXEmit_Flat_T01_Fog, &__ZIRCAV3KXEmit_Flat_T01_Fog_Stipple},
    {10, 0x783F, &__ZIRCAV3KXEmit_Packed_T01_Fog, nullptr},
    {12, 0x71FF, &__ZIRCAV3KXEmit_RGB_T01_Fog, &__ZIRCAV3KXEmit_RGB_T01_Fog_Stipple},
    {13, 0x73FF, &__ZIRCAV3KXEmit_RGBA_T01_Fog, &__ZIRCAV3KXEmit_RGBA_T01_Fog_Stipple},
    {10, 0xF03F, &__ZIRCAV3KXEmit_Flat_T01_Fog_Depth, &__ZIRCAV3KXEmit_Flat_T01_Fog_Depth_Stipple},
    {11, 0xF83F, &__ZIRCAV3KXEmit_Packed_T01_Fog_Depth, nullptr},
    {13, 0xF1FF, &__ZIRCAV3KXEmit_RGB_T01_Fog_Depth, &__ZIRCAV3KXEmit_RGB_T01_Fog_Depth_Stipple},
    {14, 0xF3FF, &__ZIRCAV3KXEmit_RGBA_T01_Fog_Depth, &__ZIRCAV3KXEmit_RGBA_T01_Fog_Depth_Stipple},
};

int packerCalls = 0;
uint32_t countingPacker(float r, float g, float b, float a)
{
    ++packerCalls;
    return __ZIRCAPackColorRGBA(r, g, b, a);
}

class VertexEmitters : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        packerCalls = 0;
        ctx->life.chipType = ChipV3KX;
        ctx->procs.packColorProc = countingPacker;
        ctx->pipe.v3kxPrimitiveKind = 1773;
        ctx->pipe.compositeIsAffine = 1;
        shadow->renderControl = 0x10006;
        for (int i = 0; i < 16; ++i) {
            VertexRecord& v = records[i];
            const float f = static_cast<float>(i);
            v.window[0] = 10 + f;
            v.window[1] = 20 + f;
            v.window[2] = 0.25f + f / 64;
            v.frontColor[0] = f / 16;
            v.frontColor[1] = 1 - f / 16;
            v.frontColor[2] = 0.5f;
            v.frontColor[3] = 0.75f;
            v.fog = f / 32;
            v.invW = 0.25f;
            for (int u = 0; u < 2; ++u) {
                v.texCoord[u][0] = 0.5f + f + 4 * u;
                v.texCoord[u][1] = 1.5f + f + 4 * u;
                v.texCoord[u][2] = 99;  // r is never sent
                v.texCoord[u][3] = 3 + f + 4 * u;
            }
        }
    }

    // The word that format bit `bit` of a vertex stands for, in an affine batch on chip type 10.
    static uint32_t wordOf(uint32_t bit, const VertexRecord& v)
    {
        const float* c = v.color;
        switch (bit) {
        case 0:
        case 1:
        case 3:
        case 4:
            return floatWord(v.texCoord[bit / 3][bit % 3]);
        case 2:
        case 5:
            return floatWord(v.texCoord[bit / 3][3]);
        case 6:
        case 7:
        case 8:
        case 9:
            return floatWord(c[bit - 6]);
        case 11:
            return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
        case 12:
            return floatWord(v.fog);
        case 13:
        case 14:
        case 15:
            return floatWord(v.window[bit - 13]);
        default:
            ADD_FAILURE() << "format bit " << bit << " is never set";
            return 0;
        }
    }
    static void putVertexWords(std::vector<uint32_t>& out, uint32_t format, const VertexRecord& v)
    {
        for (uint32_t bit = 0; bit < 16; ++bit)
            if (format >> bit & 1)
                out.push_back(wordOf(bit, v));
    }

    // The words a member of the row sends for vertex 0 at `first` and vertices 1.. from `next`.
    std::vector<uint32_t> expected(const Row& row, bool stipple, const VertexRecord* first,
                                   const VertexRecord* next, uint32_t n) const
    {
        const bool flat = (row.format & 0x0BC0) == 0;
        auto vertex = [&](uint32_t i) -> const VertexRecord& {
            return i == 0 ? *first : next[i - 1];
        };
        std::vector<uint32_t> out;
        if (stipple)
            out.insert(out.end(), {1780, 0x10006 | 4});
        if (flat) {
            const float* c = first->color;
            out.insert(out.end(), {253, __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3])});
        }
        out.insert(out.end(), {1773, 0});
        const uint32_t firstPacket = stipple ? 2 : n;
        out.push_back(((firstPacket * row.words - 1) << 16) | 0x6FD);
        for (uint32_t i = 0; i < firstPacket; ++i)
            putVertexWords(out, row.format, vertex(i));
        if (stipple && n > 2) {
            out.insert(out.end(), {1780, 0x10006 & ~4u, (((n - 2) * row.words - 1) << 16) | 0x6FD});
            for (uint32_t i = 2; i < n; ++i)
                putVertexWords(out, row.format, vertex(i));
        }
        return out;
    }
};

// Each member with 2, 3 and 5 vertices, the first vertex apart from the others: one reservation of
// exactly the words written, the flat colour, the primitive start, the packets and every word of
// every vertex in format order.
TEST_F(VertexEmitters, EveryMemberSendsItsRowOfTheFormatTable)
{
    for (uint32_t index = 0; index < 64; ++index) {
        const Row& row = formatTable[index];
        ASSERT_EQ(v3kxEmitters[index], row.plain) << "row " << index;
        ASSERT_EQ(v3kxStippleEmitters[index], row.stipple) << "row " << index;
        EXPECT_EQ(vertexDataFormatAt(index).words, row.words) << "row " << index;
        EXPECT_EQ(vertexDataFormatAt(index).format, row.format) << "row " << index;
        for (const bool stipple : {false, true}) {
            const VertexEmitProc member = stipple ? row.stipple : row.plain;
            if (member == nullptr)
                continue;
            for (const uint32_t n : {2u, 3u, 5u}) {
                SCOPED_TRACE(testing::Message() << "row " << index << (stipple ? " stipple" : "")
                                                << ", " << n << " vertices");
                clearWords();
                shadow->renderControl = 0x10006;
                member(ctx.get(), &records[10], &records[1], static_cast<int32_t>(n));
                const std::vector<uint32_t> want =
                    expected(row, stipple, &records[10], &records[1], n);
                EXPECT_EQ(words(), want);
                ASSERT_EQ(rasterStandIns.reservations.size(), 1u);
                EXPECT_EQ(rasterStandIns.reservations[0],
                          std::make_pair(999u, static_cast<uint32_t>(want.size())));
            }
        }
    }
}

// The examples worked out by hand.
TEST_F(VertexEmitters, RgbaMemberOfThreeVerticesIsTwentyOneWords)
{
    __ZIRCAV3KXEmit_RGBA_NoTex(ctx.get(), &records[0], &records[1], 3);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 21u);
    EXPECT_EQ(w[0], 1773u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(w[2], 0x001106FDu);
    EXPECT_EQ(w[3 + 6 + 4], floatWord(11.0f));  // X of the second vertex
}

TEST_F(VertexEmitters, FlatMemberSendsTheFirstColourOnceForTheCall)
{
    records[0].frontColor[0] = 1.0f;
    records[0].frontColor[1] = 0.0f;
    records[0].frontColor[2] = 0.0f;
    records[0].frontColor[3] = 1.0f;
    __ZIRCAV3KXEmit_Flat_NoTex(ctx.get(), &records[0], &records[1], 3);
    EXPECT_EQ(words(), (std::vector<uint32_t>{253, 0xFF0000FF, 1773, 0, 0x000506FD, floatWord(10),
                                              floatWord(20), floatWord(11), floatWord(21),
                                              floatWord(12), floatWord(22)}));
    EXPECT_EQ(packerCalls, 1);
}

TEST_F(VertexEmitters, PackedMemberPacksEveryVertex)
{
    __ZIRCAV3KXEmit_Packed_T0_Fog(ctx.get(), &records[0], &records[1], 4);
    EXPECT_EQ(packerCalls, 4);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 4u * 7 + 3);
    // S0 T0 Q0 P F X Y: the packed colour between the texture words and F.
    const float* c = records[2].color;
    EXPECT_EQ(w[3 + 2 * 7 + 3], __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]));
    EXPECT_EQ(w[3 + 2 * 7 + 4], floatWord(records[2].fog));
}

TEST_F(VertexEmitters, StippleCopyRestartsOnlyTheFirstSegment)
{
    __ZIRCAV3KXEmit_Flat_NoTex_Stipple(ctx.get(), &records[0], &records[1], 3);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 16u);
    EXPECT_EQ(w[0], 1780u);
    EXPECT_EQ(w[1], 0x10006u);
    EXPECT_EQ(w[2], 253u);
    EXPECT_EQ(w[6], 0x000306FDu);
    EXPECT_EQ(w[11], 1780u);
    EXPECT_EQ(w[12], 0x10002u);
    EXPECT_EQ(w[13], 0x000106FDu);
    EXPECT_EQ(shadow->renderControl, 0x10002u);

    // Two vertices: one packet, and the restart bit stays set.
    clearWords();
    __ZIRCAV3KXEmit_Flat_NoTex_Stipple(ctx.get(), &records[0], &records[1], 2);
    EXPECT_EQ(words().size(), 11u);
    EXPECT_EQ(shadow->renderControl, 0x10006u);
}

// S, T, Q of unit 0 for s = 0.5, t = 0.25, invW = 0.25 and q = 1 or 2.
TEST_F(VertexEmitters, TextureWordsFollowTheChipTypeAndTheBatch)
{
    struct Case {
        int32_t chip;
        uint8_t affine;
        float q;
        float s, t, w;
    } cases[] = {
        {ChipVestrane4, 0, 1.0f, 0.5f, 0.25f, 0.25f},   // s, t, 1/w
        {ChipVestrane4, 1, 2.0f, 0.25f, 0.125f, 0.5f},  // s/q, t/q, q/w, affine or not
        {ChipV3KX, 1, 2.0f, 0.5f, 0.25f, 2.0f},         // as stored
        {ChipV3KX, 0, 2.0f, 0.125f, 0.0625f, 0.5f},     // each times 1/w
        {ChipK5, 1, 1.0f, 0.5f, 0.25f, 1.0f},          {ChipK5, 0, 1.0f, 0.125f, 0.0625f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chip " << c.chip << " affine " << int(c.affine) << " q " << c.q);
        ctx->life.chipType = c.chip;
        ctx->pipe.compositeIsAffine = c.affine;
        records[0].texCoord[0][0] = 0.5f;
        records[0].texCoord[0][1] = 0.25f;
        records[0].texCoord[0][3] = c.q;
        clearWords();
        __ZIRCAV3KXEmit_RGB_T0(ctx.get(), &records[0], &records[1], 1);
        const std::vector<uint32_t> w = words();
        ASSERT_EQ(w.size(), 3u + 8);
        EXPECT_EQ(w[3], floatWord(c.s));
        EXPECT_EQ(w[4], floatWord(c.t));
        EXPECT_EQ(w[5], floatWord(c.w));
    }
}

// On chip type 12 the test of q is made per unit: unit 0 sends s, t, 1/w and unit 1 divides.
TEST_F(VertexEmitters, ChipType12TestsQForEachUnit)
{
    ctx->life.chipType = ChipVestrane4;
    VertexRecord& v = records[0];
    v.texCoord[0][0] = 0.5f, v.texCoord[0][1] = 0.25f, v.texCoord[0][3] = 1.0f;
    v.texCoord[1][0] = 3.0f, v.texCoord[1][1] = 1.0f, v.texCoord[1][3] = 4.0f;
    __ZIRCAV3KXEmit_RGB_T01_Fog_Depth(ctx.get(), &v, &records[1], 1);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 3u + 13);
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 3, w.begin() + 9),
              (std::vector<uint32_t>{floatWord(0.5f), floatWord(0.25f), floatWord(0.25f),
                                     floatWord(0.75f), floatWord(0.25f), floatWord(1.0f)}));
    EXPECT_EQ(w[9], floatWord(v.color[0]));
    EXPECT_EQ(w[12], floatWord(v.fog));
    EXPECT_EQ(w[15], floatWord(v.window[2]));
}

TEST_F(VertexEmitters, MovedBufferTakesEveryWordOfTheCall)
{
    uint32_t* moved = buffer.data() + 2048;
    rasterStandIns.moveOnNextReserve = moved;
    __ZIRCAV3KXEmit_RGB_NoTex_Depth_Stipple(ctx.get(), &records[0], &records[1], 4);
    EXPECT_EQ(buffer[0], 0u);
    EXPECT_EQ(moved[0], 1780u);
    EXPECT_EQ(ctx->dma.dmaWritePointer, moved + 4 * 6 + 5 + 3);
}

}  // namespace

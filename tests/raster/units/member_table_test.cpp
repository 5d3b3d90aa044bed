// The members of the untextured host set-up family against their table: the reservation, the
// words of a two-half triangle in the full and the long-edge reuse form, and what they send
// first and where their render command stands.
#include "raster_fixture.h"

namespace {

// full and reuse count a member's words without the four-word continue packet. run is the expected
// reservation, full + 4 in each row: 19 + 4 = 23 for Smooth.
struct MemberRow {
    const char* name;
    TriangleProc member;
    uint32_t full, reuse, run;
    uint32_t firstWord;
    uint32_t render;
};

// googletest prints a failing row through this operator, which it finds because it shares
// MemberRow's namespace.
std::ostream& operator<<(std::ostream& os, const MemberRow& r) { return os << r.name; }

class MemberTable : public RasterTest, public testing::WithParamInterface<MemberRow> {};

TEST_P(MemberTable, ReservesAndWritesTheWordsOfItsRow)
{
    const MemberRow& row = GetParam();
    // The middle vertex b is at y = 4, halfway from a to c, so neither half is empty and the
    // continue packet is needed. Colour, depth and fog differ between the vertices; alpha is
    // constant.
    VertexRecord* a = at(0, 8, 0, 0.25f, {1, 0, 0, 0.5f});
    VertexRecord* b = at(1, 16, 4, 0.5f, {0, 1, 0, 0.5f});
    VertexRecord* c = at(2, 8, 8, 0.75f, {0, 0, 1, 0.5f});
    a->fog = 1.0f;
    b->fog = 0.5f;
    c->fog = 0.0f;
    ctx->pipe.provokingVertex = c;
    // The full form goes first, so the reuse draw follows a triangle with the same long edge.
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reuse form" : "full form");
        clearWords();
        draw(row.member, a, b, c, reuse);
        const uint32_t first = reuse ? row.reuse : row.full;
        const std::vector<uint32_t> w = words();
        ASSERT_EQ(w.size(), first + 4);
        // The reservation is the same for both forms, sized for the full one; only the first of
        // the two extends shrinks with reuse.
        EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{row.run}));
        EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{first, 4}));
        // The reuse form sends the X gradients alone.
        const uint32_t firstWord = !reuse                        ? row.firstWord
                                   : row.firstWord == 0x01FF80F0 ? 0x009280F0u
                                   : row.firstWord == 0x0FFF80F0 ? 0x049280F0u
                                                                 : row.firstWord;
        // In a gradient header the upper half has one bit for each word that follows: 0x01FF
        // announces nine, 0x0092 three. The rows starting with 0xFE or 0xFC keep that word in both
        // forms.
        EXPECT_EQ(w[0], firstWord);
        // The continue packet closes the triangle, except for the host-fog bracket's last tag.
        const size_t end = row.firstWord == 0xFC ? w.size() - 2 : w.size();
        // For Smooth's 23 words the continue header is at index 19 and the render command at 18.
        // DepthFlatHostFog has 37 words, the last two its closing tag and value, so they are at 31
        // and 30.
        EXPECT_EQ(w[end - 4], 0x040C8000u);
        EXPECT_EQ(w[end - 5], row.render);
        if (row.firstWord == 0xFC) {
            EXPECT_EQ(w[w.size() - 2], 0xFCu);
            EXPECT_EQ(w[w.size() - 1], shadow->shading);
        }
    }
}

// The counts add up by feature, full/reuse: alpha 3/1, depth 7/3, fog 4/2. Host fog adds nothing
// to the smooth members but 15/15 to the flat one, and its render command lacks bit 0x4000.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberTable,
    testing::Values(
        MemberRow{"Smooth", __ZIRCASetupTriangle_Smooth, 19, 9, 23, 0x01FF80F0, 0x14041},
        MemberRow{"SmoothAlpha", __ZIRCASetupTriangle_Smooth_Alpha, 22, 10, 26, 0x0FFF80F0,
                  0x14041},
        MemberRow{"Flat", __ZIRCASetupTriangle_Flat, 11, 7, 15, 0xFE, 0x14041},
        MemberRow{"DepthSmooth", __ZIRCASetupTriangle_Depth_Smooth, 26, 12, 30, 0x01FF80F0,
                  0x14041},
        MemberRow{"DepthSmoothAlpha", __ZIRCASetupTriangle_Depth_Smooth_Alpha, 29, 13, 33,
                  0x0FFF80F0, 0x14041},
        MemberRow{"DepthSmoothFog", __ZIRCASetupTriangle_Depth_Smooth_Fog, 30, 14, 34, 0x01FF80F0,
                  0x14041},
        MemberRow{"DepthSmoothAlphaFog", __ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog, 33, 15, 37,
                  0x0FFF80F0, 0x14041},
        MemberRow{"DepthFlat", __ZIRCASetupTriangle_Depth_Flat, 18, 10, 22, 0xFE, 0x14041},
        MemberRow{"DepthFlatFog", __ZIRCASetupTriangle_Depth_Flat_Fog, 22, 12, 26, 0xFE, 0x14041},
        MemberRow{"DepthSmoothHostFog", __ZIRCASetupTriangle_Depth_Smooth_HostFog, 26, 12, 30,
                  0x01FF80F0, 0x10041},
        MemberRow{"DepthSmoothAlphaHostFog", __ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog, 29,
                  13, 33, 0x0FFF80F0, 0x10041},
        MemberRow{"DepthFlatHostFog", __ZIRCASetupTriangle_Depth_Flat_HostFog, 33, 25, 37, 0xFC,
                  0x10041}),
    [](const testing::TestParamInfo<MemberRow>& info) { return std::string(info.param.name); });

}  // namespace

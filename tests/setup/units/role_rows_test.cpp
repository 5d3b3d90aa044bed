// Every member of the strip, quad-strip, quad, polygon and fan roles against its row of the
// variant grid: which record each packet carries into which slot, the mask of every packet and
// its data words, the second unit's packet, where the flat colour stands and whose it is, the
// draw commands, and the words reserved by the role's count.
#include "setup_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

namespace {

using enum TextureUnits;
using enum ColourForm;
constexpr FogForm N = FogForm::None, C = FogForm::Chip, H = FogForm::Host;

// A row of the grid and what its members send, from the member tables: the main packet's mask,
// whether the second unit's packet comes first, and the draw-triangle command (before the bits
// of polygon smoothing and fast fill).
struct Row {
    const char* name;
    VertexFormat format;
    uint32_t mask;
    bool unit1;
    uint32_t command;
    bool fastFill;  // the command takes the fast-fill bits
};

constexpr Row rows[] = {
    {"Smooth", {None, Smooth, N}, 0x1CE0, false, 0x10041, true},
    {"Smooth_Fog", {None, Smooth, C}, 0x1EE0, false, 0x14041, false},
    {"SmoothAlpha", {None, SmoothAlpha, N}, 0x1DE0, false, 0x10041, true},
    {"SmoothAlpha_Fog", {None, SmoothAlpha, C}, 0x1FE0, false, 0x14041, false},
    {"Smooth_HostFog", {None, Smooth, H}, 0x1DE0, false, 0x10041, true},
    {"Flat", {None, Flat, N}, 0x1C00, false, 0x10041, true},
    {"Flat_Fog", {None, Flat, C}, 0x1E00, false, 0x14041, false},
    {"Flat_HostFog", {None, Flat, H}, 0x1DE0, false, 0x10041, true},
    {"Index", {None, Index, N}, 0x1C20, false, 0x10041, true},
    {"Index_Fog", {None, Index, C}, 0x1E20, false, 0x14041, false},
    {"IndexFlat", {None, IndexFlat, N}, 0x1C00, false, 0x10041, true},
    {"IndexFlat_Fog", {None, IndexFlat, C}, 0x1E00, false, 0x14041, false},
    {"T0_Smooth", {T0, Smooth, N}, 0x1CE7, false, 0x12041, false},
    {"T1_Smooth", {T1, Smooth, N}, 0x1CE0, true, 0x12041, false},
    {"T01_Smooth", {T01, Smooth, N}, 0x1CE7, true, 0x12041, false},
    {"T0_Smooth_Fog", {T0, Smooth, C}, 0x1EE7, false, 0x16041, false},
    {"T1_Smooth_Fog", {T1, Smooth, C}, 0x1EE0, true, 0x16041, false},
    {"T01_Smooth_Fog", {T01, Smooth, C}, 0x1EE7, true, 0x16041, false},
    {"T0_SmoothAlpha", {T0, SmoothAlpha, N}, 0x1DE7, false, 0x12041, false},
    {"T1_SmoothAlpha", {T1, SmoothAlpha, N}, 0x1DE0, true, 0x12041, false},
    {"T01_SmoothAlpha", {T01, SmoothAlpha, N}, 0x1DE7, true, 0x12041, false},
    {"T0_SmoothAlpha_Fog", {T0, SmoothAlpha, C}, 0x1FE7, false, 0x16041, false},
    {"T1_SmoothAlpha_Fog", {T1, SmoothAlpha, C}, 0x1FE0, true, 0x16041, false},
    {"T01_SmoothAlpha_Fog", {T01, SmoothAlpha, C}, 0x1FE7, true, 0x16041, false},
    {"T0_Flat", {T0, Flat, N}, 0x1C07, false, 0x12041, false},
    {"T1_Flat", {T1, Flat, N}, 0x1C00, true, 0x12041, false},
    {"T01_Flat", {T01, Flat, N}, 0x1C07, true, 0x12041, false},
    {"T0_Flat_Fog", {T0, Flat, C}, 0x1E07, false, 0x16041, false},
    {"T1_Flat_Fog", {T1, Flat, C}, 0x1E00, true, 0x16041, false},
    {"T01_Flat_Fog", {T01, Flat, C}, 0x1E07, true, 0x16041, false},
};

constexpr bool isFlat(const Row& r)
{
    return r.format.colour == Flat || r.format.colour == IndexFlat;
}
constexpr bool isHostFog(const Row& r) { return r.format.fog == H; }
// Words of one vertex: the main packet and the second unit's.
constexpr uint32_t vertexWords(const Row& r)
{
    return 1 + static_cast<uint32_t>(std::popcount(r.mask)) + (r.unit1 ? 4 : 0);
}

// Calls f.template operator()<format>(row) for every row.
template <typename F, size_t... I>
void eachRow(F&& f, std::index_sequence<I...>)
{
    (f.template operator()<rows[I].format>(rows[I]), ...);
}
template <typename F>
void eachRow(F&& f)
{
    eachRow(f, std::make_index_sequence<std::size(rows)>{});
}

// One thing the stream says: a vertex into a slot (the record it carries, found by its X, or -1
// for a colour-only packet), a second-unit packet, a constant colour, a draw command, or any
// other register word.
struct Event {
    enum Kind { Vertex, Unit1, Colour, Draw, Other } kind;
    uint32_t slot = 0;
    uint32_t mask = 0;
    int record = -1;
    uint32_t tag = 0, value = 0;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os)
{
    static const char* kinds[] = {"Vertex", "Unit1", "Colour", "Draw", "Other"};
    *os << kinds[e.kind] << "{slot " << e.slot << " mask " << std::hex << e.mask << std::dec
        << " record " << e.record << " tag " << std::hex << e.tag << " value " << e.value
        << std::dec << "}";
}

Event vertex(uint32_t slot, uint32_t mask, int record)
{
    return {Event::Vertex, slot, mask, record};
}
Event unit1(uint32_t slot) { return {Event::Unit1, slot}; }
Event colour(uint32_t tag, uint32_t value) { return {Event::Colour, 0, 0, -1, tag, value}; }
Event draw(uint32_t value) { return {Event::Draw, 0, 0, -1, 0x261, value}; }

class RoleRows : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        ctx->life.chipType = ChipK2;  // texture words as given in an affine batch
        ctx->pipe.batchColoursVary = 1;
        ctx->state.enables.depthTest = 1;
        for (int i = 0; i < 40; ++i) {
            records[i].fog = 0.5f + 0.0078125f * i;
            records[i].frontColor[3] = 0.25f + 0.015625f * i;
        }
    }

    // Reads the words back into events, checking the data words of every vertex packet against
    // the record it carries.
    std::vector<Event> events(const Row& r) const
    {
        std::vector<Event> out;
        const std::vector<uint32_t> w = words();
        size_t i = 0;
        while (i < w.size()) {
            const uint32_t head = w[i++];
            if ((head & 0x8000) == 0) {
                const uint32_t value = i < w.size() ? w[i++] : 0;
                if (head == 0x261)
                    out.push_back(draw(value));
                else if (head == 0xFE || head == 0xFD || head == 0x159)
                    out.push_back(colour(head, value));
                else
                    out.push_back({Event::Other, 0, 0, -1, head, value});
                continue;
            }
            const uint32_t group = (head & 0x7FF0) >> 4, mask = head >> 16;
            const std::vector<uint32_t> data(w.begin() + static_cast<long>(i),
                                             w.begin() + static_cast<long>(i) +
                                                 std::popcount(mask));
            i += static_cast<size_t>(std::popcount(mask));
            EXPECT_EQ(head & 0xF, 0u);
            if (group >= 0x20 && group <= 0x22) {
                EXPECT_EQ(mask, 0x7u);
                EXPECT_EQ(data, (std::vector<uint32_t>{floatWord(1.5f), floatWord(1.25f),
                                                       floatWord(1.0f)}));
                out.push_back(unit1(group - 0x20));
                continue;
            }
            EXPECT_TRUE(group >= 0x23 && group <= 0x25) << std::hex << head;
            int record = -1;
            if (mask & 0x400) {
                const size_t x = static_cast<size_t>(std::popcount(mask & 0x3FF));
                record = static_cast<int>(wordFloat(data.at(x)) - 4.0f);
                checkData(r, mask, data, records[record]);
            }
            out.push_back(vertex(group - 0x23, mask, record));
        }
        return out;
    }

    // The data words of a main packet in mask order: S, T, Q; the colour; F; X, Y, Z. The blended
    // colours of host fog have tests of their own.
    static void checkData(const Row& r, uint32_t mask, const std::vector<uint32_t>& data,
                          const VertexRecord& v)
    {
        std::vector<uint32_t> want;
        if (mask & 0x7)
            want.insert(want.end(), {floatWord(0.5f), floatWord(0.25f), floatWord(1.0f)});
        const bool blended = isHostFog(r);
        for (int k = 0; k < 4; ++k)
            if (mask & (0x20u << k))
                want.push_back(blended ? data.at(want.size()) : floatWord(v.color[k]));
        if (mask & 0x200)
            want.push_back(floatWord(v.fog));
        want.insert(want.end(), {floatWord(v.window[0]), floatWord(v.window[1])});
        if (mask & 0x1000)
            want.push_back(floatWord(v.window[2]));
        EXPECT_EQ(data, want) << std::hex << mask;
    }

    // The constant colour of record k as a flat member of the row sends it.
    Event flatColour(const Row& r, int k) const
    {
        const float* c = records[k].color;
        const uint32_t packed = r.format.colour == IndexFlat
                                    ? __ZIRCAPackIndex8(c[0])
                                    : __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
        return colour(0xFE, packed);
    }

    // A vertex of the row into a slot: the second unit's packet first where the row has one.
    static void load(std::vector<Event>& e, const Row& r, uint32_t slot, int record)
    {
        if (r.unit1)
            e.push_back(unit1(slot));
        e.push_back(vertex(slot, r.mask, record));
    }
    // The two kept slots of a flat host-fog triangle get the new colour alone.
    static void loadKeeping(std::vector<Event>& e, const Row& r, uint32_t slot, int record)
    {
        for (uint32_t s = 0; s < 3; ++s) {
            if (s == slot)
                load(e, r, s, record);
            else
                e.push_back(vertex(s, 0x01E0, -1));
        }
    }

    void expectCall(const Row& r, const std::vector<Event>& expected, uint32_t count)
    {
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{count});
        EXPECT_EQ(words().size(), count);
        std::vector<Event> got = events(r);
        // The flat host-fog bracket: tag 0xFC and the mode word before, the same after.
        if (isFlat(r) && isHostFog(r)) {
            ASSERT_GE(got.size(), 4u);
            EXPECT_EQ(got[0].tag, 0xFCu);
            EXPECT_EQ(got[1].tag, 0x260u);
            EXPECT_EQ(got[got.size() - 2].tag, 0xFCu);
            EXPECT_EQ(got[got.size() - 1].tag, 0x260u);
            got = std::vector<Event>(got.begin() + 2, got.end() - 2);
        }
        EXPECT_THAT(got, testing::ElementsAreArray(expected));
    }

    void restart()
    {
        setupStandIns.reservations.clear();
        ctx->dma.dmaWritePointer = buffer.data();
    }
};

// Record k goes into slot k mod 3; a flat triangle takes the colour of the record that completes
// it, a flat quad strip's that of the last record of its quad (r | 1).
TEST_F(RoleRows, StripsAndQuadStripsOfEveryRow)
{
    eachRow([&]<VertexFormat F>(const Row& r) {
        SCOPED_TRACE(r.name);
        for (const bool quadStrip : {false, true}) {
            if (quadStrip && !isFlat(r))
                continue;
            SCOPED_TRACE(quadStrip ? "QuadStrip" : "TriangleStrip");
            const int first = 1, n = 6;  // a run that starts inside a quad
            auto colourRecord = [&](int completing) {
                return quadStrip ? completing | 1 : completing;
            };
            const bool alternates = !quadStrip && r.format == VertexFormat{None, Smooth, N};
            const bool alternatesAlpha =
                !quadStrip && r.format == VertexFormat{None, SmoothAlpha, N};
            std::vector<Event> e;
            for (int k = 0; k < n; ++k) {
                const int record = first + k;
                if (k >= 3 && isFlat(r) && isHostFog(r))
                    loadKeeping(e, r, static_cast<uint32_t>(k % 3), record);
                else
                    load(e, r, static_cast<uint32_t>(k % 3), record);
                if (k < 2)
                    continue;
                if (isFlat(r) && !isHostFog(r))
                    e.push_back(flatColour(r, colourRecord(record)));
                const bool odd = (k - 2) % 2 == 1;
                e.push_back(
                    draw(r.command | ((alternates || alternatesAlpha) && odd ? 0x80000 : 0)));
            }
            const uint32_t P = vertexWords(r);
            const uint32_t count = isFlat(r) && isHostFog(r) ? 20 * n - 26
                                   : isFlat(r)               ? n * (P + 4) - 8
                                                             : n * (P + 2) - 4;
            restart();
            if (quadStrip) {
                if constexpr (F.flat())
                    __ZIRCAVindoQuadStrip<F>(ctx.get(), records + first, n);
            } else {
                __ZIRCAVindoTriangleStrip<F>(ctx.get(), records + first, n);
            }
            expectCall(r, e, count);
        }
    });
}

// Each quad loads V0, V1, V2, draws, loads its fourth vertex into V1 and draws again; a flat quad
// sends its fourth vertex's colour once, before the first command.
TEST_F(RoleRows, QuadsOfEveryRow)
{
    eachRow([&]<VertexFormat F>(const Row& r) {
        SCOPED_TRACE(r.name);
        std::vector<Event> e;
        for (int q = 0; q < 2; ++q) {
            const int a = 4 * q;
            load(e, r, 0, a);
            load(e, r, 1, a + 1);
            load(e, r, 2, a + 2);
            if (isFlat(r) && !isHostFog(r))
                e.push_back(flatColour(r, a + 3));
            e.push_back(draw(r.command));
            load(e, r, 1, a + 3);
            e.push_back(draw(r.command));
        }
        const uint32_t P = vertexWords(r);
        const uint32_t count = 2 * (4 * P + (isFlat(r) && !isHostFog(r) ? 6 : 4)) +
                               (isFlat(r) && isHostFog(r) ? 8 : 0);
        restart();
        __ZIRCAVindoQuads<F>(ctx.get(), records, 9);  // the ninth record is left over
        expectCall(r, e, count);
    });
}

// Vertex 0 once into V0, the rim into V1 and V2 by turns. A flat polygon is vertex 0's colour,
// sent once (straight after V0 in the plain Flat member only); a flat fan triangle is its newest
// rim vertex's colour, sent for every triangle.
TEST_F(RoleRows, PolygonsAndFansOfEveryRow)
{
    eachRow([&]<VertexFormat F>(const Row& r) {
        SCOPED_TRACE(r.name);
        for (const bool fan : {false, true}) {
            if (fan && !isFlat(r))
                continue;
            SCOPED_TRACE(fan ? "TriangleFan" : "Polygon");
            const int hub = 0, rim = 5, n = 6;  // the rim need not follow the hub
            const bool colourAfterHub = !fan && r.format == VertexFormat{None, Flat, N};
            std::vector<Event> e;
            load(e, r, 0, hub);
            if (colourAfterHub)
                e.push_back(flatColour(r, hub));
            load(e, r, 1, rim);
            load(e, r, 2, rim + 1);
            if (isFlat(r) && !isHostFog(r) && !colourAfterHub)
                e.push_back(flatColour(r, fan ? rim + 1 : hub));
            e.push_back(draw(r.command));
            for (int k = 2; k <= n - 2; ++k) {
                const uint32_t slot = k % 2 == 0 ? 1 : 2;
                if (fan && isHostFog(r))
                    loadKeeping(e, r, slot, rim + k);
                else
                    load(e, r, slot, rim + k);
                if (fan && !isHostFog(r))
                    e.push_back(flatColour(r, rim + k));
                e.push_back(draw(r.command));
            }
            const uint32_t P = vertexWords(r);
            uint32_t count = n * (P + 2) - 4;
            if (fan)
                count = isHostFog(r) ? 20 * n - 26 : n * (P + 4) - 8;
            else if (isFlat(r))
                count = isHostFog(r) ? 10 * n + 4 : n * (P + 2) - 2;
            restart();
            if (fan) {
                if constexpr (F.flat())
                    __ZIRCAVindoTriangleFan<F>(ctx.get(), records + hub, records + rim, n);
            } else {
                __ZIRCAVindoPolygon<F>(ctx.get(), records + hub, records + rim, n);
            }
            expectCall(r, e, count);
        }
    });
}

// On chip type 6 every call of every role opens with tag 0x188 and 0 and reserves two words
// more; in fast-fill mode the commands of the untextured members without chip fog carry 8, and
// the flat RGBA colours go to the fill register.
TEST_F(RoleRows, LeadInAndFastFillOfEveryRow)
{
    eachRow([&]<VertexFormat F>(const Row& r) {
        SCOPED_TRACE(r.name);
        auto check = [&](const char* role, uint32_t plainWords, auto call) {
            SCOPED_TRACE(role);
            ctx->life.chipType = ChipK3;
            ctx->pipe.fastFillMode = 8;
            restart();
            call();
            ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{plainWords + 2});
            const std::vector<uint32_t> w = words();
            ASSERT_EQ(w.size(), plainWords + 2);
            EXPECT_EQ(w[0], 0x188u);
            EXPECT_EQ(w[1], 0u);
            for (const Event& ev : events(r)) {
                if (ev.kind == Event::Draw) {
                    EXPECT_EQ(ev.value & ~0x80000u,
                              r.command | (r.fastFill ? 8 : 0));  // strips alternate
                }
                if (ev.kind == Event::Colour) {
                    EXPECT_EQ(ev.tag, r.format.colour == Flat ? 0x159u : 0xFEu);
                }
            }
            ctx->life.chipType = ChipK2;
            ctx->pipe.fastFillMode = 0;
        };
        const uint32_t P = vertexWords(r);
        const bool flat = isFlat(r), host = isHostFog(r);
        check("TriangleStrip",
              flat && host ? 20 * 4 - 26
              : flat       ? 4 * (P + 4) - 8
                           : 4 * (P + 2) - 4,
              [&] { __ZIRCAVindoTriangleStrip<F>(ctx.get(), records, 4); });
        check("Quads", 4 * P + (flat && !host ? 6 : 4) + (flat && host ? 8 : 0),
              [&] { __ZIRCAVindoQuads<F>(ctx.get(), records, 4); });
        check("Polygon", flat ? (host ? 10 * 4 + 4 : 4 * (P + 2) - 2) : 4 * (P + 2) - 4,
              [&] { __ZIRCAVindoPolygon<F>(ctx.get(), records, records + 1, 4); });
        if constexpr (F.flat()) {
            check("QuadStrip", host ? 20 * 4 - 26 : 4 * (P + 4) - 8,
                  [&] { __ZIRCAVindoQuadStrip<F>(ctx.get(), records, 4); });
            check("TriangleFan", host ? 20 * 4 - 26 : 4 * (P + 4) - 8,
                  [&] { __ZIRCAVindoTriangleFan<F>(ctx.get(), records, records + 1, 4); });
        }
    });
}

}  // namespace

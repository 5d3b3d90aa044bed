// Decomposition of primitives into independent triangles on the host, for the states that need
// work per triangle (texturing with fog, and the texture bias on repeating coordinates). While a
// primitive is decomposed the coprocessor sees one GL_TRIANGLES primitive: the host catchers
// store each vertex with the current attributes into a ring of vertex slots, and whenever a slot
// completes a triangle or a quad a processor writes its vertices as full vertex packets.
#include "coproc/orbex_decomposition.h"

#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "platform/float_convert.h"

using namespace orbex;

namespace {

// Bits of decompositionHeader beyond the group-0x30 header.
constexpr uint32_t HeaderStart = 0x8000;
constexpr uint32_t HeaderLongTexCoord = 0x2;  // a three- or four-component texture coordinate
constexpr uint32_t HeaderNormal = NormalMask << 16;
constexpr uint32_t HeaderColor = Color4Mask << 16;
constexpr uint32_t HeaderTexCoord = TexCoord2Mask << 16;
constexpr uint32_t HeaderVertex3 = Vertex3Mask << 16;
constexpr uint32_t HeaderVertex4 = Vertex4Mask << 16;
constexpr uint32_t HeaderVertexBits = (Vertex2Mask | Vertex3Mask | Vertex4Mask) << 16;

// ---- The slot records ----

struct SlotStart {
    // Bit 0 makes catchVertex run decompositionProc once the slot is filled, bit 1
    // decompositionProcAlt; with 0 the vertex is only stored.
    uint32_t procFlags;
    // ANDed with the vertex's own edge flag when its block is written, so 0 hides the edge that
    // starts at this vertex.
    uint32_t edgeMask;
    // Index of the slot that takes the following vertex. The opening slots of a strip lead into a
    // ring and are not met again: a quad strip fills 0, 1, 2, 3, 4, 5, then 2, 3, 4, 5 over and
    // over.
    uint8_t next;
};

// Quad strips 0-5, triangle strips 6-11, polygons 12-15, fans 16-19, quads 20-23, triangles
// 24-26. The rings have even length, so that a strip slot's flag matches the parity of the
// triangle it completes.
constexpr SlotStart slotStarts[decompositionStateCount] = {
    {0, 1, 1},  {0, 1, 2},  {0, 1, 3},  {1, 1, 4},  {0, 1, 5},  {1, 1, 2},  {0, 1, 7},
    {0, 1, 8},  {1, 1, 9},  {2, 1, 10}, {1, 1, 11}, {2, 1, 8},  {0, 1, 13}, {0, 1, 14},
    {1, 1, 15}, {1, 1, 14}, {0, 1, 17}, {0, 1, 18}, {1, 1, 19}, {1, 1, 18}, {0, 1, 21},
    {0, 0, 22}, {0, 1, 23}, {1, 1, 20}, {0, 1, 25}, {0, 1, 26}, {1, 1, 24},
};

constexpr int QuadStripFirst = 0;
// Slots 6 and 7 only store; from slot 8 on, flags 1 and 2 alternate, so the two processors take
// turns: 8 runs the main one, 9 the alternate, 10 the main one, 11 the alternate, then 8 again.
constexpr int TriStripFirst = 6;
// The polygon's first vertex stays in this slot for the whole primitive: 13 leads to 14, and 14
// and 15 then point at each other, so no later vertex overwrites the hub. Slots 16 to 19 are
// linked the same way for fans.
constexpr int PolygonHub = 12;
constexpr int FanHub = 16;
constexpr int QuadsFirst = 20;
constexpr int TrianglesFirst = 24;

// Turns the index links of slotStarts into pointers into this context's own array, so the records
// are valid only in the context they were built in. Both first and last are included.
void initSlots(CoprocFields& o, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        DecompositionState& s = o.decompositionStates[i];
        s.procFlags = slotStarts[i].procFlags;
        s.edgeMask = slotStarts[i].edgeMask;
        s.next = &o.decompositionStates[slotStarts[i].next];
    }
}

void __ZIRCAOrbexInitQuadStripStates(CoprocFields& o) { initSlots(o, 0, 5); }
void __ZIRCAOrbexInitTriStripStates(CoprocFields& o) { initSlots(o, 6, 11); }

// ---- The vertex block of one vertex of a triangle ----

uint32_t writeBlock(CoprocFields& o, uint32_t* out, const DecompositionState& r, const float* color,
                    bool flatColour)
{
    // The header gathers bits over the whole primitive, while a block is written only when a
    // triangle is complete. An attribute bit that appears late therefore applies to vertices
    // caught earlier too; that works because catchVertex fills every attribute of a slot whatever
    // the header says.
    const uint32_t header = o.decompositionHeader;
    uint32_t n = 0;
    const auto put = [&](uint32_t w) { out[n++] = w; };
    // Components go out last first, the same order that sendPlainVertex uses.
    const auto putFloats = [&](const float* v, int count) {
        for (int i = count - 1; i >= 0; --i)
            put(std::bit_cast<uint32_t>(v[i]));
    };
    if (header & HeaderLongTexCoord) {
        put(attributeHeader(TexCoord4Mask));
        putFloats(r.texCoord, 4);
    }
    uint32_t edge = 0;
    // Set by __ZIRCAOrbexCheckDecomposition while a polygon mode is not GL_FILL. Otherwise no edge
    // flag travels with the vertex and the value recorded below is 0.
    if (o.edgeFlagResendPending) {
        edge = r.edgeFlag & r.edgeMask;
        put(EdgeFlag);
        put(edge);
    }
    // Pre-built words replace the header and all attributes after it; the texture coordinate and
    // edge flag packets above still precede them.
    if (header & decompositionPacketWords) {
        for (uint32_t i = 0; i < r.packetWordCount; ++i)
            put(r.packetWords[i]);
    } else {
        // The low bits that only the host reads, such as HeaderLongTexCoord, are masked out of the
        // word sent; the attribute mask in the upper half and HeaderStart are kept.
        const uint32_t h = (header & 0xFFFF8300u) | 0x0300u;
        put(h);
        if (h & HeaderNormal)
            putFloats(r.normal, 3);
        if (h & HeaderColor)
            putFloats(flatColour ? color : r.color, 4);
        if (h & HeaderTexCoord)
            putFloats(r.texCoord, 2);
        // Two-component vertices have z stored as 0, so three components are right for them too.
        // The comparison is with the full mask because the vertex masks may share bits.
        putFloats(r.position, (h & HeaderVertex4) == HeaderVertex4 ? 4 : 3);
    }
    // What the coprocessor now holds, for the end of the primitive.
    o.decompositionSentValid = 1;
    // Overwritten by each block, so after the last one these hold the values as sent: the hub's
    // colour on a flat polygon and the texture coordinate with its bias already taken off.
    std::memcpy(o.decompositionSentColor, flatColour ? color : r.color, sizeof r.color);
    std::memcpy(o.decompositionSentTexCoord, r.texCoord, sizeof r.texCoord);
    o.decompositionSentEdgeFlag = edge;
    return n;
}

// ---- The processors: one template over a triangle recipe and the bias ----

enum Pick : uint8_t { A0, A1, A2, A3, H12, H16 };

// The picks index the processor's array of slots. Their order matters: it sets the winding, and
// under flat shading the last vertex of an independent triangle gives its colour.
struct Triangle {
    Pick v[3];
    int8_t masked;  // the vertex whose edge (the split's diagonal) is hidden, or -1
};

struct Recipe {
    Triangle triangles[2];
    uint8_t count;
    uint8_t anchorStep;    // 0: the anchor stays; 1: A1; 2: A2
    bool flatPolygon;      // a flat polygon shows the hub's colour in every triangle
    bool inOrderWhenFlat;  // independent triangles keep their order under flat shading
    // The room asked for before writing, 20 words for each vertex. A block with a four-component
    // texture coordinate, edge flag, normal, colour and four-component position takes 5 + 2 + 1 +
    // 3 + 4 + 4 = 19. A larger block needs a larger number here.
    uint32_t words;
};

constexpr Recipe TriStrip = {{{{A0, A1, A2}, -1}}, 1, 1, false, false, 60};
// The first two vertices are swapped so that every second triangle of the strip keeps the winding:
// strip vertices 1, 2, 3 go out as 2, 1, 3.
constexpr Recipe TriStripAlt = {{{{A1, A0, A2}, -1}}, 1, 1, false, false, 60};
constexpr Recipe TriFan = {{{{H16, A0, A1}, -1}}, 1, 1, false, false, 60};
constexpr Recipe Polygon = {{{{H12, A0, A1}, -1}}, 1, 1, true, false, 60};
// A quad v0 v1 v2 v3 becomes v0 v1 v3 and v1 v2 v3. The diagonal starts at v1 in the first
// triangle and at v3 in the second, hence the masked picks 1 and 2. Both triangles end with v3,
// whose colour a flat quad shows. The anchor stays because the ring returns to its first slot for
// the next quad.
constexpr Recipe Quads = {{{{A0, A1, A3}, 1}, {{A1, A2, A3}, 2}}, 2, 0, false, false, 120};
// In a strip the outline runs v0 v1 v3 v2, so the split is along v0 to v3: v0 v1 v3 and v2 v0 v3,
// again both ending with the vertex that colours a flat quad. The anchor moves by two because v2
// and v3 open the next quad.
constexpr Recipe QuadStrip = {{{{A0, A1, A3}, 2}, {{A2, A0, A3}, 1}}, 2, 2, false, false, 120};
constexpr Recipe Triangles = {{{{A0, A1, A2}, -1}}, 1, 1, false, true, 60};

// The whole periods to take off one coordinate of a triangle: the truncated minimum when it is at
// least 1, the truncated maximum when it is at most -1, else none.
float biasOf(float a, float b, float c)
{
    // With 2.25, 3.5 and 2.75 the minimum truncates to 2 and the coordinates become 0.25, 1.5 and
    // 0.75. With -1.5, -2.25 and -3.0 the maximum truncates to -1, giving -0.5, -1.25 and -2.0.
    // With 0.5 and 1.5 among them neither test holds and nothing is taken off.
    const int32_t m = saturateToInt32(std::min({a, b, c}));
    const int32_t M = saturateToInt32(std::max({a, b, c}));
    if (m >= 1)
        return static_cast<float>(m);
    if (M <= -1)
        return static_cast<float>(M);
    return 0.0f;
}

template <const Recipe& R, bool Biased>
void __ZIRCAOrbexDecompose(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // R.words is the upper limit for the recipe; the words really written are counted in n and
    // reported at the end.
    ctx->dma.dmaBeginRun(ctx, R.words, DataRunKind);
    uint32_t* const start = ctx->dma.dmaWritePointer;
    uint32_t n = 0;

    DecompositionState* a[6];
    a[A0] = o.decompositionAnchor;
    // The anchor normally moves on one slot per triangle, so independent triangles go out rotated:
    // slots 24 25 26, then 25 26 24. The winding survives that, but the last vertex changes, and
    // it gives the flat colour. Under GL_FLAT the order is therefore fixed to start at slot 24.
    // The address test keeps this off for strip slots, which lie below 24 and use the same recipe.
    const bool inOrder = R.inOrderWhenFlat && ctx->state.shadeModel == GL_FLAT &&
                         a[A0] >= &o.decompositionStates[TrianglesFirst];
    if (inOrder)
        a[A0] = &o.decompositionStates[TrianglesFirst];
    // The rings are closed, so following next past the last slot of a primitive is valid even
    // where a recipe does not use A3.
    a[A1] = a[A0]->next;
    a[A2] = a[A1]->next;
    a[A3] = a[A2]->next;
    a[H12] = &o.decompositionStates[PolygonHub];
    a[H16] = &o.decompositionStates[FanHub];
    // A flat GL polygon takes the colour of its first vertex, a triangle that of its last, so the
    // hub's colour is written in the third block. Pre-built packet words bring their own
    // attributes, so nothing is replaced for them.
    const bool flatColour = R.flatPolygon && ctx->state.shadeModel == GL_FLAT &&
                            (o.decompositionHeader & decompositionPacketWords) == 0;

    for (uint8_t t = 0; t < R.count; ++t) {
        const Triangle& tri = R.triangles[t];
        DecompositionState* v[3] = {a[tri.v[0]], a[tri.v[1]], a[tri.v[2]]};
        float saved[3][2] = {};
        // The bias is written into the slots themselves and undone after the triangle, because
        // hub, strip and quad slots are used again by other triangles whose bias can differ.
        if constexpr (Biased) {
            // Three- and four-component coordinates are left alone: once s and t are divided by q,
            // a whole number taken off beforehand is no longer a whole number of repeats.
            if ((o.decompositionHeader & HeaderLongTexCoord) == 0) {
                for (int k = 0; k < 3; ++k) {
                    saved[k][0] = v[k]->texCoord[0];
                    saved[k][1] = v[k]->texCoord[1];
                }
                for (int c = 0; c < 2; ++c) {
                    if (!(c == 0 ? o.textureBiasS : o.textureBiasT))
                        continue;
                    // One value is taken off all three vertices, so the differences across the
                    // triangle stay the same and a repeating texture shows the same part.
                    const float b = biasOf(v[0]->texCoord[c], v[1]->texCoord[c], v[2]->texCoord[c]);
                    for (int k = 0; k < 3; ++k)
                        v[k]->texCoord[c] = v[k]->texCoord[c] - b;
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            // The mask is cleared only while this block is written; the same slot may start a
            // visible edge in the other triangle of the quad.
            if (tri.masked == k)
                v[k]->edgeMask = 0;
            const bool hubColour = flatColour && k == 2;
            n += writeBlock(o, start + n, *v[k], a[H12]->color, hubColour);
            if (tri.masked == k)
                v[k]->edgeMask = 1;
        }
        if constexpr (Biased) {
            if ((o.decompositionHeader & HeaderLongTexCoord) == 0)
                for (int k = 0; k < 3; ++k) {
                    v[k]->texCoord[0] = saved[k][0];
                    v[k]->texCoord[1] = saved[k][1];
                }
        }
    }
    // Counts only the n words written, which can be far fewer than were asked for; the write
    // pointer moves by the same amount.
    ctx->dma.dmaExtendData(ctx, n);
    ctx->dma.dmaWritePointer = start + n;
    if (R.anchorStep != 0 && !inOrder)
        o.decompositionAnchor = R.anchorStep == 1 ? a[A1] : a[A2];
}

// ---- The set-up procedures, by mode ----

void noDecomposition(GLContextRecord*) {}

// Opens a primitive: slot is where the first vertex is stored, anchor the first vertex of the
// first triangle apart from any hub. The header restarts without attribute bits, and
// decompositionSentValid at 0 tells the end that no block has gone out yet.
void begin(CoprocFields& o, DecompositionProc proc, DecompositionProc alt, int slot, int anchor)
{
    o.decompositionActive = 1;
    o.decompositionHeader = HeaderStart;
    o.decompositionProc = proc;
    o.decompositionProcAlt = alt;
    o.decompositionSlot = &o.decompositionStates[slot];
    o.decompositionAnchor = &o.decompositionStates[anchor];
    o.decompositionSentValid = 0;
    o.decompositionEdgeGiven = 0;
}

bool biased(const CoprocFields& o) { return o.textureBiasS || o.textureBiasT; }

void __ZIRCAOrbexSetupDecomposeTriangles(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // Independent triangles need no decomposition for fog; only the bias splits them.
    if (!biased(o))
        return;
    begin(o, &__ZIRCAOrbexDecompose<Triangles, true>, nullptr, TrianglesFirst, TrianglesFirst);
}

void __ZIRCAOrbexSetupDecomposeTriStrip(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // The Triangles recipe stands in for TriStrip here: picks, anchor step and word count are
    // equal, and its in-order case cannot apply to slots 6 to 11.
    if (biased(o))
        begin(o, &__ZIRCAOrbexDecompose<Triangles, true>, &__ZIRCAOrbexDecompose<TriStripAlt, true>,
              TriStripFirst, TriStripFirst);
    else
        begin(o, &__ZIRCAOrbexDecompose<TriStrip, false>,
              &__ZIRCAOrbexDecompose<TriStripAlt, false>, TriStripFirst, TriStripFirst);
}

void __ZIRCAOrbexSetupDecomposeTriFan(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // The first vertex goes to the hub and the anchor starts one slot later, as the recipe names
    // the hub separately: hub 17 18, then hub 18 19, then hub 19 18. The polygon set-up works the
    // same way.
    begin(o,
          biased(o) ? &__ZIRCAOrbexDecompose<TriFan, true> : &__ZIRCAOrbexDecompose<TriFan, false>,
          nullptr, FanHub, FanHub + 1);
}

void __ZIRCAOrbexSetupDecomposeQuads(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    begin(o, biased(o) ? &__ZIRCAOrbexDecompose<Quads, true> : &__ZIRCAOrbexDecompose<Quads, false>,
          nullptr, QuadsFirst, QuadsFirst);
}

void __ZIRCAOrbexSetupDecomposeQuadStrip(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    begin(o,
          biased(o) ? &__ZIRCAOrbexDecompose<QuadStrip, true>
                    : &__ZIRCAOrbexDecompose<QuadStrip, false>,
          nullptr, QuadStripFirst, QuadStripFirst);
}

void __ZIRCAOrbexSetupDecomposePolygon(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    begin(o,
          biased(o) ? &__ZIRCAOrbexDecompose<Polygon, true>
                    : &__ZIRCAOrbexDecompose<Polygon, false>,
          nullptr, PolygonHub, PolygonHub + 1);
    o.decompositionStates[PolygonHub].edgeMask = 1;
}

using SetupProc = void (*)(GLContextRecord* ctx);
// Indexed by the GL primitive mode, GL_POINTS (0) to GL_POLYGON (9). Modes without a decomposition
// must hold noDecomposition itself, because __ZIRCAOrbexModeDecomposes compares against that
// address.
constexpr SetupProc OrbexDecompositionTable[10] = {
    &noDecomposition,
    &noDecomposition,
    &noDecomposition,
    &noDecomposition,
    &__ZIRCAOrbexSetupDecomposeTriangles,
    &__ZIRCAOrbexSetupDecomposeTriStrip,
    &__ZIRCAOrbexSetupDecomposeTriFan,
    &__ZIRCAOrbexSetupDecomposeQuads,
    &__ZIRCAOrbexSetupDecomposeQuadStrip,
    &__ZIRCAOrbexSetupDecomposePolygon,
};

// ---- The catchers ----

// Deferred attributes become the context's current values before a vertex is taken on the host.
void settlePending(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    const uint32_t bits = o.pendingAttributeBits;
    if ((bits & PendingAny) == 0)
        return;
    if (bits & PendingNormal) {
        std::memcpy(ctx->pipe.currentNormal, o.pendingNormal, 3 * sizeof(float));
        // The normal is now in the context but not yet sent; sendPlainVertex sees this flag and
        // puts it in front of the next vertex.
        o.normalPending = 1;
    }
    if (bits & PendingColors) {
        float* c = ctx->state.currentColor;
        // A three-component colour sets alpha to 1, as GL defines it, instead of keeping the old
        // alpha.
        std::memcpy(c, o.pendingColor, ((bits & PendingColor4) ? 4 : 3) * sizeof(float));
        if ((bits & PendingColor4) == 0)
            c[3] = 1.0f;
    }
    o.pendingAttributeBits = bits & ~PendingAny;
}

// The vertex as the plain immediate path sends it, with a normal that is still owed.
void sendPlainVertex(GLContextRecord* ctx, const float* p, int count)
{
    CoprocFields& o = ctx->orbex;
    const uint32_t mask = count == 2 ? Vertex2Mask : count == 3 ? Vertex3Mask : Vertex4Mask;
    // This branch writes straight into the run that catchVertex has opened, so it must not be
    // reached without one. The largest case, a header, a normal and four components, is 1 + 3 + 4
    // = 8 words, within the 9 asked for there.
    if (o.normalPending) {
        uint32_t* out = ctx->dma.dmaWritePointer;
        uint32_t n = 0;
        out[n++] = vertexHeader(mask | NormalMask);
        for (int i = 2; i >= 0; --i)
            out[n++] = std::bit_cast<uint32_t>(ctx->pipe.currentNormal[i]);
        for (int i = count - 1; i >= 0; --i)
            out[n++] = std::bit_cast<uint32_t>(p[i]);
        ctx->dma.dmaWritePointer = out + n;
        ctx->dma.dmaWordsUsed += n;
        o.normalPending = 0;
        return;
    }
    PacketWriter out = reserveOrbex(ctx, 1 + static_cast<uint32_t>(count));
    out.put(vertexHeader(mask));
    putReversed(out, p, count);
}

template <int N>
void catchVertex(GLContextRecord* ctx, float x, float y, float z, float w)
{
    CoprocFields& o = ctx->orbex;
    // Has to come first: the slot below and the plain path both read colour and normal from the
    // context.
    settlePending(ctx);
    if (o.decompositionActive) {
        // Once a four-component vertex was caught, the rest go with the four-component mask.
        if constexpr (N == 4)
            o.decompositionHeader = (o.decompositionHeader & ~HeaderVertexBits) | HeaderVertex4;
        else if ((o.decompositionHeader & HeaderVertex4) != HeaderVertex4)
            o.decompositionHeader |= HeaderVertex3;
        // The slot must be complete before a processor runs, since this vertex is the last one of
        // the triangle or quad it writes. Only afterwards does the slot pointer move on.
        DecompositionState& r = *o.decompositionSlot;
        std::memcpy(r.texCoord, ctx->pipe.texCoordSetPtr, sizeof r.texCoord);
        std::memcpy(r.color, ctx->state.currentColor, sizeof r.color);
        std::memcpy(r.normal, ctx->pipe.currentNormal, 3 * sizeof(float));
        r.normal[3] = 0.0f;
        r.position[0] = x;
        r.position[1] = y;
        r.position[2] = N == 2 ? 0.0f : z;
        r.position[3] = N == 4 ? w : 1.0f;
        r.edgeFlag = ctx->pipe.currentEdgeFlag;
        if (r.procFlags & 1)
            o.decompositionProc(ctx);
        if (r.procFlags & 2)
            o.decompositionProcAlt(ctx);
        o.decompositionSlot = r.next;
        return;
    }
    ctx->dma.dmaBeginRun(ctx, 9, DataRunKind);
    const float p[4] = {x, y, N == 2 ? 0.0f : z, N == 4 ? w : 1.0f};
    // The host lighting code reads hostVertex, always with four components: a two-component vertex
    // is stored as x, y, 0, 1.
    if (o.hostLightingActive == 1) {
        std::memcpy(o.hostVertex, p, sizeof p);
        __ZIRCAOrbexLightHostVertex(ctx);
        __ZIRCAOrbexEmitHostVertex(ctx);
        return;
    }
    sendPlainVertex(ctx, p, N);
}

// Whether the coprocessor holds the words of these values: bit patterns are compared, so that -0
// and 0 differ and a NaN matches itself.
bool holdsWords(const float* held, const float* values, size_t count)
{
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(held, values, count * sizeof(float)) == 0;
}

}  // namespace

void __ZIRCAOrbexInitDecomposition(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    __ZIRCAOrbexInitQuadStripStates(o);
    __ZIRCAOrbexInitTriStripStates(o);
    initSlots(o, 12, 26);
    o.decompositionActive = 0;
    o.decompositionNeeded = 0;
    o.textureBiasS = 0;
    o.textureBiasT = 0;
}

void __ZIRCAOrbexCheckDecomposition(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    o.decompositionNeeded = 0;
    o.textureBiasS = 0;
    o.textureBiasT = 0;
    // The texture picker keeps the active unit's texturing-on byte with its enables.
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    // Without an active unit record, unit 0 decides.
    const bool texturing =
        (active != nullptr ? active->texturingOn
                           : ctx->state.enables.textureUnits[0].texturingOn) != 0;
    if (texturing && ctx->state.enables.fog)
        o.decompositionNeeded = 1;
    // With a texture matrix in the coprocessor the bias is not used: a whole number taken off
    // before the matrix need not be whole after it. A matrix that halves s would turn a shift of 1
    // into half a repeat.
    const bool textureMatrix =
        orbexWord(*ctx->shadow.registerShadow, OrbexTransformControl) & TransformTextureMatrix;
    if (driverOptions.enableTextureBias && texturing && !textureMatrix &&
        ctx->state.renderMode == GL_RENDER) {
        const TextureParams& params = ctx->tex.activeUnitAttribs->working[TexTarget::Tex2D];
        if (params.wrapS == GL_REPEAT) {
            o.decompositionNeeded = 1;
            o.textureBiasS = 1;
        }
        if (params.wrapT == GL_REPEAT) {
            o.decompositionNeeded = 1;
            o.textureBiasT = 1;
        }
    }
    // Edge flags show only when polygons are drawn as lines or points. Then each block carries its
    // own flag, so that the diagonal of a split quad can be hidden.
    if (o.decompositionNeeded &&
        (ctx->state.polygonModeBack != GL_FILL || ctx->state.polygonModeFront != GL_FILL)) {
        o.edgeFlagResendPending = 1;
        return;
    }
    // Leaving that state, the coprocessor may still hold the flag of the last block, so the
    // application's current one is sent once.
    if (o.edgeFlagResendPending) {
        o.edgeFlagResendPending = 0;
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(EdgeFlag, uint32_t{ctx->pipe.currentEdgeFlag});
    }
}

void __ZIRCAOrbexStartDecomposition(GLContextRecord* ctx, unsigned mode)
{
    if (mode < 10)
        OrbexDecompositionTable[mode](ctx);
}

bool __ZIRCAOrbexModeDecomposes(unsigned mode)
{
    // Tells only that the mode has a set-up procedure. GL_TRIANGLES gives true even when its
    // set-up declines because no bias is on.
    return mode < 10 && OrbexDecompositionTable[mode] != &noDecomposition;
}

void __ZIRCAOrbexEndDecomposition(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // Read before the flag is cleared below. The flags after it are reset for primitives that were
    // not decomposed too, and vertices are still caught while the host lights.
    const bool wasActive = o.decompositionActive != 0;
    o.currentAttribsInContext = o.lightingBalanceArmed;
    o.decompositionActive = 0;
    o.hostVertexCatch = o.hostLightingActive != 0 ? 1 : 0;
    if (!wasActive)
        return;
    // The coprocessor holds what the last vertex block carried, or its old values where no
    // block went out; the application's values are the context's.
    const uint32_t header = o.decompositionHeader;
    const bool sent = o.decompositionSentValid != 0;
    const float* color = ctx->state.currentColor;
    const float* tex = ctx->pipe.texCoordSetPtr;
    // Sent again only if the primitive used the attribute and the last block differs in it, for
    // example after a flat polygon, whose last block carried the hub's colour.
    if ((header & HeaderColor) && !(sent && holdsWords(o.decompositionSentColor, color, 4))) {
        PacketWriter out = reserveOrbex(ctx, 5);
        out.put(vertexHeader(Color4Mask));
        putReversed(out, color, 4);
    }
    if (header & HeaderLongTexCoord) {
        if (!(sent && holdsWords(o.decompositionSentTexCoord, tex, 4))) {
            PacketWriter out = reserveOrbex(ctx, 5);
            out.put(attributeHeader(TexCoord4Mask));
            putReversed(out, tex, 4);
        }
    } else if (header & HeaderTexCoord) {
        // A biased coordinate usually differs here: for a current s of 3.25 sent as 0.25, the full
        // 3.25 goes out now.
        if (!(sent && holdsWords(o.decompositionSentTexCoord, tex, 2))) {
            PacketWriter out = reserveOrbex(ctx, 3);
            out.put(vertexHeader(TexCoord2Mask));
            putReversed(out, tex, 2);
        }
    }
    const uint32_t edge = ctx->pipe.currentEdgeFlag;
    // With flags in the blocks, the masked value sent last is compared: a quad ends on its hidden
    // diagonal with 0, so a current flag of 1 is sent again. Without them, the flag goes out if
    // decompositionEdgeGiven was set during the primitive.
    const bool edgeDiffers = o.edgeFlagResendPending && sent ? o.decompositionSentEdgeFlag != edge
                                                             : o.decompositionEdgeGiven != 0;
    if (edgeDiffers) {
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(EdgeFlag, edge);
    }
}

void __ZIRCAOrbexCatchVertex2f(GLContextRecord* ctx, float x, float y)
{
    catchVertex<2>(ctx, x, y, 0.0f, 1.0f);
}
void __ZIRCAOrbexCatchVertex3f(GLContextRecord* ctx, float x, float y, float z)
{
    catchVertex<3>(ctx, x, y, z, 1.0f);
}
void __ZIRCAOrbexCatchVertex4f(GLContextRecord* ctx, float x, float y, float z, float w)
{
    catchVertex<4>(ctx, x, y, z, w);
}
void __ZIRCAOrbexCatchVertex3fv(GLContextRecord* ctx, const float* v)
{
    float p[3];
    std::memcpy(p, v, sizeof p);
    catchVertex<3>(ctx, p[0], p[1], p[2], 1.0f);
}

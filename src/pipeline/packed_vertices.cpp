// Running packed list vertices: the six op handlers over one table of layouts, the run through
// the vertex buffer with its fetch callbacks, the replay through the immediate calls, and the
// choice of the direct paths; the plain direct paths themselves.
#include "pipeline/packed_vertices.h"

#include <cstring>

#include "context/context.h"
#include "driver/startup.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/mode_word.h"
#include "pipeline/packed_direct.h"
#include "pipeline/renderer_choice.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_batch.h"
#include "pipeline/vertex_store.h"
#include "pipeline/window_fixed.h"
#include "state/lighting_math.h"
#include "state/matrix.h"

namespace {

// Where each part of a packed vertex lies, in floats; -1 for a part the op does not carry.
struct PackedLayout {
    // Nothing reads this field at run time: layoutOf finds a row by position, so op only shows
    // which code the row belongs to.
    uint32_t op;
    int32_t floats;
    int32_t color, normal, tex, vertex;
};

// The rows must stay in op order, 201 to 206, because the lookup is by position. The offsets add
// up along a row: for C3F_N3F_V3F the colour is at 0, the normal at 3, the position at 6, and 9
// floats make the vertex.
constexpr PackedLayout layouts[6] = {
    {PackedOp::V3F, 3, -1, -1, -1, 0},       {PackedOp::C3F_V3F, 6, 0, -1, -1, 3},
    {PackedOp::C3F_N3F_V3F, 9, 0, 3, -1, 6}, {PackedOp::N3F_V3F, 6, -1, 0, -1, 3},
    {PackedOp::N3F_C3F_V3F, 9, 3, 0, -1, 6}, {PackedOp::T2F_N3F_V3F, 8, -1, 2, 0, 5},
};

// Op 204 gives index 3, the N3F_V3F row. There is no range check, so op has to be one of the six
// packed codes.
constexpr const PackedLayout& layoutOf(uint32_t op) { return layouts[op - PackedOp::V3F]; }

// The unit that the selected texture-coordinate set names.
int32_t selectedUnit(const GLContextRecord* ctx)
{
    // The choice is made by comparing addresses: a pointer to anything but unit 1's current
    // coordinates counts as unit 0.
    const PipelineFields& p = ctx->pipe;
    return p.texCoordSetPtr == p.currentTexCoord[1] ? 1 : 0;
}

// One face in point or line mode is enough to make this true.
bool polygonModesNotFill(const GLContextRecord* ctx)
{
    return ctx->state.polygonModeFront != GL_FILL || ctx->state.polygonModeBack != GL_FILL;
}

// The batch's per-vertex colour flag, as a flush computes it.
void markColoursVary(GLContextRecord* ctx)
{
    // batchColourChanged is an input here, so a caller has to store it first; both direct paths
    // set it to 0 just before the call.
    PipelineFields& p = ctx->pipe;
    const GLEnableFlags& e = ctx->state.enables;
    p.batchColoursVary = e.fog || p.batchColourChanged || e.lighting || polygonModesNotFill(ctx);
}

// The layout is a compile-time constant, so each op gets a loop holding only the copies it needs.
// The records are written from firstNewVertex on without a bounds check, so the caller keeps n
// within the buffer. vertexCount is left alone; __glRunPackedVertices moves it once the fill has
// run.
template <uint32_t Op>
void fetchPacked(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    constexpr PackedLayout L = layoutOf(Op);
    PipelineFields& p = ctx->pipe;
    const int32_t unit = selectedUnit(ctx);
    const float* v = *cursor;
    VertexRecord* r = p.vertexBuffer + p.firstNewVertex;
    for (int32_t k = 0; k < n; ++k, ++r, v += L.floats) {
        std::memcpy(r->object, v + L.vertex, 3 * sizeof(float));
        // The packed position has three floats; w is 1, as glVertex3fv defines it.
        r->object[3] = 1.0f;
        // Buffer slots are reused from chunk to chunk, so the word is cleared or it would keep
        // what an earlier vertex left there.
        r->has = 0;
        if constexpr (L.color >= 0) {
            std::memcpy(r->frontColor, v + L.color, 3 * sizeof(float));
            r->frontColor[3] = 1.0f;
        }
        if constexpr (L.normal >= 0)
            std::memcpy(r->normal, v + L.normal, 3 * sizeof(float));
        if constexpr (L.tex >= 0) {
            // Two floats are carried; r becomes 0 and q becomes 1, the values glTexCoord2fv
            // implies.
            float* stq = r->texCoord[unit];
            stq[0] = v[L.tex];
            stq[1] = v[L.tex + 1];
            stq[2] = 0.0f;
            stq[3] = 1.0f;
        }
    }
    // This is stored for every chunk, and before the flush that follows it, so a run without
    // colours also clears what an earlier batch left.
    p.batchColourChanged = L.color >= 0 ? 1 : 0;
    // left already excludes this chunk, so 0 marks the last one. The test on n keeps the step back
    // by one vertex, from the advanced v, inside the run.
    if (left == 0 && n > 0) {
        // The run's last vertex leaves its attributes current, as the replaced calls would.
        const float* last = v - L.floats;
        if constexpr (L.color >= 0) {
            std::memcpy(ctx->state.currentColor, last + L.color, 3 * sizeof(float));
            ctx->state.currentColor[3] = 1.0f;
        }
        if constexpr (L.normal >= 0)
            std::memcpy(p.currentNormal, last + L.normal, 3 * sizeof(float));
        if constexpr (L.tex >= 0) {
            float* stq = p.currentTexCoord[unit];
            stq[0] = last[L.tex];
            stq[1] = last[L.tex + 1];
            stq[2] = 0.0f;
            stq[3] = 1.0f;
        }
    }
    *cursor = v;
}

// The format bits a run carries itself.
template <uint32_t Op>
uint32_t carried(const GLContextRecord* ctx)
{
    // The handler removes these bits from the attribute mask, so they must match exactly what
    // fetchPacked writes for the same op.
    constexpr PackedLayout L = layoutOf(Op);
    uint32_t bits = 0;
    if constexpr (L.color >= 0)
        bits |= VertexFormat::Color;
    if constexpr (L.normal >= 0)
        bits |= VertexFormat::Normal;
    // The unit is known only at run time. It comes from the same test that fetchPacked uses, so
    // the bit and the coordinates written name the same unit.
    if constexpr (L.tex >= 0)
        bits |= selectedUnit(ctx) == 0 ? VertexFormat::Unit0 : VertexFormat::Unit1;
    return bits;
}

// Feedback, selection and the standard path see the calls the record stands for.
template <uint32_t Op>
void replay(const ListOpPackedVertices& record)
{
    constexpr PackedLayout L = layoutOf(Op);
    glBegin(record.mode);
    const float* v = record.vertices;
    for (uint32_t k = 0; k < record.count; ++k, v += L.floats) {
        // The calls in the order of the floats.
        for (int32_t part = 0; part < L.floats;) {
            // An absent part is -1 and never equals part, which starts at 0. For T2F_N3F_V3F the
            // steps are 0 (texture), 2 (normal), 5 (position), then 8 ends the vertex. The
            // position is last in every layout, so the attributes are current before glVertex3fv
            // emits the vertex.
            if (part == L.color) {
                glColor3fv(v + part);
                part += 3;
            } else if (part == L.normal) {
                glNormal3fv(v + part);
                part += 3;
            } else if (part == L.tex) {
                glTexCoord2fv(v + part);
                part += 2;
            } else {
                glVertex3fv(v + part);
                part += 3;
            }
        }
    }
    glEnd();
}

bool renderMode(const GLContextRecord* ctx) { return ctx->state.renderMode == GL_RENDER; }

// Op 201: line strips and loops whose box is inside go straight to the set-up engine.
bool drawLinesDirect(GLContextRecord* ctx, const ListOpPackedVertices& record)
{
    PipelineFields& p = ctx->pipe;
    // A pending request is served before simpleSmoothLines and packedLineFastPathOk are read
    // below. The bit is cleared before the call, so the request is served once.
    if ((p.modeWord & ModeBit::RepickRequest) != 0) {
        p.modeWord &= ~ModeBit::RepickRequest;
        __glPickRenderProcs(ctx);
    }
    // A false return hands the whole record to the vertex buffer, so nothing may have been drawn
    // by then. Separate GL_LINES take that way too.
    if ((record.mode != GL_LINE_STRIP && record.mode != GL_LINE_LOOP) || p.listBoxInside == 0)
        return false;
    // A V3F run carries no colours. The flag has to be 0 before markColoursVary reads it.
    p.batchColourChanged = 0;
    markColoursVary(ctx);
    const auto n = static_cast<int32_t>(record.count);
    // Smooth lines never reach the plain line paths below: either the antialiased path draws them
    // or the vertex buffer does. The antialiased path is tried only on a processor without SSE and
    // on neither of the two chips named.
    if (p.simpleSmoothLines != 0) {
        const int32_t chip = ctx->life.chipType;
        if (chip != ChipVestrane && chip != ChipVestrane2 && !cpuHasSSE)
            return __ZIRCAVindoDrawPackedLinesAA(ctx, record.vertices, n, record.mode) != 0;
        return false;
    }
    if (p.packedLineFastPathOk == 0)
        return false;
    // The SSE form falls back to the plain one by itself when the splatted matrix or viewport is
    // absent, so no test for them is needed here.
    if (cpuHasSSE)
        return __ZIRCAVindoDrawPackedLines_SSE(ctx, record.vertices, n, record.mode) != 0;
    return __ZIRCAVindoDrawPackedLines(ctx, record.vertices, n, record.mode) != 0;
}

bool anyUnitTextures(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn != 0 || e.textureUnits[1].texturingOn != 0;
}

// The inverse is brought up to date only when lighting or texturing is on; otherwise it may stay
// stale. drawLitStripDirect calls this before it looks at the inverse transpose.
void refreshModelviewInverse(GLContextRecord* ctx)
{
    if (!ctx->state.enables.lighting && !anyUnitTextures(ctx))
        return;
    const MatrixEntry* modelview = ctx->state.matrices.currentModelview;
    if (modelview != nullptr && modelview->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
}

// Op 204: a lit triangle strip whose box is inside, lit by one directional light.
bool drawLitStripDirect(GLContextRecord* ctx, const ListOpPackedVertices& record)
{
    PipelineFields& p = ctx->pipe;
    // Validation comes first because the tests below read packedLitStripFastPathOk and the current
    // matrix, which must belong to the present state.
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    refreshModelviewInverse(ctx);
    // The pointer is fetched after the refresh, not before it, so the fields read below are those
    // the refresh left.
    const MatrixEntry* modelview = ctx->state.matrices.currentModelview;
    // The comparison of normalTransform admits only the plain 3x3 transform. shadeOne does that
    // product itself and does not normalise, so a matrix that uses another transform must go
    // through the vertex buffer.
    if (p.listBoxInside == 0 || record.mode != GL_TRIANGLE_STRIP ||
        p.packedLitStripFastPathOk == 0 || modelview == nullptr ||
        modelview->inverseTranspose.normalTransform != &__glTransformNormals3x3)
        return false;
    p.batchColourChanged = 0;
    markColoursVary(ctx);
    const auto n = static_cast<int32_t>(record.count);
    // The order of the tests matters: grey lighting on 8-bit red wins over SSE. The SSE form needs
    // modelSpaceLighting because it dots the normals untransformed with the object-space light;
    // eye-space lighting goes to the double-precision form. The results are ignored since each
    // form finishes the run.
    if (ctx->state.lighting.greyLighting != 0 && ctx->life.redBits == 8)
        __ZIRCAVindoDrawPackedLitStrip8(ctx, record.vertices, n);
    else if (cpuHasSSE && modelview->modelSpaceLighting != 0)
        __ZIRCAVindoDrawPackedLitStrip_SSE(ctx, record.vertices, n);
    else
        __ZIRCAVindoDrawPackedLitStrip(ctx, record.vertices, n);
    // The run's last normal is current afterwards, drawn or skipped, as the calls would leave it.
    if (record.count > 0)
        std::memcpy(p.currentNormal, record.vertices + 6 * (record.count - 1), 3 * sizeof(float));
    return true;
}

// The mode and count are copied out, but vertices still points into the list's own memory, so the
// result is valid only as long as that memory is.
ListOpPackedVertices readRecord(const uint8_t* args)
{
    ListOpPackedVertices r;
    std::memcpy(&r.mode, args, 4);
    std::memcpy(&r.count, args + 4, 4);
    r.vertices = reinterpret_cast<const float*>(args + 8);
    return r;
}

// Op and Fetch must belong together: Op sizes the record and selects the carried bits, while Fetch
// steps the cursor by its own layout.
template <uint32_t Op, PackedFetchProc Fetch>
uint32_t handler(GLContextRecord* ctx, uint8_t* args)
{
    const ListOpPackedVertices record = readRecord(args);
    // Every path returns this size, whether the run was drawn, skipped or replayed. Four C3F_V3F
    // vertices give 16 + 4 * 6 * 4 = 112 bytes.
    const uint32_t bytes = __glPackedArgumentBytes(Op, record.count);
    PipelineFields& p = ctx->pipe;
    // Vertices already batched are flushed first, so they are drawn before this run and the buffer
    // is free for it.
    if (p.batchOpen) {
        __glFlushVertexBatch(ctx, 0);
        p.batchOpen = 0;
    }
    if (p.batchPathAllowed == 0) {
        replay<Op>(record);
        return bytes;
    }
    // The direct paths are compiled in only for ops 201 and 204; a false result from either falls
    // through to the vertex buffer.
    if constexpr (Op == PackedOp::V3F) {
        if (renderMode(ctx) && drawLinesDirect(ctx, record))
            return bytes;
    }
    if constexpr (Op == PackedOp::N3F_V3F) {
        if (renderMode(ctx) && drawLitStripDirect(ctx, record))
            return bytes;
    }
    // The mask is all the format bits less those the run carries. Were a carried bit left in, the
    // fill would put the current value over the floats just fetched.
    __glRunPackedVertices(ctx, &record, (VertexFormat::Count - 1) & ~carried<Op>(ctx), Fetch);
    return bytes;
}

}  // namespace

uint32_t __glPackedFloatsPerVertex(uint32_t op)
{
    return static_cast<uint32_t>(layoutOf(op).floats);
}

// Two V3F vertices take 40 bytes: the mode at 0, the count at 4, six floats from 8 to 31, and the
// zero words at 32 and 36. The room at args must be at least __glPackedArgumentBytes(op, n).
uint32_t __glWritePackedRecord(uint8_t* args, uint32_t op, uint32_t mode, uint32_t n,
                               const float* vertices)
{
    const uint32_t floats = __glPackedFloatsPerVertex(op) * n;
    const uint32_t zero = 0;
    std::memcpy(args, &mode, 4);
    std::memcpy(args + 4, &n, 4);
    std::memcpy(args + 8, vertices, 4 * floats);
    std::memcpy(args + 8 + 4 * floats, &zero, 4);
    std::memcpy(args + 12 + 4 * floats, &zero, 4);
    return __glPackedArgumentBytes(op, n);
}

// The six named functions give the template instances plain addresses, usable both as
// PackedFetchProc values and as the handler's template argument.
void __glFetchPackedV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::V3F>(ctx, n, cursor, left);
}
void __glFetchPackedC3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::C3F_V3F>(ctx, n, cursor, left);
}
void __glFetchPackedC3FN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::C3F_N3F_V3F>(ctx, n, cursor, left);
}
void __glFetchPackedN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::N3F_V3F>(ctx, n, cursor, left);
}
void __glFetchPackedN3FC3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::N3F_C3F_V3F>(ctx, n, cursor, left);
}
void __glFetchPackedT2FN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left)
{
    fetchPacked<PackedOp::T2F_N3F_V3F>(ctx, n, cursor, left);
}

// Each of the six handlers pairs an op with the fetch of the same op; a mismatch would read the
// floats with the wrong stride.
uint32_t ListExecPackedV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::V3F, &__glFetchPackedV3F>(ctx, args);
}
uint32_t ListExecPackedC3FV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::C3F_V3F, &__glFetchPackedC3FV3F>(ctx, args);
}
uint32_t ListExecPackedC3FN3FV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::C3F_N3F_V3F, &__glFetchPackedC3FN3FV3F>(ctx, args);
}
uint32_t ListExecPackedN3FV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::N3F_V3F, &__glFetchPackedN3FV3F>(ctx, args);
}
uint32_t ListExecPackedN3FC3FV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::N3F_C3F_V3F, &__glFetchPackedN3FC3FV3F>(ctx, args);
}
uint32_t ListExecPackedT2FN3FV3F(GLContextRecord* ctx, uint8_t* args)
{
    return handler<PackedOp::T2F_N3F_V3F, &__glFetchPackedT2FN3FV3F>(ctx, args);
}

void __glRunPackedVertices(GLContextRecord* ctx, const ListOpPackedVertices* record,
                           uint32_t attributeMask, PackedFetchProc fetch)
{
    PipelineFields& p = ctx->pipe;
    // The primitive is opened before vertexFormat is read for the choice of fill. An empty record
    // still opens and ends its primitive, but fetches and flushes nothing.
    __glOpenBatchPrimitive(ctx, record->mode);
    const VertexFillProc fill = vertexFillTable[p.vertexFormat & attributeMask];
    p.vertexSizeBits = 2;
    const float* cursor = record->vertices;
    auto left = static_cast<int32_t>(record->count);
    while (left > 0) {
        // firstNewVertex is read again on each pass because a flush may change it. It must stay
        // below batchFlushCount: with no room, n would be 0 and the loop would not advance.
        const int32_t room = batchFlushCount - p.firstNewVertex;
        const int32_t n = room < left ? room : left;
        // left is lowered before the fetch, which takes 0 to mean that this is the run's last
        // chunk.
        left -= n;
        fetch(ctx, n, &cursor, left);
        // The fill works on the same n records the fetch has just written, and vertexCount must
        // include them before the flush.
        fill(ctx, n);
        p.vertexCount = p.firstNewVertex + n;
        // The argument is 1 while more of the run follows and 0 for its last chunk.
        __glFlushVertexBatch(ctx, left > 0 ? 1 : 0);
    }
    __glEndBatchPrimitive(ctx);
}

// ---- The plain direct paths ----

namespace {

struct Projected {
    float x, y, z;
};

// Object to window through the composite, dividing in double precision.
Projected project(const GLContextRecord* ctx, const float* v)
{
    // The matrix is column-major, so x takes elements 0, 4, 8 and 12, and w takes 3, 7, 11 and 15.
    // After the divide only offsets are added, so any viewport scale has to be in the composite
    // already.
    const MatrixStateFields& m = ctx->state.matrices;
    const float* c = m.compositeMatrix->matrix;
    const double x = v[0], y = v[1], z = v[2];
    const double w = c[3] * x + c[7] * y + c[11] * z + c[15];
    const double X = (c[0] * x + c[4] * y + c[8] * z + c[12]) / w;
    const double Y = (c[1] * x + c[5] * y + c[9] * z + c[13]) / w;
    const double Z = (c[2] * x + c[6] * y + c[10] * z + c[14]) / w;
    const ViewportTransform& t = m.viewportTransform;
    return {static_cast<float>(X + t.xOffset), static_cast<float>(Y + t.yOffset),
            static_cast<float>(Z + m.compositeMatrix->zOffset)};
}

}  // namespace

int32_t __ZIRCAVindoDrawPackedLines(GLContextRecord* ctx, const float* vertices, int32_t n,
                                    uint32_t mode)
{
    // The callback fills only the first count lanes of the block, whereas the SSE form repeats the
    // last point in the others.
    return packed::drawLines(ctx, vertices, n, mode,
                             [ctx](const float* const* v, int32_t count, packed::Block4& b) {
                                 for (int32_t i = 0; i < count; ++i) {
                                     const Projected w = project(ctx, v[i]);
                                     b.x[i] = w.x;
                                     b.y[i] = w.y;
                                     b.z[i] = w.z;
                                 }
                             });
}

namespace {

// Whole pixels in 16.16: the quick mantissa form where it is exact, the general rule elsewhere.
int32_t wholePixelFixed(float v)
{
    // Adding half a pixel and dropping the fraction rounds to the nearest pixel: 10.5 is 0xA8000,
    // which becomes 0xB0000 (11), while 10.25 becomes 0xA0000 (10). The sum is unsigned so that it
    // cannot overflow a signed integer.
    return static_cast<int32_t>((static_cast<uint32_t>(windowToFixedQuick(v)) + 0x8000u) &
                                0xFFFF0000u);
}

// A float ratio in 16.16, rounded, 0 from 32768 up; then in quarter steps.
int32_t quarterSlope(float slope)
{
    // An infinity or a NaN minus itself is NaN, which differs from 0. A level segment divides by
    // zero in aaSegment and so gets slope 0 here.
    if (slope - slope != 0.0f)
        return 0;
    // The result is the x step for a quarter of a line: a slope of 0.5 is 0x8000 in 16.16 and
    // 0x2000 after the shift.
    return windowToFixed(slope) >> 2;
}

// There is no bounds check; the caller must have reserved room for every word put.
struct AaWriter {
    uint32_t* cursor;
    void put(uint32_t w) { *cursor++ = w; }
};

// The ends are whole pixels, so dx and dy are multiples of 0x10000 and the tests against 0x4000
// tell zero from one pixel or more. The longest form writes 8 + 4 + 3 + 2 = 17 words, the figure
// __ZIRCAVindoDrawPackedLinesAA reserves per segment.
void aaSegment(AaWriter& out, int32_t px, int32_t py, int32_t nx, int32_t ny)
{
    const int32_t dx = px > nx ? px - nx : nx - px;
    const int32_t dy = py > ny ? py - ny : ny - py;
    // The end with the smaller y becomes the start, so every form walks towards larger y. On a tie
    // p stays first.
    const bool pFirst = py <= ny;
    const int32_t sx = pFirst ? px : nx, sy = pFirst ? py : ny;
    const int32_t ex = pFirst ? nx : px, ey = pFirst ? ny : py;
    const int32_t slope = quarterSlope(static_cast<float>(ex - sx) / static_cast<float>(ey - sy));
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    // A header must be followed by one value for each register it names, in that order: seven,
    // three and two values here.
    constexpr uint32_t edgeHeader = 0xDF8000u;   // registers 0, 1, 2, 3, 4, 6, 7
    constexpr uint32_t endHeader = 0x2038000u;   // registers 0, 1, 9
    constexpr uint32_t stepHeader = 0x4088000u;  // registers 3, 10
    constexpr uint32_t aaCommand = 0x8140u;
    // A steep segment is two parallel edges 1.25 pixels apart. With sx at 10.0 (0xA0000), start
    // comes to 0x90000 and the other edge to 0xA4000, that is 9.0 and 10.25. The height is in
    // quarter lines, so 3 pixels give 12.
    if (dy >= dx) {
        // Since dy is at least dx here, both ends lie on the same pixel and nothing is written.
        if (dy <= 0x4000)
            return;
        const uint32_t start = u(sx - 0x2000) & 0xFFFF0000u;
        out.put(edgeHeader);
        out.put(start);
        out.put(u(slope));
        out.put(start + 0x14000u);
        out.put(u(slope));
        out.put(u(sy));
        out.put(u(dy >> 14));
        out.put(aaCommand);
        return;
    }
    if (dx <= 0x4000)
        return;
    // A level segment is a box between the two x values with upright edges, from 0.625 of a line
    // above the pixel position, 7 quarter lines high.
    if (dy < 0x4000) {
        out.put(edgeHeader);
        out.put(u(nx));
        out.put(0);
        out.put(u(px));
        out.put(0);
        out.put(u(ny - 0xA000));
        out.put(7);
        out.put(aaCommand);
        return;
    }
    // A shallow segment is a slanted band. One edge leaves sx along the slope and turns upright at
    // ex; the other stays upright at sx for 5 quarter lines and then takes the slope. The first
    // piece ends at whichever turn comes first.
    const int32_t d = dy > 0x10000 ? dy : 0x10000;
    out.put(edgeHeader);
    out.put(u(sx));
    out.put(u(slope));
    out.put(u(sx));
    out.put(0);
    out.put(u(sy - 0xA000));
    out.put(d < 0x14000 ? u(d >> 14) : 5u);
    out.put(aaCommand);
    // Here d is one pixel, so the sloped edge reaches ex first. The counts are 4, 1 and 4.
    if (d < 0x14000) {
        out.put(endHeader);
        out.put(u(ex));
        out.put(0);
        out.put(u((0x14000 - d) >> 14));
        out.put(stepHeader);
        out.put(u(slope));
        out.put(u(d >> 14));
    } else {
        // Here the upright edge turns first. For a dy of 3 pixels the counts are 5, 12 - 5 = 7 and
        // 5, so the total is again the quarter lines of d plus 5.
        out.put(stepHeader);
        out.put(u(slope));
        out.put(u((d - 0x14000) >> 14));
        out.put(endHeader);
        out.put(u(ex));
        out.put(0);
        out.put(5);
    }
    out.put(static_cast<uint32_t>(Reg::AntialiasEnd));
    out.put(0);
}

}  // namespace

int32_t __ZIRCAVindoDrawPackedLinesAA(GLContextRecord* ctx, const float* vertices, int32_t n,
                                      uint32_t mode)
{
    // A run wholly outside counts as done: 1 is returned with nothing written.
    if (packed::boxOutside(ctx))
        return 1;
    const auto count = static_cast<uint32_t>(n);
    // segments never exceeds count, so this bound also covers the 17 * segments + 4 words reserved
    // below. The test comes before any output, so on 0 the vertex buffer can still draw the whole
    // run.
    if (ctx->dma.dmaCapacity < 18u * count + 40u)
        return 0;
    __glValidateLineStateSetup(ctx);
    // Four vertices make 3 segments as a strip and 4 as a loop. The subtraction is skipped for an
    // empty run, where the unsigned count would wrap.
    const uint32_t segments = count == 0 ? 0 : count - 1 + (mode == GL_LINE_LOOP ? 1u : 0u);
    ctx->dma.dmaBeginRun(ctx, 17u * segments + 4u, 999);
    // The write pointer is read only after the run has been begun, since beginning it may move the
    // pointer.
    AaWriter out{ctx->dma.dmaWritePointer};
    uint32_t* const begin = out.cursor;
    out.put(static_cast<uint32_t>(Reg::StepY));
    // 0x4000 is a quarter in 16.16, the unit that the slopes and heights of aaSegment are counted
    // in.
    out.put(0x4000u);
    out.put(static_cast<uint32_t>(Reg::ConstantColor));
    out.put(packed::currentColourWord(ctx));
    int32_t firstX = 0, firstY = 0, prevX = 0, prevY = 0;
    for (int32_t k = 0; k < n; ++k) {
        const Projected w = project(ctx, vertices + 3 * k);
        const int32_t x = wholePixelFixed(w.x), y = wholePixelFixed(w.y);
        if (k == 0) {
            firstX = x;
            firstY = y;
        } else {
            aaSegment(out, prevX, prevY, x, y);
        }
        prevX = x;
        prevY = y;
    }
    // A loop is closed from the last vertex back to the first, kept from k == 0. A single vertex
    // has nothing to close.
    if (mode == GL_LINE_LOOP && n > 1)
        aaSegment(out, prevX, prevY, firstX, firstY);
    // Segments differ in length and some write nothing, so the words actually written are counted
    // rather than the reservation.
    const auto words = static_cast<uint32_t>(out.cursor - begin);
    ctx->dma.dmaWritePointer = out.cursor;
    ctx->dma.dmaExtendData(ctx, words);
    return 1;
}

namespace {

// The lit colour of one vertex from its (transformed) normal, one channel at a time; with grey
// lighting red alone.
template <bool Grey>
void litColour(const GLContextRecord* ctx, const float* L, const float* H, const float* n,
               float* rgb)
{
    const MaterialProducts& m = ctx->state.lighting.frontProducts;
    const int32_t channels = Grey ? 1 : 3;
    const double d = lightDot3(L, n);
    // A vertex facing away from the light gets the ambient term alone, with no specular even if n
    // . H is high. With Grey only rgb[0] is written.
    if (d <= 0.0) {
        for (int32_t c = 0; c < channels; ++c)
            rgb[c] = m.ambientTerm[c];
        return;
    }
    const double s = lightDot3(H, n) - m.shininessThreshold;
    double specular = 0.0;
    if (s > 0.0) {
        // Only a positive s reaches the table. The index is unsigned, so the one test against 256
        // bounds it, and anything past the table's end takes the full specular factor of 1.
        const uint32_t i = tableIndexRounded(static_cast<double>(m.shininessScale) * s + 0.5);
        specular = i >= 256 ? 1.0 : m.shininessValues[i];
    }
    // The sum is not clamped here and may exceed 1.
    for (int32_t c = 0; c < channels; ++c)
        rgb[c] = static_cast<float>(m.ambientTerm[c] + d * m.diffuseProduct[c] +
                                    specular * m.specularProduct[c]);
}

// Lights and projects vertices one at a time in double precision: object-space normals as they
// are, eye-space ones through the inverse transpose (not normalised).
void shadeOne(GLContextRecord* ctx, const float* vertices, int32_t count, packed::Block4& b,
              bool grey)
{
    const MatrixEntry& modelview = *ctx->state.matrices.currentModelview;
    const LightDerived& light = *ctx->state.lighting.enabledLights;
    // The light vectors and the normals must be in the same space, so this one flag selects both.
    const bool object = modelview.modelSpaceLighting != 0;
    const float* L = object ? light.objDirection : light.direction;
    const float* H = object ? light.objHalfVector : light.halfVector;
    const float* T = modelview.inverseTranspose.matrix;
    for (int32_t i = 0; i < count; ++i) {
        // A vertex is 6 floats, the normal first and the position after it.
        const float* v = vertices + 6 * i;
        float normal[3];
        if (object) {
            std::memcpy(normal, v, sizeof normal);
        } else {
            // Component r takes elements r, 4 + r and 8 + r of the matrix; for r = 0 these are
            // T[0], T[4] and T[8].
            for (int32_t r = 0; r < 3; ++r)
                normal[r] = static_cast<float>(static_cast<double>(T[r]) * v[0] +
                                               static_cast<double>(T[4 + r]) * v[1] +
                                               static_cast<double>(T[8 + r]) * v[2]);
        }
        float rgb[3];
        if (grey)
            litColour<true>(ctx, L, H, normal, rgb);
        else
            litColour<false>(ctx, L, H, normal, rgb);
        b.r[i] = rgb[0];
        // litColour<true> leaves rgb[1] and rgb[2] unset, so the red value must be copied into all
        // three lanes.
        b.g[i] = grey ? rgb[0] : rgb[1];
        b.b[i] = grey ? rgb[0] : rgb[2];
        const Projected w = project(ctx, v + 3);
        b.x[i] = w.x;
        b.y[i] = w.y;
        b.z[i] = w.z;
    }
}

}  // namespace

int32_t __ZIRCAVindoDrawPackedLitStrip(GLContextRecord* ctx, const float* vertices, int32_t n)
{
    // Grey lighting saves two channels of arithmetic here, but the strip is still written with
    // three equal colours.
    const bool grey = ctx->state.lighting.greyLighting != 0;
    packed::drawLitStrip(ctx, vertices, n,
                         grey ? packed::StripColour::GreyAsRgb : packed::StripColour::Rgb,
                         [ctx, grey](const float* v, int32_t count, packed::Block4& b) {
                             shadeOne(ctx, v, count, b, grey);
                         });
    return 1;
}

int32_t __ZIRCAVindoDrawPackedLitStrip8(GLContextRecord* ctx, const float* vertices, int32_t n)
{
    // Grey shading is fixed rather than read from the state; drawLitStripDirect comes here only
    // with grey lighting on and 8 red bits.
    packed::drawLitStrip(ctx, vertices, n, packed::StripColour::Grey8,
                         [ctx](const float* v, int32_t count, packed::Block4& b) {
                             shadeOne(ctx, v, count, b, true);
                         });
    return 1;
}

// Evaluators and feedback on the coprocessor path. The maps are evaluated on the host and their
// results travel as ordinary attribute and vertex packets, between a pair of tags that have the
// coprocessor save its current values before and restore them after; feedback is computed by the
// coprocessor, which writes it into the application's buffer with the window origin still added
// and polygons without their vertex count, which the reader here puts right.
#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_evaluators.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_readback.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_state.h"
#include "coproc/orbex_stream.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/eval_mesh.h"
#include "state/evaluators.h"
#include "state/state_calls.h"

using namespace orbex;

namespace {

// Indices into the map1 and map2 arrays and their enable flags, in the order GL numbers its map
// targets from colour to four-component vertex. The texture maps of one to four components are
// consecutive, so a map's component count is map - MapTexCoord1 + 1: index 4 gives 2.
enum MapIndex : int32_t {
    MapColor = 0,
    MapIndexMap = 1,
    MapNormal = 2,
    MapTexCoord1 = 3,
    MapTexCoord4 = 6,
    MapVertex3 = 7,
    MapVertex4 = 8,
};

enum EvalTag : uint32_t {
    PassThrough = 510,
};

// A kept point's texture coordinate of n components: bit 4 + n of its flags.
constexpr uint32_t texCoordFlag(int32_t n) { return 16u << n; }
// The union of texCoordFlag(1) to texCoordFlag(4): 0x20 + 0x40 + 0x80 + 0x100 = 0x1E0. It must
// follow any change to texCoordFlag, since the resend tests this mask before looking for a size.
constexpr uint32_t TexCoordSizes = 0x1E0;

// The feedback type field of the primitive control word.
constexpr int FeedbackTypeShift = 16;
// The set-up engine mode word carries the window origin in the coordinates the chip writes.
constexpr uint32_t OriginBiasBit = 0x80000;

// Seeds the texture coordinate before a map is evaluated, so components the map does not produce
// keep GL's defaults: a two-component map supplies s and t, while r stays 0 and q stays 1.
constexpr float TexCoordDefault[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Sends one register write as a two-word packet, the tag and its value. The register shadow is not
// touched here, so a caller writing a shadowed register updates the shadow itself.
void writeTag(GLContextRecord* ctx, uint32_t tag, uint32_t value)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(tag, value);
}

// The current values the context holds, put back after evaluated values passed through the
// attribute calls.
struct ContextCurrent {
    float color[4];
    float normal[3];
    float texCoord[4];
    float index;
};

// Brackets a stretch of evaluated vertices: what the application gave before goes to the
// coprocessor first, the coprocessor keeps its current values across the stretch, and the
// context's copies come back unchanged with nothing left pending.
class EvalBracket {
public:
    // The order matters: pending attributes and a pending normal belong to the application, so
    // they must reach the coprocessor before the save tag. Sent later, they would be missing from
    // the saved values and lost at the restore.
    explicit EvalBracket(GLContextRecord* ctx) : ctx_(ctx)
    {
        CoprocFields& o = ctx->orbex;
        if (o.pendingAttributeBits & PendingAny)
            __ZIRCAOrbexFlushPendingAttributes(ctx);
        if (o.normalPending) {
            // Four words: the vertex header naming only a normal, then its three components.
            PacketWriter out = reserveOrbex(ctx, 4);
            out.put(vertexHeader(NormalMask));
            putReversed(out, ctx->pipe.currentNormal, 3);
            o.normalPending = 0;
        }
        // The evaluated values go through the ordinary attribute calls, which can overwrite these
        // context fields, so the copies are taken before the first evaluation.
        std::memcpy(saved_.color, ctx->state.currentColor, sizeof saved_.color);
        std::memcpy(saved_.normal, ctx->pipe.currentNormal, sizeof saved_.normal);
        std::memcpy(saved_.texCoord, texCoord(), sizeof saved_.texCoord);
        saved_.index = ctx->state.currentIndex;
        writeTag(ctx, OrbexSaveCurrent, 0);
    }
    // Copying is ruled out because each bracket sends one save and one restore; a copy's
    // destructor would send a second restore with no save to match.
    EvalBracket(const EvalBracket&) = delete;
    EvalBracket& operator=(const EvalBracket&) = delete;
    ~EvalBracket()
    {
        CoprocFields& o = ctx_->orbex;
        // Attributes still pending here came from the evaluation. They must go out ahead of the
        // restore tag, or they would arrive after it and replace the application's values that the
        // coprocessor has just put back.
        if (o.pendingAttributeBits & PendingAny)
            __ZIRCAOrbexFlushPendingAttributes(ctx_);
        // An evaluated normal that no vertex took is dropped: the coprocessor restores its own.
        o.normalPending = 0;
        writeTag(ctx_, OrbexRestoreCurrent, 0);
        std::memcpy(ctx_->state.currentColor, saved_.color, sizeof saved_.color);
        std::memcpy(ctx_->pipe.currentNormal, saved_.normal, sizeof saved_.normal);
        std::memcpy(texCoord(), saved_.texCoord, sizeof saved_.texCoord);
        ctx_->state.currentIndex = saved_.index;
    }

private:
    // Picks the texture coordinate the context treats as current: the selected set when there is
    // one, otherwise set 0. Saving and restoring both use it, so they follow the same rule.
    float* texCoord() const
    {
        float* t = ctx_->pipe.texCoordSetPtr;
        return t != nullptr ? t : ctx_->pipe.currentTexCoord[0];
    }
    GLContextRecord* ctx_;
    ContextCurrent saved_;
};

// The deferring attribute calls keep pointers into the evaluation's locals; none outlives it.
void settleDeferred(GLContextRecord* ctx)
{
    if (ctx->orbex.pendingAttributeBits & PendingAny)
        __ZIRCAOrbexFlushPendingAttributes(ctx);
}

// Sends exactly n components for n from 1 to 3; every other value takes the four-component call,
// so callers pass only 1 to 4.
void sendTexCoord(int32_t n, const float* t)
{
    switch (n) {
    case 1:
        glTexCoord1fv_Orbex(t);
        break;
    case 2:
        glTexCoord2fv_Orbex(t);
        break;
    case 3:
        glTexCoord3fv_Orbex(t);
        break;
    default:
        glTexCoord4fv_Orbex(t);
        break;
    }
}

// An evaluated colour index goes as the index call sends it.
void sendIndex(float index) { glIndexf_Orbex(index); }

// Searches downwards, so the enabled texture map with the most components wins: with indices 4 and
// 6 both enabled it returns 6, and one coordinate of four components is sent. Returns -1 when none
// is enabled.
int32_t firstTexCoordMap(const uint8_t* enables)
{
    for (int32_t map = MapTexCoord4; map >= MapTexCoord1; --map)
        if (enables[map])
            return map;
    return -1;
}

// The 2D mesh sink: the coprocessor's glBegin and glEnd around evaluated points.
struct OrbexMeshSink {
    GLContextRecord* ctx;
    void begin(GLenum mode) { glBegin_Orbex(mode); }
    void end() { glEnd_Orbex(); }
    void evaluate(float u, float v, EvalMeshPoint* record)
    {
        __ZIRCAOrbexEvaluate2(ctx, record, u, v);
    }
    void replay(const EvalMeshPoint& record) { __ZIRCAOrbexResendEvaluatedPoint(ctx, &record); }
};

// ---- Feedback ----

int32_t feedbackVertexValues(GLenum type, bool rgba)
{
    switch (type) {
    case GL_2D:
        return 2;
    case GL_3D:
        return 3;
    case GL_3D_COLOR:
        return rgba ? 7 : 4;
    case GL_3D_COLOR_TEXTURE:
        return rgba ? 11 : 8;
    default:
        return rgba ? 12 : 9;
    }
}

// The feedback values of one submit, from the start of what it wrote to the end of the buffer.
struct FeedbackChunk {
    uint8_t* base;
    uint32_t length;  // values written, grown by the counts put in
    uint32_t room;    // values from base to the end of the buffer

    float load(uint32_t i) const
    {
        float v;
        std::memcpy(&v, base + 4 * size_t(i), sizeof v);
        return v;
    }
    void store(uint32_t i, float v) { std::memcpy(base + 4 * size_t(i), &v, sizeof v); }
    // Source and destination overlap whenever the shift is shorter than the run, hence memmove.
    void move(uint32_t to, uint32_t from, uint32_t count)
    {
        std::memmove(base + 4 * size_t(to), base + 4 * size_t(from), 4 * size_t(count));
    }
};

// Puts the count 3 in at each of the positions (ascending, before any of them moved), moving
// the later values up; values pushed past the end of the buffer are dropped. False when any was.
bool __ZIRCAOrbexInsertPolygonCounts(FeedbackChunk& c, const uint32_t* at, uint32_t count)
{
    bool dropped = false;
    // Works from the last position down, because each run moves into space the run above it has
    // just left. With length 10 and positions 1 and 5, values 5 to 9 move to 7 to 11 and a 3 goes
    // to 6; then values 1 to 4 move to 2 to 5 and a 3 goes to 1. The length becomes 12.
    for (uint32_t k = count; k-- > 0;) {
        const uint32_t from = at[k];
        const uint32_t to = from + k + 1;
        const uint32_t end = k + 1 == count ? c.length : at[k + 1];
        if (to < c.room) {
            const uint32_t n = end - from;
            // Keeps only the part of the run that ends inside the buffer. In the example above
            // with room for 11, the last run has 5 values starting at 7, so 4 fit and one is
            // dropped.
            const uint32_t fits = to + n <= c.room ? n : c.room - to;
            if (fits < n)
                dropped = true;
            c.move(to, from, fits);
        } else if (end > from) {
            dropped = true;
        }
        // The count lands just below its moved run: k earlier counts have shifted it up from its
        // original position. It has its own bounds check, since it can fit where the run after it
        // does not.
        if (from + k < c.room)
            c.store(from + k, 3.0f);
        else
            dropped = true;
    }
    // Added in 64 bits so the sum cannot wrap, then clamped so that the walk over the chunk never
    // reads past the buffer.
    const uint64_t grown = uint64_t(c.length) + count;
    c.length = grown > c.room ? c.room : uint32_t(grown);
    // True means at least one value ran past the end of the buffer, which the caller turns into an
    // overflow.
    return dropped || grown > c.room;
}

}  // namespace

// ---- Evaluation ----

void __ZIRCAOrbexEvaluate1(GLContextRecord* ctx, GLfloat u)
{
    EvaluatorState& e = ctx->state.eval;
    const uint8_t* enables = ctx->state.enables.map1;
    const auto eval = [&](int32_t map, float* out) {
        __glEvalMap1(&e.map1[map], out, u, &e.uBasis);
    };
    // The values live until the deferred writes are settled at the end.
    float color[4];
    if (ctx->life.colorIndexMode) {
        if (enables[MapIndexMap]) {
            float index = ctx->state.currentIndex;
            eval(MapIndexMap, &index);
            sendIndex(index);
        }
    } else if (enables[MapColor]) {
        std::memcpy(color, ctx->state.currentColor, sizeof color);
        eval(MapColor, color);
        glColor4fv_Orbex(color);
    }
    float texCoord[4];
    std::memcpy(texCoord, TexCoordDefault, sizeof texCoord);
    if (const int32_t map = firstTexCoordMap(enables); map >= 0) {
        eval(map, texCoord);
        sendTexCoord(map - MapTexCoord1 + 1, texCoord);
    }
    float normal[3];
    if (enables[MapNormal]) {
        std::memcpy(normal, ctx->pipe.currentNormal, sizeof normal);
        eval(MapNormal, normal);
        glNormal3fv_Orbex(normal);
    }
    float vertex[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The four-component map takes precedence when both vertex maps are enabled, so one evaluation
    // issues at most one vertex.
    if (enables[MapVertex4]) {
        eval(MapVertex4, vertex);
        glVertex4fv_Orbex(vertex);
    } else if (enables[MapVertex3]) {
        eval(MapVertex3, vertex);
        glVertex3fv_Orbex(vertex);
    }
    settleDeferred(ctx);
}

// Evaluates each enabled map, sends its attribute at once and holds the vertex back until last.
// The bits gathered in has record what was produced; they choose the vertex call here and let a
// kept point be resent without evaluating again.
void __ZIRCAOrbexEvaluate2(GLContextRecord* ctx, EvalMeshPoint* record, GLfloat u, GLfloat v)
{
    EvaluatorState& e = ctx->state.eval;
    const GLEnableFlags& en = ctx->state.enables;
    const uint8_t* enables = en.map2;
    const auto eval = [&](int32_t map, float* out) {
        __glEvalMap2(&e.map2[map], out, u, v, &e.uBasis, &e.vBasis);
    };
    uint32_t has = 0;
    float vertex[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float normal[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only three components are current state; the fourth stays 0 and exists so that the whole
    // array can be copied into the record.
    std::memcpy(normal, ctx->pipe.currentNormal, 3 * sizeof(float));
    const int32_t vertexMap =
        enables[MapVertex4] ? MapVertex4 : (enables[MapVertex3] ? MapVertex3 : -1);
    const uint32_t vertexBit =
        vertexMap == MapVertex4 ? MeshPointHas::Vertex4 : MeshPointHas::Vertex3;
    // With automatic normals off, the normal comes from its own map, if enabled, and the vertex
    // map is evaluated for position alone.
    if (!en.autoNormal) {
        if (enables[MapNormal]) {
            eval(MapNormal, normal);
            glNormal3fv_Orbex(normal);
            has |= MeshPointHas::Normal;
        }
        if (vertexMap >= 0) {
            eval(vertexMap, vertex);
            has |= vertexBit;
        }
    } else if (vertexMap >= 0) {
        // With automatic normals on, one evaluation yields the position and both partial
        // derivatives, and the normal is computed from those. An enabled normal map is ignored in
        // this mode, and without a vertex map no normal is produced.
        float du[4] = {}, dv[4] = {};
        __glEvalMap2Derivatives(&e.map2[vertexMap], vertex, du, dv, u, v, &e.uBasis, &e.vBasis);
        // The four-component map's derivatives still involve w, so they are adjusted before the
        // normal is formed from them.
        if (vertexMap == MapVertex4)
            __glHomogeneousDerivatives(vertex, du, dv);
        __glEvalNormal(du, dv, normal);
        glNormal3fv_Orbex(normal);
        has |= MeshPointHas::Normal | vertexBit;
    }
    float color[4];
    std::memcpy(color, ctx->state.currentColor, sizeof color);
    if (ctx->life.colorIndexMode) {
        if (enables[MapIndexMap]) {
            // In index mode the index travels in color[0], so the record needs no separate field;
            // the resend reads it back from the same place.
            color[0] = ctx->state.currentIndex;
            eval(MapIndexMap, color);
            sendIndex(color[0]);
            has |= MeshPointHas::Color;
        }
    } else if (enables[MapColor]) {
        eval(MapColor, color);
        glColor4fv_Orbex(color);
        has |= MeshPointHas::Color;
    }
    float texCoord[4];
    std::memcpy(texCoord, TexCoordDefault, sizeof texCoord);
    if (const int32_t map = firstTexCoordMap(enables); map >= 0) {
        eval(map, texCoord);
        const int32_t n = map - MapTexCoord1 + 1;
        sendTexCoord(n, texCoord);
        // Keeps the component count along with the presence bit, so the resend can use the same
        // call: a two-component map adds 0x40.
        has |= MeshPointHas::TexCoord | texCoordFlag(n);
    }
    if (has & MeshPointHas::Vertex4)
        glVertex4fv_Orbex(vertex);
    else if (has & MeshPointHas::Vertex3)
        glVertex3fv_Orbex(vertex);
    // The arrays are copied whole, including attributes no map produced, which hold current or
    // default values. Only the flags tell which were evaluated, so a reader must test them first.
    if (record != nullptr) {
        record->flags = has;
        std::memcpy(record->color, color, sizeof color);
        std::memcpy(record->normal, normal, sizeof normal);
        std::memcpy(record->texCoord, texCoord, sizeof texCoord);
        std::memcpy(record->vertex, vertex, sizeof vertex);
    }
    settleDeferred(ctx);
}

// Repeats a point from its record, with the vertex last as in the evaluation. The colour mode must
// be the one the record was made in, since color[0] may hold an index.
void __ZIRCAOrbexResendEvaluatedPoint(GLContextRecord* ctx, const EvalMeshPoint* record)
{
    const uint32_t has = record->flags;
    if (has & MeshPointHas::Color) {
        if (ctx->life.colorIndexMode)
            sendIndex(record->color[0]);
        else
            glColor4fv_Orbex(record->color);
    }
    // The evaluation sets one size bit at most, so at most one texture coordinate is sent.
    if (has & TexCoordSizes)
        for (int32_t n = 1; n <= 4; ++n)
            if (has & texCoordFlag(n))
                sendTexCoord(n, record->texCoord);
    if (has & MeshPointHas::Normal)
        glNormal3fv_Orbex(record->normal);
    if (has & MeshPointHas::Vertex4)
        glVertex4fv_Orbex(record->vertex);
    else if (has & MeshPointHas::Vertex3)
        glVertex3fv_Orbex(record->vertex);
    // The deferring calls may hold pointers into the record, so they are settled before the caller
    // can overwrite it with another point.
    settleDeferred(ctx);
}

// A single point needs the bracket as much as a mesh does: evaluated attributes must not become
// the application's current values. No primitive is opened here, so the vertex joins whichever one
// the application has open.
void __ZIRCAOrbexEvalPoint1(GLContextRecord* ctx, GLfloat u)
{
    EvalBracket bracket(ctx);
    __ZIRCAOrbexEvaluate1(ctx, u);
}

void __ZIRCAOrbexEvalPoint2(GLContextRecord* ctx, GLfloat u, GLfloat v)
{
    EvalBracket bracket(ctx);
    __ZIRCAOrbexEvaluate2(ctx, nullptr, u, v);
}

// ---- Meshes ----

namespace {

// The bracket is built before glBegin and destroyed after glEnd, so the save and restore tags
// enclose the whole primitive. Both ends of the range are included: ia = 2, ib = 4 gives three
// points, while ia > ib gives an empty primitive.
void mesh1(GLContextRecord* ctx, GLenum primitive, int64_t ia, int64_t ib)
{
    const EvalGridRecord& grid = ctx->state.eval.grid1;
    EvalBracket bracket(ctx);
    glBegin_Orbex(primitive);
    // The counter is 64 bits wide so that a range ending at the largest GLint still terminates; a
    // 32-bit counter would overflow on the last step.
    for (int64_t i = ia; i <= ib; ++i)
        __ZIRCAOrbexEvaluate1(ctx, __glGridParameter(grid, i));
    glEnd_Orbex();
}

// Takes the mesh mode (GL_POINT, GL_LINE or GL_FILL), unlike mesh1, which takes the primitive
// itself, because here the walk chooses the primitives and passes them to the sink. One bracket
// covers them all.
void mesh2(GLContextRecord* ctx, GLenum mode, int64_t ia, int64_t ib, int64_t ja, int64_t jb)
{
    EvaluatorState& e = ctx->state.eval;
    EvalBracket bracket(ctx);
    OrbexMeshSink sink{ctx};
    __glWalkEvalMesh2(sink, mode, e.grid2u, e.grid2v, e.meshCache, ia, ib, ja, jb);
}

}  // namespace

void __ZIRCAOrbexEvalMesh1Point(GLContextRecord* ctx, GLint ia, GLint ib)
{
    mesh1(ctx, GL_POINTS, ia, ib);
}
void __ZIRCAOrbexEvalMesh1Line(GLContextRecord* ctx, GLint ia, GLint ib)
{
    mesh1(ctx, GL_LINE_STRIP, ia, ib);
}
void __ZIRCAOrbexEvalMesh2Point(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb)
{
    mesh2(ctx, GL_POINT, ia, ib, ja, jb);
}
void __ZIRCAOrbexEvalMesh2Line(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb)
{
    mesh2(ctx, GL_LINE, ia, ib, ja, jb);
}
void __ZIRCAOrbexEvalMesh2Fill(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb)
{
    mesh2(ctx, GL_FILL, ia, ib, ja, jb);
}

void STDCALL glEvalMesh1_Orbex(GLenum mode, GLint i1, GLint i2)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_POINT && mode != GL_LINE) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // A grid with no divisions has no step to walk, so the call ends quietly without an error. The
    // mesh functions do not repeat this check.
    if (ctx->state.eval.grid1.n == 0)
        return;
    if (mode == GL_POINT)
        __ZIRCAOrbexEvalMesh1Point(ctx, i1, i2);
    else
        __ZIRCAOrbexEvalMesh1Line(ctx, i1, i2);
}

void STDCALL glEvalMesh2_Orbex(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const EvaluatorState& e = ctx->state.eval;
    if (e.grid2u.n == 0 || e.grid2v.n == 0)
        return;
    if (mode == GL_POINT)
        __ZIRCAOrbexEvalMesh2Point(ctx, i1, i2, j1, j2);
    else if (mode == GL_LINE)
        __ZIRCAOrbexEvalMesh2Line(ctx, i1, i2, j1, j2);
    else
        __ZIRCAOrbexEvalMesh2Fill(ctx, i1, i2, j1, j2);
}

// ---- Feedback ----

void STDCALL glFeedbackBuffer_Orbex(GLsizei size, GLenum type, GLfloat* buffer)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (type < GL_2D || type > GL_4D_COLOR_TEXTURE) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (size < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    FeedbackSelectState& f = ctx->state.feedback;
    f.feedbackType = type;
    f.feedbackBuffer = buffer;
    f.feedbackWritePointer = buffer;
    f.feedbackSize = size;
    f.feedbackOverflow = 0;
    uint32_t& w674 = orbexWord(*ctx->shadow.registerShadow, OrbexPrimitiveControl);
    // The five feedback types are consecutive GL values, so the code runs from 0 to 4 and fits the
    // three-bit field: GL_3D_COLOR gives 2, stored as 0x20000. The other bits of the word are
    // kept, and nothing is sent when the field already matches.
    const uint32_t code = type - GL_2D;
    if (((w674 >> FeedbackTypeShift) & 7) != code) {
        w674 = (w674 & ~(7u << FeedbackTypeShift)) | (code << FeedbackTypeShift);
        writeTag(ctx, OrbexPrimitiveControl, w674);
    }
}

void STDCALL glPassThrough_Orbex(GLfloat token)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr || ctx->state.renderMode != GL_FEEDBACK)
        return;
    // The float's bit pattern is sent unchanged, not converted to an integer, so the token comes
    // back exactly as given.
    writeTag(ctx, PassThrough, std::bit_cast<uint32_t>(token));
}

// Works in place on the last words values written. It walks them token by token, takes the window
// origin off each vertex, notes polygons lacking a count, inserts those counts and then advances
// the write position by what was added. With 20 words written and 5 left, the room is 25, so five
// counts fit.
void __ZIRCAOrbexFixFeedbackData(GLContextRecord* ctx, uint32_t words)
{
    CoprocFields& o = ctx->orbex;
    FeedbackSelectState& f = ctx->state.feedback;
    // The submit has moved the write position past the words.
    FeedbackChunk c{reinterpret_cast<uint8_t*>(o.feedbackWritePointer - words), words,
                    words + o.feedbackWordsLeft};
    const bool biased = (ctx->shadow.registerShadow->setupEngineMode & OriginBiasBit) != 0;
    const float originX = biased ? static_cast<float>(ctx->state.windowOrigin[0]) : 0.0f;
    const float originY = biased ? static_cast<float>(ctx->state.windowOrigin[1]) : 0.0f;
    const uint32_t vertexValues =
        static_cast<uint32_t>(feedbackVertexValues(f.feedbackType, ctx->life.rgbaMode != 0));
    // Corrects x and y only, stepping by the full vertex size: with 7 values per vertex, a line at
    // i changes i, i + 1, i + 7 and i + 8. Each access is checked against the length, because a
    // full buffer can cut the data off in the middle of a vertex.
    const auto unbias = [&](uint32_t at, uint32_t vertices) {
        for (uint32_t k = 0; k < vertices; ++k, at += vertexValues) {
            if (at < c.length)
                c.store(at, c.load(at) - originX);
            if (at + 1 < c.length)
                c.store(at + 1, c.load(at + 1) - originY);
        }
    };

    // Missing counts are put in a batch at a time, the walk going on past the last one.
    constexpr uint32_t batch = 64;
    uint32_t at[batch];
    uint32_t inserted = 0;
    bool dropped = false;
    uint32_t i = 0;
    while (i < c.length) {
        uint32_t found = 0;
        while (i < c.length && found < batch) {
            const float value = c.load(i++);
            const int32_t token = saturateToInt32(value);
            switch (token) {
            case GL_PASS_THROUGH_TOKEN:
                // Skips the application's value, which could otherwise be mistaken for a token.
                ++i;
                break;
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                unbias(i, 1);
                i += vertexValues;
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                unbias(i, 2);
                i += 2 * vertexValues;
                break;
            case GL_POLYGON_TOKEN:
                if (i < c.length && c.load(i) == 3.0f)
                    ++i;
                else if (i < c.length)
                    at[found++] = i;
                // Here i is at the first vertex whether or not a count preceded it. The origin is
                // taken off before any insertion, while the recorded positions still describe the
                // data as it lies.
                unbias(i, 3);
                i += 3 * vertexValues;
                break;
            default:
                break;
            }
        }
        // Reaching the end with nothing to insert finishes the walk. A full batch instead leaves
        // the rest for the next round.
        if (found == 0)
            break;
        // The insertion stands first in the expression so that it still runs after an earlier
        // batch has dropped values.
        dropped = __ZIRCAOrbexInsertPolygonCounts(c, at, found) || dropped;
        inserted += found;
        // Everything past the batch moved up by found, so the walk position moves with it and
        // resumes at the same token.
        i += found;
    }
    // With nothing inserted the length is unchanged, so the context's write pointer only has to
    // catch up with the coprocessor's.
    if (inserted == 0) {
        f.feedbackWritePointer = reinterpret_cast<float*>(o.feedbackWritePointer);
        return;
    }
    // Lost values mean the buffer is full: the write position goes to its very end and no room
    // remains. Otherwise each inserted count used one word of the room: 3 counts with 5 words left
    // leave 2.
    if (dropped) {
        o.feedbackOverflow = 1;
        o.feedbackWritePointer += o.feedbackWordsLeft;
        o.feedbackWordsLeft = 0;
    } else {
        o.feedbackWritePointer += inserted;
        o.feedbackWordsLeft -= inserted;
    }
    f.feedbackWritePointer = reinterpret_cast<float*>(o.feedbackWritePointer);
    f.feedbackOverflow = o.feedbackOverflow;
}

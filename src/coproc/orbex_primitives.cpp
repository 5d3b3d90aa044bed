// glBegin, glEnd and the vertex calls of the coprocessor immediate table. Nothing is buffered on
// the host: each vertex becomes one packet that carries, merged into its header, the normal and
// colour given since the last vertex.
#include <array>
#include <cstring>

#include "coproc/lighting_balance.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_state.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/attribute_convert.h"
#include "pipeline/state_validation.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/matrix.h"

using namespace orbex;

namespace {

// ProEngineer's smooth, offset line strips get their depth squeezed a little for one primitive.
constexpr uint32_t DepthSqueezeBit = 0x800000;

// When this holds, glBegin_Orbex draws the polygon as GL_QUADS and glEnd_Orbex adds the thin
// outline if exactly four vertices were counted. The stencil must pass on equality with 1 and keep
// its value on failure, and fog must be off.
bool catiaStencilledPolygon(const GLContextRecord* ctx, GLenum mode)
{
    const GLStateFields& s = ctx->state;
    return mode == GL_POLYGON && s.enables.stencilTest && !s.enables.fog &&
           s.stencilFunc == GL_EQUAL && s.stencilRef == 1 && s.stencilFailOp == GL_KEEP;
}

// True when drawing needs the inverse of the modelview matrix, which glBegin_Orbex then brings up
// to date.
bool lightingOrTexturing(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn;
}

// The normal and colour a vertex packet carries: the deferred ones, else a normal stored in the
// context that the coprocessor has not received. Consumes what it takes.
struct VertexExtras {
    // Both pointers are borrowed, from the deferred attributes or from the context, and null means
    // that the packet carries no such part.
    const float* normal = nullptr;
    const float* color = nullptr;
    // 0, 3 or 4. It sets both the mask bit in the header and the number of data words, which have
    // to agree.
    int colorWords = 0;
};

// The bits set here must match what putExtras writes: the header announces the data, so a part
// missing from either side would shift the words that follow.
uint32_t extrasMask(const VertexExtras& x)
{
    uint32_t mask = x.normal ? NormalMask : 0;
    if (x.colorWords == 3)
        mask |= Color3Mask;
    else if (x.colorWords == 4)
        mask |= Color4Mask;
    return mask;
}

// Deferred values become the context's current ones as they go out, so that host code that
// starts from the context (decomposition, host lighting) sees what the coprocessor holds.
void keepCurrent(GLContextRecord* ctx, uint32_t bits)
{
    const CoprocFields& o = ctx->orbex;
    if (bits & PendingNormal)
        std::memcpy(ctx->pipe.currentNormal, o.pendingNormal, 3 * sizeof(float));
    // The colour bits are compared as a group, since they say whether three or four components
    // were given. Three components set alpha to 1, as the GL does for a colour without one.
    if (bits & PendingColors) {
        float* c = ctx->state.currentColor;
        const bool four = (bits & PendingColors) == PendingColor4;
        std::memcpy(c, o.pendingColor, (four ? 4 : 3) * sizeof(float));
        if (!four)
            c[3] = 1.0f;
    }
}

// Read after the reservation, since a submit inside it may have flushed or moved state.
VertexExtras takeExtras(GLContextRecord* ctx, uint32_t bits)
{
    // A deferred normal wins over one stored in the context because it was given later. The
    // pointers returned stay usable after the bits are cleared, since clearing them does not touch
    // the values.
    CoprocFields& o = ctx->orbex;
    VertexExtras x;
    if (bits & PendingNormal)
        x.normal = o.pendingNormal;
    else if (o.normalPending)
        x.normal = ctx->pipe.currentNormal;
    if ((bits & PendingColors) == PendingColor3) {
        x.color = o.pendingColor;
        x.colorWords = 3;
    } else if ((bits & PendingColors) == PendingColor4) {
        x.color = o.pendingColor;
        x.colorWords = 4;
    }
    // Whichever normal there was goes out with this vertex; a deferred one is the application's
    // array, never null.
    o.normalPending = 0;
    // Copied before the bits are cleared, as the bits are what tell keepCurrent which values
    // exist.
    keepCurrent(ctx, bits);
    // Clears the attribute bits and leaves DeferralAllowed, so later attributes of the same
    // primitive can still be deferred.
    o.pendingAttributeBits &= ~PendingAny;
    return x;
}

// Normal first, then colour; the caller adds the position last. Each part is written from its last
// component to its first, so a normal goes out as z, y, x.
void putExtras(OrbexRun& out, const VertexExtras& x)
{
    if (x.normal)
        out.putReversed(x.normal, 3);
    if (x.color)
        out.putReversed(x.color, x.colorWords);
}

constexpr uint32_t vertexMaskOf(int n)
{
    return n == 2 ? Vertex2Mask : n == 3 ? Vertex3Mask : Vertex4Mask;
}

// The packet of one vertex of n components with what is pending merged in.
template <int N>
void writeVertex(GLContextRecord* ctx, const float (&v)[N])
{
    // Room for the largest case: a header, three normal words, four colour words and N of position
    // need 8 + N, which 10 + N covers.
    OrbexRun out(ctx, 10 + N);
    const VertexExtras x = takeExtras(ctx, ctx->orbex.pendingAttributeBits & PendingAny);
    out.put(vertexHeader(vertexMaskOf(N) | extrasMask(x)));
    putExtras(out, x);
    out.putReversed(v, N);
}

// The emitters of glVertex3fv, one per combination of deferred attributes. The colour-only ones
// still merge a normal stored in the context, so that it is not left behind this vertex.
template <bool DeferredNormal, int ColorWords>
void emitVertex3(GLContextRecord* ctx, const float* v)
{
    // The template arguments must describe the low bits of pendingAttributeBits, which
    // OrbexEmitterTable ensures. State may be read before the reservation here because
    // glVertex3fv_Orbex has already secured 13 words, more than the 11 that the largest packet
    // takes.
    CoprocFields& o = ctx->orbex;
    const float* normal = DeferredNormal    ? o.pendingNormal
                          : o.normalPending ? ctx->pipe.currentNormal
                                            : nullptr;
    VertexExtras x{normal, ColorWords ? o.pendingColor : nullptr, ColorWords};
    // One header and three position words, plus the extras: a normal and a four-component colour
    // make 4 + 3 + 4 = 11.
    const uint32_t words = 4 + (normal ? 3 : 0) + ColorWords;
    PacketWriter out = reserveOrbex(ctx, words);
    out.put(vertexHeader(Vertex3Mask | extrasMask(x)));
    if (normal)
        for (int i = 2; i >= 0; --i)
            out.putFloat(normal[i]);
    for (int i = ColorWords - 1; i >= 0; --i)
        out.putFloat(x.color[i]);
    for (int i = 2; i >= 0; --i)
        out.putFloat(v[i]);
    if (normal)
        o.normalPending = 0;
    // Uses the pending bits themselves rather than the template arguments, so the context's
    // current values follow what was deferred.
    keepCurrent(ctx, o.pendingAttributeBits & PendingAny);
    o.pendingAttributeBits &= ~PendingAny;
}

}  // namespace

// Entry 0 of the table: nothing deferred, though a normal stored in the context is still merged
// in.
void __ZIRCAOrbexEmitVertex3(GLContextRecord* ctx, const float* v)
{
    emitVertex3<false, 0>(ctx, v);
}
void __ZIRCAOrbexEmitVertex3N(GLContextRecord* ctx, const float* v)
{
    emitVertex3<true, 0>(ctx, v);
}
void __ZIRCAOrbexEmitVertex3C3(GLContextRecord* ctx, const float* v)
{
    emitVertex3<false, 3>(ctx, v);
}
// Entry 3 of the table, which is 1 for a deferred normal plus 2 for a three-component colour.
void __ZIRCAOrbexEmitVertex3NC3(GLContextRecord* ctx, const float* v)
{
    emitVertex3<true, 3>(ctx, v);
}
void __ZIRCAOrbexEmitVertex3C4(GLContextRecord* ctx, const float* v)
{
    emitVertex3<false, 4>(ctx, v);
}
// Entry 5, which is 1 for the normal plus 4 for a four-component colour; this is the longest
// packet of the six.
void __ZIRCAOrbexEmitVertex3NC4(GLContextRecord* ctx, const float* v)
{
    emitVertex3<true, 4>(ctx, v);
}

// Indexed by the low three bits of pendingAttributeBits; 6 and 7 are never reached.
constexpr std::array<OrbexEmitter, 8> OrbexEmitterTable = {
    &__ZIRCAOrbexEmitVertex3,    &__ZIRCAOrbexEmitVertex3N,  &__ZIRCAOrbexEmitVertex3C3,
    &__ZIRCAOrbexEmitVertex3NC3, &__ZIRCAOrbexEmitVertex3C4, &__ZIRCAOrbexEmitVertex3NC4,
    &__ZIRCAOrbexEmitVertex3,    &__ZIRCAOrbexEmitVertex3,
};

// Sends deferred attributes in packets of their own, with no vertex. glEnd_Orbex needs this for
// values given after the last vertex, which no vertex packet would pick up.
void __ZIRCAOrbexFlushPendingAttributes(GLContextRecord* ctx)
{
    // At most 4 words for the normal and 5 for a colour are used. The bits are read after the run
    // is secured, since a submit may have flushed them.
    OrbexRun out(ctx, 12);
    CoprocFields& o = ctx->orbex;
    const uint32_t bits = o.pendingAttributeBits;
    if (bits & PendingNormal) {
        out.put(vertexHeader(NormalMask));
        out.putReversed(o.pendingNormal, 3);
        // The deferred normal is newer than one stored before it.
        o.normalPending = 0;
    }
    if ((bits & PendingColors) == PendingColor3) {
        out.put(vertexHeader(Color3Mask));
        out.putReversed(o.pendingColor, 3);
    } else if ((bits & PendingColors) == PendingColor4) {
        out.put(vertexHeader(Color4Mask));
        out.putReversed(o.pendingColor, 4);
    }
    keepCurrent(ctx, bits & PendingAny);
    o.pendingAttributeBits = bits & ~PendingAny;
}

// Draws two thin quads inside the primitive that is still open. Each of the eight points lies on
// an edge of the captured quad, about 5 percent in from one corner: with corner 0 at x = 0 and
// corner 1 at x = 10, the first two points fall at 0.5 and 9.5.
void __ZIRCAOrbexDrawThinOutline(GLContextRecord* ctx)
{
    const float(&u)[4][3] = ctx->orbex.catiaQuadVertices;
    constexpr long double h = 0.95f;
    // One less h in float precision, so that the two weights add up to 1.
    constexpr long double l = 0.050000012f;
    // Pairs (a, b) of the point wa * U[a] + wb * U[b], in the order drawn.
    struct Mix {
        int a;
        long double wa;
        int b;
        long double wb;
    };
    constexpr Mix mixes[8] = {
        {1, l, 0, h}, {1, h, 0, l}, {3, l, 2, h}, {3, h, 2, l},
        {1, h, 2, l}, {1, l, 2, h}, {0, h, 3, l}, {3, h, 0, l},
    };
    for (const Mix& m : mixes) {
        float p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<float>(m.wa * u[m.a][k] + m.wb * u[m.b][k]);
        // These calls raise catiaVertexCount from 4 to 12. glVertex3f_Orbex stores nothing past
        // the fourth, so the corners being read here are not overwritten.
        glVertex3f_Orbex(p[0], p[1], p[2]);
    }
}

void STDCALL glBegin_Orbex(GLenum mode)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // GL_POLYGON is the highest primitive mode, and the type is unsigned, so one comparison covers
    // the range.
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    PipelineFields& p = ctx->pipe;
    CoprocFields& o = ctx->orbex;
    if (p.insideBeginEnd)
        return;
    if (driverOptions.supportCatia) {
        // Restarted for each primitive, as glEnd_Orbex draws the outline on a count of exactly 4.
        o.catiaVertexCount = 0;
        o.catiaPolygonAsQuads = catiaStencilledPolygon(ctx, mode) ? 1 : 0;
        if (o.catiaPolygonAsQuads)
            mode = GL_QUADS;
    }
    // A local copy: the squeeze bit is added here and not to modeWord, so the next glBegin
    // compares without it and validates again if needed.
    uint32_t wanted = p.modeWord;
    const GLEnableFlags& e = ctx->state.enables;
    if (driverOptions.supportProEngineer && mode == GL_LINE_STRIP && e.polygonOffsetFill &&
        e.lineSmooth)
        wanted |= DepthSqueezeBit;
    if (wanted != p.validModeWord)
        __glValidateState(ctx, &wanted);
    // Lighting and texture generation depend on the inverse modelview, so it is worked out before
    // any vertex is sent.
    if (lightingOrTexturing(ctx) && ctx->state.matrices.currentModelview->inverseState != 1)
        __glMatrixChanged(ctx);

    p.insideBeginEnd = 1;
    // A normal stored before glBegin is sent now in a packet of its own, so it is not left for the
    // first vertex to carry.
    if (o.normalPending) {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(vertexHeader(NormalMask));
        putReversed(out, p.currentNormal, 3);
        o.normalPending = 0;
    }
    if (o.decompositionNeeded) {
        __ZIRCAOrbexStartDecomposition(ctx, mode);
        // Starting a decomposition may leave it inactive for this mode; then the primitive goes to
        // the coprocessor unchanged.
        if (o.decompositionActive) {
            if (o.hostLightingActive == 1)
                __ZIRCAOrbexLightingToCoprocessor(ctx);
            // The caught vertices start from the context's current values, which must be the
            // coprocessor's: array batches and list packets set them there alone.
            if (o.orbexStateStale)
                __ZIRCAOrbexReadCurrentState(ctx);
            // From here the vertex calls hand their vertices to the host catchers, and the
            // coprocessor is given plain triangles, whatever mode the application named.
            o.hostVertexCatch = 1;
            o.currentAttribsInContext = 1;
            mode = GL_TRIANGLES;
        }
    }
    // Deferral is refused while the host needs attributes in the context at once, as during a
    // decomposition, or when the driver option turns it off.
    const bool allowed = o.currentAttribsInContext == 0 && driverOptions.disableOrbexPrefetch == 0;
    o.pendingAttributeBits = (o.pendingAttributeBits & 15) | (allowed ? DeferralAllowed : 0);

    uint32_t command = beginCommand(mode, p.primitiveCommandBits);
    if (driverOptions.supportCatia) {
        const bool lines = mode >= GL_LINES && mode <= GL_LINE_STRIP;
        // Triangle, quad and polygon modes count as outlined only when both faces are drawn as
        // lines.
        const bool outlined = mode >= GL_TRIANGLES && ctx->state.polygonModeFront == GL_LINE &&
                              ctx->state.polygonModeBack == GL_LINE;
        if (lines || outlined)
            command &= ~BeginCatiaClearedBit;
    }
    // Begin goes out last, after the validation, normal and lighting packets that this primitive
    // depends on.
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(Begin, command);
}

void STDCALL glEnd_Orbex()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    CoprocFields& o = ctx->orbex;
    if (!ctx->pipe.insideBeginEnd)
        return;
    // Done before the End packet and while insideBeginEnd is set, so the extra points belong to
    // the same primitive. A polygon with more or fewer than four vertices gets no outline.
    if (driverOptions.supportCatia && o.catiaPolygonAsQuads && o.catiaVertexCount == 4)
        __ZIRCAOrbexDrawThinOutline(ctx);
    ctx->pipe.insideBeginEnd = 0;
    {
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(End, 0u);
    }
    if (o.pendingAttributeBits & PendingAny)
        __ZIRCAOrbexFlushPendingAttributes(ctx);
    // Also withdraws DeferralAllowed, so deferral has to be granted afresh by the next glBegin.
    o.pendingAttributeBits = 0;
    if (o.decompositionNeeded)
        __ZIRCAOrbexEndDecomposition(ctx);
}

// ---- Vertices ----

void STDCALL glVertex2f_Orbex(GLfloat x, GLfloat y)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Secures the same 10 + 2 words that writeVertex will take. It comes before the test of
    // hostVertexCatch because a submit here may move state between host and coprocessor; the other
    // vertex calls keep this order too.
    ctx->dma.dmaBeginRun(ctx, 12, DataRunKind);
    if (ctx->orbex.hostVertexCatch) {
        __ZIRCAOrbexCatchVertex2f(ctx, x, y);
        return;
    }
    writeVertex<2>(ctx, {x, y});
}

void STDCALL glVertex3f_Orbex(GLfloat x, GLfloat y, GLfloat z)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ctx->dma.dmaBeginRun(ctx, 13, DataRunKind);
    CoprocFields& o = ctx->orbex;
    if (driverOptions.supportCatia && o.catiaPolygonAsQuads) {
        // Counted past 4 but stored only up to 4: the count tells glEnd_Orbex whether the polygon
        // was a quad, and the limit keeps the writes inside the array.
        const uint32_t count = ++o.catiaVertexCount;
        if (count <= 4) {
            o.catiaQuadVertices[count - 1][0] = x;
            o.catiaQuadVertices[count - 1][1] = y;
            o.catiaQuadVertices[count - 1][2] = z;
        }
    }
    if (o.hostVertexCatch) {
        __ZIRCAOrbexCatchVertex3f(ctx, x, y, z);
        return;
    }
    writeVertex<3>(ctx, {x, y, z});
}

void STDCALL glVertex4f_Orbex(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ctx->dma.dmaBeginRun(ctx, 14, DataRunKind);
    if (ctx->orbex.hostVertexCatch) {
        __ZIRCAOrbexCatchVertex4f(ctx, x, y, z, w);
        return;
    }
    writeVertex<4>(ctx, {x, y, z, w});
}

void STDCALL glVertex3fv_Orbex(const GLfloat* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ctx->dma.dmaBeginRun(ctx, 13, DataRunKind);
    if (ctx->orbex.hostVertexCatch) {
        __ZIRCAOrbexCatchVertex3fv(ctx, v);
        return;
    }
    float p[3];
    // The byte copy accepts an application pointer of any alignment and gives the emitter a plain
    // local array.
    std::memcpy(p, v, sizeof p);
    // The low three bits pick the emitter, so the attribute tests are made once, by the index,
    // instead of inside each packet.
    OrbexEmitterTable[ctx->orbex.pendingAttributeBits & 7](ctx, p);
}

namespace {

// The other forms convert and hand over to the float calls of their size.
template <typename T>
void vertex2(T x, T y)
{
    glVertex2f_Orbex(valueToFloat(x), valueToFloat(y));
}
template <typename T>
void vertex3(T x, T y, T z)
{
    glVertex3f_Orbex(valueToFloat(x), valueToFloat(y), valueToFloat(z));
}
template <typename T>
void vertex4(T x, T y, T z, T w)
{
    glVertex4f_Orbex(valueToFloat(x), valueToFloat(y), valueToFloat(z), valueToFloat(w));
}
// Copies by bytes, so that v may have any alignment.
template <typename T>
T at(const T* v, int i)
{
    T value;
    std::memcpy(&value, v + i, sizeof value);
    return value;
}

}  // namespace

// Takes the scalar route through glVertex2f_Orbex; the emitter table serves glVertex3fv_Orbex
// alone.
void STDCALL glVertex2fv_Orbex(const GLfloat* v) { vertex2(at(v, 0), at(v, 1)); }
void STDCALL glVertex2d_Orbex(GLdouble x, GLdouble y) { vertex2(x, y); }
// The vector is read before the current context is checked, so v must be readable in full even
// when the call turns out to do nothing.
void STDCALL glVertex2dv_Orbex(const GLdouble* v) { vertex2(at(v, 0), at(v, 1)); }
void STDCALL glVertex2i_Orbex(GLint x, GLint y) { vertex2(x, y); }
void STDCALL glVertex2iv_Orbex(const GLint* v) { vertex2(at(v, 0), at(v, 1)); }
void STDCALL glVertex2s_Orbex(GLshort x, GLshort y) { vertex2(x, y); }
void STDCALL glVertex2sv_Orbex(const GLshort* v) { vertex2(at(v, 0), at(v, 1)); }

void STDCALL glVertex3d_Orbex(GLdouble x, GLdouble y, GLdouble z) { vertex3(x, y, z); }
void STDCALL glVertex3dv_Orbex(const GLdouble* v) { vertex3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glVertex3i_Orbex(GLint x, GLint y, GLint z) { vertex3(x, y, z); }
void STDCALL glVertex3iv_Orbex(const GLint* v) { vertex3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glVertex3s_Orbex(GLshort x, GLshort y, GLshort z) { vertex3(x, y, z); }
void STDCALL glVertex3sv_Orbex(const GLshort* v) { vertex3(at(v, 0), at(v, 1), at(v, 2)); }

void STDCALL glVertex4fv_Orbex(const GLfloat* v)
{
    vertex4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glVertex4d_Orbex(GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    vertex4(x, y, z, w);
}
void STDCALL glVertex4dv_Orbex(const GLdouble* v)
{
    vertex4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glVertex4i_Orbex(GLint x, GLint y, GLint z, GLint w) { vertex4(x, y, z, w); }
void STDCALL glVertex4iv_Orbex(const GLint* v) { vertex4(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); }
void STDCALL glVertex4s_Orbex(GLshort x, GLshort y, GLshort z, GLshort w) { vertex4(x, y, z, w); }
void STDCALL glVertex4sv_Orbex(const GLshort* v)
{
    vertex4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}

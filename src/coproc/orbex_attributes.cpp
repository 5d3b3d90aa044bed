// The colour, index, normal, texture-coordinate and edge-flag calls of the coprocessor immediate
// table. Each converts its arguments as the host calls do and writes one attribute packet, or,
// inside a primitive, hands the vector forms' pointers to the next vertex. While the host
// decomposes or lights, the values are kept in the context for the host code instead.
#include <cstring>

#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "pipeline/attribute_convert.h"
#include "platform/current_context.h"

using namespace orbex;

namespace {

// These bits are ORed into decompositionHeader as attributes arrive, so the header gathers what
// has been given. Nothing in this file clears them again.
constexpr uint32_t DecomposeNormal = 0x00070000;
constexpr uint32_t DecomposeColor = 0x00b80000;
// One- and two-component coordinates set the first of these two values, three- and four-component
// ones the second.
constexpr uint32_t DecomposeTexCoord2 = 0x03000000;
constexpr uint32_t DecomposeTexCoord4 = 0x2;

// The index counts elements, not bytes: at(v, 2) on a GLdouble array reads the eight bytes at
// offset 16. Copying with memcpy means the application's array need not be aligned for T.
template <typename T>
T at(const T* v, int i)
{
    T value;
    std::memcpy(&value, v + i, sizeof value);
    return value;
}

// The prefetch instruction came with SSE, so processors without it must not reach it. It is only a
// hint: it changes no state and does not fault on a bad address.
void prefetch(const void* p)
{
    if (cpuHasSSE)
        __builtin_prefetch(p);
}

// A colour of three or four floats, already converted.
void sendColor(GLContextRecord* ctx, float r, float g, float b, float a, int n)
{
    CoprocFields& o = ctx->orbex;
    // A colour pointer deferred earlier is older than this colour. With its bit left set it would
    // still count as waiting for the next vertex and could replace the newer value.
    o.pendingAttributeBits &= ~PendingColors;
    // Kept in every case, so that host code starts from the true current colour.
    float* c = ctx->state.currentColor;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    // The three-component forms imply an alpha of one, so the parameter a is ignored unless n is
    // 4.
    c[3] = n == 4 ? a : 1.0f;
    // Two separate conditions: the first only records that a colour was given, and the packet
    // below still goes out. Only when hostVertexCatch is set as well does the call end with the
    // context's copy.
    if (o.currentAttribsInContext) {
        o.decompositionHeader |= DecomposeColor;
        if (o.hostVertexCatch)
            return;
    }
    const float v[4] = {r, g, b, a};
    // One header word plus n components: four words for a three-component colour, five with alpha.
    // Header mask and component count both follow n and have to agree.
    PacketWriter out = reserveOrbex(ctx, 1 + n);
    out.put(vertexHeader(n == 4 ? Color4Mask : Color3Mask));
    putReversed(out, v, n);
}

// T selects the conversion, so integer colours are scaled to GL's normalised range before
// sendColor sees them. Without a live context the call does nothing. The alpha passed here is a
// filler, since sendColor supplies its own for n = 3.
template <typename T>
void color3(T r, T g, T b)
{
    if (GLContextRecord* ctx = liveContext())
        sendColor(ctx, normalisedToFloat(r), normalisedToFloat(g), normalisedToFloat(b), 1.0f, 3);
}
// Alpha goes through the same conversion as the other three components, in the type of the call.
template <typename T>
void color4(T r, T g, T b, T a)
{
    if (GLContextRecord* ctx = liveContext())
        sendColor(ctx, normalisedToFloat(r), normalisedToFloat(g), normalisedToFloat(b),
                  normalisedToFloat(a), 4);
}

// Unsigned bytes travel packed in one register.
void colorBytes(GLubyte r, GLubyte g, GLubyte b, GLubyte a, bool four)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    CoprocFields& o = ctx->orbex;
    // As in sendColor, the newest colour cancels a deferred pointer, whichever of the two vector
    // forms left it.
    o.pendingAttributeBits &= ~PendingColors;
    float* c = ctx->state.currentColor;
    // The context holds floats even though the packet carries bytes, so code reading currentColor
    // need not know which call set it.
    c[0] = ubyteToFloatTable[r];
    c[1] = ubyteToFloatTable[g];
    c[2] = ubyteToFloatTable[b];
    c[3] = four ? ubyteToFloatTable[a] : 1.0f;
    // Same rule as in sendColor: note the colour, and skip the packet only when the host catches
    // the vertices.
    if (o.currentAttribsInContext) {
        o.decompositionHeader |= DecomposeColor;
        if (o.hostVertexCatch)
            return;
    }
    // Red ends up in the lowest byte. For r = 255, g = 128, b = 0 this gives 0x000080ff, and a =
    // 64 makes it 0x400080ff. Each byte is widened to unsigned first, because an alpha of 128 or
    // more shifted by 24 as a plain int would run into the sign bit.
    const uint32_t bgr = uint32_t{b} << 16 | uint32_t{g} << 8 | r;
    // Two words whichever form is used: the register's header and the packed colour.
    PacketWriter out = reserveOrbex(ctx, 2);
    if (four)
        out.put(PackedColor4, uint32_t{a} << 24 | bgr);
    else
        out.put(PackedColor3, bgr);
}

// Unlike a colour, a normal writes no packet here. It waits in the context with normalPending set,
// so several normals in a row simply overwrite each other. __ZIRCAOrbexReadCurrentState sends a
// waiting normal before it asks for the state block, as the coprocessor's own would be older.
void storeNormal(GLContextRecord* ctx, float x, float y, float z)
{
    float* n = ctx->pipe.currentNormal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
    CoprocFields& o = ctx->orbex;
    o.decompositionHeader |= DecomposeNormal;
    o.normalPending = 1;
    // The value just stored is newer than a pointer kept by glNormal3fv_Orbex, so that pointer no
    // longer counts.
    o.pendingAttributeBits &= ~PendingNormal;
}

// Integer normals are scaled like colours, not taken at face value. The result is stored as given;
// no unit length is enforced here.
template <typename T>
void normal3(T x, T y, T z)
{
    if (GLContextRecord* ctx = liveContext())
        storeNormal(ctx, normalisedToFloat(x), normalisedToFloat(y), normalisedToFloat(z));
}

// Texture coordinates of n components (1 to 4); the missing ones take GL's defaults.
void sendTexCoord(GLContextRecord* ctx, float s, float t, float r, float q, int n)
{
    CoprocFields& o = ctx->orbex;
    // During decomposition the host code takes the coordinates from the context, so this branch
    // ends without a packet.
    if (o.decompositionActive) {
        float* c = ctx->pipe.texCoordSetPtr;
        c[0] = s;
        c[1] = n >= 2 ? t : 0.0f;
        // With one or two components, the third and fourth floats in the context keep what they
        // held; the branch for direct sending below fills all four.
        if (n >= 3) {
            c[2] = r;
            c[3] = n == 4 ? q : 1.0f;
        }
        // Three components count as four here, since q has just been filled in with 1.
        o.decompositionHeader |= n <= 2 ? DecomposeTexCoord2 : DecomposeTexCoord4;
        return;
    }
    // The coprocessor takes the short forms with GL's defaults; the context keeps the same.
    float* c = ctx->pipe.texCoordSetPtr;
    // After this all four floats are valid whatever n was: glTexCoord1f(0.5) leaves (0.5, 0, 0,
    // 1).
    c[0] = s;
    c[1] = n >= 2 ? t : 0.0f;
    c[2] = n >= 3 ? r : 0.0f;
    c[3] = n == 4 ? q : 1.0f;
    if (n == 1) {
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(TexCoord1, std::bit_cast<uint32_t>(s));
    } else if (n == 2) {
        // Components go out last first, t before s, matching the four-component packet below.
        PacketWriter out = reserveOrbex(ctx, 3);
        out.put(vertexHeader(TexCoord2Mask));
        out.putFloat(t);
        out.putFloat(s);
    } else {
        // Three and four components share one packet of a header and four floats.
        // glTexCoord3f(0.5, 0.25, 0) sends 1, 0, 0.25, 0.5.
        PacketWriter out = reserveOrbex(ctx, 5);
        out.put(attributeHeader(TexCoord4Mask));
        out.putFloat(n == 4 ? q : 1.0f);
        out.putFloat(r);
        out.putFloat(t);
        out.putFloat(s);
    }
}

// Coordinates are not normalised: glTexCoord2i(3, 1) means (3.0, 1.0). The default arguments only
// fill the parameter list; n tells sendTexCoord which components were really given, so it must
// match the number passed.
template <typename T>
void texCoord(int n, T s, T t = 0, T r = 0, T q = 1)
{
    if (GLContextRecord* ctx = liveContext())
        sendTexCoord(ctx, valueToFloat(s), valueToFloat(t), valueToFloat(r), valueToFloat(q), n);
}

// Double holds both a float and a 32-bit integer exactly. For k = 16777217 the stored float is
// 16777216, so the two compare as different, where a comparison in float would call them equal.
// The early return applies only with supportESPRi set; otherwise a repeated index is processed
// again.
template <typename T>
void indexCall(T k)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Compared in the argument's own precision.
    if (driverOptions.supportESPRi &&
        static_cast<double>(ctx->state.currentIndex) == static_cast<double>(k))
        return;
    // The index has to be stored before colorProc runs, because the procedure is handed nothing
    // but the context. No packet is written here.
    ctx->state.currentIndex = valueToFloat(k);
    ctx->procs.colorProc(ctx);
}

void edgeFlag(GLboolean flag)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Any nonzero flag becomes exactly 1, so the context and the packet hold the same value: 7 is
    // stored and sent as 1.
    const uint8_t value = flag ? 1 : 0;
    // Kept in every case: a decomposed primitive and the resend after one start from it.
    ctx->pipe.currentEdgeFlag = value;
    // Within a decomposition the flag stays in the context, and decompositionEdgeGiven records
    // that the application supplied one.
    if (ctx->orbex.decompositionActive) {
        ctx->orbex.decompositionEdgeGiven = 1;
        return;
    }
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(EdgeFlag, uint32_t{value});
}

}  // namespace

// ---- The deferring vector forms ----

void STDCALL glColor3fv_Orbex(const GLfloat* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    prefetch(v);
    CoprocFields& o = ctx->orbex;
    // The allowance and the pending bits share one word. The comparison works as a flag test only
    // while DeferralAllowed is larger than all pending bits combined, which matters when a new bit
    // is added.
    if (o.pendingAttributeBits >= DeferralAllowed) {
        // Only the address is kept; the three floats are not read on this path.
        o.pendingColor = v;
        // One pointer serves both colour forms, so both bits are cleared before the new one is
        // set. Otherwise the reader could not tell whether three or four floats lie behind it.
        o.pendingAttributeBits = (o.pendingAttributeBits & ~PendingColors) | PendingColor3;
        return;
    }
    sendColor(ctx, at(v, 0), at(v, 1), at(v, 2), 1.0f, 3);
}

// Shares pendingColor with the three-component form, and the last call wins: glColor3fv followed
// by glColor4fv before a vertex leaves only the second pointer, marked as four floats.
void STDCALL glColor4fv_Orbex(const GLfloat* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    prefetch(v);
    CoprocFields& o = ctx->orbex;
    if (o.pendingAttributeBits >= DeferralAllowed) {
        o.pendingColor = v;
        o.pendingAttributeBits = (o.pendingAttributeBits & ~PendingColors) | PendingColor4;
        return;
    }
    sendColor(ctx, at(v, 0), at(v, 1), at(v, 2), at(v, 3), 4);
}

void STDCALL glNormal3fv_Orbex(const GLfloat* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    prefetch(v);
    CoprocFields& o = ctx->orbex;
    if (o.pendingAttributeBits >= DeferralAllowed) {
        o.pendingNormal = v;
        // Normals have a single deferred form, so the bit can simply be set; a second call
        // replaces the pointer.
        o.pendingAttributeBits |= PendingNormal;
        return;
    }
    // Without deferral the floats are read at once, but they still wait in the context rather than
    // going out as a packet.
    storeNormal(ctx, at(v, 0), at(v, 1), at(v, 2));
}

// ---- Colours ----

void STDCALL glColor3b_Orbex(GLbyte r, GLbyte g, GLbyte b) { color3(r, g, b); }
// Bytes have no alignment to respect, so byte vectors are indexed directly instead of through at.
void STDCALL glColor3bv_Orbex(const GLbyte* v) { color3(v[0], v[1], v[2]); }
void STDCALL glColor3d_Orbex(GLdouble r, GLdouble g, GLdouble b) { color3(r, g, b); }
void STDCALL glColor3dv_Orbex(const GLdouble* v) { color3(at(v, 0), at(v, 1), at(v, 2)); }
// The arguments arrive by value, so there is no address to defer, and the colour is sent
// immediately even inside a primitive.
void STDCALL glColor3f_Orbex(GLfloat r, GLfloat g, GLfloat b) { color3(r, g, b); }
void STDCALL glColor3i_Orbex(GLint r, GLint g, GLint b) { color3(r, g, b); }
void STDCALL glColor3iv_Orbex(const GLint* v) { color3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glColor3s_Orbex(GLshort r, GLshort g, GLshort b) { color3(r, g, b); }
void STDCALL glColor3sv_Orbex(const GLshort* v) { color3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glColor3ui_Orbex(GLuint r, GLuint g, GLuint b) { color3(r, g, b); }
void STDCALL glColor3uiv_Orbex(const GLuint* v) { color3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glColor3us_Orbex(GLushort r, GLushort g, GLushort b) { color3(r, g, b); }
void STDCALL glColor3usv_Orbex(const GLushort* v) { color3(at(v, 0), at(v, 1), at(v, 2)); }
// The 255 is never used: with four false, colorBytes stores an alpha of 1.0 and picks the packed
// form without alpha.
void STDCALL glColor3ub_Orbex(GLubyte r, GLubyte g, GLubyte b) { colorBytes(r, g, b, 255, false); }
void STDCALL glColor3ubv_Orbex(const GLubyte* v) { colorBytes(v[0], v[1], v[2], 255, false); }

void STDCALL glColor4b_Orbex(GLbyte r, GLbyte g, GLbyte b, GLbyte a) { color4(r, g, b, a); }
void STDCALL glColor4bv_Orbex(const GLbyte* v) { color4(v[0], v[1], v[2], v[3]); }
void STDCALL glColor4d_Orbex(GLdouble r, GLdouble g, GLdouble b, GLdouble a) { color4(r, g, b, a); }
void STDCALL glColor4dv_Orbex(const GLdouble* v) { color4(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); }
void STDCALL glColor4f_Orbex(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { color4(r, g, b, a); }
void STDCALL glColor4i_Orbex(GLint r, GLint g, GLint b, GLint a) { color4(r, g, b, a); }
void STDCALL glColor4iv_Orbex(const GLint* v) { color4(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); }
void STDCALL glColor4s_Orbex(GLshort r, GLshort g, GLshort b, GLshort a) { color4(r, g, b, a); }
void STDCALL glColor4sv_Orbex(const GLshort* v) { color4(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); }
void STDCALL glColor4ui_Orbex(GLuint r, GLuint g, GLuint b, GLuint a) { color4(r, g, b, a); }
void STDCALL glColor4uiv_Orbex(const GLuint* v) { color4(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); }
void STDCALL glColor4us_Orbex(GLushort r, GLushort g, GLushort b, GLushort a)
{
    color4(r, g, b, a);
}
void STDCALL glColor4usv_Orbex(const GLushort* v)
{
    color4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glColor4ub_Orbex(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    colorBytes(r, g, b, a, true);
}
void STDCALL glColor4ubv_Orbex(const GLubyte* v) { colorBytes(v[0], v[1], v[2], v[3], true); }

// ---- Normals ----

void STDCALL glNormal3b_Orbex(GLbyte x, GLbyte y, GLbyte z) { normal3(x, y, z); }
void STDCALL glNormal3bv_Orbex(const GLbyte* v) { normal3(v[0], v[1], v[2]); }
void STDCALL glNormal3d_Orbex(GLdouble x, GLdouble y, GLdouble z) { normal3(x, y, z); }
void STDCALL glNormal3dv_Orbex(const GLdouble* v) { normal3(at(v, 0), at(v, 1), at(v, 2)); }
// Ends in storeNormal like the other scalar forms, and so cancels a pointer deferred by
// glNormal3fv_Orbex.
void STDCALL glNormal3f_Orbex(GLfloat x, GLfloat y, GLfloat z) { normal3(x, y, z); }
void STDCALL glNormal3i_Orbex(GLint x, GLint y, GLint z) { normal3(x, y, z); }
void STDCALL glNormal3iv_Orbex(const GLint* v) { normal3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glNormal3s_Orbex(GLshort x, GLshort y, GLshort z) { normal3(x, y, z); }
void STDCALL glNormal3sv_Orbex(const GLshort* v) { normal3(at(v, 0), at(v, 1), at(v, 2)); }

// ---- Texture coordinates ----

void STDCALL glTexCoord1d_Orbex(GLdouble s) { texCoord<GLdouble>(1, s); }
void STDCALL glTexCoord1dv_Orbex(const GLdouble* v) { texCoord<GLdouble>(1, at(v, 0)); }
void STDCALL glTexCoord1f_Orbex(GLfloat s) { texCoord<GLfloat>(1, s); }
void STDCALL glTexCoord1fv_Orbex(const GLfloat* v) { texCoord<GLfloat>(1, at(v, 0)); }
void STDCALL glTexCoord1i_Orbex(GLint s) { texCoord<GLint>(1, s); }
void STDCALL glTexCoord1iv_Orbex(const GLint* v) { texCoord<GLint>(1, at(v, 0)); }
void STDCALL glTexCoord1s_Orbex(GLshort s) { texCoord<GLshort>(1, s); }
void STDCALL glTexCoord1sv_Orbex(const GLshort* v) { texCoord<GLshort>(1, at(v, 0)); }
void STDCALL glTexCoord2d_Orbex(GLdouble s, GLdouble t) { texCoord<GLdouble>(2, s, t); }
void STDCALL glTexCoord2dv_Orbex(const GLdouble* v) { texCoord<GLdouble>(2, at(v, 0), at(v, 1)); }
void STDCALL glTexCoord2f_Orbex(GLfloat s, GLfloat t) { texCoord<GLfloat>(2, s, t); }
void STDCALL glTexCoord2fv_Orbex(const GLfloat* v) { texCoord<GLfloat>(2, at(v, 0), at(v, 1)); }
void STDCALL glTexCoord2i_Orbex(GLint s, GLint t) { texCoord<GLint>(2, s, t); }
void STDCALL glTexCoord2iv_Orbex(const GLint* v) { texCoord<GLint>(2, at(v, 0), at(v, 1)); }
void STDCALL glTexCoord2s_Orbex(GLshort s, GLshort t) { texCoord<GLshort>(2, s, t); }
void STDCALL glTexCoord2sv_Orbex(const GLshort* v) { texCoord<GLshort>(2, at(v, 0), at(v, 1)); }
// The omitted q takes its default of 1, and sendTexCoord sets the same value itself for three
// components.
void STDCALL glTexCoord3d_Orbex(GLdouble s, GLdouble t, GLdouble r)
{
    texCoord<GLdouble>(3, s, t, r);
}
void STDCALL glTexCoord3dv_Orbex(const GLdouble* v)
{
    texCoord<GLdouble>(3, at(v, 0), at(v, 1), at(v, 2));
}
void STDCALL glTexCoord3f_Orbex(GLfloat s, GLfloat t, GLfloat r) { texCoord<GLfloat>(3, s, t, r); }
void STDCALL glTexCoord3fv_Orbex(const GLfloat* v)
{
    texCoord<GLfloat>(3, at(v, 0), at(v, 1), at(v, 2));
}
void STDCALL glTexCoord3i_Orbex(GLint s, GLint t, GLint r) { texCoord<GLint>(3, s, t, r); }
void STDCALL glTexCoord3iv_Orbex(const GLint* v)
{
    texCoord<GLint>(3, at(v, 0), at(v, 1), at(v, 2));
}
void STDCALL glTexCoord3s_Orbex(GLshort s, GLshort t, GLshort r) { texCoord<GLshort>(3, s, t, r); }
void STDCALL glTexCoord3sv_Orbex(const GLshort* v)
{
    texCoord<GLshort>(3, at(v, 0), at(v, 1), at(v, 2));
}
void STDCALL glTexCoord4d_Orbex(GLdouble s, GLdouble t, GLdouble r, GLdouble q)
{
    texCoord<GLdouble>(4, s, t, r, q);
}
void STDCALL glTexCoord4dv_Orbex(const GLdouble* v)
{
    texCoord<GLdouble>(4, at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glTexCoord4f_Orbex(GLfloat s, GLfloat t, GLfloat r, GLfloat q)
{
    texCoord<GLfloat>(4, s, t, r, q);
}
void STDCALL glTexCoord4fv_Orbex(const GLfloat* v)
{
    texCoord<GLfloat>(4, at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glTexCoord4i_Orbex(GLint s, GLint t, GLint r, GLint q)
{
    texCoord<GLint>(4, s, t, r, q);
}
void STDCALL glTexCoord4iv_Orbex(const GLint* v)
{
    texCoord<GLint>(4, at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glTexCoord4s_Orbex(GLshort s, GLshort t, GLshort r, GLshort q)
{
    texCoord<GLshort>(4, s, t, r, q);
}
void STDCALL glTexCoord4sv_Orbex(const GLshort* v)
{
    texCoord<GLshort>(4, at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}

// ---- Colour indexes and edge flags ----

void STDCALL glIndexd_Orbex(GLdouble c) { indexCall(c); }
void STDCALL glIndexdv_Orbex(const GLdouble* c) { indexCall(at(c, 0)); }
void STDCALL glIndexf_Orbex(GLfloat c) { indexCall(c); }
void STDCALL glIndexfv_Orbex(const GLfloat* c) { indexCall(at(c, 0)); }
void STDCALL glIndexi_Orbex(GLint c) { indexCall(c); }
void STDCALL glIndexiv_Orbex(const GLint* c) { indexCall(at(c, 0)); }
void STDCALL glIndexs_Orbex(GLshort c) { indexCall(c); }
void STDCALL glIndexsv_Orbex(const GLshort* c) { indexCall(at(c, 0)); }
// An index is a number, not a fraction: 255 stays 255.0 here, while the same byte as a colour
// component becomes 1.0.
void STDCALL glIndexub_Orbex(GLubyte c) { indexCall(c); }
void STDCALL glIndexubv_Orbex(const GLubyte* c) { indexCall(c[0]); }

void STDCALL glEdgeFlag_Orbex(GLboolean flag) { edgeFlag(flag); }
// The flag is read during the call; edge flags have no deferred form.
void STDCALL glEdgeFlagv_Orbex(const GLboolean* flag) { edgeFlag(*flag); }

// glColor, glIndex, glNormal, glTexCoord, glEdgeFlag, glVertex, glRasterPos and glRect in every
// type and count: each converts its arguments to floats, by value or normalised, and either keeps
// them as a current attribute or hands them on. None records a GL error.
#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "pipeline/attribute_convert.h"
#include "pipeline/immediate_mode.h"
#include "pipeline/standard_path.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"

// Turns the application's immediate-mode calls into float attributes and procedure calls on the
// live context. Each GL entry point leads to one template per command, which fetches the context,
// returns quietly when there is none, and converts the components one by one. Colours and indices
// are stored and then announced through colorProc; normals, texture coordinates and edge flags are
// only stored; vertices, raster positions and rectangles are passed on at once. The procedure here
// is one that colorProc can hold, and its mark reports that the batch has had a colour change.
void __glColorProcRGBA(GLContextRecord* ctx) { ctx->pipe.batchColourChanged = 1; }

namespace {

// glColor3f and glColor3fv always store; glColor4f and glColor4fv mark the batch themselves.
enum class ColorRule { Always, Compare, CompareAndMark };

// Stores a colour and runs the colour procedure, under the rule chosen at compile time. Compare
// and CompareAndMark drop a repeat before anything is touched, so neither the mark nor colorProc
// happens; Always goes through on a repeat too.
template <ColorRule Rule>
void storeColor(GLContextRecord* ctx, const float (&rgba)[4])
{
    float* current = ctx->state.currentColor;
    if constexpr (Rule != ColorRule::Always) {
        // Repeated colours leave the batch with one constant colour. The words are compared, so a
        // NaN repeats and -0 differs from 0.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(current, rgba, sizeof rgba) == 0)
            return;
    }
    std::memcpy(current, rgba, sizeof rgba);
    if constexpr (Rule == ColorRule::CompareAndMark) {
        ctx->pipe.batchColourChanged = 1;
    }
    ctx->procs.colorProc(ctx);
}

// Picks the rule from the component type and count: GLfloat with 3 gives Always, GLfloat with 4
// gives CompareAndMark, and the other types give Compare for both counts. It is constexpr because
// color passes the result as a template argument.
template <typename T>
constexpr ColorRule ruleOf(int count)
{
    if constexpr (std::is_same_v<T, GLfloat>) {
        return count == 3 ? ColorRule::Always : ColorRule::CompareAndMark;
    }
    return ColorRule::Compare;
}

// Shared body of the glColor forms; N is 3 or 4 and v must supply N components. The colour is
// built in full before the comparison, so glColor3ub and glColor4ub calls that convert to the same
// four floats count as repeats of each other.
template <int N, typename T>
void color(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Three-component calls get alpha 1. The alpha index is written N - 1 so that it stays within
    // a three-element array even in the instantiation that takes the 1.0f branch.
    float rgba[4] = {normalisedToFloat(loadClient(v, 0)), normalisedToFloat(loadClient(v, 1)),
                     normalisedToFloat(loadClient(v, 2)),
                     N == 4 ? normalisedToFloat(loadClient(v, N - 1)) : 1.0f};
    storeColor<ruleOf<T>(N)>(ctx, rgba);
}

// Stores the index by value, so glIndexi(5) leaves 5.0. Unlike storeColor there is no test for a
// repeat, and colorProc runs on every call that has a context.
template <typename T>
void index(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ctx->state.currentIndex = valueToFloat(loadClient(v, 0));
    ctx->procs.colorProc(ctx);
}

// Stores the converted components as they come: the vector is not scaled to unit length here, and
// no procedure is told of the change.
template <typename T>
void normal(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    float* n = ctx->pipe.currentNormal;
    n[0] = normalisedToFloat(loadClient(v, 0));
    n[1] = normalisedToFloat(loadClient(v, 1));
    n[2] = normalisedToFloat(loadClient(v, 2));
}

// Writes all four of s, t, r and q on every call, so nothing of an earlier, longer call survives.
// glTexCoord2f(0.5, 0.25) leaves (0.5, 0.25, 0, 1).
template <int N, typename T>
void texCoord(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    float* stq = ctx->pipe.texCoordSetPtr;
    stq[0] = valueToFloat(loadClient(v, 0));
    // The inner conditional keeps the index in range for the shorter forms, where the component is
    // not read and the default is used.
    stq[1] = N > 1 ? valueToFloat(loadClient(v, N > 1 ? 1 : 0)) : 0.0f;
    stq[2] = N > 2 ? valueToFloat(loadClient(v, N > 2 ? 2 : 0)) : 0.0f;
    stq[3] = N > 3 ? valueToFloat(loadClient(v, N > 3 ? 3 : 0)) : 1.0f;
}

// Converts the first N components by value and leaves out[N] and above unset. After a
// two-component call elements 2 and 3 hold nothing meaningful, so the receiver must read no more
// than N.
template <int N, typename T>
void convertCoords(float (&out)[4], const T* v)
{
    for (int i = 0; i < N; ++i)
        out[i] = valueToFloat(loadClient(v, i));
}

// The float arrays of glVertex go to the vertex procedure as the application gave them.
template <int N, typename T>
void vertex(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if constexpr (std::is_same_v<T, GLfloat>) {
        // The procedures are indexed by size: slot 0 takes two components, slot 1 three and slot 2
        // four. There is no test of insideBeginEnd, so a vertex sent outside a primitive reaches
        // the procedure as well.
        ctx->pipe.vertexProcs[N - 2](ctx, v);
    } else {
        float coords[4];
        convertCoords<N>(coords, v);
        ctx->pipe.vertexProcs[N - 2](ctx, coords);
    }
}

template <int N>
void setRasterPos(GLContextRecord* ctx, const float* coords)
{
    if constexpr (N == 2)
        __glSetRasterPos2(ctx, coords);
    if constexpr (N == 3)
        __glSetRasterPos3(ctx, coords);
    if constexpr (N == 4)
        __glSetRasterPos4(ctx, coords);
}

// A call between glBegin and glEnd is dropped before v is read. Float arrays go to the setter
// directly; other types are first converted into a local array.
template <int N, typename T>
void rasterPos(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    if constexpr (std::is_same_v<T, GLfloat>) {
        setRasterPos<N>(ctx, v);
    } else {
        float coords[4];
        convertCoords<N>(coords, v);
        setRasterPos<N>(ctx, coords);
    }
}

// The first corner gives x1, y1, the second x2, y2.
template <typename T>
void rect(const T* first, const T* second)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    // Vertices waiting in an open batch were issued before this rectangle, so they are flushed
    // first to keep the drawing order. Clearing batchOpen afterwards stops the next rectangle from
    // flushing the same batch again.
    if (ctx->pipe.batchOpen) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
    const float x1 = valueToFloat(loadClient(first, 0));
    const float y1 = valueToFloat(loadClient(first, 1));
    const float x2 = valueToFloat(loadClient(second, 0));
    const float y2 = valueToFloat(loadClient(second, 1));
    // The corners run round the outline, not row by row: glRecti(0, 0, 4, 2) gives (0,0), (4,0),
    // (4,2), (0,2). Swapping x alone, as in glRecti(4, 0, 0, 2), reverses the direction of travel,
    // and with it which side counts as the front.
    const float c0[2] = {x1, y1};
    const float c1[2] = {x2, y1};
    const float c2[2] = {x2, y2};
    const float c3[2] = {x1, y2};
    // The table and the four corners live on this stack frame, so rectangleProc must be done with
    // them when it returns. Each corner has only x and y.
    const GLfloat* const corners[4] = {c0, c1, c2, c3};
    ctx->procs.rectangleProc(ctx, corners);
}

// Sets two fields to the same value. The byte is stored as given, not reduced to 0 or 1, so a flag
// of 2 stays 2.
template <typename T>
void edgeFlag(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    const GLboolean flag = loadClient(v, 0);
    ctx->pipe.currentEdgeFlag = flag;
    ctx->pipe.vertexEdgeFlag = flag;
}

}  // namespace

// The entry points: the value forms put their arguments into an array and share the pointer
// forms' bodies.

void STDCALL glColor3b(GLbyte r, GLbyte g, GLbyte b)
{
    // The array's element type fixes T, which selects both the conversion and the colour rule, so
    // the local must have the same type as the parameters.
    const GLbyte v[] = {r, g, b};
    color<3>(v);
}
// The pointer form gives the application's address to the template, which reads it through
// loadClient, and only after a context has been found.
void STDCALL glColor3bv(const GLbyte* v) { color<3>(v); }
void STDCALL glColor3d(GLdouble r, GLdouble g, GLdouble b)
{
    const GLdouble v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3dv(const GLdouble* v) { color<3>(v); }
// With GLfloat and three components the rule is Always: calling glColor3f(1, 0, 0) twice stores
// the colour and runs colorProc both times, where the other three-component types stop at the
// second call.
void STDCALL glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    const GLfloat v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3fv(const GLfloat* v) { color<3>(v); }
void STDCALL glColor3i(GLint r, GLint g, GLint b)
{
    const GLint v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3iv(const GLint* v) { color<3>(v); }
void STDCALL glColor3s(GLshort r, GLshort g, GLshort b)
{
    const GLshort v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3sv(const GLshort* v) { color<3>(v); }
void STDCALL glColor3ub(GLubyte r, GLubyte g, GLubyte b)
{
    const GLubyte v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3ubv(const GLubyte* v) { color<3>(v); }
void STDCALL glColor3ui(GLuint r, GLuint g, GLuint b)
{
    const GLuint v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3uiv(const GLuint* v) { color<3>(v); }
void STDCALL glColor3us(GLushort r, GLushort g, GLushort b)
{
    const GLushort v[] = {r, g, b};
    color<3>(v);
}
void STDCALL glColor3usv(const GLushort* v) { color<3>(v); }
// From here on the application gives alpha, which takes part in the repeat test: a change of alpha
// alone is a change of colour.
void STDCALL glColor4b(GLbyte r, GLbyte g, GLbyte b, GLbyte a)
{
    const GLbyte v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4bv(const GLbyte* v) { color<4>(v); }
void STDCALL glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a)
{
    const GLdouble v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4dv(const GLdouble* v) { color<4>(v); }
// A new colour sets batchColourChanged before colorProc runs, whichever procedure is installed; a
// repeated one does neither.
void STDCALL glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    const GLfloat v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4fv(const GLfloat* v) { color<4>(v); }
void STDCALL glColor4i(GLint r, GLint g, GLint b, GLint a)
{
    const GLint v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4iv(const GLint* v) { color<4>(v); }
void STDCALL glColor4s(GLshort r, GLshort g, GLshort b, GLshort a)
{
    const GLshort v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4sv(const GLshort* v) { color<4>(v); }
void STDCALL glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    const GLubyte v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4ubv(const GLubyte* v) { color<4>(v); }
void STDCALL glColor4ui(GLuint r, GLuint g, GLuint b, GLuint a)
{
    const GLuint v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4uiv(const GLuint* v) { color<4>(v); }
void STDCALL glColor4us(GLushort r, GLushort g, GLushort b, GLushort a)
{
    const GLushort v[] = {r, g, b, a};
    color<4>(v);
}
void STDCALL glColor4usv(const GLushort* v) { color<4>(v); }

void STDCALL glIndexd(GLdouble c) { index(&c); }
void STDCALL glIndexdv(const GLdouble* c) { index(c); }
void STDCALL glIndexf(GLfloat c) { index(&c); }
void STDCALL glIndexfv(const GLfloat* c) { index(c); }
void STDCALL glIndexi(GLint c) { index(&c); }
void STDCALL glIndexiv(const GLint* c) { index(c); }
void STDCALL glIndexs(GLshort c) { index(&c); }
void STDCALL glIndexsv(const GLshort* c) { index(c); }
// Bytes are indices here, not fractions: 255 is stored as 255.0, where glColor3ub would scale it.
void STDCALL glIndexub(GLubyte c) { index(&c); }
void STDCALL glIndexubv(const GLubyte* c) { index(c); }

// Normals use the normalising conversion, so integer components stand for fractions of their
// type's range and not for whole units.
void STDCALL glNormal3b(GLbyte x, GLbyte y, GLbyte z)
{
    const GLbyte v[] = {x, y, z};
    normal(v);
}
void STDCALL glNormal3bv(const GLbyte* v) { normal(v); }
void STDCALL glNormal3d(GLdouble x, GLdouble y, GLdouble z)
{
    const GLdouble v[] = {x, y, z};
    normal(v);
}
void STDCALL glNormal3dv(const GLdouble* v) { normal(v); }
void STDCALL glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    const GLfloat v[] = {x, y, z};
    normal(v);
}
void STDCALL glNormal3fv(const GLfloat* v) { normal(v); }
void STDCALL glNormal3i(GLint x, GLint y, GLint z)
{
    const GLint v[] = {x, y, z};
    normal(v);
}
void STDCALL glNormal3iv(const GLint* v) { normal(v); }
void STDCALL glNormal3s(GLshort x, GLshort y, GLshort z)
{
    const GLshort v[] = {x, y, z};
    normal(v);
}
void STDCALL glNormal3sv(const GLshort* v) { normal(v); }

void STDCALL glTexCoord1d(GLdouble s) { texCoord<1>(&s); }
void STDCALL glTexCoord1dv(const GLdouble* v) { texCoord<1>(v); }
void STDCALL glTexCoord1f(GLfloat s) { texCoord<1>(&s); }
void STDCALL glTexCoord1fv(const GLfloat* v) { texCoord<1>(v); }
void STDCALL glTexCoord1i(GLint s) { texCoord<1>(&s); }
void STDCALL glTexCoord1iv(const GLint* v) { texCoord<1>(v); }
void STDCALL glTexCoord1s(GLshort s) { texCoord<1>(&s); }
void STDCALL glTexCoord1sv(const GLshort* v) { texCoord<1>(v); }
void STDCALL glTexCoord2d(GLdouble s, GLdouble t)
{
    const GLdouble v[] = {s, t};
    texCoord<2>(v);
}
void STDCALL glTexCoord2dv(const GLdouble* v) { texCoord<2>(v); }
void STDCALL glTexCoord2f(GLfloat s, GLfloat t)
{
    const GLfloat v[] = {s, t};
    texCoord<2>(v);
}
void STDCALL glTexCoord2fv(const GLfloat* v) { texCoord<2>(v); }
// Integer texture coordinates are taken by value: glTexCoord2i(1, 0) stores s as 1.0, not as a
// tiny fraction of the integer range.
void STDCALL glTexCoord2i(GLint s, GLint t)
{
    const GLint v[] = {s, t};
    texCoord<2>(v);
}
void STDCALL glTexCoord2iv(const GLint* v) { texCoord<2>(v); }
void STDCALL glTexCoord2s(GLshort s, GLshort t)
{
    const GLshort v[] = {s, t};
    texCoord<2>(v);
}
void STDCALL glTexCoord2sv(const GLshort* v) { texCoord<2>(v); }
void STDCALL glTexCoord3d(GLdouble s, GLdouble t, GLdouble r)
{
    const GLdouble v[] = {s, t, r};
    texCoord<3>(v);
}
void STDCALL glTexCoord3dv(const GLdouble* v) { texCoord<3>(v); }
void STDCALL glTexCoord3f(GLfloat s, GLfloat t, GLfloat r)
{
    const GLfloat v[] = {s, t, r};
    texCoord<3>(v);
}
void STDCALL glTexCoord3fv(const GLfloat* v) { texCoord<3>(v); }
void STDCALL glTexCoord3i(GLint s, GLint t, GLint r)
{
    const GLint v[] = {s, t, r};
    texCoord<3>(v);
}
void STDCALL glTexCoord3iv(const GLint* v) { texCoord<3>(v); }
void STDCALL glTexCoord3s(GLshort s, GLshort t, GLshort r)
{
    const GLshort v[] = {s, t, r};
    texCoord<3>(v);
}
void STDCALL glTexCoord3sv(const GLshort* v) { texCoord<3>(v); }
void STDCALL glTexCoord4d(GLdouble s, GLdouble t, GLdouble r, GLdouble q)
{
    const GLdouble v[] = {s, t, r, q};
    texCoord<4>(v);
}
void STDCALL glTexCoord4dv(const GLdouble* v) { texCoord<4>(v); }
void STDCALL glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q)
{
    const GLfloat v[] = {s, t, r, q};
    texCoord<4>(v);
}
void STDCALL glTexCoord4fv(const GLfloat* v) { texCoord<4>(v); }
void STDCALL glTexCoord4i(GLint s, GLint t, GLint r, GLint q)
{
    const GLint v[] = {s, t, r, q};
    texCoord<4>(v);
}
void STDCALL glTexCoord4iv(const GLint* v) { texCoord<4>(v); }
void STDCALL glTexCoord4s(GLshort s, GLshort t, GLshort r, GLshort q)
{
    const GLshort v[] = {s, t, r, q};
    texCoord<4>(v);
}
void STDCALL glTexCoord4sv(const GLshort* v) { texCoord<4>(v); }

void STDCALL glEdgeFlag(GLboolean flag) { edgeFlag(&flag); }
void STDCALL glEdgeFlagv(const GLboolean* flag) { edgeFlag(flag); }

// Doubles are narrowed to float on the way, so coordinates that differ only beyond single
// precision reach the vertex procedure as equal.
void STDCALL glVertex2d(GLdouble x, GLdouble y)
{
    const GLdouble v[] = {x, y};
    vertex<2>(v);
}
void STDCALL glVertex2dv(const GLdouble* v) { vertex<2>(v); }
void STDCALL glVertex2f(GLfloat x, GLfloat y)
{
    // Float values skip the conversion, so the vertex procedure receives this local array itself.
    // It is gone once glVertex2f returns, and the procedure has to copy what it wants to keep.
    const GLfloat v[] = {x, y};
    vertex<2>(v);
}
// The procedure gets the application's own pointer here, without loadClient in between.
void STDCALL glVertex2fv(const GLfloat* v) { vertex<2>(v); }
void STDCALL glVertex2i(GLint x, GLint y)
{
    const GLint v[] = {x, y};
    vertex<2>(v);
}
void STDCALL glVertex2iv(const GLint* v) { vertex<2>(v); }
void STDCALL glVertex2s(GLshort x, GLshort y)
{
    const GLshort v[] = {x, y};
    vertex<2>(v);
}
void STDCALL glVertex2sv(const GLshort* v) { vertex<2>(v); }
void STDCALL glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    const GLdouble v[] = {x, y, z};
    vertex<3>(v);
}
void STDCALL glVertex3dv(const GLdouble* v) { vertex<3>(v); }
void STDCALL glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    const GLfloat v[] = {x, y, z};
    vertex<3>(v);
}
void STDCALL glVertex3fv(const GLfloat* v) { vertex<3>(v); }
// A float cannot hold every integer above 2^24, so a coordinate of 16777217 arrives as 16777216.
void STDCALL glVertex3i(GLint x, GLint y, GLint z)
{
    const GLint v[] = {x, y, z};
    vertex<3>(v);
}
void STDCALL glVertex3iv(const GLint* v) { vertex<3>(v); }
void STDCALL glVertex3s(GLshort x, GLshort y, GLshort z)
{
    const GLshort v[] = {x, y, z};
    vertex<3>(v);
}
void STDCALL glVertex3sv(const GLshort* v) { vertex<3>(v); }
void STDCALL glVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    const GLdouble v[] = {x, y, z, w};
    vertex<4>(v);
}
void STDCALL glVertex4dv(const GLdouble* v) { vertex<4>(v); }
void STDCALL glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    const GLfloat v[] = {x, y, z, w};
    vertex<4>(v);
}
void STDCALL glVertex4fv(const GLfloat* v) { vertex<4>(v); }
void STDCALL glVertex4i(GLint x, GLint y, GLint z, GLint w)
{
    const GLint v[] = {x, y, z, w};
    vertex<4>(v);
}
void STDCALL glVertex4iv(const GLint* v) { vertex<4>(v); }
void STDCALL glVertex4s(GLshort x, GLshort y, GLshort z, GLshort w)
{
    const GLshort v[] = {x, y, z, w};
    vertex<4>(v);
}
void STDCALL glVertex4sv(const GLshort* v) { vertex<4>(v); }

// The raster position forms convert as glVertex does but differ in when they act: they do nothing
// inside a primitive, while glVertex makes no such test.
void STDCALL glRasterPos2d(GLdouble x, GLdouble y)
{
    const GLdouble v[] = {x, y};
    rasterPos<2>(v);
}
void STDCALL glRasterPos2dv(const GLdouble* v) { rasterPos<2>(v); }
void STDCALL glRasterPos2f(GLfloat x, GLfloat y)
{
    const GLfloat v[] = {x, y};
    rasterPos<2>(v);
}
void STDCALL glRasterPos2fv(const GLfloat* v) { rasterPos<2>(v); }
void STDCALL glRasterPos2i(GLint x, GLint y)
{
    const GLint v[] = {x, y};
    rasterPos<2>(v);
}
void STDCALL glRasterPos2iv(const GLint* v) { rasterPos<2>(v); }
void STDCALL glRasterPos2s(GLshort x, GLshort y)
{
    const GLshort v[] = {x, y};
    rasterPos<2>(v);
}
void STDCALL glRasterPos2sv(const GLshort* v) { rasterPos<2>(v); }
void STDCALL glRasterPos3d(GLdouble x, GLdouble y, GLdouble z)
{
    const GLdouble v[] = {x, y, z};
    rasterPos<3>(v);
}
void STDCALL glRasterPos3dv(const GLdouble* v) { rasterPos<3>(v); }
void STDCALL glRasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    const GLfloat v[] = {x, y, z};
    rasterPos<3>(v);
}
void STDCALL glRasterPos3fv(const GLfloat* v) { rasterPos<3>(v); }
void STDCALL glRasterPos3i(GLint x, GLint y, GLint z)
{
    const GLint v[] = {x, y, z};
    rasterPos<3>(v);
}
void STDCALL glRasterPos3iv(const GLint* v) { rasterPos<3>(v); }
void STDCALL glRasterPos3s(GLshort x, GLshort y, GLshort z)
{
    const GLshort v[] = {x, y, z};
    rasterPos<3>(v);
}
void STDCALL glRasterPos3sv(const GLshort* v) { rasterPos<3>(v); }
void STDCALL glRasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    const GLdouble v[] = {x, y, z, w};
    rasterPos<4>(v);
}
void STDCALL glRasterPos4dv(const GLdouble* v) { rasterPos<4>(v); }
void STDCALL glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    const GLfloat v[] = {x, y, z, w};
    rasterPos<4>(v);
}
void STDCALL glRasterPos4fv(const GLfloat* v) { rasterPos<4>(v); }
void STDCALL glRasterPos4i(GLint x, GLint y, GLint z, GLint w)
{
    const GLint v[] = {x, y, z, w};
    rasterPos<4>(v);
}
void STDCALL glRasterPos4iv(const GLint* v) { rasterPos<4>(v); }
void STDCALL glRasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w)
{
    const GLshort v[] = {x, y, z, w};
    rasterPos<4>(v);
}
void STDCALL glRasterPos4sv(const GLshort* v) { rasterPos<4>(v); }

void STDCALL glRectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2)
{
    // Two arrays are needed because rect takes its corners separately, as glRectdv gets them. Both
    // must have the same element type, or T cannot be deduced.
    const GLdouble a[] = {x1, y1}, b[] = {x2, y2};
    rect(a, b);
}
void STDCALL glRectdv(const GLdouble* a, const GLdouble* b) { rect(a, b); }
void STDCALL glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2)
{
    const GLfloat a[] = {x1, y1}, b[] = {x2, y2};
    rect(a, b);
}
void STDCALL glRectfv(const GLfloat* a, const GLfloat* b) { rect(a, b); }
void STDCALL glRecti(GLint x1, GLint y1, GLint x2, GLint y2)
{
    const GLint a[] = {x1, y1}, b[] = {x2, y2};
    rect(a, b);
}
void STDCALL glRectiv(const GLint* a, const GLint* b) { rect(a, b); }
void STDCALL glRects(GLshort x1, GLshort y1, GLshort x2, GLshort y2)
{
    const GLshort a[] = {x1, y1}, b[] = {x2, y2};
    rect(a, b);
}
void STDCALL glRectsv(const GLshort* a, const GLshort* b) { rect(a, b); }

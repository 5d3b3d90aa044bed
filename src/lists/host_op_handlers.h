// The op handlers of the two host tables: each replays its record through the host immediate
// entry point of its command, with a pointer into the record for the vector forms; a few handlers
// of the render table work on the vertex batch directly instead, so that consecutive primitives
// of a list share one batch. The rows here fill the render and feedback tables.
#pragma once

#include <cstdint>
#include <array>
#include <utility>

#include "gl/entry_points.h"
#include "lists/list_execute.h"
#include "lists/op_catalogue.h"
#include "lists/record_args.h"
#include "pipeline/packed_vertices.h"

// Turns recorded arguments back into calls. A handler receives the context and the address of its
// record's arguments and returns how many argument bytes the record holds, which lets the caller
// find what follows. ListExecScalar reads arguments out by value and ListExecVector passes an
// address inside the record, both choosing their form at compile time from the entry point's
// signature. Each row then ties an op to one handler for feedback and one for rendering.
struct GLContextRecord;

// The scalar form with the recorded arguments, in the command's order.
template <uint32_t Op, auto Entry>
struct ListExecScalar;
// The argument types are deduced from the entry point itself, so a row needs only the op and the
// function.
template <uint32_t Op, typename... A, void(STDCALL* Entry)(A...)>
struct ListExecScalar<Op, Entry> {
    // The handler returns a constant size, which would be wrong for an op whose length depends on
    // its arguments.
    static_assert(listOpCatalogue[Op].size == ListArgSize::Fixed);
    // Ties the entry point's signature to the catalogue: a row that pairs an op with a command of
    // another argument size fails to compile. glDepthMask packs one byte, which must match a
    // catalogue size of one word.
    static_assert(roundToWord(packedArgBytes<A...>()) == listOpCatalogue[Op].bytes);
    template <size_t... I>
    static void call([[maybe_unused]] const uint8_t* args, std::index_sequence<I...>)
    {
        // Expands to one read per parameter, each at its packed offset. For glTranslatef these are
        // three floats at bytes 0, 4 and 8.
        Entry(readArg<A>(args + packedArgOffset<I, A...>())...);
    }
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        // For a command without arguments, such as glInitNames, the index list is empty and
        // nothing is read from the record.
        call(args, std::index_sequence_for<A...>{});
        return listOpCatalogue[Op].bytes;
    }
};

// The vector form, given the record's values; behind one or two leading words (a pname, or a
// light and a pname, or a pixel map and its size) for the commands whose values follow them.
template <uint32_t Op, auto Entry>
struct ListExecVector;
// The entry point reads straight from the record, so the pointer is valid only while the list's
// storage stays in place.
template <uint32_t Op, typename T, void(STDCALL* Entry)(const T*)>
struct ListExecVector<Op, Entry> {
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        Entry(reinterpret_cast<const T*>(args));
        // The size is asked of the catalogue function with the record at hand, as some commands
        // have a length that depends on their arguments.
        return __glListOpArgBytes(Op, args);
    }
};
template <uint32_t Op, typename T, void(STDCALL* Entry)(GLenum, const T*)>
struct ListExecVector<Op, Entry> {
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        // The values start behind the pname. glFogfv takes four floats for GL_FOG_COLOR but one
        // for GL_FOG_DENSITY, so the length cannot be a constant of the signature.
        Entry(readArg<GLenum>(args), reinterpret_cast<const T*>(args + 4));
        return __glListOpArgBytes(Op, args);
    }
};
template <uint32_t Op, typename T, void(STDCALL* Entry)(GLenum, GLenum, const T*)>
struct ListExecVector<Op, Entry> {
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        // Two words come first: for glLightfv the light is at byte 0, the pname at byte 4 and the
        // values from byte 8.
        Entry(readArg<GLenum>(args), readArg<GLenum>(args + 4),
              reinterpret_cast<const T*>(args + 8));
        return __glListOpArgBytes(Op, args);
    }
};
// Separate from the form above because GLsizei is signed and GLenum is not, which makes them
// different signatures. The glPixelMap commands land here, with the map at byte 0 and the number
// of values at byte 4.
template <uint32_t Op, typename T, void(STDCALL* Entry)(GLenum, GLsizei, const T*)>
struct ListExecVector<Op, Entry> {
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        Entry(readArg<GLenum>(args), readArg<GLsizei>(args + 4),
              reinterpret_cast<const T*>(args + 8));
        return __glListOpArgBytes(Op, args);
    }
};
// The rectangles: a pointer to each corner.
template <uint32_t Op, typename T, void(STDCALL* Entry)(const T*, const T*)>
struct ListExecVector<Op, Entry> {
    // Two corners of two coordinates each: 8 bytes for glRectsv, 32 for glRectdv.
    static_assert(listOpCatalogue[Op].bytes == 4 * sizeof(T));
    static uint32_t run(GLContextRecord*, uint8_t* args)
    {
        const T* corners = reinterpret_cast<const T*>(args);
        // The second corner follows the first two coordinates, so for shorts it starts at byte 4.
        Entry(corners, corners + 2);
        return listOpCatalogue[Op].bytes;
    }
};

// The handlers written by hand: the fast handlers of the render table, and those whose layout
// puts the doubles before the words of the call.
uint32_t ListExecBegin(GLContextRecord* ctx, uint8_t* args);
// Outside glBegin and glEnd it sets GL_INVALID_OPERATION and does nothing else. The record has no
// arguments, hence the return value 0.
uint32_t ListExecEnd(GLContextRecord* ctx, uint8_t* args);
// Sets alpha to 1, marks the batch's colour as changed and runs the context's colour procedure, in
// that order, so the procedure sees the complete new colour.
uint32_t ListExecColor3f(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecColor4f(GLContextRecord* ctx, uint8_t* args);
// Reads one byte but returns 4, because the flag is stored padded to a word.
uint32_t ListExecEdgeFlag(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecNormal3f(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecVertex3f(GLContextRecord* ctx, uint8_t* args);
// Converts to float before the vertex procedure is called, so integers beyond 2^24 may be rounded:
// 16777217 becomes 16777216.
uint32_t ListExecVertex3i(GLContextRecord* ctx, uint8_t* args);
// Draws a held batch before loading, since its vertices belong to the old matrix. Inside glBegin
// and glEnd the matrix stays as it is and an error is set, but 64 is still returned so that the
// walk stays in step.
uint32_t ListExecLoadMatrixf(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMultMatrixf(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPopMatrix(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPushMatrix(GLContextRecord* ctx, uint8_t* args);
// The four doubles fill bytes 0 to 31 and the plane name follows at 32, 36 bytes in all. The
// scalar and vector templates expect the call's own order, so they cannot read this layout.
uint32_t ListExecClipPlane(GLContextRecord* ctx, uint8_t* args);
// The double sits at byte 0, coord at 8 and pname at 12, and the handler puts them back into call
// order.
uint32_t ListExecTexGend(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMapGrid1d(GLContextRecord* ctx, uint8_t* args);
// The four doubles come first, u before v, and the two counts follow at bytes 32 and 36.
uint32_t ListExecMapGrid2d(GLContextRecord* ctx, uint8_t* args);
// Clears the box decision and then hands over to the scalar form, which supplies the size to
// return.
uint32_t ListExecEvalMesh1(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecEvalMesh2(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPad(GLContextRecord* ctx, uint8_t* args);
// When the valid word is zero the other words are not read, and an empty box goes to the test. The
// closing vertex count is never read but is part of the 32 bytes returned.
uint32_t ListExecBoundingBox(GLContextRecord* ctx, uint8_t* args);
// Passes over a fixed 44 bytes of arguments without reading them.
uint32_t ListExecSkip44(GLContextRecord* ctx, uint8_t* args);

// One op in the two host tables: the same handler in both, or a fast one in the render table.
struct HostHandlerRow {
    // The row names its op explicitly, so the list below can be grouped by kind of command.
    uint32_t op;
    // Goes through the immediate entry point wherever the render handler is one of the fast ones,
    // and so keeps that entry point's checks.
    ListExecProc feedback;
    // Both handlers of a row read the same record, so they must agree on its layout and return the
    // same size.
    ListExecProc render;
};

namespace HostHandlerRows {
// Puts the scalar form in both columns; the op and the entry point are checked against the
// catalogue when the row is instantiated.
template <uint32_t Op, auto Entry>
constexpr HostHandlerRow S = {Op, &ListExecScalar<Op, Entry>::run, &ListExecScalar<Op, Entry>::run};
// The same for commands recorded as values behind a pointer. Commands with a separate fast handler
// are written out with R instead.
template <uint32_t Op, auto Entry>
constexpr HostHandlerRow V = {Op, &ListExecVector<Op, Entry>::run, &ListExecVector<Op, Entry>::run};
}  // namespace HostHandlerRows

// clang-format off
inline constexpr auto hostHandlerRows = [] {
    using namespace HostHandlerRows;
    using namespace ListOp;
    using R = HostHandlerRow;
    // The array's length follows from the rows, so adding one needs no count to be changed. For
    // LoadMatrixf the feedback column calls glLoadMatrixf, while the render column uses
    // ListExecLoadMatrixf.
    return std::to_array<HostHandlerRow>({
    S<ListBase, &glListBase>,
    R{Begin, &ListExecScalar<Begin, &glBegin>::run, &ListExecBegin},
    V<Color3b, &glColor3bv>, V<Color3d, &glColor3dv>,
    R{Color3f, &ListExecVector<Color3f, &glColor3fv>::run, &ListExecColor3f},
    V<Color3i, &glColor3iv>, V<Color3s, &glColor3sv>, V<Color3ub, &glColor3ubv>,
    V<Color3ui, &glColor3uiv>, V<Color3us, &glColor3usv>,
    V<Color4b, &glColor4bv>, V<Color4d, &glColor4dv>,
    R{Color4f, &ListExecVector<Color4f, &glColor4fv>::run, &ListExecColor4f},
    V<Color4i, &glColor4iv>, V<Color4s, &glColor4sv>, V<Color4ub, &glColor4ubv>,
    V<Color4ui, &glColor4uiv>, V<Color4us, &glColor4usv>,
    R{EdgeFlag, &ListExecVector<EdgeFlag, &glEdgeFlagv>::run, &ListExecEdgeFlag},
    R{End, &ListExecScalar<End, &glEnd>::run, &ListExecEnd},
    V<Indexd, &glIndexdv>, V<Indexf, &glIndexfv>, V<Indexi, &glIndexiv>, V<Indexs, &glIndexsv>,
    V<Indexub, &glIndexubv>,
    V<Normal3b, &glNormal3bv>, V<Normal3d, &glNormal3dv>,
    R{Normal3f, &ListExecVector<Normal3f, &glNormal3fv>::run, &ListExecNormal3f},
    V<Normal3i, &glNormal3iv>, V<Normal3s, &glNormal3sv>,
    V<RasterPos2d, &glRasterPos2dv>, V<RasterPos2f, &glRasterPos2fv>,
    V<RasterPos2i, &glRasterPos2iv>, V<RasterPos2s, &glRasterPos2sv>,
    V<RasterPos3d, &glRasterPos3dv>, V<RasterPos3f, &glRasterPos3fv>,
    V<RasterPos3i, &glRasterPos3iv>, V<RasterPos3s, &glRasterPos3sv>,
    V<RasterPos4d, &glRasterPos4dv>, V<RasterPos4f, &glRasterPos4fv>,
    V<RasterPos4i, &glRasterPos4iv>, V<RasterPos4s, &glRasterPos4sv>,
    V<Rectd, &glRectdv>, V<Rectf, &glRectfv>, V<Recti, &glRectiv>, V<Rects, &glRectsv>,
    V<TexCoord1d, &glTexCoord1dv>, V<TexCoord1f, &glTexCoord1fv>,
    V<TexCoord1i, &glTexCoord1iv>, V<TexCoord1s, &glTexCoord1sv>,
    V<TexCoord2d, &glTexCoord2dv>, V<TexCoord2f, &glTexCoord2fv>,
    V<TexCoord2i, &glTexCoord2iv>, V<TexCoord2s, &glTexCoord2sv>,
    V<TexCoord3d, &glTexCoord3dv>, V<TexCoord3f, &glTexCoord3fv>,
    V<TexCoord3i, &glTexCoord3iv>, V<TexCoord3s, &glTexCoord3sv>,
    V<TexCoord4d, &glTexCoord4dv>, V<TexCoord4f, &glTexCoord4fv>,
    V<TexCoord4i, &glTexCoord4iv>, V<TexCoord4s, &glTexCoord4sv>,
    V<Vertex2d, &glVertex2dv>, V<Vertex2f, &glVertex2fv>, V<Vertex2i, &glVertex2iv>,
    V<Vertex2s, &glVertex2sv>, V<Vertex3d, &glVertex3dv>,
    R{Vertex3f, &ListExecVector<Vertex3f, &glVertex3fv>::run, &ListExecVertex3f},
    R{Vertex3i, &ListExecVector<Vertex3i, &glVertex3iv>::run, &ListExecVertex3i},
    V<Vertex3s, &glVertex3sv>, V<Vertex4d, &glVertex4dv>, V<Vertex4f, &glVertex4fv>,
    V<Vertex4i, &glVertex4iv>, V<Vertex4s, &glVertex4sv>,
    R{ClipPlane, &ListExecClipPlane, &ListExecClipPlane},
    S<ColorMaterial, &glColorMaterial>, S<CullFace, &glCullFace>,
    S<Fogf, &glFogf>, V<Fogfv, &glFogfv>, S<Fogi, &glFogi>, V<Fogiv, &glFogiv>,
    S<FrontFace, &glFrontFace>, S<Hint, &glHint>,
    S<Lightf, &glLightf>, V<Lightfv, &glLightfv>, S<Lighti, &glLighti>, V<Lightiv, &glLightiv>,
    S<LightModelf, &glLightModelf>, V<LightModelfv, &glLightModelfv>,
    S<LightModeli, &glLightModeli>, V<LightModeliv, &glLightModeliv>,
    S<LineStipple, &glLineStipple>, S<LineWidth, &glLineWidth>,
    S<Materialf, &glMaterialf>, V<Materialfv, &glMaterialfv>,
    S<Materiali, &glMateriali>, V<Materialiv, &glMaterialiv>,
    S<PointSize, &glPointSize>, S<PolygonMode, &glPolygonMode>,
    S<Scissor, &glScissor>, S<ShadeModel, &glShadeModel>,
    S<TexParameterf, &glTexParameterf>, V<TexParameterfv, &glTexParameterfv>,
    S<TexParameteri, &glTexParameteri>, V<TexParameteriv, &glTexParameteriv>,
    S<TexEnvf, &glTexEnvf>, V<TexEnvfv, &glTexEnvfv>,
    S<TexEnvi, &glTexEnvi>, V<TexEnviv, &glTexEnviv>,
    R{TexGend, &ListExecTexGend, &ListExecTexGend}, V<TexGendv, &glTexGendv>,
    S<TexGenf, &glTexGenf>, V<TexGenfv, &glTexGenfv>, S<TexGeni, &glTexGeni>, V<TexGeniv, &glTexGeniv>,
    S<InitNames, &glInitNames>, S<LoadName, &glLoadName>, S<PassThrough, &glPassThrough>,
    S<PopName, &glPopName>, S<PushName, &glPushName>,
    S<DrawBuffer, &glDrawBuffer>, S<Clear, &glClear>, S<ClearAccum, &glClearAccum>,
    S<ClearIndex, &glClearIndex>, S<ClearColor, &glClearColor>, S<ClearStencil, &glClearStencil>,
    S<ClearDepth, &glClearDepth>, S<StencilMask, &glStencilMask>, S<ColorMask, &glColorMask>,
    S<DepthMask, &glDepthMask>, S<IndexMask, &glIndexMask>, S<Accum, &glAccum>,
    S<Disable, &glDisable>, S<Enable, &glEnable>, S<PopAttrib, &glPopAttrib>,
    S<PushAttrib, &glPushAttrib>,
    R{MapGrid1d, &ListExecMapGrid1d, &ListExecMapGrid1d}, S<MapGrid1f, &glMapGrid1f>,
    R{MapGrid2d, &ListExecMapGrid2d, &ListExecMapGrid2d}, S<MapGrid2f, &glMapGrid2f>,
    V<EvalCoord1d, &glEvalCoord1dv>, V<EvalCoord1f, &glEvalCoord1fv>,
    V<EvalCoord2d, &glEvalCoord2dv>, V<EvalCoord2f, &glEvalCoord2fv>,
    R{EvalMesh1, &ListExecEvalMesh1, &ListExecEvalMesh1}, S<EvalPoint1, &glEvalPoint1>,
    R{EvalMesh2, &ListExecEvalMesh2, &ListExecEvalMesh2}, S<EvalPoint2, &glEvalPoint2>,
    S<AlphaFunc, &glAlphaFunc>, S<BlendFunc, &glBlendFunc>, S<LogicOp, &glLogicOp>,
    S<StencilFunc, &glStencilFunc>, S<StencilOp, &glStencilOp>, S<DepthFunc, &glDepthFunc>,
    S<PixelZoom, &glPixelZoom>, S<PixelTransferf, &glPixelTransferf>,
    S<PixelTransferi, &glPixelTransferi>,
    V<PixelMapfv, &glPixelMapfv>, V<PixelMapuiv, &glPixelMapuiv>, V<PixelMapusv, &glPixelMapusv>,
    S<ReadBuffer, &glReadBuffer>, S<CopyPixels, &glCopyPixels>,
    S<DepthRange, &glDepthRange>, S<Frustum, &glFrustum>, S<LoadIdentity, &glLoadIdentity>,
    R{LoadMatrixf, &ListExecVector<LoadMatrixf, &glLoadMatrixf>::run, &ListExecLoadMatrixf},
    V<LoadMatrixd, &glLoadMatrixd>, S<MatrixMode, &glMatrixMode>,
    R{MultMatrixf, &ListExecVector<MultMatrixf, &glMultMatrixf>::run, &ListExecMultMatrixf},
    V<MultMatrixd, &glMultMatrixd>, S<Ortho, &glOrtho>,
    R{PopMatrix, &ListExecScalar<PopMatrix, &glPopMatrix>::run, &ListExecPopMatrix},
    R{PushMatrix, &ListExecScalar<PushMatrix, &glPushMatrix>::run, &ListExecPushMatrix},
    S<Rotated, &glRotated>, S<Rotatef, &glRotatef>, S<Scaled, &glScaled>, S<Scalef, &glScalef>,
    S<Translated, &glTranslated>, S<Translatef, &glTranslatef>, S<Viewport, &glViewport>,
    S<PolygonOffset, &glPolygonOffset>,
    R{Pad, &ListExecPad, &ListExecPad},
    R{PackedV3F, &ListExecPackedV3F, &ListExecPackedV3F}, R{PackedC3FV3F, &ListExecPackedC3FV3F, &ListExecPackedC3FV3F},
    R{PackedC3FN3FV3F, &ListExecPackedC3FN3FV3F, &ListExecPackedC3FN3FV3F},
    R{PackedN3FV3F, &ListExecPackedN3FV3F, &ListExecPackedN3FV3F},
    R{PackedN3FC3FV3F, &ListExecPackedN3FC3FV3F, &ListExecPackedN3FC3FV3F},
    R{PackedT2FN3FV3F, &ListExecPackedT2FN3FV3F, &ListExecPackedT2FN3FV3F},
    R{BoundingBox, &ListExecBoundingBox, &ListExecBoundingBox}, R{Skip44, &ListExecSkip44, &ListExecSkip44},
    });
}();
// clang-format on

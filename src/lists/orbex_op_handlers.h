// The op handlers of the coprocessor table: each replays its record through the entry point that
// the coprocessor immediate table holds for its command, so that a list's state changes and
// primitives reach the coprocessor as the same calls made directly would. A command whose
// coprocessor form is the host entry point itself replays through that host entry point.
#pragma once

#include <array>
#include <cstdint>

#include "driver/proc_tables.h"
#include "lists/host_op_handlers.h"

// Calls the coprocessor immediate table's entry point of one command.
template <auto Slot>
struct OrbexEntry;
// Matches a slot by its member-pointer type and takes the return type and argument list from it,
// so a table row names only the slot. The primary template has no body, so a slot of another shape
// fails to compile. A command without arguments, such as glEnd, gives an empty pack.
template <typename R, typename... A, EntrySlot<R(STDCALL*)(A...)> ClientProcEntries::*Slot>
struct OrbexEntry<Slot> {
    // Being static, it has an address known at compile time, which lets the rows below pass it as
    // a template argument.
    static R STDCALL call(A... args)
    {
        // The slot is read from the table on each call. The rows are compile-time constants, yet
        // the procedure that runs is the one the table holds at the moment of replay.
        return (orbexImmediateTable.entries.*Slot).procedure(args...);
    }
};

// The handlers whose layout puts the doubles before the words of the call.
uint32_t ListExecClipPlane_Orbex(GLContextRecord* ctx, uint8_t* args);
// The record keeps param at byte 0, coord at 8 and pname at 12, while glTexGend takes coord,
// pname, param. The result is 8 + 4 + 4 = 16.
uint32_t ListExecTexGend_Orbex(GLContextRecord* ctx, uint8_t* args);

// Ties one op number to the handler that replays it. Both members are constants, so the whole
// table can be constexpr.
struct OrbexOpHandlerRow {
    uint32_t op;
    // Called with the context and a pointer to the record's operands. The two handlers declared
    // above return the operand bytes they used, 36 for a clip plane.
    ListExecProc orbex;
};

namespace OrbexHandlerRows {
// Row for a command whose entry point takes its operands by value. Op goes both into the row and
// into the handler's template arguments, so the two cannot disagree.
template <uint32_t Op, auto Slot>
constexpr OrbexOpHandlerRow S = {Op, &ListExecScalar<Op, &OrbexEntry<Slot>::call>::run};
// Row for a command replayed through an entry point that takes a pointer. The op may carry the
// plain name while the slot is the pointer form: V<Color3b, &E::glColor3bv> replays Color3b
// records through glColor3bv.
template <uint32_t Op, auto Slot>
constexpr OrbexOpHandlerRow V = {Op, &ListExecVector<Op, &OrbexEntry<Slot>::call>::run};
}  // namespace OrbexHandlerRows

// clang-format off
inline constexpr auto orbexOpHandlerRows = [] {
    using namespace OrbexHandlerRows;
    using namespace ListOp;
    using E = ClientProcEntries;
    // The array length follows from the rows, so adding one needs no count. Op and slot are paired
    // by hand, so a new row must name the same command and type on both sides. ClipPlane and
    // TexGend name their handlers directly because their operands are not stored in call order.
    return std::to_array<OrbexOpHandlerRow>({
    S<Begin, &E::glBegin>, S<End, &E::glEnd>,
    V<Color3b, &E::glColor3bv>, V<Color3d, &E::glColor3dv>, V<Color3f, &E::glColor3fv>,
    V<Color3i, &E::glColor3iv>, V<Color3s, &E::glColor3sv>, V<Color3ub, &E::glColor3ubv>,
    V<Color3ui, &E::glColor3uiv>, V<Color3us, &E::glColor3usv>,
    V<Color4b, &E::glColor4bv>, V<Color4d, &E::glColor4dv>, V<Color4f, &E::glColor4fv>,
    V<Color4i, &E::glColor4iv>, V<Color4s, &E::glColor4sv>, V<Color4ub, &E::glColor4ubv>,
    V<Color4ui, &E::glColor4uiv>, V<Color4us, &E::glColor4usv>,
    V<EdgeFlag, &E::glEdgeFlagv>,
    V<Indexd, &E::glIndexdv>, V<Indexf, &E::glIndexfv>, V<Indexi, &E::glIndexiv>,
    V<Indexs, &E::glIndexsv>, V<Indexub, &E::glIndexubv>,
    V<Normal3b, &E::glNormal3bv>, V<Normal3d, &E::glNormal3dv>, V<Normal3f, &E::glNormal3fv>,
    V<Normal3i, &E::glNormal3iv>, V<Normal3s, &E::glNormal3sv>,
    V<RasterPos2d, &E::glRasterPos2dv>, V<RasterPos2f, &E::glRasterPos2fv>,
    V<RasterPos2i, &E::glRasterPos2iv>, V<RasterPos2s, &E::glRasterPos2sv>,
    V<RasterPos3d, &E::glRasterPos3dv>, V<RasterPos3f, &E::glRasterPos3fv>,
    V<RasterPos3i, &E::glRasterPos3iv>, V<RasterPos3s, &E::glRasterPos3sv>,
    V<RasterPos4d, &E::glRasterPos4dv>, V<RasterPos4f, &E::glRasterPos4fv>,
    V<RasterPos4i, &E::glRasterPos4iv>, V<RasterPos4s, &E::glRasterPos4sv>,
    V<Rectd, &E::glRectdv>, V<Rectf, &E::glRectfv>, V<Recti, &E::glRectiv>,
    V<Rects, &E::glRectsv>,
    V<TexCoord1d, &E::glTexCoord1dv>, V<TexCoord1f, &E::glTexCoord1fv>,
    V<TexCoord1i, &E::glTexCoord1iv>, V<TexCoord1s, &E::glTexCoord1sv>,
    V<TexCoord2d, &E::glTexCoord2dv>, V<TexCoord2f, &E::glTexCoord2fv>,
    V<TexCoord2i, &E::glTexCoord2iv>, V<TexCoord2s, &E::glTexCoord2sv>,
    V<TexCoord3d, &E::glTexCoord3dv>, V<TexCoord3f, &E::glTexCoord3fv>,
    V<TexCoord3i, &E::glTexCoord3iv>, V<TexCoord3s, &E::glTexCoord3sv>,
    V<TexCoord4d, &E::glTexCoord4dv>, V<TexCoord4f, &E::glTexCoord4fv>,
    V<TexCoord4i, &E::glTexCoord4iv>, V<TexCoord4s, &E::glTexCoord4sv>,
    V<Vertex2d, &E::glVertex2dv>, V<Vertex2f, &E::glVertex2fv>, V<Vertex2i, &E::glVertex2iv>,
    V<Vertex2s, &E::glVertex2sv>, V<Vertex3d, &E::glVertex3dv>, V<Vertex3f, &E::glVertex3fv>,
    V<Vertex3i, &E::glVertex3iv>, V<Vertex3s, &E::glVertex3sv>, V<Vertex4d, &E::glVertex4dv>,
    V<Vertex4f, &E::glVertex4fv>, V<Vertex4i, &E::glVertex4iv>, V<Vertex4s, &E::glVertex4sv>,
    OrbexOpHandlerRow{ClipPlane, &ListExecClipPlane_Orbex},
    S<ColorMaterial, &E::glColorMaterial>, S<CullFace, &E::glCullFace>,
    S<Fogf, &E::glFogf>, V<Fogfv, &E::glFogfv>, S<Fogi, &E::glFogi>, V<Fogiv, &E::glFogiv>,
    S<FrontFace, &E::glFrontFace>, S<Hint, &E::glHint>,
    S<Lightf, &E::glLightf>, V<Lightfv, &E::glLightfv>, S<Lighti, &E::glLighti>,
    V<Lightiv, &E::glLightiv>,
    S<LightModelf, &E::glLightModelf>, V<LightModelfv, &E::glLightModelfv>,
    S<LightModeli, &E::glLightModeli>, V<LightModeliv, &E::glLightModeliv>,
    S<LineStipple, &E::glLineStipple>, S<LineWidth, &E::glLineWidth>,
    S<Materialf, &E::glMaterialf>, V<Materialfv, &E::glMaterialfv>,
    S<Materiali, &E::glMateriali>, V<Materialiv, &E::glMaterialiv>,
    S<PointSize, &E::glPointSize>, S<PolygonMode, &E::glPolygonMode>,
    S<ShadeModel, &E::glShadeModel>,
    OrbexOpHandlerRow{TexGend, &ListExecTexGend_Orbex}, V<TexGendv, &E::glTexGendv>,
    S<TexGenf, &E::glTexGenf>, V<TexGenfv, &E::glTexGenfv>, S<TexGeni, &E::glTexGeni>,
    V<TexGeniv, &E::glTexGeniv>,
    S<InitNames, &E::glInitNames>, S<LoadName, &E::glLoadName>,
    S<PassThrough, &E::glPassThrough>, S<PopName, &E::glPopName>, S<PushName, &E::glPushName>,
    S<Disable, &E::glDisable>, S<Enable, &E::glEnable>,
    S<EvalMesh1, &E::glEvalMesh1>, S<EvalMesh2, &E::glEvalMesh2>,
    S<DepthRange, &E::glDepthRange>, S<Frustum, &E::glFrustum>,
    S<LoadIdentity, &E::glLoadIdentity>, V<LoadMatrixf, &E::glLoadMatrixf>,
    V<LoadMatrixd, &E::glLoadMatrixd>,
    V<MultMatrixf, &E::glMultMatrixf>, V<MultMatrixd, &E::glMultMatrixd>, S<Ortho, &E::glOrtho>,
    S<PopMatrix, &E::glPopMatrix>, S<PushMatrix, &E::glPushMatrix>,
    S<Rotated, &E::glRotated>, S<Rotatef, &E::glRotatef>, S<Scaled, &E::glScaled>,
    S<Scalef, &E::glScalef>, S<Translated, &E::glTranslated>, S<Translatef, &E::glTranslatef>,
    S<Viewport, &E::glViewport>, S<PolygonOffset, &E::glPolygonOffset>,
    });
}();
// clang-format on

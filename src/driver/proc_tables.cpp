// The rows of the four client proc tables. Each table is a complete list of its entry points in
// slot order; a slot left out or null stops the build.
#include "driver/proc_tables.h"

#include "coproc/orbex_entry_points.h"
#include "gl/entry_points.h"

namespace {

// Immediate mode on the host path: the entry points named as the commands.
constexpr ClientProcEntries hostImmediateEntries = {
#define QUIRNDAL_HOST_IMMEDIATE_ROW(ret, name, params, args) &name,
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_HOST_IMMEDIATE_ROW)
#undef QUIRNDAL_HOST_IMMEDIATE_ROW
};

// The coprocessor immediate table: the host table with each command that has a coprocessor form
// replaced by it.
constexpr ClientProcEntries orbexImmediate()
{
    // The copy starts from a complete host table, so a command that no line below assigns keeps
    // its host entry point, and leaving one out does not stop the build. The order of the
    // assignments does not matter, because the slot comes from the member name. The compiler
    // checks only the signature: glNormal3s_Orbex would be accepted for glColor3s, since both take
    // three shorts.
    ClientProcEntries e = hostImmediateEntries;
    // Commands that GL allows between glBegin and glEnd are replaced here for vertices, colours,
    // normals, texture coordinates, indices, edge flags, materials and glArrayElement.
    // glEvalCoord*, glEvalPoint*, glCallList and glCallLists are not assigned, so a primitive
    // begun by glBegin_Orbex can still reach host entry points before its glEnd_Orbex.
    e.glBegin = &glBegin_Orbex;
    e.glEnd = &glEnd_Orbex;
    e.glVertex2f = &glVertex2f_Orbex;
    e.glVertex3f = &glVertex3f_Orbex;
    e.glVertex4f = &glVertex4f_Orbex;
    e.glVertex3fv = &glVertex3fv_Orbex;
    e.glVertex2fv = &glVertex2fv_Orbex;
    e.glVertex2d = &glVertex2d_Orbex;
    e.glVertex2dv = &glVertex2dv_Orbex;
    e.glVertex2i = &glVertex2i_Orbex;
    e.glVertex2iv = &glVertex2iv_Orbex;
    e.glVertex2s = &glVertex2s_Orbex;
    e.glVertex2sv = &glVertex2sv_Orbex;
    e.glVertex3d = &glVertex3d_Orbex;
    e.glVertex3dv = &glVertex3dv_Orbex;
    e.glVertex3i = &glVertex3i_Orbex;
    e.glVertex3iv = &glVertex3iv_Orbex;
    e.glVertex3s = &glVertex3s_Orbex;
    e.glVertex3sv = &glVertex3sv_Orbex;
    e.glVertex4fv = &glVertex4fv_Orbex;
    e.glVertex4d = &glVertex4d_Orbex;
    e.glVertex4dv = &glVertex4dv_Orbex;
    e.glVertex4i = &glVertex4i_Orbex;
    e.glVertex4iv = &glVertex4iv_Orbex;
    e.glVertex4s = &glVertex4s_Orbex;
    e.glVertex4sv = &glVertex4sv_Orbex;
    // The three float-vector forms stand apart from the rest of their families, which follow from
    // glColor3b on. Look here before adding a colour or normal form that seems to be absent from
    // the longer runs below.
    e.glColor3fv = &glColor3fv_Orbex;
    e.glColor4fv = &glColor4fv_Orbex;
    e.glNormal3fv = &glNormal3fv_Orbex;
    e.glColor3b = &glColor3b_Orbex;
    e.glColor3bv = &glColor3bv_Orbex;
    e.glColor3d = &glColor3d_Orbex;
    e.glColor3dv = &glColor3dv_Orbex;
    e.glColor3f = &glColor3f_Orbex;
    e.glColor3i = &glColor3i_Orbex;
    e.glColor3iv = &glColor3iv_Orbex;
    e.glColor3s = &glColor3s_Orbex;
    e.glColor3sv = &glColor3sv_Orbex;
    e.glColor3ui = &glColor3ui_Orbex;
    e.glColor3uiv = &glColor3uiv_Orbex;
    e.glColor3us = &glColor3us_Orbex;
    e.glColor3usv = &glColor3usv_Orbex;
    e.glColor3ub = &glColor3ub_Orbex;
    e.glColor3ubv = &glColor3ubv_Orbex;
    e.glColor4b = &glColor4b_Orbex;
    e.glColor4bv = &glColor4bv_Orbex;
    e.glColor4d = &glColor4d_Orbex;
    e.glColor4dv = &glColor4dv_Orbex;
    e.glColor4f = &glColor4f_Orbex;
    e.glColor4i = &glColor4i_Orbex;
    e.glColor4iv = &glColor4iv_Orbex;
    e.glColor4s = &glColor4s_Orbex;
    e.glColor4sv = &glColor4sv_Orbex;
    e.glColor4ui = &glColor4ui_Orbex;
    e.glColor4uiv = &glColor4uiv_Orbex;
    e.glColor4us = &glColor4us_Orbex;
    e.glColor4usv = &glColor4usv_Orbex;
    e.glColor4ub = &glColor4ub_Orbex;
    e.glColor4ubv = &glColor4ubv_Orbex;
    e.glNormal3b = &glNormal3b_Orbex;
    e.glNormal3bv = &glNormal3bv_Orbex;
    e.glNormal3d = &glNormal3d_Orbex;
    e.glNormal3dv = &glNormal3dv_Orbex;
    e.glNormal3f = &glNormal3f_Orbex;
    e.glNormal3i = &glNormal3i_Orbex;
    e.glNormal3iv = &glNormal3iv_Orbex;
    e.glNormal3s = &glNormal3s_Orbex;
    e.glNormal3sv = &glNormal3sv_Orbex;
    // Four sizes by four types, each with a scalar and a vector form, give 32 texture-coordinate
    // slots. A type left on its host entry would send that one call down the other path in the
    // middle of a coprocessor primitive.
    e.glTexCoord1d = &glTexCoord1d_Orbex;
    e.glTexCoord1dv = &glTexCoord1dv_Orbex;
    e.glTexCoord1f = &glTexCoord1f_Orbex;
    e.glTexCoord1fv = &glTexCoord1fv_Orbex;
    e.glTexCoord1i = &glTexCoord1i_Orbex;
    e.glTexCoord1iv = &glTexCoord1iv_Orbex;
    e.glTexCoord1s = &glTexCoord1s_Orbex;
    e.glTexCoord1sv = &glTexCoord1sv_Orbex;
    e.glTexCoord2d = &glTexCoord2d_Orbex;
    e.glTexCoord2dv = &glTexCoord2dv_Orbex;
    e.glTexCoord2f = &glTexCoord2f_Orbex;
    e.glTexCoord2fv = &glTexCoord2fv_Orbex;
    e.glTexCoord2i = &glTexCoord2i_Orbex;
    e.glTexCoord2iv = &glTexCoord2iv_Orbex;
    e.glTexCoord2s = &glTexCoord2s_Orbex;
    e.glTexCoord2sv = &glTexCoord2sv_Orbex;
    e.glTexCoord3d = &glTexCoord3d_Orbex;
    e.glTexCoord3dv = &glTexCoord3dv_Orbex;
    e.glTexCoord3f = &glTexCoord3f_Orbex;
    e.glTexCoord3fv = &glTexCoord3fv_Orbex;
    e.glTexCoord3i = &glTexCoord3i_Orbex;
    e.glTexCoord3iv = &glTexCoord3iv_Orbex;
    e.glTexCoord3s = &glTexCoord3s_Orbex;
    e.glTexCoord3sv = &glTexCoord3sv_Orbex;
    e.glTexCoord4d = &glTexCoord4d_Orbex;
    e.glTexCoord4dv = &glTexCoord4dv_Orbex;
    e.glTexCoord4f = &glTexCoord4f_Orbex;
    e.glTexCoord4fv = &glTexCoord4fv_Orbex;
    e.glTexCoord4i = &glTexCoord4i_Orbex;
    e.glTexCoord4iv = &glTexCoord4iv_Orbex;
    e.glTexCoord4s = &glTexCoord4s_Orbex;
    e.glTexCoord4sv = &glTexCoord4sv_Orbex;
    e.glIndexd = &glIndexd_Orbex;
    e.glIndexdv = &glIndexdv_Orbex;
    e.glIndexf = &glIndexf_Orbex;
    e.glIndexfv = &glIndexfv_Orbex;
    e.glIndexi = &glIndexi_Orbex;
    e.glIndexiv = &glIndexiv_Orbex;
    e.glIndexs = &glIndexs_Orbex;
    e.glIndexsv = &glIndexsv_Orbex;
    e.glIndexub = &glIndexub_Orbex;
    e.glIndexubv = &glIndexubv_Orbex;
    e.glEdgeFlag = &glEdgeFlag_Orbex;
    e.glEdgeFlagv = &glEdgeFlagv_Orbex;
    // Raster position, rectangles, names, render mode and the polygon and generation state.
    e.glRasterPos2d = &glRasterPos2d_Orbex;
    // The raster position has the same 24 forms as glVertex, with matching signatures, so a
    // glVertex name pasted into this run would compile and draw a vertex instead of moving the
    // raster position.
    e.glRasterPos2dv = &glRasterPos2dv_Orbex;
    e.glRasterPos2f = &glRasterPos2f_Orbex;
    e.glRasterPos2fv = &glRasterPos2fv_Orbex;
    e.glRasterPos2i = &glRasterPos2i_Orbex;
    e.glRasterPos2iv = &glRasterPos2iv_Orbex;
    e.glRasterPos2s = &glRasterPos2s_Orbex;
    e.glRasterPos2sv = &glRasterPos2sv_Orbex;
    e.glRasterPos3d = &glRasterPos3d_Orbex;
    e.glRasterPos3dv = &glRasterPos3dv_Orbex;
    e.glRasterPos3f = &glRasterPos3f_Orbex;
    e.glRasterPos3fv = &glRasterPos3fv_Orbex;
    e.glRasterPos3i = &glRasterPos3i_Orbex;
    e.glRasterPos3iv = &glRasterPos3iv_Orbex;
    e.glRasterPos3s = &glRasterPos3s_Orbex;
    e.glRasterPos3sv = &glRasterPos3sv_Orbex;
    e.glRasterPos4d = &glRasterPos4d_Orbex;
    e.glRasterPos4dv = &glRasterPos4dv_Orbex;
    e.glRasterPos4f = &glRasterPos4f_Orbex;
    e.glRasterPos4fv = &glRasterPos4fv_Orbex;
    e.glRasterPos4i = &glRasterPos4i_Orbex;
    e.glRasterPos4iv = &glRasterPos4iv_Orbex;
    e.glRasterPos4s = &glRasterPos4s_Orbex;
    e.glRasterPos4sv = &glRasterPos4sv_Orbex;
    e.glRectd = &glRectd_Orbex;
    e.glRectdv = &glRectdv_Orbex;
    e.glRectf = &glRectf_Orbex;
    e.glRectfv = &glRectfv_Orbex;
    e.glRecti = &glRecti_Orbex;
    e.glRectiv = &glRectiv_Orbex;
    e.glRects = &glRects_Orbex;
    e.glRectsv = &glRectsv_Orbex;
    // The name-stack commands and glRenderMode move to the coprocessor forms together, while
    // glSelectBuffer is not assigned and keeps its host entry. Selection therefore uses both sets
    // of entry points: the buffer is set through the host one, the names and the mode change
    // through these.
    e.glInitNames = &glInitNames_Orbex;
    e.glLoadName = &glLoadName_Orbex;
    e.glPopName = &glPopName_Orbex;
    e.glPushName = &glPushName_Orbex;
    e.glRenderMode = &glRenderMode_Orbex;
    e.glPointSize = &glPointSize_Orbex;
    e.glCullFace = &glCullFace_Orbex;
    e.glFrontFace = &glFrontFace_Orbex;
    e.glPolygonMode = &glPolygonMode_Orbex;
    e.glPolygonOffset = &glPolygonOffset_Orbex;
    // Only the setters of texture generation are replaced. The glGetTexGen queries keep their host
    // entries, so what these forms set has to be visible to the host code that answers them.
    e.glTexGend = &glTexGend_Orbex;
    e.glTexGendv = &glTexGendv_Orbex;
    e.glTexGenf = &glTexGenf_Orbex;
    e.glTexGenfv = &glTexGenfv_Orbex;
    e.glTexGeni = &glTexGeni_Orbex;
    e.glTexGeniv = &glTexGeniv_Orbex;
    // Evaluator meshes and feedback.
    e.glEvalMesh1 = &glEvalMesh1_Orbex;
    // Both mesh commands are replaced, but the glMap and glMapGrid commands that define the maps
    // and grids they evaluate are not. The meshes thus work from state that was set through host
    // entry points.
    e.glEvalMesh2 = &glEvalMesh2_Orbex;
    e.glFeedbackBuffer = &glFeedbackBuffer_Orbex;
    e.glPassThrough = &glPassThrough_Orbex;
    // The array pointers and the commands that draw from them are replaced as one group, so an
    // array set by a pointer command here is read by a draw command of the same path.
    // glGetPointerv is not in the group and stays on the host entry.
    e.glVertexPointer = &glVertexPointer_Orbex;
    e.glNormalPointer = &glNormalPointer_Orbex;
    e.glColorPointer = &glColorPointer_Orbex;
    e.glIndexPointer = &glIndexPointer_Orbex;
    e.glTexCoordPointer = &glTexCoordPointer_Orbex;
    e.glEdgeFlagPointer = &glEdgeFlagPointer_Orbex;
    e.glInterleavedArrays = &glInterleavedArrays_Orbex;
    e.glArrayElement = &glArrayElement_Orbex;
    e.glDrawArrays = &glDrawArrays_Orbex;
    e.glDrawElements = &glDrawElements_Orbex;
    // Enables and the client state.
    e.glEnable = &glEnable_Orbex;
    e.glDisable = &glDisable_Orbex;
    // A query is replaced along with its setters here, as with glGetMaterial further down;
    // glGetLight and the general glGet queries are left to the host entries.
    e.glIsEnabled = &glIsEnabled_Orbex;
    e.glEnableClientState = &glEnableClientState_Orbex;
    e.glDisableClientState = &glDisableClientState_Orbex;
    // These two save and restore the client state only. The server-side pair, glPushAttrib and
    // glPopAttrib, is not assigned and stays with the host.
    e.glPushClientAttrib = &glPushClientAttrib_Orbex;
    e.glPopClientAttrib = &glPopClientAttrib_Orbex;
    // Lights, materials and the line state.
    e.glLightf = &glLightf_Orbex;
    e.glLightfv = &glLightfv_Orbex;
    e.glLighti = &glLighti_Orbex;
    e.glLightiv = &glLightiv_Orbex;
    e.glLightModelf = &glLightModelf_Orbex;
    e.glLightModelfv = &glLightModelfv_Orbex;
    e.glLightModeli = &glLightModeli_Orbex;
    e.glLightModeliv = &glLightModeliv_Orbex;
    e.glMaterialf = &glMaterialf_Orbex;
    e.glMaterialfv = &glMaterialfv_Orbex;
    e.glMateriali = &glMateriali_Orbex;
    e.glMaterialiv = &glMaterialiv_Orbex;
    e.glColorMaterial = &glColorMaterial_Orbex;
    e.glShadeModel = &glShadeModel_Orbex;
    e.glLineWidth = &glLineWidth_Orbex;
    e.glLineStipple = &glLineStipple_Orbex;
    e.glGetMaterialfv = &glGetMaterialfv_Orbex;
    e.glGetMaterialiv = &glGetMaterialiv_Orbex;
    // Fog and hints.
    e.glFogf = &glFogf_Orbex;
    e.glFogfv = &glFogfv_Orbex;
    e.glFogi = &glFogi_Orbex;
    e.glFogiv = &glFogiv_Orbex;
    e.glHint = &glHint_Orbex;
    // Matrices, viewport and clip planes.
    e.glPushMatrix = &glPushMatrix_Orbex;
    // glMatrixMode is not assigned, so the stack that these commands change is chosen through the
    // host entry point. The coprocessor forms depend on that choice, and both sides must agree on
    // where the current mode is kept.
    e.glPopMatrix = &glPopMatrix_Orbex;
    e.glLoadMatrixf = &glLoadMatrixf_Orbex;
    e.glLoadMatrixd = &glLoadMatrixd_Orbex;
    e.glMultMatrixf = &glMultMatrixf_Orbex;
    e.glMultMatrixd = &glMultMatrixd_Orbex;
    e.glLoadIdentity = &glLoadIdentity_Orbex;
    e.glFrustum = &glFrustum_Orbex;
    e.glOrtho = &glOrtho_Orbex;
    e.glRotatef = &glRotatef_Orbex;
    e.glRotated = &glRotated_Orbex;
    e.glScalef = &glScalef_Orbex;
    e.glScaled = &glScaled_Orbex;
    e.glTranslatef = &glTranslatef_Orbex;
    e.glTranslated = &glTranslated_Orbex;
    // __wglUpdateWindowGeometry calls glViewport_Orbex by name when orbexPresent is 1, without
    // going through this table. A different function put in this slot would not be used for the
    // reset that follows a window change. glScissor has no assignment here, and that procedure
    // calls the host one on both paths.
    e.glViewport = &glViewport_Orbex;
    e.glDepthRange = &glDepthRange_Orbex;
    e.glClipPlane = &glClipPlane_Orbex;
    return e;
}
// Being constexpr, this forces the whole replacement to run at compile time, so each value
// assigned above must be a constant address.
constexpr ClientProcEntries orbexImmediateEntries = orbexImmediate();

}  // namespace

// constinit guarantees that the table is filled before any dynamic initialiser runs, yet leaves it
// writable. It must not become const, because the count word, which starts at fullEntryCount, is
// rewritten later.
constinit ClientProcTable hostImmediateTable = {fullEntryCount, hostImmediateEntries};
// Both tables have the same entry type and starting count, so a command sits in the same slot
// whichever of them is handed out.
constinit ClientProcTable orbexImmediateTable = {fullEntryCount, orbexImmediateEntries};

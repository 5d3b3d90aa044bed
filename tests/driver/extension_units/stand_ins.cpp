// Stand-ins for the procedures the extension entry points choose between, each logging its name.
#include "stand_ins.h"

#include "coproc/orbex_entry_points.h"
#include "driver/error_log.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "gl/entry_points.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "lists/compile_entry_points.h"
#include "pipeline/standard_path.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "texture/color_table.h"

ExtensionStandIns standIns;
GLContextRecord nullContextRecord{};
DriverOptions driverOptions{};

namespace {

void called(const char* name) { standIns.calls.emplace_back(name); }

void beginPrimitive(const char* name)
{
    called(name);
    liveContext()->pipe.insideBeginEnd = 1;
}

void endPrimitive(const char* name)
{
    called(name);
    liveContext()->pipe.insideBeginEnd = 0;
}

void offset(const char* name, GLfloat factor, GLfloat units)
{
    called(name);
    standIns.offsetArguments = {factor, units};
}

}  // namespace

void __wglSystemError(const char*, uint32_t reason) { standIns.reasons.push_back(reason); }
void __glSetError(GLContextRecord*, uint32_t error) { standIns.glErrors.push_back(error); }
void __glFlushVertexBatch(GLContextRecord*, int full)
{
    called(full == 0 ? "flush" : "flush full");
}
void __ZIRCASubmitDMA(GLContextRecord*) { called("submit"); }
void __glSetSampleVertexArrays(GLint) { called("__glSetSampleVertexArrays"); }

void STDCALL glBegin(GLenum) { beginPrimitive("glBegin"); }
void STDCALL glEnd() { endPrimitive("glEnd"); }
void STDCALL glBegin_Compile(GLenum) { called("glBegin_Compile"); }
void STDCALL glEnd_Compile() { called("glEnd_Compile"); }
void STDCALL glBegin_Orbex(GLenum) { beginPrimitive("glBegin_Orbex"); }
void STDCALL glEnd_Orbex() { endPrimitive("glEnd_Orbex"); }
void STDCALL glBegin_OrbexCompile(GLenum) { called("glBegin_OrbexCompile"); }
void STDCALL glEnd_OrbexCompile() { called("glEnd_OrbexCompile"); }

void STDCALL glArrayElement(GLint) { called("glArrayElement"); }
void STDCALL glArrayElement_Compile(GLint) { called("glArrayElement_Compile"); }
void STDCALL glArrayElement_Orbex(GLint) { called("glArrayElement_Orbex"); }
void STDCALL glArrayElement_OrbexCompile(GLint) { called("glArrayElement_OrbexCompile"); }
void STDCALL glDrawArrays(GLenum, GLint, GLsizei) { called("glDrawArrays"); }
void STDCALL glDrawArrays_Compile(GLenum, GLint, GLsizei) { called("glDrawArrays_Compile"); }
void STDCALL glDrawArrays_Orbex(GLenum, GLint, GLsizei) { called("glDrawArrays_Orbex"); }
void STDCALL glDrawArrays_OrbexCompile(GLenum, GLint, GLsizei)
{
    called("glDrawArrays_OrbexCompile");
}

void STDCALL glPolygonOffset(GLfloat f, GLfloat u) { offset("glPolygonOffset", f, u); }
void STDCALL glPolygonOffset_Compile(GLfloat f, GLfloat u)
{
    offset("glPolygonOffset_Compile", f, u);
}
void STDCALL glPolygonOffset_Orbex(GLfloat f, GLfloat u) { offset("glPolygonOffset_Orbex", f, u); }
void STDCALL glPolygonOffset_OrbexCompile(GLfloat f, GLfloat u)
{
    offset("glPolygonOffset_OrbexCompile", f, u);
}

void STDCALL glVertexPointer(GLint, GLenum, GLsizei, const GLvoid*) { called("glVertexPointer"); }
void STDCALL glVertexPointer_Orbex(GLint, GLenum, GLsizei, const GLvoid*)
{
    called("glVertexPointer_Orbex");
}
void STDCALL glNormalPointer(GLenum, GLsizei, const GLvoid*) { called("glNormalPointer"); }
void STDCALL glNormalPointer_Orbex(GLenum, GLsizei, const GLvoid*)
{
    called("glNormalPointer_Orbex");
}
void STDCALL glColorPointer(GLint, GLenum, GLsizei, const GLvoid*) { called("glColorPointer"); }
void STDCALL glColorPointer_Orbex(GLint, GLenum, GLsizei, const GLvoid*)
{
    called("glColorPointer_Orbex");
}
void STDCALL glIndexPointer(GLenum, GLsizei, const GLvoid*) { called("glIndexPointer"); }
void STDCALL glIndexPointer_Orbex(GLenum, GLsizei, const GLvoid*)
{
    called("glIndexPointer_Orbex");
}
void STDCALL glTexCoordPointer(GLint, GLenum, GLsizei, const GLvoid*)
{
    called("glTexCoordPointer");
}
void STDCALL glTexCoordPointer_Orbex(GLint, GLenum, GLsizei, const GLvoid*)
{
    called("glTexCoordPointer_Orbex");
}
void STDCALL glEdgeFlagPointer(GLsizei, const GLvoid*) { called("glEdgeFlagPointer"); }
void STDCALL glEdgeFlagPointer_Orbex(GLsizei, const GLvoid*) { called("glEdgeFlagPointer_Orbex"); }
void STDCALL glGetPointerv(GLenum, GLvoid**) { called("glGetPointerv"); }

void STDCALL glColorTableEXT_Compile(GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*)
{
    called("glColorTableEXT_Compile");
}
void STDCALL glColorSubTableEXT_Compile(GLenum, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)
{
    called("glColorSubTableEXT_Compile");
}
void __glColorTable(GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*, GLint a, GLint b)
{
    called(a == 1 && b == 1 ? "__glColorTable 1 1" : "__glColorTable");
}
void __glColorSubTable(GLenum, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*, GLint a, GLint b)
{
    called(a == 1 && b == 1 ? "__glColorSubTable 1 1" : "__glColorSubTable");
}
void __glGetColorTable(GLenum, GLenum, GLenum, GLvoid*) { called("__glGetColorTable"); }
void __glGetColorTableParameteriv(GLenum, GLenum, GLint*)
{
    called("__glGetColorTableParameteriv");
}
void __glGetColorTableParameterfv(GLenum, GLenum, GLfloat*)
{
    called("__glGetColorTableParameterfv");
}

void STDCALL glBindTexture(GLenum, GLuint) { called("glBindTexture"); }
void STDCALL glBindTexture_Compile(GLenum, GLuint) { called("glBindTexture_Compile"); }
void STDCALL glPrioritizeTextures(GLsizei, const GLuint*, const GLclampf*)
{
    called("glPrioritizeTextures");
}
void STDCALL glPrioritizeTextures_Compile(GLsizei, const GLuint*, const GLclampf*)
{
    called("glPrioritizeTextures_Compile");
}
void STDCALL glDeleteTextures(GLsizei, const GLuint*) { called("glDeleteTextures"); }
void STDCALL glGenTextures(GLsizei, GLuint*) { called("glGenTextures"); }
GLboolean STDCALL glAreTexturesResident(GLsizei, const GLuint*, GLboolean*)
{
    called("glAreTexturesResident");
    return GL_TRUE;
}
GLboolean STDCALL glIsTexture(GLuint)
{
    called("glIsTexture");
    return GL_TRUE;
}

namespace {

void regionSlot(const char* name, std::vector<uint32_t> arguments)
{
    GLContextRecord* ctx = liveContext();
    standIns.runKindsAtSlot = ctx->dma.dmaRunKind | ctx->dma.dmaLastRunKind;
    called(name);
    standIns.regionArguments = std::move(arguments);
}

int32_t newRegion(KernelLinkBlock*, uint32_t type, uint32_t format, uint32_t* out)
{
    regionSlot("slot 40", {type, format});
    if (standIns.slotResult != 0)
        *out = standIns.regionHandle;
    return standIns.slotResult;
}

int32_t deleteRegion(KernelLinkBlock*, uint32_t region)
{
    regionSlot("slot 41", {region});
    return standIns.slotResult;
}

int32_t readRegion(KernelLinkBlock*, uint32_t region, int32_t x, int32_t y, int32_t w, int32_t h)
{
    regionSlot("slot 42", {region, uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h)});
    return standIns.slotResult;
}

int32_t drawRegion(KernelLinkBlock*, uint32_t region, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t dx, int32_t dy)
{
    regionSlot("slot 43", {region, uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h), uint32_t(dx),
                           uint32_t(dy)});
    return standIns.slotResult;
}

int32_t backBufferValid(KernelLinkBlock*, uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    regionSlot("slot 47", {x, y, w, h});
    return standIns.slotResult;
}

}  // namespace

HardwareInterfaceTable* standInHardware()
{
    static HardwareInterfaceTable table = [] {
        HardwareInterfaceTable t{};
        t.newBufferRegion = newRegion;
        t.deleteBufferRegion = deleteRegion;
        t.readBufferRegion = readRegion;
        t.drawBufferRegion = drawRegion;
        t.queryBackBufferValid = backBufferValid;
        return t;
    }();
    return &table;
}

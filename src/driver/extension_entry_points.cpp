// The front end's extension entry points. Each takes the context current on the calling thread
// and does nothing at all when there is none.
#include "driver/extension_entry_points.h"

#include "platform/win32_runtime.h"

#include "coproc/orbex_entry_points.h"
#include "context/context.h"
#include "driver/error_log.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "lists/compile_entry_points.h"
#include "pipeline/standard_path.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"
#include "texture/color_table.h"

namespace {

bool compiling(const GLContextRecord* ctx) { return ctx->lists.listCompiling != nullptr; }

bool coprocessor() { return driverOptions.orbexPresent == 1; }

// One call, four implementations: compile or immediate, coprocessor or host.
template <auto OrbexCompile, auto HostCompile, auto OrbexImmediate, auto HostImmediate,
          class... Args>
void route(const GLContextRecord* ctx, Args... args)
{
    if (compiling(ctx))
        coprocessor() ? OrbexCompile(args...) : HostCompile(args...);
    else
        coprocessor() ? OrbexImmediate(args...) : HostImmediate(args...);
}

// Primitives waiting in the batch are drawn before an array call; inside glBegin/glEnd the
// unfinished primitive must stay in the batch, so nothing is flushed there.
void flushOutsidePrimitive(GLContextRecord* ctx)
{
    if (ctx->pipe.batchOpen && !ctx->pipe.insideBeginEnd) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
}

}  // namespace

void STDCALL glArrayElementEXT(GLint i)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    flushOutsidePrimitive(ctx);
    route<glArrayElement_OrbexCompile, glArrayElement_Compile, glArrayElement_Orbex,
          glArrayElement>(ctx, i);
}

void STDCALL glDrawArraysEXT(GLenum mode, GLint first, GLsizei count)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    flushOutsidePrimitive(ctx);
    route<glDrawArrays_OrbexCompile, glDrawArrays_Compile, glDrawArrays_Orbex, glDrawArrays>(
        ctx, mode, first, count);
}

void STDCALL glArrayElementArrayEXT(GLenum mode, GLsizei count, const GLvoid* indices)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    if (mode > GL_POLYGON || count < 0) {
        __wglSystemError("wglGetProcAddress", 31);
        return;
    }
    // The primitive goes where its elements go: into the list or to the coprocessor alike.
    route<glBegin_OrbexCompile, glBegin_Compile, glBegin_Orbex, glBegin>(ctx, mode);
    const auto* bytes = static_cast<const unsigned char*>(indices);
    for (GLsizei n = 0; n < count; ++n) {
        GLint index;
        memcpy(&index, bytes + n * sizeof(GLint), sizeof(index));
        glArrayElementEXT(index);
    }
    route<glEnd_OrbexCompile, glEnd_Compile, glEnd_Orbex, glEnd>(ctx);
}

void STDCALL glPolygonOffsetEXT(GLfloat factor, GLfloat bias)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    double largest = ctx->life.depthDesc.depthMaxInteger;
    auto units = static_cast<GLfloat>(static_cast<double>(bias) * largest * 0.33333334f);
    route<glPolygonOffset_OrbexCompile, glPolygonOffset_Compile, glPolygonOffset_Orbex,
          glPolygonOffset>(ctx, factor, units);
}

// The pointer forms keep the count for the queries; client state is never compiled, so only the
// coprocessor decides.
namespace {

template <auto Orbex, auto Host, class... Args>
void pointerCall(ClientArray* array, GLsizei count, Args... args)
{
    if (array)
        array->count = count;
    coprocessor() ? Orbex(args...) : Host(args...);
}

}  // namespace

void STDCALL glVertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    pointerCall<glVertexPointer_Orbex, glVertexPointer>(&ctx->pipe.arrays.vertexArray, count, size,
                                                        type, stride, pointer);
}

void STDCALL glNormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    pointerCall<glNormalPointer_Orbex, glNormalPointer>(&ctx->pipe.arrays.normalArray, count, type,
                                                        stride, pointer);
}

void STDCALL glColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                               const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    pointerCall<glColorPointer_Orbex, glColorPointer>(&ctx->pipe.arrays.colorArray, count, size,
                                                      type, stride, pointer);
}

void STDCALL glIndexPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    pointerCall<glIndexPointer_Orbex, glIndexPointer>(&ctx->pipe.arrays.indexArray, count, type,
                                                      stride, pointer);
}

void STDCALL glTexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                  const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    pointerCall<glTexCoordPointer_Orbex, glTexCoordPointer>(ctx->pipe.clientTexCoordArray, count,
                                                            size, type, stride, pointer);
}

void STDCALL glEdgeFlagPointerEXT(GLsizei stride, GLsizei count, const GLboolean* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    const GLvoid* data = pointer;
    pointerCall<glEdgeFlagPointer_Orbex, glEdgeFlagPointer>(&ctx->pipe.arrays.edgeFlagArray, count,
                                                            stride, data);
}

void STDCALL glGetPointervEXT(GLenum pname, GLvoid** params)
{
    if (liveContext())
        glGetPointerv(pname, params);
}

void STDCALL UseSampleVAQRX(GLint flag)
{
    if (liveContext())
        __glSetSampleVertexArrays(flag);
}

// Colour tables: compiled on both paths by the one compile form.
void STDCALL glColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                             GLenum type, const GLvoid* table)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    if (compiling(ctx))
        glColorTableEXT_Compile(target, internalFormat, width, format, type, table);
    else
        __glColorTable(target, internalFormat, width, format, type, table, 1, 1);
}

void STDCALL glColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format,
                                GLenum type, const GLvoid* table)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    if (compiling(ctx))
        glColorSubTableEXT_Compile(target, start, count, format, type, table);
    else
        __glColorSubTable(target, start, count, format, type, table, 1, 1);
}

void STDCALL glGetColorTableEXT(GLenum target, GLenum format, GLenum type, GLvoid* table)
{
    if (liveContext())
        __glGetColorTable(target, format, type, table);
}

void STDCALL glGetColorTableParameterivEXT(GLenum target, GLenum pname, GLint* params)
{
    if (liveContext())
        __glGetColorTableParameteriv(target, pname, params);
}

void STDCALL glGetColorTableParameterfvEXT(GLenum target, GLenum pname, GLfloat* params)
{
    if (liveContext())
        __glGetColorTableParameterfv(target, pname, params);
}

// Texture objects.
void STDCALL glBindTextureEXT(GLenum target, GLuint texture)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    if (compiling(ctx))
        glBindTexture_Compile(target, texture);
    else
        glBindTexture(target, texture);
}

void STDCALL glPrioritizeTexturesEXT(GLsizei n, const GLuint* textures, const GLclampf* priorities)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    if (compiling(ctx))
        glPrioritizeTextures_Compile(n, textures, priorities);
    else
        glPrioritizeTextures(n, textures, priorities);
}

void STDCALL glDeleteTexturesEXT(GLsizei n, const GLuint* textures)
{
    if (liveContext())
        glDeleteTextures(n, textures);
}

void STDCALL glGenTexturesEXT(GLsizei n, GLuint* textures)
{
    if (liveContext())
        glGenTextures(n, textures);
}

GLboolean STDCALL glAreTexturesResidentEXT(GLsizei n, const GLuint* textures, GLboolean* residences)
{
    if (!liveContext())
        return GL_FALSE;
    return glAreTexturesResident(n, textures, residences);
}

GLboolean STDCALL glIsTextureEXT(GLuint texture)
{
    if (!liveContext())
        return GL_FALSE;
    return glIsTexture(texture);
}

GLuint STDCALL glBufferRegionEnabled() { return 1; }

void STDCALL glWindowBackBufferHint() {}

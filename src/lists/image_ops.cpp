// Compiled bitmaps, stipples, maps, pixel rectangles and texture images. Each recorder performs
// the call first in GL_COMPILE_AND_EXECUTE, then keeps a packed copy of the client's data in the
// record; each handler gives that copy to the procedure that takes packed data.
#include "lists/image_ops.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "driver/options.h"
#include "lists/compile_entry_points.h"
#include "lists/list_execute.h"
#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/list_texture.h"
#include "lists/op_catalogue.h"
#include "lists/record_args.h"
#include "lists/record_writer.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_paths.h"
#include "state/attrib_stack.h"
#include "state/evaluators.h"
#include "state/state_calls.h"
#include "texture/color_table.h"
#include "texture/palette.h"
#include "texture/texture_apply.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"
#include "texture/texture_registers.h"
#include "texture/v3kx_memory.h"
#include "pipeline/pickers.h"

namespace {

// Also sizes the scratch arrays in map1Compile: 30 points of up to 4 floats make 120. Raising it
// grows those arrays as well as the orders that mapError accepts.
constexpr GLint largestMapOrder = 30;

// Bytes of a packed image as the record holds it; 0 for an empty one.
uint64_t imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    // A zero or negative answer becomes 0 here, so the callers can add the result to an unsigned
    // record length without it wrapping to a huge number.
    const int64_t bytes = __glImageSize(width, height, format, type);
    return bytes > 0 ? uint64_t(bytes) : 0;
}

// Fills a record's image from the client through the unpack store (or with zeros for no data).
void unpackInto(GLContextRecord* ctx, uint8_t* at, GLsizei width, GLsizei height, GLenum format,
                GLenum type, const GLvoid* pixels, uint64_t bytes)
{
    // An empty image leaves the record untouched, and pixels is not looked at, so it may be null
    // then.
    if (bytes == 0)
        return;
    // The image keeps its full length even without data, because the handler works out the length
    // from the width, height, format and type and knows nothing of the null pointer.
    if (pixels == nullptr)
        memset(at, 0, size_t(bytes));
    else
        __glUnpackImage(ctx, width, height, format, type, pixels, at);
}

// Texture images: kept as they are when the unpack store is the default for them.
void copyTexImage(GLContextRecord* ctx, uint8_t* at, GLsizei width, GLsizei height, GLenum format,
                  GLenum type, const GLvoid* pixels, uint64_t bytes)
{
    // This also covers a texture image recorded without pixels, for which recordTexImage passes 0
    // bytes.
    if (bytes == 0)
        return;
    // Sub-images given with a null pointer come here with a size above 0 and are recorded as
    // zeros. The straight memcpy further down is allowed when the client's rows already lie as the
    // packed form has them.
    if (pixels == nullptr)
        memset(at, 0, size_t(bytes));
    else if (__glImageNeedsUnpack(ctx, width, format, type))
        __glUnpackImage(ctx, width, height, format, type, pixels, at);
    else
        memcpy(at, pixels, size_t(bytes));
}

bool isPixelFormat(GLenum format)
{
    // GL_RED to GL_LUMINANCE_ALPHA are consecutive values in the GL headers, with the single
    // channels, RGB, RGBA and luminance between them, so one range test covers eight formats. The
    // BGR pair lies outside that run and is tested by name.
    return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX || format == GL_DEPTH_COMPONENT ||
           (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == GL_BGR_EXT ||
           format == GL_BGRA_EXT;
}

bool isPixelType(GLenum format, GLenum type)
{
    // GL_BYTE to GL_FLOAT are seven consecutive values: the signed and unsigned bytes, shorts and
    // ints, then float.
    if (type >= GL_BYTE && type <= GL_FLOAT)
        return true;
    // One bit per pixel can carry an index but not a colour, so GL_BITMAP passes with the two
    // index formats and fails with, say, GL_RGBA.
    return type == GL_BITMAP && (format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX);
}

// Both map recorders call this before they check their arguments, so even a map that is then
// refused leaves the list's box marked as not valid.
void clearBox(GLContextRecord* ctx)
{
    if (ctx->lists.listCompiling != nullptr)
        ctx->lists.listCompiling->boxValid = 0;
}

// The test is for exact equality: a domain that runs backwards, such as 1 to 0, is accepted. The
// callers narrow doubles to float first, so two doubles that differ by less than a float can show
// count as equal.
bool domainEmpty(float a, float b) { return a == b; }

template <typename T>
void writeFloats(uint8_t*& at, const T* v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        writeArg<float>(at, static_cast<float>(v[i]));
}

}  // namespace

// ---- Bitmaps and stipples ----

void STDCALL glBitmap_Compile(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig,
                              GLfloat xmove, GLfloat ymove, const GLubyte* bitmap)
{
    // The recorders here begin this way, and a null context ends the call before it is executed or
    // recorded.
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // The immediate call gets the arguments as the client gave them, ahead of the checks below.
    // Those checks decide only what goes into the list.
    if (__glListExecutes(ctx))
        glBitmap(width, height, xorig, yorig, xmove, ymove, bitmap);
    // A width or height of 0 is legal and goes on: the record then holds the header alone, which
    // still carries the raster position's move.
    if (width < 0 || height < 0) {
        __glRecordListError(GL_INVALID_VALUE);
        return;
    }
    // The header is a separate allocation made before the record is opened, so both outcomes of
    // opening the record have to reach the __glFree at the end.
    BitmapHeader* header = __glMakeBitmapHeader(ctx, width, height, xorig, yorig, xmove, ymove);
    if (header == nullptr)
        return;
    const uint64_t bytes = imageBytes(width, height, GL_COLOR_INDEX, GL_BITMAP);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::Bitmap, 24 + roundToWord(bytes), false, true);
    if (at != nullptr) {
        // The image starts 24 bytes into the record, so the header copied here has to fit in that
        // space. A 32 by 32 bitmap has 128 bytes of image and makes a record of 24 + 128 = 152.
        memcpy(at, header, sizeof *header);
        unpackInto(ctx, at + 24, width, height, GL_COLOR_INDEX, GL_BITMAP, bitmap, bytes);
        __glCloseListRecord(ctx, 24 + roundToWord(bytes));
    }
    __glFree(ctx, header);
}

// The return value is the length of this record's arguments, by which the list is stepped to its
// next record. It must equal what the recorder closed the record with, whether or not the bitmap
// was drawn.
uint32_t ListExecBitmap(GLContextRecord* ctx, uint8_t* args)
{
    BitmapHeader h;
    memcpy(&h, args, sizeof h);
    // The image length is not stored. It is computed from the same width and height by the same
    // function as at compile time, so a change to imageBytes affects the recorder and the handler
    // together.
    const uint64_t bytes = imageBytes(h.width, h.height, GL_COLOR_INDEX, GL_BITMAP);
    // Between glBegin and glEnd, or with no hook installed, the drawing is left out but the record
    // is still stepped over.
    if (!ctx->pipe.insideBeginEnd && ctx->procs.bitmapHook != nullptr) {
        flushBatch(ctx);
        // An empty bitmap passes null, since no image bytes follow its header and args + 24 would
        // already point past the record.
        ctx->procs.bitmapHook(ctx, h.width, h.height, h.xOrigin, h.yOrigin, h.xMove, h.yMove,
                              bytes > 0 ? args + 24 : nullptr);
    }
    return 24 + roundToWord(bytes);
}

void STDCALL glPolygonStipple_Compile(const GLubyte* mask)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glPolygonStipple(mask);
    // The size is fixed: 32 rows of 32 bits are 128 bytes, which needs no rounding and no length
    // in the record.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::PolygonStipple, 128, false, true);
    if (at == nullptr)
        return;
    // The unpack store is applied now, with the settings in force at compile time. Later changes
    // to it do not alter the recorded pattern.
    unpackInto(ctx, at, 32, 32, GL_COLOR_INDEX, GL_BITMAP, mask, 128);
    __glCloseListRecord(ctx, 128);
}

uint32_t ListExecPolygonStipple(GLContextRecord* ctx, uint8_t* args)
{
    if (!ctx->pipe.insideBeginEnd) {
        flushBatch(ctx);
        static_assert(sizeof ctx->state.polygonStipple == 128);
        memcpy(ctx->state.polygonStipple, args, 128);
        // The packing takes nothing but the context, so the new pattern has to be in the state
        // before this call.
        __glPackPolygonStipple(ctx);
    }
    return 128;
}

// ---- Evaluator maps ----

namespace {

// The compile-time checks of a map: the error to record, or GL_NO_ERROR.
GLenum mapError(int32_t k, GLint order, GLint stride, float u1, float u2)
{
    // A negative component count stands for a target that is not a map of this kind. It is tested
    // first because the stride test below needs a real count.
    if (k < 0)
        return GL_INVALID_ENUM;
    // The stride is counted in values, not bytes, and may not be less than one point: with k 3, a
    // stride of 2 is refused and 3 is accepted. Negative strides fail the same test.
    if (order < 1 || order > largestMapOrder || stride < k || domainEmpty(u1, u2))
        return GL_INVALID_VALUE;
    return GL_NO_ERROR;
}

// T is the client's type, float or double. The domain is recorded in T, but the control points are
// recorded as floats in both cases, so the float and double records differ in their head alone.
template <typename T>
void map1Compile(uint32_t op, GLenum target, T u1, T u2, GLint stride, GLint order, const T* points)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // The size of T picks the immediate call at compile time; the branch not taken is discarded
    // when the template is instantiated.
    if (__glListExecutes(ctx)) {
        if constexpr (sizeof(T) == 8)
            glMap1d(target, u1, u2, stride, order, points);
        else
            glMap1f(target, u1, u2, stride, order, points);
    }
    clearBox(ctx);
    const int32_t k = __glEvalComponentCount(target);
    // The domain is checked as floats because map1Exec hands floats to the setup. A domain that
    // collapses when narrowed is therefore refused here.
    const GLenum error = mapError(k, order, stride, static_cast<float>(u1), static_cast<float>(u2));
    if (error != GL_NO_ERROR) {
        __glRecordListError(error);
        return;
    }
    const uint64_t count = uint64_t(k) * uint64_t(order);
    // Target and order take 8 bytes and the domain two values of T, so the head is 16 bytes for
    // float and 24 for double. A double map with k 3 and order 4 has 12 floats and takes 24 + 48 =
    // 72 bytes.
    const uint32_t head = 8 + 2 * sizeof(T);
    uint8_t* at = __glOpenListRecord(ctx, op, head + 4 * count, true, true);
    if (at == nullptr)
        return;
    // Each writeArg moves at forward, so after these four it stands exactly at the end of the
    // head, where the points begin. Their order is the layout that map1Exec reads.
    writeArg<uint32_t>(at, target);
    writeArg<int32_t>(at, order);
    writeArg<T>(at, u1);
    writeArg<T>(at, u2);
    float* dst = reinterpret_cast<float*>(at);
    if constexpr (sizeof(T) == 8) {
        // The record's floats need not lie on a float boundary for the copy, only for reading.
        float scratch[largestMapOrder * 4];
        // The client's stride is dropped and the doubles are narrowed here, once, which leaves the
        // handler a plain memcpy however often the list runs.
        __glCopyMap1PointsDouble(k, order, stride, points, scratch);
        memcpy(dst, scratch, size_t(4 * count));
    } else {
        float scratch[largestMapOrder * 4];
        __glCopyMap1Points(k, order, stride, points, scratch);
        memcpy(dst, scratch, size_t(4 * count));
    }
    __glCloseListRecord(ctx, uint32_t(head + 4 * count));
}

template <typename T>
void map2Compile(uint32_t op, GLenum target, T u1, T u2, GLint ustride, GLint uorder, T v1, T v2,
                 GLint vstride, GLint vorder, const T* points)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // The immediate call reads the client's points itself. The recorded copy is made separately
    // below and is not shared with it.
    if (__glListExecutes(ctx)) {
        if constexpr (sizeof(T) == 8)
            glMap2d(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
        else
            glMap2f(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
    }
    clearBox(ctx);
    const int32_t k = __glEvalComponentCount(target);
    GLenum error = mapError(k, uorder, ustride, static_cast<float>(u1), static_cast<float>(u2));
    // The v direction is checked only when u passed, so the error recorded is the first one found,
    // not the last.
    if (error == GL_NO_ERROR)
        error = mapError(k, vorder, vstride, static_cast<float>(v1), static_cast<float>(v2));
    if (error != GL_NO_ERROR) {
        __glRecordListError(error);
        return;
    }
    // The product is taken in 64 bits. With orders of 30 by 30 and 4 components it is 3600 floats,
    // or 14400 bytes, which is why the scratch space is allocated here rather than kept on the
    // stack as for one dimension.
    const uint64_t count = uint64_t(k) * uint64_t(uorder) * uint64_t(vorder);
    // Target and two orders take 12 bytes and the two domains four values of T, giving 28 bytes
    // for float and 44 for double.
    const uint32_t head = 12 + 4 * sizeof(T);
    float* scratch = static_cast<float*>(__glAlloc(ctx, size_t(4 * count)));
    // The scratch space is obtained before the record is opened, so a failed allocation leaves no
    // half-written record in the list.
    if (scratch == nullptr)
        return;
    if constexpr (sizeof(T) == 8)
        __glCopyMap2PointsDouble(k, uorder, vorder, ustride, vstride, points, scratch);
    else
        __glCopyMap2Points(k, uorder, vorder, ustride, vstride, points, scratch);
    uint8_t* at = __glOpenListRecord(ctx, op, head + 4 * count, true, true);
    // When no record could be opened the copy is skipped, but control still falls through to
    // release the scratch space.
    if (at != nullptr) {
        writeArg<uint32_t>(at, target);
        writeArg<int32_t>(at, uorder);
        writeArg<int32_t>(at, vorder);
        writeArg<T>(at, u1);
        writeArg<T>(at, u2);
        writeArg<T>(at, v1);
        writeArg<T>(at, v2);
        memcpy(at, scratch, size_t(4 * count));
        __glCloseListRecord(ctx, uint32_t(head + 4 * count));
    }
    __glFree(ctx, scratch);
}

// T has to be the type the record was written with, since it sets where the domain's second value
// and the points are found.
template <typename T>
uint32_t map1Exec(GLContextRecord* ctx, const uint8_t* args)
{
    const GLenum target = readArg<uint32_t>(args);
    const GLint order = readArg<int32_t>(args + 4);
    const float u1 = static_cast<float>(readArg<T>(args + 8));
    const float u2 = static_cast<float>(readArg<T>(args + 8 + sizeof(T)));
    const uint32_t head = 8 + 2 * sizeof(T);
    // The target and order passed mapError when the record was written, so the component count is
    // not negative here and the product matches the recorder's.
    const uint32_t count = uint32_t(__glEvalComponentCount(target)) * uint32_t(order);
    if (!ctx->pipe.insideBeginEnd) {
        // The setup returns the place in the context where the points belong, or null when there
        // is nowhere to put them. The record is stepped over either way.
        if (float* dst = __glSetupMap1(ctx, target, order, u1, u2))
            memcpy(dst, args + head, 4 * size_t{count});
    }
    return head + 4 * count;
}

template <typename T>
uint32_t map2Exec(GLContextRecord* ctx, const uint8_t* args)
{
    const GLenum target = readArg<uint32_t>(args);
    const GLint uorder = readArg<int32_t>(args + 4);
    const GLint vorder = readArg<int32_t>(args + 8);
    float d[4];
    // The four domain values follow the 12 bytes of target and orders. For double they lie at 12,
    // 20, 28 and 36, with the points at 44.
    for (int i = 0; i < 4; ++i)
        d[i] = static_cast<float>(readArg<T>(args + 12 + i * sizeof(T)));
    const uint32_t head = 12 + 4 * sizeof(T);
    const uint32_t count =
        uint32_t(__glEvalComponentCount(target)) * uint32_t(uorder) * uint32_t(vorder);
    if (!ctx->pipe.insideBeginEnd) {
        // The values are passed in the order they were recorded: u1, u2, v1, v2.
        if (float* dst = __glSetupMap2(ctx, target, uorder, vorder, d[0], d[1], d[2], d[3]))
            memcpy(dst, args + head, 4 * size_t{count});
    }
    return head + 4 * count;
}

}  // namespace

void STDCALL glMap1f_Compile(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                             const GLfloat* points)
{
    // T is deduced from the arguments, so the op named here must be the one whose handler reads
    // that same T: Map1f with map1Exec<float>, Map1d with map1Exec<double>, and likewise for the
    // two-dimensional maps.
    map1Compile(ListOp::Map1f, target, u1, u2, stride, order, points);
}

void STDCALL glMap1d_Compile(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                             const GLdouble* points)
{
    map1Compile(ListOp::Map1d, target, u1, u2, stride, order, points);
}

void STDCALL glMap2f_Compile(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                             GLfloat v1, GLfloat v2, GLint vstride, GLint vorder,
                             const GLfloat* points)
{
    map2Compile(ListOp::Map2f, target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void STDCALL glMap2d_Compile(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
                             GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                             const GLdouble* points)
{
    map2Compile(ListOp::Map2d, target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

uint32_t ListExecMap1f(GLContextRecord* ctx, uint8_t* args) { return map1Exec<float>(ctx, args); }

uint32_t ListExecMap1d(GLContextRecord* ctx, uint8_t* args) { return map1Exec<double>(ctx, args); }

uint32_t ListExecMap2f(GLContextRecord* ctx, uint8_t* args) { return map2Exec<float>(ctx, args); }

uint32_t ListExecMap2d(GLContextRecord* ctx, uint8_t* args) { return map2Exec<double>(ctx, args); }

// ---- Texture priorities ----

void STDCALL glPrioritizeTextures_Compile(GLsizei n, const GLuint* textures,
                                          const GLclampf* priorities)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glPrioritizeTextures(n, textures, priorities);
    // A count of 0 is not an error and makes a record holding just the count.
    if (n < 0) {
        __glRecordListError(GL_INVALID_VALUE);
        return;
    }
    // One word for the count, then the names, then the priorities. For n = 3 that is 28 bytes,
    // with the names at 4 and the priorities at 16. The 64-bit arithmetic keeps a large n from
    // wrapping.
    const uint64_t bytes = 4 + 8 * uint64_t(n);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::PrioritizeTextures, bytes, false, true);
    if (at == nullptr)
        return;
    writeArg<int32_t>(at, n);
    // With n 0 the client may pass null arrays, so they are not handed to memcpy at all.
    if (n > 0) {
        memcpy(at, textures, 4 * size_t(n));
        memcpy(at + 4 * size_t(n), priorities, 4 * size_t(n));
    }
    __glCloseListRecord(ctx, uint32_t(bytes));
}

uint32_t ListExecPrioritizeTextures(GLContextRecord* ctx, uint8_t* args)
{
    const int32_t n = readArg<int32_t>(args);
    // The flush is left out between glBegin and glEnd, but the call below is made in both cases,
    // unlike the bitmap and map handlers, which skip theirs.
    if (!ctx->pipe.insideBeginEnd)
        flushBatch(ctx);
    // Both arrays are read in place from the record. The second starts where the n names end.
    glPrioritizeTextures(n, reinterpret_cast<const GLuint*>(args + 4),
                         reinterpret_cast<const GLclampf*>(args + 4 + 4 * size_t(n)));
    return 4 + 8 * uint32_t(n);
}

// ---- Pixel rectangles ----

void STDCALL glDrawPixels_Compile(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                  const GLvoid* pixels)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glDrawPixels(width, height, format, type, pixels);
    // Sizes are checked before enums, so a call with both a negative width and a bad format
    // records GL_INVALID_VALUE.
    if (width < 0 || height < 0) {
        __glRecordListError(GL_INVALID_VALUE);
        return;
    }
    // The format and type have to be known before imageBytes is asked for a size that depends on
    // them.
    if (!isPixelFormat(format) || !isPixelType(format, type)) {
        __glRecordListError(GL_INVALID_ENUM);
        return;
    }
    // A 2 by 2 image of GL_RGBA and GL_UNSIGNED_BYTE has 16 bytes and makes a record of 16 + 16 =
    // 32.
    const uint64_t bytes = imageBytes(width, height, format, type);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::DrawPixels, 16 + roundToWord(bytes), false, true);
    if (at == nullptr)
        return;
    writeArg<int32_t>(at, width);
    writeArg<int32_t>(at, height);
    writeArg<uint32_t>(at, format);
    writeArg<uint32_t>(at, type);
    // The four words written above have moved at to offset 16, where the handler looks for the
    // image.
    unpackInto(ctx, at, width, height, format, type, pixels, bytes);
    __glCloseListRecord(ctx, 16 + roundToWord(bytes));
}

uint32_t ListExecDrawPixels(GLContextRecord* ctx, uint8_t* args)
{
    const GLsizei width = readArg<int32_t>(args);
    const GLsizei height = readArg<int32_t>(args + 4);
    const GLenum format = readArg<uint32_t>(args + 8);
    const GLenum type = readArg<uint32_t>(args + 12);
    const uint64_t bytes = imageBytes(width, height, format, type);
    // An empty rectangle is recorded as its four words and passed over here without a flush or a
    // draw.
    if (!ctx->pipe.insideBeginEnd && bytes > 0) {
        flushBatch(ctx);
        ctx->procs.drawPixelsHook(ctx, width, height, format, type, args + 16);
    }
    return 16 + roundToWord(bytes);
}

// ---- Colour tables ----

namespace {

bool isTableTarget(GLenum target) { return target == GL_TEXTURE_1D || target == GL_TEXTURE_2D; }

// Narrower than isPixelFormat: colour index, stencil and depth are left out, since a table entry
// is a colour.
bool isTableFormat(GLenum format)
{
    return (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == GL_BGR_EXT ||
           format == GL_BGRA_EXT;
}

// GL_BITMAP is not accepted, because an entry needs whole colour components.
bool isTableType(GLenum type) { return type >= GL_BYTE && type <= GL_FLOAT; }

// The record of a table or of a run of entries: five words, then the entries unpacked.
void recordTable(GLContextRecord* ctx, uint32_t op, const uint32_t (&words)[5], GLsizei count,
                 GLenum format, GLenum type, const GLvoid* table)
{
    // The table is treated as an image one row high and count wide, so the ordinary unpacking
    // serves it.
    const uint64_t bytes = imageBytes(count, 1, format, type);
    uint8_t* at = __glOpenListRecord(ctx, op, 20 + roundToWord(bytes), false, true);
    if (at == nullptr)
        return;
    // Both callers put the width or count third, the format fourth and the type fifth. The
    // handlers rely on those places to work out how long the entries are.
    for (uint32_t w : words)
        writeArg(at, w);
    unpackInto(ctx, at, count, 1, format, type, table, bytes);
    __glCloseListRecord(ctx, 20 + roundToWord(bytes));
}

}  // namespace

void STDCALL glColorTableEXT_Compile(GLenum target, GLenum internalFormat, GLsizei width,
                                     GLenum format, GLenum type, const GLvoid* table)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // The trailing 1, 1 go with a table straight from the client. The handler passes 0, 0 for the
    // copy in the record.
    if (__glListExecutes(ctx))
        __glColorTable(target, internalFormat, width, format, type, table, 1, 1);
    const bool rgb = internalFormat == GL_RGB || internalFormat == GL_RGBA ||
                     internalFormat == GL_BGR_EXT || internalFormat == GL_BGRA_EXT;
    if (!isTableTarget(target) || !rgb) {
        __glRecordListError(GL_INVALID_ENUM);
        return;
    }
    const uint32_t w = uint32_t(width);
    // The signed test for less than 2 comes first, so a negative width is refused whatever it
    // becomes as unsigned. The last test keeps powers of two: 256 & 255 is 0 and passes, 100 & 99
    // is 96 and fails.
    if (width < 2 || w > __glGetMaxPaletteSize() || (w & (w - 1)) != 0) {
        __glRecordListError(GL_INVALID_VALUE);
        return;
    }
    // This comes after the width check, so a call with a bad width and a bad type records
    // GL_INVALID_VALUE.
    if (!isTableType(type) || !isTableFormat(format)) {
        __glRecordListError(GL_INVALID_ENUM);
        return;
    }
    recordTable(ctx, ListOp::ColorTableEXT, {target, internalFormat, w, format, type}, width,
                format, type, table);
}

void STDCALL glColorSubTableEXT_Compile(GLenum target, GLsizei start, GLsizei count, GLenum format,
                                        GLenum type, const GLvoid* table)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        __glColorSubTable(target, start, count, format, type, table, 1, 1);
    if (!isTableTarget(target)) {
        __glRecordListError(GL_INVALID_ENUM);
        return;
    }
    // A negative count is refused as a count of 0 is.
    const int64_t most = int64_t(__glGetMaxPaletteSize());
    // A start equal to the palette size is already out of range, which leaves room for at least
    // one entry in the clipping below.
    if (start < 0 || start > most - 1 || count <= 0) {
        __glRecordListError(GL_INVALID_VALUE);
        return;
    }
    // A run that goes past the end is shortened rather than refused: with a palette of 256, a
    // start of 250 and a count of 10 become a count of 6. Both the recorded count and the unpacked
    // entries use the shortened value, while the immediate call above got the client's own.
    if (int64_t(count) > most - start)
        count = GLsizei(most - start);
    if (!isTableType(type) || !isTableFormat(format)) {
        __glRecordListError(GL_INVALID_ENUM);
        return;
    }
    recordTable(ctx, ListOp::ColorSubTableEXT,
                {target, uint32_t(start), uint32_t(count), format, type}, count, format, type,
                table);
}

// The table was checked and unpacked when it was compiled.
uint32_t ListExecColorTableEXT(GLContextRecord*, uint8_t* args)
{
    // The words are target, internal format, width, format and type, in the order that recordTable
    // wrote them.
    uint32_t w[5];
    memcpy(w, args, sizeof w);
    __glColorTable(w[0], w[1], GLsizei(w[2]), w[3], w[4], args + 20, 0, 0);
    return 20 + roundToWord(imageBytes(GLsizei(w[2]), 1, w[3], w[4]));
}

uint32_t ListExecColorSubTableEXT(GLContextRecord*, uint8_t* args)
{
    uint32_t w[5];
    memcpy(w, args, sizeof w);
    // w[1] is the first entry to replace and w[2] the count as clipped at compile time.
    __glColorSubTable(w[0], GLsizei(w[1]), GLsizei(w[2]), w[3], w[4], args + 20, 0, 0);
    return 20 + roundToWord(imageBytes(GLsizei(w[2]), 1, w[3], w[4]));
}

// ---- Texture copies: checked while compiling, replayed through the immediate calls ----

void STDCALL glCopyTexImage1D_Compile(GLenum target, GLint level, GLenum internalFormat, GLint x,
                                      GLint y, GLsizei width, GLint border)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // The check comes before the call is executed, so arguments it turns down are neither run nor
    // recorded. One dimension is checked as a height of 1.
    if (__glCheckCopyTexImageArgs(ctx, target, level, GLint(internalFormat), x, y, width, 1, border,
                                  1) == nullptr)
        return;
    if (__glListExecutes(ctx))
        glCopyTexImage1D(target, level, internalFormat, x, y, width, border);
    // Seven words and no pixels: a copy reads the framebuffer as it stands when the list runs, not
    // as it was at compile time.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::CopyTexImage1D, 28, false);
    if (at == nullptr)
        return;
    // This list is the record's layout, so its order must stay in step with the reader of the op.
    // Signed values such as a negative x travel as their 32-bit pattern.
    for (uint32_t v : {target, uint32_t(level), internalFormat, uint32_t(x), uint32_t(y),
                       uint32_t(width), uint32_t(border)})
        writeArg(at, v);
    __glCloseListRecord(ctx, 28);
}

void STDCALL glCopyTexImage2D_Compile(GLenum target, GLint level, GLenum internalFormat, GLint x,
                                      GLint y, GLsizei width, GLsizei height, GLint border)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    if (__glCheckCopyTexImageArgs(ctx, target, level, GLint(internalFormat), x, y, width, height,
                                  border, 2) == nullptr)
        return;
    if (__glListExecutes(ctx))
        glCopyTexImage2D(target, level, internalFormat, x, y, width, height, border);
    // One word more than the one-dimensional record, for the height that sits between width and
    // border.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::CopyTexImage2D, 32, false);
    if (at == nullptr)
        return;
    for (uint32_t v : {target, uint32_t(level), internalFormat, uint32_t(x), uint32_t(y),
                       uint32_t(width), uint32_t(height), uint32_t(border)})
        writeArg(at, v);
    __glCloseListRecord(ctx, 32);
}

void STDCALL glCopyTexSubImage1D_Compile(GLenum target, GLint level, GLint xoffset, GLint x,
                                         GLint y, GLsizei width)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Taken before the check because the check is told, too, whether the call will be executed as
    // well as recorded.
    const bool executes = __glListExecutes(ctx);
    // The one-dimensional form fills in a y offset of 0 and a height of 1 for the shared check.
    if (__glCheckCopyTexSubImageArgs(ctx, target, level, xoffset, 0, x, y, width, 1, 1, executes) ==
        nullptr)
        return;
    if (executes)
        glCopyTexSubImage1D(target, level, xoffset, x, y, width);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::CopyTexSubImage1D, 24, false);
    if (at == nullptr)
        return;
    for (uint32_t v :
         {target, uint32_t(level), uint32_t(xoffset), uint32_t(x), uint32_t(y), uint32_t(width)})
        writeArg(at, v);
    __glCloseListRecord(ctx, 24);
}

void STDCALL glCopyTexSubImage2D_Compile(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                         GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    const bool executes = __glListExecutes(ctx);
    if (__glCheckCopyTexSubImageArgs(ctx, target, level, xoffset, yoffset, x, y, width, height, 2,
                                     executes) == nullptr)
        return;
    if (executes)
        glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
    // Eight words: target, level, two offsets, the two window coordinates and the size.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::CopyTexSubImage2D, 32, false);
    if (at == nullptr)
        return;
    for (uint32_t v : {target, uint32_t(level), uint32_t(xoffset), uint32_t(yoffset), uint32_t(x),
                       uint32_t(y), uint32_t(width), uint32_t(height)})
        writeArg(at, v);
    __glCloseListRecord(ctx, 32);
}

// ---- Texture sub-images and images ----

void STDCALL glTexSubImage1D_Compile(GLenum target, GLint level, GLint xoffset, GLsizei width,
                                     GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    const bool executes = __glListExecutes(ctx);
    // A null return ends the call before the client's pixels are read for execution or for the
    // record.
    if (__glCheckTexSubImage1DArgs(ctx, target, level, xoffset, width, format, type, executes) ==
        nullptr)
        return;
    if (executes)
        glTexSubImage1D(target, level, xoffset, width, format, type, pixels);
    // The size is computed after the check, so the width, format and type have already been
    // accepted.
    const uint64_t bytes = imageBytes(width, 1, format, type);
    uint8_t* at =
        __glOpenListRecord(ctx, ListOp::TexSubImage1D, 24 + roundToWord(bytes), false, true);
    if (at == nullptr)
        return;
    for (uint32_t v : {target, uint32_t(level), uint32_t(xoffset), uint32_t(width), format, type})
        writeArg(at, v);
    // The six words end at offset 24, where ListExecTexSubImage1D expects the image.
    copyTexImage(ctx, at, width, 1, format, type, pixels, bytes);
    __glCloseListRecord(ctx, 24 + roundToWord(bytes));
}

void STDCALL glTexSubImage2D_Compile(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                     GLsizei width, GLsizei height, GLenum format, GLenum type,
                                     const GLvoid* pixels)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    const bool executes = __glListExecutes(ctx);
    if (__glCheckTexSubImage2DArgs(ctx, target, level, xoffset, yoffset, width, height, format,
                                   type, executes) == nullptr)
        return;
    if (executes)
        glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    // For a 4 by 4 image of GL_RGBA and GL_UNSIGNED_BYTE this is 64 bytes, and the record is 32 +
    // 64 = 96.
    const uint64_t bytes = imageBytes(width, height, format, type);
    uint8_t* at =
        __glOpenListRecord(ctx, ListOp::TexSubImage2D, 32 + roundToWord(bytes), false, true);
    if (at == nullptr)
        return;
    for (uint32_t v : {target, uint32_t(level), uint32_t(xoffset), uint32_t(yoffset),
                       uint32_t(width), uint32_t(height), format, type})
        writeArg(at, v);
    copyTexImage(ctx, at, width, height, format, type, pixels, bytes);
    __glCloseListRecord(ctx, 32 + roundToWord(bytes));
}

uint32_t ListExecTexSubImage1D(GLContextRecord*, uint8_t* args)
{
    uint32_t w[6];
    memcpy(w, args, sizeof w);
    const uint64_t bytes = imageBytes(GLsizei(w[3]), 1, w[4], w[5]);
    // Calling glTexSubImage1D here would read the image through whatever unpack store is set when
    // the list runs. The recorded copy is packed already and needs the procedure that expects
    // that.
    __glExecTexSubImage1D(w[0], GLint(w[1]), GLint(w[2]), GLsizei(w[3]), w[4], w[5], args + 24);
    return 24 + roundToWord(bytes);
}

uint32_t ListExecTexSubImage2D(GLContextRecord*, uint8_t* args)
{
    uint32_t w[8];
    memcpy(w, args, sizeof w);
    // The y offset moves the size along by one word compared with the one-dimensional record:
    // width and height are w[4] and w[5], format and type w[6] and w[7].
    const uint64_t bytes = imageBytes(GLsizei(w[4]), GLsizei(w[5]), w[6], w[7]);
    __glExecTexSubImage2D(w[0], GLint(w[1]), GLint(w[2]), GLint(w[3]), GLsizei(w[4]), GLsizei(w[5]),
                          w[6], w[7], args + 32);
    return 32 + roundToWord(bytes);
}

namespace {

// Once the buffer has been submitted, both run kinds are cleared so that the next commands begin a
// run of their own and do not continue one that has gone.
void submitFresh(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

// The words of a switched image after its form word.
struct SwitchedImage {
    // Compared at replay with the running list's memory; a record whose handle does not match
    // changes nothing.
    uint32_t handle;
    int32_t level;
    uint32_t components;
    int32_t log2Width, log2Height;
    int32_t border;
    uint32_t chipAddress;
    // Serves twice at replay: as the level's own mark and as the download state when the list can
    // no longer be found by name.
    uint32_t loaded;
    uint32_t baseFormat;
    // Kept so that replay can look up the list that made the store and read the download state and
    // completeness saved there.
    uint32_t listName;
};
// The struct is copied in and out of the record as raw bytes, so its ten 4-byte fields must have
// no padding. With the form word in front the record is 44 bytes.
static_assert(sizeof(SwitchedImage) == 40);
constexpr uint32_t switchedRecordBytes = 4 + sizeof(SwitchedImage);

// The list texture switch: the image goes now, once, into memory that the list owns, through the
// bound texture's level; the record keeps what running the list needs to point the bound texture
// at that memory again. Nothing is recorded when the board gives no memory.
template <typename Store>
void switchTexImage(GLContextRecord* ctx, uint32_t op, GLenum target, TextureState* state,
                    GLint level, const Store& store)
{
    // The list under construction owns the memory, so without one there is nothing to attach the
    // image to.
    ListObject* list = ctx->lists.listCompiling;
    if (list == nullptr)
        return;
    ListTextureMemory* memory = __glHoldListTexture(ctx, list);
    if (memory == nullptr)
        return;
    const bool host = memory->hostPages != 0;
    // The memory has two page slots and the levels alternate between them: levels 0, 2 and 4 use
    // slot 0, levels 1, 3 and 5 use slot 1.
    const uint32_t parity = uint32_t(level) & 1u;
    // The slot is saved before the store, because it is overwritten afterwards and the old pages
    // still have to be retired.
    const TexturePageSlot before = memory->pages[parity];
    // The mark is raised just around the store, and only for memory with host pages, so that other
    // stores into this texture do not see it.
    if (host)
        state->storingForList = 1;
    // The store is passed in as a callable, which lets the one- and two-dimensional calls share
    // everything around it.
    store(__glListTextureLevelHandle(memory));
    if (host) {
        state->storingForList = 0;
        // The list keeps the slot the store filled, which the texture shares from now on.
        memory->pages[parity] = state->pageSlots[parity];
        // The old pages are retired after the new slot is in place, from the copy taken before the
        // store.
        __glRetireListPages(ctx, memory, parity, before);
        __glTextureTakesListPages(ctx, state, parity, memory);
    }
    // The store has already happened in either mode. Executing adds just this step of making the
    // bound texture draw from the list's memory.
    if (__glListExecutes(ctx)) {
        __glPointTextureAtList(ctx, state, memory);
        if (ctx->pipe.textureFilterSplit)
            ctx->life.hardwareInterface->selectTextureHandle(ctx, &ctx->link, memory->handle);
    }
    // These are read after the store, which may have changed them. replaySwitched fetches them
    // again through the list's name.
    list->textureState = state->downloadState;
    list->textureFlags = state->mipmapComplete;
    list->textureTarget = target == GL_TEXTURE_1D ? 1 : 2;
    // The texture's own state is cleared only after the list has taken its copy above. In the
    // other order the list would save 0.
    if (driverOptions.supportSoftimage351 && ctx->lists.listMode == GL_COMPILE)
        state->downloadState = 0;

    // The level is read after the store, so the record gets the sizes, chip address and loaded
    // mark that the store left behind.
    const TextureLevel& l = state->levels[level];
    const SwitchedImage rec = {memory->handle, level,     l.components,  l.log2Width,
                               l.log2Height,   l.border,  l.chipAddress, l.loaded,
                               l.baseFormat,   list->name};
    uint8_t* at = __glOpenListRecord(ctx, op, switchedRecordBytes, false, true);
    if (at == nullptr)
        return;
    writeArg<uint32_t>(at, listTexImageSwitched);
    memcpy(at, &rec, sizeof rec);
    __glCloseListRecord(ctx, switchedRecordBytes);
}

// Whether the active unit textures, and the component count of the texture it draws with.
uint32_t revalidationKey(const GLContextRecord* ctx)
{
    // With no texture in use the component count is taken as 0. replaySwitched compares the key
    // from before its changes with the one after them.
    const TextureState* inUse = ctx->tex.activeTextureUnit->stateInUse;
    return __glTextureRevalidationKey(ctx, inUse != nullptr ? inUse->levels[0].components : 0);
}

void describeBoardFormat(GLContextRecord* ctx, TextureState* state)
{
    // The chip families need different descriptions, and a chip outside these three groups gets
    // none.
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipK1 || chip == ChipK2 || chip == ChipK3)
        __ZIRCAK2K3DescribeBoardFormat(ctx, state);
    else if (chip == ChipVestrane || chip == ChipVestrane2)
        __ZIRCADescribeLevelFormat(ctx, state);
    else if (isV3KXCore(chip))
        __ZIRCAV3KXDescribeLevels(ctx, state);
}

bool isChipWithLevelAddresses(int32_t chip) { return chip == ChipK3 || isV3KXCore(chip); }

// Running a switched image: the bound texture's level takes the list's memory again, level 0 by
// the record's own rules, with the registers, the pickers and the handle selection that follow.
uint32_t replaySwitched(GLContextRecord* ctx, const uint8_t* args, uint32_t dimension)
{
    SwitchedImage rec;
    // The form word fills the first 4 bytes; the caller has read it already.
    memcpy(&rec, args + 4, sizeof rec);
    const GLenum target = dimension == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    TextureState* state = __glLookupBoundTexState(ctx, target);
    // Without a bound texture, between glBegin and glEnd, or with a level outside the array, the
    // record is stepped over and nothing changes. The level test guards the indexing of levels
    // below.
    if (state == nullptr || ctx->pipe.insideBeginEnd || rec.level < 0 ||
        rec.level >= int32_t(textureLevelCount))
        return switchedRecordBytes;
    const int32_t chip = ctx->life.chipType;
    if (rec.level > 0) {
        // On other chips a level above 0 has no address of its own to set, so its record has no
        // effect there.
        if (!isChipWithLevelAddresses(chip))
            return switchedRecordBytes;
        TextureLevel& l = state->levels[rec.level];
        l.chipAddress = rec.chipAddress;
        l.loaded = rec.loaded;
        // The address is kept in the level in either case, but the chip's register is written only
        // for a level marked as loaded.
        if (rec.loaded == 1) {
            if (chip == ChipK3)
                __ZIRCAWriteTextureLevelAddress(ctx, rec.level, rec.chipAddress);
            else
                __ZIRCAWriteUnitLevelAddress(ctx, rec.level, l.chipAddress);
        }
        return switchedRecordBytes;
    }

    // The download state and completeness of the list's store, or the record's word when the
    // list of that name is gone.
    uint32_t download = rec.loaded;
    // Stays 0 when the list's name is no longer found, which leaves the texture marked as not
    // complete.
    int32_t flags = 0;
    ListTextureMemory* memory = nullptr;
    // The lock is held for the lookup and the two reads and is released at the closing brace,
    // before the commands below are submitted.
    if (ListNamespace* space = ctx->lists.listNamespace) {
        const SpaceLock held(space);
        if (ListObject** slot = __glLookupList(ctx, rec.listName)) {
            download = (*slot)->textureState;
            flags = (*slot)->textureFlags;
        }
    }
    if (ListObject* running = ctx->lists.listExecuting;
        running != nullptr && running->textureMemory != nullptr &&
        running->textureMemory->handle == rec.handle)
        memory = running->textureMemory;
    // The record belongs to the running list, which holds the memory until its last run ends.
    if (memory == nullptr)
        return switchedRecordBytes;

    // Taken before level 0 is rewritten. After the rewrite there would be no old key to compare
    // with, and a needed change of renderers would go unnoticed.
    const uint32_t key = revalidationKey(ctx);
    PipelineFields& p = ctx->pipe;
    // Commands already queued are sent before the level changes, either because a download is
    // pending or because the list's store was left in state 2.
    if (p.downloadPending[0] != 0 || download == 2) {
        submitFresh(ctx);
        // The pending marks are cleared when a texture is in use and the state is not 2; otherwise
        // they stay set for later.
        if (ctx->tex.activeTextureUnit->stateInUse != nullptr && download != 2) {
            p.downloadPending[0] = 0;
            p.downloadPending[1] = 0;
        }
    }

    TextureLevel& l = state->levels[0];
    l.log2Width = rec.log2Width;
    l.log2Height = rec.log2Height;
    // The mask keeps the shift count between 0 and 31, since shifting a 32-bit value by more is
    // undefined.
    l.innerWidth = int32_t(1) << (rec.log2Width & 31);
    l.innerHeight = int32_t(1) << (rec.log2Height & 31);
    l.innerWidthF = float(l.innerWidth);
    l.innerHeightF = float(l.innerHeight);
    // The recorded logarithms leave out the border, which is added on both sides: log2Width 6 with
    // a border of 1 gives an inner width of 64 and a width of 66. One dimension has no border in
    // height, so its height stays 1.
    l.width = l.innerWidth + 2 * rec.border;
    l.height = dimension == 1 ? 1 : l.innerHeight + 2 * rec.border;
    // An inner width of 256 gives 0.125.
    l.widthBy2048 = float(l.innerWidth) * (1.0f / 2048.0f);
    l.heightBy2048 = float(l.innerHeight) * (1.0f / 2048.0f);
    l.border = rec.border;
    l.chipAddress = rec.chipAddress;
    l.components = rec.components;
    l.baseFormat = rec.baseFormat;
    l.loaded = rec.loaded;
    l.owner = state;
    // The handle comes from the running list's memory found above, not from the number in the
    // record.
    l.memoryHandle = __glListTextureLevelHandle(memory);
    l.dimension = dimension;
    l.level = 0;
    state->downloadState = download;
    state->mipmapComplete = uint8_t(flags);
    // The longer side decides: a 64 by 16 image has logarithms 6 and 4, so the highest level is 6.
    state->maxLevel = rec.log2Width > rec.log2Height ? rec.log2Width : rec.log2Height;
    // Called once level 0 and the texture's own fields are filled in, as switchTexImage also does
    // it after its store.
    __glPointTextureAtList(ctx, state, memory);

    // The board-format words of the rebuilt level, which the bind-time upload sends.
    describeBoardFormat(ctx, state);
    // The last argument is true for download state 1 alone; states 0 and 2 both pass false.
    __ZIRCAWriteTextureLevelRegisters(ctx, target, &l, download == 1);
    __glPickTextureProcs(ctx);
    // A texture that starts or stops drawing, or draws with another component count, needs
    // other renderers, as after a bind.
    if (dimension == 1 || driverOptions.supportSoftimage351 || revalidationKey(ctx) != key)
        __glPickAllProcs(ctx);
    // The queued commands are submitted first, so that they run with the handle selected before
    // this one.
    if (p.textureFilterSplit) {
        submitFresh(ctx);
        ctx->life.hardwareInterface->selectTextureHandle(ctx, &ctx->link, rec.handle);
    }
    return switchedRecordBytes;
}

// A texture image kept in the list: the form word, the call's words, then the image (none when
// the call gave no pixels).
void recordTexImage(GLContextRecord* ctx, uint32_t op, const uint32_t* words, uint32_t count,
                    GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    // Without pixels no image bytes are recorded, unlike for sub-images, which are filled with
    // zeros. The handler can then pass null on, so the call still defines a texture of that size.
    const uint64_t bytes = pixels != nullptr ? imageBytes(width, height, format, type) : 0;
    // The form word and the call's words: 4 + 28 = 32 bytes for one dimension, 4 + 32 = 36 for
    // two. The handlers have these offsets written out as numbers, so a new word must be added in
    // both places.
    const uint32_t head = 4 + 4 * count;
    uint8_t* at = __glOpenListRecord(ctx, op, head + roundToWord(bytes), false, true);
    if (at == nullptr)
        return;
    // The flag tells a call without pixels from one whose image is merely empty.
    writeArg<uint32_t>(at, listTexImageStored | (pixels == nullptr ? listTexImageNoPixels : 0));
    for (uint32_t i = 0; i < count; ++i)
        writeArg(at, words[i]);
    copyTexImage(ctx, at, width, height, format, type, pixels, bytes);
    __glCloseListRecord(ctx, head + roundToWord(bytes));
}

}  // namespace

void STDCALL glTexImage1D_Compile(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                  GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // A proxy call is a question about what would fit, so it is carried out at once and not
    // recorded, even in GL_COMPILE.
    if (target == GL_PROXY_TEXTURE_1D) {
        glTexImage1D(target, level, internalFormat, width, border, format, type, pixels);
        return;
    }
    if (__glCheckTexImage1DArgs(ctx, target, level, internalFormat, width, border, format, type) ==
        nullptr)
        return;
    TextureState* state = __glLookupBoundTexState(ctx, target);
    // With the switch enabled and a texture bound, switchTexImage does the whole job, including
    // execution, so this path returns without falling through to the stored form. The lambda may
    // capture by reference because it is called before switchTexImage returns.
    if (driverOptions.disableListTextureSwitch == 0 && state != nullptr) {
        switchTexImage(ctx, ListOp::TexImage1D, target, state, level, [&](uintptr_t handle) {
            __glStoreListTexImage1D(target, level, internalFormat, width, border, format, type,
                                    pixels, handle, true);
        });
        return;
    }
    if (__glListExecutes(ctx))
        glTexImage1D(target, level, internalFormat, width, border, format, type, pixels);
    // ListExecTexImage1D reads these back by position: width is w[3], format w[5] and type w[6].
    const uint32_t words[] = {target,
                              uint32_t(level),
                              uint32_t(internalFormat),
                              uint32_t(width),
                              uint32_t(border),
                              format,
                              type};
    recordTexImage(ctx, ListOp::TexImage1D, words, 7, width, 1, format, type, pixels);
}

void STDCALL glTexImage2D_Compile(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                  GLsizei height, GLint border, GLenum format, GLenum type,
                                  const GLvoid* pixels)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Tested before the argument check, so the immediate call alone judges the arguments of a
    // proxy.
    if (target == GL_PROXY_TEXTURE_2D) {
        glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        return;
    }
    if (__glCheckTexImage2DArgs(ctx, target, level, internalFormat, width, height, border, format,
                                type) == nullptr)
        return;
    TextureState* state = __glLookupBoundTexState(ctx, target);
    if (driverOptions.disableListTextureSwitch == 0 && state != nullptr) {
        switchTexImage(ctx, ListOp::TexImage2D, target, state, level, [&](uintptr_t handle) {
            __glStoreListTexImage2D(target, level, internalFormat, width, height, border, format,
                                    type, pixels, handle, true);
        });
        return;
    }
    if (__glListExecutes(ctx))
        glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    // The height comes in after the width, which moves border, format and type one place along
    // from the one-dimensional words.
    const uint32_t words[] = {target,
                              uint32_t(level),
                              uint32_t(internalFormat),
                              uint32_t(width),
                              uint32_t(height),
                              uint32_t(border),
                              format,
                              type};
    recordTexImage(ctx, ListOp::TexImage2D, words, 8, width, height, format, type, pixels);
}

uint32_t ListExecTexImage1D(GLContextRecord* ctx, uint8_t* args)
{
    const uint32_t form = readArg<uint32_t>(args);
    // The switched form carries no flags, so the whole word is compared. Its handler does not
    // flush, so the flush is done here.
    if (form == listTexImageSwitched) {
        flushBatch(ctx);
        return replaySwitched(ctx, args, 1);
    }
    // Only the low byte names the form, which leaves the no-pixels flag out of the comparison. For
    // an unknown form the length cannot be worked out, so the list is ended instead of being
    // stepped by a guess.
    if ((form & 0xFF) != listTexImageStored)
        return listEndOfRecords;
    uint32_t w[7];
    memcpy(w, args + 4, sizeof w);
    // For a record without pixels the length is the 32 bytes of head, and the procedure gets null
    // instead of a pointer to whatever record comes next.
    const bool image = (form & listTexImageNoPixels) == 0;
    const uint64_t bytes = image ? imageBytes(GLsizei(w[3]), 1, w[5], w[6]) : 0;
    __glExecTexImage1D(w[0], GLint(w[1]), GLint(w[2]), GLsizei(w[3]), GLint(w[4]), w[5], w[6],
                       image ? args + 32 : nullptr);
    return 32 + roundToWord(bytes);
}

uint32_t ListExecTexImage2D(GLContextRecord* ctx, uint8_t* args)
{
    const uint32_t form = readArg<uint32_t>(args);
    if (form == listTexImageSwitched) {
        flushBatch(ctx);
        return replaySwitched(ctx, args, 2);
    }
    if ((form & 0xFF) != listTexImageStored)
        return listEndOfRecords;
    uint32_t w[8];
    memcpy(w, args + 4, sizeof w);
    const bool image = (form & listTexImageNoPixels) == 0;
    // A 4 by 4 image of GL_RGBA and GL_UNSIGNED_BYTE returns 36 + 64 = 100, and the same call
    // recorded without pixels returns 36.
    const uint64_t bytes = image ? imageBytes(GLsizei(w[3]), GLsizei(w[4]), w[6], w[7]) : 0;
    __glExecTexImage2D(w[0], GLint(w[1]), GLint(w[2]), GLsizei(w[3]), GLsizei(w[4]), GLint(w[5]),
                       w[6], w[7], image ? args + 36 : nullptr);
    return 36 + roundToWord(bytes);
}

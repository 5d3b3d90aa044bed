// The multitexture calls of both extension families: which unit later texture calls address,
// which unit glTexCoord and the texture-coordinate arrays feed, and the current coordinate of
// either unit. They are reached only through DrvGetProcAddress, not through the proc tables, so
// each entry point records its op itself while a list is being compiled.
#include "texture/multitexture.h"

#include <cstring>

#include "context/context.h"
#include "lists/list_space.h"
#include "lists/record_writer.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "texture/texture_binding.h"

namespace {

// The unit named by an enum of the family, or -1 after recording GL_INVALID_ENUM: each unit has
// exactly one entry in the per-unit arrays.
int32_t unitOf(GLContextRecord* ctx, uint32_t base, GLenum texture)
{
    // The subtraction is unsigned, so an enum below the base wraps to a huge number and the single
    // compare rejects both sides. With base 0x84C0, 0x84C1 gives 1, while 0x84BF gives 0xFFFFFFFF
    // and is refused.
    const uint32_t n = texture - base;
    if (n > 1) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return -1;
    }
    return static_cast<int32_t>(n);
}

// Opens the op's record, writes the enum as given and the values in the caller's type, and
// commits it. The enum is not checked: a bad one raises its error every time the list runs.
template <uint32_t Op, typename T, int N>
void record(GLContextRecord* ctx, GLenum texture, const T* values)
{
    constexpr uint32_t bytes = listOpCatalogue[Op].bytes;
    // Ties the layout written here to the catalogue's size at compile time. ListExecMultiTexture
    // makes the same check for coordinate ops, so writer and reader cannot drift apart unnoticed.
    // Three shorts need 4 + 3 * 2 = 10 bytes before rounding.
    static_assert(roundToWord(4 + N * sizeof(T)) == bytes);
    uint8_t* at = __glOpenListRecord(ctx, Op, bytes, false);
    // Without space for the record the command is left out of the list; whatever the caller has
    // already executed stays in effect.
    if (at == nullptr)
        return;
    // Clears the whole record first, so that the bytes added by rounding, as after one or three
    // shorts, have a defined value.
    memset(at, 0, bytes);
    // The enum must come first: the list handler reads it at offset 0 and the values from offset
    // 4.
    writeArg(at, texture);
    // For the selection ops N is 0, so the loop does not run and the null values pointer is never
    // read.
    for (int i = 0; i < N; ++i)
        writeArg(at, readArg<T>(reinterpret_cast<const uint8_t*>(values + i)));
    __glCloseListRecord(ctx, bytes);
}

using SelectAction = void (*)(GLContextRecord*, GLenum);

// Fixes the family's base enum so that the shared unit selection fits the two-argument
// SelectAction signature.
void activeSgis(GLContextRecord* ctx, GLenum texture)
{
    __glActiveTextureUnit(ctx, GL_TEXTURE0_SGIS, texture);
}
void activeArb(GLContextRecord* ctx, GLenum texture)
{
    __glActiveTextureUnit(ctx, GL_TEXTURE0_ARB, texture);
}

// Common path of the four selection calls. Op says what goes into the list and Action what happens
// now; both are template arguments, so each entry point gets its own instance.
template <uint32_t Op, SelectAction Action>
void selectCall(GLenum texture)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if (ctx->lists.listCompiling == nullptr) {
        Action(ctx, texture);
        return;
    }
    // From here on the context returned by __glBeginRecording is used; when it is null the call is
    // neither executed nor recorded.
    ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // Execution comes before recording and does not decide it: a selection that Action refuses is
    // still written to the list and judged again at playback.
    if (__glListExecutes(ctx))
        Action(ctx, texture);
    record<Op, GLenum, 0>(ctx, texture, nullptr);
}

// Client memory may be unaligned: the values are read byte-wise.
template <uint32_t Base, typename T, int N>
void multiTexCoord(GLenum target, const T* values)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Widening is put off until the value is really stored, so a call that is only compiled leaves
    // the current coordinate alone. Shorts 3, 5 become 3, 5, 0, 1.
    const auto store = [&] {
        float coords[4];
        MultiTextureOps::widen<T, N>(reinterpret_cast<const uint8_t*>(values), coords);
        __glStoreUnitTexCoord(ctx, Base, target, coords);
    };
    if (ctx->lists.listCompiling == nullptr) {
        store();
        return;
    }
    ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        store();
    // The record keeps the caller's element type and count, and the handler widens them at
    // playback. The op is computed from both: two floats give 4 * 2 + 1 = 9 past the family's
    // first coordinate op.
    record<MultiTextureOps::coordOp<T, N>(Base == GL_TEXTURE0_ARB), T, N>(ctx, target, values);
}

// The scalar forms gather their arguments in a local array and take the vector path. The array
// need only outlive the call, because the values are copied into the unit's coordinate or the
// record before it returns.
template <uint32_t Base, typename T>
void coord1(GLenum target, T s)
{
    const T v[1] = {s};
    multiTexCoord<Base, T, 1>(target, v);
}
template <uint32_t Base, typename T>
void coord2(GLenum target, T s, T t)
{
    const T v[2] = {s, t};
    multiTexCoord<Base, T, 2>(target, v);
}
template <uint32_t Base, typename T>
void coord3(GLenum target, T s, T t, T r)
{
    const T v[3] = {s, t, r};
    multiTexCoord<Base, T, 3>(target, v);
}
template <uint32_t Base, typename T>
void coord4(GLenum target, T s, T t, T r, T q)
{
    const T v[4] = {s, t, r, q};
    multiTexCoord<Base, T, 4>(target, v);
}

constexpr uint32_t sgis = GL_TEXTURE0_SGIS;
constexpr uint32_t arb = GL_TEXTURE0_ARB;

}  // namespace

void __glActiveTextureUnit(GLContextRecord* ctx, uint32_t base, GLenum texture)
{
    // Tested before the enum, so between glBegin and glEnd even a bad enum raises no error here.
    if (ctx->pipe.insideBeginEnd)
        return;
    const int32_t n = unitOf(ctx, base, texture);
    if (n < 0)
        return;
    TextureFields& t = ctx->tex;
    // The state holds the ARB enum whichever family made the call, so unit 1 chosen through the
    // SGIS call is stored as GL_TEXTURE0_ARB + 1.
    t.activeTexture = GL_TEXTURE0_ARB + uint32_t(n);
    __glSelectTextureUnit(ctx, uint32_t(n));
    // Set on selecting unit 1 and not cleared here when unit 0 is selected again.
    if (n == 1)
        t.textureUnit1Selected = 1;
}

void __glSelectTexCoordSet(GLContextRecord* ctx, GLenum texture)
{
    if (ctx->pipe.insideBeginEnd)
        return;
    const int32_t n = unitOf(ctx, GL_TEXTURE0_SGIS, texture);
    if (n < 0)
        return;
    // Enum, index and pointer describe the same choice and must change together; the enum is again
    // kept in ARB form although the argument is an SGIS one.
    ctx->tex.texCoordSet = GL_TEXTURE0_ARB + uint32_t(n);
    ctx->tex.texCoordSetIndex = uint32_t(n);
    ctx->pipe.texCoordSetPtr = ctx->pipe.currentTexCoord[n];
}

void __glSelectClientTexture(GLContextRecord* ctx, GLenum texture)
{
    if (ctx->pipe.insideBeginEnd)
        return;
    const int32_t n = unitOf(ctx, GL_TEXTURE0_ARB, texture);
    if (n < 0)
        return;
    PipelineFields& p = ctx->pipe;
    p.arrays.clientActiveTexture = GL_TEXTURE0_ARB + uint32_t(n);
    p.arrays.clientActiveUnit = n;
    // Points into the context's own array table, so it has to move with clientActiveUnit or the
    // two would name different units.
    p.clientTexCoordArray = &p.arrays.texCoordArrays[n];
}

// Unlike the selections this has no glBegin/glEnd test, so a coordinate can change from vertex to
// vertex. The unit comes from target alone, not from the active unit.
void __glStoreUnitTexCoord(GLContextRecord* ctx, uint32_t base, GLenum target, const float* coords)
{
    const int32_t n = unitOf(ctx, base, target);
    if (n < 0)
        return;
    // All four components are replaced, so a one-value call after a four-value call does not keep
    // the old t, r and q: they return to 0, 0 and 1.
    memcpy(ctx->pipe.currentTexCoord[n], coords, 4 * sizeof(float));
}

void STDCALL glSelectTextureSGIS(GLenum target)
{
    selectCall<ListOp::SelectTextureSGIS, &activeSgis>(target);
}
void STDCALL glSelectTextureCoordSetSGIS(GLenum target)
{
    // This action already has the SelectAction signature, with the SGIS base fixed inside it, so
    // it needs no adapter.
    selectCall<ListOp::SelectTextureCoordSetSGIS, &__glSelectTexCoordSet>(target);
}
void STDCALL glActiveTextureARB(GLenum texture)
{
    selectCall<ListOp::ActiveTextureARB, &activeArb>(texture);
}
void STDCALL glClientActiveTextureARB(GLenum texture)
{
    selectCall<ListOp::ClientActiveTextureARB, &__glSelectClientTexture>(texture);
}

// clang-format off
void STDCALL glMultiTexCoord1sSGIS(GLenum t, GLshort s) { coord1<sgis>(t, s); }
// The vector forms read exactly as many elements from v as the last template argument says.
void STDCALL glMultiTexCoord1svSGIS(GLenum t, const GLshort* v) { multiTexCoord<sgis, GLshort, 1>(t, v); }
// In these one-line definitions t is the target enum, so the second coordinate is called u.
void STDCALL glMultiTexCoord2sSGIS(GLenum t, GLshort s, GLshort u) { coord2<sgis>(t, s, u); }
void STDCALL glMultiTexCoord2svSGIS(GLenum t, const GLshort* v) { multiTexCoord<sgis, GLshort, 2>(t, v); }
void STDCALL glMultiTexCoord3sSGIS(GLenum t, GLshort s, GLshort u, GLshort r) { coord3<sgis>(t, s, u, r); }
void STDCALL glMultiTexCoord3svSGIS(GLenum t, const GLshort* v) { multiTexCoord<sgis, GLshort, 3>(t, v); }
void STDCALL glMultiTexCoord4sSGIS(GLenum t, GLshort s, GLshort u, GLshort r, GLshort q) { coord4<sgis>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4svSGIS(GLenum t, const GLshort* v) { multiTexCoord<sgis, GLshort, 4>(t, v); }
// Integers are converted by value, not scaled to a unit range. Above 2^24 a float cannot hold each
// integer, so 16777217 is stored as 16777216.
void STDCALL glMultiTexCoord1iSGIS(GLenum t, GLint s) { coord1<sgis>(t, s); }
void STDCALL glMultiTexCoord1ivSGIS(GLenum t, const GLint* v) { multiTexCoord<sgis, GLint, 1>(t, v); }
void STDCALL glMultiTexCoord2iSGIS(GLenum t, GLint s, GLint u) { coord2<sgis>(t, s, u); }
void STDCALL glMultiTexCoord2ivSGIS(GLenum t, const GLint* v) { multiTexCoord<sgis, GLint, 2>(t, v); }
void STDCALL glMultiTexCoord3iSGIS(GLenum t, GLint s, GLint u, GLint r) { coord3<sgis>(t, s, u, r); }
void STDCALL glMultiTexCoord3ivSGIS(GLenum t, const GLint* v) { multiTexCoord<sgis, GLint, 3>(t, v); }
void STDCALL glMultiTexCoord4iSGIS(GLenum t, GLint s, GLint u, GLint r, GLint q) { coord4<sgis>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4ivSGIS(GLenum t, const GLint* v) { multiTexCoord<sgis, GLint, 4>(t, v); }
void STDCALL glMultiTexCoord1fSGIS(GLenum t, GLfloat s) { coord1<sgis>(t, s); }
void STDCALL glMultiTexCoord1fvSGIS(GLenum t, const GLfloat* v) { multiTexCoord<sgis, GLfloat, 1>(t, v); }
void STDCALL glMultiTexCoord2fSGIS(GLenum t, GLfloat s, GLfloat u) { coord2<sgis>(t, s, u); }
void STDCALL glMultiTexCoord2fvSGIS(GLenum t, const GLfloat* v) { multiTexCoord<sgis, GLfloat, 2>(t, v); }
void STDCALL glMultiTexCoord3fSGIS(GLenum t, GLfloat s, GLfloat u, GLfloat r) { coord3<sgis>(t, s, u, r); }
void STDCALL glMultiTexCoord3fvSGIS(GLenum t, const GLfloat* v) { multiTexCoord<sgis, GLfloat, 3>(t, v); }
void STDCALL glMultiTexCoord4fSGIS(GLenum t, GLfloat s, GLfloat u, GLfloat r, GLfloat q) { coord4<sgis>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4fvSGIS(GLenum t, const GLfloat* v) { multiTexCoord<sgis, GLfloat, 4>(t, v); }
// Doubles are rounded to float only when stored; a list keeps them at full width, so four of them
// make a record of 4 + 4 * 8 = 36 bytes.
void STDCALL glMultiTexCoord1dSGIS(GLenum t, GLdouble s) { coord1<sgis>(t, s); }
void STDCALL glMultiTexCoord1dvSGIS(GLenum t, const GLdouble* v) { multiTexCoord<sgis, GLdouble, 1>(t, v); }
void STDCALL glMultiTexCoord2dSGIS(GLenum t, GLdouble s, GLdouble u) { coord2<sgis>(t, s, u); }
void STDCALL glMultiTexCoord2dvSGIS(GLenum t, const GLdouble* v) { multiTexCoord<sgis, GLdouble, 2>(t, v); }
void STDCALL glMultiTexCoord3dSGIS(GLenum t, GLdouble s, GLdouble u, GLdouble r) { coord3<sgis>(t, s, u, r); }
void STDCALL glMultiTexCoord3dvSGIS(GLenum t, const GLdouble* v) { multiTexCoord<sgis, GLdouble, 3>(t, v); }
void STDCALL glMultiTexCoord4dSGIS(GLenum t, GLdouble s, GLdouble u, GLdouble r, GLdouble q) { coord4<sgis>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4dvSGIS(GLenum t, const GLdouble* v) { multiTexCoord<sgis, GLdouble, 4>(t, v); }

// The ARB forms differ from the SGIS ones in base enum and recorded op only. Both families write
// the same per-unit coordinates, so the latest call wins whichever family it came from.
void STDCALL glMultiTexCoord1sARB(GLenum t, GLshort s) { coord1<arb>(t, s); }
void STDCALL glMultiTexCoord1svARB(GLenum t, const GLshort* v) { multiTexCoord<arb, GLshort, 1>(t, v); }
void STDCALL glMultiTexCoord2sARB(GLenum t, GLshort s, GLshort u) { coord2<arb>(t, s, u); }
void STDCALL glMultiTexCoord2svARB(GLenum t, const GLshort* v) { multiTexCoord<arb, GLshort, 2>(t, v); }
void STDCALL glMultiTexCoord3sARB(GLenum t, GLshort s, GLshort u, GLshort r) { coord3<arb>(t, s, u, r); }
void STDCALL glMultiTexCoord3svARB(GLenum t, const GLshort* v) { multiTexCoord<arb, GLshort, 3>(t, v); }
void STDCALL glMultiTexCoord4sARB(GLenum t, GLshort s, GLshort u, GLshort r, GLshort q) { coord4<arb>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4svARB(GLenum t, const GLshort* v) { multiTexCoord<arb, GLshort, 4>(t, v); }
void STDCALL glMultiTexCoord1iARB(GLenum t, GLint s) { coord1<arb>(t, s); }
void STDCALL glMultiTexCoord1ivARB(GLenum t, const GLint* v) { multiTexCoord<arb, GLint, 1>(t, v); }
void STDCALL glMultiTexCoord2iARB(GLenum t, GLint s, GLint u) { coord2<arb>(t, s, u); }
void STDCALL glMultiTexCoord2ivARB(GLenum t, const GLint* v) { multiTexCoord<arb, GLint, 2>(t, v); }
void STDCALL glMultiTexCoord3iARB(GLenum t, GLint s, GLint u, GLint r) { coord3<arb>(t, s, u, r); }
void STDCALL glMultiTexCoord3ivARB(GLenum t, const GLint* v) { multiTexCoord<arb, GLint, 3>(t, v); }
void STDCALL glMultiTexCoord4iARB(GLenum t, GLint s, GLint u, GLint r, GLint q) { coord4<arb>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4ivARB(GLenum t, const GLint* v) { multiTexCoord<arb, GLint, 4>(t, v); }
void STDCALL glMultiTexCoord1fARB(GLenum t, GLfloat s) { coord1<arb>(t, s); }
void STDCALL glMultiTexCoord1fvARB(GLenum t, const GLfloat* v) { multiTexCoord<arb, GLfloat, 1>(t, v); }
void STDCALL glMultiTexCoord2fARB(GLenum t, GLfloat s, GLfloat u) { coord2<arb>(t, s, u); }
void STDCALL glMultiTexCoord2fvARB(GLenum t, const GLfloat* v) { multiTexCoord<arb, GLfloat, 2>(t, v); }
void STDCALL glMultiTexCoord3fARB(GLenum t, GLfloat s, GLfloat u, GLfloat r) { coord3<arb>(t, s, u, r); }
void STDCALL glMultiTexCoord3fvARB(GLenum t, const GLfloat* v) { multiTexCoord<arb, GLfloat, 3>(t, v); }
void STDCALL glMultiTexCoord4fARB(GLenum t, GLfloat s, GLfloat u, GLfloat r, GLfloat q) { coord4<arb>(t, s, u, r, q); }
void STDCALL glMultiTexCoord4fvARB(GLenum t, const GLfloat* v) { multiTexCoord<arb, GLfloat, 4>(t, v); }
void STDCALL glMultiTexCoord1dARB(GLenum t, GLdouble s) { coord1<arb>(t, s); }
void STDCALL glMultiTexCoord1dvARB(GLenum t, const GLdouble* v) { multiTexCoord<arb, GLdouble, 1>(t, v); }
void STDCALL glMultiTexCoord2dARB(GLenum t, GLdouble s, GLdouble u) { coord2<arb>(t, s, u); }
void STDCALL glMultiTexCoord2dvARB(GLenum t, const GLdouble* v) { multiTexCoord<arb, GLdouble, 2>(t, v); }
void STDCALL glMultiTexCoord3dARB(GLenum t, GLdouble s, GLdouble u, GLdouble r) { coord3<arb>(t, s, u, r); }
void STDCALL glMultiTexCoord3dvARB(GLenum t, const GLdouble* v) { multiTexCoord<arb, GLdouble, 3>(t, v); }
void STDCALL glMultiTexCoord4dARB(GLenum t, GLdouble s, GLdouble u, GLdouble r, GLdouble q) { coord4<arb>(t, s, u, r, q); }
// Records the last multitexture op, 4 * 3 + 3 = 15 past the first ARB coordinate op. The handler
// rows end at this op, so an op added after it needs lastOp moved too.
void STDCALL glMultiTexCoord4dvARB(GLenum t, const GLdouble* v) { multiTexCoord<arb, GLdouble, 4>(t, v); }
// clang-format on

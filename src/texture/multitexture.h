// The multitexture entry points of both extension families. They are reached only through
// DrvGetProcAddress; the SGIS family names a texture unit by GL_TEXTURE0_SGIS + n, the ARB family
// by GL_TEXTURE0_ARB + n.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "gl/enums.h"
#include "gl/types.h"
#include "lists/list_execute.h"
#include "lists/op_catalogue.h"
#include "lists/record_args.h"
#include "platform/abi.h"

struct GLContextRecord;

void STDCALL glSelectTextureSGIS(GLenum target);
void STDCALL glSelectTextureCoordSetSGIS(GLenum target);
void STDCALL glMultiTexCoord1sSGIS(GLenum target, GLshort s);
void STDCALL glMultiTexCoord1svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord2sSGIS(GLenum target, GLshort s, GLshort t);
void STDCALL glMultiTexCoord2svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord3sSGIS(GLenum target, GLshort s, GLshort t, GLshort r);
void STDCALL glMultiTexCoord3svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord4sSGIS(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q);
void STDCALL glMultiTexCoord4svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord1iSGIS(GLenum target, GLint s);
void STDCALL glMultiTexCoord1ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord2iSGIS(GLenum target, GLint s, GLint t);
void STDCALL glMultiTexCoord2ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord3iSGIS(GLenum target, GLint s, GLint t, GLint r);
void STDCALL glMultiTexCoord3ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord4iSGIS(GLenum target, GLint s, GLint t, GLint r, GLint q);
void STDCALL glMultiTexCoord4ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord1fSGIS(GLenum target, GLfloat s);
void STDCALL glMultiTexCoord1fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord2fSGIS(GLenum target, GLfloat s, GLfloat t);
void STDCALL glMultiTexCoord2fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord3fSGIS(GLenum target, GLfloat s, GLfloat t, GLfloat r);
void STDCALL glMultiTexCoord3fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord4fSGIS(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void STDCALL glMultiTexCoord4fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord1dSGIS(GLenum target, GLdouble s);
void STDCALL glMultiTexCoord1dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord2dSGIS(GLenum target, GLdouble s, GLdouble t);
void STDCALL glMultiTexCoord2dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord3dSGIS(GLenum target, GLdouble s, GLdouble t, GLdouble r);
void STDCALL glMultiTexCoord3dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord4dSGIS(GLenum target, GLdouble s, GLdouble t, GLdouble r, GLdouble q);
void STDCALL glMultiTexCoord4dvSGIS(GLenum target, const GLdouble* v);

void STDCALL glActiveTextureARB(GLenum texture);
void STDCALL glClientActiveTextureARB(GLenum texture);
void STDCALL glMultiTexCoord1sARB(GLenum target, GLshort s);
void STDCALL glMultiTexCoord1svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord2sARB(GLenum target, GLshort s, GLshort t);
void STDCALL glMultiTexCoord2svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord3sARB(GLenum target, GLshort s, GLshort t, GLshort r);
void STDCALL glMultiTexCoord3svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord4sARB(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q);
void STDCALL glMultiTexCoord4svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord1iARB(GLenum target, GLint s);
void STDCALL glMultiTexCoord1ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord2iARB(GLenum target, GLint s, GLint t);
void STDCALL glMultiTexCoord2ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord3iARB(GLenum target, GLint s, GLint t, GLint r);
void STDCALL glMultiTexCoord3ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord4iARB(GLenum target, GLint s, GLint t, GLint r, GLint q);
void STDCALL glMultiTexCoord4ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord1fARB(GLenum target, GLfloat s);
void STDCALL glMultiTexCoord1fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord2fARB(GLenum target, GLfloat s, GLfloat t);
void STDCALL glMultiTexCoord2fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord3fARB(GLenum target, GLfloat s, GLfloat t, GLfloat r);
void STDCALL glMultiTexCoord3fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord4fARB(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void STDCALL glMultiTexCoord4fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord1dARB(GLenum target, GLdouble s);
void STDCALL glMultiTexCoord1dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord2dARB(GLenum target, GLdouble s, GLdouble t);
void STDCALL glMultiTexCoord2dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord3dARB(GLenum target, GLdouble s, GLdouble t, GLdouble r);
void STDCALL glMultiTexCoord3dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord4dARB(GLenum target, GLdouble s, GLdouble t, GLdouble r, GLdouble q);
void STDCALL glMultiTexCoord4dvARB(GLenum target, const GLdouble* v);

// The actions behind the entry points and the list handlers. base is the family's unit 0 enum
// (GL_TEXTURE0_SGIS or GL_TEXTURE0_ARB); a unit other than 0 and 1 records GL_INVALID_ENUM and
// changes nothing. The three selections do nothing between glBegin and glEnd.
void __glActiveTextureUnit(GLContextRecord* ctx, uint32_t base, GLenum texture);
void __glSelectTexCoordSet(GLContextRecord* ctx, GLenum texture);
void __glSelectClientTexture(GLContextRecord* ctx, GLenum texture);
// Stores the unit's current coordinate; s, t, r, q already widened with the defaults 0, 0, 1.
void __glStoreUnitTexCoord(GLContextRecord* ctx, uint32_t base, GLenum target, const float* coords);

// The ops of the multitexture commands: the select, coordinate-set and client-active ops, then
// per family the coordinate ops in the order s, i, f, d of element type and 1 to 4 values.
namespace MultiTextureOps {
inline constexpr uint32_t firstOp = ListOp::SelectTextureSGIS;
inline constexpr uint32_t lastOp = ListOp::MultiTexCoord4dARB;
constexpr bool isArb(uint32_t op) { return op >= ListOp::ActiveTextureARB; }
constexpr uint32_t familyBase(uint32_t op)
{
    return isArb(op) ? uint32_t(GL_TEXTURE0_ARB) : uint32_t(GL_TEXTURE0_SGIS);
}
constexpr uint32_t firstCoordOp(bool arb)
{
    return arb ? ListOp::MultiTexCoord1sARB : ListOp::MultiTexCoord1sSGIS;
}
// The element types in op order.
template <uint32_t TypeIndex>
using Element = std::tuple_element_t<TypeIndex, std::tuple<GLshort, GLint, GLfloat, GLdouble>>;
template <typename T>
constexpr uint32_t typeIndex()
{
    if constexpr (std::is_same_v<T, GLshort>)
        return 0;
    else if constexpr (std::is_same_v<T, GLint>)
        return 1;
    else if constexpr (std::is_same_v<T, GLfloat>)
        return 2;
    else
        return 3;
}
template <typename T, int N>
constexpr uint32_t coordOp(bool arb)
{
    return firstCoordOp(arb) + 4 * typeIndex<T>() + uint32_t(N - 1);
}
// The values of a record as the coordinate: integers as signed numbers, doubles rounded.
template <typename T, int N>
void widen(const uint8_t* values, float* coords)
{
    coords[1] = 0.0f;
    coords[2] = 0.0f;
    coords[3] = 1.0f;
    for (int i = 0; i < N; ++i)
        coords[i] = static_cast<float>(readArg<T>(values + i * sizeof(T)));
}
}  // namespace MultiTextureOps

// The handler of every multitexture op, in all three op tables: it acts as the immediate call
// does, and returns the record's argument bytes also when it refused the record.
template <uint32_t Op>
uint32_t ListExecMultiTexture(GLContextRecord* ctx, uint8_t* args)
{
    using namespace MultiTextureOps;
    constexpr uint32_t bytes = listOpCatalogue[Op].bytes;
    const GLenum texture = readArg<GLenum>(args);
    if constexpr (Op == ListOp::SelectTextureSGIS || Op == ListOp::ActiveTextureARB) {
        __glActiveTextureUnit(ctx, familyBase(Op), texture);
    } else if constexpr (Op == ListOp::SelectTextureCoordSetSGIS) {
        __glSelectTexCoordSet(ctx, texture);
    } else if constexpr (Op == ListOp::ClientActiveTextureARB) {
        __glSelectClientTexture(ctx, texture);
    } else {
        constexpr uint32_t k = Op - firstCoordOp(isArb(Op));
        using T = Element<k / 4>;
        constexpr int n = int(k % 4) + 1;
        static_assert(roundToWord(4 + n * sizeof(T)) == bytes);
        float coords[4];
        widen<T, n>(args + 4, coords);
        __glStoreUnitTexCoord(ctx, familyBase(Op), texture, coords);
    }
    return bytes;
}

struct MultiTextureHandlerRow {
    uint32_t op;
    ListExecProc handler;
};
inline constexpr auto multiTextureHandlerRows = []<size_t... I>(std::index_sequence<I...>)
{
    return std::array<MultiTextureHandlerRow, sizeof...(I)>{
        {{uint32_t(MultiTextureOps::firstOp + I),
          &ListExecMultiTexture<uint32_t(MultiTextureOps::firstOp + I)>}...}};
}
(std::make_index_sequence<MultiTextureOps::lastOp - MultiTextureOps::firstOp + 1>{});

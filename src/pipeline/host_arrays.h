// Host-path vertex arrays: the client-array state of a context, the entry points beyond the GL
// 1.1 list, and the size and copy services that compiled and coprocessor array commands use.
#pragma once

#include <cstdint>

#include "context/pipeline.h"
#include "gl/types.h"
#include "platform/abi.h"

// The enable byte and the record of one client array, by kind. Templates over the group, so that
// const and non-const contexts share them.
template <class Flags>
auto& clientArrayEnable(Flags& f, ClientArrayKind kind)
{
    switch (kind) {
    case ArrayVertex:
        return f.vertexArray;
    case ArrayNormal:
        return f.normalArray;
    case ArrayFacetNormal:
        return f.facetNormalArray;
    case ArrayColor:
        return f.colorArray;
    case ArrayIndex:
        return f.indexArray;
    case ArrayTexCoord0:
        return f.texCoordArray[0];
    case ArrayTexCoord1:
        return f.texCoordArray[1];
    default:
        return f.edgeFlagArray;
    }
}

template <class Block>
auto& clientArrayRecord(Block& b, ClientArrayKind kind)
{
    switch (kind) {
    case ArrayVertex:
        return b.vertexArray;
    case ArrayNormal:
        return b.normalArray;
    case ArrayFacetNormal:
        return b.facetNormalArray;
    case ArrayColor:
        return b.colorArray;
    case ArrayIndex:
        return b.indexArray;
    case ArrayTexCoord0:
        return b.texCoordArrays[0];
    case ArrayTexCoord1:
        return b.texCoordArrays[1];
    default:
        return b.edgeFlagArray;
    }
}

void STDCALL glFacetNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);

struct GLContextRecord;

// The capability of the facet-normal array, and the second name it is accepted under.
inline constexpr GLenum facetNormalArrayEnum = 0x85D1;
inline constexpr GLenum facetNormalArrayAlias = 0x8073;

// The argument checks and stores of the pointer calls, which the coprocessor's pointer calls share:
// false when the call is refused (its error recorded, nothing changed). The texture-coordinate
// call stores into the client-active unit's record.
bool __glVertexPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                           const GLvoid* pointer);
bool __glNormalPointerCore(GLContextRecord* ctx, GLenum type, GLsizei stride,
                           const GLvoid* pointer);
bool __glColorPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                          const GLvoid* pointer);
bool __glTexCoordPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                             const GLvoid* pointer);
bool __glEdgeFlagPointerCore(GLContextRecord* ctx, GLsizei stride, const GLvoid* pointer);

// Client-array defaults at the first make-current.
void __glInitClientArrays(GLContextRecord* ctx);

// After the records were restored: the effective strides, element procedures, fetchers and
// combined fetchers again from the records. An array never given a pointer (its pointer is still
// null) gets none; the client-active unit's record is re-aimed, and no interleaved fetch is valid.
void __glRederiveClientArrays(GLContextRecord* ctx);

// Bytes of one component of a GL type: 1, 2, 4 or 8, and 0 for anything else.
uint32_t __glTypeSize(GLenum type);
// Bytes of one element of the current context's array named by its enum (the facet-normal array
// by 0x85D1), 0 for any other enum.
uint32_t __glClientArrayElementSize(GLenum array);
// Bytes of one element of a unit's texture-coordinate array when the enum is
// GL_TEXTURE_COORD_ARRAY, else 0.
uint32_t __glTexCoordArrayElementSize(GLenum array, int32_t unit);
// Bytes of one element of a context's client array of the given kind.
uint32_t __glArrayElementBytes(GLContextRecord* ctx, ClientArrayKind kind);
// Copies elements first .. first + count - 1 of an array packed into the destination; a stride
// of 0 means packed. Returns the bytes written, count x element size.
uint32_t __glCopyArrayElements(int32_t first, uint32_t elementSize, int32_t stride, int32_t count,
                               const void* source, void* destination);

// The record at the head of a compiled array command: what the client-array state was at compile
// time, and how much of each array follows it.
struct ListArrayHeader {
    uint32_t mode;   // primitive mode; 0 for an array element
    uint32_t first;  // first element copied, by glDrawArrays
    uint32_t count;  // elements stored
    uint8_t enabled[ClientArrayKinds];
    uint32_t interleaved;  // 1: one block in the layout of glInterleavedArrays
    uint32_t elementBytes[ClientArrayKinds];
    uint32_t interleavedStride;
    uint32_t arrayBytes[ClientArrayKinds + 1];  // the interleaved block last
    ArrayElementProc elementProcs[ClientArrayKinds];
    uint32_t perElementArrays;  // sampleVertexArrays at compile time
    ArrayFetchProc fetchers[ClientArrayKinds];
    CombinedFetchers combinedFetchers;
    ArrayFetchProc interleavedFetcher;
    uint32_t interleavedFormat;  // of an interleaved record: the glInterleavedArrays format
    uint32_t interleavedUnit;    // and the unit its texture coordinates went to
    // The coprocessor's copy of the run in board memory; all 0 when the elements follow here.
    uint32_t blockDeviceAddress;
    void* blockHostAddress;
    uint32_t blockLocked;
    uint32_t blockWordsPerVertex;
    // The host list's box of the stored vertices, {valid, min x, max x, min y, max y, min z,
    // max z}; valid 0 when none was kept.
    float box[7];
};

// A cleared header from the context's allocator; null (GL_OUT_OF_MEMORY recorded) when memory
// runs out.
ListArrayHeader* __glNewArrayCopy(GLContextRecord* ctx);

// glNewList: the vertex procedures of a batch are no longer in use.
void __glSaveBatchFlag(GLContextRecord* ctx);

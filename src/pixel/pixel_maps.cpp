// The pixel maps: their setters, what the queries read of them, their defaults and their release. The two
// index-to-index maps hold signed integers, the eight others floats; every map holds at least one
// entry once the context is set up, so lookups never meet an empty map.
#include "pixel/pixel_maps.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// The system's factor for unsigned 32-bit values to float.
constexpr double uint32ToFloat = 2.3283076812034557e-10;

bool isPixelMap(GLenum map) { return map >= GL_PIXEL_MAP_I_TO_I && map <= GL_PIXEL_MAP_A_TO_A; }

bool holdsIndices(GLenum map) { return map == GL_PIXEL_MAP_I_TO_I || map == GL_PIXEL_MAP_S_TO_S; }

// Maps indexed by colour indices must have power-of-two sizes, so that an index is masked into
// them; the four colour-to-colour maps take any size.
bool isIndexedByIndex(GLenum map) { return map <= GL_PIXEL_MAP_I_TO_A; }

PixelMap& mapOf(GLContextRecord* ctx, GLenum map)
{
    return ctx->pixel.state.pixelMaps[map - GL_PIXEL_MAP_I_TO_I];
}

// One client value as a 32-bit entry of a map of either kind.
struct EntryOf {
    static uint32_t index(GLfloat v) { return uint32_t(saturateToInt32(double(v) + 0.5)); }
    static uint32_t index(GLuint v) { return v; }
    static uint32_t index(GLushort v) { return v; }
    static float color(GLfloat v) { return v; }
    static float color(GLuint v) { return float(double(v) * uint32ToFloat); }
    static float color(GLushort v) { return float(double(v) / 65535.0); }
};

template <typename T>
void setPixelMap(GLenum map, GLsizei mapsize, const T* values)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    if (!isPixelMap(map)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (mapsize < 0 || (isIndexedByIndex(map) && (mapsize & (mapsize - 1)) != 0)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (mapsize == 0) {
        __glAllocPixelMap(ctx, map);
        runPickAll(ctx);
        return;
    }
    // The old entries go only once the new ones are had.
    uint32_t* entries =
        static_cast<uint32_t*>(__glAllocImage(ctx, int64_t(mapsize) * int64_t(sizeof(uint32_t))));
    if (entries == nullptr)
        return;
    for (GLsizei i = 0; i < mapsize; ++i) {
        T v;
        memcpy(&v, values + i, sizeof(T));
        if (holdsIndices(map)) {
            entries[i] = EntryOf::index(v);
        } else {
            const float f = EntryOf::color(v);
            memcpy(&entries[i], &f, sizeof(f));
        }
    }
    PixelMap& m = mapOf(ctx, map);
    __glFree(ctx, m.entries);
    m.entries = entries;
    m.size = mapsize;
    runPickAll(ctx);
}

}  // namespace

int32_t __glPixelMapIndexEntry(const PixelMap& map, int32_t i)
{
    int32_t e;
    memcpy(&e, static_cast<const uint32_t*>(map.entries) + i, sizeof(e));
    return e;
}

int32_t __glPixelMapSize(const GLContextRecord* ctx, uint32_t map)
{
    return isPixelMap(map) ? ctx->pixel.state.pixelMaps[map - GL_PIXEL_MAP_I_TO_I].size : 0;
}

const void* __glPixelMapValues(const GLContextRecord* ctx, uint32_t map)
{
    return isPixelMap(map) ? ctx->pixel.state.pixelMaps[map - GL_PIXEL_MAP_I_TO_I].entries
                           : nullptr;
}

float __glPixelMapColorEntry(const PixelMap& map, int32_t i)
{
    float e;
    memcpy(&e, static_cast<const uint32_t*>(map.entries) + i, sizeof(e));
    return e;
}

void* __glAllocPixelMap(GLContextRecord* ctx, uint32_t map)
{
    if (!isPixelMap(map)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return nullptr;
    }
    void* entries = __glAllocZero(ctx, sizeof(uint32_t));
    if (entries == nullptr)
        return nullptr;
    PixelMap& m = mapOf(ctx, map);
    __glFree(ctx, m.entries);
    m.entries = entries;
    m.size = 1;
    return entries;
}

void __glFreePixelMaps(GLContextRecord* ctx)
{
    for (PixelMap& m : ctx->pixel.state.pixelMaps) {
        __glFree(ctx, m.entries);
        m.entries = nullptr;
        m.size = 0;
    }
}

void STDCALL glPixelMapfv(GLenum map, GLsizei mapsize, const GLfloat* values)
{
    setPixelMap(map, mapsize, values);
}

void STDCALL glPixelMapuiv(GLenum map, GLsizei mapsize, const GLuint* values)
{
    setPixelMap(map, mapsize, values);
}

void STDCALL glPixelMapusv(GLenum map, GLsizei mapsize, const GLushort* values)
{
    setPixelMap(map, mapsize, values);
}

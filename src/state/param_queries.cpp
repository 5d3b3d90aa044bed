// The parameterised queries: lights, materials, clip planes, client-array pointers, pixel maps,
// and the texture environment and coordinate generation of the active unit. Each checks its names
// first and writes nothing after an error; the integer forms give colours through the colour
// conversion and truncate every other value.
#include <cstring>
#include <type_traits>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_span.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"
#include "texture/texture_state.h"

namespace {

// The integer forms of the light, material and texgen queries send their non-colour floats through
// here, so 2.9 comes back as 2. The conversion goes by way of double, which holds every float
// exactly.
GLint truncated(float v) { return saturateToInt32(static_cast<double>(v)); }

// The active unit is kept as a pointer into enables.textureUnits, so its number is the distance
// from the array's start: a pointer to the third element gives 2. A null pointer counts as unit 0.
// The subtraction only has meaning while the pointer stays inside that array of this same context.
int32_t activeUnit(const GLContextRecord* ctx)
{
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active == nullptr ? 0 : int32_t(active - ctx->state.enables.textureUnits);
}

// The values of a light or material parameter and whether they are a colour.
struct ParamValues {
    // Also the number of elements written to the client, so it must never exceed what the GL call
    // promises for that name.
    int32_t count;  // 0: the names were refused
    // Only the integer forms look at this; the float forms copy colours and plain values alike.
    bool color;
    float v[4];
};

// Fills a ParamValues for paramQuery and records no error itself. A light out of range and an
// unknown pname both leave the count at 0, which the caller turns into the GL error.
ParamValues lightValues(const GLContextRecord* ctx, GLenum light, GLenum pname)
{
    ParamValues out = {};
    // Must come before the array access below, since light minus GL_LIGHT0 is used as the index
    // without another check. The upper bound is exclusive: with GL_LIGHT0 + maxLights the call is
    // already refused.
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + maxLights)
        return out;
    const LightState& l = ctx->state.lighting.lightStates[light - GL_LIGHT0];
    const auto four = [&](const float* src, bool color) {
        out.count = 4;
        out.color = color;
        memcpy(out.v, src, sizeof out.v);
    };
    const auto one = [&](float x) {
        out.count = 1;
        out.v[0] = x;
    };
    switch (pname) {
    case GL_AMBIENT:
        four(l.ambient, true);
        break;
    case GL_DIFFUSE:
        four(l.diffuse, true);
        break;
    case GL_SPECULAR:
        four(l.specular, true);
        break;
    case GL_POSITION:
        // The stored eye-space position is returned, so a client does not get back the numbers it
        // passed unless the modelview matrix was the identity at that time.
        four(l.eyePosition, false);
        break;
    case GL_SPOT_DIRECTION:
        // The helper copies four floats and sets the count to 4, so the count has to be lowered
        // after it. The fourth float stays in the local record and never reaches the client, whose
        // array may hold just three.
        four(l.eyeSpotDirection, false);
        out.count = 3;
        break;
    case GL_SPOT_EXPONENT:
        one(l.spotExponent);
        break;
    case GL_SPOT_CUTOFF:
        one(l.spotCutoff);
        break;
    case GL_CONSTANT_ATTENUATION:
        one(l.constantAttenuation);
        break;
    case GL_LINEAR_ATTENUATION:
        one(l.linearAttenuation);
        break;
    case GL_QUADRATIC_ATTENUATION:
        one(l.quadraticAttenuation);
        break;
    default:
        break;
    }
    return out;
}

// The counterpart of lightValues with the same signature, so that paramQuery can take either one.
// Just GL_FRONT and GL_BACK select a material: GL_FRONT_AND_BACK ends with a null pointer and a
// count of 0, because a query can return one face at a time.
ParamValues materialValues(const GLContextRecord* ctx, GLenum face, GLenum pname)
{
    ParamValues out = {};
    const LightingFields& l = ctx->state.lighting;
    const MaterialState* m = face == GL_FRONT  ? &l.frontMaterial
                             : face == GL_BACK ? &l.backMaterial
                                               : nullptr;
    if (m == nullptr)
        return out;
    const auto colour = [&](const float* src) {
        out.count = 4;
        out.color = true;
        memcpy(out.v, src, sizeof out.v);
    };
    switch (pname) {
    case GL_AMBIENT:
        colour(m->ambient);
        break;
    case GL_DIFFUSE:
        colour(m->diffuse);
        break;
    case GL_SPECULAR:
        colour(m->specular);
        break;
    case GL_EMISSION:
        colour(m->emission);
        break;
    case GL_SHININESS:
        out.count = 1;
        out.v[0] = m->shininess;
        break;
    case GL_COLOR_INDEXES:
        // Kept as ambient, specular, diffuse; given back in the order of the GL call.
        out.count = 3;
        // The colour flag stays false here, so the integer form truncates the three indexes as
        // plain numbers and does not scale them as colour components.
        out.v[0] = m->ambientIndex;
        out.v[1] = m->diffuseIndex;
        out.v[2] = m->specularIndex;
        break;
    default:
        break;
    }
    return out;
}

// Copies no more than the count, so a client asking for a single value such as the shininess needs
// room for one float only.
void writeFloats(const ParamValues& p, GLfloat* params)
{
    memcpy(params, p.v, size_t(p.count) * sizeof(float));
}

void writeIntegers(const ParamValues& p, GLint* params)
{
    // Colours are converted as a whole into a local array first, and then just the counted
    // elements go to the client.
    if (p.color) {
        GLint c[4];
        __glColorToInt(c, p.v);
        memcpy(params, c, size_t(p.count) * sizeof(GLint));
        return;
    }
    for (int32_t i = 0; i < p.count; ++i)
        params[i] = truncated(p.v[i]);
}

// The common body of the light and material queries. T follows from the type of the client's
// pointer and picks the writer at compile time; values is the function that looks up the names.
// Everything is gathered in a local record first, so params is untouched when there is no context
// or the names are refused.
template <typename T, typename Values>
void paramQuery(Values values, GLenum first, GLenum pname, T* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const ParamValues p = values(ctx, first, pname);
    // A zero count is the single sign of failure. It covers a bad light or face as well as a bad
    // pname, and both give the same error.
    if (p.count == 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if constexpr (std::is_same_v<T, GLfloat>)
        writeFloats(p, params);
    else
        writeIntegers(p, params);
}

// A range test is enough because the ten map names have consecutive values.
bool isPixelMap(GLenum map) { return map >= GL_PIXEL_MAP_I_TO_I && map <= GL_PIXEL_MAP_A_TO_A; }

// The two index maps hold integers, the other eight floats.
bool holdsIntegers(GLenum map) { return map == GL_PIXEL_MAP_I_TO_I || map == GL_PIXEL_MAP_S_TO_S; }

// Writes as many elements as the map holds, so the client's array must have room for the map's
// full size. The size is not passed in and cannot be checked here.
template <typename T>
void getPixelMap(GLenum map, T* values)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isPixelMap(map)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const int32_t size = __glPixelMapSize(ctx, map);
    const void* data = __glPixelMapValues(ctx, map);
    // Leaves the client's array as it was and records no error.
    if (data == nullptr)
        return;
    for (int32_t i = 0; i < size; ++i) {
        if (holdsIntegers(map)) {
            int32_t v;
            memcpy(&v, static_cast<const int32_t*>(data) + i, sizeof v);
            // An index passes through uint32_t before it is narrowed. The GLushort form therefore
            // keeps the low 16 bits, so 65537 is returned as 1, while the GLuint form keeps all
            // 32.
            if constexpr (std::is_same_v<T, GLfloat>)
                values[i] = static_cast<float>(v);
            else
                values[i] = static_cast<T>(static_cast<uint32_t>(v));
        } else {
            float v;
            memcpy(&v, static_cast<const float*>(data) + i, sizeof v);
            if constexpr (std::is_same_v<T, GLfloat>)
                values[i] = v;
            else
                values[i] = static_cast<T>(saturateToUint32(static_cast<double>(v)));
        }
    }
}

template <typename T>
void getTexEnv(GLenum target, GLenum pname, T* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Both names are checked together before the unit is looked up, so the code after this has
    // just two cases left, the mode and the colour.
    if (target != GL_TEXTURE_ENV ||
        (pname != GL_TEXTURE_ENV_MODE && pname != GL_TEXTURE_ENV_COLOR)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const int32_t unit = activeUnit(ctx);
    // The mode is an enum and goes out as a plain number in one element, even in the float form;
    // it must not go through the colour conversion.
    if (pname == GL_TEXTURE_ENV_MODE) {
        params[0] = static_cast<T>(__glUnitEnvMode(ctx, unit));
        return;
    }
    // Count and colour flag are set by hand so that the writers of the light and material queries
    // can be used again: the integer form gets converted colours, the float form the four floats
    // as they are.
    ParamValues p = {4, true, {}};
    __glUnitEnvColor(ctx, unit, p.v);
    if constexpr (std::is_same_v<T, GLfloat>)
        writeFloats(p, params);
    else
        writeIntegers(p, params);
}

template <typename T>
void getTexGen(GLenum coord, GLenum pname, T* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const bool coordOk = coord >= GL_S && coord <= GL_Q;
    const bool pnameOk =
        pname == GL_TEXTURE_GEN_MODE || pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE;
    if (!coordOk || !pnameOk) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const int32_t unit = activeUnit(ctx);
    // GL_S, GL_T, GL_R and GL_Q are consecutive, so the coordinate becomes an index from 0 to 3;
    // GL_R gives 2. The range check above has to come first.
    const int32_t c = int32_t(coord - GL_S);
    if (pname == GL_TEXTURE_GEN_MODE) {
        params[0] = static_cast<T>(__glUnitTexGenMode(ctx, unit, c));
        return;
    }
    float plane[4] = {};
    // With the mode handled and other names refused, the flag alone tells the two planes apart:
    // true for the eye plane, false for the object plane.
    __glUnitTexGenPlane(ctx, unit, c, pname == GL_EYE_PLANE, plane);
    for (int32_t i = 0; i < 4; ++i) {
        // Only GLint loses the fraction. GLfloat takes the value unchanged and GLdouble widens it
        // exactly.
        if constexpr (std::is_same_v<T, GLint>)
            params[i] = truncated(plane[i]);
        else
            params[i] = static_cast<T>(plane[i]);
    }
}

}  // namespace

void STDCALL glGetLightfv(GLenum light, GLenum pname, GLfloat* params)
{
    paramQuery(lightValues, light, pname, params);
}
void STDCALL glGetLightiv(GLenum light, GLenum pname, GLint* params)
{
    paramQuery(lightValues, light, pname, params);
}
void STDCALL glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params)
{
    paramQuery(materialValues, face, pname, params);
}
void STDCALL glGetMaterialiv(GLenum face, GLenum pname, GLint* params)
{
    paramQuery(materialValues, face, pname, params);
}

// Returns the plane as stored, in eye coordinates and as floats. The doubles a client gets are
// widened floats, so a stored 0.1 reads back as about 0.1000000015.
void STDCALL glGetClipPlane(GLenum plane, GLdouble* equation)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (plane < GL_CLIP_PLANE0 || plane > GL_CLIP_PLANE0 + 5) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const float* p = ctx->state.matrices.clipPlanes[plane - GL_CLIP_PLANE0];
    for (int32_t i = 0; i < 4; ++i)
        equation[i] = p[i];
}

// The array names choose a ClientArray and share the store at the end. The default case returns,
// so the array pointer is set whenever that store is reached; a new case must either set it or
// return.
void STDCALL glGetPointerv(GLenum pname, GLvoid** params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const PipelineFields& p = ctx->pipe;
    const ClientArray* array = nullptr;
    switch (pname) {
    case GL_VERTEX_ARRAY_POINTER:
        array = &p.arrays.vertexArray;
        break;
    case GL_NORMAL_ARRAY_POINTER:
        array = &p.arrays.normalArray;
        break;
    case GL_COLOR_ARRAY_POINTER:
        array = &p.arrays.colorArray;
        break;
    case GL_INDEX_ARRAY_POINTER:
        array = &p.arrays.indexArray;
        break;
    case GL_EDGE_FLAG_ARRAY_POINTER:
        array = &p.arrays.edgeFlagArray;
        break;
    case GL_TEXTURE_COORD_ARRAY_POINTER:
        // The answer follows the client's active texture unit, not the server's; while no client
        // array has been chosen, the array of unit 0 is used.
        array =
            p.clientTexCoordArray != nullptr ? p.clientTexCoordArray : &p.arrays.texCoordArrays[0];
        break;
    // These two are plain buffer pointers without a ClientArray, so they are written here and skip
    // the common store.
    case GL_FEEDBACK_BUFFER_POINTER:
    case GL_SELECTION_BUFFER_POINTER:
        *params = pname == GL_SELECTION_BUFFER_POINTER
                      ? static_cast<GLvoid*>(ctx->state.feedback.selectBuffer)
                      : static_cast<GLvoid*>(ctx->state.feedback.feedbackBuffer);
        return;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    *params = const_cast<GLvoid*>(array->pointer);
}

void STDCALL glGetPixelMapfv(GLenum map, GLfloat* values) { getPixelMap(map, values); }
void STDCALL glGetPixelMapuiv(GLenum map, GLuint* values) { getPixelMap(map, values); }
void STDCALL glGetPixelMapusv(GLenum map, GLushort* values) { getPixelMap(map, values); }

void STDCALL glGetTexEnvfv(GLenum target, GLenum pname, GLfloat* params)
{
    getTexEnv(target, pname, params);
}
void STDCALL glGetTexEnviv(GLenum target, GLenum pname, GLint* params)
{
    getTexEnv(target, pname, params);
}
void STDCALL glGetTexGenfv(GLenum coord, GLenum pname, GLfloat* params)
{
    getTexGen(coord, pname, params);
}
void STDCALL glGetTexGendv(GLenum coord, GLenum pname, GLdouble* params)
{
    getTexGen(coord, pname, params);
}
void STDCALL glGetTexGeniv(GLenum coord, GLenum pname, GLint* params)
{
    getTexGen(coord, pname, params);
}

// The stipple goes out bit by bit as a 32 x 32 colour-index bitmap, through the pack modes.
void STDCALL glGetPolygonStipple(GLubyte* mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // 32 rows of 32 bits make 128 bytes. The bitmap is built here first and reaches the client's
    // memory only through the pack call at the end.
    uint8_t packed[32 * 4] = {};
    PixelRecord pixel = {};
    pixel.format = GL_COLOR_INDEX;
    for (GLint y = 0; y < 32; ++y) {
        const uint8_t* row = ctx->state.polygonStipple[y];
        for (GLint x = 0; x < 32; ++x) {
            // The leftmost pixel sits in the highest bit of each stored byte. For x = 10 the byte
            // is 1 and the shift is 5.
            pixel.index = (row[x / 8] >> (7 - x % 8)) & 1;
            __glStorePixel(ctx, &pixel, x, y, GL_BITMAP, GL_COLOR_INDEX, 32, 32, packed);
        }
    }
    __glPackImage(ctx, 32, 32, GL_COLOR_INDEX, GL_BITMAP, packed, mask);
}

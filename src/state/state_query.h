// The state queries: one table of parameter names behind the four typed glGet calls, and the
// conversions of the values it gathers to the caller's type.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// How a gathered value converts to each destination type.
enum class ValueKind : uint8_t {
    Float,
    Integer,
    Boolean,
    Color,        // colour-like floats: integers are floor(v x 4294965000 / 2)
    ScaledColor,  // four colour components in framebuffer scale
};

// The destination types, as the four typed calls pass them.
enum class QueryType : int32_t {
    Float = 1,
    Double = 2,
    Integer = 3,
    Boolean = 4,
};

inline constexpr int32_t maxStateValues = 16;

struct StateValues {
    ValueKind kind;
    int32_t count;
    float f[maxStateValues];    // Float, Color, ScaledColor
    int64_t i[maxStateValues];  // Integer
    uint8_t b[maxStateValues];  // Boolean
    float scale[4];             // ScaledColor: the front colour buffer's component scales
};

// Gathers the values of a name; false for a name the table does not hold.
bool __glGatherStateValues(GLContextRecord* ctx, GLenum pname, StateValues* values);
// Writes count values of the gathered kind into dest as the type says.
void __glConvertStateValues(const StateValues* values, void* dest, QueryType type);
// The shared procedure of the four calls: validates first, records GL_INVALID_ENUM for an
// unknown name and writes nothing then.
void __glGetStateValues(GLContextRecord* ctx, GLenum pname, void* dest, QueryType type);

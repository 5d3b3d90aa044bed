// The two conversions of GL arguments to single-precision floats that every per-vertex call
// shares: by value (coordinates and colour indices) and normalised (colour and normal
// components). Array fetchers, facet normals and the multitexture calls use the same ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "driver/byte_tables.h"
#include "gl/types.h"

// A double rounded to the nearest float; beyond the largest float (by more than half a step)
// that is an infinity of the same sign.
constexpr float roundToFloat(double v)
{
    constexpr double overflow = 0x1.ffffffp127;  // the largest float plus half its step
    if (v >= overflow)
        return __builtin_huge_valf();
    if (v <= -overflow)
        return -__builtin_huge_valf();
    return static_cast<float>(v);
}

// Coordinates, texture coordinates and indices: the value itself, to the nearest float.
template <typename T>
inline float valueToFloat(T v)
{
    if constexpr (std::is_same_v<T, GLfloat>) {
        return v;
    } else if constexpr (std::is_same_v<T, GLdouble>) {
        return roundToFloat(v);
    } else {
        return static_cast<float>(v);
    }
}

// 32-bit integers divide by 4294965000, not 2^32 - 1, in both directions.
inline constexpr double reciprocal16 = 1.0 / 65535.0;
inline constexpr double reciprocal32 = 1.0 / 4294965000.0;

// Colour and normal components: unsigned c / (2^n - 1), signed (2c + 1) / (2^n - 1); bytes by
// table, wider integers in double with the reciprocal divisor, rounded once at the end.
template <typename T>
inline float normalisedToFloat(T v)
{
    if constexpr (std::is_same_v<T, GLfloat>) {
        return v;
    } else if constexpr (std::is_same_v<T, GLdouble>) {
        return roundToFloat(v);
    } else if constexpr (std::is_same_v<T, GLubyte>) {
        return ubyteToFloatTable[v];
    } else if constexpr (std::is_same_v<T, GLbyte>) {
        return byteToFloatTable[static_cast<uint8_t>(v)];
    } else if constexpr (std::is_same_v<T, GLushort>) {
        return static_cast<float>(static_cast<double>(v) * reciprocal16);
    } else if constexpr (std::is_same_v<T, GLshort>) {
        return static_cast<float>((2.0 * v - -1.0) * reciprocal16);
    } else if constexpr (std::is_same_v<T, GLuint>) {
        return static_cast<float>(static_cast<double>(v) * reciprocal32);
    } else {
        static_assert(std::is_same_v<T, GLint>);
        return static_cast<float>((2.0 * v - -1.0) * reciprocal32);
    }
}

// Element i of a client array, which may be unaligned.
template <typename T>
inline T loadClient(const T* array, int i)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(array) + i * sizeof(T), sizeof(T));
    return v;
}

// Reading and writing the arguments of op records. Arguments follow one another at their own
// widths from the first argument byte (bytes and shorts share words) and a record is filled up to
// a whole word; the recorders and the handlers of every op lay them out through these helpers, so
// both sides agree with the catalogue.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/abi.h"

// Exact in 64 bits: a size made from the caller's counts must reach the record's size check
// whole, not wrapped to a small one.
constexpr uint64_t roundToWord(uint64_t bytes) { return (bytes + 3) & ~3ull; }

// Bytes of the arguments, laid one after another.
template <typename... A>
constexpr uint32_t packedArgBytes()
{
    return (0u + ... + static_cast<uint32_t>(sizeof(A)));
}

template <typename T>
T readArg(const uint8_t* at)
{
    T v;
    memcpy(&v, at, sizeof v);
    return v;
}

template <typename T>
void writeArg(uint8_t*& at, T v)
{
    memcpy(at, &v, sizeof v);
    at += sizeof v;
}

// Offset of argument I among A..., packed.
template <size_t I, typename... A>
constexpr uint32_t packedArgOffset()
{
    constexpr uint32_t sizes[] = {static_cast<uint32_t>(sizeof(A))..., 0u};
    uint32_t offset = 0;
    for (size_t i = 0; i < I; ++i)
        offset += sizes[i];
    return offset;
}

// The parameter types of an entry point.
template <typename Procedure>
struct EntryParams;
template <typename R, typename... A>
struct EntryParams<R(STDCALL*)(A...)> {
    using Result = R;
    template <template <typename...> class T>
    using Apply = T<A...>;
};

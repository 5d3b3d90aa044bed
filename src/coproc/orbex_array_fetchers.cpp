// One template gives every fetcher: it reads the components of each element (by stride, or by
// index), converts them as the immediate calls of that type do and stores them reversed, the
// register order of a group packet.
#include "coproc/orbex_array_fetchers.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "gl/enums.h"
#include "pipeline/attribute_convert.h"

namespace {

// Picks the conversion at compile time from the element type and the Normalised flag, so the
// per-vertex loops carry no type test. The result is the bit pattern of a float, ready to be
// stored in a packet word.
template <typename T, bool Normalised>
uint32_t convert(const unsigned char* p)
{
    T c;
    // Client pointers and strides need not be aligned to T, so the component is copied out rather
    // than read through a cast pointer.
    std::memcpy(&c, p, sizeof c);
    if constexpr (std::is_same_v<T, GLfloat>) {
        // Bit for bit: a float register of the x87 would quiet a signalling NaN.
        uint32_t bits;
        std::memcpy(&bits, p, sizeof bits);
        return bits;
    } else if constexpr (Normalised) {
        return std::bit_cast<uint32_t>(normalisedToFloat(c));
    } else {
        return std::bit_cast<uint32_t>(valueToFloat(c));
    }
}

// Components from the last to the first, so that the stores run forward.
template <typename T, int N, bool Normalised>
void fetchElement(const unsigned char* element, uint32_t* out)
{
    // With N = 3 and an element x, y, z, out[0] gets z, out[1] gets y and out[2] gets x.
    for (int k = 0; k < N; ++k)
        out[k] = convert<T, Normalised>(element + (N - 1 - k) * sizeof(T));
}

// Reads index i at whatever alignment the client gave and widens it to 32 bits. There is no range
// check; the index is trusted to name an element that exists.
template <typename I>
uint32_t indexAt(const void* indices, uint32_t i)
{
    I k;
    std::memcpy(&k, static_cast<const unsigned char*>(indices) + i * sizeof(I), sizeof k);
    return static_cast<uint32_t>(k);
}

}  // namespace

// stride counts bytes in the client's array, step counts words in the destination. A step larger
// than N leaves the words between two stores untouched, which lets several fetchers fill different
// parts of the same records.
template <typename T, int N, bool Normalised>
void __ZIRCAOrbexFetch(const void* source, int32_t stride, uint32_t* destination, uint32_t step,
                       uint32_t count)
{
    const auto* element = static_cast<const unsigned char*>(source);
    for (uint32_t i = 0; i < count; ++i, element += stride, destination += step)
        fetchElement<T, N, Normalised>(element, destination);
}

// Here base is element 0 and stays fixed; each index is applied to it afresh, so repeated or
// descending indices need no special case.
template <typename T, int N, bool Normalised, typename I>
void __ZIRCAOrbexFetchIndexed(const void* base, int32_t stride, uint32_t* destination,
                              uint32_t step, const void* indices, uint32_t count)
{
    const auto* start = static_cast<const unsigned char*>(base);
    for (uint32_t i = 0; i < count; ++i, destination += step) {
        const uint32_t k = indexAt<I>(indices, i);
        // The cast makes the offset signed and pointer-wide. Without it, k * stride would be
        // worked out in unsigned 32-bit arithmetic.
        fetchElement<T, N, Normalised>(start + static_cast<ptrdiff_t>(k) * stride, destination);
    }
}

// The edge-flag array's indexed slots: a flag byte as 0.0 or 1.0.
template <typename I>
void __ZIRCAOrbexFetchEdge(const void* base, int32_t stride, uint32_t* destination, uint32_t step,
                           const void* indices, uint32_t count)
{
    const auto* start = static_cast<const unsigned char*>(base);
    for (uint32_t i = 0; i < count; ++i, destination += step) {
        const uint32_t k = indexAt<I>(indices, i);
        *destination =
            std::bit_cast<uint32_t>(start[static_cast<ptrdiff_t>(k) * stride] ? 1.0f : 0.0f);
    }
}

namespace {

// The indexed members stand in order of index width: byte, short, int. Callers choose one by
// position, 0, 1 or 2, so the order must agree with indexFormOf in orbex_arrays.cpp.
template <typename T, int N, bool Normalised>
constexpr OrbexFetcherSet group()
{
    return {&__ZIRCAOrbexFetch<T, N, Normalised>,
            {&__ZIRCAOrbexFetchIndexed<T, N, Normalised, GLubyte>,
             &__ZIRCAOrbexFetchIndexed<T, N, Normalised, GLushort>,
             &__ZIRCAOrbexFetchIndexed<T, N, Normalised, GLuint>}};
}

// One row of the lookup table: the key (type, size, normalised) and the four fetchers instantiated
// for it.
struct FetchGroup {
    GLenum type;
    int32_t size;
    bool normalised;  // false: the plain member; the float and double members serve both
    OrbexFetcherSet set;
};

constexpr bool Plain = false;
constexpr bool Norm = true;

// Each key occurs once, so the order of rows does not affect the lookup. A new combination needs
// its row here and the count in the assertion below raised.
constexpr FetchGroup groups[] = {
    {GL_INT, 1, Plain, group<GLint, 1, Plain>()},
    {GL_INT, 2, Plain, group<GLint, 2, Plain>()},
    {GL_INT, 3, Plain, group<GLint, 3, Plain>()},
    {GL_INT, 4, Plain, group<GLint, 4, Plain>()},
    {GL_INT, 3, Norm, group<GLint, 3, Norm>()},
    {GL_INT, 4, Norm, group<GLint, 4, Norm>()},
    {GL_FLOAT, 1, Plain, group<GLfloat, 1, Plain>()},
    {GL_FLOAT, 2, Plain, group<GLfloat, 2, Plain>()},
    {GL_FLOAT, 3, Plain, group<GLfloat, 3, Plain>()},
    {GL_FLOAT, 4, Plain, group<GLfloat, 4, Plain>()},
    {GL_DOUBLE, 1, Plain, group<GLdouble, 1, Plain>()},
    {GL_DOUBLE, 2, Plain, group<GLdouble, 2, Plain>()},
    {GL_DOUBLE, 3, Plain, group<GLdouble, 3, Plain>()},
    {GL_DOUBLE, 4, Plain, group<GLdouble, 4, Plain>()},
    {GL_UNSIGNED_BYTE, 3, Norm, group<GLubyte, 3, Norm>()},
    {GL_UNSIGNED_BYTE, 4, Norm, group<GLubyte, 4, Norm>()},
    {GL_BYTE, 3, Norm, group<GLbyte, 3, Norm>()},
    {GL_BYTE, 4, Norm, group<GLbyte, 4, Norm>()},
    {GL_UNSIGNED_SHORT, 3, Norm, group<GLushort, 3, Norm>()},
    {GL_UNSIGNED_SHORT, 4, Norm, group<GLushort, 4, Norm>()},
    {GL_SHORT, 1, Plain, group<GLshort, 1, Plain>()},
    {GL_SHORT, 2, Plain, group<GLshort, 2, Plain>()},
    {GL_SHORT, 3, Plain, group<GLshort, 3, Plain>()},
    {GL_SHORT, 4, Plain, group<GLshort, 4, Plain>()},
    {GL_SHORT, 3, Norm, group<GLshort, 3, Norm>()},
    {GL_SHORT, 4, Norm, group<GLshort, 4, Norm>()},
    {GL_UNSIGNED_INT, 3, Norm, group<GLuint, 3, Norm>()},
    {GL_UNSIGNED_INT, 4, Norm, group<GLuint, 4, Norm>()},
};
static_assert(sizeof groups / sizeof groups[0] == 28);

}  // namespace

// Normal arrays carry no size of their own, so their callers pass 3.
OrbexFetcherSet __ZIRCAOrbexPickFetchers(GLenum type, int32_t size, OrbexFetchConversion conversion)
{
    const bool normalised = conversion == OrbexFetchConversion::Normalised;
    // Float and double have only Plain rows, so the conversion is ignored for them: a GL_FLOAT
    // colour array of size 4 asks for Normalised and gets the Plain row.
    const bool either = type == GL_FLOAT || type == GL_DOUBLE;
    for (const FetchGroup& g : groups)
        if (g.type == type && g.size == size && (either || g.normalised == normalised))
            return g.set;
    // An unsupported pair, such as GL_BYTE with 2 components, yields null members, which must not
    // be called.
    return {};
}

OrbexFetcherSet __ZIRCAOrbexEdgeFlagFetchers()
{
    return {&__ZIRCAOrbexFetch<GLint, 1, false>,
            {&__ZIRCAOrbexFetchEdge<GLubyte>, &__ZIRCAOrbexFetchEdge<GLushort>,
             &__ZIRCAOrbexFetchEdge<GLuint>}};
}

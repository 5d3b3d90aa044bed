// The array fetchers on records that still hold an earlier vertex: each member writes the whole
// object position, with w = 1 for vertices of two and three coordinates (object-linear texture
// generation reads it), z = 0 for two, and w from the element for four.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "gl/enums.h"
#include "pipeline/array_fetchers.h"

namespace {

// More than one element, so that a fetcher which steps wrongly through the array or the records is
// caught.
constexpr int records = 3;

// The expected position depends only on size, so fetchers with quite different signatures can be
// checked by one loop; each fetch hides its own arguments.
struct FetchCase {
    std::string name;
    int size;  // coordinates the vertex carries
    // Runs the member over `records` elements whose coordinates are (k + 1, k + 2, k + 3, k + 4).
    std::function<void(GLContextRecord*, VertexRecord*)> fetch;
};

// Bytes outside the coordinates stay zero, so other attributes of an interleaved element read as
// zero.
template <typename T>
std::vector<unsigned char> elements(int size, int stride, int offset)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(stride) * records, 0);
    for (int k = 0; k < records; ++k)
        for (int c = 0; c < size; ++c) {
            const T v = static_cast<T>(k + 1 + c);
            // Copied bytewise, because the offset and stride of an interleaved layout need not
            // suit the alignment of T.
            std::memcpy(bytes.data() + k * stride + offset + c * int(sizeof(T)), &v, sizeof v);
        }
    return bytes;
}

// The elements are tightly packed, and the fetcher is looked up by size and type when the case
// runs, so the picker's table is tested along with it.
template <typename T>
FetchCase single(const char* type, GLenum glType, int size)
{
    const int stride = size * int(sizeof(T));
    return {std::string("vertex ") + std::to_string(size) + type, size,
            [=](GLContextRecord* ctx, VertexRecord* first) {
                const std::vector<unsigned char> data = elements<T>(size, stride, 0);
                __glPickArrayFetcher(ArrayVertex, size, glType)(ctx, first, stride, data.data(),
                                                                records, 0, nullptr, 0);
            }};
}

// These fetchers read two arrays at once. The first holds the normal or colour and is all zeros
// here; both have elements of three floats, hence the 12 bytes.
FetchCase pair(const char* name, PairFetchProc proc)
{
    return {name, 3, [=](GLContextRecord* ctx, VertexRecord* first) {
                const std::vector<unsigned char> other(12 * records, 0);
                const std::vector<unsigned char> data = elements<float>(3, 12, 0);
                proc(ctx, first, 12, other.data(), 12, data.data(), records, 0, nullptr);
            }};
}

// Only the vertex array is passed; the normal or colour comes from the context's current values,
// which this test does not check.
FetchCase withCurrent(const char* name, ArrayFetchProc proc)
{
    return {name, 3, [=](GLContextRecord* ctx, VertexRecord* first) {
                const std::vector<unsigned char> data = elements<float>(3, 12, 0);
                proc(ctx, first, 12, data.data(), records, 0, nullptr, 0);
            }};
}

// The layout table gives the element size and where the vertex lies in it, so the data is built to
// match whichever row is under test. The lambda captures by value because it runs after this
// function has returned.
FetchCase interleaved(int row)
{
    const InterleavedLayout& L = interleavedLayouts[row];
    return {"interleaved format " + std::to_string(row), L.vertexSize,
            [=](GLContextRecord* ctx, VertexRecord* first) {
                const std::vector<unsigned char> data =
                    elements<float>(L.vertexSize, L.elementSize, L.vertexOffset);
                interleavedFetchers[row](ctx, first, L.elementSize, data.data(), records, 0,
                                         nullptr, 0);
            }};
}

std::vector<FetchCase> fetchCases()
{
    std::vector<FetchCase> c;
    // Three sizes by four types give twelve cases for the picker; the combined and interleaved
    // fetchers follow.
    for (int size = 2; size <= 4; ++size) {
        c.push_back(single<GLshort>("S", GL_SHORT, size));
        c.push_back(single<GLint>("I", GL_INT, size));
        c.push_back(single<GLfloat>("F", GL_FLOAT, size));
        c.push_back(single<GLdouble>("D", GL_DOUBLE, size));
    }
    c.push_back(pair("normal + vertex", &__glFetchNormalVertex_3F));
    c.push_back(pair("colour + vertex", &__glFetchColorVertex_3F));
    c.push_back(withCurrent("vertex + current normal", &__glFetchVertexCurrentNormal_3F));
    c.push_back(withCurrent("vertex + current colour", &__glFetchVertexCurrentColor_3F));
    for (int row = 0; row < interleavedFormatCount; ++row)
        c.push_back(interleaved(row));
    return c;
}

TEST_F(BatchTest, EveryVertexFetcherWritesTheWholeObjectPosition)
{
    for (const FetchCase& f : fetchCases()) {
        // Names the case in a failure message; the comparisons below are the same for every
        // fetcher.
        SCOPED_TRACE(f.name);
        VertexRecord* first = ctx->pipe.vertexBuffer;
        for (int k = 0; k < records; ++k) {
            // None of these values can be a correct result of the elements, so a coordinate that
            // was not written shows up. A w left at 7 is the likely slip of a fetcher for two or
            // three coordinates.
            const float earlier[4] = {-9, -9, -9, 7};  // a vertex of four coordinates before
            std::memcpy(first[k].object, earlier, sizeof earlier);
            // A bit left from the earlier vertex; the fetcher has to clear it, or later stages
            // would take old values as belonging to the new position.
            first[k].has = 0x40;
        }
        f.fetch(ctx, first);
        for (int k = 0; k < records; ++k) {
            const float x = float(k + 1);
            // In record 1, where x is 2, a vertex of four coordinates reads 2, 3, 4, 5, and one of
            // two reads 2, 3, 0, 1.
            const float z = f.size > 2 ? x + 2 : 0.0f;
            const float w = f.size > 3 ? x + 3 : 1.0f;
            EXPECT_EQ(objectOf(first[k]), (std::array<float, 4>{x, x + 1, z, w})) << "record " << k;
            EXPECT_EQ(first[k].has, 0u);
        }
        // One bit for each size: 1, 2 and 4 for two, three and four coordinates. The cases share
        // one context, so the bits must be replaced and not added to; a size of three after one of
        // four has to read 2, not 6.
        EXPECT_EQ(ctx->pipe.vertexSizeBits, f.size == 2 ? 1u : f.size == 3 ? 2u : 4u);
    }
}

}  // namespace

// What the volume tree tests read from the coprocessor's stream: its packets with jumps expanded,
// the words sent by jump, the primitives and triangles they make, and the large lists they
// compile.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <set>
#include <vector>

#include "kit/kit.h"

namespace volume_stream {

inline constexpr const char* board = "K2+orbex";

using Point = std::array<float, 3>;

struct Packet {
    uint32_t header;
    std::vector<uint32_t> values;
};

// The words as register packets, as the board decodes them.
inline std::vector<Packet> packetsOf(const std::vector<uint32_t>& words)
{
    std::vector<Packet> out;
    for (size_t i = 0; i < words.size();) {
        const uint32_t header = words[i];
        const size_t n = header & 0x8000 ? std::popcount(header >> 16) : (header >> 16) + 1;
        Packet p{header, {}};
        for (size_t k = 1; k <= n && i + k < words.size(); ++k)
            p.values.push_back(words[i + k]);
        out.push_back(std::move(p));
        i += 1 + n;
    }
    return out;
}

struct Sent {
    std::vector<Packet> stream;  // the coprocessor's, jumps expanded
    uint64_t jumpedWords;        // sent by DMA jump, from the command buffers the kernel received
};

inline Sent sentBy(const std::function<void()>& action)
{
    finish();
    boardClearPrimitives();
    simClearKernelLogs();
    action();
    finish();
    Sent sent{packetsOf(boardExpandedWords()), 0};
    for (const KernelSubmit& s : simKernelSubmits())
        for (const Packet& p : packetsOf(s.words))
            if (p.header == 1329 && !p.values.empty())
                sent.jumpedWords += p.values[0];
    return sent;
}

inline std::vector<Packet> streamOf(const std::function<void()>& action)
{
    return sentBy(action).stream;
}

inline uint64_t jumpedWords(const std::function<void()>& action)
{
    return sentBy(action).jumpedWords;
}

inline bool isVertex(uint32_t header)
{
    return (header & 0xFFFF) == 0x8300 && (header >> 16 & 0x5800) == 0x5800;
}

inline Point positionOf(const Packet& p)
{
    const size_t n = p.values.size();
    return {std::bit_cast<float>(p.values[n - 1]), std::bit_cast<float>(p.values[n - 2]),
            std::bit_cast<float>(p.values[n - 3])};
}

struct Primitive {
    uint32_t begin;
    std::vector<Point> vertices;
};

// The primitives of the stream, by their Begin words; the occlusion test's fans are left out.
inline std::vector<Primitive> primitivesOf(const std::vector<Packet>& stream)
{
    std::vector<Primitive> out;
    bool open = false;
    for (const Packet& p : stream) {
        if (p.header == 690 && !p.values.empty()) {
            out.push_back({p.values[0], {}});
            open = true;
        } else if (p.header == 691) {
            if (open && out.back().begin == 0x70010000)
                out.pop_back();
            open = false;
        } else if (open && isVertex(p.header)) {
            out.back().vertices.push_back(positionOf(p));
        }
    }
    return out;
}

inline size_t countHeaders(const std::vector<Packet>& stream, uint32_t header)
{
    return static_cast<size_t>(std::count_if(stream.begin(), stream.end(),
                                             [&](const Packet& p) { return p.header == header; }));
}

using Triangle = std::array<Point, 3>;

// Rotated so that the smallest corner comes first: the winding stays.
inline Triangle canonical(Triangle t)
{
    const auto first = std::min_element(t.begin(), t.end());
    std::rotate(t.begin(), first, t.end());
    return t;
}

inline std::multiset<Triangle> trianglesOf(const std::vector<Primitive>& primitives)
{
    std::multiset<Triangle> out;
    for (const Primitive& p : primitives) {
        const std::vector<Point>& v = p.vertices;
        const uint32_t kind = p.begin >> 28;
        for (size_t i = 0; i + 2 < v.size(); i += kind == 5 ? 3 : 1) {
            if (kind == 5)
                out.insert(canonical({v[i], v[i + 1], v[i + 2]}));
            else if (kind == 6)
                out.insert(canonical(i % 2 == 0 ? Triangle{v[i], v[i + 1], v[i + 2]}
                                                : Triangle{v[i + 1], v[i], v[i + 2]}));
            else if (kind == 7)
                out.insert(canonical({v[0], v[i + 1], v[i + 2]}));
        }
    }
    return out;
}

// Separate triangles in pairs (a, b, c), (c, b, d) over a grid of small quads, one quad after
// another: every pair is one strip of four. The vertices are told apart by their place.
inline std::vector<Point> quadPairs(size_t vertices)
{
    std::vector<Point> out;
    const int side = 260;
    const float cell = 1.8f / side;
    for (int q = 0; out.size() < vertices; ++q) {
        // NOLINTNEXTLINE(bugprone-integer-division): rows of side cells
        const float x = -0.9f + cell * (q % side), y = -0.9f + cell * (q / side);
        const float z = 0.001f * (q % 97);
        const Point a{x, y, z}, b{x, y + cell * 0.8f, z}, c{x + cell * 0.8f, y, z},
            d{x + cell * 0.8f, y + cell * 0.8f, z};
        for (const Point& p : {a, b, c, c, b, d})
            if (out.size() < vertices)
                out.push_back(p);
    }
    return out;
}

inline void compileTriangles(GLuint name, const std::vector<Point>& vertices)
{
    glNewList(name, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (const Point& p : vertices) {
        glNormal3f(0, 0, 1);
        glVertex3f(p[0], p[1], p[2]);
    }
    glEnd();
    glEndList();
}

inline std::multiset<Triangle> trianglesIn(const std::vector<Point>& vertices)
{
    std::multiset<Triangle> out;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
        out.insert(canonical({vertices[i], vertices[i + 1], vertices[i + 2]}));
    return out;
}

inline void compileStrips(GLuint name, const std::vector<std::vector<Point>>& strips)
{
    glNewList(name, GL_COMPILE);
    for (const std::vector<Point>& strip : strips) {
        glBegin(GL_LINE_STRIP);
        for (const Point& p : strip)
            glVertex3f(p[0], p[1], p[2]);
        glEnd();
    }
    glEndList();
}

// A fixture on a coprocessor board that keeps the whole expanded stream of a large list.
class LargeListTest : public MachineTest {
protected:
    void SetUp() override
    {
        start({.board = board});
        boardSetExpandedLimit(size_t{1} << 24);
    }
};

// Compiles a list of separate triangles with a normal per vertex and checks what one call sends:
// with a tree one merged packet of normal and vertex per vertex, else a normal packet and a
// vertex packet; every triangle with its winding either way. A flat shade model runs the
// compiled records.
inline void expectTreeOrRecords(size_t count, bool tree)
{
    SCOPED_TRACE(count);
    const std::vector<Point> vertices = quadPairs(count);
    compileTriangles(1, vertices);
    const std::vector<Packet> stream = streamOf([] { glCallList(1); });
    EXPECT_EQ(countHeaders(stream, 0x58078300) > 0, tree);
    EXPECT_EQ(countHeaders(stream, 0x78300) > 0, !tree);
    EXPECT_EQ(trianglesOf(primitivesOf(stream)), trianglesIn(vertices));
    if (tree) {
        // Each pair (a, b, c), (c, b, d) is one strip under the Begin of compile time.
        const std::vector<Primitive> primitives = primitivesOf(stream);
        EXPECT_TRUE(std::any_of(primitives.begin(), primitives.end(),
                                [](const Primitive& p) { return p.begin == 0x60016103; }));
        glShadeModel(GL_FLAT);
        const std::vector<Packet> flat = streamOf([] { glCallList(1); });
        EXPECT_EQ(countHeaders(flat, 0x58078300), 0u);
        EXPECT_EQ(countHeaders(flat, 0x58008300), vertices.size());
        glShadeModel(GL_SMOOTH);
    }
    glDeleteLists(1, 1);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace volume_stream

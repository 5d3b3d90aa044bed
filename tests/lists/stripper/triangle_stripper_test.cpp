// The triangle stripper driven with made-up vertices: the output primitives of small inputs worked
// out by hand, the queue's refusal, and random meshes whose triangles must all come out with
// their winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "lists/triangle_stripper.h"

namespace {

// Drives the stripper in three ways: whole inputs through run, whose text is compared with strings
// worked out by hand; single calls, to see when a vertex is refused and what each step returns;
// and random meshes, whose text is parsed back into primitives. Input and output meshes are then
// compared as counted triangles, with strips and fans taken apart and each triangle turned to one
// form. The second word of a vertex follows from the first, so run can tell when a vertex has lost
// its data.
constexpr uint32_t words = 2;

// Vertex v as two words; a vertex is told by both.
std::array<uint32_t, words> vertexData(uint32_t v) { return {v, v * 7 + 1}; }

// Every field of two strippers alike: the queue's records end in padding on a 64-bit build, so
// they are compared by field.
static_assert(sizeof(TriangleStripper) ==
                  sizeof(uint32_t) * 10 + sizeof(TriangleStripper::records) +
                      sizeof(TriangleStripper::slots) + sizeof(TriangleStripper::storage),
              "a field that sameStripper does not compare");
bool sameStripper(const TriangleStripper& a, const TriangleStripper& b)
{
    // The tuples hold references, so both lambdas must take their argument by reference; a copy
    // would be gone before the comparison. The ten fields tied here are the ten words counted in
    // the assertion above.
    const auto counters = [](const TriangleStripper& s) {
        return std::tie(s.vertexWords, s.mode, s.state, s.triangleCount, s.vertexCount, s.pending,
                        s.toEmit, s.changed, s.cursor, s.parity);
    };
    const auto fields = [](const StripperTriangle& t) {
        return std::tie(t.v[0], t.v[1], t.v[2], t.shared, t.e0, t.e1, t.p0, t.p1);
    };
    for (int i = 0; i < 5; ++i)
        if (fields(a.records[i]) != fields(b.records[i]) || a.slots[i] != b.slots[i])
            return false;
    return counters(a) == counters(b) && memcmp(a.storage, b.storage, sizeof a.storage) == 0;
}

// One input primitive: its mode and its vertices.
struct Prim {
    // 3 is separate triangles, 4 a fan and 5 a strip, in the input as in what __glStripperStep
    // returns for a Begin.
    uint32_t mode;
    std::vector<uint32_t> vertices;
};

// Drives the stripper over the input as a caller does, relocating after every vertex taken and
// then spoiling the caller's copy, and writes the output as text: "B5" for a Begin of a strip,
// vertex numbers, "E" for an End.
std::string run(const std::vector<Prim>& input)
{
    TriangleStripper s;
    __glStripperInit(&s, words);
    std::string out;
    const uint32_t* v = nullptr;
    auto step = [&] {
        // 0 hands out a vertex through v, 1 means there is nothing to send, 2 is an End, and 3 or
        // more is a Begin of that mode.
        const uint32_t r = __glStripperStep(&s, &v);
        if (r == 0) {
            EXPECT_EQ(v[1], v[0] * 7 + 1) << "a vertex lost its data";
            out += std::to_string(v[0]) + " ";
        } else if (r == 2) {
            out += "E ";
        } else if (r >= 3) {
            out += "B" + std::to_string(r) + " ";
        }
        return r;
    };
    std::array<uint32_t, words> scratch{};
    for (const Prim& p : input) {
        __glStripperSetMode(&s, p.mode);
        for (uint32_t id : p.vertices) {
            scratch = vertexData(id);
            // The refused vertex is offered again after each step. A step that returned 1 here
            // would mean a queue that neither takes nor gives, and the loop could not get on.
            while (__glStripperAddVertex(&s, scratch.data()) == 0)
                EXPECT_NE(step(), 1u) << "a refused vertex must be followed by output";
            __glStripperRelocate(&s);
            // All vertices pass through this one buffer, so the relocation has to come first. The
            // spoilt pair cannot pass for a vertex: 0xDEAD is 57005, which would need 399036 as
            // its second word, and 0xBEEF is 48879.
            scratch = {0xDEAD, 0xBEEF};
        }
        // The output is not drained between primitives, so triangles of neighbouring primitives
        // can still join.
        __glStripperEndPrimitive(&s);
    }
    // Bounds the draining should 1 never come. The largest random mesh has 5 primitives of 11
    // triangles, and even with a Begin, three vertices and an End for each triangle that is 275
    // steps.
    int guard = 0;
    while (step() != 1 && ++guard < 1000) {
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// A to F print as 1 to 6 and M, the vertex shared by the fan triangles, as 7. The letter E in an
// expected string is an End, not vertex 5.
enum : uint32_t { A = 1, B, C, D, E, F, M };

TEST(TriangleStripper, WorkedExamples)
{
    struct Case {
        const char* what;
        std::vector<Prim> input;
        std::string output;
    };
    // Strips alternate their winding: "B5 1 2 3 4" stands for 1 2 3 and 3 2 4, which are A B C and
    // C B D. With B C D as the second triangle the shared edge runs from B to C in both, and a
    // strip would flip one of them.
    const Case cases[] = {
        {"a strip stays a strip", {{5, {A, B, C, D, E}}}, "B5 1 2 3 4 5 E"},
        {"two separate triangles joined by an edge that runs both ways",
         {{3, {A, B, C, C, B, D}}},
         "B5 1 2 3 4 E"},
        {"an edge that runs the same way in both is no join",
         {{3, {A, B, C, B, C, D}}},
         "B3 1 2 3 2 3 4 E"},
        {"strip before fan", {{3, {M, A, B, M, B, D, M, D, E}}}, "B5 1 2 7 4 5 E"},
        {"a fourth triangle that breaks the strip makes a fan",
         {{3, {M, A, B, M, B, D, M, D, E, M, E, F}}},
         "B4 7 1 2 4 5 6 E"},
        {"a triangle with two equal vertices is dropped", {{3, {A, B, C, D, D, E}}}, "B3 1 2 3 E"},
        {"the same triangle again is dropped", {{3, {A, B, C, B, C, A}}}, "B3 1 2 3 E"},
        {"the same triangle reversed is kept", {{3, {A, B, C, A, C, B}}}, "B3 1 2 3 1 3 2 E"},
        {"a fourth vertex of separate triangles is discarded", {{3, {A, B, C, D}}}, "B3 1 2 3 E"},
        {"triangles of two input primitives join",
         {{3, {A, B, C}}, {3, {C, B, D}}},
         "B5 1 2 3 4 E"},
        {"nothing in, nothing out", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.input), c.output) << c.what;
}

TEST(TriangleStripper, AFullQueueRefusesAVertexUntilATriangleIsHandedOut)
{
    // Four separate triangles with nothing shared fill the queue.
    std::vector<std::array<uint32_t, words>> v;
    // All thirteen vertices are built before the first is added and stay in place to the end, as
    // this test never relocates.
    for (uint32_t i = 1; i <= 13; ++i)
        v.push_back(vertexData(i));
    TriangleStripper s;
    __glStripperInit(&s, words);
    __glStripperSetMode(&s, 3);
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(__glStripperAddVertex(&s, v[i].data()), 1u);
    EXPECT_EQ(s.pending, 4u);
    const TriangleStripper before = s;
    EXPECT_EQ(__glStripperAddVertex(&s, v[12].data()), 0u);
    EXPECT_TRUE(sameStripper(before, s)) << "a refusal changes nothing";

    const uint32_t* out = nullptr;
    EXPECT_EQ(__glStripperStep(&s, &out), 3u);
    std::vector<uint32_t> handed;
    for (int i = 0; i < 3; ++i) {
        // Tried before each of the three vertices: the Begin and a partly sent triangle free no
        // room, only the third vertex does.
        EXPECT_EQ(__glStripperAddVertex(&s, v[12].data()), 0u) << "the first triangle is not out";
        ASSERT_EQ(__glStripperStep(&s, &out), 0u);
        handed.push_back(out[0]);
    }
    EXPECT_EQ(handed, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(__glStripperAddVertex(&s, v[12].data()), 1u);
}

TEST(TriangleStripper, AnOpenPrimitiveEndsOnceWhenTheInputRunsOut)
{
    const std::array<uint32_t, words> v[3] = {vertexData(1), vertexData(2), vertexData(3)};
    TriangleStripper s;
    __glStripperInit(&s, words);
    __glStripperSetMode(&s, 3);
    for (const auto& x : v)
        __glStripperAddVertex(&s, x.data());
    __glStripperEndPrimitive(&s);
    const uint32_t* out = nullptr;
    EXPECT_EQ(__glStripperStep(&s, &out), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(__glStripperStep(&s, &out), 0u);
    EXPECT_EQ(__glStripperStep(&s, &out), 2u);
    EXPECT_EQ(__glStripperStep(&s, &out), 1u);
    EXPECT_EQ(__glStripperStep(&s, &out), 1u);
}

// A triangle with its winding, turned so that its smallest vertex comes first.
using Tri = std::array<uint32_t, 3>;
Tri canonical(uint32_t a, uint32_t b, uint32_t c)
{
    Tri t = {a, b, c};
    // Rotating keeps the winding: 3 1 2 becomes 1 2 3, while 3 2 1 becomes 1 3 2. With equal
    // vertices the form is not unique, as 1 1 2 and 1 2 1 both stay as they are.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::vector<Tri> trianglesOf(const Prim& p)
{
    std::vector<Tri> out;
    const auto& v = p.vertices;
    if (p.mode == 3) {
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            out.push_back(canonical(v[i], v[i + 1], v[i + 2]));
        return out;
    }
    // Adding to i rather than subtracting from the unsigned size keeps inputs of fewer than three
    // vertices from wrapping round; they give no triangle.
    for (size_t i = 0; i + 2 < v.size(); ++i) {
        if (p.mode == 5) {
            out.push_back(i % 2 == 0 ? canonical(v[i], v[i + 1], v[i + 2])
                                     : canonical(v[i + 1], v[i], v[i + 2]));
        } else {
            out.push_back(canonical(v[0], v[i + 1], v[i + 2]));
        }
    }
    return out;
}

// Undoes run's text. A mode is one digit after the B, vertex numbers may have more, and a number
// goes to the latest Begin, so the text must open with one. Empty text gives no primitives.
std::vector<Prim> parseOutput(const std::string& text)
{
    std::vector<Prim> prims;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string token = text.substr(at, end - at);
        at = end + 1;
        if (token[0] == 'B')
            prims.push_back({static_cast<uint32_t>(token[1] - '0'), {}});
        else if (token != "E")
            prims.back().vertices.push_back(static_cast<uint32_t>(std::stoul(token)));
    }
    return prims;
}

TEST(TriangleStripper, RandomMeshesLoseNoTriangleAndFlipNone)
{
    // The generator's sequence is fixed by the standard, so a mesh number in a failure message
    // names the same mesh on every run.
    std::mt19937 random(20261229);
    for (int mesh = 0; mesh < 400; ++mesh) {
        // Few distinct vertices, so that triangles share edges, repeat and degenerate.
        const uint32_t pool = 4 + random() % 8;
        std::vector<Prim> input;
        const int prims = 1 + static_cast<int>(random() % 5);
        for (int p = 0; p < prims; ++p) {
            Prim prim{3 + static_cast<uint32_t>(random() % 3), {}};
            // From 0 to 13 vertices, so some primitives are empty or too short for a triangle, or
            // end in leftover vertices.
            const int n = static_cast<int>(random() % 14);
            for (int i = 0; i < n; ++i)
                prim.vertices.push_back(1 + random() % pool);
            input.push_back(prim);
        }
        // Degenerate triangles are left out of the input count only; one in the output would find
        // no match and fail.
        std::map<Tri, int> in, out;
        for (const Prim& p : input)
            for (const Tri& t : trianglesOf(p))
                if (t[0] != t[1] && t[1] != t[2] && t[2] != t[0])
                    ++in[t];
        const std::string text = run(input);
        for (const Prim& p : parseOutput(text)) {
            ASSERT_TRUE(p.mode >= 3 && p.mode <= 5) << text;
            // trianglesOf passes over leftover vertices, so they have to be caught here.
            if (p.mode == 3) {
                ASSERT_EQ(p.vertices.size() % 3, 0u) << text;
            }
            for (const Tri& t : trianglesOf(p))
                ++out[t];
        }
        // Every triangle comes out in its winding; only repeats may be dropped, never a triangle
        // altogether, and nothing is made up.
        for (const auto& [t, count] : in) {
            // Indexing out adds a zero entry for a missing triangle, but the assertion then ends
            // the test, so the loop below sees only triangles that were sent.
            ASSERT_GE(out[t], 1) << "lost: " << t[0] << t[1] << t[2] << " in mesh " << mesh;
            ASSERT_LE(out[t], count) << "made up: " << t[0] << t[1] << t[2] << " " << text;
        }
        for (const auto& [t, count] : out)
            ASSERT_TRUE(in.count(t))
                << "flipped or made up: " << t[0] << t[1] << t[2] << " " << text;
    }
}

}  // namespace

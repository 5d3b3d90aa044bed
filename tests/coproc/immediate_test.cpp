// The coprocessor's immediate primitives: glBegin, the vertex and attribute calls and glEnd on a
// board with the geometry coprocessor, as words in the submitted sub-buffers.
#include <algorithm>
#include <bit>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

// Tests issue immediate-mode calls and compare the submitted words. In a header such as 0x58778300
// the top sixteen bits are a mask with one bit for each data word that follows, so 0x5877
// announces nine. Components run backwards: z, y, x or blue, green, red. A Begin is tag 690 and a
// word whose top hex digit is the GL mode plus one; an End is 691 and 0.
class OrbexImmediate : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = "K3+orbex";
        s.options = options;
        return s;
    }
    void SetUp() override
    {
        GLTest::SetUp();
        // finish() has to come before the clear: set-up words still waiting would otherwise be
        // submitted later and turn up in the stream a test examines.
        finish();
        simClearKernelLogs();
    }
    // The words from the Begin tag to the End tag and what follows it, up to `after` words.
    static Words primitive(size_t after = 0)
    {
        // Takes the first Begin in the stream and the first End after it. If either tag is missing
        // the result is empty, which fails the comparison with the expected words. The 2 covers
        // the End tag and its data word; `after` reaches past them for packets written once the
        // primitive is closed.
        Words w = stream();
        auto begin = std::find(w.begin(), w.end(), 690u);
        if (begin == w.end())
            return {};
        auto end = std::find(begin, w.end(), 691u);
        if (end == w.end())
            return {};
        auto last = std::min(w.end(), end + 2 + static_cast<std::ptrdiff_t>(after));
        return Words(begin, last);
    }
    std::vector<std::pair<std::string, DWORD>> options;
};

// One vertex completes no triangle, yet its packet is written. Colour and normal wait for the
// vertex and leave with it in one packet, normal first although the colour was given first. The
// last colour finds no vertex to join, so it follows the End as a packet of its own, a header and
// four words, which is why primitive() is asked for five more.
TEST_F(OrbexImmediate, DeferredNormalAndColourMergeIntoTheVertexPacket)
{
    const float colour3[3] = {0.25f, 0.5f, 0.75f};
    const float normal[3] = {0.0f, 0.6f, 0.8f};
    const float vertex[3] = {1.0f, 2.0f, 3.0f};
    const float colour4[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    glBegin(GL_TRIANGLES);
    glColor3fv(colour3);
    glNormal3fv(normal);
    glVertex3fv(vertex);
    glColor4fv(colour4);
    glEnd();
    const Words want = {690,        0x50016103,  0x58778300, bits(0.8f),  bits(0.6f),
                        bits(0.0f), bits(0.75f), bits(0.5f), bits(0.25f), bits(3.0f),
                        bits(2.0f), bits(1.0f),  691,        0,           0x00b88300,
                        bits(0.4f), bits(0.3f),  bits(0.2f), bits(0.1f)};
    EXPECT_EQ(primitive(5), want);
}

// A normal stored in the context (not deferred) must still travel with a vertex whose colour
// was deferred, or the vertex would take the old normal.
TEST_F(OrbexImmediate, StoredNormalTravelsWithAColourOnlyVertex)
{
    const float colour3[3] = {0.25f, 0.5f, 0.75f};
    const float colour4[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float vertex[3] = {1.0f, 2.0f, 3.0f};
    glBegin(GL_POINTS);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glColor3fv(colour3);
    glVertex3fv(vertex);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glColor4fv(colour4);
    glVertex3fv(vertex);
    glEnd();
    // Mask 0x5877 holds three normal, three colour and three position words; 0x58bf has one more,
    // for the alpha of the second colour.
    const Words want = {690,        0x10016103,  0x58778300, bits(0.0f),  bits(0.0f),
                        bits(1.0f), bits(0.75f), bits(0.5f), bits(0.25f), bits(3.0f),
                        bits(2.0f), bits(1.0f),  0x58bf8300, bits(0.0f),  bits(1.0f),
                        bits(0.0f), bits(0.4f),  bits(0.3f), bits(0.2f),  bits(0.1f),
                        bits(3.0f), bits(2.0f),  bits(1.0f), 691,         0};
    EXPECT_EQ(primitive(), want);
}

TEST_F(OrbexImmediate, NormalOutsideAPrimitiveGoesWithTheNextBegin)
{
    glNormal3f(0.0f, 0.0f, 1.0f);
    const Words before = stream();
    EXPECT_EQ(std::count(before.begin(), before.end(), 0x00078300u), 0);
    simClearKernelLogs();
    glBegin(GL_LINES);
    glVertex2f(4.0f, 5.0f);
    glEnd();
    Words w = stream();
    auto begin = std::find(w.begin(), w.end(), 690u);
    // The normal is expected in the four words directly in front of the Begin tag, so there must
    // be at least four to step back over.
    ASSERT_GE(begin - w.begin(), 4);
    EXPECT_EQ(Words(begin - 4, begin), (Words{0x00078300, bits(1.0f), bits(0.0f), bits(0.0f)}));
    // The vertex no longer carries it: the two-component form alone.
    EXPECT_EQ(Words(begin, begin + 5),
              (Words{690, 0x20016103, 0x30008300, bits(5.0f), bits(4.0f)}));
}

TEST_F(OrbexImmediate, EachVertexCarriesTheNormalGivenBeforeIt)
{
    const float b[3] = {0.0f, 1.0f, 0.0f};
    glBegin(GL_TRIANGLES);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glVertex3f(1, 1, 1);
    glNormal3fv(b);
    glVertex3f(2, 2, 2);
    glVertex3f(3, 3, 3);
    glEnd();
    const Words w = primitive();
    // No normal is given before the third vertex, so its mask shrinks from 0x5807, six words, to
    // 0x5800, the position alone.
    const Words want = {690,        0x50016103, 0x58078300, bits(0.0f), bits(0.0f), bits(1.0f),
                        bits(1.0f), bits(1.0f), bits(1.0f), 0x58078300, bits(0.0f), bits(1.0f),
                        bits(0.0f), bits(2.0f), bits(2.0f), bits(2.0f), 0x58008300, bits(3.0f),
                        bits(3.0f), bits(3.0f), 691,        0};
    EXPECT_EQ(w, want);
}

TEST_F(OrbexImmediate, VertexFormsConvertToTheirSizesPacket)
{
    glBegin(GL_POINTS);
    glVertex2i(-3, 7);
    glVertex3s(1, 2, 3);
    // 0.1 has no exact float, so this also checks that a double is narrowed to the nearest float.
    // The packet carries four words, w first.
    glVertex4d(1.0, 2.0, 3.0, 0.1);
    glEnd();
    const Words want = {690,        0x10016103, 0x30008300, bits(7.0f), bits(-3.0f), 0x58008300,
                        bits(3.0f), bits(2.0f), bits(1.0f), 0x9c008300, bits(0.1f),  bits(3.0f),
                        bits(2.0f), bits(1.0f), 691,        0};
    EXPECT_EQ(primitive(), want);
}

TEST_F(OrbexImmediate, AttributeCallsWriteTheirPackets)
{
    glColor4ub(1, 2, 3, 4);
    glColor3b(-128, 0, 127);
    glColor3i(0x7fffffff, 0, 0);
    glTexCoord1f(0.5f);
    glTexCoord3f(1, 2, 3);
    glEdgeFlag(GL_FALSE);
    // (2c + 1) / 4294965000 in double, rounded once.
    const float small = static_cast<float>(1.0 / 4294965000.0);
    // Signed bytes map by (2c + 1) / 255: -128 gives -1, 0 gives 1/255 and 127 gives 1. The
    // largest int gives 4294967295 / 4294965000, about 1.0000005, so red ends slightly above 1 and
    // is not bits(1.0f). glColor4ub is not converted: its four bytes go packed, red lowest.
    // glTexCoord3f sends q = 1 as well.
    const Words want = {788,
                        0x04030201,
                        0x00708300,
                        bits(1.0f),
                        bits(1.0f / 255.0f),
                        bits(-1.0f),
                        0x00708300,
                        bits(small),
                        bits(small),
                        bits(1.0000005f),
                        799,
                        bits(0.5f),
                        0x01e08310,
                        bits(1.0f),
                        bits(3.0f),
                        bits(2.0f),
                        bits(1.0f),
                        692,
                        0};
    Words w = stream();
    auto from = std::find(w.begin(), w.end(), 788u);
    ASSERT_NE(from, w.end());
    EXPECT_EQ(Words(from, std::min(w.end(), from + static_cast<std::ptrdiff_t>(want.size()))),
              want);
}

// The vector colour is only held back, so the glColor3f after it discards it and writes its own
// packet at once. The vertex then has no colour to merge and goes as a position alone.
TEST_F(OrbexImmediate, ImmediateColourReplacesADeferredOne)
{
    const float deferred[3] = {0.1f, 0.2f, 0.3f};
    glBegin(GL_POINTS);
    glColor3fv(deferred);
    glColor3f(1.0f, 0.5f, 0.25f);
    glVertex3f(0, 0, 0);
    glEnd();
    const Words want = {690,        0x10016103, 0x00708300, bits(0.25f), bits(0.5f), bits(1.0f),
                        0x58008300, 0,          0,          0,           691,        0};
    EXPECT_EQ(primitive(), want);
}

TEST_F(OrbexImmediate, BadModeIsAnErrorAndWritesNothing)
{
    // GL's modes here run from GL_POINTS, 0, to GL_POLYGON, 9, so 10 is the first value past them.
    glBegin(10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    Words w = stream();
    EXPECT_EQ(std::find(w.begin(), w.end(), 690u), w.end());
    // glEnd outside a primitive does nothing either.
    glEnd();
    w = stream();
    EXPECT_EQ(std::find(w.begin(), w.end(), 691u), w.end());
}

class OrbexNoPrefetch : public OrbexImmediate {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexImmediate::setup();
        s.options = {{"OpenGL.DisableOrbexPrefetch", 1}};
        return s;
    }
};

// With the option set, the vector call acts like glColor3f: its packet stands ahead of the vertex
// instead of merging into the vertex's own.
TEST_F(OrbexNoPrefetch, VectorColoursAreWrittenAtOnce)
{
    const float colour3[3] = {0.25f, 0.5f, 0.75f};
    glBegin(GL_POINTS);
    glColor3fv(colour3);
    glVertex3f(0, 0, 0);
    glEnd();
    const Words want = {690,        0x10016103, 0x00708300, bits(0.75f), bits(0.5f), bits(0.25f),
                        0x58008300, 0,          0,          0,           691,        0};
    EXPECT_EQ(primitive(), want);
}

class OrbexCatia : public OrbexImmediate {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexImmediate::setup();
        s.options = {{"OpenGL.SupportCatia", 1}};
        return s;
    }
    void stencilForOutline()
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // Submits the stencil words and drops them, so that the log afterwards holds only the
        // polygon's.
        finish();
        simClearKernelLogs();
    }
    static size_t vertexPackets(const Words& w)
    {
        size_t n = 0;
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i] == 0x58008300) {
                ++n;
                // Steps over the three coordinates, so a data word that happened to equal the
                // header is not counted.
                i += 3;
            }
        return n;
    }
};

TEST_F(OrbexCatia, LinesClearTheCommandBit)
{
    glBegin(GL_LINES);
    glEnd();
    // The same Begin without the option is 0x20016103; here bit 16 is clear.
    EXPECT_EQ(primitive(), (Words{690, 0x20006103, 691, 0}));
}

TEST_F(OrbexCatia, StencilledQuadPolygonGetsItsThinOutline)
{
    stencilForOutline();
    glBegin(GL_POLYGON);
    glVertex3f(0, 0, 0);
    glVertex3f(20, 0, 0);
    glVertex3f(20, 20, 0);
    glVertex3f(0, 20, 0);
    glEnd();
    const Words w = primitive();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[1], 0x80016103u);  // sent as quads
    // The four corners are followed by eight more vertices, which makes two further quads.
    EXPECT_EQ(vertexPackets(w), 12u);
    // The first outline vertex: 0.05 U1 + 0.95 U0.
    const float l = 0.050000012f;
    // Two Begin words and four packets of four words put the first outline header at index 18, so
    // 19 is its z and 21 its x. Between (0, 0, 0) and (20, 0, 0) that x is 0.05 x 20, about 1.
    EXPECT_EQ(w[2 + 16 + 1], bits(0.0f));
    EXPECT_EQ(w[2 + 16 + 3], bits(static_cast<float>(static_cast<long double>(l) * 20)));
}

TEST_F(OrbexCatia, OtherVertexCountsGetNoOutline)
{
    stencilForOutline();
    for (int n : {3, 5}) {
        // primitive() stops at the first Begin, so without this the second pass could count the
        // three-vertex polygon again.
        simClearKernelLogs();
        glBegin(GL_POLYGON);
        for (int i = 0; i < n; ++i)
            glVertex3f(static_cast<float>(i), 0, 0);
        glEnd();
        EXPECT_EQ(vertexPackets(primitive()), static_cast<size_t>(n)) << n << " vertices";
    }
}

}  // namespace

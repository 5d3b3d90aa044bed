// Recorded packet runs that the host must see: while texturing with fog makes the host decompose
// primitives, a list's strips are replayed as calls and reach the board as the same calls made
// directly; and a list that does not colour its own primitives keeps smooth shading.
#include <algorithm>
#include <functional>
#include <vector>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::Words;

constexpr uint32_t SegmentService = 0xAC;

void compile(GLuint name, const std::function<void()>& calls)
{
    glNewList(name, GL_COMPILE);
    calls();
    glEndList();
}

void clearLog()
{
    finish();
    simClearKernelLogs();
}

// From the first Begin to the last End and its value.
Words primitives(const Words& w)
{
    auto begin = std::find(w.begin(), w.end(), 690u);
    auto end = std::find(w.rbegin(), w.rend(), 691u);
    if (begin == w.end() || end == w.rend())
        return {};
    auto last = end.base() + 1;  // the End's value
    if (last > w.end() || last <= begin)
        return {};
    return Words(begin, last);
}

// The back buffer's pixels as they are now.
std::vector<uint32_t> pixels()
{
    finish();
    std::vector<uint32_t> out;
    const Screen s = backBuffer();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            out.push_back(s.word(x, y));
    return out;
}

size_t fetches()
{
    size_t n = 0;
    for (const KernelRequest& r : simKernelRequests())
        n += r.command == SegmentService && r.words.size() > 6 && r.words[6] == 7 ? 1 : 0;
    return n;
}

// A strip that reaches past the right edge of the view when it is long: a list wholly inside it
// needs no host decomposition (the list-box test says so), one that crosses an edge does.
void strip(int n)
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < n; ++i) {
        const int column = i / 2;  // each pair of vertices shares its x
        glColor3f(static_cast<float>(i % 3) / 2.0f, 1.0f, 0.5f);
        glVertex3f(-0.9f + 4.0f * static_cast<float>(column) / static_cast<float>(n),
                   i % 2 == 0 ? -0.5f : 0.5f, 0.0f);
    }
    glEnd();
}

// Texturing with fog: the host decomposes the coprocessor's primitives.
void decomposeOnTheHost()
{
    const GLubyte texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_FOG);
    glBegin(GL_POINTS);
    glEnd();
    clearLog();
}

class DecomposedLists : public orbex_test::OrbexTest {
protected:
    void SetUp() override
    {
        OrbexTest::SetUp();
        decomposeOnTheHost();
    }
};

// A strip compiled into a list reaches the board as the decomposed triangles of the same strip
// drawn directly, and draws the same pixels.
TEST_F(DecomposedLists, AStripIsReplayedThroughTheDecomposition)
{
    strip(6);
    const Words direct = primitives(orbex_test::stream());
    const std::vector<uint32_t> drawnDirectly = pixels();
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(direct[1], 0x50016103u);  // independent triangles

    compile(1, [] { strip(6); });
    glClear(GL_COLOR_BUFFER_BIT);
    clearLog();
    glCallList(1);
    EXPECT_EQ(primitives(orbex_test::stream()), direct);
    EXPECT_EQ(pixels(), drawnDirectly);
    EXPECT_NE(std::count(drawnDirectly.begin(), drawnDirectly.end(), drawnDirectly[0]),
              static_cast<std::ptrdiff_t>(drawnDirectly.size()));  // the strip is there
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A registered strip gets its words back from the driver once and keeps them; separate
// triangles need no replay and are still jumped into.
TEST_F(DecomposedLists, ARegisteredStripIsFetchedOnceTrianglesAreJumpedInto)
{
    strip(120);
    const Words direct = primitives(orbex_test::stream());
    compile(1, [] { strip(120); });  // 2 + 120 x 8 + 2 words
    clearLog();
    glCallList(1);
    EXPECT_EQ(primitives(orbex_test::stream()), direct);
    glCallList(1);
    finish();
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(orbex_test::countOf(orbex_test::stream(), 1328), 0u);

    compile(2, [] {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 150; ++i) {
            const int triangle = i / 3;
            glVertex3f(static_cast<float>(i % 3) * 0.1f, static_cast<float>(triangle) * 0.01f, 0);
        }
        glEnd();
    });
    clearLog();
    glCallList(2);
    EXPECT_EQ(orbex_test::countOf(orbex_test::stream(), 1328), 1u);
    EXPECT_EQ(fetches(), 0u);
}

// A context with smaller sub-buffers than the one that recorded a registered segment still gets
// all of its words back for the replay.
TEST_F(DecomposedLists, ASmallerContextReplaysALargerRegisteredSegment)
{
    compile(1, [] { strip(1000); });  // one registered segment of 8004 words
    simSetDmaSize(64 * 1024);
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    decomposeOnTheHost();
    strip(1000);
    const Words direct = primitives(orbex_test::stream());
    clearLog();
    glCallList(1);
    EXPECT_EQ(primitives(orbex_test::stream()), direct);
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Bare vertices of a list called inside a decomposed primitive go through the decomposition as
// the application's own vertices do.
TEST_F(DecomposedLists, BareVerticesCalledInsideADecomposedPrimitiveAreReplayed)
{
    const auto v = [](int i) {
        const int column = i / 2;  // each pair of vertices shares its x
        glVertex3f(-0.8f + 0.3f * static_cast<float>(column), i % 2 == 0 ? -0.5f : 0.5f, 0);
    };
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i)
        v(i);
    glEnd();
    const Words direct = primitives(orbex_test::stream());

    compile(1, [&] {
        v(1);
        v(2);
        v(3);
    });
    clearLog();
    glBegin(GL_TRIANGLE_STRIP);
    v(0);
    glCallList(1);
    v(4);
    glEnd();
    EXPECT_EQ(primitives(orbex_test::stream()), direct);
}

// Material packets of a replayed list reach the immediate material call: every header form of
// both faces. Colours of three values keep the alpha the material has when the list runs; the
// diffuse colour brings its own.
struct MaterialRow {
    GLenum face, pname;
    uint32_t header;  // what the list records
    float values[4];
};

constexpr MaterialRow materialRows[] = {
    {GL_FRONT, GL_AMBIENT, 0x78510, {0.1f, 0.2f, 0.3f, 0.9f}},
    {GL_BACK, GL_AMBIENT, 0x78520, {0.4f, 0.5f, 0.6f, 0.9f}},
    {GL_FRONT, GL_DIFFUSE, 0x788510, {0.7f, 0.6f, 0.5f, 0.4f}},
    {GL_BACK, GL_DIFFUSE, 0x788520, {0.3f, 0.2f, 0.1f, 0.6f}},
    {GL_FRONT, GL_SPECULAR, 0x3808510, {0.9f, 0.8f, 0.7f, 0.9f}},
    {GL_BACK, GL_SPECULAR, 0x3808520, {0.15f, 0.25f, 0.35f, 0.9f}},
    {GL_FRONT, GL_EMISSION, 0x1C008510, {0.45f, 0.55f, 0.65f, 0.9f}},
    {GL_BACK, GL_EMISSION, 0x1C008520, {0.75f, 0.85f, 0.95f, 0.9f}},
    {GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0x7F8510, {0.2f, 0.4f, 0.6f, 0.8f}},
    {GL_BACK, GL_AMBIENT_AND_DIFFUSE, 0x7F8520, {0.6f, 0.4f, 0.2f, 0.3f}},
    {GL_FRONT, GL_SHININESS, 1309, {20.0f}},
    {GL_BACK, GL_SHININESS, 1325, {127.99f}},
};

TEST_F(DecomposedLists, EveryMaterialPacketIsReplayed)
{
    constexpr float presentAlpha = 0.25f;
    const float present[4] = {0.5f, 0.5f, 0.5f, presentAlpha};
    for (const MaterialRow& row : materialRows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.header);
        const bool shininess = row.pname == GL_SHININESS;
        const bool both = row.pname == GL_AMBIENT_AND_DIFFUSE;
        compile(1, [&] {
            glMaterialfv(row.face, row.pname, row.values);
            strip(6);
        });
        // What the material holds when the list runs, on both faces.
        const float presentShininess = 3.0f;
        for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
            glMaterialfv(GL_FRONT_AND_BACK, pname, present);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, presentShininess);
        clearLog();
        glCallList(1);

        // The packets the immediate calls write: the header and the values in glMaterialfv
        // order. Ambient and diffuse together replay as one call for each.
        const Words w = orbex_test::stream();
        const auto expectPacket = [&](uint32_t header, const Words& values) {
            const auto at = std::find(w.begin(), w.end(), header);
            ASSERT_NE(at, w.end()) << "no packet " << std::hex << header;
            ASSERT_GT(w.end() - at, static_cast<std::ptrdiff_t>(values.size()));
            EXPECT_EQ(Words(at + 1, at + 1 + static_cast<std::ptrdiff_t>(values.size())), values)
                << std::hex << header;
        };
        const auto colourWords = [&](int n) {
            Words v;
            for (int k = 0; k < n; ++k)
                v.push_back(orbex_test::bits(row.values[k]));
            return v;
        };
        const uint32_t group = row.header & 0xFFFF;
        // Shininess travels in sixteenths, 2047 at most.
        const uint32_t shininessCode = std::min(2047u, static_cast<uint32_t>(row.values[0] * 16));
        if (shininess)
            expectPacket(row.header, {shininessCode});
        else if (both) {
            expectPacket(group | 0x70000, colourWords(3));
            expectPacket(group | 0x780000, colourWords(4));
        } else {
            expectPacket(row.header, colourWords(row.pname == GL_DIFFUSE ? 4 : 3));
        }

        const GLenum other = row.face == GL_FRONT ? GL_BACK : GL_FRONT;
        if (shininess) {
            GLfloat s = 0, untouched = 0;
            glGetMaterialfv(row.face, GL_SHININESS, &s);
            glGetMaterialfv(other, GL_SHININESS, &untouched);
            EXPECT_EQ(s, static_cast<float>(shininessCode) / 16);
            EXPECT_EQ(untouched, presentShininess);
            continue;
        }
        const auto expectColour = [&](GLenum face, GLenum pname, const float* want) {
            GLfloat got[4] = {};
            glGetMaterialfv(face, pname, got);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(got[k], want[k]) << "parameter " << std::hex << pname << " value " << k;
        };
        const float threeValues[4] = {row.values[0], row.values[1], row.values[2], presentAlpha};
        for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
            const bool set =
                pname == row.pname || (both && (pname == GL_AMBIENT || pname == GL_DIFFUSE));
            expectColour(row.face, pname,
                         !set                  ? present
                         : pname == GL_DIFFUSE ? row.values
                                               : threeValues);
            expectColour(other, pname, present);
        }
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Unlit lists without colour packets are drawn flat, unless the colours come from elsewhere:
// from nested lists between a Begin and its End, or from the caller around lists that hold no
// Begin. Those keep the smooth shading that the same calls made directly have.
class ListShading : public orbex_test::OrbexTest {};

TEST_F(ListShading, ListsColouredFromOutsideStaySmooth)
{
    const auto corner = [](int i) {
        const float x[3] = {-0.9f, 0.9f, 0.0f}, y[3] = {-0.9f, -0.9f, 0.9f};
        glVertex2f(x[i], y[i]);
    };
    const auto colour = [](int i) { glColor3f(i == 0 ? 1.0f : 0, i == 1 ? 1.0f : 0, i == 2); };
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) {
        colour(i);
        corner(i);
    }
    glEnd();
    finish();
    const BoardColor smooth = backBuffer().at(32, 24);
    ASSERT_GT(smooth.r, 0);  // not the last vertex's blue alone
    ASSERT_GT(smooth.g, 0);

    for (GLuint i = 0; i < 3; ++i) {
        compile(10 + i, [&] { colour(static_cast<int>(i)); });
        compile(20 + i, [&] { corner(static_cast<int>(i)); });
    }
    compile(1, [&] {
        glBegin(GL_TRIANGLES);
        for (GLuint i = 0; i < 3; ++i) {
            glCallList(10 + i);
            corner(static_cast<int>(i));
        }
        glEnd();
    });
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(1);
    finish();
    EXPECT_EQ(backBuffer().at(32, 24), smooth) << "nested colour lists";

    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    for (GLuint i = 0; i < 3; ++i) {
        colour(static_cast<int>(i));
        glCallList(20 + i);
    }
    glEnd();
    finish();
    EXPECT_EQ(backBuffer().at(32, 24), smooth) << "colours of the caller";
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

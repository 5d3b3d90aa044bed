// Lists on a board with the geometry coprocessor keep their vertex-level calls as the
// coprocessor's own packet words: what the board receives when such a list runs, how large runs
// are registered with the kernel and reached by a DMA jump, and how runs are replayed as calls
// while the host decomposes primitives.
#include <algorithm>
#include <bit>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::bits;
using orbex_test::Words;

constexpr uint32_t SegmentService = 0xAC;
constexpr uint32_t WaitIdle = 0x73;

size_t find(const Words& w, const Words& pattern, size_t from = 0)
{
    if (from > w.size())
        return w.size();
    auto it = std::search(w.begin() + static_cast<std::ptrdiff_t>(from), w.end(), pattern.begin(),
                          pattern.end());
    return static_cast<size_t>(it - w.begin());
}

bool contains(const Words& w, const Words& pattern) { return find(w, pattern) != w.size(); }

Words vertex3(float x, float y, float z) { return {0x58008300, bits(z), bits(y), bits(x)}; }

// The segment-service requests the driver made, each as {request, its first two arguments}.
std::vector<Words> segmentRequests()
{
    std::vector<Words> out;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == SegmentService && r.words.size() >= 9)
            out.push_back({r.words[6], r.words[7], r.words[8]});
    return out;
}

size_t requestsOf(uint32_t code)
{
    size_t n = 0;
    for (const Words& r : segmentRequests())
        n += r[0] == code ? 1 : 0;
    return n;
}

// n points Pi = (i / 4096, 0, 0) in one primitive: 2 + 4n + 2 packet words.
void points(int n)
{
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i)
        glVertex3f(static_cast<float>(i) / 4096.0f, 0.0f, 0.0f);
    glEnd();
}

void compile(GLuint name, const std::function<void()>& calls, GLenum mode = GL_COMPILE)
{
    glNewList(name, mode);
    calls();
    glEndList();
}

void clearLog()
{
    finish();
    simClearKernelLogs();
}

// The words the coprocessor ran since `from` words of its expanded stream.
Words expandedSince(size_t from)
{
    finish();
    const Words& all = boardExpandedWords();
    return Words(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
}

class ListPackets : public orbex_test::OrbexTest {};

// The call sends exactly the packet words of the recorded calls, copied in line.
TEST_F(ListPackets, ARunSendsThePacketWordsOfItsCalls)
{
    const GLfloat shininess = 20.0f;
    compile(1, [&] {
        glBegin(GL_TRIANGLES);
        glColor3ub(1, 2, 3);
        glVertex2i(3, 4);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
        glEnd();
    });
    clearLog();
    glCallList(1);
    const Words w = orbex_test::stream();
    EXPECT_TRUE(contains(w, {690, 0x50016103, 788, 0xFF030201, 0x30008300, 0x40800000, 0x40400000,
                             1309, 320, 1325, 320, 691, 0}));
    EXPECT_EQ(simKernelRequestCount(SegmentService), 0u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Each form converts its arguments as the immediate call does and writes that call's packet.
TEST_F(ListPackets, EachFormRecordsItsPacket)
{
    const GLint maxInts[4] = {INT_MAX, 0, 0, INT_MAX};
    const GLfloat diffuse[4] = {0.125f, 0.25f, 0.5f, 0.75f};
    const float intFactor = 2.3283076812034557e-10f;
    const float big = static_cast<float>(4294967295.0 * 2.3283076812034557e-10);
    struct Row {
        const char* what;
        std::function<void()> call;
        Words words;
    };
    const Row rows[] = {
        {"colour 3b",
         [] { glColor3b(-128, 0, 127); },
         {0x708300, bits(1.0f), bits(static_cast<float>(1.0 / 255.0)), bits(-1.0f)}},
        {"colour 4ub", [] { glColor4ub(1, 2, 3, 4); }, {788, 0x04030201}},
        {"colour 3ub", [] { glColor3ub(1, 2, 3); }, {788, 0xFF030201}},
        {"colour 4iv",
         [&] { glColor4iv(maxInts); },
         {0xB88300, bits(big), bits(intFactor), bits(intFactor), bits(big)}},
        {"colour 3us", [] { glColor3us(65535, 0, 0); }, {0x708300, 0, 0, bits(1.0f)}},
        {"colour 3s",
         [] { glColor3s(32767, 0, 0); },
         {0x708300, bits(static_cast<float>(1.0 / 65535.0)),
          bits(static_cast<float>(1.0 / 65535.0)), bits(1.0f)}},
        {"colour 4d",
         [] { glColor4d(0.25, 0.5, 0.75, 1.0); },
         {0xB88300, bits(1.0f), bits(0.75f), bits(0.5f), bits(0.25f)}},
        {"normal 3b",
         [] { glNormal3b(127, -128, 0); },
         {0x78300, bits(static_cast<float>(1.0 / 255.0)), bits(-1.0f), bits(1.0f)}},
        {"normal 3dv",
         [] {
             const GLdouble n[3] = {0.5, -0.25, 2.0};
             glNormal3dv(n);
         },
         {0x78300, bits(2.0f), bits(-0.25f), bits(0.5f)}},
        {"texture 1d", [] { glTexCoord1d(0.5); }, {799, bits(0.5f)}},
        {"texture 2s", [] { glTexCoord2s(3, -4); }, {0x3008300, bits(-4.0f), bits(3.0f)}},
        {"texture 3f",
         [] { glTexCoord3f(0.25f, 0.5f, 0.75f); },
         {0x1E08310, bits(1.0f), bits(0.75f), bits(0.5f), bits(0.25f)}},
        {"texture 4i",
         [] { glTexCoord4i(1, 2, 3, 4); },
         {0x1E08310, bits(4.0f), bits(3.0f), bits(2.0f), bits(1.0f)}},
        {"vertex 2i", [] { glVertex2i(3, 4); }, {0x30008300, bits(4.0f), bits(3.0f)}},
        {"vertex 3sv",
         [] {
             const GLshort v[3] = {1, -2, 3};
             glVertex3sv(v);
         },
         {0x58008300, bits(3.0f), bits(-2.0f), bits(1.0f)}},
        {"vertex 4d",
         [] { glVertex4d(1, 2, 3, 4); },
         {0x9C008300, bits(4.0f), bits(3.0f), bits(2.0f), bits(1.0f)}},
        {"edge flag", [] { glEdgeFlag(GL_FALSE); }, {692, 0}},
        {"diffuse material",
         [&] { glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse); },
         {0x788510, bits(0.125f), bits(0.25f), bits(0.5f), bits(0.75f)}},
        {"ambient of the back",
         [&] { glMaterialfv(GL_BACK, GL_AMBIENT, diffuse); },
         {0x78520, bits(0.125f), bits(0.25f), bits(0.5f)}},
    };
    GLuint name = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        compile(name, row.call);
        clearLog();
        glCallList(name++);
        EXPECT_TRUE(contains(orbex_test::stream(), row.words));
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// What is refused records nothing: a shininess above 128 and a Begin mode past GL_POLYGON (which
// is raised at once, as on the host path).
TEST_F(ListPackets, RefusedCallsRecordNothing)
{
    const GLfloat tooShiny = 200.0f;
    compile(1, [&] {
        glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &tooShiny);
        glBegin(GL_POLYGON + 1);
    });
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    clearLog();
    glCallList(1);
    const Words w = orbex_test::stream();
    EXPECT_EQ(orbex_test::countOf(w, 1309), 0u);
    EXPECT_EQ(orbex_test::countOf(w, 690), 0u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Runs and op records keep the order of the calls: a nested list between two vertices runs
// between them.
TEST_F(ListPackets, RunsAndOpRecordsKeepTheirOrder)
{
    compile(2, [] { glVertex3f(0.75f, 0, 0); });
    compile(1, [] {
        glBegin(GL_POINTS);
        glVertex3f(0.25f, 0, 0);
        glCallList(2);
        glVertex3f(0.5f, 0, 0);
        glEnd();
    });
    clearLog();
    glCallList(1);
    const Words w = orbex_test::stream();
    const size_t first = find(w, vertex3(0.25f, 0, 0));
    const size_t nested = find(w, vertex3(0.75f, 0, 0));
    const size_t last = find(w, vertex3(0.5f, 0, 0));
    ASSERT_LT(last, w.size());
    EXPECT_LT(first, nested);
    EXPECT_LT(nested, last);
}

// 127 points make 512 words, which are copied in line; 128 make 516, which glEndList registers
// and commits, and which the call reaches by a jump.
TEST_F(ListPackets, ARunOfMoreThan512WordsIsRegisteredAndJumpedInto)
{
    compile(1, [] { points(127); });
    EXPECT_EQ(simKernelRequestCount(SegmentService), 0u);
    clearLog();
    glCallList(1);
    Words w = orbex_test::stream();
    EXPECT_EQ(orbex_test::countOf(w, 1328), 0u);
    EXPECT_TRUE(contains(w, {690, 0x10016103, 0x58008300}));
    EXPECT_EQ(orbex_test::countOf(w, 0x58008300), 127u);

    clearLog();
    compile(2, [] { points(128); });
    const std::vector<Words> requests = segmentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0][0], 1u);
    EXPECT_EQ(requests[0][2], 2064u);
    EXPECT_EQ(requests[1][0], 8u);

    clearLog();
    const size_t ran = boardExpandedWords().size();
    glCallList(2);
    w = orbex_test::stream();
    const size_t jump = find(w, {1328});
    ASSERT_LT(jump + 5, w.size());
    EXPECT_NE(w[jump + 1], 0u);
    EXPECT_NE(w[jump + 1], 0xFFFFFFFFu);
    EXPECT_EQ(Words(w.begin() + jump + 2, w.begin() + jump + 6), (Words{1329, 516, 253, 0}));
    EXPECT_EQ(orbex_test::countOf(w, 0x58008300), 0u);
    // The board ran the registered words where the jump stands.
    const Words expanded = expandedSince(ran);
    EXPECT_TRUE(contains(expanded, {690, 0x10016103, 0x58008300}));
    EXPECT_EQ(orbex_test::countOf(expanded, 0x58008300), 128u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A packet that does not fit the segment's 8192 words starts the next segment: 3000 points give
// two registered segments of 8190 and 3814 words, jumped into in turn.
TEST_F(ListPackets, ALongRunSpreadsOverSegments)
{
    clearLog();
    compile(1, [] { points(3000); });
    const std::vector<Words> requests = segmentRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], (Words{1, requests[0][1], 8190 * 4}));
    EXPECT_EQ(requests[1], (Words{1, requests[1][1], 3814 * 4}));
    EXPECT_EQ(requests[2][0], 8u);

    clearLog();
    const size_t ran = boardExpandedWords().size();
    glCallList(1);
    const Words w = orbex_test::stream();
    const size_t first = find(w, {1328});
    const size_t second = find(w, {1328}, first + 1);
    ASSERT_LT(second + 3, w.size());
    EXPECT_EQ(w[first + 3], 8190u);
    EXPECT_EQ(w[second + 3], 3814u);
    const Words expanded = expandedSince(ran);
    EXPECT_EQ(orbex_test::countOf(expanded, 0x58008300), 3000u);
    EXPECT_TRUE(contains(expanded, vertex3(2999.0f / 4096.0f, 0, 0)));
}

// A jump begins on a page boundary when fewer than 134 words are left before it, the rest of the
// page filled with empty packets; with more room it follows at once.
TEST_F(ListPackets, AJumpNearAPageEndStartsOnTheBoundary)
{
    compile(1, [] { points(128); });
    clearLog();
    for (int i = 0; i < 400; ++i)
        glCallList(1);
    finish();
    int filled = 0, jumps = 0;
    for (const KernelSubmit& s : simKernelSubmits()) {
        for (size_t i = 0; i + 2 < s.words.size(); ++i) {
            if (s.words[i] != 1328 || s.words[i + 2] != 1329)
                continue;
            ++jumps;
            size_t start = i;
            while (start > 0 && s.words[start - 1] == 0x8000)
                --start;
            const uint32_t fill = static_cast<uint32_t>(i - start);
            const uint32_t at = (s.subBufferOffset + static_cast<uint32_t>(start)) % 1024;
            const uint32_t room = at == 0 ? 0 : 1024 - at;
            SCOPED_TRACE(jumps);
            EXPECT_EQ(fill, room < 134 ? room : 0u);
            filled += fill > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(jumps, 400);
    EXPECT_GT(filled, 0);
}

// After more than 16384 words jumped into since the last such submit, the buffer is submitted:
// jumps of 8192 words submit at the third.
TEST_F(ListPackets, JumpedWordsSubmitTheBufferPast16384)
{
    compile(1, [] { points(2047); });  // 2 + 4 x 2047 + 2 = 8192 words
    clearLog();
    glCallList(1);
    glCallList(1);
    EXPECT_TRUE(simKernelSubmits().empty());
    glCallList(1);
    EXPECT_EQ(simKernelSubmits().size(), 1u);
    glCallList(1);
    glCallList(1);
    EXPECT_EQ(simKernelSubmits().size(), 1u);
}

// Deleting two lists with registered segments in one call waits for the board once and
// releases both copies.
TEST_F(ListPackets, DeletingRegisteredListsWaitsForTheBoardOnce)
{
    compile(1, [] { points(128); });
    compile(2, [] { points(200); });
    glCallList(1);
    glCallList(2);
    clearLog();
    glDeleteLists(1, 2);
    EXPECT_EQ(simKernelRequestCount(WaitIdle), 1u);
    EXPECT_EQ(requestsOf(2), 2u);
    EXPECT_EQ(glIsList(1), GL_FALSE);
}

// A registration the kernel refuses leaves the segment with the driver, which copies its words.
TEST_F(ListPackets, ARefusedRegistrationIsCopied)
{
    simRefuseSegmentRequest(1);
    compile(1, [] { points(128); });
    clearLog();
    glCallList(1);
    const Words w = orbex_test::stream();
    EXPECT_EQ(orbex_test::countOf(w, 1328), 0u);
    EXPECT_EQ(orbex_test::countOf(w, 0x58008300), 128u);
    EXPECT_EQ(requestsOf(8), 0u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// In GL_COMPILE_AND_EXECUTE every recorded call is also made, once.
TEST_F(ListPackets, CompileAndExecuteDrawsOnceWhileRecording)
{
    clearLog();
    compile(
        1, [] { points(3); }, GL_COMPILE_AND_EXECUTE);
    const Words direct = orbex_test::stream();
    EXPECT_EQ(orbex_test::countOf(direct, 0x58008300), 3u);
    clearLog();
    glCallList(1);
    EXPECT_EQ(orbex_test::countOf(orbex_test::stream(), 0x58008300), 3u);
}

// A context that shares the lists jumps into the copy another context registered; the copy
// outlives that context, and the sharer releases it when the list goes.
TEST_F(ListPackets, ASharingContextJumpsIntoTheRegisteredCopy)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    compile(1, [] { points(128); });
    ASSERT_EQ(requestsOf(1), 1u);

    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    ASSERT_TRUE(wglDeleteContext(app().context));
    clearLog();
    const size_t ran = boardExpandedWords().size();
    glCallList(1);
    const Words w = orbex_test::stream();
    const size_t jump = find(w, {1328});
    ASSERT_LT(jump + 3, w.size());
    EXPECT_EQ(w[jump + 3], 516u);
    EXPECT_EQ(orbex_test::countOf(expandedSince(ran), 0x58008300), 128u);
    glDeleteLists(1, 1);
    EXPECT_EQ(requestsOf(2), 1u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A second context sharing this one's lists, and list 1 compiled as four segments of 8192 words,
// whose third jump submits the buffer, mid-list; the kernel's log is then cleared.
void shareAFourSegmentList(HGLRC* second)
{
    *second = createContext();
    ASSERT_NE(*second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, *second));
    compile(1, [] {
        for (int k = 0; k < 4; ++k)
            points(2047);
    });
    ASSERT_EQ(requestsOf(1), 4u);
    clearLog();
}

// A list deleted by another context while it runs keeps its registered copies until its run
// ends: the jumps after the deletion still reach live words, and the run that ends releases the
// copies once the board is done with them.
TEST_F(ListPackets, AListDeletedWhileItRunsKeepsItsSegments)
{
    HGLRC second = nullptr;
    ASSERT_NO_FATAL_FAILURE(shareAFourSegmentList(&second));
    const size_t ran = boardExpandedWords().size();

    // While the list runs in the other context, this one deletes it.
    EXPECT_TRUE(runHeldAtFirstSubmit(
        second, [] {}, [] { glCallList(1); },
        [&] {
            glDeleteLists(1, 1);
            EXPECT_EQ(glIsList(1), GL_FALSE);
            EXPECT_EQ(requestsOf(2), 0u);  // nothing released under the running list
        }));
    EXPECT_EQ(requestsOf(2), 4u);
    EXPECT_EQ(orbex_test::countOf(expandedSince(ran), 0x58008300), 4u * 2047u);
}

// glEndList of a name whose list runs in another context at that moment keeps the running list
// and gives up the new one with all it owns: the new list's registered copy is released, once;
// the old list's copies stay until the old list is deleted.
TEST_F(ListPackets, AListEndedWhileItsNameRunsElsewhereIsGivenUpWithItsSegment)
{
    HGLRC second = nullptr;
    ASSERT_NO_FATAL_FAILURE(shareAFourSegmentList(&second));

    // While the list runs in the other context, this one ends a list of its name.
    EXPECT_TRUE(runHeldAtFirstSubmit(
        second, [] {}, [] { glCallList(1); },
        [&] {
            compile(1, [] { points(128); });  // one registered segment of 516 words
            EXPECT_EQ(requestsOf(1), 1u);
            EXPECT_EQ(requestsOf(2), 1u);
            EXPECT_EQ(glIsList(1), GL_TRUE);
            EXPECT_EQ(glGetError(), GL_NO_ERROR);
        }));
    EXPECT_EQ(requestsOf(2), 1u);

    // The list of the name is still the old one.
    clearLog();
    const size_t ran = boardExpandedWords().size();
    glCallList(1);
    EXPECT_EQ(orbex_test::countOf(expandedSince(ran), 0x58008300), 4u * 2047u);
    glDeleteLists(1, 1);
    EXPECT_EQ(requestsOf(2), 4u);
}

// A context with smaller sub-buffers copies a run that another context recorded in pieces of
// whole packets, each of which its sub-buffers take.
TEST_F(ListPackets, ASmallerSharingContextCopiesALongRunInPieces)
{
    simRefuseSegmentRequest(1);
    compile(1, [] { points(2047); });  // 8192 words, kept by the driver
    simSetDmaSize(64 * 1024);          // sub-buffers of about 4000 words from here on
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    clearLog();
    const size_t ran = boardExpandedWords().size();
    glCallList(1);
    finish();
    EXPECT_GE(simKernelSubmits().size(), 3u);
    for (const KernelSubmit& s : simKernelSubmits())
        EXPECT_LT(s.wordCount, 4096u);
    const Words expanded = expandedSince(ran);
    EXPECT_EQ(orbex_test::countOf(expanded, 0x58008300), 2047u);
    EXPECT_TRUE(contains(expanded, vertex3(2046.0f / 4096.0f, 0, 0)));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A context deleted with a list still open gives up the list and its segments with it.
TEST_F(ListPackets, AContextDeletedWithAListOpenReleasesItsSegments)
{
    glNewList(1, GL_COMPILE);
    points(3000);  // one finished, registered segment and the one being filled
    ASSERT_EQ(requestsOf(1), 1u);
    const HGLRC context = app().context;
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(requestsOf(2), 1u);
}

}  // namespace

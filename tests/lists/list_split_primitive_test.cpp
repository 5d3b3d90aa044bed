// A primitive that a display list opens or closes for the application, or that two lists share:
// once it is closed, whichever side closed it, the calls after it take effect as outside glBegin.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace {

struct SplitCase {
    const char* name;
    // Draws one red triangle over the window's lower-left half, its Begin and End apart.
    void (*draw)();
};

void vertices()
{
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(-1, 1);
}

const SplitCase splitCases[] = {
    {"BeginInOneListEndInAnother",
     [] {
         glNewList(1, GL_COMPILE);
         glBegin(GL_TRIANGLES);
         vertices();
         glEndList();
         glNewList(2, GL_COMPILE);
         glEnd();
         glEndList();
         glCallList(1);
         glCallList(2);
     }},
    {"ListEndsTheApplicationsPrimitive",
     [] {
         glNewList(1, GL_COMPILE);
         vertices();
         glEnd();
         glEndList();
         glBegin(GL_TRIANGLES);
         glCallList(1);
     }},
    {"ApplicationEndsTheListsPrimitive",
     [] {
         glNewList(1, GL_COMPILE);
         glBegin(GL_TRIANGLES);
         vertices();
         glEndList();
         glCallList(1);
         glEnd();
     }},
};

struct SplitParam {
    const char* board;
    bool decomposed;  // texturing with fog: the coprocessor's primitives are taken apart
    SplitCase split;
};

void PrintTo(const SplitParam& p, std::ostream* os) { *os << p.board << " " << p.split.name; }

// A white texture under linear fog that ends beyond the triangle: the triangle stays red, but the
// coprocessor path has its strips and lists go through the host's decomposition.
void textureAndFog()
{
    const GLubyte white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    glEnable(GL_FOG);
}

// Begin tags and End tags (691 with its 0) among the words a coprocessor board received.
std::pair<size_t, size_t> beginsAndEnds(const std::vector<uint32_t>& w)
{
    size_t begins = 0, ends = 0;
    for (size_t k = 0; k + 1 < w.size(); ++k) {
        begins += w[k] == 690 ? 1 : 0;
        ends += w[k] == 691 && w[k + 1] == 0 ? 1 : 0;
    }
    return {begins, ends};
}

class SplitPrimitive : public MachineTest, public testing::WithParamInterface<SplitParam> {};

TEST_P(SplitPrimitive, CallsAfterTheEndTakeEffect)
{
    start({.board = GetParam().board});
    if (GetParam().decomposed)
        textureAndFog();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    simClearKernelLogs();
    GetParam().split.draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Read back only outside glBegin: the pixels reach the client's buffer.
    std::vector<GLubyte> pixels(4 * 2, 0x5a);
    glReadPixels(8, 8, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels, (std::vector<GLubyte>{255, 0, 0, 255, 255, 0, 0, 255}));
    glReadPixels(56, 56, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(std::vector<GLubyte>(pixels.begin(), pixels.begin() + 4),
              (std::vector<GLubyte>{0, 0, 255, 255}));
    // The coprocessor's primitive is closed by exactly one End.
    if (std::string(GetParam().board) == "K3+orbex") {
        const auto [begins, ends] = beginsAndEnds(submittedWords());
        EXPECT_EQ(begins, 1u);
        EXPECT_EQ(ends, 1u);
    }
}

std::vector<SplitParam> splitParams()
{
    std::vector<SplitParam> v;
    for (const char* board : {"K2", "K3+setup", "K3+orbex"})
        for (const SplitCase& c : splitCases)
            v.push_back({board, false, c});
    for (const SplitCase& c : splitCases)
        v.push_back({"K3+orbex", true, c});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPrimitive, testing::ValuesIn(splitParams()),
                         [](const testing::TestParamInfo<SplitParam>& i) {
                             return testNameOf(std::string(i.param.board) +
                                               (i.param.decomposed ? "_decomposed_" : "_") +
                                               i.param.split.name);
                         });

// A compiled glDrawArrays that a list runs inside the application's open primitive has no effect,
// as the draw called there directly has none: whether the list keeps a packet block or copies of
// the elements (an edge-flag array forces the copies).
struct InsideParam {
    const char* board;
    bool edgeFlags;
};

void PrintTo(const InsideParam& p, std::ostream* os)
{
    *os << p.board << (p.edgeFlags ? " copies" : " block");
}

class DrawInsidePrimitive : public MachineTest, public testing::WithParamInterface<InsideParam> {};

TEST_P(DrawInsidePrimitive, CompiledDrawHasNoEffect)
{
    start({.board = GetParam().board});
    const GLfloat v[6] = {-1, -1, 1, -1, -1, 1};
    const GLboolean edges[3] = {1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    if (GetParam().edgeFlags) {
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlagPointer(0, edges);
    }
    glNewList(1, GL_COMPILE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEndList();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    glCallList(1);
    glEnd();
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(blue));
    if (std::string(GetParam().board) == "K3+orbex") {
        const std::vector<uint32_t> w = submittedWords();
        const auto [begins, ends] = beginsAndEnds(w);
        EXPECT_EQ(begins, 1u);  // the application's points alone
        EXPECT_EQ(ends, 1u);
        EXPECT_EQ(std::count(w.begin(), w.end(), 0x30008300u), 0);  // and no vertex in them
    }
    // Outside a primitive the same list draws.
    glCallList(1);
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(red));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawInsidePrimitive,
                         testing::Values(InsideParam{"K2", false}, InsideParam{"K3+orbex", false},
                                         InsideParam{"K3+orbex", true}),
                         [](const testing::TestParamInfo<InsideParam>& i) {
                             return testNameOf(std::string(i.param.board) +
                                               (i.param.edgeFlags ? "_copies" : "_block"));
                         });

}  // namespace

// Aliased lines an application draws on a board whose host sets lines up: the words of the
// segment renderers, wide lines and their passes, the stipple, and the pixels by the GL rules
// (an x-major line lights one pixel per column from its first end up to, not including, its
// last; each in the row the line crosses at the column's centre).
#include <algorithm>
#include <map>

#include "kit/kit.h"

namespace {

using Words = std::vector<uint32_t>;

class HostLines : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2", .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        finish();
        simClearKernelLogs();
        boardClearPrimitives();
    }
    static void line(float x0, float y0, float x1, float y1)
    {
        glBegin(GL_LINES);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glEnd();
    }
    static bool submitted(const Words& run)
    {
        finish();
        for (const KernelSubmit& s : simKernelSubmits())
            if (std::search(s.words.begin(), s.words.end(), run.begin(), run.end()) !=
                s.words.end())
                return true;
        return false;
    }
    // The render commands of lines (render values with bits 6-7 clear) the board decoded.
    static std::vector<uint32_t> lineCommands()
    {
        std::vector<uint32_t> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 7 && (p.value & 0xC0) == 0)
                out.push_back(p.value);
        return out;
    }
    static int litCount(const Screen& s)
    {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                n += s.word(x, y) != 0;
        return n;
    }
};

// Width 3, one colour: the flat colour, the walk from the lower pass and two passes above it.
TEST_F(HostLines, WideLineSendsItsWalkAndTwoPasses)
{
    glLineWidth(3);
    glColor3f(1, 0.5f, 0);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    EXPECT_TRUE(submitted({0xFE, 0xFF0080FF, 0x00F38000, 0xA8000, 0x10000, 0x138000, 0, 5, 0,
                           0x00908000, 0x148000, 0, 0x00908000, 0x158000, 0}));
    const Screen s = backBuffer();
    EXPECT_EQ(litCount(s), 15);
    for (int y = 19; y <= 21; ++y)
        for (int x = 10; x <= 14; ++x)
            EXPECT_NE(s.word(x, y), 0u) << x << ", " << y;
}

// Lines of width 1 in every direction light the pixels of the GL rule.
TEST_F(HostLines, ThinLinesLightThePixelsTheyCross)
{
    glColor3f(1, 1, 1);
    const struct {
        float x0, y0, x1, y1;
    } lines[] = {{2.5f, 5.5f, 12.5f, 5.5f},        // horizontal, 10 pixels
                 {20.5f, 12.5f, 20.5f, 2.5f},      // vertical, downward
                 {30.5f, 2.5f, 40.5f, 12.5f},      // 45 degrees
                 {2.5f, 20.375f, 22.5f, 25.375f},  // shallow
                 {50.5f, 40.5f, 46.5f, 20.5f}};    // steep, leftward
    for (const auto& l : lines)
        line(l.x0, l.y0, l.x1, l.y1);
    std::map<std::pair<int, int>, bool> want;
    for (int x = 2; x < 12; ++x)
        want[{x, 5}] = true;
    for (int y = 12; y > 2; --y)
        want[{20, y}] = true;
    for (int i = 0; i < 10; ++i)
        want[{30 + i, 2 + i}] = true;
    for (int x = 2; x < 22; ++x)  // y = 20.375 + (x + 0.5 - 2.5) / 4 at the column's centre
        want[{x, static_cast<int>(20.375f + (x - 2) / 4.0f)}] = true;
    for (int y = 40; y > 20; --y)  // x = 50.5 - (40.5 - (y + 0.5)) / 5 at the row's centre
        want[{static_cast<int>(50.5f - (40.0f - y) / 5.0f), y}] = true;
    const Screen s = backBuffer();
    for (const auto& [p, on] : want)
        EXPECT_NE(s.word(p.first, p.second), 0u) << p.first << ", " << p.second;
    EXPECT_EQ(litCount(s), static_cast<int>(want.size()));
}

// A smooth line runs from its first colour to its last; a one-colour batch takes the flat
// member's words.
TEST_F(HostLines, SmoothLineRampsItsColour)
{
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(4.5f, 8.5f);
    glColor3f(0, 0, 1);
    glVertex2f(36.5f, 8.5f);
    glEnd();
    EXPECT_TRUE(submitted({0x016D80F0, 0x7F8000, 0xFFFC0000, 0, 0, 0, 0x40000}));
    const Screen s = backBuffer();
    EXPECT_EQ(s.at(4, 8).r, 255);
    EXPECT_EQ(s.at(4, 8).b, 0);
    EXPECT_GT(s.at(35, 8).b, 240);
    EXPECT_LT(s.at(35, 8).r, 15);
    EXPECT_NEAR(s.at(20, 8).r, 128, 2);
}

// A depth-tested line hides behind a nearer quad and shows in front of a farther one.
TEST_F(HostLines, DepthTestedLineMeetsTheQuads)
{
    glEnable(GL_DEPTH_TEST);
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);  // at z 0: window depth 0.5
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    glVertex2f(32, 64);
    glVertex2f(0, 64);
    glEnd();
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    glVertex3f(4.5f, 30.5f, -0.5f);  // farther than the quad
    glVertex3f(60.5f, 30.5f, -0.5f);
    glVertex3f(4.5f, 40.5f, 0.5f);  // nearer
    glVertex3f(60.5f, 40.5f, 0.5f);
    glEnd();
    const Screen s = backBuffer();
    EXPECT_EQ(s.at(10, 30).b, 255);
    EXPECT_EQ(s.at(40, 30).r, 255);
    EXPECT_EQ(s.at(10, 40).r, 255);
    EXPECT_EQ(s.at(40, 40).r, 255);
}

// The stipple 0x00FF on a 20-pixel line: 8 pixels on, 8 off, 4 on. The first segment after the
// restart request carries command bits 0x6, a strip's next segment 0x2.
TEST_F(HostLines, StippledLineRestartsItsPatternAtEachLine)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    glColor3f(1, 1, 1);
    line(2.5f, 10.5f, 22.5f, 10.5f);
    glBegin(GL_LINE_STRIP);
    glVertex2f(2.5f, 30.5f);
    glVertex2f(12.5f, 30.5f);
    glVertex2f(22.5f, 30.5f);
    glEnd();
    const Screen s = backBuffer();
    for (int row : {10, 30}) {
        for (int x = 2; x < 22; ++x)
            EXPECT_EQ(s.word(x, row) != 0, x < 10 || x >= 18) << x << ", " << row;
    }
    EXPECT_EQ(lineCommands(), (std::vector<uint32_t>{0x6, 0x6, 0x2}));
}

// Width 2 with the stipple: the prologue on a restart, the draw with 0x37 = 1 in front of its
// colour, one pass behind 0x37 = 1, then 0x38 = 0.
TEST_F(HostLines, WideStippledLineBracketsItsPasses)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(2, 0x0F0F);
    glLineWidth(2);
    glColor3f(1, 1, 1);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    EXPECT_TRUE(submitted({0x37,       0,          0x38,     0,        0x37, 1, 0xFE, 0xFFFFFFFF,
                           0x00F38000, 0xA8000,    0x10000,  0x140000, 0,    5, 2,    0x37,
                           1,          0x00908000, 0x150000, 2,        0x38, 0}));
}

// Fog without depth test goes to the general member: the fog packet, and render bit 0x4000.
// Linear fog whose end lies before the eye fogs the line wholly.
TEST_F(HostLines, FoggedLineTakesTheFogColour)
{
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -2);
    glFogf(GL_FOG_END, -1);
    const float fogColour[4] = {0, 1, 0, 1};
    glFogfv(GL_FOG_COLOR, fogColour);
    glColor3f(1, 0, 0);
    line(4.5f, 8.5f, 20.5f, 8.5f);
    EXPECT_EQ(lineCommands(), (std::vector<uint32_t>{0x4000}));
    const Screen s = backBuffer();
    EXPECT_EQ(s.at(10, 8).g, 255);
    EXPECT_EQ(s.at(10, 8).r, 0);
}

// A line whose ends round to one pixel draws nothing.
TEST_F(HostLines, SegmentOfNoLengthDrawsNothing)
{
    glColor3f(1, 1, 1);
    line(10.5f, 3.0f, 10.4f, 3.2f);
    EXPECT_TRUE(lineCommands().empty());
    EXPECT_EQ(litCount(backBuffer()), 0);
}

// The widest line: 8191 passes, every sub-buffer within its share of the DMA memory.
TEST_F(HostLines, HugeWidthSendsItsPassesWithoutOverrunningASubBuffer)
{
    glLineWidth(1e6f);
    glColor3f(1, 1, 1);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    const Words all = submittedWords();
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x00908000u), 8191);
    std::vector<uint32_t> offsets;
    for (const KernelSubmit& s : simKernelSubmits())
        offsets.push_back(s.subBufferOffset);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    ASSERT_GE(offsets.size(), 2u);
    const uint32_t share = offsets[1] - offsets[0];
    for (const KernelSubmit& s : simKernelSubmits())
        EXPECT_LE(s.wordCount, share);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

class HostLinesWithEndPoints : public HostLines {
protected:
    AppSetup setup() const override
    {
        AppSetup a = HostLines::setup();
        a.options = {{"OpenGL.DrawLineEndPoints", 1}};
        return a;
    }
};

// The option draws the last pixel too.
TEST_F(HostLinesWithEndPoints, LineEndsOnItsLastPixel)
{
    glLineWidth(3);
    glColor3f(1, 0.5f, 0);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    EXPECT_TRUE(submitted({0x00F38000, 0xA8000, 0x10000, 0x138000, 0, 6, 0}));
    EXPECT_EQ(litCount(backBuffer()), 18);
}

}  // namespace

namespace {

class SetupEngineWideLines : public HostLines, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
};

// On the set-up engine path a wide line goes through the host members. The line word has the
// flat colour register take a line's one colour on chip type 7 too, although its triangles take
// theirs from the constant colour register.
TEST_P(SetupEngineWideLines, WideLineTakesTheHostWalk)
{
    glLineWidth(3);
    glColor3f(1, 0.5f, 0);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    EXPECT_TRUE(submitted({0xFE, 0xFF0080FF, 0x00F38000, 0xA8000, 0x10000, 0x138000, 0, 5, 0}));
    const Screen s = backBuffer();
    EXPECT_EQ(litCount(s), 15);
    EXPECT_EQ(s.at(12, 21).r, 255);
    EXPECT_EQ(s.at(12, 21).g, 128);
}

// Chip types 4 and 7 add their stipple bits to the walk's command, not to the passes'.
TEST_P(SetupEngineWideLines, StippleBitsOfTheOlderStippleUnitGoToTheWalkOnly)
{
    const bool type7 = std::string(GetParam()) == "VESTRANE2";
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0F0F);
    glLineWidth(2);
    glColor3f(1, 1, 1);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    const std::vector<uint32_t> commands = lineCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], type7 ? 0x20802u : 0x2u);
    EXPECT_EQ(commands[1], 0x2u);
}

INSTANTIATE_TEST_SUITE_P(Boards, SetupEngineWideLines, testing::Values("K2+setup", "VESTRANE2"),
                         boardLiteralTestName);

}  // namespace

namespace {

// The end-point option is read at every creation but each context keeps the value it had at its
// first make-current: a later creation with the option changed leaves the current context's
// lines as they were.
struct EndPointsCase {
    const char* board;
    DWORD atStart;  // the option when the drawing context was made
    DWORD later;    // the option when another context was created afterwards
    int pixels;     // of a horizontal line five pixels long
};

void PrintTo(const EndPointsCase& c, std::ostream* os)
{
    *os << c.board << " " << c.atStart << " then " << c.later;
}

class EndPointsKept : public HostLines, public testing::WithParamInterface<EndPointsCase> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam().board,
                .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16},
                .options = {{"OpenGL.DrawLineEndPoints", GetParam().atStart}}};
    }
};

TEST_P(EndPointsKept, ByTheContextThatWasMadeWithThem)
{
    const EndPointsCase& c = GetParam();
    simSetRegistryValue(
        {kNtOptionKey, "OpenGL.DrawLineEndPoints", REG_DWORD, {uint8_t(c.later), 0, 0, 0}});
    ASSERT_NE(createContext(), nullptr);
    // State changes have the renderers chosen again, after the option changed.
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glColor3f(1, 1, 1);
    line(10.5f, 20.5f, 15.5f, 20.5f);
    EXPECT_EQ(litCount(backBuffer()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EndPointsKept,
    testing::Values(EndPointsCase{"K2+setup", 1, 0, 6}, EndPointsCase{"K2+setup", 0, 1, 5},
                    EndPointsCase{"K3+setup", 1, 0, 6}, EndPointsCase{"K2", 1, 0, 6}),
    [](const testing::TestParamInfo<EndPointsCase>& info) {
        return testNameOf(std::string(info.param.board) + "_" + std::to_string(info.param.atStart) +
                          "then" + std::to_string(info.param.later));
    });

}  // namespace

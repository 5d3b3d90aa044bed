// Antialiased polygons through the client on boards without a set-up engine: the walk in
// sub-scanlines that GL_POLYGON_SMOOTH and its hint choose, and the value chips that ignore it.
#include "kit/kit.h"

namespace {

class SmoothPolygons : public GLTest {
protected:
    AppSetup setup() const override { return {.board = board()}; }
    // Derived fixtures pick another chip by overriding this; setup() calls it virtually, so the
    // projection and the helpers are shared unchanged.
    virtual const char* board() const { return "K2"; }
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    // finish() comes first so that work still queued reaches the log before it is cleared;
    // otherwise it could be counted with the next triangle.
    static void freshLog()
    {
        finish();
        boardClearPrimitives();
    }
    // The render commands of areas, of any sub-scanline form.
    static std::vector<BoardPrimitive> areaWalks()
    {
        std::vector<BoardPrimitive> walks;
        // Bits 6 and 7 of the render command must read 1. The smooth 0x8140 and 0x8340 and the
        // plain 0x14041 all do, so one filter serves both fixtures.
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 7 && (p.value >> 6 & 3) == 1)
                walks.push_back(p);
        return walks;
    }
    static void triangle()
    {
        glBegin(GL_TRIANGLES);
        glVertex2f(0, 0);
        glVertex2f(8, 4);
        glVertex2f(0, 8);
        glEnd();
    }
};

TEST_F(SmoothPolygons, TheHintChoosesQuartersOrEighths)
{
    glEnable(GL_POLYGON_SMOOTH);
    // Start and step are in 16.16 pixels: 0x4000 is a quarter, and the walk begins half a step in,
    // at 0x2000. The middle vertex is at half height, so the upper half is 4 pixels high: 4 x 4 =
    // 16 sub-scanlines, or 4 x 8 = 32 in eighths.
    const struct {
        GLenum hint;
        uint32_t render, startY, step, upperCount;
    } cases[] = {
        {GL_DONT_CARE, 0x8140, 0x2000, 0x4000, 16},
        {GL_NICEST, 0x8340, 0x1000, 0x2000, 32},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hint);
        glHint(GL_POLYGON_SMOOTH_HINT, k.hint);
        freshLog();
        triangle();
        const std::vector<BoardPrimitive> walks = areaWalks();
        ASSERT_EQ(walks.size(), 1u);
        EXPECT_EQ(walks[0].value, k.render);
        EXPECT_EQ(walks[0].edge[4], k.startY);
        EXPECT_EQ(walks[0].edge[5], k.step);
        EXPECT_EQ(walks[0].edge[6], k.upperCount);
    }
}

class SmoothPolygonsOnAValueChip : public SmoothPolygons {
protected:
    const char* board() const override { return "VESTRANE"; }
};

TEST_F(SmoothPolygonsOnAValueChip, TheEnableIsIgnored)
{
    glEnable(GL_POLYGON_SMOOTH);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_SMOOTH));
    freshLog();
    triangle();
    const std::vector<BoardPrimitive> walks = areaWalks();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0].value, 0x14041u);
}

}  // namespace

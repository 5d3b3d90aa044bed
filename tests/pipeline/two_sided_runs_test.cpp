// The two-sided light model with lighting off: the renderers of a triangle batch still end a run
// where the facing changes, since they follow the light model's value by itself, and a back face
// still takes the front colour, since no back colour was lit.
#include <vector>

#include "kit/kit.h"

namespace {

// How a board shows one renderer call: chip type 6 opens each with its lead-in before the first
// slot packet; the shared core starts a new primitive for each.
enum class CallMark { LeadIn, PrimitiveStart };

struct TwoSidedCase {
    const char* board;
    CallMark mark;
    bool twoSided;
};

std::ostream& operator<<(std::ostream& os, const TwoSidedCase& c)
{
    return os << c.board << (c.twoSided ? " two-sided" : " one-sided");
}

class TwoSidedRuns : public GLTest, public testing::WithParamInterface<TwoSidedCase> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam().board, .pixelFormat = {.color = ColorForm::Rgb888}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        finish();
        simClearKernelLogs();
        boardClearPrimitives();
    }
    static size_t renderCalls()
    {
        const std::vector<uint32_t> w = submittedWords();
        size_t n = 0;
        for (size_t i = 0; i + 2 < w.size(); ++i) {
            if (GetParam().mark == CallMark::PrimitiveStart) {
                // The start of a list of triangles, then the header of the vertex-data packet.
                n += w[i] == 1769 && w[i + 1] == 0 && (w[i + 2] & 0xFFFF) == 0x06FD;
            } else {
                // The lead-in, then the first vertex's slot packet of a smooth RGB triangle.
                n += w[i] == 0x188 && w[i + 1] == 0 && w[i + 2] == 0x1CE08230;
            }
        }
        return n;
    }
};

uint32_t rgb(const BoardColor& c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

// Two smooth triangles of one batch, the first counter-clockwise (front), the second clockwise
// (back), each of one colour. One-sided they are one run; two-sided the facing ends the run.
TEST_P(TwoSidedRuns, TheFacingEndsARunUnlit)
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GetParam().twoSided ? GL_TRUE : GL_FALSE);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(4, 4);
    glVertex2f(28, 4);
    glVertex2f(16, 28);
    glColor3f(0, 1, 0);
    glVertex2f(36, 4);
    glVertex2f(48, 28);
    glVertex2f(60, 4);
    glEnd();
    finish();
    EXPECT_EQ(renderCalls(), GetParam().twoSided ? 2u : 1u);
    EXPECT_EQ(rgb(backBuffer().at(16, 10)), 0xFF0000u);
    EXPECT_EQ(rgb(backBuffer().at(48, 10)), 0x00FF00u);
}

INSTANTIATE_TEST_SUITE_P(Boards, TwoSidedRuns,
                         testing::Values(TwoSidedCase{"K3+setup", CallMark::LeadIn, false},
                                         TwoSidedCase{"K3+setup", CallMark::LeadIn, true},
                                         TwoSidedCase{"K4", CallMark::PrimitiveStart, false},
                                         TwoSidedCase{"K4", CallMark::PrimitiveStart, true},
                                         TwoSidedCase{"VESTRANE4", CallMark::PrimitiveStart, true},
                                         TwoSidedCase{"K5", CallMark::PrimitiveStart, true}),
                         [](const auto& info) {
                             return testNameOf(info.param.board) +
                                    (info.param.twoSided ? "_TwoSided" : "_OneSided");
                         });

}  // namespace

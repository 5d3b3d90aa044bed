// The 3DNow! transforms against their plain twins, where the processor has 3DNow! (the 32-bit tree
// runs this program on an emulated processor with 3DNow!): the same codes, window coordinates within the
// reciprocal estimate's error, and the general form's road for a zero clip w.
#include <cpuid.h>

#include <cmath>

#include "pipeline/batch_transforms.h"
#include "stages_fixture.h"

namespace {

// Runs each 3DNow! transform and its plain twin over the same records and compares what they leave
// behind, then tries the general form alone with a clip w of zero. The processor is asked first,
// and without 3DNow! the tests are skipped, since it could not execute the instructions. Both
// twins write to the one vertex buffer, so the first result is copied out before the records are
// loaded again.
bool processorHas3DNow()
{
    unsigned a, b, c, d;
    // Leaf 0x80000000 returns the highest extended leaf in a; the feature leaf may be read only if
    // that reaches 0x80000001.
    if (!__get_cpuid(0x80000000u, &a, &b, &c, &d) || a < 0x80000001u)
        return false;
    __get_cpuid(0x80000001u, &a, &b, &c, &d);
    return (d & (1u << 31)) != 0;
}

struct Twin {
    const char* name;
    BatchTransformProc estimate, exact;
    std::array<float, 16> matrix;
};

const Twin twins[] = {
    {"General",
     __glTransformBatchGeneral_3DNow,
     __glTransformBatchGeneral,
     {30, 2, 0.1f, 0.01f, -3, 29, 0.2f, 0.02f, 4, -5, 0.45f, -0.03f, 1, 2, 0.05f, 1}},
    {"GeneralNoClip",
     __glTransformBatchGeneralNoClip_3DNow,
     __glTransformBatchGeneralNoClip,
     {30, 2, 0.1f, 0.01f, -3, 29, 0.2f, 0.02f, 4, -5, 0.45f, -0.03f, 1, 2, 0.05f, 1}},
    {"Perspective",
     __glTransformBatchPerspective_3DNow,
     __glTransformBatchPerspective,
     {40, 0, 0, 0, 0, 40, 0, 0, 0, 0, -0.6f, -1, 0.5f, -0.3f, -1.1f, 2}},
};

class ThreeDNow : public StageTest, public testing::WithParamInterface<Twin> {};

TEST_P(ThreeDNow, AgreesWithThePlainFormWithinTheEstimate)
{
    if (!processorHas3DNow())
        GTEST_SKIP() << "no 3DNow! on this processor";
    const Twin& t = GetParam();
    setComposite(t.matrix);
    ctx->state.enables.depthTest = 1;
    // The third and fourth records lie far to the side, at x -3 and y 3, so nonzero clip codes are
    // compared as well.
    const std::vector<std::array<float, 4>> objects = {{0.1f, 0.2f, 0.3f, 1},
                                                       {-0.4f, 0.35f, -0.5f, 1},
                                                       {-3.0f, 0.1f, 0.2f, 1},
                                                       {0.2f, 3.0f, 0.1f, 1},
                                                       {0.3f, -0.2f, 0.4f, 1}};
    setObjects(0, objects);
    const uint32_t exactWord = t.exact(ctx, &ctx->state.matrices.compositeRecord);
    std::vector<VertexRecord> exact(v, v + objects.size());
    // Also clears has, so the bits compared below come from the second run alone.
    setObjects(0, objects);
    const uint32_t estimateWord = t.estimate(ctx, &ctx->state.matrices.compositeRecord);
    EXPECT_EQ(estimateWord, exactWord);
    for (size_t i = 0; i < objects.size(); ++i) {
        // The estimate is good to about 14 bits.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(v[i].window[k], exact[i].window[k],
                        1e-3 + 2e-4 * std::fabs(exact[i].window[k]))
                << "record " << i << " coordinate " << k;
        // A purely relative bound: an invW of 0.5 may be off by 1e-4.
        EXPECT_NEAR(v[i].invW, exact[i].invW, 2e-4 * std::fabs(exact[i].invW));
        EXPECT_EQ(v[i].clipCode, exact[i].clipCode);
        EXPECT_EQ(v[i].has, exact[i].has);
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, ThreeDNow, testing::ValuesIn(twins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, TheGeneral3DNowFormTakesOneForAZeroClipW)
{
    if (!processorHas3DNow())
        GTEST_SKIP() << "no 3DNow! on this processor";
    // Element 15 and the object z are both 0, so clip w is 0 and has no reciprocal.
    setComposite({32, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0.5f, -1, 0, 0, 0, 0});
    setObjects(0, {{0.5f, -0.25f, 0, 1}});
    __glTransformBatchGeneral_3DNow(ctx, &ctx->state.matrices.compositeRecord);
    // With 1 in place of the reciprocal, 0.5 * 32 stays 16 and -0.25 * 32 stays -8. The viewport
    // offset of 32 is not added, and the missing Window bit says that these are not window
    // coordinates.
    EXPECT_EQ(v[0].window[0], 16.0f);
    EXPECT_EQ(v[0].window[1], -8.0f);
    EXPECT_EQ(v[0].invW, 1.0f);
    EXPECT_EQ(v[0].has & VertexHas::Window, 0u);
    // Against a w of 0, x 16 is too far right and y -8 too low, one bit each; z is 0 and sets
    // none.
    EXPECT_EQ(v[0].clipCode, 0x06u);
}

}  // namespace

// Matrix classification and the transform procedures chosen for each kind: the bit-pattern
// tests, the processor forms, the point transforms against the full product, and the modelview
// inverse with the decision for object-space lighting.
#include <gtest/gtest.h>

#include <string>

#include "coproc/orbex_procs.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/sse_transforms.h"
#include "stand_ins.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

namespace {

// Wrapping the array lets a matrix be returned by value and stored in a test parameter. The layout
// is column-major: entries 12 to 14 hold the translation, and 3, 7, 11 and 15 the bottom row.
struct Matrix16 {
    float m[16];
};

// Each change is a flat index and its value; entries not named keep the identity's. {12, 3} gives
// a translation of 3 along x.
Matrix16 identityWith(std::initializer_list<std::pair<int, float>> changes)
{
    Matrix16 r;
    __glMakeIdentity(r.m);
    for (auto [i, v] : changes)
        r.m[i] = v;
    return r;
}

struct KindCase {
    const char* name;
    Matrix16 matrix;
    int32_t kind;
};

// Without this a failing case would be printed as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Classification : public testing::TestWithParam<KindCase> {};

TEST_P(Classification, FindsTheKind)
{
    EXPECT_EQ(__glClassifyMatrix(nullptr, GetParam().matrix.m), GetParam().kind);
}

using namespace MatrixKind;

// Negative zero has a different bit pattern from zero but must still count as zero. 0.99999994 is
// the float just below 1 and must not count as 1, so there is no tolerance. The rotation about z
// mixes only x and y (entries 1 and 4), while the one about x sets 6 and 9 and needs the wider
// Affine kind. The two frustums differ only in entry 8: 0.25 there turns Perspective into General.
// A w of 2 alone already rules out the affine kinds.
INSTANTIATE_TEST_SUITE_P(
    BitPatterns, Classification,
    testing::Values(
        KindCase{"identity", identityWith({}), Identity},
        KindCase{"identity_with_minus_zero", identityWith({{3, -0.0f}, {8, -0.0f}}), Identity},
        KindCase{"nearly_one_on_the_diagonal", identityWith({{0, 0.99999994f}}), ScaleTranslate},
        KindCase{"translation", identityWith({{12, 1}, {14, -2}}), ScaleTranslate},
        KindCase{"rotation_about_z", identityWith({{1, 0.5f}, {4, -0.5f}}), AffineXY},
        KindCase{"rotation_about_x", identityWith({{6, 0.5f}, {9, -0.5f}}), Affine},
        KindCase{"w_of_two", identityWith({{15, 2}}), Perspective},
        KindCase{"symmetric_frustum", identityWith({{10, -1.5f}, {11, -1}, {14, -2}, {15, 0}}),
                 Perspective},
        KindCase{"asymmetric_frustum",
                 identityWith({{8, 0.25f}, {10, -1.5f}, {11, -1}, {14, -2}, {15, 0}}), General},
        KindCase{"diagonal_with_projective_w", identityWith({{11, -1}, {15, 0}, {10, 3}}),
                 Perspective},
        KindCase{"projective_without_translation", identityWith({{1, 0.5f}, {3, 0.25f}}),
                 NoTranslate},
        KindCase{"kind_six", identityWith({{1, 2}, {3, 0.5f}, {5, 0}, {10, 3}, {12, 1}, {14, 1}}),
                 Kind6},
        KindCase{"general", identityWith({{1, 2}, {3, 0.5f}, {12, 1}}), General}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

struct PickCase {
    const char* name;
    int32_t kind;
    ProcessorSwitches cpu;
    BatchTransformProc clip, noClip;
    uint16_t isAffine;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class ProcedureChoice : public testing::TestWithParam<PickCase> {
protected:
    // The switches outlive a test, so they are put back; otherwise the next one would choose
    // procedures for this case's processor.
    void TearDown() override { setSwitches({}); }
};

TEST_P(ProcedureChoice, InstallsTheFormForTheKindAndTheProcessor)
{
    const PickCase& c = GetParam();
    setSwitches(c.cpu);
    // Zeroed, so a procedure that is not installed stays null and fails the comparison. The matrix
    // is all zeros as well: the kind passed in makes the choice, not the entries.
    MatrixRecord record{};
    __glPickMatrixProcs(nullptr, &record, c.kind);
    EXPECT_EQ(record.batchTransformClip, c.clip);
    EXPECT_EQ(record.batchTransformNoClip, c.noClip);
    EXPECT_EQ(record.isAffine, c.isAffine);
}

// The first switch stands for 3DNow and the second for SSE; the cases further down also use a
// third for the coprocessor and a fourth that turns object-space lighting off.
constexpr ProcessorSwitches plain{}, both{true, true}, sseOnly{false, true}, amdOnly{true, false};

// With both extensions present neither wins throughout: General and Perspective take 3DNow for the
// clipping form, while Affine takes SSE. Some kinds have no special form and fall back, so Affine
// with 3DNow alone gets the plain procedures, and Identity with SSE uses the General SSE form when
// not clipping. isAffine is 1 for the Identity, ScaleTranslate and Affine cases and 0 for the
// others.
INSTANTIATE_TEST_SUITE_P(
    Processors, ProcedureChoice,
    testing::Values(
        PickCase{"general_plain", General, plain, __glTransformBatchGeneral,
                 __glTransformBatchGeneralNoClip, 0},
        PickCase{"general_both", General, both, __glTransformBatchGeneral_3DNow,
                 __glTransformBatchGeneralNoClip_3DNow, 0},
        PickCase{"general_sse", General, sseOnly, __glTransformBatchGeneral_SSE,
                 __glTransformBatchGeneralNoClip_SSE, 0},
        PickCase{"affine_both", Affine, both, __glTransformBatchAffine_SSE,
                 __glTransformBatchAffineNoClip, 1},
        PickCase{"affine_3dnow", Affine, amdOnly, __glTransformBatchAffine,
                 __glTransformBatchAffineNoClip, 1},
        PickCase{"identity_sse", Identity, sseOnly, __glTransformBatchIdentity,
                 __glTransformBatchGeneralNoClip_SSE, 1},
        PickCase{"perspective_both", Perspective, both, __glTransformBatchPerspective_3DNow,
                 __glTransformBatchPerspectiveNoClip, 0},
        PickCase{"perspective_sse", Perspective, sseOnly, __glTransformBatchPerspective_SSE,
                 __glTransformBatchPerspectiveNoClip, 0},
        PickCase{"scale_translate_both", ScaleTranslate, both, __glTransformBatchScaleTranslate,
                 __glTransformBatchScaleTranslateNoClip, 1},
        PickCase{"no_translate_plain", NoTranslate, plain, __glTransformBatchGeneral,
                 __glTransformBatchGeneralNoClip, 0}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Both kinds go through the same record, so the second pick must replace the procedure left by the
// first.
TEST(ProcedureChoice, NormalsSkipThePlaneTermOnlyForTheKindWithoutTranslation)
{
    MatrixRecord record{};
    __glPickMatrixProcs(nullptr, &record, NoTranslate);
    EXPECT_EQ(record.normalTransform, __glTransformNormals3x3);
    __glPickMatrixProcs(nullptr, &record, Affine);
    EXPECT_EQ(record.normalTransform, __glTransformNormals);
}

// An identity on a processor with both extensions is the strongest test: the usual choice would
// set isAffine to 1, yet here the plain General forms and 0 are expected.
TEST(ProcedureChoice, TheCoprocessorGetsTheGeneralFormsWhateverTheMatrix)
{
    setSwitches(both);
    MatrixRecord record{};
    __glMakeIdentity(record.matrix);
    __ZIRCAOrbexAnalyzeMatrix(nullptr, &record);
    EXPECT_EQ(record.batchTransformClip, __glTransformBatchGeneral);
    EXPECT_EQ(record.batchTransformNoClip, __glTransformBatchGeneralNoClip);
    EXPECT_EQ(record.pointTransform4, __glTransformPoint4General);
    EXPECT_EQ(record.isAffine, 0);
    // A plain TEST does not run the fixture's TearDown, so the switches are restored by hand.
    setSwitches({});
}

// Each kind's point transforms must agree with the full product wherever the kind's zeros hold.
TEST_P(Classification, PointTransformsAgreeWithTheFullProduct)
{
    MatrixRecord record{};
    __glCopyMatrix(GetParam().matrix.m, record.matrix);
    // Classifies the copied matrix and installs the matching procedures in one call, so a wrong
    // kind shows up here as a wrong product.
    __glAnalyzeMatrix(nullptr, &record);
    const float* m = record.matrix;
    const float points[3][4] = {
        {1.5f, -2.0f, 0.75f, 1.0f}, {-3.0f, 0.5f, 2.0f, 2.0f}, {0.25f, 4.0f, -1.0f, -0.5f}};
    for (const auto& p : points) {
        for (int n : {2, 3, 4}) {
            // Coordinates that are not given count as z = 0 and w = 1.
            const double x = p[0], y = p[1], z = n > 2 ? p[2] : 0.0, w = n > 3 ? p[3] : 1.0;
            float out[4];
            PointTransformProc proc = n == 2   ? record.pointTransform2
                                      : n == 3 ? record.pointTransform3
                                               : record.pointTransform4;
            // The whole point is passed for every n, so the two-coordinate form must ignore the z
            // of 0.75 in the first point, and the three-coordinate form the w of 2 in the second.
            proc(out, p, &record);
            for (int r = 0; r < 4; ++r) {
                // The reference product is computed in double, which keeps its own rounding well
                // below the tolerance.
                const double want = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
                EXPECT_NEAR(out[r], want, 1e-5) << n << " coordinates, row " << r;
            }
        }
    }
}

TEST(TransformByTranspose, MultipliesByTheTransposedMatrix)
{
    // The entries are not symmetric, so a mix-up of rows and columns shows: the first result is 1
    // + 4 + 0 + 28 = 33, where the untransposed product would give 1 + 6 + 0 + 20 = 27. Small
    // whole numbers are exact in float, which allows EXPECT_EQ.
    const Matrix16 a = identityWith({{1, 2}, {4, 3}, {12, 5}, {3, 7}});
    const float v[4] = {1, 2, 3, 4};
    float out[4];
    __glTransformByTranspose(out, v, a.m);
    // Row c of the transpose is column c of a.
    EXPECT_EQ(out[0], 1 * 1 + 2 * 2 + 3 * 0 + 4 * 7);
    EXPECT_EQ(out[1], 1 * 3 + 2 * 1);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 1 * 5 + 4 * 1);
}

struct LightingCase {
    const char* name;
    Matrix16 modelview;
    ProcessorSwitches cpu;
    uint8_t modelSpaceLighting;
};

void PrintTo(const LightingCase& c, std::ostream* os) { *os << c.name; }

class ModelviewInverse : public testing::TestWithParam<LightingCase> {};

// Entry 12 adds a translation of 3 along x, so the inverse has more than its diagonal to get
// right.
Matrix16 scaled(float x, float y, float z)
{
    return identityWith({{0, x}, {5, y}, {10, z}, {12, 3}});
}

TEST_P(ModelviewInverse, DecidesObjectSpaceLighting)
{
    const LightingCase& c = GetParam();
    MatrixContext ctx;
    // Set before __glMatrixChanged, because the decision depends on the processor as well as on
    // the matrix.
    setSwitches(c.cpu);
    MatrixEntry* e = ctx.m().currentModelview;
    __glCopyMatrix(c.modelview.m, e->matrix.matrix);
    e->inverseState = InverseState::Stale;
    __glMatrixChanged(ctx.get());
    EXPECT_EQ(e->inverseState, InverseState::Valid);
    EXPECT_EQ(e->modelSpaceLighting, c.modelSpaceLighting);
    // The setup must run exactly once when the flag is set and not at all when it is clear, so the
    // flag doubles as the expected count.
    EXPECT_EQ(standIns.modelSpaceLightingSetups, c.modelSpaceLighting);

    // The record holds the inverse transposed: its transpose times the matrix is the identity.
    float inverse[16], prod[16];
    __glTransposeMatrix(e->inverseTranspose.matrix, inverse);
    __glMultMatrix(c.modelview.m, inverse, prod);
    // Indexes 0, 5, 10 and 15 are the diagonal, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(prod[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
}

// The one percent fits squared lengths: 2.009 squared is about 4.036, within one percent of 4,
// while 2.01 squared is 4.0401, just beyond. The rotation keeps unit columns, as 0.64 + 0.36 = 1.
// The shear's first two columns have a dot product of 0.5, so they are not perpendicular. A
// bottom-row entry of 2e-6 is enough to refuse. The last three cases share one acceptable matrix:
// it needs an extension or the coprocessor, and the fourth switch overrides both extensions.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ModelviewInverse,
    testing::Values(
        LightingCase{"uniform_scale", scaled(2, 2, 2), sseOnly, 1},
        LightingCase{"scale_within_one_percent", scaled(2, 2, 2.009f), sseOnly, 1},
        LightingCase{"scale_beyond_one_percent", scaled(2, 2, 2.01f), sseOnly, 0},
        LightingCase{"rotation",
                     identityWith({{1, 0.6f}, {2, 0}, {4, -0.6f}, {0, 0.8f}, {5, 0.8f}}), amdOnly,
                     1},
        LightingCase{"shear", identityWith({{4, 0.5f}}), sseOnly, 0},
        LightingCase{"projective_row", identityWith({{3, 2e-6f}}), sseOnly, 0},
        LightingCase{"plain_processor", scaled(2, 2, 2), plain, 0},
        LightingCase{"coprocessor", scaled(2, 2, 2), ProcessorSwitches{false, false, true}, 1},
        LightingCase{"switched_off", scaled(2, 2, 2), ProcessorSwitches{true, true, false, true},
                     0}),
    [](const testing::TestParamInfo<LightingCase>& info) { return std::string(info.param.name); });

// The mark is trusted without looking at the entries. Code that changes a matrix must therefore
// replace StaleIdentity with Stale, or the identity is kept as the inverse of something else, as
// happens here on purpose.
TEST(ModelviewInverse, AnIdentityMarkedByTheResetNeedsNoInversion)
{
    MatrixContext ctx;
    MatrixEntry* e = ctx.m().currentModelview;
    // A matrix that is not the identity: the mark alone decides.
    __glCopyMatrix(scaled(2, 2, 2).m, e->matrix.matrix);
    e->inverseState = InverseState::StaleIdentity;
    __glMatrixChanged(ctx.get());
    // The entries are compared exactly because they are set, not computed.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(e->inverseTranspose.matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

// The uniform scale sets the flag and leads to one balance check; the scale by 1, 2 and 3 clears
// it and leads to one disarm. The test sets no mark before either call, so the second matrix must
// be examined although the first call has already handled this entry.
TEST(ModelviewInverse, TheCoprocessorBalanceFollowsTheFlag)
{
    MatrixContext ctx;
    setSwitches(ProcessorSwitches{false, false, true});
    MatrixEntry* e = ctx.m().currentModelview;
    __glCopyMatrix(scaled(2, 2, 2).m, e->matrix.matrix);
    __glMatrixChanged(ctx.get());
    EXPECT_EQ(standIns.balanceChecks, 1);
    __glCopyMatrix(scaled(1, 2, 3).m, e->matrix.matrix);
    __glMatrixChanged(ctx.get());
    EXPECT_EQ(standIns.balanceDisarms, 1);
}

}  // namespace

// The matrix and vector maths: products and steps in GL's column-vector sense, the inverses and
// the rule that picks one, the determinant, the rotation builder and the table-driven reciprocal
// square root behind every normalisation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "context/state_matrix.h"
#include "state/matrix_math.h"

namespace {

// Each test runs one matrix routine and compares the result with a reference reached another way:
// a full product, a column-vector transform, the identity or numbers worked by hand. A matrix
// travels by value as sixteen floats in column order, so row r of column c is element 4 * c + r.
// The small builders wrap the library's constructors, and product() and apply() fix the order of
// factors that the other checks rely on. Anything that normalises a vector needs the reciprocal
// square root table first, which rotation() and the Rsqrt fixture build.
struct Mat {
    float m[16];
};

Mat of(const float* p)
{
    Mat r;
    __glCopyMatrix(p, r.m);
    return r;
}

Mat identity()
{
    Mat r;
    __glMakeIdentity(r.m);
    return r;
}

// b x a: a vertex goes through a first.
Mat product(const Mat& b, const Mat& a)
{
    Mat r;
    // The library takes the matrix applied first as its first argument, so the factors swap places
    // against the written order b x a.
    __glMultMatrix(a.m, b.m, r.m);
    return r;
}

Mat translation(float x, float y, float z)
{
    Mat r;
    __glMakeTranslationMatrix(r.m, x, y, z);
    return r;
}

Mat scaling(float x, float y, float z)
{
    Mat r;
    __glMakeScaleMatrix(r.m, x, y, z);
    return r;
}

Mat rotation(float angle, float x, float y, float z)
{
    __glBuildRsqrtTable();  // the axis is normalised through the table
    Mat r;
    // The builder gets no context, so the callers of this helper need none either.
    __glMakeRotationMatrix(nullptr, r.m, angle, x, y, z);
    return r;
}

Mat inverseOf(const Mat& a)
{
    Mat r;
    __glInvertMatrix(a.m, r.m);
    return r;
}

void expectNear(const Mat& got, const Mat& want, float tol, const std::string& what)
{
    // A tolerance of 0 asks for equal values, though -0.0 still passes for 0.0; tests that care
    // about the sign of zero compare bits instead.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], tol) << what << ", element " << i;
}

// Column-vector product with a 4-vector.
void apply(const Mat& a, const double v[4], double out[4])
{
    // The sums run in double, so the reference adds next to no rounding of its own to the float
    // matrix under test.
    for (int r = 0; r < 4; ++r)
        out[r] = a.m[r] * v[0] + a.m[4 + r] * v[1] + a.m[8 + r] * v[2] + a.m[12 + r] * v[3];
}

TEST(MatrixProducts, TheProductTransformsByTheFirstArgumentFirst)
{
    const Mat a = translation(1, 2, 3), b = scaling(2, 3, 4);
    Mat dst;
    __glMultMatrix(a.m, b.m, dst.m);
    // This vector tells the two orders apart: scaling first would give (2, 3, 4) and then (3, 5,
    // 7), not (4, 9, 16).
    const double v[4] = {1, 1, 1, 1};
    double out[4];
    apply(dst, v, out);
    // Translated to (2, 3, 4), then scaled.
    EXPECT_EQ(out[0], 4.0);
    EXPECT_EQ(out[1], 9.0);
    EXPECT_EQ(out[2], 16.0);
    EXPECT_EQ(out[3], 1.0);

    // The destination is also the second factor here, so the routine must not read an element of b
    // after overwriting it.
    Mat inPlace = b;
    __glMultMatrixInPlace(a.m, inPlace.m, inPlace.m);
    expectNear(inPlace, dst, 0.0f, "in place over b");
}

// A matrix with every element in use, so that no term of a step can be skipped unnoticed.
Mat projective()
{
    Mat g;
    const float values[16] = {1.5f,  0.25f, -0.5f, 0.125f, 0.75f, 2.0f,  0.5f, -0.25f,
                              -1.0f, 0.5f,  1.25f, 0.375f, 3.0f,  -2.0f, 1.0f, 1.5f};
    for (int i = 0; i < 16; ++i)
        g.m[i] = values[i];
    return g;
}

TEST(MatrixProducts, TranslateScaleAndRotateStepsEqualTheProductWithTheirMatrix)
{
    MatrixRecord rec{};
    const Mat g = projective();
    const Mat r = rotation(30, 1, 2, 3);

    // Each step writes its result back into the record it reads, so g is loaded again before every
    // step.
    __glCopyMatrix(g.m, rec.matrix);
    __glTranslateMatrix(&rec, &rec, 2, -3, 0.5f);
    // The step multiplies on the right, so only the last column changes. Element 12 becomes 1.5 *
    // 2 + 0.75 * -3 - 1 * 0.5 + 3 = 3.25, and element 15 in the bottom row becomes 2.6875.
    expectNear(of(rec.matrix), product(g, translation(2, -3, 0.5f)), 1e-5f, "translate");

    __glCopyMatrix(g.m, rec.matrix);
    __glScaleMatrix(&rec, &rec, 2, -3, 0.5f);
    expectNear(of(rec.matrix), product(g, scaling(2, -3, 0.5f)), 1e-5f, "scale");

    __glCopyMatrix(g.m, rec.matrix);
    __glRotateMatrix(r.m, &rec, &rec);
    expectNear(of(rec.matrix), product(g, r), 1e-5f, "rotate");
}

TEST(MatrixProducts, AffineStepsKeepTheBottomRowWithoutComputingIt)
{
    MatrixRecord rec{};
    const Mat t = product(translation(1, 2, 3), rotation(40, 0, 1, 0));
    __glCopyMatrix(t.m, rec.matrix);
    rec.matrix[15] = 7.0f;  // an affine record never reads its bottom row
    rec.isAffine = 1;
    __glTranslateMatrix(&rec, &rec, 1, 1, 1);
    EXPECT_EQ(rec.matrix[15], 7.0f);
    rec.matrix[3] = -0.0f;
    __glScaleMatrix(&rec, &rec, 2, 2, 2);
    // Scaling -0.0 by 2 would leave -0.0, so a bit pattern of 0 shows that the step stored a plain
    // zero. A float comparison could not tell the two apart.
    EXPECT_EQ(std::bit_cast<uint32_t>(rec.matrix[3]), 0u);
}

struct InverseCase {
    const char* name;
    Mat matrix;
};

// googletest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

Mat shear()
{
    Mat s = identity();
    // Element 4 is row 0 of column 1. A rule that looked at the diagonal alone would take this
    // matrix for a uniform scale; its true inverse has -0.5 here.
    s.m[4] = 0.5f;  // x += y / 2: the diagonal is 1, 1, 1
    return s;
}

Mat unevenAxisSwap()
{
    // x' = 4z, y' = 2x, z' = 3y: the diagonal is 0, 0, 0, the columns differ in length.
    Mat s = translation(1, -2, 5);
    // The columns become (0, 2, 0), (0, 0, 3) and (4, 0, 0), of lengths 2, 3 and 4, so a transpose
    // with one common factor does not invert the matrix.
    s.m[0] = 0, s.m[1] = 2, s.m[2] = 0;
    s.m[4] = 0, s.m[5] = 0, s.m[6] = 3;
    s.m[8] = 4, s.m[9] = 0, s.m[10] = 0;
    return s;
}

Mat frustum()
{
    Mat f = identity();
    f.m[0] = 1.2f, f.m[5] = 1.6f, f.m[8] = 0.2f, f.m[9] = -0.1f;
    // Elements 11 and 15 make the bottom row (0, 0, -1, 0), so w' = -z and the matrix cannot pass
    // for affine.
    f.m[10] = -1.02f, f.m[11] = -1.0f, f.m[14] = -0.202f, f.m[15] = 0.0f;
    return f;
}

class Inverse : public testing::TestWithParam<InverseCase> {};

TEST_P(Inverse, TimesTheMatrixGivesTheIdentity)
{
    const Mat& a = GetParam().matrix;
    // Checking one side is enough: for square matrices, a times x being the identity makes x the
    // inverse on both sides.
    expectNear(product(a, inverseOf(a)), identity(), 2e-5f, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, Inverse,
    testing::Values(InverseCase{"uniform_scale_and_rotation",
                                product(translation(4, 5, 6),
                                        product(rotation(33, 1, 1, 0), scaling(3, 3, 3)))},
                    InverseCase{"shear_with_equal_diagonal", shear()},
                    InverseCase{"unevenly_scaled_axis_swap", unevenAxisSwap()},
                    InverseCase{"uneven_scale", product(translation(1, 0, 0), scaling(2, 3, 4))},
                    InverseCase{"perspective", frustum()}, InverseCase{"projective", projective()},
                    InverseCase{"bottom_row_minus_one",
                                [] {
                                    Mat m = translation(1, 2, 3);
                                    // With w' = -w this matrix is its own inverse. An affine
                                    // shortcut that took the corner for 1 would give -1, -2, -3 in
                                    // the last column instead of 1, 2, 3.
                                    m.m[15] = -1.0f;
                                    return m;
                                }()}),
    [](const testing::TestParamInfo<InverseCase>& info) { return std::string(info.param.name); });

TEST(Inverse, UniformScaleWithTranslationInvertsExactly)
{
    const Mat inv = inverseOf(product(translation(1, 2, 3), scaling(2, 2, 2)));
    Mat want = scaling(0.5f, 0.5f, 0.5f);
    // From x' = 2x + 1 follows x = 0.5x' - 0.5, and likewise for y and z. Powers of two make every
    // step exact, hence the tolerance of 0.
    want.m[12] = -0.5f, want.m[13] = -1.0f, want.m[14] = -1.5f;
    expectNear(inv, want, 0.0f, "uniform scale by 2");
}

TEST(Inverse, SingularAffineMatricesGiveTheIdentity)
{
    expectNear(inverseOf(scaling(0, 0, 0)), identity(), 0.0f, "scale by 0");
    Mat flat = translation(1, 2, 3);
    flat.m[10] = 0.0f;  // z collapses
    expectNear(inverseOf(flat), identity(), 0.0f, "flat");
}

TEST(Inverse, MinusZeroCountsAsZeroButMinusOneIsNotOne)
{
    Mat flat = translation(1, 2, 3);
    flat.m[10] = 0.0f;
    // The bits of -0.0 differ from those of 0.0, yet the bottom row must still count as (0, 0, 0,
    // 1), so the singular affine rule applies and gives the identity.
    flat.m[3] = -0.0f;
    expectNear(inverseOf(flat), identity(), 0.0f, "affine with -0.0");
    flat.m[3] = 0.0f;
    flat.m[15] = -1.0f;  // no longer affine: the adjugate of a singular matrix
    const Mat inv = inverseOf(flat);
    Mat adj;
    __glInvertMatrixGeneral(flat.m, adj.m);
    expectNear(inv, adj, 0.0f, "projective");
    // Column 2 is all zeros, so the minor behind element 0 vanishes. The adjugate therefore holds
    // 0 there, where the identity would hold 1.
    EXPECT_NE(inv.m[0], 1.0f);
}

TEST(Inverse, NearlySingularProjectiveMatrixGivesItsUnscaledAdjugate)
{
    Mat small = scaling(1e-3f, 1e-3f, 1e-3f);
    // One nonzero element in the bottom row makes the matrix projective, while it stays
    // triangular: the determinant is still 1e-3 cubed, or 1e-9.
    small.m[3] = 1e-3f;
    const double det = __glDeterminant(small.m);
    EXPECT_NEAR(det, 1e-9, 1e-12);
    Mat adj;
    __glInvertMatrixGeneral(small.m, adj.m);
    expectNear(inverseOf(small), adj, 0.0f, "unscaled");
    const Mat prod = product(small, adj);
    // A matrix times its adjugate is the determinant times the identity, so elements 0, 5, 10 and
    // 15 hold about 1e-9 rather than 1.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(prod.m[i], i % 5 == 0 ? det : 0.0, 1e-15) << i;
}

TEST(Determinant, IsTheProductOfTheTriangularFactorsDiagonals)
{
    Mat lower = identity(), upper = identity();
    lower.m[1] = 0.5f, lower.m[2] = -2.0f, lower.m[3] = 1.0f;
    lower.m[6] = 3.0f, lower.m[7] = -1.0f, lower.m[11] = 0.25f;
    const float diag[4] = {2.0f, -1.0f, 3.0f, 0.5f};
    for (int i = 0; i < 4; ++i)
        upper.m[5 * i] = diag[i];
    // The lower factor has ones on its diagonal, so the determinant of the product is that of the
    // upper one: 2 * -1 * 3 * 0.5 = -3.
    upper.m[4] = 1.0f, upper.m[8] = -1.0f, upper.m[9] = 2.0f, upper.m[12] = 0.5f, upper.m[14] = 4;
    const Mat a = product(lower, upper);
    EXPECT_NEAR(__glDeterminant(a.m), -3.0, 1e-6);
    EXPECT_EQ(__glDeterminant(scaling(2, 3, 4).m), 24.0);
}

TEST(RotationMatrix, TurnsAboutTheNormalisedAxis)
{
    // The axis has length 2 on purpose: used without normalising, it would double the sine term
    // and send x to (0, 2, 0).
    const Mat r = rotation(90, 0, 0, 2);
    const double v[4] = {1, 0, 0, 1};
    double out[4];
    apply(r, v, out);
    EXPECT_NEAR(out[0], 0.0, 1e-6);
    EXPECT_NEAR(out[1], 1.0, 2e-5);  // the axis goes through the table and one Newton step
    EXPECT_EQ(out[2], 0.0);
}

TEST(RotationMatrix, AZeroAxisLeavesTheCosineOnTheDiagonal)
{
    // With x, y and z all 0 every axis term drops out, which leaves cos 60 = 0.5 on the diagonal
    // and zeros beside it.
    const Mat r = rotation(60, 0, 0, 0);
    for (int i : {0, 5, 10})
        EXPECT_NEAR(r.m[i], 0.5f, 1e-6f) << i;
    for (int i : {1, 2, 4, 6, 8, 9})
        EXPECT_EQ(r.m[i], 0.0f) << i;
    EXPECT_EQ(r.m[15], 1.0f);
}

class Rsqrt : public testing::Test {
protected:
    void SetUp() override { __glBuildRsqrtTable(); }
};

TEST_F(Rsqrt, OneNewtonStepBringsTheTableEstimateToFiveDigits)
{
    // Without the refinement the eight table bits leave errors near 4e-3.
    EXPECT_EQ(RsqrtTable[256], 255);
    // From 1e-30 up to 1e30 by factors of 1.37: 1.37^439 passes 1e60.
    for (int k = 0; k < 439; ++k) {
        const double x = 1e-30 * std::pow(1.37, k);
        const float xf = static_cast<float>(x);
        // Multiplying by the square root turns the check into one of relative error, so one bound
        // serves all sizes. The reference uses the rounded xf, which keeps the conversion to float
        // out of the error.
        EXPECT_NEAR(__glFastRsqrt(xf) * std::sqrt(static_cast<double>(xf)), 1.0, 1e-5) << x;
    }
    EXPECT_NEAR(__glFastRsqrt(1.0f), 1.0f, 1e-5f);
}

TEST_F(Rsqrt, NormalisationSkipsTheZeroAndTheUnitVectors)
{
    // The 9s show up if a routine returns early without writing its output.
    float out[3] = {9, 9, 9};
    const float zero[3] = {0, 0, 0};
    __glNormalize(zero, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(__glNormalizeReturnScale(zero, out), 0.0f);

    // The squared length of (0.6f, 0.8f, 0) rounds to exactly 1.0f: returned bit for bit.
    const float unit[3] = {0.6f, 0.8f, 0.0f};
    __glNormalize(unit, out);
    EXPECT_EQ(std::bit_cast<uint32_t>(out[0]), std::bit_cast<uint32_t>(0.6f));
    EXPECT_EQ(std::bit_cast<uint32_t>(out[1]), std::bit_cast<uint32_t>(0.8f));
    EXPECT_EQ(__glNormalizeReturnScale(unit, out), 1.0f);

    const float v[3] = {0, 30, 40};
    // The length is 50, so the returned scale is 1 / 50 = 0.02 and 30 becomes 0.6.
    EXPECT_NEAR(__glNormalizeReturnScale(v, out), 0.02f, 1e-7f);
    EXPECT_NEAR(out[1], 0.6f, 1e-5f);
    EXPECT_NEAR(out[2], 0.8f, 1e-5f);
}

TEST_F(Rsqrt, TheAbsoluteFormMakesTheCallersVectorNonNegative)
{
    float in[3] = {-3, 4, 0};
    float out[3];
    // The input is not const: the routine stores the absolute values back into it before the
    // caller sees it again, so -3 reads as 3 afterwards.
    __glNormalizeAbs(in, out);
    EXPECT_EQ(in[0], 3.0f);
    EXPECT_EQ(in[1], 4.0f);
    EXPECT_NEAR(out[0], 0.6f, 1e-5f);
    EXPECT_NEAR(out[1], 0.8f, 1e-5f);
    EXPECT_EQ(out[2], 0.0f);
}

TEST_F(Rsqrt, TheHalfVectorLiesBetweenTheDirectionAndTheViewer)
{
    float out[3], half[3];
    const float x[3] = {2, 0, 0};
    // The viewer lies along (0, 0, 1). The unit direction (1, 0, 0) plus that is (1, 0, 1), which
    // normalises to 0.7071 in x and z. A zero direction leaves the viewer's own vector.
    __glNormalizeWithHalfVector(x, out, half);
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(half[0], 0.70710678f, 1e-5f);
    EXPECT_EQ(half[1], 0.0f);
    EXPECT_NEAR(half[2], 0.70710678f, 1e-5f);

    const float zero[3] = {0, 0, 0};
    __glNormalizeWithHalfVector(zero, out, half);
    EXPECT_EQ(half[2], 1.0f);
    EXPECT_EQ(half[0], 0.0f);

    const float away[3] = {0, 0, -1};  // opposite the viewer: no half vector
    __glNormalizeWithHalfVector(away, out, half);
    EXPECT_EQ(half[0], 0.0f);
    EXPECT_EQ(half[1], 0.0f);
    EXPECT_EQ(half[2], 0.0f);
}

}  // namespace

// Matrix classification and the choice of transform procedures. The classification is a chain of
// bit-pattern tests, cheap enough for every matrix change, so that no per-vertex code ever tests
// the matrix.
#include "state/matrix.h"

#include <bit>
#include <initializer_list>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_procs.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/sse_transforms.h"
#include "platform/float_bits.h"
#include "state/lighting.h"
#include "state/matrix_math.h"

namespace {

// Sorts matrices into kinds by their zero and unit elements and installs the matching row of
// transform procedures in the matrix record, swapping in 3DNow! or SSE batch forms where the
// processor has them. A modelview change also rebuilds the inverse transpose, sends it through the
// same analysis by way of the context's procedure pointer, and then decides whether lighting may
// run in object space. Matrices are column-major: m[12..14] is the translation, and m[3], m[7],
// m[11], m[15] form the bottom row. The point transforms compute in double and round once, when
// the result is stored.
float f32(double v) { return static_cast<float>(v); }

template <typename... F>
bool allZero(const float* m, F... index)
{
    return (isZeroBits(m[index]) && ...);
}

// The rows are filled by position, so the order of these members must match the order in every row
// of kindProcs.
struct KindProcs {
    PointTransformProc point2, point3, point4;
    BatchTransformProc clip, noClip, batch4D;
    NormalTransformProc normals;
    uint16_t isAffine;
};

// One row per kind; kinds 5 and 7 never come out of the classification.
constexpr KindProcs generalRow = {__glTransformPoint2General,
                                  __glTransformPoint3General,
                                  __glTransformPoint4General,
                                  __glTransformBatchGeneral,
                                  __glTransformBatchGeneralNoClip,
                                  __glTransformBatch4DGeneral,
                                  __glTransformNormals,
                                  0};

// Indexed directly by the MatrixKind value, so a row may not move. Rows 5 and 7 hold the general
// procedures to keep the later kinds at their index.
constexpr KindProcs kindProcs[10] = {
    generalRow,
    {__glTransformPoint2Affine, __glTransformPoint3Affine, __glTransformPoint4Affine,
     __glTransformBatchAffine, __glTransformBatchAffineNoClip, __glTransformBatch4DAffine,
     __glTransformNormals, 1},
    {__glTransformPoint2AffineXY, __glTransformPoint3AffineXY, __glTransformPoint4AffineXY,
     __glTransformBatchAffineXY, __glTransformBatchAffineXYNoClip, __glTransformBatch4DAffineXY,
     __glTransformNormals, 1},
    {__glTransformPoint2ScaleTranslate, __glTransformPoint3ScaleTranslate,
     __glTransformPoint4ScaleTranslate, __glTransformBatchScaleTranslate,
     __glTransformBatchScaleTranslateNoClip, __glTransformBatch4DScaleTranslate,
     __glTransformNormals, 1},
    {__glTransformPoint2Identity, __glTransformPoint3Identity, __glTransformPoint4Identity,
     __glTransformBatchIdentity, __glTransformBatchGeneralNoClip, __glTransformBatch4DIdentity,
     __glTransformNormals, 1},
    generalRow,
    {__glTransformPoint2Kind6, __glTransformPoint3Kind6, __glTransformPoint4Kind6,
     __glTransformBatchGeneral, __glTransformBatchGeneralNoClip, __glTransformBatch4DGeneral,
     __glTransformNormals, 0},
    generalRow,
    {__glTransformPoint2General, __glTransformPoint3General, __glTransformPoint4General,
     __glTransformBatchPerspective, __glTransformBatchPerspectiveNoClip,
     __glTransformBatch4DGeneral, __glTransformNormals, 0},
    {__glTransformPoint2General, __glTransformPoint3General, __glTransformPoint4NoTranslate,
     __glTransformBatchGeneral, __glTransformBatchGeneralNoClip, __glTransformBatch4DGeneral,
     __glTransformNormals3x3, 0},
};

struct Substitution {
    BatchTransformProc from, to;
};

// The 3DNow! forms go in first, so that on a processor with both they win where they exist.
constexpr Substitution with3DNow[] = {
    {__glTransformBatchGeneralNoClip, __glTransformBatchGeneralNoClip_3DNow},
    {__glTransformBatchGeneral, __glTransformBatchGeneral_3DNow},
    {__glTransformBatchPerspective, __glTransformBatchPerspective_3DNow},
};
// The affine entry has no 3DNow! counterpart, so a processor with both sets takes the SSE form for
// affine clipping and the 3DNow! form for the other three.
constexpr Substitution withSSE[] = {
    {__glTransformBatchGeneralNoClip, __glTransformBatchGeneralNoClip_SSE},
    {__glTransformBatchGeneral, __glTransformBatchGeneral_SSE},
    {__glTransformBatchAffine, __glTransformBatchAffine_SSE},
    {__glTransformBatchPerspective, __glTransformBatchPerspective_SSE},
};

// Replaces the slot at most once per table, and leaves it alone when its procedure isn't listed.
// After a 3DNow! replacement the slot matches no `from` of the SSE table, which is why the first
// table applied wins.
template <size_t N>
void substitute(BatchTransformProc& slot, const Substitution (&table)[N])
{
    for (const Substitution& s : table) {
        if (slot == s.from) {
            slot = s.to;
            return;
        }
    }
}

// Writes every field of the row, so a record reused for a new matrix keeps nothing of its former
// kind.
void install(MatrixRecord* record, const KindProcs& row)
{
    record->pointTransform2 = row.point2;
    record->pointTransform3 = row.point3;
    record->pointTransform4 = row.point4;
    record->batchTransformClip = row.clip;
    record->batchTransformNoClip = row.noClip;
    record->batchTransform4D = row.batch4D;
    record->normalTransform = row.normals;
    record->isAffine = row.isAffine;
}

// A NaN fails both comparisons and so counts as outside the bound.
bool within(float v, float bound) { return v >= -bound && v <= bound; }

// Lighting may run in object space when the modelview is affine to within 1e-6 and its upper
// 3x3 is a rotation times a scale that is the same on every axis to within 1 %.
bool allowsModelSpaceLighting(const float* m)
{
    constexpr float projectiveBound = 1e-6f;
    if (!within(m[3], projectiveBound) || !within(m[7], projectiveBound) ||
        !within(m[11], projectiveBound) || !within(m[15], 1.01f)) {
        return false;
    }
    // g[4i + j] = row i . row j of the upper-left 3x3.
    float g[11] = {};
    // The elements m[i], m[4 + i] and m[8 + i] are row i. For a rotation times a uniform scale s,
    // the products of different rows are 0 and the diagonal entries g[0], g[5] and g[10] are all s
    // x s.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            g[4 * i + j] = f32(double(m[i]) * m[j] + double(m[4 + i]) * m[4 + j] +
                               double(m[8 + i]) * m[8 + j]);
        }
    }
    // The tolerance follows the squared scale: a scale of 2 gives g[0] = 4 and a bound of 0.04, so
    // g[5] may lie between about 3.96 and 4.04.
    const float tol = f32(0.01 * (g[0] < 0.0f ? -g[0] : g[0]));
    // These are the off-diagonal entries; any of them beyond the bound means the rows are not
    // perpendicular, as after a shear.
    for (int k : {1, 2, 4, 6, 8, 9}) {
        if (!within(g[k], tol))
            return false;
    }
    // The diagonal is compared in a chain, so g[0] and g[10] may differ by up to twice the
    // tolerance.
    return within(f32(double(g[0]) - g[5]), tol) && within(f32(double(g[5]) - g[10]), tol);
}

// Coordinates of a source point with the missing ones filled in.
struct Point {
    double x, y, z, w;
};

Point point2(const float* s) { return {s[0], s[1], 0.0, 1.0}; }
Point point3(const float* s) { return {s[0], s[1], s[2], 1.0}; }
Point point4(const float* s) { return {s[0], s[1], s[2], s[3]}; }

// Row r of the matrix times the point. The point's doubles make each product a double.
double row(const float* m, int r, const Point& p)
{
    return m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r] * p.w;
}

// The results arrive by value, computed before the first write, so callers that pass whole
// expressions may use the same array for dst and src.
void store(float* dst, double x, double y, double z, double w)
{
    dst[0] = f32(x);
    dst[1] = f32(y);
    dst[2] = f32(z);
    dst[3] = f32(w);
}

void fullProduct(float* dst, const float* m, const Point& p)
{
    store(dst, row(m, 0, p), row(m, 1, p), row(m, 2, p), row(m, 3, p));
}

// The bottom row of an affine matrix is 0 0 0 1, so w passes through and the caller supplies it
// instead of paying for a fourth row.
void affineProduct(float* dst, const float* m, const Point& p, double w)
{
    store(dst, row(m, 0, p), row(m, 1, p), row(m, 2, p), w);
}

}  // namespace

int32_t __glClassifyMatrix(GLContextRecord*, const float* m)
{
    using namespace MatrixKind;
    // With a bottom row of exactly 0 0 0 1 the matrix is affine. The tests inside go from the
    // least to the most special shape, so each return can rely on the zeros established before it.
    if (allZero(m, 3, 7, 11) && isOneBits(m[15])) {
        // Elements 2 and 6 feed x and y into z, and 8 and 9 feed z into x and y. One non-zero
        // among them rules out the cheaper shapes.
        if (!allZero(m, 2, 6, 8, 9))
            return Affine;
        if (!allZero(m, 1, 4))
            return AffineXY;
        if (!allZero(m, 12, 13, 14) || !isOneBits(m[0]) || !isOneBits(m[5]) || !isOneBits(m[10])) {
            return ScaleTranslate;
        }
        return Identity;
    }
    // A symmetric glFrustum matrix lands here, with m[11] = -1 and m[15] = 0. An off-centre one
    // has a non-zero m[8] or m[9] and falls through to General.
    if (allZero(m, 1, 2, 3, 4, 6, 7, 8, 9))
        return Perspective;
    // The inverse transpose of a translated modelview typically has this shape, because
    // transposing moves the translation into the bottom row. If only m[11] is non-zero there and
    // the 3x3 part is diagonal, the Perspective test above takes it first.
    if (allZero(m, 12, 13, 14) && isOneBits(m[15]))
        return NoTranslate;
    // The unit m[14] lets the Kind6 transforms add w to z without a multiply.
    if (allZero(m, 2, 5, 6, 9, 13) && isOneBits(m[14]))
        return Kind6;
    return General;
}

void __glPickMatrixProcs(GLContextRecord*, MatrixRecord* record, int32_t kind)
{
    // A kind outside 0..9 gets the general row, which holds for any matrix because it assumes no
    // zeros.
    install(record, kind >= 0 && kind < 10 ? kindProcs[kind] : generalRow);
    // Substitution works on what install has just written, so it must come second. Only the two 3D
    // batch slots are swapped; the point, 4D and normal procedures stay as the row gave them.
    if (cpuHas3DNow) {
        substitute(record->batchTransformNoClip, with3DNow);
        substitute(record->batchTransformClip, with3DNow);
    }
    if (cpuHasSSE) {
        substitute(record->batchTransformNoClip, withSSE);
        substitute(record->batchTransformClip, withSSE);
    }
}

void __glAnalyzeMatrix(GLContextRecord* ctx, MatrixRecord* record)
{
    __glPickMatrixProcs(ctx, record, __glClassifyMatrix(ctx, record->matrix));
}

// The coprocessor transforms the vertices itself; the host keeps the general procedures for the
// few points it still transforms.
void __ZIRCAOrbexAnalyzeMatrix(GLContextRecord*, MatrixRecord* record)
{
    // The general row is right for every shape, but isAffine stays 0 here even when the matrix is
    // affine.
    install(record, generalRow);
}

void __glMatrixChanged(GLContextRecord* ctx)
{
    MatrixEntry* e = ctx->state.matrices.currentModelview;
    // The identity is its own inverse transpose, so this state skips the inversion. Any other
    // state, Valid included, is computed anew.
    if (e->inverseState == InverseState::StaleIdentity) {
        __glMakeIdentity(e->inverseTranspose.matrix);
    } else {
        float inverse[16];
        __glInvertMatrix(e->matrix.matrix, inverse);
        __glTransposeMatrix(inverse, e->inverseTranspose.matrix);
    }
    // The record's procedures must fit the new inverse transpose before it is marked valid, since
    // the normal transform is picked here too. The pointer leads to the host analysis or to
    // another installed one.
    ctx->procs.matrixAnalysisProc(ctx, &e->inverseTranspose);
    e->inverseState = InverseState::Valid;

    const bool orbex = driverOptions.orbexPresent == 1;
    const bool capable = orbex || cpuHasSSE || cpuHas3DNow;
    // The test looks at the modelview itself, not at its inverse. Without the coprocessor, SSE or
    // 3DNow!, the flag is false for every matrix.
    e->modelSpaceLighting = capable && driverOptions.disableModelSpaceLighting == 0 &&
                            allowsModelSpaceLighting(e->matrix.matrix);
    // The lights are prepared in object space for this very matrix, so this is repeated at each
    // change that keeps the flag on.
    if (e->modelSpaceLighting)
        __glSetupModelSpaceLighting(ctx);
    if (orbex) {
        if (e->modelSpaceLighting) {
            __ZIRCAOrbexCheckLightingBalance(ctx);
            __ZIRCAOrbexHostLightingChanged(ctx);
        } else {
            __ZIRCAOrbexDisarmLightingBalance(ctx);
        }
    }
}

void __glTransformPoint2General(float* dst, const float* src, const MatrixRecord* record)
{
    fullProduct(dst, record->matrix, point2(src));
}

void __glTransformPoint3General(float* dst, const float* src, const MatrixRecord* record)
{
    fullProduct(dst, record->matrix, point3(src));
}

void __glTransformPoint4General(float* dst, const float* src, const MatrixRecord* record)
{
    // With w exactly 1.0 the translation column is added without a multiply; the sums agree.
    fullProduct(dst, record->matrix, point4(src));
}

void __glTransformPoint4NoTranslate(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point4(src);
    // The translation column is known to be zero, so x, y and z ignore w; only the projective row
    // still uses it.
    store(dst, m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
          m[2] * p.x + m[6] * p.y + m[10] * p.z,
          m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * p.w);
}

void __glTransformPoint2Affine(float* dst, const float* src, const MatrixRecord* record)
{
    affineProduct(dst, record->matrix, point2(src), 1.0);
}

void __glTransformPoint3Affine(float* dst, const float* src, const MatrixRecord* record)
{
    affineProduct(dst, record->matrix, point3(src), 1.0);
}

void __glTransformPoint4Affine(float* dst, const float* src, const MatrixRecord* record)
{
    const Point p = point4(src);
    // Both arms give the same number, since w' equals w under an affine matrix.
    affineProduct(dst, record->matrix, p, isOneBits(src[3]) ? 1.0 : p.w);
}

void __glTransformPoint2AffineXY(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point2(src);
    // With z = 0 the term m[10] z vanishes, so z' is just the translation m[14].
    store(dst, m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13], m[14], 1.0);
}

void __glTransformPoint3AffineXY(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point3(src);
    store(dst, m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13],
          m[10] * p.z + m[14], 1.0);
}

void __glTransformPoint4AffineXY(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point4(src);
    // The translation is scaled by w, so a direction with w = 0 isn't moved.
    store(dst, m[0] * p.x + m[4] * p.y + m[12] * p.w, m[1] * p.x + m[5] * p.y + m[13] * p.w,
          m[10] * p.z + m[14] * p.w, p.w);
}

void __glTransformPoint2ScaleTranslate(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    store(dst, m[0] * double(src[0]) + m[12], m[5] * double(src[1]) + m[13], m[14], 1.0);
}

void __glTransformPoint3ScaleTranslate(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    store(dst, m[0] * double(src[0]) + m[12], m[5] * double(src[1]) + m[13],
          m[10] * double(src[2]) + m[14], 1.0);
}

void __glTransformPoint4ScaleTranslate(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point4(src);
    store(dst, m[0] * p.x + m[12] * p.w, m[5] * p.y + m[13] * p.w, m[10] * p.z + m[14] * p.w, p.w);
}

void __glTransformPoint2Kind6(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point2(src);
    // The missing z is 0 and the missing w is 1, so z' = m[10] x 0 + 1 = 1 whatever the matrix
    // holds.
    store(dst, m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x, 1.0, m[3] * p.x + m[7] * p.y + m[15]);
}

void __glTransformPoint3Kind6(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point3(src);
    store(dst, m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x, m[10] * p.z + 1.0,
          m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]);
}

void __glTransformPoint4Kind6(float* dst, const float* src, const MatrixRecord* record)
{
    const float* m = record->matrix;
    const Point p = point4(src);
    // Elements 2 and 6 are zero and m[14] is 1, which leaves m[10] z + w for z'. The bottom row is
    // arbitrary in this kind and is computed in full.
    store(dst, m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * p.w, m[1] * p.x, m[10] * p.z + p.w,
          m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * p.w);
}

void __glTransformPoint2Identity(float* dst, const float* src, const MatrixRecord*)
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = 0.0f;
    dst[3] = 1.0f;
}

void __glTransformPoint3Identity(float* dst, const float* src, const MatrixRecord*)
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 1.0f;
}

void __glTransformPoint4Identity(float* dst, const float* src, const MatrixRecord*)
{
    for (int i = 0; i < 4; ++i)
        dst[i] = src[i];
}

// Each result is a column of m times src, as when a plane equation is carried through a matrix.
// For a pure translation with m[12] = 5, the source (1, 0, 0, 0) gives (1, 0, 0, 5).
void __glTransformByTranspose(float* dst, const float* src, const float* m)
{
    const Point p = point4(src);
    // The sums are gathered here first, so that dst may be the same array as src or m.
    double out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = m[4 * c] * p.x + m[4 * c + 1] * p.y + m[4 * c + 2] * p.z + m[4 * c + 3] * p.w;
    store(dst, out[0], out[1], out[2], out[3]);
}

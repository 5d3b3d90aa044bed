// The batch transforms against the arithmetic of their matrices: window coordinates, 1/w and the
// clip codes of every form, the edge cases of the clip test, the SSE groups and the aligned blocks.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "driver/startup.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/sse_transforms.h"
#include "stages_fixture.h"

namespace {

using Matrix = std::array<float, 16>;
using Object = std::array<float, 4>;

// Reference result for one object, worked out in double so that its own rounding stays far below
// the tolerances the float results are held to.
struct Expected {
    double x, y, z, invW;
    uint32_t code;
};

// What the GL defines: clip = M v, divided by w, the codes from the planes of the window-scaled
// volume (|X| <= xs, |Y| <= ys, |Z| <= zs), the offsets added.
Expected expected(const Matrix& m, const Object& o, double zScale, double zOffset)
{
    // The matrix is stored by columns, so element 4 * k + r is column k, row r, and the
    // translation sits in elements 12 to 14.
    double c[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c[r] += double(m[4 * k + r]) * o[k];
    // X, Y and Z are still centred on zero here. The planes are tested before the offsets are
    // added: under the matrix scaled below, x = 2.5 gives X = 80, beyond 32, so code 0x02 and
    // window x 112.
    const double X = c[0] / c[3], Y = c[1] / c[3], Z = c[2] / c[3];
    const double half = kWindow / 2.0;
    uint32_t code = 0;
    // All six comparisons are strict, so a vertex exactly on a plane gets no bit. Since they use
    // divided values, they hold for a positive clip w; behind the eye the transforms answer
    // differently, which ClipTest checks with fixed codes.
    if (X < -half)
        code |= 0x01;
    if (X > half)
        code |= 0x02;
    if (Y < -half)
        code |= 0x04;
    if (Y > half)
        code |= 0x08;
    if (Z < -zScale)
        code |= 0x10;
    if (Z > zScale)
        code |= 0x20;
    return {X + half, Y + half, Z + zOffset, 1.0 / c[3], code};
}

// One row of the table: a transform, a matrix of the kind it is meant for, and what to expect of
// it. With clipCodes false the records must end with code 0 and the call must return the context's
// list box word.
struct FormCase {
    const char* name;
    BatchTransformProc proc;
    Matrix matrix;
    bool fourCoords;
    bool clipCodes;
    double tolerance;  // in window units
};

// Lets GoogleTest print the form's name in a failure message instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FormCase& c) { return os << c.name; }

// One matrix of each kind, window scales folded in (rows 0 and 1 by 32, row 2 by 0.5).
const Matrix general = {30, 2,  0.1f,  0.01f,  -3, 29, 0.2f,  0.02f,
                        4,  -5, 0.45f, -0.03f, 1,  2,  0.05f, 1};
// The bottom row is 0, 0, 0, 1, so clip w equals object w. The next two matrices drop further
// terms: affineXY keeps z apart from x and y, scaleTranslate has a diagonal and a translation
// left.
const Matrix affine = {30, 8, 0.1f, 0, -8, 29, 0.2f, 0, 3, -4, 0.45f, 0, 1, 2, 0.05f, 1};
const Matrix affineXY = {30, 8, 0, 0, -8, 29, 0, 0, 0, 0, 0.45f, 0, 1, 2, 0.05f, 1};
const Matrix scaleTranslate = {30, 0, 0, 0, 0, 29, 0, 0, 0, 0, 0.45f, 0, 1, 2, 0.05f, 1};
const Matrix scaled = {32, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
const Matrix perspective = {40, 0, 0, 0, 0, 40, 0, 0, 0, 0, -0.6f, -1, 0.5f, -0.3f, -1.1f, 2};

const FormCase formCases[] = {
    {"General", __glTransformBatchGeneral, general, false, true, 1e-4},
    {"GeneralNoClip", __glTransformBatchGeneralNoClip, general, false, false, 1e-4},
    {"Affine", __glTransformBatchAffine, affine, false, true, 1e-4},
    {"AffineNoClip", __glTransformBatchAffineNoClip, affine, false, false, 1e-4},
    {"AffineXY", __glTransformBatchAffineXY, affineXY, false, true, 1e-4},
    {"AffineXYNoClip", __glTransformBatchAffineXYNoClip, affineXY, false, false, 1e-4},
    {"ScaleTranslate", __glTransformBatchScaleTranslate, scaleTranslate, false, true, 1e-4},
    {"ScaleTranslateNoClip", __glTransformBatchScaleTranslateNoClip, scaleTranslate, false, false,
     1e-4},
    {"Identity", __glTransformBatchIdentity, scaled, false, true, 1e-4},
    {"Perspective", __glTransformBatchPerspective, perspective, false, true, 1e-4},
    {"PerspectiveNoClip", __glTransformBatchPerspectiveNoClip, perspective, false, false, 1e-4},
    {"4DGeneral", __glTransformBatch4DGeneral, general, true, true, 1e-4},
    {"4DAffine", __glTransformBatch4DAffine, affine, true, true, 1e-4},
    {"4DAffineXY", __glTransformBatch4DAffineXY, affineXY, true, true, 1e-4},
    {"4DScaleTranslate", __glTransformBatch4DScaleTranslate, scaleTranslate, true, true, 1e-4},
    {"4DIdentity", __glTransformBatch4DIdentity, scaled, true, true, 1e-4},
    // Single precision with the reciprocal estimate and one Newton step.
    {"General_SSE", __glTransformBatchGeneral_SSE, general, false, true, 2e-3},
    {"GeneralNoClip_SSE", __glTransformBatchGeneralNoClip_SSE, general, false, false, 2e-3},
    {"Affine_SSE", __glTransformBatchAffine_SSE, affine, false, true, 2e-3},
    {"Perspective_SSE", __glTransformBatchPerspective_SSE, perspective, false, true, 2e-3},
};

class EveryForm : public StageTest, public testing::WithParamInterface<FormCase> {};

// Runs one form directly, without the stage around it, and compares each new record and the
// returned word with expected().
TEST_P(EveryForm, MapsToTheWindowAndCodesThePlanes)
{
    const FormCase& c = GetParam();
    setComposite(c.matrix);
    // Needed for the window z check: the general no-clip form leaves window z unwritten while the
    // depth test is off.
    ctx->state.enables.depthTest = 1;
    // Inside, then beyond each side and the far plane; the 4-coordinate forms also get w = 2.
    std::vector<Object> objects = {{0.1f, 0.2f, 0.3f, 1},  {-0.4f, 0.35f, -0.5f, 1},
                                   {-3.0f, 0.1f, 0.2f, 1}, {0.2f, 3.0f, 0.1f, 1},
                                   {2.5f, -2.7f, 0.3f, 1}, {0.1f, 0.1f, 0.9f, 1},
                                   {0.3f, -0.2f, 0.4f, 1}};
    if (c.fourCoords) {
        // Scaling all four coordinates by 2 leaves the divided position and the codes as they were
        // but halves 1 / w, so a form that takes w as 1 fails here.
        for (Object& o : objects)
            for (float& f : o)
                f *= 2;
    }
    // The first two objects lie inside under all the matrices of the table, so the order of the
    // list matters.
    const int inside = 2;
    if (!c.clipCodes)
        objects.resize(inside);  // the no-clip forms serve batches inside the view volume
    setObjects(1, objects);      // record 0 stands for a carried record: left alone
    v[0].window[0] = -77.0f;
    // An arbitrary word that the no-clip forms must hand back unchanged.
    ctx->pipe.listBoxClipCodes = 0x1234;

    const uint32_t result = c.proc(ctx, &ctx->state.matrices.compositeRecord);

    // The starting values are neutral for AND and OR. The upper 16 bits of codeAnd fall away in
    // the shift when the word is built.
    uint32_t codeAnd = 0xFFFFFFFFu, codeOr = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const VertexRecord& r = v[1 + i];
        const Expected e = expected(c.matrix, objects[i], 0.5, 0.5);
        EXPECT_NEAR(r.window[0], e.x, c.tolerance) << "record " << 1 + i;
        EXPECT_NEAR(r.window[1], e.y, c.tolerance) << "record " << 1 + i;
        // Depth gets a much smaller absolute tolerance, as its scale is 0.5 against 32 for x and
        // y: 1e-4 becomes about 3e-6.
        EXPECT_NEAR(r.window[2], e.z, c.tolerance / 32) << "record " << 1 + i;
        EXPECT_NEAR(r.invW, e.invW, 1e-5 * std::fabs(e.invW)) << "record " << 1 + i;
        EXPECT_EQ(r.clipCode, c.clipCodes ? e.code : 0u) << "record " << 1 + i;
        EXPECT_NE(r.has & VertexHas::Window, 0u);
        EXPECT_EQ(r.needs, 0x40u);
        codeAnd &= e.code;
        codeOr |= e.code;
    }
    EXPECT_EQ(v[0].window[0], -77.0f);
    // The high half holds the bits shared by all records, the low half the bits set in at least
    // one. The first object is inside, so the high half is 0 in this test.
    EXPECT_EQ(result, c.clipCodes ? (codeAnd << 16) | codeOr : 0x1234u);
}

INSTANTIATE_TEST_SUITE_P(Transforms, EveryForm, testing::ValuesIn(formCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ClipTest : public StageTest {
protected:
    // Places the batch at record 0 and calls the form directly, so no carried records take part in
    // the word.
    uint32_t run(BatchTransformProc proc, const std::vector<Object>& objects)
    {
        setObjects(0, objects);
        return proc(ctx, &ctx->state.matrices.compositeRecord);
    }
};

TEST_F(ClipTest, ABatchWhollyLeftOfTheVolumeComesBackAsLeftInBothHalves)
{
    // The middle vertex has X = -64 and Y = 16, the last X = -35.2 and Y = -28.8, still above the
    // bottom plane at -32. Every code is 0x01, so AND and OR agree.
    for (BatchTransformProc proc :
         {__glTransformBatchIdentity, __glTransformBatchGeneral, __glTransformBatchGeneral_SSE}) {
        EXPECT_EQ(run(proc, {{-1.5f, 0, 0, 1}, {-2, 0.5f, 0.2f, 1}, {-1.1f, -0.9f, 0, 1}}),
                  0x00010001u);
    }
}

TEST_F(ClipTest, OnTheRightPlaneIsInside)
{
    // X is exactly 32, which is not greater than 32; adding the offset gives 64, the window's
    // right edge.
    EXPECT_EQ(run(__glTransformBatchIdentity, {{1.0f, 0, 0, 1}}), 0u);
    EXPECT_EQ(v[0].window[0], 64.0f);
}

TEST_F(ClipTest, NoRecordGivesTheEmptyWord)
{
    setObjects(0, {});
    // With no record the AND keeps its all-ones start and the OR its zero. The high half is
    // therefore nonzero although nothing was found outside.
    EXPECT_EQ(__glTransformBatchGeneral(ctx, &ctx->state.matrices.compositeRecord), 0xFFFF0000u);
}

// w' = -z: the vertex at z = 2 lies behind the eye.
const Matrix mirror = {32, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0.5f, -1, 0, 0, 0, 0};

TEST_F(ClipTest, BehindTheEyeTheTestsInvert)
{
    setComposite(mirror);
    // x/w' between -1 and 1 behind the eye: both the left and the right bit.
    const uint32_t word = run(__glTransformBatchGeneral, {{0.5f, 0, 2, 1}});
    // Here clip x = 16 and w' = -2. Compared without dividing, 16 < -32 * w' = 64 sets left and 16
    // > 32 * w' = -64 sets right, although X = -8 lies between the planes.
    EXPECT_EQ(v[0].clipCode & 0x03u, 0x03u);
    EXPECT_EQ(word & 0x03u, 0x03u);
}

TEST_F(ClipTest, ReversedDepthRangeSwapsNearAndFar)
{
    // glDepthRange (1, 0): a negative z scale.
    setComposite({32, 0, 0, 0, 0, 32, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1}, -0.5f, 0.5f);
    // Z is -1, which a positive scale would code as 0x10. With the scale at -0.5 the same side is
    // the far one and must give 0x20.
    run(__glTransformBatchGeneral, {{0, 0, 2, 1}});  // beyond the far plane: Z < 0
    EXPECT_EQ(v[0].clipCode, 0x20u);
    setComposite({32, 0, 0, 0, 0, 32, 0, 0, 0, 0, -0.25f, -1, 0, 0, 0, 0}, -0.5f, 0.5f);
    // Clip z is -0.5 and w' is -2, so Z = 0.25 lies within the range, yet both depth bits must be
    // set, as for x above.
    run(__glTransformBatchGeneral, {{0, 0, 2, 1}});  // behind the eye, z/w' inside
    EXPECT_EQ(v[0].clipCode & 0x30u, 0x30u);
}

TEST_F(ClipTest, AZeroClipWKeepsTheUndividedCoordinates)
{
    setComposite(mirror);
    // A marker set once before the loop: neither form may write 1 / w for a vertex whose w' is 0.
    v[0].invW = 7.0f;
    for (BatchTransformProc proc : {__glTransformBatchGeneral, __glTransformBatchGeneral_SSE}) {
        // Three records, so that the SSE form takes them as one group.
        run(proc, {{0.5f, -0.25f, 0, 1}, {0.1f, 0.1f, 2, 1}, {0.2f, 0.1f, 1, 1}});
        // 32 * 0.5 and 32 * -0.25, with neither the division nor the offset of 32 applied. The
        // clear Window bit below marks the record as having no window position.
        EXPECT_EQ(v[0].window[0], 16.0f);
        EXPECT_EQ(v[0].window[1], -8.0f);
        EXPECT_EQ(v[0].has & VertexHas::Window, 0u);
        EXPECT_EQ(v[0].invW, 7.0f);
        // With w' = 0 the limits collapse to zero: 16 > 0 sets right, -8 < 0 sets bottom, and z =
        // 0 sets neither depth bit.
        EXPECT_EQ(v[0].clipCode, 0x02u | 0x04u);
        // The others of the group get their normal results.
        EXPECT_NE(v[2].has & VertexHas::Window, 0u);
        EXPECT_NEAR(v[2].invW, -1.0, 1e-6);
    }
}

TEST_F(ClipTest, WithoutTheDepthTestTheGeneralNoClipFormLeavesWindowZ)
{
    for (BatchTransformProc proc :
         {__glTransformBatchGeneralNoClip, __glTransformBatchGeneralNoClip_SSE}) {
        setObjects(0, {{0.1f, 0.1f, 0.5f, 1}, {0.2f, 0.1f, 0.5f, 1}, {0.3f, 0.1f, 0.5f, 1}});
        for (int i = 0; i < 3; ++i)
            v[i].window[2] = 9.0f;
        proc(ctx, &ctx->state.matrices.compositeRecord);
        // Only the plain form is held to leaving z alone; for the SSE form the test checks x and
        // makes no claim about z.
        if (proc == __glTransformBatchGeneralNoClip) {
            EXPECT_EQ(v[0].window[2], 9.0f);
        }
        EXPECT_NEAR(v[2].window[0], 32 + 0.3 * 32, 1e-3);
    }
    // The other no-clip forms always compute it.
    setObjects(0, {{0.1f, 0.1f, 0.5f, 1}});
    v[0].window[2] = 9.0f;
    __glTransformBatchAffineNoClip(ctx, &ctx->state.matrices.compositeRecord);
    // 0.5 * 0.5 plus the offset 0.5.
    EXPECT_EQ(v[0].window[2], 0.75f);
}

TEST_F(ClipTest, CarriedRecordsFoldIntoTheWord)
{
    // The new records start at index 2, behind two carried ones whose codes are set by hand below.
    setObjects(2, {{-2, 0, 0, 1}, {-3, 2, 0, 1}});  // new: left; left and top
    v[0].clipCode = 0x01;
    v[1].clipCode = 0x21;
    ctx->state.matrices.compositeRecord.batchTransformClip = __glTransformBatchGeneral;
    const uint32_t word = __glTransformStage(ctx);
    // The codes are 0x01, 0x21, 0x01 and 0x09. Left is common to all four, and their OR is 0x29;
    // leaving out the carried records would lose bit 0x20.
    EXPECT_EQ(word, (0x01u << 16) | 0x29u);
}

TEST_F(ClipTest, FourCoordinateBatchesTakeTheFourDForm)
{
    MatrixRecord& r = ctx->state.matrices.compositeRecord;
    r.batchTransform4D = __glTransformBatch4DGeneral;
    // Null, so that choosing the three-coordinate form fails at once instead of giving a plausible
    // result.
    r.batchTransformClip = nullptr;
    ctx->pipe.vertexSizeBits = 4 | 2;
    ctx->pipe.compositeIsAffine = 1;
    setObjects(0, {{1, 1, 0, 2}});
    EXPECT_EQ(__glTransformStage(ctx), 0u);
    // The stage must clear the flag for a four-coordinate batch, because w can differ from 1 even
    // under an affine matrix. Here w = 2 and window x is 32 / 2 + 32 = 48.
    EXPECT_EQ(ctx->pipe.compositeIsAffine, 0);
    EXPECT_EQ(v[0].window[0], 48.0f);
}

// ---- SSE groups ----

TEST_F(ClipTest, TwoNewRecordsTakeThePlainFormThreeTheSSEForm)
{
    setComposite(perspective);
    const std::vector<Object> objects = {
        {0.1f, 0.2f, 0.3f, 1}, {-0.2f, 0.1f, 0.4f, 1}, {0.3f, 0.3f, 0.2f, 1}};
    run(__glTransformBatchPerspective, {objects[0], objects[1]});
    // The two forms agree to the bit: window x, y, z and 1 / w.
    const auto bits = [](const VertexRecord& r) {
        // Comparing bit patterns is stricter than comparing floats, which would accept -0 for 0.
        return std::array{std::bit_cast<uint32_t>(r.window[0]),
                          std::bit_cast<uint32_t>(r.window[1]),
                          std::bit_cast<uint32_t>(r.window[2]), std::bit_cast<uint32_t>(r.invW)};
    };
    // Copied now, because the next run writes its results into the same records.
    const std::array<uint32_t, 4> plain[2] = {bits(v[0]), bits(v[1])};
    run(__glTransformBatchPerspective_SSE, {objects[0], objects[1]});
    EXPECT_EQ(bits(v[0]), plain[0]);
    EXPECT_EQ(bits(v[1]), plain[1]);
    // Three records are one SSE group: its filler lane writes the fourth record too.
    v[3].window[0] = -55.0f;
    run(__glTransformBatchPerspective_SSE, objects);
    // The record array therefore needs room up to the next multiple of four, beyond the last
    // record of the batch.
    EXPECT_NE(v[3].window[0], -55.0f);
}

TEST_F(ClipTest, FiveRecordsAreTwoGroupsAndTheWordCoversFive)
{
    setComposite(general);
    const std::vector<Object> objects = {{-3, 0.1f, 0.2f, 1},
                                         {-2, 0.2f, 0.1f, 1},
                                         {-2.5f, 0.3f, 0, 1},
                                         {-3.5f, -0.1f, 0.1f, 1},
                                         {-2.2f, 0, 0.3f, 1}};
    for (int i = 5; i < 8; ++i)
        v[i].window[0] = -55.0f;
    // Five records fill one group of four and one lane of a second, so the marked records 5 to 7
    // are written as filler.
    const uint32_t sse = run(__glTransformBatchGeneral_SSE, objects);
    for (int i = 5; i < 8; ++i)
        EXPECT_NE(v[i].window[0], -55.0f) << "record " << i;
    // The filler may overwrite window data but must not leave these records marked: needs stays 0,
    // where EveryForm expects 0x40 for records of the batch.
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(v[i].needs, 0u) << "record " << i;
    // The filler lanes must not enter the AND or the OR, so the word has to match the plain
    // form's.
    EXPECT_EQ(sse, run(__glTransformBatchGeneral, objects));
    EXPECT_EQ(sse, 0x00010001u);
}

// ---- Aligned blocks ----

TEST_F(StageTest, AlignedBlocksComeInOrderOnSixteenByteBoundaries)
{
    const MatrixStateFields& m = ctx->state.matrices;
    // The count fits three single blocks, 16 light blocks and two each of the material product and
    // material blocks: 3 + 16 + 2 + 2.
    EXPECT_EQ(ctx->pipe.alignedBlockCount, 23);
    const void* blocks[] = {m.compositeRecord.sseMatrix,           m.sseViewport,
                            m.compositeRecord.sseClipBlock,        ctx->pipe.sseLightBlocks[15],
                            ctx->pipe.sseMaterialProductBlocks[1], ctx->pipe.sseMaterialBlocks[1]};
    for (const void* b : blocks) {
        // A null pointer would pass the remainder test below, so it has to be ruled out first.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    }
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ(m.compositeRecord.sseClipBlock[i], 0.0f);
}

TEST_F(StageTest, AFailingThirdBlockLeavesTwoListedForTheRelease)
{
    // The blocks already allocated go first, so that liveBlocks below counts what the failing call
    // leaves behind.
    __glFreeAlignedBlocks(ctx);
    EXPECT_EQ(ctx->pipe.alignedBlockCount, 0);
    EXPECT_EQ(ctx->state.matrices.sseViewport, nullptr);
    stand.allocations = 0;
    stand.failAllocation = 3;
    EXPECT_FALSE(__glAllocAlignedBlocks(ctx));
    // A failed call does not undo its own work: the two blocks obtained stay listed, and the
    // caller must still call __glFreeAlignedBlocks to release them.
    EXPECT_EQ(ctx->pipe.alignedBlockCount, 2);
    EXPECT_EQ(stand.liveBlocks, 2);
    __glFreeAlignedBlocks(ctx);
    EXPECT_EQ(stand.liveBlocks, 0);
    EXPECT_EQ(ctx->pipe.alignedBlocks[0], nullptr);
}

TEST_F(StageTest, WithoutSSENothingIsAllocated)
{
    __glFreeAlignedBlocks(ctx);
    cpuHasSSE = FALSE;
    stand.allocations = 0;
    // Having no SSE counts as success, so callers can't take a TRUE result to mean that the block
    // pointers are set.
    EXPECT_TRUE(__glAllocAlignedBlocks(ctx));
    EXPECT_EQ(stand.allocations, 0u);
    EXPECT_EQ(ctx->state.matrices.compositeRecord.sseMatrix, nullptr);
    EXPECT_EQ(ctx->pipe.sseLightBlocks[0], nullptr);
}

// ---- Normals ----

TEST_F(StageTest, NormalsGoThroughTheInverseTransposeAndAZeroNormalStaysZero)
{
    MatrixEntry entry{};
    // A rotation by 90 degrees about z with a translation: its inverse transpose.
    const float it[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
    // The normal (2, 0, 0) picks out the first column and becomes (0, 2, 0), then (0, 1, 0) once
    // normalized. The 2, 3, 4 in the last column must not be added, or the direction would be
    // wrong.
    std::memcpy(entry.inverseTranspose.matrix, it, sizeof it);
    ctx->state.matrices.currentModelview = &entry;
    ctx->state.enables.normalize = 1;
    ctx->pipe.batchUnclipped = 1;
    const float n0[3] = {2, 0, 0}, n1[3] = {0, 0, 0};
    std::memcpy(v[0].normal, n0, sizeof n0);
    std::memcpy(v[1].normal, n1, sizeof n1);
    __glTransformNormals3x3(ctx, v, 2);
    EXPECT_NEAR(v[0].normal[0], 0, 1e-6);
    EXPECT_NEAR(v[0].normal[1], 1, 1e-4);  // the table estimate with one Newton step
    // Scaling by the reciprocal of a zero length would give NaN or infinity, so the zero vector
    // has to come through exactly.
    EXPECT_EQ(v[1].normal[0], 0.0f);
    EXPECT_EQ(v[1].normal[1], 0.0f);
    EXPECT_EQ(v[1].normal[2], 0.0f);
    // Already lit records keep their normal.
    v[2].has = VertexHas::FrontColor;
    std::memcpy(v[2].normal, n0, sizeof n0);
    // This goes through the general entry, not the 3x3 form. If the record were transformed, its x
    // would become 0 instead of staying 2.
    __glTransformNormals(ctx, v + 2, 1);
    EXPECT_EQ(v[2].normal[0], 2.0f);
}

}  // namespace

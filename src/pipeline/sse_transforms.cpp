// The SSE batch transforms, four records at a time from the splatted copies of the composite and
// the viewport, and the aligned blocks and constants they read. Only the functions that carry the
// SSE target attribute use SSE instructions, so the rest of the driver runs on any i586 processor.
#include "pipeline/sse_transforms.h"

#include <xmmintrin.h>

#include <cstdint>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/startup.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/clip_codes.h"

// Transforms the batch's new vertices from object to window coordinates in groups of four, and
// gathers their clip codes into one word. The exported entry points at the end instantiate
// sseTransform for one kind of composite each and hand it the plain transform to fall back on. The
// work depends on two earlier steps: __glInitSSEConstants fills the shared constants, and
// __glAllocAlignedBlocks gives a context its aligned blocks. While those block pointers are null,
// the entry points still work, but through the plain transform.
#define QUIRNDAL_SSE __attribute__((target("sse")))

namespace {

// One 32-bit value in four lanes, on a 16-byte boundary.
struct alignas(16) Splat {
    // Lanes hold raw bits, so one type serves float constants, masks and integer clip bits. The
    // 16-byte alignment is required, because vec reads a Splat with an aligned load.
    uint32_t lane[4];
};
constexpr Splat splat(uint32_t v) { return {{v, v, v, v}}; }

struct alignas(16) SseConstantBlock {
    Splat one, half, big8192, absMask, zMask;
    Splat codeBits[6];
};
// Written once at process attach, before any context exists; read without locks.
constinit SseConstantBlock sseConstantBlock = {};

// Usable sizes of the per-context blocks, in the order they are allocated.
constexpr uint32_t compositeCopyBytes = 18 * 16;
// Four splatted values: x scale, y scale, x offset and y offset, read by sseTransform at floats 0,
// 4, 8 and 12.
constexpr uint32_t viewportCopyBytes = 4 * 16;
// 28 floats. sseTransform uses 16 to 19 for the AND result, 20 to 23 for the OR result and 24 to
// 27 for the current group's codes.
constexpr uint32_t clipScratchBytes = 7 * 16;
constexpr uint32_t lightCopyBytes = 464;
constexpr uint32_t materialProductCopyBytes = 416;
constexpr uint32_t materialCopyBytes = 192;

// allocAligned does not check the list's capacity at run time, so the assertion below must be kept
// in step when a block is added.
constexpr int32_t maxAlignedBlocks = sizeof(PipelineFields::alignedBlocks) / sizeof(void*);
static_assert(maxAlignedBlocks == 3 + 16 + 2 + 2 + 1, "room for every block and one spare");

// Allocates one block 16 bytes larger than its content and lists the raw pointer; returns the
// first 16-byte-aligned address in it, or null.
float* allocAligned(GLContextRecord* ctx, uint32_t bytes)
{
    PipelineFields& p = ctx->pipe;
    void* raw = __glAllocZero(ctx, bytes + 16);
    if (raw == nullptr)
        return nullptr;
    // The raw pointer is what has to be listed, since the rounded one may not be the address that
    // the allocator returned.
    p.alignedBlocks[p.alignedBlockCount++] = raw;
    const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
    // Rounds up to a multiple of 16: 0x1008 becomes 0x1010 and 0x1010 stays. At most 15 bytes are
    // skipped, so the 16 extra bytes always leave room for the full content.
    return reinterpret_cast<float*>((address + 15) & ~uintptr_t{15});
}

// Clears the pointers into the aligned blocks without freeing anything. Null is the state in which
// sseTransform takes the plain form, so this runs both before allocation and after release.
void nullSsePointers(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    MatrixStateFields& m = ctx->state.matrices;
    m.compositeRecord.sseMatrix = nullptr;
    m.compositeRecord.sseClipBlock = nullptr;
    m.sseViewport = nullptr;
    for (float*& b : p.sseLightBlocks)
        b = nullptr;
    for (float*& b : p.sseMaterialProductBlocks)
        b = nullptr;
    for (float*& b : p.sseMaterialBlocks)
        b = nullptr;
}

enum class SseKind { General, Affine, Perspective };

struct Lanes {
    __m128 x, y, z, w;
};

QUIRNDAL_SSE inline __m128 vec(const Splat& s)
{
    return _mm_load_ps(reinterpret_cast<const float*>(&s));
}

// Element i of the splatted composite, in four lanes.
QUIRNDAL_SSE inline __m128 element(const float* s, int i) { return _mm_load_ps(s + 4 * i); }

// Row r of the composite applied to four vertices of 3 coordinates.
QUIRNDAL_SSE inline __m128 row(const float* s, int r, __m128 x, __m128 y, __m128 z)
{
    // The splatted matrix is stored by columns: element 4 * c + r is column c, row r. The fourth
    // column is added unmultiplied, which treats the vertex's own w as 1.
    const __m128 xy = _mm_add_ps(_mm_mul_ps(x, element(s, r)), _mm_mul_ps(y, element(s, 4 + r)));
    return _mm_add_ps(_mm_add_ps(xy, _mm_mul_ps(z, element(s, 8 + r))), element(s, 12 + r));
}

QUIRNDAL_SSE inline __m128 select(__m128 mask, __m128 a, __m128 b)
{
    // Picks whole bits, so each mask lane must be all ones or all zeros, as the SSE comparisons
    // produce. Lanes of a come through where the mask is set, lanes of b elsewhere.
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The clip codes of four divided vertices (r their reciprocal w'), by the rules of the plain
// forms: the magnitudes through the masks, a plain test in front of the eye and the mirrored one
// behind it.
QUIRNDAL_SSE __m128 clipCodes(const Lanes& d, __m128 xs, __m128 ys, __m128 zs, bool zsNegative)
{
    const SseConstantBlock& k = sseConstantBlock;
    const __m128 zero = _mm_setzero_ps();
    // The codes are integer bits carried in float registers. Only bitwise operations may touch
    // them, because float arithmetic would not treat them as integers.
    const __m128 b1 = vec(k.codeBits[0]), b2 = vec(k.codeBits[1]), b4 = vec(k.codeBits[2]);
    const __m128 b8 = vec(k.codeBits[3]), b10 = vec(k.codeBits[4]), b20 = vec(k.codeBits[5]);
    // A negative z scale flips the sign of the scaled z, so the two z bits trade places to keep
    // naming the same planes.
    const __m128 zLow = zsNegative ? b20 : b10;
    const __m128 zHigh = zsNegative ? b10 : b20;
    const __m128 ax = _mm_and_ps(d.x, vec(k.absMask));
    const __m128 ay = _mm_and_ps(d.y, vec(k.absMask));
    const __m128 az = _mm_and_ps(d.z, vec(k.zMask));
    const __m128 azs = _mm_and_ps(zs, vec(k.zMask));
    const __m128 xNeg = _mm_cmplt_ps(d.x, zero);
    const __m128 yNeg = _mm_cmplt_ps(d.y, zero);
    const __m128 zNeg = _mm_cmplt_ps(d.z, zero);

    // In front of the eye, a coordinate sets one bit when its magnitude exceeds the scale, chosen
    // by its sign. A vertex exactly on a plane gets no bit, since the comparison is strict.
    const __m128 front =
        _mm_or_ps(_mm_or_ps(_mm_and_ps(_mm_cmpgt_ps(ax, xs), select(xNeg, b1, b2)),
                            _mm_and_ps(_mm_cmpgt_ps(ay, ys), select(yNeg, b4, b8))),
                  _mm_and_ps(_mm_cmpgt_ps(az, azs), select(zNeg, zLow, zHigh)));

    const __m128 xIn = _mm_cmplt_ps(ax, xs);
    const __m128 yIn = _mm_cmplt_ps(ay, ys);
    const __m128 zIn = _mm_cmplt_ps(az, azs);
    const __m128 zPos = _mm_cmpgt_ps(d.z, zero);
    // Dividing by a negative w' flips signs, so a negative quotient lies beyond the positive plane
    // and always sets bit 2. Inside the scale it is beyond the other plane as well. With xs = 1
    // and w' = -2, x' = 1 gives -0.5 and code 3, while x' = 3 gives -1.5 and code 2 alone.
    const __m128 behindX =
        select(xNeg, _mm_or_ps(b2, _mm_and_ps(xIn, b1)), _mm_or_ps(b1, _mm_and_ps(xIn, b2)));
    const __m128 behindY =
        select(yNeg, _mm_or_ps(b8, _mm_and_ps(yIn, b4)), _mm_or_ps(b4, _mm_and_ps(yIn, b8)));
    const __m128 behindZ = select(zPos, _mm_or_ps(zLow, _mm_and_ps(zIn, zHigh)),
                                  _mm_or_ps(zHigh, _mm_and_ps(zIn, zLow)));
    const __m128 behind = _mm_or_ps(_mm_or_ps(behindX, behindY), behindZ);
    // d.w holds the reciprocal, which has the sign of w', so it can decide between the two sets of
    // codes.
    return select(_mm_cmpgt_ps(d.w, zero), front, behind);
}

template <SseKind K, bool ClipCodes>
QUIRNDAL_SSE uint32_t sseTransform(GLContextRecord* ctx, MatrixRecord* record,
                                   BatchTransformProc twin)
{
    PipelineFields& p = ctx->pipe;
    const float* viewport = ctx->state.matrices.sseViewport;
    // Batches of one or two new vertices go to the plain form, as does a context whose blocks were
    // not allocated.
    if (p.vertexCount - p.firstNewVertex < 3 || record->sseMatrix == nullptr ||
        viewport == nullptr || record->sseClipBlock == nullptr) {
        return twin(ctx, record);
    }
    const SseConstantBlock& k = sseConstantBlock;
    const float* const s = record->sseMatrix;
    const __m128 xs = _mm_load_ps(viewport), ys = _mm_load_ps(viewport + 4);
    const __m128 xOffset = _mm_load_ps(viewport + 8), yOffset = _mm_load_ps(viewport + 12);
    const __m128 zOffset = element(s, 16), zs = element(s, 17);
    const bool zsNegative = record->zScale < 0.0f;
    // Window z can be left out only for the general form without clip codes while the depth test
    // is off; zero is then stored in its place.
    const bool windowZ = ClipCodes || K != SseKind::General || ctx->state.enables.depthTest != 0;
    const __m128 zero = _mm_setzero_ps();
    const __m128 allOnes = _mm_cmpeq_ps(zero, zero);
    const __m128 laneIndex = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    float* block = record->sseClipBlock;

    // Each accumulator starts at the value that changes nothing: all ones for AND, zero for OR.
    // Groups handled by the plain form are gathered separately in the scalar pair.
    __m128 andAcc = allOnes, orAcc = zero;
    uint32_t scalarAnd = 0xFFFFFFFFu, scalarOr = 0;
    const uint32_t needs = p.vertexNeeds;
    const ValidateVertexProc validate = ctx->procs.validateVertexProcs[1];
    // Kept in a local because the fallback inside the loop narrows p.vertexCount for a while and
    // needs the full count to restore it.
    const int32_t end = p.vertexCount;

    for (int32_t i = p.firstNewVertex; i < end; i += 4) {
        VertexRecord* v = p.vertexBuffer + i;
        // The last group may be partial: six new vertices make one group of four and one of two.
        // The missing lanes are filled with zeros and must not influence the returned codes.
        const int32_t lanes = end - i < 4 ? end - i : 4;
        __m128 c0 = _mm_load_ps(v[0].object);
        __m128 c1 = lanes > 1 ? _mm_load_ps(v[1].object) : zero;
        __m128 c2 = lanes > 2 ? _mm_load_ps(v[2].object) : zero;
        __m128 c3 = lanes > 3 ? _mm_load_ps(v[3].object) : zero;
        // Turns four vertices into one register per coordinate. The object w ends up in c3 and is
        // not used.
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        const __m128 x = c0, y = c1, z = c2;

        Lanes d;
        if constexpr (K == SseKind::Perspective) {
            // Reads only the elements that a perspective composite can have nonzero here: the x, y
            // and z scales, the translation column and the z and constant terms of w'. A composite
            // with other terms must go through the general form.
            d.x = _mm_add_ps(_mm_mul_ps(x, element(s, 0)), element(s, 12));
            d.y = _mm_add_ps(_mm_mul_ps(y, element(s, 5)), element(s, 13));
            d.z = _mm_add_ps(_mm_mul_ps(z, element(s, 10)), element(s, 14));
            d.w = _mm_add_ps(_mm_mul_ps(z, element(s, 11)), element(s, 15));
        } else {
            d.x = row(s, 0, x, y, z);
            d.y = row(s, 1, x, y, z);
            d.z = windowZ ? row(s, 2, x, y, z) : zero;
            d.w = K == SseKind::General ? row(s, 3, x, y, z) : vec(k.one);
        }

        if constexpr (ClipCodes && K != SseKind::Affine) {
            // A zero w' (a filler lane under a perspective composite is one) sends the group's
            // real records through the plain form, which divides exactly or takes the
            // degenerate road.
            if (_mm_movemask_ps(_mm_cmpeq_ps(d.w, zero)) != 0) {
                const int32_t savedFirst = p.firstNewVertex;
                p.firstNewVertex = i;
                // Ends the range at the real records, so the plain form neither transforms nor
                // counts the filler lanes.
                p.vertexCount = i + lanes;
                const uint32_t word = twin(ctx, record);
                p.firstNewVertex = savedFirst;
                p.vertexCount = end;
                // The plain form returns the same packed word, with AND in the upper half and OR
                // in the lower, so it is split before merging.
                scalarAnd &= word >> 16;
                scalarOr |= word & 0xFFFFu;
                continue;
            }
        }

        __m128 r = vec(k.one);
        if constexpr (K != SseKind::Affine) {
            // The estimate with one Newton step: r = 2e - w'e^2.
            const __m128 e = _mm_rcp_ps(d.w);
            // The step roughly squares the relative error of the estimate. For w' = 4 and e =
            // 0.2499, r = 0.4998 - 0.24980004 = 0.24999996.
            r = _mm_sub_ps(_mm_add_ps(e, e), _mm_mul_ps(d.w, _mm_mul_ps(e, e)));
            d.x = _mm_mul_ps(d.x, r);
            d.y = _mm_mul_ps(d.y, r);
            d.z = _mm_mul_ps(d.z, r);
        }
        // The reciprocal replaces w' before clipCodes runs and is later stored as the fourth
        // window component. For the affine kind it is exactly 1.
        d.w = r;

        __m128 codes = zero;
        if constexpr (ClipCodes) {
            codes = clipCodes(d, xs, ys, zs, zsNegative);
            const __m128 valid = _mm_cmplt_ps(laneIndex, _mm_set1_ps(static_cast<float>(lanes)));
            // Filler lanes are forced to all ones for the AND and to zero for the OR below, so
            // they alter neither result. With two real lanes, indices 0 and 1 pass the test
            // against 2, and 2 and 3 fail.
            andAcc = _mm_and_ps(andAcc, _mm_or_ps(codes, _mm_andnot_ps(valid, allOnes)));
            orAcc = _mm_or_ps(orAcc, _mm_and_ps(codes, valid));
            _mm_store_ps(block + 24, codes);
        }

        __m128 wx = _mm_add_ps(d.x, xOffset);
        __m128 wy = _mm_add_ps(d.y, yOffset);
        __m128 wz = windowZ ? _mm_add_ps(d.z, zOffset) : zero;
        __m128 wr = d.w;
        // Transposes back, so that each register now holds one vertex as x, y, z and reciprocal
        // w'.
        _MM_TRANSPOSE4_PS(wx, wy, wz, wr);
        // Whole groups are stored; the buffer has room for the three records after a full batch.
        _mm_store_ps(v[0].window, wx);
        _mm_store_ps(v[1].window, wy);
        _mm_store_ps(v[2].window, wz);
        _mm_store_ps(v[3].window, wr);

        const uint32_t* code = reinterpret_cast<const uint32_t*>(block + 24);
        // Unlike the window store above, the bookkeeping is written for real records only.
        for (int32_t l = 0; l < lanes; ++l) {
            v[l].needs = needs;
            v[l].validate = validate;
            v[l].has |= VertexHas::Window;
            v[l].clipCode = ClipCodes ? code[l] : 0;
        }
    }

    if constexpr (!ClipCodes) {
        // No codes were computed, so the caller gets the ones already held in the pipeline state.
        return p.listBoxClipCodes;
    }
    _mm_store_ps(block + 16, andAcc);
    _mm_store_ps(block + 20, orAcc);
    const uint32_t* a = reinterpret_cast<const uint32_t*>(block + 16);
    const uint32_t* o = reinterpret_cast<const uint32_t*>(block + 20);
    const uint32_t codeAnd = a[0] & a[1] & a[2] & a[3] & scalarAnd;
    const uint32_t codeOr = o[0] | o[1] | o[2] | o[3] | scalarOr;
    // Codes 1, 1, 3 and 1 give AND 1 and OR 3, packed as 0x00010003. A nonzero upper half means
    // that the vertices share an outside plane; a zero lower half means that none has a code.
    return (codeAnd << 16) | codeOr;
}

}  // namespace

constinit const float* sseOne = nullptr;
constinit const float* sseHalf = nullptr;
constinit const float* sse8192 = nullptr;
constinit const float* sseAbsMask = nullptr;
constinit const float* sseZTestMask = nullptr;
constinit const float* sseCodeBits[6] = {};

void __glInitSSEConstants()
{
    // Without SSE the exported pointers stay null and the block stays zero.
    if (!cpuHasSSE)
        return;
    SseConstantBlock& k = sseConstantBlock;
    k.one = splat(0x3F800000u);
    k.half = splat(0x3F000000u);
    k.big8192 = splat(0x46000000u);
    k.absMask = splat(floatMagnitudeMask);
    k.zMask = splat(zTestMask);
    for (int i = 0; i < 6; ++i)
        k.codeBits[i] = splat(1u << i);
    auto address = [](const Splat& s) { return reinterpret_cast<const float*>(&s); };
    sseOne = address(k.one);
    sseHalf = address(k.half);
    sse8192 = address(k.big8192);
    sseAbsMask = address(k.absMask);
    sseZTestMask = address(k.zMask);
    for (int i = 0; i < 6; ++i)
        sseCodeBits[i] = address(k.codeBits[i]);
}

// Expects an empty block list, because allocAligned appends to it. Returns true without allocating
// when the processor lacks SSE, since the plain transforms need no blocks. After false, the blocks
// not reached are still null, and __glFreeAlignedBlocks releases the listed ones.
bool __glAllocAlignedBlocks(GLContextRecord* ctx)
{
    nullSsePointers(ctx);
    if (!cpuHasSSE)
        return true;
    PipelineFields& p = ctx->pipe;
    MatrixStateFields& m = ctx->state.matrices;
    // On the first failure the blocks taken so far stay listed for the release.
    if ((m.compositeRecord.sseMatrix = allocAligned(ctx, compositeCopyBytes)) == nullptr)
        return false;
    if ((m.sseViewport = allocAligned(ctx, viewportCopyBytes)) == nullptr)
        return false;
    float* clip = allocAligned(ctx, clipScratchBytes);
    if (clip == nullptr)
        return false;
    for (int i = 12; i < 16; ++i)
        clip[i] = 0.0f;
    m.compositeRecord.sseClipBlock = clip;
    for (float*& b : p.sseLightBlocks) {
        if ((b = allocAligned(ctx, lightCopyBytes)) == nullptr)
            return false;
    }
    for (float*& b : p.sseMaterialProductBlocks) {
        if ((b = allocAligned(ctx, materialProductCopyBytes)) == nullptr)
            return false;
    }
    for (float*& b : p.sseMaterialBlocks) {
        if ((b = allocAligned(ctx, materialCopyBytes)) == nullptr)
            return false;
    }
    return true;
}

// Works after a full, partial or skipped allocation, because it follows the count. Resetting the
// count makes a repeated call free nothing, and clearing the aligned pointers keeps the transforms
// from reading released memory.
void __glFreeAlignedBlocks(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (int32_t i = 0; i < p.alignedBlockCount; ++i) {
        __glFree(ctx, p.alignedBlocks[i]);
        p.alignedBlocks[i] = nullptr;
    }
    p.alignedBlockCount = 0;
    nullSsePointers(ctx);
}

QUIRNDAL_SSE uint32_t __glTransformBatchGeneralNoClip_SSE(GLContextRecord* ctx,
                                                          MatrixRecord* record)
{
    // The twin must be the plain form of the same kind, since it may process the whole batch in
    // place of the SSE loop.
    return sseTransform<SseKind::General, false>(ctx, record, &__glTransformBatchGeneralNoClip);
}

QUIRNDAL_SSE uint32_t __glTransformBatchGeneral_SSE(GLContextRecord* ctx, MatrixRecord* record)
{
    return sseTransform<SseKind::General, true>(ctx, record, &__glTransformBatchGeneral);
}

QUIRNDAL_SSE uint32_t __glTransformBatchPerspective_SSE(GLContextRecord* ctx, MatrixRecord* record)
{
    return sseTransform<SseKind::Perspective, true>(ctx, record, &__glTransformBatchPerspective);
}

QUIRNDAL_SSE uint32_t __glTransformBatchAffine_SSE(GLContextRecord* ctx, MatrixRecord* record)
{
    // The affine kind takes w' as 1 without reading the composite's fourth row, so the caller must
    // pick it only for composites whose fourth row is 0, 0, 0, 1. That also spares it the division
    // and the zero test.
    return sseTransform<SseKind::Affine, true>(ctx, record, &__glTransformBatchAffine);
}

// The 3DNow! batch transforms: x and y, z and w of each vertex as float pairs, the reciprocal of
// w' from the processor's estimate without refinement. Only these functions carry the 3DNow!
// target attribute. Between entry and FEMMS they do no x87 arithmetic: values move as integer
// words, and the clip tests work on the bit patterns.
#include <mm3dnow.h>

#include <cstddef>
#include <cstring>

#include "context/context.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/clip_codes.h"

#define QUIRNDAL_3DNOW __attribute__((target("3dnow")))

namespace {

// The last store of the loop writes eight bytes from window + 8, so invW has to follow window[2]
// directly or 1/w would land elsewhere.
static_assert(offsetof(VertexRecord, invW) == offsetof(VertexRecord, window) + 12,
              "window z and 1/w form one pair");

// The pattern of a stored float, read as an integer so that no x87 load comes near the MMX state.
inline uint32_t bitsAt(const float* p)
{
    uint32_t b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

// The first float goes to the low half. Through memcpy the address needs no eight-byte alignment.
QUIRNDAL_3DNOW inline __m64 loadPair(const float* p)
{
    __m64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QUIRNDAL_3DNOW inline void storePair(void* p, __m64 v) { std::memcpy(p, &v, sizeof v); }

QUIRNDAL_3DNOW inline __m64 pairOf(uint32_t low, uint32_t high)
{
    return _m_punpckldq(_m_from_int(static_cast<int>(low)), _m_from_int(static_cast<int>(high)));
}

QUIRNDAL_3DNOW inline uint32_t lowOf(__m64 v) { return static_cast<uint32_t>(_m_to_int(v)); }
QUIRNDAL_3DNOW inline uint32_t highOf(__m64 v) { return lowOf(_m_punpckhdq(v, v)); }

enum class Form { General, GeneralNoClip, Perspective };

template <Form F>
QUIRNDAL_3DNOW uint32_t transform3DNow(GLContextRecord* ctx, MatrixRecord* record)
{
    constexpr bool clipCodes = F != Form::GeneralNoClip;
    PipelineFields& p = ctx->pipe;
    const float* m = record->matrix;
    const ViewportTransform& vt = ctx->state.matrices.viewportTransform;
    const uint32_t zScaleBits = bitsAt(&record->zScale);
    // The z limit loses the two lowest bits of its pattern, at most three units in the last place:
    // 0x3F000003 becomes 0x3F000000.
    const ClipBounds bounds = {bitsAt(&vt.xScale), bitsAt(&vt.yScale), zScaleBits & ~3u};
    const uint32_t needs = p.vertexNeeds;
    const ValidateVertexProc validate = ctx->procs.validateVertexProcs[1];
    // The clipping forms write window z for each vertex they divide; without clip codes it is
    // written only while the depth test is on, and window[2] otherwise keeps its old value.
    const bool windowZ = clipCodes || ctx->state.enables.depthTest != 0;
    const uint32_t oneBits = 0x3F800000u;

    const __m64 m01 = loadPair(m + 0), m45 = loadPair(m + 4), m89 = loadPair(m + 8);
    const __m64 m1213 = loadPair(m + 12), m23 = loadPair(m + 2), m67 = loadPair(m + 6);
    const __m64 m1011 = loadPair(m + 10), m1415 = loadPair(m + 14);
    const __m64 m05 = pairOf(bitsAt(&m[0]), bitsAt(&m[5]));
    const __m64 offsetXY = pairOf(bitsAt(&vt.xOffset), bitsAt(&vt.yOffset));
    const __m64 offsetZ = pairOf(bitsAt(&record->zOffset), 0);

    uint32_t codeAnd = 0xFFFFFFFFu, codeOr = 0;
    VertexRecord* const first = p.vertexBuffer + p.firstNewVertex;
    // Records before firstNewVertex were carried over from an earlier batch and keep the results
    // they came with.
    for (VertexRecord* v = p.vertexBuffer + p.vertexCount - 1; v >= first; --v) {
        v->needs = needs;
        v->validate = validate;
        v->clipCode = 0;
        const __m64 xy = loadPair(v->object);
        const __m64 zw = loadPair(v->object + 2);
        const __m64 zz = _m_punpckldq(zw, zw);
        __m64 outXY, outZW;
        if constexpr (F == Form::Perspective) {
            // Only m[0], m[5] and m[10] to m[15] take part, so the other entries must be zero for
            // the result to match the general form. Both forms add m[12] to m[15] unscaled, which
            // treats object w as 1.
            outXY = _m_pfadd(_m_pfmul(xy, m05), m1213);
            outZW = _m_pfadd(_m_pfmul(zz, m1011), m1415);
        } else {
            const __m64 xx = _m_punpckldq(xy, xy);
            const __m64 yy = _m_punpckhdq(xy, xy);
            outXY = _m_pfadd(
                _m_pfadd(_m_pfadd(_m_pfmul(xx, m01), _m_pfmul(yy, m45)), _m_pfmul(zz, m89)), m1213);
            outZW = _m_pfadd(
                _m_pfadd(_m_pfadd(_m_pfmul(xx, m23), _m_pfmul(yy, m67)), _m_pfmul(zz, m1011)),
                m1415);
        }
        const __m64 ww = _m_punpckhdq(outZW, outZW);
        const uint32_t wBits = lowOf(ww);
        __m64 r;
        if constexpr (clipCodes) {
            // The general form counts only +0.0 as zero, the perspective form either sign.
            const bool zeroW =
                F == Form::Perspective ? (wBits & floatMagnitudeMask) == 0 : wBits == 0;
            if (zeroW) {
                // Nothing can be divided by a zero w', so x', y' and z' are kept undivided, and
                // clearing Window marks that they are no window coordinates. The perspective form
                // leaves invW as it was.
                storePair(v->window, outXY);
                std::memcpy(&v->window[2], &outZW, sizeof(float));
                if constexpr (F == Form::General) {
                    std::memcpy(&v->invW, &oneBits, sizeof oneBits);
                }
                v->has &= ~VertexHas::Window;
                const uint32_t code =
                    degenerateClipCode(lowOf(outXY), highOf(outXY), lowOf(outZW), zScaleBits);
                v->clipCode = code;
                codeAnd &= code;
                codeOr |= code;
                continue;
            }
        }
        // PFRCP reads the low half and puts the estimate in both, so one multiply divides x' and
        // y' together.
        r = _m_pfrcp(ww);
        const __m64 dXY = _m_pfmul(outXY, r);
        const __m64 dZ = _m_pfmul(outZW, r);
        if constexpr (clipCodes) {
            // The code is taken before the viewport offsets are added, because bounds holds the
            // scales alone.
            const uint32_t code = clipCodeOf(lowOf(dXY), highOf(dXY), lowOf(dZ), lowOf(r), bounds);
            v->clipCode = code;
            codeAnd &= code;
            codeOr |= code;
        }
        v->has |= VertexHas::Window;
        storePair(v->window, _m_pfadd(dXY, offsetXY));
        if (windowZ) {
            storePair(reinterpret_cast<char*>(v) + offsetof(VertexRecord, window) + 8,
                      _m_punpckldq(_m_pfadd(dZ, offsetZ), r));
        } else {
            const uint32_t rBits = lowOf(r);
            std::memcpy(&v->invW, &rBits, sizeof rBits);
        }
    }
    // The MMX registers overlay the x87 stack, so they are released after the last __m64 operation
    // and before the caller can do x87 arithmetic. An empty batch needs this too, since the matrix
    // pairs are loaded before the loop.
    _m_femms();
    if constexpr (!clipCodes) {
        // No codes were gathered in this form, so the caller gets the ones already held for the
        // list box.
        return p.listBoxClipCodes;
    }
    // The AND of the codes goes in the high half and the OR in the low: codes 1 and 3 give
    // 0x00010003. With no new vertex the starting values give 0xFFFF0000.
    return (codeAnd << 16) | codeOr;
}

}  // namespace

QUIRNDAL_3DNOW uint32_t __glTransformBatchGeneral_3DNow(GLContextRecord* ctx, MatrixRecord* record)
{
    return transform3DNow<Form::General>(ctx, record);
}

QUIRNDAL_3DNOW uint32_t __glTransformBatchGeneralNoClip_3DNow(GLContextRecord* ctx,
                                                              MatrixRecord* record)
{
    return transform3DNow<Form::GeneralNoClip>(ctx, record);
}

QUIRNDAL_3DNOW uint32_t __glTransformBatchPerspective_3DNow(GLContextRecord* ctx,
                                                            MatrixRecord* record)
{
    return transform3DNow<Form::Perspective>(ctx, record);
}

// The run splitter of the triangle render procedures: it walks the triangles of a flushed batch,
// skips the culled ones, hands the ones that need clipping to the clipper and gives every longest
// run of accepted triangles to its caller in one piece. The two-sided form also ends a run where
// the facing changes, and a guard points the colours of a back-facing run at the back colours
// while it is drawn. The set-up engine and the vertex-data render procedures share it.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "pipeline/clipper.h"
#include "state/lighting.h"

// Points the colours of a span of records (and one record more, the hub of a fan) at their
// back colours while a back-facing run is drawn, and back at the front colours afterwards.
class BackColours {
public:
    BackColours(bool back, VertexRecord* first, int32_t count, VertexRecord* hub = nullptr)
        : first_(back ? first : nullptr), count_(back ? count : 0), hub_(back ? hub : nullptr)
    {
        for (int32_t i = 0; i < count_; ++i)
            first_[i].color = first_[i].backColor;
        if (hub_)
            hub_->color = hub_->backColor;
    }
    ~BackColours()
    {
        for (int32_t i = 0; i < count_; ++i)
            first_[i].color = first_[i].frontColor;
        if (hub_)
            hub_->color = hub_->frontColor;
    }
    BackColours(const BackColours&) = delete;
    BackColours& operator=(const BackColours&) = delete;

private:
    VertexRecord* first_;
    int32_t count_;
    VertexRecord* hub_;
};

// A back face is drawn with the back colours only while lighting computed them.
inline bool backColoured(const GLContextRecord* ctx, const PrimitiveDescriptor& d)
{
    return d.facing == 0 && ctx->state.enables.lighting && __glLightModelTwoSided(ctx);
}

inline bool accepted(const PrimitiveDescriptor& d) { return d.clipAnd == 0 && d.clipOr == 0; }

// The clipper draws the visible pieces in the colour and facing of the triangle they came from.
inline void clipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* d)
{
    ctx->pipe.provokingVertex = d->provoking;
    ctx->pipe.clippedTriangleFacing = d->facing;
    __glClipTriangle(ctx, d, 3, d->clipOr);
}

// Every primitive of the batch is accepted and none needs clipping.
inline bool wholeBatch(const GLContextRecord* ctx)
{
    return ctx->pipe.primitiveCount == ctx->pipe.primitivesLeft;
}

// Walks the descriptors and calls draw(first descriptor index, triangles, back) for each run.
// With `twoSided` a run also ends where the facing changes.
template <typename Draw>
void walkTriangleRuns(GLContextRecord* ctx, bool twoSided, Draw draw)
{
    PrimitiveDescriptor* d = ctx->pipe.primitiveDescriptors;
    const int32_t n = ctx->pipe.primitiveCount;
    int32_t i = 0;
    while (i < n) {
        if (d[i].clipAnd != 0) {
            ++i;
        } else if (d[i].clipOr != 0) {
            clipTriangle(ctx, &d[i]);
            ++i;
        } else {
            int32_t j = i + 1;
            while (j < n && accepted(d[j]) && (!twoSided || d[j].facing == d[i].facing))
                ++j;
            draw(i, j - i, twoSided && backColoured(ctx, d[i]));
            i = j;
        }
    }
}

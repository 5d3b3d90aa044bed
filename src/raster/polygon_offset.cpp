// The polygon offset of one triangle: the larger of its depth slopes in x and y, times three
// times the factor, plus the units in steps of three depth-buffer values.
#include "raster/polygon_offset.h"

#include "context/context.h"

namespace {

float magnitude(float v) { return v < 0.0f ? -v : v; }

}  // namespace

int32_t __glPolygonOffsetSlope(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                               VertexRecord* c, float* offset)
{
    const float dx1 = a->window[0] - c->window[0], dy1 = a->window[1] - c->window[1];
    const float dz1 = a->window[2] - c->window[2];
    const float dx2 = b->window[0] - c->window[0], dy2 = b->window[1] - c->window[1];
    const float dz2 = b->window[2] - c->window[2];
    const float p = dy2 * dx1, q = dx2 * dy1;
    const float det = p - q;
    if (det == 0.0f)
        return 0;
    const float xs = dz1 * dy2, xt = dz2 * dy1;
    const float ys = dx1 * dz2, yt = dx2 * dz1;
    const float slopeX = magnitude((xs - xt) / det);
    const float slopeY = magnitude((ys - yt) / det);
    const float m = slopeX > slopeY ? slopeX : slopeY;
    // Without a depth buffer the unit is infinite; units of 0 then still add nothing.
    const float given = ctx->state.polygonOffsetUnits;
    const float units = given == 0.0f ? 0.0f : given * ctx->state.polygonOffsetUnit;
    const float factor = 3.0f * ctx->state.polygonOffsetFactor;
    const float slope = factor * m;
    *offset = units + slope;
    return 1;
}

// What the facet-normal procedures reach beyond their file: a list block of their own, the
// modelview's inverse, and recorders behind the renderers' helpers.
#include "facet_fixture.h"

#include "driver/options.h"
#include "lists/list_space.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/state_validation.h"
#include "platform/current_context.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "raster/triangle_faces.h"
#include "state/lighting.h"
#include "state/matrix.h"

GLContextRecord nullContextRecord = {};
constinit DriverOptions driverOptions{};
FacetStandIns facetStandIns;

void __glBeginListRecord(GLContextRecord*) { ++facetStandIns.listRecordsBegun; }
void __glTakeSpaceInList(GLContextRecord* ctx, int32_t bytes)
{
    facetStandIns.listBytesTaken += bytes;
    ctx->lists.listWritePointer += bytes;
}
// Returns the write position without moving it; __glTakeSpaceInList does the advancing. A later
// call overwrites the margin.
uint8_t* __glReserveListSpace(GLContextRecord* ctx, int32_t bytes)
{
    facetStandIns.listMargin = bytes;
    return ctx->lists.listWritePointer;
}
// Marks the inverse valid without computing it, so the matrix must already hold the inverse that
// is to be read.
void __glMatrixChanged(GLContextRecord* ctx)
{
    ++facetStandIns.inverseUpdates;
    ctx->state.matrices.currentModelview->inverseState = InverseState::Valid;
}
bool __glLightModelTwoSided(const GLContextRecord*) { return facetStandIns.twoSided; }
void __ZIRCAWriteWidePointSetup(GLContextRecord*) { ++facetStandIns.pointSetups; }
void __glValidateLineStateSetup(GLContextRecord*) { ++facetStandIns.lineSetups; }
void __glValidateIfChanged(GLContextRecord*) {}
int32_t __glPolygonOffsetSlope(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                               float* offset)
{
    *offset = facetStandIns.offset;
    return 1;
}
void __glTriangleTextureLod(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                            TriangleSetup*)
{}

// The sort and the set-up values as the triangle procedures of the host path compute them.
SortedTriangle __glSortTriangle(VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    SortedTriangle s{{a, b, c}, false};
    auto order = [&s](int i, int j) {
        // Strictly less, so vertices at equal heights keep their order and odd does not flip.
        if (s.v[j]->windowYFixed < s.v[i]->windowYFixed) {
            std::swap(s.v[i], s.v[j]);
            s.odd = !s.odd;
        }
    };
    // Heights 30, 20, 10 swap at all three steps and end as 10, 20, 30 with odd true.
    order(0, 1);
    order(1, 2);
    order(0, 1);
    return s;
}
void __glFillTriangleSetup(TriangleSetup* s, const VertexRecord* top, const VertexRecord* middle,
                           const VertexRecord* bottom)
{
    s->dx02 = top->window[0] - bottom->window[0];
    s->dx12 = middle->window[0] - bottom->window[0];
    s->dy02 = top->window[1] - bottom->window[1];
    s->dy12 = middle->window[1] - bottom->window[1];
    // Top (0, 0), middle (4, 2) and bottom (0, 6) give 0 x -4 - 4 x -6 = 24, twice the area;
    // exchanging two vertices flips the sign.
    s->area2 = s->dx02 * s->dy12 - s->dx12 * s->dy02;
}

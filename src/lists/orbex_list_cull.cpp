// The test that every coprocessor list passes before it runs: a list whose box lies wholly
// outside the view volume is skipped (leaving the current attributes as running it would), a
// line-strip list learns how large its thinning tolerance is on screen, and the list learns
// whether its packet runs may be replayed on the host.
#include <algorithm>

#include "context/context.h"
#include "platform/win32_runtime.h"
#include "coproc/orbex_entry_points.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "lists/list_namespace.h"
#include "lists/volume_tree.h"

namespace {

// Content bits the test reads.
constexpr uint32_t stripsFansQuadsPolygons = 0x3E0;
// Four-component vertices, materials, op records, a primitive open at the end, and a glEnd with
// no glBegin (it may close the caller's primitive): such a list always runs.
constexpr uint32_t alwaysRuns = 0x100000 | 0x200000 | 0x800000 | 0x1000000 | 0x4000000;
constexpr uint32_t beginRecorded = 0x2000000;
constexpr uint32_t endWithoutBegin = 0x4000000;
// Three-component vertices in line strips, glBegin recorded, nothing else.
constexpr uint32_t plainLineStrips = 0x2080008;

// Below this many vertices in primitives the test costs more than it saves.
constexpr int32_t fewestTestedVertices = 100;
// The factor of a list that has no thinned copy to choose.
constexpr float noCopyScreenSize = 1000000.0f;

double distance2D(double dx, double dy) { return sqrt(dx * dx + dy * dy); }

void transform(GLContextRecord* ctx, const float* p, float* out)
{
    const MatrixRecord& composite = ctx->state.matrices.currentModelview->composite;
    composite.pointTransform3(out, p, &composite);
}

}  // namespace

float __ZIRCAOrbexProjectBoxPoint(GLContextRecord* ctx, const float* p, float a, float b, float c)
{
    const ViewportTransform& vp = ctx->state.matrices.viewportTransform;
    const float points[4][3] = {
        {p[0], p[1], p[2]},
        {static_cast<float>(double{p[0]} + a), p[1], p[2]},
        {p[0], static_cast<float>(double{p[1]} + b), p[2]},
        {p[0], p[1], static_cast<float>(double{p[2]} + c)},
    };
    double sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
        float clip[4];
        transform(ctx, points[i], clip);
        sx[i] = double{clip[0]} / clip[3] * vp.xScale;
        sy[i] = double{clip[1]} / clip[3] * vp.yScale;
    }
    double longest = 0;
    for (int i = 1; i < 4; ++i)
        longest = std::max(longest, distance2D(sx[i] - sx[0], sy[i] - sy[0]));
    return static_cast<float>(longest);
}

uint32_t __ZIRCAOrbexClipListBox(GLContextRecord* ctx, const float (*corners)[3], uint32_t* results,
                                 uint32_t* orCode, uint32_t allCorners)
{
    if (driverOptions.showBBoxes) {
        glBegin_Orbex(GL_LINE_LOOP);
        for (int i = 0; i < 4; ++i)
            glVertex3fv_Orbex(corners[i]);
        glEnd_Orbex();
        glBegin_Orbex(GL_LINE_LOOP);
        for (int i = 4; i < 8; ++i)
            glVertex3fv_Orbex(corners[i]);
        glEnd_Orbex();
        glBegin_Orbex(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            glVertex3fv_Orbex(corners[i]);
            glVertex3fv_Orbex(corners[i + 4]);
        }
        glEnd_Orbex();
    }
    uint32_t all = ~0u;
    uint32_t any = 0;
    for (int i = 0; i < 8; ++i) {
        float v[4];
        transform(ctx, corners[i], v);
        const float w = v[3];
        uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (v[axis] < -w)
                code |= 1u << (2 * axis);
            if (v[axis] > w)
                code |= 2u << (2 * axis);
        }
        results[i] = code;
        if (code == 0 && allCorners == 0)
            return 0;
        all &= code;
        any |= code;
    }
    *orCode = any;
    return all != 0 ? 1 : 0;
}

uint32_t __ZIRCAOrbexCullListBox(GLContextRecord* ctx, ListObject* list)
{
    if (driverOptions.orbexPresent != 1)
        return 0;
    ListFields& l = ctx->lists;
    l.listMayDecompose = 1;
    l.listScreenSizeFactor = noCopyScreenSize;
    const uint32_t flags = list->contentFlags;
    if (list->primitiveVertexTotal < fewestTestedVertices || (flags & alwaysRuns) ||
        !(flags & beginRecorded))
        return 0;

    const float x0 = list->boxMinX, x1 = list->boxMaxX;
    const float y0 = list->boxMinY, y1 = list->boxMaxY;
    const float z0 = list->boxMinZ, z1 = list->boxMaxZ;
    const float corners[8][3] = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0},
                                 {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
    if ((flags & ~endWithoutBegin) == plainLineStrips) {
        // The largest on-screen length of a tolerance step at the box's corners.
        const float t = list->thinTolerance;
        const float steps[8][3] = {{-t, -t, t},  {-t, t, t},  {t, t, t},  {t, -t, t},
                                   {-t, -t, -t}, {-t, t, -t}, {t, t, -t}, {t, -t, -t}};
        float largest = 0;
        for (int i = 0; i < 8; ++i) {
            const float size =
                __ZIRCAOrbexProjectBoxPoint(ctx, corners[i], steps[i][0], steps[i][1], steps[i][2]);
            largest = i == 0 ? size : std::max(largest, size);
        }
        l.listScreenSizeFactor = largest;
    }

    uint32_t results[8];
    uint32_t orCode = 0;
    const uint32_t outside = __ZIRCAOrbexClipListBox(ctx, corners, results, &orCode, 1);

    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    const bool texturing =
        (active != nullptr ? active->texturingOn
                           : ctx->state.enables.textureUnits[0].texturingOn) != 0;
    if (texturing && ctx->state.enables.fog && ctx->state.enables.clipPlaneEnables == 0 &&
        (!(flags & stripsFansQuadsPolygons) || orCode == 0))
        l.listMayDecompose = 0;

    if (!outside)
        return 0;
    // A skipped list still leaves the attributes it sets as running it would.
    if (list->lastColorPacket)
        glColor4fv_Orbex(list->finalColor);
    if (list->lastNormalPacket)
        glNormal3fv_Orbex(list->finalNormal);
    if (list->lastTexCoordPacket)
        glTexCoord4fv_Orbex(list->finalTexCoord);
    if (list->lastEdgeFlagPacket)
        glEdgeFlag_Orbex(list->finalEdgeFlag);
    return 1;
}

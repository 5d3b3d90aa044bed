// glGetBooleanv, glGetIntegerv, glGetFloatv and glGetDoublev: every name is answered by one row
// of the gathering switch below as floats, integers, bytes or colours, and one conversion turns
// them into the caller's type. The destination gets exactly the values the name has.
#include "state/state_query.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "context/context.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "state/attrib_stack.h"
#include "state/enables.h"
#include "state/error_recorder.h"
#include "coproc/orbex_current_state.h"
#include "lists/list_state.h"
#include "pixel/pixel_maps.h"
#include "state/state_calls.h"
#include "texture/texture_state.h"

namespace {

// Names of extensions this driver serves.
constexpr GLenum kPolygonOffsetBias = 0x8039;
// This value lies above 0x8000 and outside the client-array enables, so isEnableQuery has to list
// it by name for the query to reach __glCapabilityEnabled.
constexpr GLenum kSharedTexturePalette = 0x81FB;
constexpr GLenum kMaxTextureUnits = 0x84E2;
// The count names each close a run of consecutive client-array names, and clientArrayQuery uses
// them as the upper end of its ranges.
constexpr GLenum kVertexArrayCount = 0x807D;
constexpr GLenum kNormalArrayCount = 0x8080;
constexpr GLenum kColorArrayCount = 0x8084;
constexpr GLenum kIndexArrayCount = 0x8087;
constexpr GLenum kTexCoordArrayCount = 0x808B;
constexpr GLenum kEdgeFlagArrayCount = 0x808D;

// Works out to 2147482500, slightly below 2^31 - 1, so a component of 1.0 lands near the top of
// the GLint range without overflowing it.
constexpr double kIntegerColorScale = 4294965000.0 * 0.5;

// Fills the StateValues it points at, which the caller owns. Each helper sets the kind, the count
// and the matching array together, and convertOne later picks its rule by the kind. The helpers do
// no bounds check, so a row may not give more values than the array holds; the longest rows here
// are the 16 floats of a matrix.
struct Gather {
    StateValues* v;

    // Plain numbers: an integer query rounds these rather than stretching them over the integer
    // range as it does for colours.
    void floats(std::initializer_list<float> list)
    {
        v->kind = ValueKind::Float;
        v->count = 0;
        for (float x : list)
            v->f[v->count++] = x;
    }
    void floatArray(const float* src, int32_t n)
    {
        v->kind = ValueKind::Float;
        v->count = n;
        memcpy(v->f, src, size_t(n) * sizeof(float));
    }
    // The elements are 64 bits wide so that enums, unsigned masks, signed values and pointer
    // differences can share one list without a narrowing error.
    void integers(std::initializer_list<int64_t> list)
    {
        v->kind = ValueKind::Integer;
        v->count = 0;
        for (int64_t x : list)
            v->i[v->count++] = x;
    }
    // Flags: a numeric query returns the stored byte as it is, and a boolean query reduces it to 0
    // or 1.
    void booleans(std::initializer_list<uint8_t> list)
    {
        v->kind = ValueKind::Boolean;
        v->count = 0;
        for (uint8_t x : list)
            v->b[v->count++] = x;
    }
    // For values whose 1.0 stands for full intensity. An integer query maps them over the integer
    // range, while float and double queries return them unchanged.
    void colors(const float* src, int32_t n)
    {
        floatArray(src, n);
        // The kind is set after the copy because floatArray marks the values as Float; the other
        // order would lose the colour conversion.
        v->kind = ValueKind::Color;
    }
    // For colours held in the units of the front colour buffer. The four factors that undo the
    // scaling are copied along with the values, so the later conversion needs no context.
    void scaled(const GLContextRecord* ctx, const float* src)
    {
        floatArray(src, 4);
        v->kind = ValueKind::ScaledColor;
        const BufferDescriptor& front = ctx->life.frontColorDesc;
        v->scale[0] = front.opaque32[0];
        v->scale[1] = front.opaque32[1];
        v->scale[2] = front.opaque32[2];
        v->scale[3] = front.opaque39;
    }
};

bool orbex() { return driverOptions.orbexPresent == 1; }

// On coprocessor boards the current and raster values live in the coprocessor.
void readBack(GLContextRecord* ctx)
{
    if (orbex())
        __ZIRCAOrbexReadCurrentState(ctx);
}

// The active unit is kept as a pointer into the array of unit enables, and its distance from the
// start of the array is the unit number. With no pointer set, unit 0 is used.
int32_t activeUnit(const GLContextRecord* ctx)
{
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active == nullptr ? 0 : int32_t(active - ctx->state.enables.textureUnits);
}

// Falls back to the stack of unit 0 while no active texture matrix is set, so the returned
// reference is bound to a real stack either way.
const TextureMatrixStack& activeTextureStack(const GLContextRecord* ctx)
{
    const MatrixStateFields& m = ctx->state.matrices;
    return m.activeTextureMatrix != nullptr ? *m.activeTextureMatrix : m.textureMatrixStacks[0];
}

// The enable names the table answers through glIsEnabled; the polygon-offset modes and the
// facet-normal array are not among them.
bool isEnableQuery(GLenum pname)
{
    // The point and line modes are numbers below 0x8000, so without these cases the range test in
    // the default branch would let them through.
    switch (pname) {
    case GL_POLYGON_OFFSET_POINT:
    case GL_POLYGON_OFFSET_LINE:
    case GL_POLYGON_OFFSET_FILL:
        return false;
    default:
        // The test is deliberately coarse: many names below 0x8000 are not enables at all, and the
        // result of __glCapabilityEnabled decides in the end whether the name has an answer.
        return pname < 0x8000 || (pname >= GL_VERTEX_ARRAY && pname <= GL_EDGE_FLAG_ARRAY) ||
               pname == kSharedTexturePalette;
    }
}

// The largest value of the depth buffer, as its descriptor has it; 0 without a depth buffer. This
// is the float form, which is 2^31 - 1 on the shared core whatever its depth bits, and not the
// integer form that the extension's bias conversion takes.
double largestDepthValue(const GLContextRecord* ctx)
{
    if (!ctx->life.hasDepth)
        return 0.0;
    return static_cast<double>(ctx->life.depthDesc.depthMaxValue);
}

// The selector follows the order in which GL numbers the names of one array: size, type, stride,
// count. Anything above 2 gives the count.
int64_t clientArrayValue(const ClientArray& a, int32_t which)
{
    switch (which) {
    case 0:
        return a.size;
    case 1:
        return a.type;
    case 2:
        return a.stride;
    default:
        return a.count;
    }
}

// The size, type, stride and count names of the client arrays, by name.
bool clientArrayQuery(const GLContextRecord* ctx, GLenum pname, Gather& g)
{
    const PipelineFields& p = ctx->pipe;
    // Texture coordinates have one array per unit. The client's selected one is reported, or that
    // of unit 0 when none is selected.
    const ClientArray& tex =
        p.clientTexCoordArray != nullptr ? *p.clientTexCoordArray : p.arrays.texCoordArrays[0];
    // One run of consecutive names for one array. Arrays without a size name, or without size and
    // type names, start at a later field, which firstField records.
    struct Row {
        GLenum first, last;
        const ClientArray* array;
        int32_t firstField;  // 0 size, 1 type, 2 stride, 3 count
    };
    // The table is built on each call because its addresses belong to the context being queried.
    const Row rows[] = {
        {GL_VERTEX_ARRAY_SIZE, kVertexArrayCount, &p.arrays.vertexArray, 0},
        {GL_NORMAL_ARRAY_TYPE, kNormalArrayCount, &p.arrays.normalArray, 1},
        {GL_COLOR_ARRAY_SIZE, kColorArrayCount, &p.arrays.colorArray, 0},
        {GL_INDEX_ARRAY_TYPE, kIndexArrayCount, &p.arrays.indexArray, 1},
        {GL_TEXTURE_COORD_ARRAY_SIZE, kTexCoordArrayCount, &tex, 0},
        {GL_EDGE_FLAG_ARRAY_STRIDE, kEdgeFlagArrayCount, &p.arrays.edgeFlagArray, 2},
    };
    for (const Row& r : rows)
        if (pname >= r.first && pname <= r.last) {
            // The distance from the first name of the run is added to the first field.
            // GL_NORMAL_ARRAY_STRIDE is 0x807F, one past GL_NORMAL_ARRAY_TYPE, so 1 + 1 selects
            // field 2, the stride.
            g.integers({clientArrayValue(*r.array, r.firstField + int32_t(pname - r.first))});
            return true;
        }
    return false;
}

// Returns true once g holds the answer and false for a name it does not know; recording the error
// is left to the caller. Single names are matched by the switch first, then runs of consecutive
// names by range, then the client arrays, and last the enables.
bool gather(GLContextRecord* ctx, GLenum pname, Gather& g)
{
    const GLStateFields& s = ctx->state;
    const PipelineFields& p = ctx->pipe;
    const ContextLife& life = ctx->life;
    const MatrixStateFields& m = s.matrices;
    const EvaluatorState& e = s.eval;

    switch (pname) {
    case GL_CURRENT_COLOR:
        // The read-back has to come before the fields are read, or a coprocessor board would
        // report the context's older copy. The other current and raster rows follow the same
        // order.
        readBack(ctx);
        g.colors(s.currentColor, 4);
        return true;
    case GL_CURRENT_INDEX:
        readBack(ctx);
        g.floats({s.currentIndex});
        return true;
    case GL_CURRENT_NORMAL:
        readBack(ctx);
        // Normals take the colour kind because GL maps their components to integers linearly as it
        // does colours: 1.0 is returned as 2147482500, not as 1.
        g.colors(p.currentNormal, 3);
        return true;
    case GL_CURRENT_TEXTURE_COORDS:
        readBack(ctx);
        // The coordinates are stored per unit, and the query reports those of the active one.
        g.floatArray(p.currentTexCoord[activeUnit(ctx)], 4);
        return true;
    case GL_EDGE_FLAG:
        readBack(ctx);
        g.booleans({p.currentEdgeFlag});
        return true;
    case GL_CURRENT_RASTER_COLOR:
        // A colour-index context answers with constant ones and returns before the read-back,
        // since no stored raster colour is needed. The raster index below does the reverse for
        // RGBA contexts.
        if (life.colorIndexMode) {
            g.floats({1.0f, 1.0f, 1.0f, 1.0f});
            return true;
        }
        readBack(ctx);
        g.scaled(ctx, p.rasterVertex.frontColor);
        return true;
    case GL_CURRENT_RASTER_INDEX:
        if (!life.colorIndexMode) {
            g.floats({1.0f});
            return true;
        }
        readBack(ctx);
        // Indexes are held scaled; the query gives the plain index.
        g.floats({static_cast<float>(static_cast<double>(p.rasterVertex.frontColor[0]) *
                                     life.frontColorDesc.opaque35)});
        return true;
    case GL_CURRENT_RASTER_TEXTURE_COORDS:
        readBack(ctx);
        g.floatArray(p.rasterVertex.texCoord[activeUnit(ctx)], 4);
        return true;
    case GL_CURRENT_RASTER_POSITION: {
        readBack(ctx);
        const VertexRecord& r = p.rasterVertex;
        // A nonzero depthLow marks the reduced range, and z is then divided by depthHigh. With
        // depthLow at 0 the window z is returned as stored.
        const BufferDescriptor& depth = life.depthDesc;
        // A depth buffer of the reduced range holds z scaled down.
        const float z = depth.depthLow != 0.0f
                            ? static_cast<float>(static_cast<double>(r.window[2]) / depth.depthHigh)
                            : r.window[2];
        // The fourth value is the clip-space w, taken from a different field than the three window
        // coordinates.
        g.floats({r.window[0], r.window[1], z, r.clip[3]});
        return true;
    }
    case GL_CURRENT_RASTER_POSITION_VALID:
        readBack(ctx);
        g.booleans({p.rasterPositionValid});
        return true;
    case GL_CURRENT_RASTER_DISTANCE:
        readBack(ctx);
        g.floats({p.rasterVertex.eye[2]});
        return true;

    case GL_POINT_SIZE:
        g.floats({s.pointSizeRequested});
        return true;
    case GL_POINT_SIZE_RANGE:
        g.floats({s.pointSizeMin, s.pointSizeMax});
        return true;
    case GL_POINT_SIZE_GRANULARITY:
        g.floats({s.pointSizeGranularity});
        return true;
    case GL_LINE_WIDTH:
        g.floats({s.lineWidthRequested});
        return true;
    case GL_LINE_WIDTH_RANGE:
        g.floats({1.0f, 10.0f});
        return true;
    case GL_LINE_WIDTH_GRANULARITY:
        g.floats({0.25f});
        return true;
    case GL_LINE_STIPPLE_PATTERN:
        g.integers({s.lineStipplePattern});
        return true;
    case GL_LINE_STIPPLE_REPEAT:
        g.integers({s.lineStippleFactor});
        return true;
    case GL_POLYGON_MODE:
        g.integers({s.polygonModeFront, s.polygonModeBack});
        return true;
    case GL_CULL_FACE_MODE:
        g.integers({s.cullFaceMode});
        return true;
    case GL_FRONT_FACE:
        g.integers({s.frontFaceMode});
        return true;
    case GL_POLYGON_OFFSET_UNITS:
        g.floats({s.polygonOffsetUnits});
        return true;
    case GL_POLYGON_OFFSET_FACTOR:
        g.floats({s.polygonOffsetFactor});
        return true;
    case kPolygonOffsetBias: {
        const double largest = largestDepthValue(ctx);
        // The bias is the offset units times three, expressed as a fraction of the depth range.
        // With 2 units and a largest value of 2147483647 it is 6 / 2147483647, about 2.8e-9.
        // Without a depth buffer the largest value is 0, and the test avoids dividing by it.
        g.floats(
            {largest == 0.0 ? 0.0f : static_cast<float>(s.polygonOffsetUnits * 3.0 / largest)});
        return true;
    }

    case GL_LIST_MODE:
        g.integers({__glListMode(ctx)});
        return true;
    case GL_LIST_BASE:
        g.integers({__glListBase(ctx)});
        return true;
    case GL_LIST_INDEX:
        g.integers({__glListIndex(ctx)});
        return true;
    case GL_MAX_LIST_NESTING:
        g.integers({64});
        return true;

    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        g.booleans({s.lighting.lightModel.localViewer});
        return true;
    case GL_LIGHT_MODEL_TWO_SIDE:
        g.booleans({s.lighting.lightModel.twoSided});
        return true;
    case GL_LIGHT_MODEL_AMBIENT:
        g.scaled(ctx, s.lighting.lightModel.ambient);
        return true;
    case GL_SHADE_MODEL:
        g.integers({s.shadeModel});
        return true;
    case GL_COLOR_MATERIAL_FACE:
        g.integers({s.lighting.colorMaterialFace});
        return true;
    case GL_COLOR_MATERIAL_PARAMETER:
        g.integers({s.lighting.colorMaterialMode});
        return true;

    case GL_FOG_INDEX:
        g.floats({s.fogState.index});
        return true;
    case GL_FOG_DENSITY:
        g.floats({s.fogState.density});
        return true;
    case GL_FOG_START:
        g.floats({s.fogState.start});
        return true;
    case GL_FOG_END:
        g.floats({s.fogState.end});
        return true;
    case GL_FOG_MODE:
        g.integers({s.fogState.mode});
        return true;
    case GL_FOG_COLOR:
        g.scaled(ctx, s.fogState.color);
        return true;

    case GL_DEPTH_RANGE:
        g.floats({static_cast<float>(m.depthRange[0]), static_cast<float>(m.depthRange[1])});
        return true;
    case GL_DEPTH_WRITEMASK:
        g.booleans({s.depthWriteEnabled});
        return true;
    case GL_DEPTH_CLEAR_VALUE:
        g.floats({static_cast<float>(s.clearDepthValue)});
        return true;
    case GL_DEPTH_FUNC:
        g.integers({s.depthFunc});
        return true;
    case GL_ACCUM_CLEAR_VALUE:
        g.colors(s.accumClearValue, 4);
        return true;

    case GL_STENCIL_CLEAR_VALUE:
        g.integers({s.clearStencilValue});
        return true;
    case GL_STENCIL_FUNC:
        g.integers({s.stencilFunc});
        return true;
    case GL_STENCIL_VALUE_MASK:
        g.integers({s.stencilValueMask});
        return true;
    case GL_STENCIL_FAIL:
        g.integers({s.stencilFailOp});
        return true;
    case GL_STENCIL_PASS_DEPTH_FAIL:
        g.integers({s.stencilDepthFailOp});
        return true;
    case GL_STENCIL_PASS_DEPTH_PASS:
        g.integers({s.stencilDepthPassOp});
        return true;
    case GL_STENCIL_REF:
        g.integers({s.stencilRef});
        return true;
    case GL_STENCIL_WRITEMASK:
        g.integers({s.stencilWriteMask});
        return true;

    case GL_MATRIX_MODE:
        g.integers({m.matrixMode});
        return true;
    case GL_VIEWPORT:
        // The viewport is converted to integers here, clamped to the 32-bit range, so integer
        // queries do not go through the rounding that float values get.
        g.integers({saturateToInt32(m.viewport[0]), saturateToInt32(m.viewport[1]),
                    saturateToInt32(m.viewport[2]), saturateToInt32(m.viewport[3])});
        return true;
    case GL_MODELVIEW_STACK_DEPTH:
        // The current pointer addresses the top entry, so its distance from the base is one less
        // than the depth. A stack holding just its first matrix gives 0 + 1 = 1.
        g.integers({(m.currentModelview - m.modelviewStack) + 1});
        return true;
    case GL_PROJECTION_STACK_DEPTH:
        g.integers({(m.currentProjection - m.projectionStack) + 1});
        return true;
    case GL_TEXTURE_STACK_DEPTH: {
        const TextureMatrixStack& t = activeTextureStack(ctx);
        g.integers({(t.current - t.stack) + 1});
        return true;
    }
    case GL_MODELVIEW_MATRIX:
        g.floatArray(m.currentModelview->matrix.matrix, 16);
        return true;
    case GL_PROJECTION_MATRIX:
        g.floatArray(m.currentProjection->matrix.matrix, 16);
        return true;
    case GL_TEXTURE_MATRIX:
        g.floatArray(activeTextureStack(ctx).current->matrix.matrix, 16);
        return true;
    case GL_ATTRIB_STACK_DEPTH:
        g.integers({__glAttribStackDepth(ctx)});
        return true;

    case GL_ALPHA_TEST_FUNC:
        g.integers({s.alphaFunc});
        return true;
    case GL_ALPHA_TEST_REF:
        g.floats({s.alphaRef});
        return true;
    case GL_BLEND_DST:
        g.integers({s.blendDstFactor});
        return true;
    case GL_BLEND_SRC:
        g.integers({s.blendSrcFactor});
        return true;
    case GL_LOGIC_OP_MODE:
        g.integers({s.logicOpMode});
        return true;
    case GL_AUX_BUFFERS:
        g.integers({life.auxBufferCount});
        return true;
    case GL_DRAW_BUFFER:
        g.integers({s.drawBufferQueried});
        return true;
    case GL_READ_BUFFER:
        g.integers({s.readBuffer});
        return true;
    case GL_SCISSOR_BOX:
        g.integers({s.scissorRect.x, s.scissorRect.y, s.scissorRect.width, s.scissorRect.height});
        return true;
    case GL_INDEX_CLEAR_VALUE:
        g.floats({s.clearIndexValue});
        return true;
    case GL_INDEX_WRITEMASK:
        g.integers({s.indexWriteMask});
        return true;
    case GL_COLOR_CLEAR_VALUE:
        g.scaled(ctx, s.clearColor);
        return true;
    case GL_COLOR_WRITEMASK:
        g.booleans(
            {s.colorWriteMask[0], s.colorWriteMask[1], s.colorWriteMask[2], s.colorWriteMask[3]});
        return true;
    case GL_INDEX_MODE:
        g.booleans({life.colorIndexMode});
        return true;
    case GL_RGBA_MODE:
        g.booleans({life.rgbaMode});
        return true;
    case GL_DOUBLEBUFFER:
        g.booleans({life.doubleBuffered});
        return true;
    case GL_STEREO:
        g.booleans({life.stereo});
        return true;
    case GL_RENDER_MODE:
        g.integers({s.renderMode});
        return true;

    case GL_PERSPECTIVE_CORRECTION_HINT:
        g.integers({s.perspectiveHint});
        return true;
    case GL_POINT_SMOOTH_HINT:
        g.integers({s.pointSmoothHint});
        return true;
    case GL_LINE_SMOOTH_HINT:
        g.integers({s.lineSmoothHint});
        return true;
    case GL_POLYGON_SMOOTH_HINT:
        g.integers({s.polygonSmoothHint});
        return true;
    case GL_FOG_HINT:
        g.integers({s.fogHint});
        return true;

    case GL_UNPACK_SWAP_BYTES:
    case GL_UNPACK_LSB_FIRST:
    case GL_PACK_SWAP_BYTES:
    case GL_PACK_LSB_FIRST:
    case GL_MAP_COLOR:
    case GL_MAP_STENCIL:
        // __glPixelQueryValue gives its answer as a float whatever the name, so flags are reduced
        // to 0 or 1 here, and the index shift and offset below are turned back into integers.
        g.booleans({uint8_t(__glPixelQueryValue(ctx, pname) != 0.0f)});
        return true;
    case GL_INDEX_SHIFT:
    case GL_INDEX_OFFSET:
        g.integers({saturateToInt32(__glPixelQueryValue(ctx, pname))});
        return true;

    case GL_MAX_EVAL_ORDER:
        g.integers({maxEvalOrder});
        return true;
    case GL_MAX_LIGHTS:
    case GL_MAX_ATTRIB_STACK_DEPTH:
    case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH:
        g.integers({16});
        return true;
    case GL_MAX_CLIP_PLANES:
        g.integers({6});
        return true;
    case GL_MAX_TEXTURE_SIZE: {
        // The board record must be set by the time of this query. A logarithm of 0 falls back to
        // 2048, which is also what 11 gives (1 << 11). The mask keeps the shift count below 32,
        // and the shift is done in 64 bits so that a count of 31 stays positive.
        const uint32_t log2 = life.boardRecord->textureSizeLog2;
        g.integers({log2 == 0 ? 2048 : (int64_t(1) << (log2 & 31))});
        return true;
    }
    case GL_MAX_PIXEL_MAP_TABLE:
        g.integers({65536});
        return true;
    case GL_MAX_MODELVIEW_STACK_DEPTH:
        g.integers({modelviewStackDepth});
        return true;
    case GL_MAX_NAME_STACK_DEPTH:
        g.integers({64});
        return true;
    case GL_MAX_PROJECTION_STACK_DEPTH:
        g.integers({projectionStackDepth});
        return true;
    case GL_MAX_TEXTURE_STACK_DEPTH:
        g.integers({textureStackDepth});
        return true;
    case GL_MAX_VIEWPORT_DIMS:
        g.integers({s.maxViewportSize, s.maxViewportSize});
        return true;
    case GL_SUBPIXEL_BITS:
        g.integers({3});
        return true;
    case GL_INDEX_BITS:
        g.integers({life.colorBits});
        return true;
    case GL_RED_BITS:
        g.integers({life.redBits});
        return true;
    case GL_GREEN_BITS:
        g.integers({life.greenBits});
        return true;
    case GL_BLUE_BITS:
        g.integers({life.blueBits});
        return true;
    case GL_ALPHA_BITS:
        g.integers({life.alphaBits});
        return true;
    case GL_STENCIL_BITS:
        g.integers({life.stencilBits});
        return true;
    case GL_DEPTH_BITS:
        // A 32-bit depth format is reported as 31 bits; other depths are reported as they are.
        g.integers({life.depthBits == 32 ? 31 : life.depthBits});
        return true;
    case GL_ACCUM_RED_BITS:
    case GL_ACCUM_GREEN_BITS:
    case GL_ACCUM_BLUE_BITS:
        g.integers({life.hasAccum ? 32 : 0});
        return true;
    case GL_ACCUM_ALPHA_BITS:
        // Accumulated alpha is reported only if the colour format has alpha bits too, while the
        // three colour channels depend on the accumulation buffer alone.
        g.integers({life.hasAccum && life.alphaBits > 0 ? 32 : 0});
        return true;

    case GL_NAME_STACK_DEPTH:
        // The pointer stands one past the last name, so unlike the matrix stacks nothing is added:
        // an empty name stack gives 0.
        g.integers({s.feedback.nameStackPointer - s.feedback.nameStack});
        return true;
    case GL_FEEDBACK_BUFFER_SIZE:
        g.floats({static_cast<float>(s.feedback.feedbackSize)});
        return true;
    case GL_FEEDBACK_BUFFER_TYPE:
        g.floats({static_cast<float>(s.feedback.feedbackType)});
        return true;
    case GL_SELECTION_BUFFER_SIZE:
        g.floats({static_cast<float>(s.feedback.selectSize)});
        return true;
    case GL_MAP1_GRID_DOMAIN:
        g.floats({e.grid1.start, e.grid1.end});
        return true;
    case GL_MAP1_GRID_SEGMENTS:
        g.integers({e.grid1.n});
        return true;
    case GL_MAP2_GRID_DOMAIN:
        g.floats({e.grid2u.start, e.grid2u.end, e.grid2v.start, e.grid2v.end});
        return true;
    case GL_MAP2_GRID_SEGMENTS:
        g.integers({e.grid2u.n, e.grid2v.n});
        return true;

    case GL_TEXTURE_BINDING_1D:
    case GL_TEXTURE_BINDING_2D:
        // Both binding names share this row, and the name picks the target whose bound texture is
        // looked up.
        g.integers({__glBoundTextureName(ctx, pname == GL_TEXTURE_BINDING_1D ? GL_TEXTURE_1D
                                                                             : GL_TEXTURE_2D)});
        return true;
    case kMaxTextureUnits:
        g.integers({__glTextureUnitCount(ctx)});
        return true;
    default:
        break;
    }

    // The size names run in the same order as the map names, so the distance from the first size
    // name finds the map. GL_PIXEL_MAP_R_TO_R_SIZE is 6 past the first, and GL_PIXEL_MAP_I_TO_I +
    // 6 is GL_PIXEL_MAP_R_TO_R.
    if (pname >= GL_PIXEL_MAP_I_TO_I_SIZE && pname <= GL_PIXEL_MAP_A_TO_A_SIZE) {
        g.integers(
            {__glPixelMapSize(ctx, GL_PIXEL_MAP_I_TO_I + (pname - GL_PIXEL_MAP_I_TO_I_SIZE))});
        return true;
    }
    // The swap-bytes and LSB-first names lie just before each of these runs and were answered as
    // booleans in the switch, so the ranges start at the row length.
    if ((pname >= GL_UNPACK_ROW_LENGTH && pname <= GL_UNPACK_ALIGNMENT) ||
        (pname >= GL_PACK_ROW_LENGTH && pname <= GL_PACK_ALIGNMENT)) {
        g.integers({saturateToInt32(__glPixelQueryValue(ctx, pname))});
        return true;
    }
    // This run holds the scale and bias of the colour channels and of depth, and also the two zoom
    // factors, which GL numbers between red and green.
    if (pname >= GL_RED_SCALE && pname <= GL_DEPTH_BIAS) {
        g.floats({__glPixelQueryValue(ctx, pname)});
        return true;
    }
    if (clientArrayQuery(ctx, pname, g))
        return true;
    GLboolean enabled = GL_FALSE;
    // The enables come last because isEnableQuery accepts nearly any name below 0x8000. The filter
    // runs first, so a name it refuses is not looked up as a capability.
    if (isEnableQuery(pname) && __glCapabilityEnabled(ctx, pname, &enabled)) {
        g.booleans({enabled});
        return true;
    }
    return false;
}

// Converts value n to the caller's type by the kind of the values. T is one of the four GL query
// types; float and double are the case where both flags below are false. The flags are tested with
// an ordinary if, so every branch has to compile for every T, hence the casts on each return.
template <typename T>
T convertOne(const StateValues& v, int32_t n)
{
    const bool toBool = std::is_same_v<T, GLboolean>;
    const bool toInt = std::is_same_v<T, GLint>;
    switch (v.kind) {
    case ValueKind::Float: {
        const float x = v.f[n];
        if (toBool)
            return T(x != 0.0f);
        // Adding a half makes the conversion round to the nearest integer for positive values: 2.7
        // becomes 3.2 and is returned as 3. Values outside the 32-bit range are clamped.
        if (toInt)
            return T(saturateToInt32(static_cast<double>(x) + 0.5));
        return T(x);
    }
    case ValueKind::Integer: {
        const int64_t x = v.i[n];
        if (toBool)
            return T(x != 0);
        // The low 32 bits are kept rather than clamped, so that a mask keeps its bit pattern:
        // 0xffffffff is returned as -1, where clamping would give 0x7fffffff.
        if (toInt)
            return T(static_cast<int32_t>(static_cast<uint32_t>(x)));
        return T(static_cast<double>(x));
    }
    case ValueKind::Boolean:
        return T(toBool ? v.b[n] != 0 : v.b[n]);
    case ValueKind::Color:
    case ValueKind::ScaledColor: {
        // Plain colours use a factor of 1.0, which lets both colour kinds share the integer
        // formula below.
        const double scale = v.kind == ValueKind::ScaledColor ? v.scale[n] : 1.0;
        const float x = v.f[n];
        // The test looks at the held value before scaling, so any nonzero component counts as
        // true, however small.
        if (toBool)
            return T(x != 0.0f);
        // The held value is first brought back to GL units and then spread over the integer range.
        // A plain colour of 0.5 gives 0.5 * 2147482500 = 1073741250, and -1.0 gives -2147482500.
        // The floor rounds fractions downwards for negative values too.
        if (toInt)
            return T(saturateToInt32(floor(static_cast<double>(x) * scale * kIntegerColorScale)));
        // The product is narrowed to float before the final cast, so glGetDoublev returns the same
        // value as glGetFloatv instead of extra digits.
        if (v.kind == ValueKind::ScaledColor)
            return T(static_cast<float>(static_cast<double>(x) * scale));
        return T(x);
    }
    }
    // Reached only for a kind outside the cases above; it keeps the return value defined.
    return T(0);
}

// Writes exactly count elements, so dest must have room for as many values as the name has: 16 for
// a matrix, for instance.
template <typename T>
void convertAll(const StateValues& v, T* dest)
{
    for (int32_t n = 0; n < v.count; ++n)
        dest[n] = convertOne<T>(v, n);
}

// The shared body of the four entry points. T and Type have to name the same type, because the
// pointer loses its type on the way and Type alone decides how it is written. When stateContext
// gives no context, params is left as it was.
template <typename T, QueryType Type>
void get(GLenum pname, T* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    __glGetStateValues(ctx, pname, params, Type);
}

}  // namespace

// Gathering is kept apart from conversion, so the values can be had with their kind before any
// caller's type is chosen. On false the contents of values are not an answer and should not be
// converted.
bool __glGatherStateValues(GLContextRecord* ctx, GLenum pname, StateValues* values)
{
    Gather g{values};
    return gather(ctx, pname, g);
}

// The type must match the real element type of dest, since the untyped pointer is cast by it and
// both the element size and the conversion rule follow from that.
void __glConvertStateValues(const StateValues* values, void* dest, QueryType type)
{
    switch (type) {
    case QueryType::Float:
        convertAll(*values, static_cast<GLfloat*>(dest));
        break;
    case QueryType::Double:
        convertAll(*values, static_cast<GLdouble*>(dest));
        break;
    case QueryType::Integer:
        convertAll(*values, static_cast<GLint*>(dest));
        break;
    case QueryType::Boolean:
        convertAll(*values, static_cast<GLboolean*>(dest));
        break;
    }
}

void __glGetStateValues(GLContextRecord* ctx, GLenum pname, void* dest, QueryType type)
{
    // State changes may leave validation pending, which shows as a mode word differing from the
    // last validated one. It is settled before anything is read, so that the query does not see
    // stale derived state.
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    StateValues values = {};
    // An unknown name records the error and returns before the conversion, so the caller's memory
    // is not touched.
    if (!__glGatherStateValues(ctx, pname, &values)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    __glConvertStateValues(&values, dest, type);
}

void STDCALL glGetBooleanv(GLenum pname, GLboolean* params)
{
    get<GLboolean, QueryType::Boolean>(pname, params);
}
void STDCALL glGetIntegerv(GLenum pname, GLint* params)
{
    get<GLint, QueryType::Integer>(pname, params);
}
void STDCALL glGetFloatv(GLenum pname, GLfloat* params)
{
    get<GLfloat, QueryType::Float>(pname, params);
}
void STDCALL glGetDoublev(GLenum pname, GLdouble* params)
{
    get<GLdouble, QueryType::Double>(pname, params);
}

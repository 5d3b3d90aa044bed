// The facet-normal procedures on a context of their own: the conversions of the ten entry
// points, the list records they write and the handlers that read them back, the facing test of
// the batch stage, and what the standard-path triangle procedure hands to the renderer.
#include <cmath>
#include <cstring>

#include "driver/byte_tables.h"
#include "facet_fixture.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "state/facet_normal.h"

namespace {

// dst = m src for a 4-vector (a missing w is 1; with three coordinates).
void transform4(float* dst, const float* src, const MatrixRecord* r)
{
    const float* m = r->matrix;
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] =
            m[row] * src[0] + m[4 + row] * src[1] + m[8 + row] * src[2] + m[12 + row] * src[3];
    memcpy(dst, out, sizeof out);
}
void transform3(float* dst, const float* src, const MatrixRecord* r)
{
    const float p[4] = {src[0], src[1], src[2], 1.0f};
    transform4(dst, p, r);
}

void identity(MatrixRecord& r)
{
    for (int i = 0; i < 16; ++i)
        r.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    r.pointTransform3 = &transform3;
    r.pointTransform4 = &transform4;
}

void markHas(GLContextRecord*, VertexRecord* v, uint32_t needs) { v->has |= needs; }

struct Drawn {
    VertexRecord* v[3];
    float* colours[3];
    float z[3];
    float area2;
};
std::vector<Drawn> drawn;

void recordTriangle(GLContextRecord*, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                    TriangleSetup* setup)
{
    drawn.push_back({{a, b, c},
                     {a->color, b->color, c->color},
                     {a->window[2], b->window[2], c->window[2]},
                     setup->area2});
}

class FacetUnit : public testing::Test {
protected:
    void SetUp() override
    {
        __wglBuildByteTables();
        facetStandIns = {};
        drawn.clear();
        identity(modelview.matrix);
        identity(modelview.inverseTranspose);
        modelview.inverseState = InverseState::Valid;
        ctx->state.matrices.currentModelview = &modelview;
        ctx->state.polygonModeFront = GL_FILL;
        ctx->state.polygonModeBack = GL_FILL;
        ctx->state.shadeModel = GL_SMOOTH;
        ctx->procs.triangleProc = &recordTriangle;
        for (VertexRecord& v : records) {
            v.validate = &markHas;
            v.color = v.frontColor;
            v.invW = 1.0f;
        }
        setCurrentContext(ctx.get());
    }
    void TearDown() override { setCurrentContext(nullptr); }

    const float* facet() const { return ctx->pipe.currentFacetNormal; }

    std::unique_ptr<GLContextRecord> ctx = std::make_unique<GLContextRecord>();
    MatrixEntry modelview{};
    VertexRecord records[3]{};
};

TEST_F(FacetUnit, IntegersMapOntoMinusOneToOne)
{
    glFacetNormal3b(127, -128, 0);
    EXPECT_EQ(facet()[0], 1.0f);
    EXPECT_EQ(facet()[1], -1.0f);
    EXPECT_EQ(facet()[2], static_cast<float>(1.0 / 255.0));
    glFacetNormal3s(-32768, 32767, 0);
    EXPECT_EQ(facet()[0], -1.0f);
    EXPECT_EQ(facet()[1], 1.0f);
    EXPECT_EQ(facet()[2], static_cast<float>(1.0 / 65535.0));
    const GLint ints[3] = {2147483647, -2147483647 - 1, 0};
    glFacetNormal3iv(ints);
    EXPECT_EQ(facet()[0], static_cast<float>(4294967295.0 / 4294965000.0));
    EXPECT_EQ(facet()[1], static_cast<float>(-4294967295.0 / 4294965000.0));
    EXPECT_EQ(facet()[2], static_cast<float>(1.0 / 4294965000.0));
    glFacetNormal3d(1e300, 0.1, -2.5);
    EXPECT_TRUE(std::isinf(facet()[0]));
    EXPECT_EQ(facet()[1], 0.1f);
    EXPECT_EQ(facet()[2], -2.5f);
    EXPECT_EQ(facet()[3], 0.0f);  // never written
}

// A compiled call writes its record with the arguments as given; only GL_COMPILE_AND_EXECUTE
// also sets the current value. The handlers set it from the record and return its argument bytes.
TEST_F(FacetUnit, ListRecordsKeepTheArgumentsAndTheHandlersReadThemBack)
{
    alignas(8) uint8_t block[256] = {};
    ListFields& l = ctx->lists;
    l.listCompiling = reinterpret_cast<ListObject*>(block);  // only tested for null here
    l.listMode = GL_COMPILE;
    l.listFoldMatrix = 1;
    l.listWritePointer = block;
    glFacetNormal3s(1, -2, 3);
    EXPECT_EQ(facet()[0], 0.0f);
    EXPECT_EQ(l.listFoldMatrix, 0u);
    EXPECT_EQ(facetStandIns.listRecordsBegun, 1);
    EXPECT_EQ(facetStandIns.listBytesTaken, 12);
    EXPECT_EQ(facetStandIns.listMargin, 84);
    uint32_t op;
    memcpy(&op, block, 4);
    EXPECT_EQ(op, 256u);
    int16_t shorts[3];
    memcpy(shorts, block + 4, sizeof shorts);
    EXPECT_EQ(shorts[0], 1);
    EXPECT_EQ(shorts[1], -2);
    EXPECT_EQ(shorts[2], 3);

    l.listMode = GL_COMPILE_AND_EXECUTE;
    glFacetNormal3d(0.5, -0.25, 2.0);
    EXPECT_EQ(facet()[0], 0.5f);
    EXPECT_EQ(facetStandIns.listBytesTaken, 12 + 28);
    uint8_t* record = block + 12;
    memcpy(&op, record, 4);
    EXPECT_EQ(op, 259u);
    double third;
    memcpy(&third, record + 20, sizeof third);  // not on an 8-byte boundary
    EXPECT_EQ(third, 2.0);

    l.listCompiling = nullptr;
    glFacetNormal3f(0, 0, 0);
    EXPECT_EQ(ListExecFacetNormal3s(ctx.get(), block + 4), 8u);
    EXPECT_EQ(facet()[1], static_cast<float>(-3.0 / 65535.0));
    EXPECT_EQ(ListExecFacetNormal3d(ctx.get(), record + 4), 24u);
    EXPECT_EQ(facet()[1], -0.25f);
    uint8_t bytes[4] = {0x80, 0x7F, 0, 0};
    EXPECT_EQ(ListExecFacetNormal3b(ctx.get(), bytes), 4u);
    EXPECT_EQ(facet()[0], -1.0f);
    uint8_t words[12] = {};
    EXPECT_EQ(ListExecFacetNormal3i(ctx.get(), words), 12u);
    EXPECT_EQ(ListExecFacetNormal3f(ctx.get(), words), 12u);
    EXPECT_EQ(facet()[0], 0.0f);
}

TEST_F(FacetUnit, TheBatchFacingFollowsTheProvokingFacetNormal)
{
    PrimitiveDescriptor d[3] = {};
    const float normals[3][3] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        d[i] = {&records[0], &records[1], &records[2], &records[i], 0, 0, 7, {}, {}};
        memcpy(records[i].facetNormal, normals[i], sizeof normals[i]);
    }
    modelview.inverseState = InverseState::Stale;
    ctx->pipe.primitiveDescriptors = d;
    ctx->pipe.primitiveCount = 3;
    __glFacetNormalFacing(ctx.get());
    EXPECT_EQ(facetStandIns.inverseUpdates, 1);
    EXPECT_EQ(d[0].facing, 1);
    EXPECT_EQ(d[1].facing, 0);
    EXPECT_EQ(d[2].facing, 0);

    // Once a w differs from 1 the view runs from the vertex to the eye: a normal toward +z faces
    // a vertex at z = -5 front, and one at z = +5 back.
    records[1].invW = 0.5f;
    memcpy(records[0].facetNormal, normals[0], sizeof normals[0]);
    records[0].object[2] = -5.0f;
    records[0].object[3] = 1.0f;
    d[0].facing = 7;
    ctx->pipe.primitiveCount = 1;
    __glFacetNormalFacing(ctx.get());
    EXPECT_EQ(d[0].facing, 1);
    records[0].object[2] = 5.0f;
    __glFacetNormalFacing(ctx.get());
    EXPECT_EQ(d[0].facing, 0);
}

// A back face under flat two-sided lighting: the renderer gets the corners sorted by window y
// with their set-up values, all in the provoking vertex's back colour; afterwards every pointer
// names its own front colour and the offset z values are back exactly.
TEST_F(FacetUnit, TheStandardTriangleHandsTheRendererASortedBackFace)
{
    const float y[3] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        VertexRecord& v = records[i];
        v.window[0] = 8.0f * i;
        v.window[1] = y[i];
        v.window[2] = 0.1f * (i + 1);
        v.windowYFixed = static_cast<int32_t>(y[i] * 65536);
        v.edgeFlag = 1;
    }
    ctx->state.shadeModel = GL_FLAT;
    ctx->state.enables.lighting = 1;
    ctx->state.enables.polygonOffsetFill = 1;
    facetStandIns.twoSided = true;
    facetStandIns.offset = 0.3f;
    ctx->pipe.provokingVertex = &records[2];
    ctx->pipe.clippedTriangleFacing = 0;
    __glDrawTriangle_FacetNormal(ctx.get(), &records[0], &records[1], &records[2]);
    ASSERT_EQ(drawn.size(), 1u);
    const Drawn& t = drawn[0];
    EXPECT_EQ(t.v[0], &records[1]);
    EXPECT_EQ(t.v[1], &records[2]);
    EXPECT_EQ(t.v[2], &records[0]);
    EXPECT_NE(t.area2, 0.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t.colours[k], records[2].backColor);
    EXPECT_EQ(t.z[0], 0.2f + 0.3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].color, records[i].frontColor);
        EXPECT_EQ(records[i].window[2], 0.1f * (i + 1));
    }
    EXPECT_NE(records[2].has & VertexHas::BackColor, 0u);

    // The front side in line mode: edges from the corners whose flag is set, in order.
    ctx->state.polygonModeFront = GL_LINE;
    ctx->pipe.clippedTriangleFacing = 1;
    records[1].edgeFlag = 0;
    std::vector<std::pair<VertexRecord*, VertexRecord*>> edges;
    static std::vector<std::pair<VertexRecord*, VertexRecord*>>* sink;
    sink = &edges;
    ctx->procs.lineSegmentProc = [](GLContextRecord*, VertexRecord* a, VertexRecord* b) {
        sink->emplace_back(a, b);
    };
    __glDrawTriangle_FacetNormal(ctx.get(), &records[0], &records[1], &records[2]);
    EXPECT_EQ(facetStandIns.lineSetups, 1);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0], std::make_pair(&records[0], &records[1]));
    EXPECT_EQ(edges[1], std::make_pair(&records[2], &records[0]));
    EXPECT_EQ(records[0].windowXFixed, 0);
    EXPECT_EQ(records[2].windowXFixed, 16 * 65536);
}

}  // namespace

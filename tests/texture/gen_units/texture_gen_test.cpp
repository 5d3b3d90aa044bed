// The texture-coordinate generation procedures on vertices of their own: each mode of each
// coordinate, the texture matrix after generation, the sphere map's degenerate reflection, and
// the mip level of a triangle from its texture and window areas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "context/context.h"
#include "context/vertex_record.h"
#include "gl/enums.h"
#include "pipeline/batch_transforms.h"
#include "platform/current_context.h"
#include "state/matrix.h"
#include "texture/texture_state.h"

using testing::ElementsAre;
using testing::FloatEq;

GLContextRecord nullContextRecord = {};

namespace {

int eyeNormalsComputed = 0;

// Row-major products of a 4 x 4 matrix in the GL's column order.
void transform4(float* dst, const float* src, const MatrixRecord* r)
{
    for (int row = 0; row < 4; ++row) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += double(r->matrix[4 * k + row]) * src[k];
        dst[row] = float(sum);
    }
}

struct GenContext {
    std::unique_ptr<GLContextRecord> ctx = std::make_unique<GLContextRecord>();
    MatrixEntry textureMatrix[2] = {};
    GenContext()
    {
        for (int u = 0; u < 2; ++u) {
            MatrixRecord& m = textureMatrix[u].matrix;
            for (int i = 0; i < 16; ++i)
                m.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
            m.pointTransform4 = transform4;
            ctx->state.matrices.textureMatrixStacks[u].current = &textureMatrix[u];
            TexGenCoord* gen = ctx->tex.textureUnitAttribs[u].texGen;
            for (int c = 0; c < 4; ++c)
                gen[c].mode = GL_EYE_LINEAR;
        }
        eyeNormalsComputed = 0;
    }
    TexGenCoord* gen(int unit) { return ctx->tex.textureUnitAttribs[unit].texGen; }
};

VertexRecord vertexAt(float x, float y, float z)
{
    VertexRecord v{};
    v.object[0] = x;
    v.object[1] = y;
    v.object[2] = z;
    v.object[3] = 1.0f;
    v.eye[0] = x + 10.0f;  // a different eye position, so that the planes can be told apart
    v.eye[1] = y;
    v.eye[2] = z;
    v.eye[3] = 1.0f;
    for (int u = 0; u < 2; ++u) {
        v.texCoord[u][0] = 0.125f;
        v.texCoord[u][1] = 0.25f;
        v.texCoord[u][2] = 0.5f;
        v.texCoord[u][3] = 1.0f;
    }
    return v;
}

std::vector<float> coords(const VertexRecord& v, int unit)
{
    return {v.texCoord[unit][0], v.texCoord[unit][1], v.texCoord[unit][2], v.texCoord[unit][3]};
}

TEST(TexGen, LinearModesTakeTheirPlanesDotTheirPositions)
{
    GenContext g;
    const float s[4] = {1, 0, 0, 0}, t[4] = {0, 2, 0, 1};
    memcpy(g.gen(1)[0].eyePlane, s, sizeof(s));
    memcpy(g.gen(1)[1].eyePlane, t, sizeof(t));
    memcpy(g.gen(1)[0].objectPlane, t, sizeof(t));
    memcpy(g.gen(1)[1].objectPlane, s, sizeof(s));
    VertexRecord v = vertexAt(1, 2, 3);
    __glTexGenEyeLinear(g.ctx.get(), &v, 1);
    EXPECT_THAT(coords(v, 1), ElementsAre(11.0f, 5.0f, 0.5f, 1.0f));
    EXPECT_THAT(coords(v, 0), ElementsAre(0.125f, 0.25f, 0.5f, 1.0f));  // unit 0 untouched
    v = vertexAt(1, 2, 3);
    __glTexGenObjectLinear(g.ctx.get(), &v, 1);
    EXPECT_THAT(coords(v, 1), ElementsAre(5.0f, 1.0f, 0.5f, 1.0f));
}

TEST(TexGen, EveryProcedureEndsWithTheTextureMatrix)
{
    GenContext g;
    MatrixRecord& m = g.textureMatrix[0].matrix;
    m.matrix[0] = 2.0f;   // s doubled
    m.matrix[12] = 1.0f;  // plus q
    VertexRecord v = vertexAt(0, 0, 0);
    __glTexGenNone(g.ctx.get(), &v, 0);
    EXPECT_THAT(coords(v, 0), ElementsAre(1.25f, 0.25f, 0.5f, 1.0f));
}

TEST(TexGen, TheMixedProcedureFollowsEachCoordinatesEnableAndMode)
{
    GenContext g;
    TextureUnitEnables& on = g.ctx->state.enables.textureUnits[0];
    on.genT = 1;
    on.genQ = 1;
    const float y[4] = {0, 1, 0, 0}, z[4] = {0, 0, 1, 0};
    g.gen(0)[1].mode = GL_OBJECT_LINEAR;
    memcpy(g.gen(0)[1].objectPlane, y, sizeof(y));
    memcpy(g.gen(0)[3].eyePlane, z, sizeof(z));
    VertexRecord v = vertexAt(4, 5, 6);
    __glTexGenMixed(g.ctx.get(), &v, 0);
    // s and r stay; t from the object plane; q from the eye plane.
    EXPECT_THAT(coords(v, 0), ElementsAre(0.125f, 5.0f, 0.5f, 6.0f));
}

TEST(TexGen, ASphereMapOfAReflectionStraightBackIsTheCentre)
{
    GenContext g;
    // Eye position and normal along +z: the reflection of the eye direction is (0, 0, -1).
    VertexRecord v = vertexAt(0, 0, 0);
    v.eye[0] = 0.0f;
    v.eye[2] = 5.0f;
    v.normal[2] = 1.0f;
    v.has = VertexHas::EyeNormal;
    __glTexGenSphereMap(g.ctx.get(), &v, 0);
    EXPECT_EQ(eyeNormalsComputed, 0);
    EXPECT_THAT(coords(v, 0), ElementsAre(0.5f, 0.5f, 0.5f, 1.0f));

    // Looking along -z at a normal tilted towards +x: r = u - 2 (n . u) n.
    v = vertexAt(0, 0, 0);
    v.eye[0] = 0.0f;
    v.eye[2] = -1.0f;
    const float n = float(1.0 / 1.4142135623730951);
    v.normal[0] = n;
    v.normal[2] = n;
    __glTexGenSphereMap(g.ctx.get(), &v, 0);
    EXPECT_EQ(eyeNormalsComputed, 1);  // the normal was not there and was made
    // d = -n; r = (2 n^2, 0, -1 + 2 n^2) = (1, 0, 0); m = 2 sqrt(1 + 1) = 2.828...
    EXPECT_THAT(v.texCoord[0][0], FloatEq(float(1.0 / (2.0 * 1.4142135623730951) + 0.5)));
    EXPECT_THAT(v.texCoord[0][1], FloatEq(0.5f));
}

VertexRecord texVertex(float s, float t)
{
    VertexRecord v{};
    v.texCoord[0][0] = v.texCoord[1][0] = s;
    v.texCoord[0][1] = v.texCoord[1][1] = t;
    return v;
}

TEST(TriangleLod, IsHalfTheExponentDifferenceOfTheAreasWithinTheMipChain)
{
    TextureObject texture{};
    texture.state.mipmapComplete = 1;
    texture.state.maxLevel = 6;
    texture.state.lodAreaScale = 64.0f * 64.0f;
    // Texture area 0.5 x 0.5 of a 64 x 64 texture: 1024 texels doubled; window area 64 doubled.
    const VertexRecord a = texVertex(0, 0), b = texVertex(0.5f, 0), c = texVertex(0, 0.5f);
    uint32_t send = 9;
    // 16 times the window area: two levels up.
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, -64.0f, 0, &texture.state, &send), 2u);
    EXPECT_EQ(send, 1u);
    // 1024 times: level 5; on unit 1 no more than 3; and never past maxLevel.
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 1.0f, 0, &texture.state, &send), 5u);
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 1.0f, 1, &texture.state, &send), 3u);
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 0.0625f, 0, &texture.state, &send), 6u);
    // A triangle larger on screen than in the texture stays at level 0.
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 65536.0f, 0, &texture.state, &send), 0u);
    texture.state.mipmapComplete = 0;
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 1.0f, 0, &texture.state, &send), 0u);
    EXPECT_EQ(send, 0u);
    EXPECT_EQ(__glEstimateTriangleLod(&a, &b, &c, 1.0f, 0, nullptr, &send), 0u);
    EXPECT_EQ(send, 0u);
}

}  // namespace

// Stand-ins for what the generation code reaches beyond its file.
void __glComputeEyeNormal(GLContextRecord*, VertexRecord* record)
{
    ++eyeNormalsComputed;
    record->has |= VertexHas::EyeNormal;
}
void __glMatrixChanged(GLContextRecord*) {}
void __glFlushVertexBatch(GLContextRecord*, int) {}

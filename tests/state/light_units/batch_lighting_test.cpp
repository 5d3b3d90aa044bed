// The batch lighting procedures on a few records: which records they light, the colours against
// the arithmetic of their products, and the frame's clamp and fog.
#include <limits>

#include <gmock/gmock.h>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "state/lighting.h"

using testing::ElementsAre;
using testing::FloatEq;

namespace {

// Builds short batches of vertex records by hand, runs one batch lighting procedure directly on
// them and reads the results back from the same records. The constructor enables light 0, derives
// its products and picks the vertex procedure, so a test starts from the default light and changes
// only what it is about. records() then resets the vertex buffer and marks the wanted faces. The
// procedure writes the colours, the fog factor and the has bits, which the tests compare with sums
// worked out from the derived products.
class BatchLighting : public LightUnit {
protected:
    BatchLighting()
    {
        ctx()->state.enables.lighting = 1;
        ctx()->state.enables.lights[0] = 1;
        ctx()->pipe.lightingOn = 1;
        __glUpdateLightingState(ctx());
        __glPickVertexLightProc(ctx());
        forget();
    }
    // count records facing +z at the origin, needing the colours of every vertex plus faces.
    VertexRecord* records(int count, uint32_t faces)
    {
        storeVertices(count);
        VertexRecord* r = ctx()->pipe.vertexBuffer;
        for (int i = 0; i < count; ++i) {
            // One test may build several batches in this buffer, so results of an earlier run must
            // not remain in has, fog or the colours.
            r[i] = VertexRecord{};
            r[i].object[3] = 1.0f;
            r[i].normal[2] = 1.0f;
            r[i].needs = ctx()->pipe.vertexNeeds | faces;
        }
        return r;
    }
};

TEST_F(BatchLighting, TheGeneralProcedureSkipsUnmarkedRecordsUnlessTheBatchIsUnclipped)
{
    VertexRecord* r = records(2, 0);
    // Bit 0x01 asks for the front colour. Record 0 lacks it and must come back untouched, with has
    // still 0.
    r[1].needs |= 0x01;
    __glLightBatchGeneral(ctx(), r, 2);
    EXPECT_EQ(r[0].has, 0u);
    EXPECT_EQ(r[0].frontColor[0], 0.0f);
    // Model ambient 0.2 x material ambient 0.2, plus the diffuse product 0.8, gives 0.84.
    const float lit = static_cast<float>(static_cast<double>(0.2f) * 0.2f + 0.8f);
    EXPECT_NEAR(r[1].frontColor[0], lit, 1e-6f);
    EXPECT_EQ(r[1].has, r[1].needs);

    r = records(1, 0);
    // With this flag set, the same kind of unmarked record is lit after all.
    ctx()->pipe.batchUnclipped = 1;
    __glLightBatchGeneral(ctx(), r, 1);
    EXPECT_NEAR(r[0].frontColor[1], lit, 1e-6f);
}

TEST_F(BatchLighting, OneInfiniteLightAgainstItsProducts)
{
    // Three different channels make the lighting not grey, so each channel has to be checked
    // against its own products.
    const float spec[4] = {0.25f, 0.5f, 1.0f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
    ctx()->state.lighting.frontProducts.shininessScale = 255.0f;
    VertexRecord* r = records(2, 0x01);
    // This normal faces away from the light, so n . l is negative and the ambient term alone
    // remains.
    r[1].normal[2] = -1.0f;
    __glLightBatchOneInfinite(ctx(), r, 2);
    const MaterialProducts& p = lighting().frontProducts;
    ASSERT_EQ(lighting().greyLighting, 0);
    // n . l = 1 and n . h = 1: the table's last value, 1.0.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r[0].frontColor[k],
                  static_cast<float>(static_cast<double>(p.ambientTerm[k]) + p.diffuseProduct[k] +
                                     p.specularProduct[k]))
            << k;
    EXPECT_THAT(r[1].frontColor, ElementsAre(FloatEq(p.ambientTerm[0]), FloatEq(p.ambientTerm[1]),
                                             FloatEq(p.ambientTerm[2]), 1.0f));
    EXPECT_EQ(r[0].has & 0x09, 0x09u);  // front colour, eye normal
}

TEST_F(BatchLighting, TheFrameClampsOnlyWhenAskedAndFogsLinearly)
{
    // The red sum is 0.04 + 2 x 1 = 2.04. It stays above 1 until clampLitColours is set, and then
    // reads exactly 1.
    const float bright[4] = {2, 2, 2, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, bright);
    VertexRecord* r = records(1, 0x01);
    __glLightBatchOneInfinite(ctx(), r, 1);
    EXPECT_GT(r[0].frontColor[0], 1.0f);

    ctx()->pipe.clampLitColours = 1;
    ctx()->state.enables.fog = 1;
    FogState& fog = ctx()->state.fogState;
    fog.start = 0.0f;
    fog.end = 4.0f;
    // The factor is (end - |z|) x invRange: (4 - 1) x 0.25 = 0.75 and (4 - 3) x 0.25 = 0.25.
    fog.invRange = 0.25f;
    r = records(2, 0x01);
    r[0].object[2] = -1.0f;  // |z| = 1
    r[1].object[2] = 3.0f;   // behind the eye: |z| = 3
    __glLightBatchOneInfinite(ctx(), r, 2);
    EXPECT_EQ(r[0].frontColor[0], 1.0f);
    EXPECT_EQ(r[0].fog, 0.75f);
    EXPECT_EQ(r[1].fog, 0.25f);
    EXPECT_EQ(r[0].has & 0x20, 0x20u);

    // The range is now empty while invRange still holds 0.25; a vertex at |z| = 0 is expected to
    // get factor 0.
    fog.end = fog.start;
    r = records(1, 0x01);
    __glLightBatchOneInfinite(ctx(), r, 1);
    EXPECT_EQ(r[0].fog, 0.0f);
}

TEST_F(BatchLighting, AmbientAndDiffuseColourMaterialClampsTheVertexAlpha)
{
    ctx()->state.enables.colorMaterial = 1;
    ctx()->pipe.colorMaterialOn = 1;
    ctx()->pipe.batchColourChanged = 1;
    VertexRecord* r = records(2, 0x01);
    // frontColor is input as well as output here: each record brings its own vertex colour, and
    // the lit colour replaces it.
    r[0].frontColor[3] = 1.5f;
    r[1].frontColor[3] = -0.5f;
    r[0].frontColor[0] = r[1].frontColor[0] = 0.5f;
    __glLightBatchOneInfinite(ctx(), r, 2);
    EXPECT_EQ(r[0].frontColor[3], 1.0f);
    // With red at 0.5 this is 1.2 x 0.5 = 0.6; the light's own ambient is 0.
    EXPECT_EQ(r[1].frontColor[3], 0.0f);
    // (d x light diffuse + model ambient + light ambient) x c.
    EXPECT_EQ(r[0].frontColor[0], static_cast<float>((1.0 + 0.2f) * 0.5));
}

TEST_F(BatchLighting, TwoSidedLightsTheFrontOfAnUnclippedBatchThatNothingMarked)
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    ctx()->pipe.batchUnclipped = 1;
    VertexRecord* r = records(1, 0);
    __glLightBatchOneInfiniteTwoSided(ctx(), r, 1);
    EXPECT_NEAR(r[0].frontColor[0], static_cast<float>(0.2f * 0.2f + 0.8), 1e-6f);
    // The back bit 0x02 stays clear: an unclipped batch gets its front lit by default, but not its
    // back.
    EXPECT_EQ(r[0].has & 0x03, 0x01u);
}

TEST_F(BatchLighting, ASpotIndexBeyondTheTableGivesNoLight)
{
    const float p[4] = {0, 0, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, p);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f);
    // Written straight into the derived record, so the procedure meets an infinite table index
    // whatever the cutoff gave.
    lighting().lightDerived[0].spotScale = std::numeric_limits<float>::infinity();
    lighting().lightDerived[0].spotExponentCached = 0.0f;
    VertexRecord* r = records(1, 0x01);
    __glLightBatchLocalSpot(ctx(), r, 1);
    EXPECT_THAT(r[0].frontColor,
                ElementsAre(FloatEq(lighting().frontProducts.sceneColor[0]),
                            FloatEq(lighting().frontProducts.sceneColor[1]),
                            FloatEq(lighting().frontProducts.sceneColor[2]), 1.0f));
}

}  // namespace

// The values derived from the lighting state, colour-material tracking and the power tables,
// against the arithmetic that defines them.
#include <bit>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "state/lighting.h"
#include "state/lighting_math.h"

using testing::ElementsAre;
using testing::FloatEq;

namespace {

// Checks what the lighting state is turned into before any vertex is lit, and the single-vertex
// procedures that use it. Tests set GL state first and then call lightUp(), which sets the enable
// flags and runs __glUpdateLightingState; the results are read from the derived lights, the face
// products and the shared cache of power tables. The ColorMaterial tests go on from there by
// running the picked colour procedure, which copies the current colour into the tracked materials.
// Expected values are computed in double and rounded to float at the same points as the tested
// code, because most comparisons are exact.
float product(float a, float b) { return static_cast<float>(static_cast<double>(a) * b); }

class Derived : public LightUnit {
protected:
    // Sets the enable flags directly and derives once at the end, so properties a test has set
    // beforehand are all taken in together. Flags are added to those already set; none is cleared.
    void lightUp(std::initializer_list<int> lights)
    {
        ctx()->state.enables.lighting = 1;
        for (int i : lights)
            ctx()->state.enables.lights[i] = 1;
        __glUpdateLightingState(ctx());
    }
};

TEST_F(Derived, TheDefaultLightGivesOneGreyInfiniteLight)
{
    lightUp({0});
    const LightingFields& l = lighting();
    EXPECT_EQ(l.enabledLightCount, 1u);
    EXPECT_EQ(l.enabledLights, &l.lightDerived[0]);
    EXPECT_EQ(l.lightKindMask, 0u);
    EXPECT_EQ(l.singleInfiniteLight, 1);
    EXPECT_EQ(l.greyLighting, 1);
    // 0.2 x 0.2 = 0.04. The default light has no ambient of its own, so the ambient term below
    // equals the scene colour.
    const float scene = product(0.2f, 0.2f);
    EXPECT_THAT(l.frontProducts.sceneColor, ElementsAre(scene, scene, scene));
    EXPECT_THAT(l.frontProducts.ambientTerm, ElementsAre(scene, scene, scene));
    EXPECT_THAT(l.frontProducts.diffuseProduct, ElementsAre(0.8f, 0.8f, 0.8f));
    EXPECT_THAT(l.frontProducts.specularProduct, ElementsAre(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(l.frontProducts.diffuseAlpha, 1.0f);
    EXPECT_EQ(l.lightDerived[0].contribProc, &__glLightContribInfinite);
    EXPECT_NEAR(l.lightDerived[0].halfVector[2], 1.0f, 2e-5f);
    EXPECT_THAT(standIns.calls, ElementsAre("stateChange"));
}

struct KindCase {
    const char* name;
    GLenum pname;
    // For GL_POSITION this is the w of the position; for the other names it is the scalar
    // parameter itself.
    float value;
    uint32_t kind;
};

class Kinds : public Derived, public testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, EachPropertySetsItsBit)
{
    const KindCase& c = GetParam();
    // The scalar call refuses GL_POSITION, so this case needs the vector form.
    if (c.pname == GL_POSITION) {
        const float p[4] = {0, 0, 1, c.value};
        glLightfv(GL_LIGHT0, GL_POSITION, p);
    } else {
        glLightf(GL_LIGHT0, c.pname, c.value);
    }
    lightUp({0});
    EXPECT_EQ(lighting().lightDerived[0].kindBits, c.kind);
    // With one light enabled, the mask over all lights must equal that light's own bits.
    EXPECT_EQ(lighting().lightKindMask, c.kind);
}

// The edge cases matter here: w = -0 compares equal to 0 and stays infinite, a cutoff of 180 is no
// cone, and a constant attenuation of 0 sets the same bit as 2, since both differ from the default
// 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    testing::Values(KindCase{"positional", GL_POSITION, 1.0f, 0x01},
                    KindCase{"negativeZeroW", GL_POSITION, -0.0f, 0x00},
                    KindCase{"linear", GL_LINEAR_ATTENUATION, 0.5f, 0x02},
                    KindCase{"quadratic", GL_QUADRATIC_ATTENUATION, 0.5f, 0x04},
                    KindCase{"spot", GL_SPOT_CUTOFF, 45.0f, 0x08},
                    KindCase{"noSpot", GL_SPOT_CUTOFF, 180.0f, 0x00},
                    KindCase{"constant2", GL_CONSTANT_ATTENUATION, 2.0f, 0x10},
                    KindCase{"constant0", GL_CONSTANT_ATTENUATION, 0.0f, 0x10}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(Derived, AttenuationAndConeValues)
{
    glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 4.0f);
    glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 60.0f);
    lightUp({1, 2});
    const LightDerived* d = lighting().lightDerived;
    EXPECT_EQ(d[1].invK0, 1.0f);  // no division by zero
    // The inverse of the constant attenuation, 1 / 4.
    EXPECT_EQ(d[2].invK0, 0.25f);
    // Given by its bits so that the angle is multiplied by exactly this float; a constant that
    // differs slightly could miss the exact comparison of the cosine.
    const double k = std::bit_cast<float>(0x3C8EFA35u);
    EXPECT_EQ(d[2].cosCutoff, static_cast<float>(std::cos(60.0 * k)));
    EXPECT_EQ(d[2].noSpot, 0);
    // Light 1 kept the default cutoff of 180, which means no cone.
    EXPECT_EQ(d[1].noSpot, 1);
}

TEST_F(Derived, TheListRunsDownFromTheHighestLightAndSumsTheAmbients)
{
    // Light 5 keeps its zero ambient and is the 0.0 in the sum below. For red: (0.1 + 0 + 0.5) x
    // 0.2 + 0.04 = 0.16.
    const float a2[4] = {0.1f, 0.2f, 0.3f, 1}, a9[4] = {0.5f, 0.25f, 0, 1};
    glLightfv(GL_LIGHT2, GL_AMBIENT, a2);
    glLightfv(GL_LIGHT0 + 9, GL_AMBIENT, a9);
    lightUp({2, 5, 9});
    const LightingFields& l = lighting();
    EXPECT_EQ(l.enabledLightCount, 3u);
    EXPECT_EQ(l.enabledLights, &l.lightDerived[9]);
    EXPECT_EQ(l.enabledLights->next, &l.lightDerived[5]);
    EXPECT_EQ(l.enabledLights->next->next, &l.lightDerived[2]);
    // The list ends in null after the lowest enabled light, whatever gaps lie between the light
    // numbers.
    EXPECT_EQ(l.enabledLights->next->next->next, nullptr);
    const double scene = product(0.2f, 0.2f);
    for (int k = 0; k < 3; ++k) {
        const double sum = static_cast<double>(a2[k]) + 0.0 + a9[k];
        EXPECT_EQ(l.frontProducts.ambientTerm[k], static_cast<float>(sum * 0.2f + scene)) << k;
    }
    // The ambients differ between channels, so the grey shortcut must be off.
    EXPECT_EQ(l.greyLighting, 0);
}

TEST_F(Derived, PowerTablesFollowTheirFormula)
{
    SpecularPowerTable t{};
    // Anything to the power 0 is 1, so there is no cut-off part and the table is flat.
    __glFillSpecularTable(&t, 0.0f);
    EXPECT_EQ(t.threshold, 0.0f);
    for (float v : t.values)
        EXPECT_EQ(v, 1.0f);
    __glFillSpecularTable(&t, 10.0f);
    // The table starts where x to the power 10 has fallen to 0.0005, at x = 0.468 or so. Its 256
    // entries cover the rest up to 1, which gives a scale of about 479 steps per unit.
    const double threshold = std::pow(static_cast<double>(0.0005f), 0.1);
    EXPECT_EQ(t.threshold, static_cast<float>(threshold));
    EXPECT_EQ(t.scale, static_cast<float>(255.0 / (1.0 - threshold)));
    EXPECT_NEAR(t.values[0], 0.0005f, 1e-9f);
    EXPECT_NEAR(t.values[255], 1.0f, 1e-6f);
    // Entry i stands for x = threshold + i x (1 - threshold) / 255. Entry 100 lies near x = 0.676,
    // whose tenth power is about 0.02.
    const double x100 = threshold + 100 * (1.0 - threshold) / 255.0;
    EXPECT_NEAR(t.values[100], std::pow(x100, 10.0), 1e-6);
}

TEST_F(Derived, EqualExponentsShareOneTableAndAnUnheldTableStaysCachedWhileFew)
{
    for (GLenum light : {GL_LIGHT1, GL_LIGHT2}) {
        glLightf(light, GL_SPOT_CUTOFF, 45.0f);
        glLightf(light, GL_SPOT_EXPONENT, 10.0f);
    }
    lightUp({1, 2});
    const LightDerived* d = lighting().lightDerived;
    ASSERT_NE(d[1].spotTable, nullptr);
    EXPECT_EQ(d[1].spotTable, d[2].spotTable);
    // One reference for each light that uses the table, not one for the cache itself.
    EXPECT_EQ(d[1].spotTable->referenceCount, 2u);
    EXPECT_EQ(d[1].spotTableValues, d[1].spotTable->values);

    SpecularPowerTable* shared = d[1].spotTable;
    const int count = lighting().specularTableCache->count;
    // Gives back the two references the lights hold, which takes the count to 0 without freeing
    // the table.
    __glReleaseSpecularTable(ctx(), shared);
    __glReleaseSpecularTable(ctx(), shared);
    EXPECT_EQ(shared->referenceCount, 0u);
    EXPECT_EQ(lighting().specularTableCache->count, count);  // kept for reuse
    // Getting the same pointer back proves that the unreferenced entry is found again by its
    // exponent.
    EXPECT_EQ(__glAcquireSpecularTable(ctx(), 10.0f), shared);
    __glReleaseSpecularTable(ctx(), shared);
    // The references of these lights were released by hand above, so their pointers are cleared to
    // keep anything from releasing them a second time.
    lighting().lightDerived[1].spotTable = lighting().lightDerived[2].spotTable = nullptr;
}

TEST_F(Derived, WithThirtyTwoCachedExponentsTheLastReleaseFrees)
{
    std::vector<SpecularPowerTable*> held;
    // The exponents 1, 2, 3 and so on are all different, so no request can be met by a table from
    // an earlier turn.
    while (lighting().specularTableCache->count < 32)
        held.push_back(__glAcquireSpecularTable(ctx(), 1.0f + float(held.size())));
    const int live = standIns.liveBlocks;
    // At 32 entries the table is freed as its last reference goes, instead of being kept: the
    // cache shrinks to 31 and one block is returned.
    __glReleaseSpecularTable(ctx(), held.back());
    EXPECT_EQ(lighting().specularTableCache->count, 31);
    EXPECT_EQ(standIns.liveBlocks, live - 1);
    // This table no longer exists, so it must not take part in the releases below.
    held.pop_back();
    for (SpecularPowerTable* t : held)
        __glReleaseSpecularTable(ctx(), t);
}

TEST_F(Derived, AFailedGrowthKeepsTheCacheAndAFailedTableReadsOnes)
{
    SpecularTableCache* before = lighting().specularTableCache;
    SpecularPowerTable* first = __glAcquireSpecularTable(ctx(), 3.0f);  // fills capacity 1
    ASSERT_NE(first, nullptr);
    // The cache is full with one entry, so a second exponent has to grow it first, and that
    // allocation is the one that fails.
    standIns.failTableAllocations = 1;
    EXPECT_EQ(__glAcquireSpecularTable(ctx(), 5.0f), nullptr);
    EXPECT_EQ(lighting().specularTableCache, before);
    EXPECT_EQ(before->count, 1);
    EXPECT_EQ(before->capacity, 1);
    // Running out of memory for a table is not reported to the application as a GL error.
    EXPECT_EQ(takeError(), GL_NO_ERROR);
    __glReleaseSpecularTable(ctx(), first);

    // Growth succeeds, the table itself fails: the face reads a table of ones.
    glMaterialf(GL_FRONT, GL_SHININESS, 7.0f);
    standIns.failTableAllocations = 0;
    ctx()->state.enables.lighting = 1;
    ctx()->state.enables.lights[0] = 1;
    standIns.failTableAllocations = 2;  // the growth takes one, the table the other
    __glUpdateLightingState(ctx());
    const MaterialProducts& p = lighting().frontProducts;
    // The table pointer stays null, but the values pointer leads to the ones, so a reader of
    // shininessValues needs no null check and gets the factor 1.
    EXPECT_EQ(p.shininessTable, nullptr);
    EXPECT_EQ(p.shininessValues, __glPowerTableOfOnes);
    EXPECT_EQ(p.shininessThreshold, 0.0f);
    EXPECT_EQ(p.shininessScale, 256.0f);
    EXPECT_EQ(takeError(), GL_NO_ERROR);
}

// Light 0 gets a different ambient in each channel, so a mixed-up channel shows. The white current
// colour is stored but not applied: the materials keep their defaults until a colour or a mode
// change brings it in.
class ColorMaterial : public Derived {
protected:
    void SetUp() override
    {
        const float ambient[4] = {0.5f, 0.25f, 0.125f, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        ctx()->state.enables.colorMaterial = 1;
        lightUp({0});
        __glPickColorProc(ctx());
        for (float& c : ctx()->state.currentColor)
            c = 1.0f;
        forget();
    }
    // Stores the colour and then runs the picked procedure. Writing currentColor without that
    // second step leaves the materials behind, which the mode-change test uses.
    void colour(float r, float g, float b, float a)
    {
        float* c = ctx()->state.currentColor;
        c[0] = r, c[1] = g, c[2] = b, c[3] = a;
        ctx()->procs.colorProc(ctx());
    }
};

TEST_F(ColorMaterial, DiffuseTracksTheColourWithItsAlphaClamped)
{
    EXPECT_EQ(ctx()->procs.colorProc, &__glColorProcColorMaterial);
    EXPECT_EQ(lighting().colorMaterialKey, 0x04081602u);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);  // white went into both ambients and diffuses
    EXPECT_EQ(lighting().colorMaterialKey, 0x04041201u);
    // Alpha 2 is stored in the material as given; the clamp to 1 applies to the derived
    // diffuseAlpha alone. The light's diffuse is 1, so the diffuse product equals the colour.
    colour(0.5f, 0.25f, 1.0f, 2.0f);
    const LightingFields& l = lighting();
    EXPECT_THAT(l.frontMaterial.diffuse, ElementsAre(0.5f, 0.25f, 1.0f, 2.0f));
    EXPECT_EQ(l.frontProducts.diffuseAlpha, 1.0f);
    EXPECT_THAT(l.frontProducts.diffuseProduct, ElementsAre(0.5f, 0.25f, 1.0f));
    // The back face is no longer tracked and keeps the white that the change of mode applied.
    EXPECT_THAT(l.backMaterial.diffuse, ElementsAre(1.0f, 1.0f, 1.0f, 1.0f));
    colour(0.5f, 0.25f, 1.0f, -0.5f);
    EXPECT_EQ(l.frontProducts.diffuseAlpha, 0.0f);
}

TEST_F(ColorMaterial, ATrackedMaterialCallIsOverwrittenByTheColourAtOnce)
{
    // The default mode tracks ambient and diffuse of both faces, so the ambient set below cannot
    // last, while the specular can.
    colour(0.1f, 0.2f, 0.3f, 0.4f);
    const float c[4] = {0.9f, 0.9f, 0.9f, 0.9f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, c);
    EXPECT_THAT(lighting().frontMaterial.ambient, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
    glMaterialfv(GL_FRONT, GL_SPECULAR, c);  // not tracked
    EXPECT_THAT(lighting().frontMaterial.specular, ElementsAre(0.9f, 0.9f, 0.9f, 0.9f));
}

TEST_F(ColorMaterial, AChangeOfModeAppliesTheColourToWhatWasTracked)
{
    colour(0.1f, 0.2f, 0.3f, 1.0f);
    ctx()->state.currentColor[0] = 0.7f;  // stored, not yet applied
    glColorMaterial(GL_BACK, GL_SPECULAR);
    // The pending 0.7 goes to the ambient and diffuse of both faces, as the old mode says, before
    // the new mode takes over.
    EXPECT_EQ(lighting().frontMaterial.ambient[0], 0.7f);
    EXPECT_EQ(lighting().backMaterial.diffuse[0], 0.7f);
    EXPECT_EQ(lighting().backMaterial.specular[0], 0.0f);  // waits for the next colour
    colour(0.6f, 0.5f, 0.4f, 1.0f);
    EXPECT_THAT(lighting().backMaterial.specular, ElementsAre(0.6f, 0.5f, 0.4f, 1.0f));
}

TEST_F(ColorMaterial, EmissionOnBothFacesGivesEachFaceItsOwnAmbientTerm)
{
    // Two-sided lighting comes first, because the back products are kept up to date from then on.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
    const float front[4] = {1, 1, 1, 1}, back[4] = {0.5f, 0.5f, 0.5f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, front);
    glMaterialfv(GL_BACK, GL_AMBIENT, back);
    colour(0.25f, 0, 0, 1);
    const LightingFields& l = lighting();
    // ambient term = light ambient x material ambient + model ambient x material ambient + e.
    const auto term = [](float lightAmbient, float ambient, float emission) {
        // The scene part is rounded to float before the light's part is added. Merging both into
        // one expression could change the last bit and break the exact comparisons.
        const float scene = static_cast<float>(0.2f * static_cast<double>(ambient) + emission);
        return static_cast<float>(static_cast<double>(lightAmbient) * ambient + scene);
    };
    // Front red is 0.5 x 1 + (0.2 x 1 + 0.25) = 0.95, back red 0.5 x 0.5 + (0.1 + 0.25) = 0.6, and
    // back green 0.25 x 0.5 + 0.1 = 0.225.
    EXPECT_EQ(l.frontProducts.ambientTerm[0], term(0.5f, 1.0f, 0.25f));
    EXPECT_EQ(l.backProducts.ambientTerm[0], term(0.5f, 0.5f, 0.25f));
    EXPECT_EQ(l.backProducts.ambientTerm[1], term(0.25f, 0.5f, 0.0f));
}

TEST_F(ColorMaterial, InsideABatchTheColourWaitsForTheLightingStage)
{
    ctx()->pipe.insideBeginEnd = 1;
    colour(0.3f, 0.3f, 0.3f, 1);
    // The procedure just raises this flag; the material still has its default ambient of 0.2.
    EXPECT_EQ(ctx()->pipe.batchColourChanged, 1);
    EXPECT_THAT(lighting().frontMaterial.ambient, ElementsAre(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST_F(Derived, IndexColoursWrapByTheMaskAndKeepTheirFraction)
{
    ctx()->life.rgbaMode = 0;
    __glPickColorProc(ctx());
    EXPECT_EQ(ctx()->procs.colorProc, &__glColorProcIndex);
    const struct {
        float index, wrapped;
    } cases[] = {{300.25f, 44.25f}, {-1.5f, 254.5f}, {255.0f, 255.0f}, {12.5f, 12.5f}};
    // 300.25 loses 256 and -1.5 gains 256, so the whole part wraps into 0 to 255 and the fraction
    // survives. The result is scaled by 1 / 255 into red, and green stays 0.
    for (const auto& c : cases) {
        ctx()->state.currentIndex = c.index;
        ctx()->procs.colorProc(ctx());
        EXPECT_FLOAT_EQ(ctx()->state.currentColor[0], c.wrapped / 255.0f) << c.index;
        EXPECT_EQ(ctx()->state.currentColor[1], 0.0f);
    }
}

TEST_F(Derived, OneVertexLitByTheDefaultLight)
{
    lightUp({0});
    const float shiny[4] = {0.5f, 0.5f, 0.5f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, shiny);
    VertexRecord v{};
    v.normal[2] = 1.0f;
    v.eye[3] = 1.0f;
    __glLightVertexRGBA(ctx(), 1, &v);
    // scene 0.04 + diffuse 0.8 x (n . l = 1) + specular 0.5 x the table at n . h = 1 (1.0).
    const float want = static_cast<float>(product(0.2f, 0.2f) + 0.8 + 0.5);
    // The sum is 1.34, so this also shows that the single-vertex procedure clamps to 1.
    EXPECT_NEAR(v.frontColor[0], want > 1.0f ? 1.0f : want, 1e-6f);
    EXPECT_EQ(v.frontColor[3], 1.0f);

    VertexRecord away{};
    away.normal[2] = -1.0f;
    away.eye[3] = 1.0f;
    __glLightVertexRGBA(ctx(), 1, &away);
    EXPECT_THAT(away.frontColor, ElementsAre(FloatEq(0.04f), FloatEq(0.04f), FloatEq(0.04f), 1.0f));
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);  // the back products are kept from now on
    // Negated, the normal faces the light, so the back gets 0.04 + 0.8 = 0.84. The material's back
    // specular is still 0.
    __glLightVertexRGBA(ctx(), 2, &away);       // the back face sees the negated normal
    EXPECT_NEAR(away.backColor[1], static_cast<float>(product(0.2f, 0.2f) + 0.8), 1e-6f);
}

TEST_F(Derived, AHugeSpotScaleGivesNoLightInsteadOfAWildIndex)
{
    const float p[4] = {0, 0, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, p);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f);
    const float down[3] = {0, 0, -1};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
    lightUp({0});
    LightDerived& d = lighting().lightDerived[0];
    // Set after lightUp(), so that the derivation cannot replace it. The vertex lies on the cone's
    // axis and faces the light, so it would be lit if the spot factor were not 0.
    d.spotScale = std::numeric_limits<float>::infinity();
    VertexRecord v{};
    v.normal[2] = 1.0f;
    v.eye[2] = -1.0f;
    v.eye[3] = 1.0f;
    float colour[3] = {0, 0, 0};
    __glLightContribRGBA(ctx(), &v, colour, &d, &lighting().frontMaterial,
                         &lighting().frontProducts, v.normal);
    EXPECT_THAT(colour, ElementsAre(0.0f, 0.0f, 0.0f));
}

// The specular index saturates too: a huge, infinite or NaN scale takes the "256 or more" case,
// the full factor, and reads nothing of the table (all zeros here).
TEST(SpecularIndex, AHugeScaleTakesTheFullFactor)
{
    // With every entry 0, a result of 1 cannot have come from the table, and the 0 at the end
    // shows that an index in range does read it.
    static const float zeros[256] = {};
    MaterialProducts p{};
    p.shininessValues = zeros;
    for (float scale :
         {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        p.shininessScale = scale;
        EXPECT_EQ(specularFactor(p, 0.5), 1.0f) << scale;
    }
    p.shininessScale = 2.0f;  // 0.5 x 2 + 0.5 rounds to index 2
    EXPECT_EQ(specularFactor(p, 0.5), 0.0f);
}

}  // namespace

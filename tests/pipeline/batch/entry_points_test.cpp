// The attribute calls: conversions by value and normalised, the colour rule, texture coordinates.
#include <gmock/gmock.h>

#include <cstring>

#include "batch_fixture.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/attribute_convert.h"
#include "platform/current_context.h"

using testing::ElementsAre;

namespace {

// Shared by the tests of this file, so a test that reads it sets it to zero first.
int colorProcCalls = 0;
void countColorProc(GLContextRecord* ctx)
{
    ++colorProcCalls;
    ctx->pipe.batchColourChanged = 1;
}

// One step of an unsigned byte, and also what a signed byte of 0 converts to, since (2 * 0 + 1) /
// 255 = 1/255.
constexpr float k = 1.0f / 255.0f;

}  // namespace

TEST(AttributeConversion, NormalisedComponentsByType)
{
    // This is a plain TEST without the fixture's SetUp, so the tables are built here before a byte
    // is converted.
    __wglBuildByteTables();
    // (2c + 1) / (2^n - 1) for signed, c / (2^n - 1) for unsigned; 32 bits divide by 4294965000.
    EXPECT_EQ(normalisedToFloat<GLubyte>(255), 1.0f);
    EXPECT_EQ(normalisedToFloat<GLubyte>(128), static_cast<float>(128.0 / 255.0));
    // At the lower end (2 * -128 + 1) / 255 = -1 and at the upper (2 * 127 + 1) / 255 = 1, so both
    // limits are exact; the price is that 0 does not convert to zero.
    EXPECT_EQ(normalisedToFloat<GLbyte>(-128), -1.0f);
    EXPECT_EQ(normalisedToFloat<GLbyte>(127), 1.0f);
    EXPECT_EQ(normalisedToFloat<GLbyte>(0), static_cast<float>(1.0 / 255.0));
    EXPECT_EQ(normalisedToFloat<GLbyte>(-1), static_cast<float>(-1.0 / 255.0));
    EXPECT_EQ(normalisedToFloat<GLshort>(-32768), -1.0f);
    EXPECT_EQ(normalisedToFloat<GLshort>(32767), 1.0f);
    EXPECT_EQ(normalisedToFloat<GLshort>(0), static_cast<float>(1.0 / 65535.0));
    EXPECT_EQ(normalisedToFloat<GLushort>(65535), 1.0f);
    // The divisor is a little smaller than 2^32 - 1, so the largest value lands above one:
    // 4294967295 / 4294965000 is about 1 + 5.34e-7, which rounds to four float steps of 2^-23 over
    // 1.
    EXPECT_EQ(normalisedToFloat<GLint>(2147483647), 1.0f + 4.0f * 0x1p-23f);
    EXPECT_EQ(normalisedToFloat<GLint>(-2147483647 - 1), -(1.0f + 4.0f * 0x1p-23f));
    EXPECT_EQ(normalisedToFloat<GLint>(0), static_cast<float>(1.0 / 4294965000.0));
    EXPECT_EQ(normalisedToFloat<GLuint>(4294965000u), 1.0f);
    // Floating-point components are only narrowed to float; they are neither scaled nor clamped to
    // the range -1 to 1.
    EXPECT_EQ(normalisedToFloat<GLdouble>(0.1), 0.1f);
    EXPECT_EQ(normalisedToFloat<GLdouble>(-1e300), -__builtin_huge_valf());
    // The largest float and half a step more still round down; past that is infinity.
    EXPECT_EQ(valueToFloat<GLdouble>(0x1.fffffefffffffp127), 0x1.fffffep127f);
    EXPECT_EQ(valueToFloat<GLdouble>(0x1.ffffffp127), __builtin_huge_valf());
    // 2^24 + 1 lies halfway between two floats and rounds to the even one, 2^24.
    EXPECT_EQ(valueToFloat<GLint>(16777217), 16777216.0f);
    EXPECT_EQ(valueToFloat<GLshort>(-1), -1.0f);
}

TEST_F(BatchTest, ColourCallsStoreConvertedValuesAndSkipRepeats)
{
    ctx->procs.colorProc = &countColorProc;
    colorProcCalls = 0;
    glColor3ub(255, 0, 128);
    // A colour of three components sets alpha to 1.
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(1.0f, 0.0f, 128 * k, 1.0f));
    glColor3b(-128, 0, 127);
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(-1.0f, k, 1.0f, 1.0f));
    glColor4s(-32768, 32767, 0, 0);
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(-1.0f, 1.0f, normalisedToFloat<GLshort>(0),
                                                     normalisedToFloat<GLshort>(0)));
    const GLuint max[] = {4294965000u, 0, 0, 4294965000u};
    glColor4uiv(max);
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(1.0f, 0.0f, 0.0f, 1.0f));
    // Each of the four colours differs from the one before it, so none was skipped as a repeat.
    EXPECT_EQ(colorProcCalls, 4);

    colorProcCalls = 0;
    glColor4ub(10, 20, 30, 40);
    glColor4ub(10, 20, 30, 40);
    EXPECT_EQ(colorProcCalls, 1);
    glColor3f(0.5f, 0.5f, 0.5f);
    glColor3f(0.5f, 0.5f, 0.5f);
    // One call from the byte colour and two from the equal 3f calls. The next check adds none,
    // because the four-component form compares first and finds the colour that glColor3f stored
    // with alpha 1.
    EXPECT_EQ(colorProcCalls, 3);  // the 3f form always stores
    const GLfloat same[] = {0.5f, 0.5f, 0.5f, 1.0f};
    glColor4fv(same);
    EXPECT_EQ(colorProcCalls, 3);
}

TEST_F(BatchTest, Color4fMarksTheBatchItselfAndIndexAlwaysCallsTheColourProcedure)
{
    colorProcCalls = 0;
    // Unlike countColorProc this one leaves batchColourChanged alone, so a flag that is set
    // afterwards must come from the entry point itself.
    ctx->procs.colorProc = [](GLContextRecord*) { ++colorProcCalls; };
    ctx->pipe.batchColourChanged = 0;
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(ctx->pipe.batchColourChanged, 1);
    ctx->pipe.batchColourChanged = 0;
    // Red differs from the colour before, so the call is not skipped; the double form still leaves
    // the marking to the colour procedure.
    glColor4d(0.2, 0.2, 0.3, 0.4);
    EXPECT_EQ(ctx->pipe.batchColourChanged, 0);
    glIndexs(-1);
    glIndexs(-1);
    EXPECT_EQ(ctx->state.currentIndex, -1.0f);
    glIndexub(200);
    EXPECT_EQ(ctx->state.currentIndex, 200.0f);
    // Two colours and three indexes: the repeated index of -1 is not filtered out as a repeated
    // colour would be.
    EXPECT_EQ(colorProcCalls, 2 + 3);
}

TEST_F(BatchTest, NormalsAndTextureCoordinatesTakeTheirDefaults)
{
    EXPECT_THAT(ctx->pipe.currentNormal, ElementsAre(0, 0, 1));
    glNormal3b(-1, 0, 0);
    // The zero components come out as 1/255 as well, by the rule for signed bytes, and -1 as
    // -1/255.
    EXPECT_THAT(ctx->pipe.currentNormal, ElementsAre(-k, k, k));
    const GLint n[] = {0, 2147483647, 0};
    glNormal3iv(n);
    EXPECT_EQ(ctx->pipe.currentNormal[1], 1.0f + 4.0f * 0x1p-23f);

    glTexCoord1f(0.5f);
    // Components that are not given are filled in as t = 0, r = 0 and q = 1, so nothing of an
    // earlier call with more components survives.
    EXPECT_THAT(ctx->pipe.currentTexCoord[0], ElementsAre(0.5f, 0, 0, 1));
    glTexCoord3s(1, 2, 3);
    EXPECT_THAT(ctx->pipe.currentTexCoord[0], ElementsAre(1, 2, 3, 1));
    // The entry points write through this pointer, so moving it redirects the next call to unit 1
    // while unit 0 keeps its values.
    ctx->pipe.texCoordSetPtr = ctx->pipe.currentTexCoord[1];
    glTexCoord4d(1, 2, 3, 4);
    EXPECT_THAT(ctx->pipe.currentTexCoord[1], ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(ctx->pipe.currentTexCoord[0], ElementsAre(1, 2, 3, 1));
}

// Client arrays may start anywhere.
TEST_F(BatchTest, PointerFormsReadUnalignedArrays)
{
    // The extra byte in front puts the floats at an offset of one, where a float load that assumes
    // alignment could fault or be compiled wrongly.
    unsigned char bytes[1 + 3 * sizeof(GLfloat)];
    const GLfloat v[] = {1, 2, 3};
    std::memcpy(bytes + 1, v, sizeof v);
    glNormal3fv(reinterpret_cast<const GLfloat*>(bytes + 1));
    EXPECT_THAT(ctx->pipe.currentNormal, ElementsAre(1, 2, 3));
    glBegin(GL_POINTS);
    glVertex3fv(reinterpret_cast<const GLfloat*>(bytes + 1));
    EXPECT_THAT(objectOf(ctx->pipe.vertexBuffer[0]), ElementsAre(1, 2, 3, 1));
    glEnd();
}

TEST_F(BatchTest, RasterPositionsReachTheirCoreOnlyOutsideBeginEnd)
{
    glBegin(GL_POINTS);
    // Ignored without reaching the core, so only the two calls after glEnd are recorded, each with
    // its number of coordinates in front.
    glRasterPos2i(1, 1);
    glEnd();
    EXPECT_TRUE(standIns.rasterPositions.empty());
    glRasterPos3s(1, 2, 3);
    const GLdouble v[] = {1, 2, 3, 0.5};
    glRasterPos4dv(v);
    EXPECT_THAT(standIns.rasterPositions,
                ElementsAre(ElementsAre(3, 1, 2, 3), ElementsAre(4, 1, 2, 3, 0.5)));
}

TEST_F(BatchTest, NothingHappensWithoutACurrentContext)
{
    // The calls still run, but on the record that stands for having no context, and must leave ctx
    // as it was.
    setCurrentContext(&nullContextRecord);
    glColor3f(0, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glEnd();
    glEdgeFlag(0);
    // The test's context has to be current again before the fixture takes it down.
    setCurrentContext(ctx);
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(1, 1, 1, 1));
    EXPECT_FALSE(ctx->pipe.insideBeginEnd);
    EXPECT_EQ(ctx->pipe.currentEdgeFlag, 1);
}

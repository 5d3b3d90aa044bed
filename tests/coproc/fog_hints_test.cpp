// The coprocessor's fog registers and hint bits, as words in the submitted sub-buffers.
#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

using OrbexFog = OrbexState;

TEST_F(OrbexFog, LinearRangeIsSentAsAScaleAndAnEmptyRangeAsZero)
{
    glFogf(GL_FOG_START, 2.0f);
    Words w = stream();
    // The default end is 1: 1.001 / (1 - 2).
    EXPECT_EQ(lastWrite(w, 887), bits(float(1.001 / -1.0)));
    // Setting the start alone resends only the scale; the end has its own register, 888, which
    // stays unwritten.
    EXPECT_EQ(count(w, 888), 0u);

    clearLog();
    // The start is still 2, so the range is 12 - 2 = 10 and the scale 0.1001. The search wants the
    // end directly followed by the scale.
    glFogf(GL_FOG_END, 12.0f);
    w = stream();
    EXPECT_EQ(find(w, {888, bits(12.0f), 887, bits(float(1.001 / 10.0))}) < w.size(), true);

    clearLog();
    // End equals start, so the range is 0 and the scale goes out as a zero word instead of a
    // division by zero. The integer form must give the same float bits.
    glFogi(GL_FOG_END, 2);
    w = stream();
    EXPECT_LT(find(w, {888, bits(2.0f), 887, 0}), w.size());
}

TEST_F(OrbexFog, ModeIsTheTruncatedValueAndOthersAreRefused)
{
    // Truncation gives 2048; rounding would give 2049, which is GL_EXP2, and the field below would
    // read 2.
    glFogf(GL_FOG_MODE, 2048.7f);  // GL_EXP
    Words w = stream();
    ASSERT_TRUE(lastWrite(w, 674).has_value());
    // The mode sits in bits 2 and 3 of the word: 0 linear, 1 exp, 2 exp2.
    EXPECT_EQ((*lastWrite(w, 674) >> 2) & 3u, 1u);

    glFogi(GL_FOG_MODE, GL_EXP2);
    EXPECT_EQ((*lastWrite(stream(), 674) >> 2) & 3u, 2u);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    EXPECT_EQ((*lastWrite(stream(), 674) >> 2) & 3u, 0u);

    clearLog();
    // 2050 is one past GL_EXP2. A refused mode must leave both the stream and the queried state
    // alone.
    glFogf(GL_FOG_MODE, 2050.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(count(stream(), 674), 0u);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
}

TEST_F(OrbexFog, DensityIsCheckedThenWritten)
{
    glFogf(GL_FOG_DENSITY, -1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    // This count has to come before the valid density, which writes the same register.
    EXPECT_EQ(count(stream(), 886), 0u);
    glFogf(GL_FOG_DENSITY, 0.5f);
    EXPECT_EQ(lastWrite(stream(), 886), bits(0.5f));
    glFogf(GL_FOG_COLOR, 1.0f);  // the colour has no scalar form
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexFog, PoppedFogIsSentAgain)
{
    glPushAttrib(GL_FOG_BIT);
    glFogf(GL_FOG_DENSITY, 0.5f);
    glFogf(GL_FOG_END, 5.0f);
    // Cleared after the changes, so the writes found below can only come from the pop. The saved
    // values are the defaults: density 1, start 0, end 1.
    clearLog();
    glPopAttrib();
    const Words w = stream();
    EXPECT_EQ(lastWrite(w, 886), bits(1.0f));
    EXPECT_EQ(lastWrite(w, 888), bits(1.0f));
    EXPECT_EQ(lastWrite(w, 887), bits(float(1.001 / 1.0)));
}

TEST_F(OrbexFog, PointSmoothHintHalvesTheLimitsOnce)
{
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    Words w = stream();
    EXPECT_EQ(count(w, 658), 1u);
    EXPECT_EQ(*lastWrite(w, 658) & 0x2u, 0x2u);
    GLfloat range[2] = {};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    EXPECT_EQ(range[0], 0.25f);
    EXPECT_EQ(range[1], 8.0f);
    GLfloat step = 0;
    glGetFloatv(GL_POINT_SIZE_GRANULARITY, &step);
    EXPECT_EQ(step, 0.125f);

    clearLog();
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    EXPECT_EQ(count(stream(), 658), 0u);
    glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
    EXPECT_EQ(*lastWrite(stream(), 658) & 0x2u, 0u);
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    // Had the repeated hint halved the limit again, to 4, one doubling would give only 8 here.
    EXPECT_EQ(range[1], 16.0f);
}

TEST_F(OrbexFog, SmoothingHintsSetTheirBits)
{
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    Words w = stream();
    EXPECT_EQ(*lastWrite(w, 661) & (1u << 28), 1u << 28);
    EXPECT_EQ(*lastWrite(w, 665) & 0x2u, 0x2u);
    GLint hint = 0;
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);

    clearLog();
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_FOG_HINT, GL_FASTEST);
    EXPECT_EQ(count(stream(), 661), 0u);
    glGetIntegerv(GL_FOG_HINT, &hint);
    EXPECT_EQ(hint, GL_FASTEST);

    // GL_NICEST is the highest of the three hint modes, so one more is invalid.
    glHint(GL_FOG_HINT, GL_NICEST + 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glHint(0xDD00, GL_NICEST);  // a private target of the host table
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST_F(OrbexFog, PerspectiveHintIsNicestWithoutTheSwitch)
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    GLint hint = 0;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
}

}  // namespace

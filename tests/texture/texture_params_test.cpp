// Texture parameters, the environment and coordinate generation as an application sees them:
// what the calls store, what the mip-map and filter options make of it, and what they refuse.
#include "kit/kit.h"

namespace {

// Sets texture state through the scalar, vector, integer and float forms of the calls and reads it
// back with the matching glGet calls, so conversion, clamping and refusal all show in the stored
// value. A refused call is checked through glGetError, and in several tests also by reading that
// the earlier value is still there. Fixtures that need a certain board or driver option name it in
// their setup, while the parameterised one starts its machine inside the test body.
class TextureParams : public GLTest {};

TEST_F(TextureParams, SphereMapsAreForSAndTOnly)
{
    glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // GL_EYE_LINEAR is the initial mode, so reading it back shows that the refused call changed
    // nothing.
    GLint mode = 0;
    glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGend(GL_T, GL_TEXTURE_GEN_MODE, double(GL_OBJECT_LINEAR));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_OBJECT_LINEAR);
    glTexGeni(GL_S, GL_EYE_PLANE, 1);  // planes have no scalar form
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // GL_S to GL_Q are four consecutive values, so GL_S + 4 is the first one past the valid
    // coordinates.
    glTexGeni(GL_S + 4, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

// An eye plane is multiplied by the inverse of the modelview matrix current at the call, so the
// translation has to come first. With x moved by 2, the plane (1, 0, 0, 0) becomes (1, 0, 0, -2).
TEST_F(TextureParams, EyePlanesAreKeptInEyeSpace)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(2.0f, 0.0f, 0.0f);
    const GLfloat x[4] = {1, 0, 0, 0};
    glTexGenfv(GL_S, GL_EYE_PLANE, x);
    GLfloat plane[4] = {};
    glGetTexGenfv(GL_S, GL_EYE_PLANE, plane);
    EXPECT_THAT(plane, testing::ElementsAre(1.0f, 0.0f, 0.0f, -2.0f));
    // Integer plane values are taken as plain numbers, not scaled to a fraction: the last
    // component becomes 1 - 2 = -1.
    const GLint shifted[4] = {1, 0, 0, 1};
    glTexGeniv(GL_T, GL_EYE_PLANE, shifted);
    glGetTexGenfv(GL_T, GL_EYE_PLANE, plane);
    EXPECT_THAT(plane, testing::ElementsAre(1.0f, 0.0f, 0.0f, -1.0f));
    // Object planes are kept as given.
    const GLdouble object[4] = {0.5, 0.25, 2, -1};
    glTexGendv(GL_R, GL_OBJECT_PLANE, object);
    glGetTexGenfv(GL_R, GL_OBJECT_PLANE, plane);
    EXPECT_THAT(plane, testing::ElementsAre(0.5f, 0.25f, 2.0f, -1.0f));
}

TEST_F(TextureParams, ParametersAreCheckedAndStored)
{
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, float(GL_CLAMP));
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, 0x2902);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Priorities are clamped to 0 .. 1 when stored, so 1.5 reads back as 1.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint i = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &i);
    EXPECT_EQ(i, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, &i);
    EXPECT_EQ(i, 0x2902);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &i);
    EXPECT_EQ(i, GL_NEAREST);
    GLfloat p = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, &p);
    EXPECT_EQ(p, 1.0f);

    glTexParameterf(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, float(GL_REPEAT));
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // Magnification has no mip-map filters; they are valid for the minification filter only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x8370);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // A border colour has four components, so the scalar form refuses it.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 0.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The wrap mode is still the GL_CLAMP stored at the start, so the refused value did not
    // overwrite it.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &i);
    EXPECT_EQ(i, GL_CLAMP);
}

TEST_F(TextureParams, BorderColoursConvertIntegersAndKeepFloats)
{
    // OpenGL maps a signed integer c to (2c + 1) / (2^32 - 1). That makes -1 a tiny negative
    // number, clamped to exactly 0, while 0 becomes about 2.3e-10, hence the tolerance. 2147483647
    // gives 1, and 1073741824 gives just over 0.5.
    const GLint ints[4] = {-1, 0, 2147483647, 1073741824};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, ints);
    GLfloat c[4] = {};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_NEAR(c[1], 0.0f, 1e-9);
    EXPECT_EQ(c[2], 1.0f);
    EXPECT_NEAR(c[3], 0.5f, 1e-6);
    // The float form is not clamped, so values outside 0 .. 1 come back unchanged.
    const GLfloat wide[4] = {2.0f, -1.0f, 0.25f, 1.0f};
    glTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, wide);
    glGetTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, c);
    EXPECT_THAT(c, testing::ElementsAre(2.0f, -1.0f, 0.25f, 1.0f));
}

TEST_F(TextureParams, TheBoundObjectKeepsItsParametersAcrossBinds)
{
    glBindTexture(GL_TEXTURE_2D, 5);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Object 6 is new and starts with the default GL_REPEAT; the GL_CLAMP belongs to object 5 and
    // returns with it.
    glBindTexture(GL_TEXTURE_2D, 6);
    GLint i = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &i);
    EXPECT_EQ(i, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 5);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &i);
    EXPECT_EQ(i, GL_CLAMP);
}

TEST_F(TextureParams, EnvironmentColoursAreKeptAsFloatsAndClampedAsIntegers)
{
    const GLfloat bright[4] = {2.0f, 0.0f, 0.0f, 1.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, bright);
    GLfloat c[4] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
    EXPECT_THAT(c, testing::ElementsAre(2.0f, 0.0f, 0.0f, 1.0f));
    // The integer form clamps: -5 converts to a value just below 0 and is stored as 0.
    const GLint ints[4] = {-5, 2147483647, 0, 2147483647};
    glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ints);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The target must be GL_TEXTURE_ENV; a texture target is refused even with a valid mode.
    glTexEnvf(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, float(GL_DECAL));
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, float(GL_DECAL));
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_DECAL);
}

// One board and the error that setting GL_ADD must give there, GL_NO_ERROR where the mode is
// supported.
struct AddCase {
    const char* board;
    GLenum error;
};

class AddMode : public MachineTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddMode, IsAModeOfTheNewerCoreOnly)
{
    // The board comes from the parameter, so the machine is started here, before the first GL
    // call.
    start({.board = GetParam().board});
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    EXPECT_EQ(glGetError(), GetParam().error);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    // Where GL_ADD is refused, the default GL_MODULATE must still be in place.
    EXPECT_EQ(mode, GetParam().error == GL_NO_ERROR ? GL_ADD : GL_MODULATE);
}

// The board names become the test name suffixes, so they must be unique and use only characters
// gtest allows in names.
INSTANTIATE_TEST_SUITE_P(Boards, AddMode,
                         testing::Values(AddCase{"K4", GL_NO_ERROR}, AddCase{"K5", GL_NO_ERROR},
                                         AddCase{"VESTRANE2", GL_INVALID_ENUM},
                                         AddCase{"K2", GL_INVALID_ENUM}),
                         [](const auto& info) { return std::string(info.param.board); });

// Returns the filter the driver stored, which may differ from the one passed in. The setter is a
// parameter so that the float and integer forms can be compared on the same value.
GLint minFilterAfter(void (*set)(GLenum, GLenum, GLint), GLint filter)
{
    set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    GLint i = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &i);
    return i;
}

// Gives the float call the same signature as setInteger, so either can be passed to
// minFilterAfter.
void setFloat(GLenum target, GLenum pname, GLint value)
{
    glTexParameterf(target, pname, float(value));
}
void setInteger(GLenum target, GLenum pname, GLint value) { glTexParameteri(target, pname, value); }

// With the mip-map switch on the first professional chip, mip-map filters become their base
// filter, and the float form also replaces a plain filter by the magnification filter.
class MipMapSwitch : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2", .options = {{"OpenGL.DisableMipMaps", 1}}};
    }
};

TEST_F(MipMapSwitch, MinificationFiltersLoseTheirMipMaps)
{
    // The magnification filter is set to GL_LINEAR first so that the replacement can be seen: a
    // plain GL_NEAREST becomes GL_LINEAR through the float form but stays GL_NEAREST through the
    // integer form.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    EXPECT_EQ(minFilterAfter(setFloat, GL_LINEAR_MIPMAP_LINEAR), GL_LINEAR);
    EXPECT_EQ(minFilterAfter(setInteger, GL_NEAREST_MIPMAP_LINEAR), GL_NEAREST);
    EXPECT_EQ(minFilterAfter(setFloat, GL_NEAREST), GL_LINEAR);
    EXPECT_EQ(minFilterAfter(setInteger, GL_NEAREST), GL_NEAREST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// With this option on, setting a filter raises no error but leaves the stored filter as it was.
class NearestFilterOption : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K3", .options = {{"OpenGL.ForceNNTexFilter", 1}}};
    }
};

TEST_F(NearestFilterOption, FiltersAreAcceptedAndDropped)
{
    GLint before = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &before);
    // Asks for whichever filter is not current, so a call that did take effect would change the
    // value read back.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    before == GL_LINEAR ? GL_NEAREST : GL_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint after = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &after);
    EXPECT_EQ(after, before);
}

TEST_F(TextureParams, CallsInsideBeginEndDoNothing)
{
    glBegin(GL_POINTS);
    // These three calls ask for values other than the defaults, so any that got through would show
    // in the queries after glEnd.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    // Outside glBegin a proxy target gives GL_INVALID_ENUM, so the absence of an error shows that
    // even the argument checks are skipped.
    glTexParameteri(GL_PROXY_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint i = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &i);
    EXPECT_EQ(i, GL_REPEAT);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &i);
    EXPECT_EQ(i, GL_MODULATE);
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &i);
    EXPECT_EQ(i, GL_EYE_LINEAR);
}

}  // namespace

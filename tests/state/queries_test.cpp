// The glGet family over the shared table: each kind of value in each of the four types, the
// counts written, the names refused, and the board- and format-dependent answers.
#include <cmath>
#include <cstring>
#include <limits>

#include "kit/kit.h"

using testing::ElementsAre;

namespace {

// One name read in all four types, after the calls that set it.
struct QueryCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    // Called without a check, so a case that reads an initial value gives an empty lambda and not
    // an empty std::function, which would throw.
    std::function<void()> set;
    GLenum pname;
    // Its length is the count of values the name is expected to write. The integer and boolean
    // lists are indexed up to the same count, so they must be as long. The double query has no
    // list: it must give these floats widened.
    std::vector<GLfloat> asFloat;
    std::vector<GLint> asInteger;
    std::vector<GLboolean> asBoolean;
};

// GoogleTest prints the parameter of a failing case through this; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const QueryCase& c) { return os << c.name; }

// 1.0 as a colour integer: floor(1.0 x 4294965000 / 2).
constexpr GLint kColorOne = 2147482500;

// The integers follow two rules. Colours are scaled, so a clear colour of 0.5 reads as 1073741250.
// Other values round as floor(x + 0.5): 2.5 gives 3, -2.5 gives -2, 0.25 gives 0, and the alpha
// reference of 0.5 gives 1, as it is no colour. What does not fit a GLint, such as 1e20, stops at
// the nearest limit. A boolean is 1 for any value but zero, so -1.0 and 0.25 both give 1.
const QueryCase queryCases[] = {
    {"CurrentColourIsAColour",
     [] { glColor4f(1.0f, 0.5f, 0.0f, -1.0f); },
     GL_CURRENT_COLOR,
     {1.0f, 0.5f, 0.0f, -1.0f},
     {kColorOne, kColorOne / 2, 0, -kColorOne},
     {1, 1, 0, 1}},
    {"CurrentIndexRoundsHalfUp", [] { glIndexf(2.5f); }, GL_CURRENT_INDEX, {2.5f}, {3}, {1}},
    {"NegativeIndexRoundsTowardZero",
     [] { glIndexf(-2.5f); },
     GL_CURRENT_INDEX,
     {-2.5f},
     {-2},
     {1}},
    {"LineWidthIsTheRequestedWidth", [] { glLineWidth(2.6f); }, GL_LINE_WIDTH, {2.6f}, {3}, {1}},
    {"AlphaReference", [] { glAlphaFunc(GL_LESS, 0.5f); }, GL_ALPHA_TEST_REF, {0.5f}, {1}, {1}},
    {"FrontFaceAlias", [] { glFrontFace(0x902); }, GL_FRONT_FACE, {0x85D0}, {0x85D0}, {1}},
    {"StencilMaskIsAnInteger", [] { glStencilMask(0x0F); }, GL_STENCIL_WRITEMASK, {15}, {15}, {1}},
    {"WriteMaskIsFourBooleans",
     [] { glColorMask(1, 0, 1, 0); },
     GL_COLOR_WRITEMASK,
     {1, 0, 1, 0},
     {1, 0, 1, 0},
     {1, 0, 1, 0}},
    {"ClearColourIsAScaledColour",
     [] { glClearColor(0.5f, 0, 1, 0); },
     GL_COLOR_CLEAR_VALUE,
     {0.5f, 0, 1, 0},
     {kColorOne / 2, 0, kColorOne, 0},
     {1, 0, 1, 0}},
    {"ViewportTruncates",
     [] { glViewport(-3, 4, 50, 60); },
     GL_VIEWPORT,
     {-3, 4, 50, 60},
     {-3, 4, 50, 60},
     {1, 1, 1, 1}},
    {"PointSizeRange",
     [] { glHint(GL_POINT_SMOOTH_HINT, GL_NICEST); },
     GL_POINT_SIZE_RANGE,
     {0.25f, 8.0f},
     {0, 8},
     {1, 1}},
    {"LineWidthRange", [] {}, GL_LINE_WIDTH_RANGE, {1.0f, 10.0f}, {1, 10}, {1, 1}},
    {"Enables", [] { glEnable(GL_FOG); }, GL_FOG, {1}, {1}, {1}},
    {"DisabledLight", [] {}, GL_LIGHT7, {0}, {0}, {0}},
    {"ModelviewDepth", [] { glPushMatrix(); }, GL_MODELVIEW_STACK_DEPTH, {2}, {2}, {1}},
    {"GridSegments",
     [] { glMapGrid2f(3, 0, 1, 7, 0, 1); },
     GL_MAP2_GRID_SEGMENTS,
     {3, 7},
     {3, 7},
     {1, 1}},
    {"Limits", [] {}, GL_MAX_EVAL_ORDER, {30}, {30}, {1}},
    {"HugeMatrixElementSaturates",
     [] { glScalef(1e20f, -1e20f, 0.25f); },
     GL_MODELVIEW_MATRIX,
     {1e20f, 0, 0, 0, 0, -1e20f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1},
     {INT32_MAX, 0, 0, 0, 0, INT32_MIN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

class Queries : public GLTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, GiveTheValueInEveryType)
{
    const QueryCase& c = GetParam();
    c.set();
    const size_t n = c.asFloat.size();
    // One slot more than the name has: it must stay as it was.
    std::vector<GLfloat> f(n + 1, -7.0f);
    // No expected value in the table is -7, so a slot the query skips cannot pass for an answer.
    std::vector<GLdouble> d(n + 1, -7.0);
    std::vector<GLint> i(n + 1, -7);
    // 7 is neither GL_TRUE nor GL_FALSE, so a boolean left unwritten shows up as well.
    std::vector<GLboolean> b(n + 1, 7);
    glGetFloatv(c.pname, f.data());
    glGetDoublev(c.pname, d.data());
    glGetIntegerv(c.pname, i.data());
    glGetBooleanv(c.pname, b.data());
    // Nothing reads the error earlier, so this one check covers the calls in set() and all four
    // queries.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    for (size_t k = 0; k < n; ++k) {
        EXPECT_EQ(f[k], c.asFloat[k]) << k;
        // Exact on purpose: a width set as 2.6f must come back as that float widened, which is not
        // the double 2.6.
        EXPECT_EQ(d[k], static_cast<double>(c.asFloat[k])) << k;
        EXPECT_EQ(i[k], c.asInteger[k]) << k;
        EXPECT_EQ(b[k], c.asBoolean[k]) << k;
    }
    // Index n is the spare slot; a query that writes one value too many changes it.
    EXPECT_EQ(f[n], -7.0f);
    EXPECT_EQ(d[n], -7.0);
    EXPECT_EQ(i[n], -7);
    EXPECT_EQ(b[n], 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, Queries, testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLTest, DepthRangeComesBackAsTheStoredFloatWidened)
{
    glDepthRange(0.1, 1.0);
    GLdouble range[2] = {};
    glGetDoublev(GL_DEPTH_RANGE, range);
    // 0.1 has no exact float form: narrowed and widened again it is about 0.1000000015, so the two
    // checks tell a stored float from a stored double. The far value 1.0 could not, being exact in
    // both.
    EXPECT_EQ(range[0], static_cast<double>(0.1f));
    EXPECT_NE(range[0], 0.1);
}

TEST_F(GLTest, UnknownAndLeftOutNamesAreRefusedAndWriteNothing)
{
    // Apart from the first, these are values OpenGL headers do name; they must get the same
    // refusal as an unknown number. The error is read in each round, which clears it before the
    // next name is tried.
    for (GLenum name :
         {GLenum(0x1234), GLenum(GL_CLIENT_ATTRIB_STACK_DEPTH), GLenum(GL_POLYGON_OFFSET_FILL),
          GLenum(GL_POLYGON_OFFSET_LINE), GLenum(0x84E0) /* active texture */}) {
        GLint v = -7;
        glGetIntegerv(name, &v);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << std::hex << name;
        EXPECT_EQ(v, -7);
    }
}

TEST_F(GLTest, QueriesBetweenBeginAndEndWriteNothingAndRecordNothing)
{
    // The error is left pending on purpose, and glGetError must not be called before glBegin, or
    // the check inside the pair would have nothing to clear.
    glLineWidth(0.0f);  // records GL_INVALID_VALUE
    glBegin(GL_POINTS);
    GLfloat width = -7.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // An unknown name would record GL_INVALID_ENUM outside the pair; here it must leave no error
    // of its own.
    glGetFloatv(0x1234, &width);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);  // and clears the recorded error
    glEnd();
    EXPECT_EQ(width, -7.0f);
    // Zero here shows three things: the GL_INVALID_VALUE from the start is gone, neither query
    // recorded an error, and glEnd was accepted.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(GLTest, FormatAndStackCountsComeFromTheContext)
{
    // Two slots because GL_MAX_VIEWPORT_DIMS writes a width and a height; the other names read
    // here write one value.
    GLint v[2] = {};
    glGetIntegerv(GL_DOUBLEBUFFER, v);
    EXPECT_EQ(v[0], 1);
    glGetIntegerv(GL_RED_BITS, v);
    EXPECT_EQ(v[0], 8);
    glGetIntegerv(GL_STENCIL_BITS, v);
    EXPECT_EQ(v[0], 8);
    glGetIntegerv(GL_DEPTH_BITS, v);
    EXPECT_EQ(v[0], 24);
    glGetIntegerv(GL_ACCUM_RED_BITS, v);
    EXPECT_EQ(v[0], 0);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, v);
    EXPECT_THAT(v, ElementsAre(4096, 4096));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, v);
    EXPECT_EQ(v[0], 2048);
    // GL_BACK is the initial draw buffer of a double-buffered context, so this answer goes with
    // the GL_DOUBLEBUFFER answer above.
    glGetIntegerv(GL_DRAW_BUFFER, v);
    EXPECT_EQ(v[0], GL_BACK);
}

class ThirtyTwoBitDepth : public GLTest {
protected:
    AppSetup setup() const override
    {
        // Asks for 32 bits, while the query below must report 31. That agrees with the largest
        // depth value of 2147483647, or 2^31 - 1, which the bias cases further down use for K4.
        return {.board = "K4", .pixelFormat = {.depthBits = 32, .stencilBits = 0}};
    }
};

TEST_F(ThirtyTwoBitDepth, ReportsThirtyOneDepthBits)
{
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_EQ(bits, 31);
}

class NoDepthBuffer : public GLTest {
protected:
    AppSetup setup() const override { return {.pixelFormat = {.depthBits = 0, .stencilBits = 0}}; }
};

TEST_F(NoDepthBuffer, OffsetBiasIsZero)
{
    // The units are not zero, so a zero bias can come only from the missing depth buffer. The -7
    // it starts from shows that the query did write the zero.
    glPolygonOffset(1.0f, 2.0f);
    GLfloat bias = -7.0f;
    glGetFloatv(0x8039, &bias);
    EXPECT_EQ(bias, 0.0f);
}

// The bias is the units times 3 over the depth buffer's largest value: 2^bits - 1 on the older
// chips, 2147483647 on the shared core whatever its depth bits.
struct OffsetBiasCase {
    // Handed to the fixture's setup() along with the depth bits, so each case runs on its own
    // board and pixel format.
    const char* board;
    int depthBits;
    float units;
    // A double, because a float cannot hold 2147483647 and would round it to 2147483648.
    double largest;
};

void PrintTo(const OffsetBiasCase& c, std::ostream* os) { *os << c.board << " " << c.depthBits; }

class OffsetBias : public GLTest, public testing::WithParamInterface<OffsetBiasCase> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be
    // used here.
    AppSetup setup() const override
    {
        return {.board = GetParam().board,
                .pixelFormat = {.depthBits = GetParam().depthBits, .stencilBits = 0}};
    }
};

TEST_P(OffsetBias, ScalesTheUnitsByTheLargestDepthValue)
{
    const OffsetBiasCase& c = GetParam();
    glPolygonOffset(1.0f, c.units);
    GLfloat bias = 0.0f;
    glGetFloatv(0x8039, &bias);
    // For K2 with 24 bits and 2 units this is 6 / 16777215, about 3.58e-7; for K4 with 16 bits and
    // 2 units it is 6 / 2147483647, about 2.79e-9. The division is done in double and narrowed
    // once, and the comparison allows a few units in the last place.
    EXPECT_FLOAT_EQ(bias, static_cast<float>(c.units * 3.0 / c.largest));
}

INSTANTIATE_TEST_SUITE_P(Boards, OffsetBias,
                         testing::Values(OffsetBiasCase{"K2", 24, 2.0f, 16777215.0},
                                         OffsetBiasCase{"K2", 16, 1.0f, 65535.0},
                                         OffsetBiasCase{"K2+setup", 16, 1.0f, 65535.0},
                                         OffsetBiasCase{"K4", 24, 1.0f, 2147483647.0},
                                         OffsetBiasCase{"K4", 16, 2.0f, 2147483647.0},
                                         OffsetBiasCase{"K4", 32, 1.0f, 2147483647.0},
                                         OffsetBiasCase{"K5+orbex", 24, 1.0f, 2147483647.0}),
                         [](const testing::TestParamInfo<OffsetBiasCase>& info) {
                             // The depth is part of the name because K2 and K4 appear more than
                             // once and test names must differ. Some boards hold a '+', which
                             // GoogleTest does not allow in a name, hence testNameOf.
                             return testNameOf(std::string(info.param.board) + "_" +
                                               std::to_string(info.param.depthBits));
                         });

}  // namespace

namespace {

TEST_F(GLTest, LightPositionComesBackInEyeSpace)
{
    glMatrixMode(GL_MODELVIEW);
    // The translation must come before glLightfv, since a position is transformed by the modelview
    // matrix in force when it is set. With w = 1 the origin moves to (1, 2, 3).
    glTranslatef(1.0f, 2.0f, 3.0f);
    const GLfloat origin[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT2, GL_POSITION, origin);
    GLfloat p[4] = {};
    glGetLightfv(GL_LIGHT2, GL_POSITION, p);
    EXPECT_THAT(p, ElementsAre(1, 2, 3, 1));
    GLint cutoff[2] = {-7, -7};
    // 45.75 comes back as 45: light values are truncated, where the glGet table above rounds 2.6
    // to 3. The second slot shows that one value is written.
    glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 45.75f);
    glGetLightiv(GL_LIGHT2, GL_SPOT_CUTOFF, cutoff);
    EXPECT_THAT(cutoff, ElementsAre(45, -7));
    glGetLightfv(GL_LIGHT0 + 16, GL_POSITION, p);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    // GL_SHININESS is a real name, but it belongs to materials and not to lights.
    glGetLightfv(GL_LIGHT0, GL_SHININESS, p);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(GLTest, IntegerLightColoursSaturate)
{
    // 2.0 and -3.0 scale past the GLint range and must stop at its limits instead of wrapping. 1.0
    // stays on the scale at 2147482500, which is 1147 below INT32_MAX, so full intensity and
    // saturation can be told apart.
    const GLfloat bright[] = {2.0f, -3.0f, 0.5f, 1.0f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, bright);
    GLint c[4] = {};
    glGetLightiv(GL_LIGHT1, GL_DIFFUSE, c);
    EXPECT_THAT(c, ElementsAre(INT32_MAX, INT32_MIN, 1073741250, 2147482500));
}

TEST_F(GLTest, MaterialQueriesTakeOneFaceAndGiveIndexesInCallOrder)
{
    const GLfloat indexes[] = {1.0f, 2.0f, 3.0f};
    glMaterialfv(GL_BACK, GL_COLOR_INDEXES, indexes);
    GLfloat got[4] = {-7, -7, -7, -7};
    glGetMaterialfv(GL_BACK, GL_COLOR_INDEXES, got);
    EXPECT_THAT(got, ElementsAre(1, 2, 3, -7));
    // The half is chosen to tell truncation from rounding: 12.5 must give 12, where rounding half
    // up would give 13.
    glMaterialf(GL_FRONT, GL_SHININESS, 12.5f);
    GLint shininess = 0;
    glGetMaterialiv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 12);
    // glMaterial accepts both faces at once, but a query has one answer to give and must name one
    // face. In the same way GL_AMBIENT_AND_DIFFUSE below can be set but not read.
    glGetMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, got);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, got);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(GLTest, ClipPlaneComesBackAsStoredInEyeSpace)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, 0.0f, 2.0f);
    // z >= 1 in object space is z >= 3 in eye space.
    const GLdouble plane[] = {0, 0, 1, -1};
    // A plane is multiplied by the inverse of the modelview matrix when it is set. Moving by 2
    // along z leaves the normal alone and turns the last coefficient into -1 - 2 = -3.
    glClipPlane(GL_CLIP_PLANE4, plane);
    GLdouble got[4] = {};
    glGetClipPlane(GL_CLIP_PLANE4, got);
    EXPECT_THAT(got, ElementsAre(0, 0, 1, -3));
    // The planes accepted are numbered 0 to 5, so this is the first number past them.
    glGetClipPlane(GL_CLIP_PLANE0 + 6, got);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(GLTest, ParameterQueriesRefuseNamesOutsideTheirLists)
{
    GLvoid* pointer = nullptr;
    // The enable of the array, not the name of its pointer. Each call in this test has a wrong
    // argument that is valid or nearly valid elsewhere, and each error is read before the next
    // call so that no refusal hides another.
    glGetPointerv(GL_VERTEX_ARRAY, &pointer);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    GLfloat f[4];
    // The size of a map is read with glGet; this call takes the map's own name.
    glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I_SIZE, f);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    // Here the target is wrong and the parameter name is right; the next call has a valid
    // coordinate with a name from the texture environment.
    glGetTexEnvfv(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, f);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glGetTexGenfv(GL_S, GL_TEXTURE_ENV_MODE, f);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    // GL_COEFF, GL_ORDER and GL_DOMAIN are consecutive values, so adding 3 gives the first one
    // past the list.
    glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF + 3, f);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

}  // namespace

namespace {

TEST_F(GLTest, TextureLevelAndImageQueriesCheckTheirArguments)
{
    GLint v = -7;
    // The largest texture is 2048 = 2^11 texels wide, which gives levels 0 to 11; 12 is the first
    // level out of range.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 12, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    // Wrapping is a property of the whole texture and not of one level.
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glGetTexLevelParameteriv(GL_TEXTURE_ENV, 0, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_EQ(v, -7);

    unsigned char pixels[16];
    memset(pixels, 0x5A, sizeof pixels);
    // No image has been given to the 2D target in this test, so the call succeeds but has nothing
    // to write, and the fill pattern must survive.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    for (unsigned char p : pixels)
        EXPECT_EQ(p, 0x5A);
    // A proxy target only answers whether an image would fit; it holds no texels to return.
    glGetTexImage(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glGetTexImage(GL_TEXTURE_1D, -1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_BITMAP, pixels);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

}  // namespace

namespace {

TEST_F(GLTest, RasterPositionIsQueriedAndTravelsWithTheCurrentGroup)
{
    // The colour has to be set before glRasterPos, which takes a copy of the current colour along
    // with the position.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glRasterPos2f(0.0f, 0.0f);
    GLfloat p[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
    // The middle of the 64 x 64 window, halfway into the depth range.
    EXPECT_THAT(p, ElementsAre(32, 32, 0.5f, 1));
    GLfloat c[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_COLOR, c);
    EXPECT_THAT(c, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    GLboolean valid = 0;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_EQ(valid, 1);
    GLfloat index = 0;
    glGetFloatv(GL_CURRENT_RASTER_INDEX, &index);
    EXPECT_EQ(index, 1.0f);

    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(1, 0, 0);
    // With a 64-pixel window, x is (0.5 + 1) / 2 * 64 = 48 and y is (-0.5 + 1) / 2 * 64 = 16.
    glRasterPos2f(0.5f, -0.5f);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
    EXPECT_THAT(p, ElementsAre(48, 16, 0.5f, 1));
    // The pop must bring back the saved raster position and raster colour themselves, not work
    // them out again from the current colour.
    glPopAttrib();
    glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
    EXPECT_THAT(p, ElementsAre(32, 32, 0.5f, 1));
    glGetFloatv(GL_CURRENT_RASTER_COLOR, c);
    EXPECT_THAT(c, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(GLTest, FeedbackAndSelectionSizesPointersAndNameDepth)
{
    GLfloat feedback[100];
    GLuint select[50];
    // The sizes count values and not bytes: 100 floats here and 50 unsigned integers below.
    glFeedbackBuffer(100, GL_3D, feedback);
    glSelectBuffer(50, select);
    GLint v[2] = {};
    glGetIntegerv(GL_FEEDBACK_BUFFER_SIZE, v);
    EXPECT_EQ(v[0], 100);
    glGetIntegerv(GL_FEEDBACK_BUFFER_TYPE, v);
    EXPECT_EQ(v[0], GL_3D);
    glGetIntegerv(GL_SELECTION_BUFFER_SIZE, v);
    EXPECT_EQ(v[0], 50);
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_SELECTION_BUFFER_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<GLvoid*>(select));
    glGetPointerv(GL_FEEDBACK_BUFFER_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<GLvoid*>(feedback));
    // The name stack works only in selection mode; in render mode the pushes would be ignored and
    // the depth would stay 0. The selection buffer must already be set when this mode is entered.
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(1);
    glPushName(2);
    glGetIntegerv(GL_NAME_STACK_DEPTH, v);
    EXPECT_EQ(v[0], 2);
    glRenderMode(GL_RENDER);
}

}  // namespace

namespace {

// For names with a single value only, as a longer answer would run past v. A refused query returns
// -7.
GLint integerOf(GLenum name)
{
    GLint v = -7;
    glGetIntegerv(name, &v);
    return v;
}

TEST_F(GLTest, ListQueriesFollowTheListBeingCompiled)
{
    EXPECT_EQ(integerOf(GL_LIST_INDEX), 0);
    EXPECT_EQ(integerOf(GL_LIST_BASE), 0);
    // Set before the list is opened, so that the base read while compiling shows the context's
    // value and not the default 0.
    glListBase(40);
    glNewList(12, GL_COMPILE_AND_EXECUTE);
    // Queries are carried out at once and are not stored in the open list, so they can watch the
    // list while it is compiled.
    EXPECT_EQ(integerOf(GL_LIST_INDEX), 12);
    EXPECT_EQ(integerOf(GL_LIST_MODE), GL_COMPILE_AND_EXECUTE);
    EXPECT_EQ(integerOf(GL_LIST_BASE), 40);
    glEndList();
    EXPECT_EQ(integerOf(GL_LIST_INDEX), 0);
    glNewList(13, GL_COMPILE);
    EXPECT_EQ(integerOf(GL_LIST_MODE), GL_COMPILE);
    glEndList();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The pixel store, transfer and maps read as their defaults before anything is set.
TEST_F(GLTest, PixelStateQueriesGiveTheDefaults)
{
    EXPECT_EQ(integerOf(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(integerOf(GL_PACK_ALIGNMENT), 4);
    EXPECT_EQ(integerOf(GL_UNPACK_ROW_LENGTH), 0);
    EXPECT_EQ(integerOf(GL_PIXEL_MAP_R_TO_R_SIZE), 1);
    EXPECT_EQ(integerOf(GL_INDEX_SHIFT), 0);
    GLfloat f[2] = {-7.0f, -7.0f};
    glGetFloatv(GL_ALPHA_SCALE, f);
    glGetFloatv(GL_ZOOM_X, f + 1);
    EXPECT_THAT(f, ElementsAre(1.0f, 1.0f));
    // Starts at neither boolean value, so GL_FALSE must really have been written.
    GLboolean b = 7;
    glGetBooleanv(GL_MAP_COLOR, &b);
    EXPECT_EQ(b, GL_FALSE);
}

class TwoUnits : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE3"}; }
};

TEST_F(GLTest, OneTextureUnitOnTheOlderChips) { EXPECT_EQ(integerOf(0x84E2), 1); }
TEST_F(TwoUnits, TwoTextureUnitsOnTheSharedCore) { EXPECT_EQ(integerOf(0x84E2), 2); }

// Moves bit i to bit 7 - i. The first pattern byte, 11 or 00001011, becomes 11010000, which is
// 0xD0.
uint8_t reversedBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = uint8_t(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

// The stipple comes back through the pack modes: as given, bit-reversed with GL_PACK_LSB_FIRST,
// and into longer rows with GL_PACK_ROW_LENGTH, leaving the bytes between them alone.
TEST_F(GLTest, PolygonStippleComesBackThroughThePackModes)
{
    // 32 rows of 32 bits, four bytes to a row.
    GLubyte pattern[128];
    // 37 is odd, so the 128 bytes all differ modulo 256 and a byte that lands in the wrong place
    // is noticed.
    for (int i = 0; i < 128; ++i)
        pattern[i] = GLubyte(i * 37 + 11);
    glPolygonStipple(pattern);
    GLubyte back[256];
    memset(back, 0xA5, sizeof back);
    glGetPolygonStipple(back);
    EXPECT_EQ(memcmp(back, pattern, 128), 0);
    EXPECT_EQ(back[128], 0xA5);

    glPixelStorei(GL_PACK_LSB_FIRST, 1);
    glGetPolygonStipple(back);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(back[i], reversedBits(pattern[i])) << i;
    // Back to the default, so that the next part sees the effect of the row length alone.
    glPixelStorei(GL_PACK_LSB_FIRST, 0);

    memset(back, 0xA5, sizeof back);
    // 64 pixels of one bit make rows of 8 bytes, which the default alignment of 4 does not
    // lengthen. The 32 rows fill the 256 bytes of back exactly, with the pattern in the first four
    // bytes of each row.
    glPixelStorei(GL_PACK_ROW_LENGTH, 64);
    glGetPolygonStipple(back);
    for (int row = 0; row < 32; ++row)
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(back[row * 8 + k], k < 4 ? pattern[row * 4 + k] : 0xA5) << row << " " << k;
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

using ColorTableParameteriv = void(STDCALL*)(GLenum target, GLenum pname, GLint* params);
using GetColorTable = void(STDCALL*)(GLenum target, GLenum format, GLenum type, GLvoid* table);

TEST_F(GLTest, ColorTableQueriesCheckTheirNames)
{
    // These are extension functions, reached by name through the current context. The asserts
    // below end the test before a null pointer could be called.
    auto parameteriv =
        reinterpret_cast<ColorTableParameteriv>(wglGetProcAddress("glGetColorTableParameterivEXT"));
    auto getTable = reinterpret_cast<GetColorTable>(wglGetProcAddress("glGetColorTableEXT"));
    ASSERT_NE(parameteriv, nullptr);
    ASSERT_NE(getTable, nullptr);
    GLint v = -7;
    parameteriv(GL_TEXTURE_2D, 0x80D8, &v);  // the format
    EXPECT_EQ(v, GL_RGBA);
    parameteriv(GL_TEXTURE_1D, 0x80DD, &v);  // the alpha size
    EXPECT_EQ(v, 8);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // Reset because the accepted queries above changed v; the check after the two refusals then
    // shows that neither wrote to it.
    v = -7;
    parameteriv(GL_PROXY_TEXTURE_2D, 0x80D8, &v);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    parameteriv(GL_TEXTURE_2D, 0x80D7, &v);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_EQ(v, -7);
    GLubyte table[4] = {1, 2, 3, 4};
    // The three calls break one argument each: the format, the type and the target. The bytes are
    // compared once at the end, for all of them.
    getTable(GL_TEXTURE_2D, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, table);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    getTable(GL_TEXTURE_2D, GL_RGBA, GL_BITMAP, table);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    getTable(GL_TEXTURE_ENV, GL_RGBA, GL_UNSIGNED_BYTE, table);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_THAT(table, ElementsAre(1, 2, 3, 4));
}

}  // namespace

// Both texture units through the host pipeline: each unit's coordinates reach the standard
// path's vertices and points, the records of array draws and the raster position, whichever unit
// is active or client-active.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr GLenum texture0 = 0x84C0;
constexpr GLenum texture1 = 0x84C1;

using Select = void(STDCALL*)(GLenum);
using Coord2f = void(STDCALL*)(GLenum, GLfloat, GLfloat);
using Coord4f = void(STDCALL*)(GLenum, GLfloat, GLfloat, GLfloat, GLfloat);

struct Calls {
    Select active = extensionProc<Select>("glActiveTextureARB");
    Select clientActive = extensionProc<Select>("glClientActiveTextureARB");
    Coord2f coord2f = extensionProc<Coord2f>("glMultiTexCoord2fARB");
    Coord4f coord4f = extensionProc<Coord4f>("glMultiTexCoord4fARB");
};

using Coords = std::array<float, 4>;

Coords rasterCoordsOf(const Calls& gl, int unit)
{
    gl.active(texture0 + GLenum(unit));
    Coords c{};
    glGetFloatv(GL_CURRENT_RASTER_TEXTURE_COORDS, c.data());
    gl.active(texture0);
    return c;
}

class TwoUnits : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K4"}; }
};

// The raster position takes the current coordinates of both units, each through its own texture
// matrix: unit 1's matrix doubles s and t, and a second raster position gives the same values.
TEST_F(TwoUnits, TheRasterPositionTakesBothUnitsCoordinates)
{
    Calls gl;
    // A texture in use on unit 0 makes the raster position compute texture coordinates.
    const GLubyte texel[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    gl.coord4f(texture1, 0.5f, 0.25f, 0.0f, 1.0f);
    gl.coord4f(texture0, 0.125f, 0.0f, 0.0f, 1.0f);
    gl.active(texture1);
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 2, 1);
    glMatrixMode(GL_MODELVIEW);
    gl.active(texture0);
    for (int pass = 0; pass < 2; ++pass) {
        glRasterPos2f(0, 0);
        EXPECT_EQ(rasterCoordsOf(gl, 1), (Coords{1.0f, 0.5f, 0.0f, 1.0f})) << pass;
        EXPECT_EQ(rasterCoordsOf(gl, 0), (Coords{0.125f, 0.0f, 0.0f, 1.0f})) << pass;
    }
}

// Points of the standard path take both units' current coordinates: with unit 1 active, the
// feedback of two points shows the unit 0 coordinate each was given with.
TEST_F(TwoUnits, PointsTakeTheCoordinatesOfTheUnitThatIsNotActive)
{
    Calls gl;
    gl.active(texture1);
    std::vector<GLfloat> values(64, -7.0f);
    glFeedbackBuffer(64, GL_3D_COLOR_TEXTURE, values.data());
    glRenderMode(GL_FEEDBACK);
    gl.coord2f(texture0, 0.25f, 0.5f);
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEnd();
    gl.coord2f(texture0, 0.75f, 0.125f);
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEnd();
    // Each point: the token, x, y, z, four colour values and s, t, r, q.
    ASSERT_EQ(glRenderMode(GL_RENDER), 24);
    EXPECT_EQ(std::vector<GLfloat>(values.begin() + 8, values.begin() + 12),
              (std::vector<GLfloat>{0.25f, 0.5f, 0, 1}));
    EXPECT_EQ(std::vector<GLfloat>(values.begin() + 20, values.begin() + 24),
              (std::vector<GLfloat>{0.75f, 0.125f, 0, 1}));
}

// ---- Points with both units textured ----

// Each point of chip type 12's vertex-data path is one command, and the board keeps the slots it
// read: unit 1's s, t, q lead slot group 0, unit 0's lead the main group, which also holds x, y.
struct PointSeen {
    float s1, t1, q1, s0, t0, q0, x, y;
    bool operator==(const PointSeen&) const = default;
};

void PrintTo(const PointSeen& p, std::ostream* os)
{
    *os << "unit 1 (" << p.s1 << ", " << p.t1 << ", " << p.q1 << ") unit 0 (" << p.s0 << ", "
        << p.t0 << ", " << p.q0 << ") at " << p.x << ", " << p.y;
}

constexpr uint32_t drawPoint = 0x6EE;

std::vector<PointSeen> pointsDrawn()
{
    std::vector<PointSeen> out;
    for (const BoardPrimitive& p : drawn()) {
        if (p.tag != drawPoint)
            continue;
        const auto f = [](uint32_t w) { return std::bit_cast<float>(w); };
        const auto& u1 = p.slots[0];
        const auto& main = p.slots[3];
        out.push_back({f(u1[0]), f(u1[1]), f(u1[2]), f(main[0]), f(main[1]), f(main[2]),
                       f(main[10]), f(main[11])});
    }
    boardClearPrimitives();
    return out;
}

const GLubyte texel[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// Chip type 12, whose two units both texture, in window coordinates.
class TwoUnitsDrawn : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE4", .environment = environment}; }
    void SetUp() override
    {
        GLTest::SetUp();
        gl = Calls{};
        for (GLenum unit : {texture1, texture0}) {
            gl.active(unit);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glEnable(GL_TEXTURE_2D);
        }
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        finish();
        boardClearPrimitives();
    }
    std::vector<std::pair<std::string, std::string>> environment;
    Calls gl{nullptr, nullptr, nullptr, nullptr};
};

// Three points of T2F_V3F: s, t, then x, y, z.
const GLfloat interleaved[3][5] = {
    {0.25f, 0.5f, 4, 4, 0}, {0.375f, 0.5f, 60, 4, 0}, {0.625f, 0.5f, 30, 60, 0}};
const GLfloat unitOneArray[3][2] = {{0.125f, 0.75f}, {0.875f, 0.75f}, {0.5f, 0.0625f}};

// The other unit's enabled array is read as the separate arrays would read it.
TEST_F(TwoUnitsDrawn, InterleavedArraysLeaveTheOtherUnitsArrayInUse)
{
    gl.clientActive(texture1);
    glTexCoordPointer(2, GL_FLOAT, 0, unitOneArray);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.clientActive(texture0);
    glInterleavedArrays(GL_T2F_V3F, 0, interleaved);
    glDrawArrays(GL_POINTS, 0, 3);
    std::vector<PointSeen> want;
    want.reserve(3);
    for (int i = 0; i < 3; ++i)
        want.push_back({unitOneArray[i][0], unitOneArray[i][1], 1, interleaved[i][0],
                        interleaved[i][1], 1, interleaved[i][2], interleaved[i][3]});
    EXPECT_EQ(pointsDrawn(), want);
}

// The interleaved coordinates belong to the unit that was client-active at the call; the unit
// client-active at the draw, whose array is off, takes its current coordinates.
TEST_F(TwoUnitsDrawn, InterleavedCoordinatesStayWithTheirUnit)
{
    gl.coord2f(texture0, 0.125f, 0.375f);
    gl.clientActive(texture1);
    glInterleavedArrays(GL_T2F_V3F, 0, interleaved);
    gl.clientActive(texture0);
    glDrawArrays(GL_POINTS, 0, 3);
    std::vector<PointSeen> want;
    for (const auto& v : interleaved)
        want.push_back({v[0], v[1], 1, 0.125f, 0.375f, 1, v[2], v[3]});
    EXPECT_EQ(pointsDrawn(), want);
}

// Each unit reads its own separate array, by element number: the elements drawn in reverse order
// take unit 0's and unit 1's coordinates of the same element, whichever unit is client-active.
TEST_F(TwoUnitsDrawn, EachUnitReadsItsOwnArrayByElement)
{
    const GLfloat positions[3][2] = {{4, 4}, {60, 4}, {30, 60}};
    const GLfloat unitZeroArray[3][4] = {
        {0.25f, 0.5f, 0, 1}, {0.375f, 0.5f, 0, 1}, {0.625f, 0.75f, 0, 1}};
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glEnableClientState(GL_VERTEX_ARRAY);
    gl.clientActive(texture0);
    glTexCoordPointer(4, GL_FLOAT, 0, unitZeroArray);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.clientActive(texture1);
    glTexCoordPointer(2, GL_FLOAT, 0, unitOneArray);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLubyte order[3] = {2, 1, 0};
    for (GLenum active : {texture1, texture0}) {
        gl.clientActive(active);
        glDrawElements(GL_POINTS, 3, GL_UNSIGNED_BYTE, order);
        std::vector<PointSeen> want;
        for (int i : order)
            want.push_back({unitOneArray[i][0], unitOneArray[i][1], 1, unitZeroArray[i][0],
                            unitZeroArray[i][1], unitZeroArray[i][3], positions[i][0],
                            positions[i][1]});
        EXPECT_EQ(pointsDrawn(), want) << "client-active unit " << active - texture0;
    }
}

// Under the standard-pipeline switch each vertex takes both units' current coordinates, also
// those of the unit that is not active and was not given with the vertex. Chip type 12 sends
// them through its set-up engine, unit 1's s and t leading slot groups 0 to 2.
class TwoUnitsStandardPath : public TwoUnitsDrawn {
protected:
    void SetUp() override
    {
        environment = {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}};
        TwoUnitsDrawn::SetUp();
    }
};

TEST_F(TwoUnitsStandardPath, VerticesTakeBothUnitsCurrentCoordinates)
{
    for (const std::array<float, 2> unitOne :
         {std::array{0.25f, 0.5f}, std::array{0.75f, 0.125f}}) {
        gl.coord2f(texture1, unitOne[0], unitOne[1]);
        glBegin(GL_TRIANGLES);
        glTexCoord2f(0.125f, 0.0f);
        glVertex2f(4, 4);
        glTexCoord2f(0.375f, 0.0f);
        glVertex2f(60, 4);
        glTexCoord2f(0.625f, 0.0f);
        glVertex2f(30, 60);
        glEnd();
        int triangles = 0;
        for (const BoardPrimitive& p : drawn()) {
            if (p.tag != 0x261)
                continue;
            ++triangles;
            for (int slot = 0; slot < 3; ++slot) {
                EXPECT_EQ(std::bit_cast<float>(p.slots[slot][0]), unitOne[0]) << slot;
                EXPECT_EQ(std::bit_cast<float>(p.slots[slot][1]), unitOne[1]) << slot;
            }
        }
        EXPECT_EQ(triangles, 1);
        boardClearPrimitives();
    }
}

// ---- Chip type 10: each unit's own texture in use, whichever unit is active ----

// Chip type 10 with both units mipmapped, in window coordinates: an 8 x 8 chain on each unit
// (levels 0 to 3, base area 64 texels), unit 1 set up first.
class TwoUnitsMipmapped : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K4"}; }
    void SetUp() override
    {
        GLTest::SetUp();
        gl = Calls{};
        const std::vector<GLubyte> texels(8 * 8 * 4, 0xFF);
        for (GLenum unit : {texture1, texture0}) {
            gl.active(unit);
            for (int level = 0, size = 8; size >= 1; ++level, size /= 2)
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
            glEnable(GL_TEXTURE_2D);
        }
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        finish();
        boardClearPrimitives();
    }
    // One triangle of doubled window area 32 x 32 = 2^10; each unit's coordinates span k x k.
    void drawTriangle(float k0, float k1)
    {
        const float corner[3][2] = {{0, 0}, {32, 0}, {0, 32}};
        glBegin(GL_TRIANGLES);
        for (const auto& v : corner) {
            gl.coord2f(texture0, v[0] / 32 * k0, v[1] / 32 * k0);
            gl.coord2f(texture1, v[0] / 32 * k1, v[1] / 32 * k1);
            glVertex2f(v[0], v[1]);
        }
        glEnd();
        finish();
    }
    Calls gl{nullptr, nullptr, nullptr, nullptr};
};

uint32_t registerOfBoard(uint32_t tag)
{
    return simKernelRegister(simKernelContexts().back(), tag);
}

// Each unit's level of detail reaches its register, also that of the unit that is not active.
// Unit 0 spans 8 x 8 coordinates: doubled area 64 x 64 texels = 2^12, level (12 - 10) / 2 = 1.
// Unit 1 spans 16 x 16: 256 x 64 = 2^14, level 2. The levels go to 122 and 137, shifted by 8.
TEST_F(TwoUnitsMipmapped, EachUnitsTriangleLevelReachesItsRegister)
{
    constexpr uint32_t unit0Level = 122, unit1Level = 137;
    for (GLenum active : {texture0, texture1}) {
        gl.active(active);
        drawTriangle(8, 16);
        EXPECT_EQ(registerOfBoard(unit0Level), 1u << 8) << "active unit " << active - texture0;
        EXPECT_EQ(registerOfBoard(unit1Level), 2u << 8) << "active unit " << active - texture0;
        // Then unit 0 at 32 x 32 (2^16: level 3, its top) and unit 1 at 1 x 1 (2^6: below 0).
        drawTriangle(32, 1);
        EXPECT_EQ(registerOfBoard(unit0Level), 3u << 8) << "active unit " << active - texture0;
        EXPECT_EQ(registerOfBoard(unit1Level), 0u) << "active unit " << active - texture0;
    }
}

// The texture bias (on by default on chip type 10) takes the whole part of a repeating
// coordinate off a triangle of either unit, the unit that is not active included: s of the first
// record beyond 8 is reduced by its integer part on every record; t stays under 8 and unbiased.
TEST_F(TwoUnitsMipmapped, TheTextureBiasShiftsBothUnitsCoordinates)
{
    for (GLenum active : {texture0, texture1}) {
        gl.active(active);
        const float s0[3] = {10.5f, 10.75f, 11.0f}, s1[3] = {9.25f, 9.5f, 9.75f};
        const float corner[3][2] = {{0, 0}, {32, 0}, {0, 32}};
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 3; ++i) {
            gl.coord2f(texture0, s0[i], 0.5f);
            gl.coord2f(texture1, s1[i], 0.25f);
            glVertex2f(corner[i][0], corner[i][1]);
        }
        glEnd();
        std::vector<float> sent0, sent1, t0, t1;
        for (const BoardPrimitive& p : drawn()) {
            if (p.tag != 0x261)
                continue;
            for (int slot = 0; slot < 3; ++slot) {
                sent1.push_back(std::bit_cast<float>(p.slots[slot][0]));
                t1.push_back(std::bit_cast<float>(p.slots[slot][1]));
                sent0.push_back(std::bit_cast<float>(p.slots[3 + slot][0]));
                t0.push_back(std::bit_cast<float>(p.slots[3 + slot][1]));
            }
        }
        boardClearPrimitives();
        std::sort(sent0.begin(), sent0.end());
        std::sort(sent1.begin(), sent1.end());
        const std::string which = "active unit " + std::to_string(active - texture0);
        EXPECT_EQ(sent0, (std::vector<float>{0.5f, 0.75f, 1.0f})) << which;
        EXPECT_EQ(sent1, (std::vector<float>{0.25f, 0.5f, 0.75f})) << which;
        EXPECT_EQ(t0, (std::vector<float>(3, 0.5f))) << which;
        EXPECT_EQ(t1, (std::vector<float>(3, 0.25f))) << which;
    }
}

}  // namespace

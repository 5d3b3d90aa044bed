// The multitexture calls of both families as an application reaches them, through
// wglGetProcAddress: each unit's current coordinate, the active unit, the coordinate set of
// glTexCoord, their refusals, and their records in display lists.
#include <array>

#include "kit/kit.h"

namespace {

// Each family numbers its units from its own base, so unit n is base + n in the family of the
// call: unit 1 is 0x835F for an SGIS call and 0x84C1 for an ARB call.
constexpr GLenum texture0Sgis = 0x835E;
constexpr GLenum texture0Arb = 0x84C0;

using Select = void(STDCALL*)(GLenum);
using Coord1f = void(STDCALL*)(GLenum, GLfloat);
using Coord2f = void(STDCALL*)(GLenum, GLfloat, GLfloat);
using Coord3s = void(STDCALL*)(GLenum, GLshort, GLshort, GLshort);
using Coord4d = void(STDCALL*)(GLenum, GLdouble, GLdouble, GLdouble, GLdouble);
using Coord2iv = void(STDCALL*)(GLenum, const GLint*);
using Coord3dv = void(STDCALL*)(GLenum, const GLdouble*);

// wglGetProcAddress needs a current GL context, so each test builds its own object inside its body
// and the member initialisers fetch the pointers there.
struct Calls {
    Select active = extensionProc<Select>("glActiveTextureARB");
    Select clientActive = extensionProc<Select>("glClientActiveTextureARB");
    Select selectSgis = extensionProc<Select>("glSelectTextureSGIS");
    Select coordSet = extensionProc<Select>("glSelectTextureCoordSetSGIS");
    Coord1f coord1fArb = extensionProc<Coord1f>("glMultiTexCoord1fARB");
    Coord2f coord2fArb = extensionProc<Coord2f>("glMultiTexCoord2fARB");
    Coord3s coord3sSgis = extensionProc<Coord3s>("glMultiTexCoord3sSGIS");
    Coord4d coord4dArb = extensionProc<Coord4d>("glMultiTexCoord4dARB");
    Coord2iv coord2ivSgis = extensionProc<Coord2iv>("glMultiTexCoord2ivSGIS");
    Coord3dv coord3dvArb = extensionProc<Coord3dv>("glMultiTexCoord3dvARB");
};

using Coords = std::array<float, 4>;

// The current coordinate of a unit, read through the active unit; unit 0 is active afterwards.
Coords coordsOf(const Calls& gl, int unit)
{
    // This selection overrides whichever unit a test left active, so a test that checks the active
    // unit must call activeCoords() before it calls this.
    gl.active(texture0Arb + GLenum(unit));
    Coords c{};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, c.data());
    gl.active(texture0Arb);
    return c;
}

// Selects nothing itself, so the value returned also reveals which unit the calls under test left
// active.
Coords activeCoords()
{
    Coords c{};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, c.data());
    return c;
}

class MultiTexture : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K4"}; }
};

TEST_F(MultiTexture, EachFormStoresItsUnitsCoordinateWithTheMissingDefaults)
{
    Calls gl;
    gl.coord2fArb(texture0Arb + 1, 0.5f, 0.25f);
    EXPECT_EQ(coordsOf(gl, 1), (Coords{0.5f, 0.25f, 0.0f, 1.0f}));
    // Unit 0 still holds the initial (0, 0, 0, 1), so the write to unit 1 did not spill over.
    EXPECT_EQ(coordsOf(gl, 0), (Coords{0.0f, 0.0f, 0.0f, 1.0f}));

    gl.coord3sSgis(texture0Sgis, -2, 3, 4);
    EXPECT_EQ(coordsOf(gl, 0), (Coords{-2.0f, 3.0f, 4.0f, 1.0f}));

    // 65536 does not fit in 16 bits and -7 needs its sign kept; a float holds both exactly.
    const GLint ints[2] = {-7, 65536};
    gl.coord2ivSgis(texture0Sgis + 1, ints);
    EXPECT_EQ(coordsOf(gl, 1), (Coords{-7.0f, 65536.0f, 0.0f, 1.0f}));

    // Doubles are rounded to the nearest float.
    const GLdouble doubles[3] = {1.0 / 3.0, 2.5, -0.125};
    gl.coord3dvArb(texture0Arb + 1, doubles);
    EXPECT_EQ(coordsOf(gl, 1), (Coords{float(1.0 / 3.0), 2.5f, -0.125f, 1.0f}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MultiTexture, AUnitBeyondTheSecondIsRefusedAndChangesNothing)
{
    Calls gl;
    // These values differ from the initial coordinate and from the 9s below, so a refused call
    // that stored something would show in the final checks.
    gl.coord2fArb(texture0Arb, 0.75f, 0.5f);
    gl.coord4dArb(texture0Arb + 2, 9.0, 9.0, 9.0, 9.0);
    // glGetError clears the flag it returns, so each refusal is read before the next bad call;
    // otherwise one error could stand in for several.
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The SGIS enum of unit 0 is no ARB unit, and the ARB enums are no SGIS units.
    gl.coord1fArb(texture0Sgis, 9.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    gl.selectSgis(texture0Arb);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // One below the base tests the lower bound, as base + 2 tests the upper one.
    gl.clientActive(texture0Arb - 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_EQ(coordsOf(gl, 0), (Coords{0.75f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(coordsOf(gl, 1), (Coords{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(MultiTexture, SelectingAUnitOfEitherFamilyAimsTheTextureQueriesAtIt)
{
    Calls gl;
    // Stored through an ARB call and then selected through an SGIS one: both families must work on
    // the same units.
    gl.coord2fArb(texture0Arb + 1, 0.5f, 0.5f);
    gl.selectSgis(texture0Sgis + 1);
    EXPECT_EQ(activeCoords(), (Coords{0.5f, 0.5f, 0.0f, 1.0f}));
    // The texture matrix of the active unit is the one that glLoadIdentity and friends change.
    glMatrixMode(GL_TEXTURE);
    // Only unit 1's matrix is scaled, so m[0] reads 2 while unit 1 is active and 1 once unit 0 is
    // selected again.
    glScalef(2.0f, 2.0f, 2.0f);
    float m[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_EQ(m[0], 2.0f);
    gl.active(texture0Arb);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MultiTexture, InsideBeginEndTheSelectionsAreIgnoredButCoordinatesTakeEffect)
{
    Calls gl;
    glBegin(GL_POINTS);
    // Had this selection taken effect, the last check would read unit 1's initial coordinate
    // instead of 0.25.
    gl.active(texture0Arb + 1);
    gl.coord1fArb(texture0Arb, 0.25f);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Unit 0 is still the active one.
    EXPECT_EQ(activeCoords(), (Coords{0.25f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(MultiTexture, TheCoordinateSetAimsGlTexCoordAndLeavesTheActiveUnit)
{
    Calls gl;
    gl.coordSet(texture0Sgis + 1);
    glTexCoord2f(0.125f, 0.625f);
    // Read before coordsOf(), which would make unit 0 active and hide a wrongly moved selection.
    EXPECT_EQ(activeCoords(), (Coords{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(coordsOf(gl, 1), (Coords{0.125f, 0.625f, 0.0f, 1.0f}));
}

TEST_F(MultiTexture, ListsReplayTheCallsAndTheirErrorsAtEveryRun)
{
    Calls gl;
    glNewList(1, GL_COMPILE);
    // The bad unit comes first, so the checks after each run also show that its error does not
    // stop the rest of the list.
    gl.clientActive(texture0Arb + 5);
    gl.active(texture0Arb + 1);
    gl.coord4dArb(texture0Arb + 1, 1.0, 2.0, 3.0, 4.0);
    gl.coord3sSgis(texture0Sgis, 5, 6, 7);
    glEndList();
    // Compiling changed nothing and recorded no error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(activeCoords(), (Coords{0.0f, 0.0f, 0.0f, 1.0f}));

    for (int run = 0; run < 2; ++run) {
        glCallList(1);
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM)) << run;
        // The list left unit 1 active.
        EXPECT_EQ(activeCoords(), (Coords{1.0f, 2.0f, 3.0f, 4.0f})) << run;
        // Besides allowing unit 0 to be read, this makes the next run select unit 1 by itself.
        gl.active(texture0Arb);
        EXPECT_EQ(activeCoords(), (Coords{5.0f, 6.0f, 7.0f, 1.0f})) << run;
        // Overwrites unit 0, so the 5, 6, 7 seen in the second run must come from the list again.
        gl.coord3sSgis(texture0Sgis, 0, 0, 0);
    }

    glNewList(2, GL_COMPILE_AND_EXECUTE);
    gl.clientActive(texture0Arb + 2);
    // glGetError is executed at once rather than compiled, so it can catch the error while the
    // list is still open.
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    gl.coord2fArb(texture0Arb, 0.5f, 1.5f);
    glEndList();
    // Unit 0 is active here because the loop above ended by selecting it.
    EXPECT_EQ(activeCoords(), (Coords{0.5f, 1.5f, 0.0f, 1.0f}));
    glCallList(2);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

// A one-unit board takes unit 1 all the same: its coordinate and its texture matrix exist.
class MultiTextureOneUnit : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2"}; }
};

TEST_F(MultiTextureOneUnit, UnitOneCanBeSelected)
{
    Calls gl;
    gl.active(texture0Arb + 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl.coord2fArb(texture0Arb + 1, 0.5f, 0.25f);
    EXPECT_EQ(activeCoords(), (Coords{0.5f, 0.25f, 0.0f, 1.0f}));
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(1.0f, 0.0f, 0.0f);
    float m[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    // Matrices are returned column by column, so the x translation is element 12.
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

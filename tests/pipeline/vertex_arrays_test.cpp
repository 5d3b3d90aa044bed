// Vertex arrays through the client library: every array of every size and type drawn by
// glDrawArrays and glDrawElements leaves the board with the same primitives as the immediate
// calls of the same elements, and the draw calls keep their errors, their chunks and their roads.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/kit.h"

namespace {

// What the board saw of one draw: each draw command with the slots it read.
struct Seen {
    // The tag names the draw command the board received; the tests count triangles by comparing it
    // with drawTriangle.
    uint32_t tag;
    uint32_t value;
    // The raw words of the command's edge state. No test reads one by itself, but they take part
    // in the comparison, so two runs that agree on the vertices and differ in an edge word still
    // count as different.
    std::array<uint32_t, 16> edge;
    // Six slots of sixteen words. For a triangle the tests look at slots 3 to 5, one per vertex,
    // where word 5 is the red channel (or the scaled colour index) and word 10 is the window x.
    std::array<std::array<uint32_t, 16>, 6> slots;
    // Member by member over integers, so floats are compared by bit pattern: 0.0 and -0.0 differ,
    // and there is no tolerance for rounding. Both roads must therefore do the same arithmetic,
    // not merely come close.
    bool operator==(const Seen&) const = default;
};

// Takes the primitives out: the copy is made first and the board's list is cleared afterwards, so
// the next call returns just what was drawn in between. Calling it for its side effect alone
// discards a draw.
std::vector<Seen> takeDrawn()
{
    std::vector<Seen> out;
    for (const BoardPrimitive& p : drawn())
        out.push_back({p.tag, p.value, p.edge, p.slots});
    boardClearPrimitives();
    return out;
}

// Reinterprets the bits and does not convert the number: 0x3F800000 gives 1.0f. The copy through
// memcpy avoids the undefined behaviour of reading a uint32_t through a float pointer.
float asFloat(uint32_t word)
{
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// The inverse of asFloat. Expected values go through it so that they are compared as exact
// register words, for example 1.0f as 0x3F800000.
uint32_t wordOf(float f)
{
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// Counts the commands with one tag and passes over the others, so a draw that also leaves other
// commands does not upset a triangle count.
int countTag(const std::vector<Seen>& seen, uint32_t tag)
{
    int n = 0;
    for (const Seen& s : seen)
        if (s.tag == tag)
            ++n;
    return n;
}

// The tag of a command that draws one triangle. Strips, fans and quads are counted with it too, so
// the expected numbers are in triangles and not in API primitives.
constexpr uint32_t drawTriangle = 0x261;

// Brings up the board and the context, then finishes and clears, in that order: whatever the
// set-up sent must have reached the board before the list is emptied, or it would appear in the
// first takeDrawn of the test.
void startDrawing(const char* board, const PixelFormatSpec& format = {})
{
    start({.board = board, .pixelFormat = format});
    pixelProjection();  // window-filling coordinates: x, y in 0 .. 64
    finish();
    boardClearPrimitives();
}

// Fixture for the tests that need a single board. Tests that need another board or pixel format
// derive from MachineTest instead and call startDrawing themselves.
class VertexArrays : public MachineTest {
protected:
    void SetUp() override { startDrawing("K2+setup"); }
};

// ---- The same primitives as the immediate calls ----

// One case: the client arrays it sets up, the draw, and the immediate calls of the same elements.
struct EquivalenceCase {
    // Shown on failure, turned into part of the test name, and compared in equivalenceCases to
    // keep two cases off the set-up engine board. Renaming a case can therefore change where it
    // runs.
    const char* name;
    // The closures hold shared pointers to the client data. GL keeps just the address given to a
    // pointer call and reads the memory at draw time, so the data has to live as long as the case
    // does.
    std::function<void()> arrays;     // pointer calls and enables
    std::function<void()> draw;       // the draw call
    std::function<void()> immediate;  // glBegin, the element calls, glEnd
    // Runs once, after the start and before either road draws, so both see the same lighting and
    // facing state. The default does nothing.
    std::function<void()> state = [] {};
    // The pixel format has to be known before the context is started, which is why it is a field
    // and not part of the state closure. The colour-index cases replace it.
    PixelFormatSpec format = {};
};

// The case on one board: the set-up engine, or the host set-up, which alone draws fans, polygons
// and quads so far.
struct BoardCase {
    // The board string given to start. caseName looks at its third character to tell the two
    // boards apart, so a new board name has to fit that test.
    const char* board;
    EquivalenceCase c;
};

// Lets the test framework print a failing parameter as its name and board. Without it the
// framework has no readable form for a struct that holds closures.
std::ostream& operator<<(std::ostream& os, const BoardCase& b)
{
    return os << b.c.name << " on " << b.board;
}

// Starts no board in SetUp, because the board and the pixel format both come from the parameter
// and are read in the test body.
class SameAsImmediate : public MachineTest, public testing::WithParamInterface<BoardCase> {};

// Draws the case three times: by the immediate calls to settle the registers, by the arrays, and
// by the immediate calls again. The last two lists must be identical. The first run also leaves
// the same current colour, normal and texture coordinate for either road to start from.
TEST_P(SameAsImmediate, DrawsWhatTheElementCallsDraw)
{
    const EquivalenceCase& c = GetParam().c;
    startDrawing(GetParam().board, c.format);
    c.state();
    // Registers a draw does not write keep what the draw before left, so both runs follow the
    // same draw.
    c.immediate();
    // Drops the settling draw, so that the next list holds the arrays' primitives alone.
    takeDrawn();
    c.arrays();
    c.draw();
    // Must be taken before the immediate calls run, since both roads leave their primitives in the
    // same list on the board.
    const std::vector<Seen> arrays = takeDrawn();
    c.immediate();
    const std::vector<Seen> immediate = takeDrawn();
    // Two empty lists would compare equal, so a case that draws nothing on either road has to fail
    // here.
    ASSERT_FALSE(immediate.empty());
    // Reported on its own because the comparison below says no more than true or false; a lost or
    // extra primitive shows up here as two numbers.
    EXPECT_EQ(arrays.size(), immediate.size());
    EXPECT_TRUE(arrays == immediate);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Six vertices of two triangles, in pixels, each component also given as the type T.
constexpr double corners[6][4] = {{4, 4, 0.25, 1},  {60, 6, -0.5, 1},   {30, 58, 0, 1},
                                  {10, 50, 0.5, 1}, {50, 40, 0.125, 1}, {20, 20, -0.25, 1}};

// Packs the first size components of each corner one after the other, 6 x size values in all. The
// cast truncates towards zero for integer types, so the depths 0.25 and -0.5 both become 0 there,
// while x and y are whole numbers and survive unchanged.
template <typename T>
std::vector<T> vertexData(int size)
{
    std::vector<T> v;
    for (const auto& c : corners)
        for (int i = 0; i < size; ++i)
            v.push_back(static_cast<T>(c[i]));
    return v;
}

// Chooses the call by the type at compile time and by the size at run time. A size other than 2 or
// 3 takes the four-component call, which reads four values from v, so callers pass just 2, 3 or 4.
template <typename T>
void immediateVertex(int size, const T* v)
{
    if constexpr (std::is_same_v<T, GLshort>) {
        size == 2 ? glVertex2sv(v) : size == 3 ? glVertex3sv(v) : glVertex4sv(v);
    } else if constexpr (std::is_same_v<T, GLint>) {
        size == 2 ? glVertex2iv(v) : size == 3 ? glVertex3iv(v) : glVertex4iv(v);
    } else if constexpr (std::is_same_v<T, GLfloat>) {
        size == 2 ? glVertex2fv(v) : size == 3 ? glVertex3fv(v) : glVertex4fv(v);
    } else {
        size == 2 ? glVertex2dv(v) : size == 3 ? glVertex3dv(v) : glVertex4dv(v);
    }
}

// Maps a C++ type to its GL enum for pointer calls and for index lists. A type outside the list
// falls through to GL_DOUBLE without a compile error, so a new type needs its own branch.
template <typename T>
constexpr GLenum glType()
{
    if constexpr (std::is_same_v<T, GLbyte>)
        return GL_BYTE;
    else if constexpr (std::is_same_v<T, GLubyte>)
        return GL_UNSIGNED_BYTE;
    else if constexpr (std::is_same_v<T, GLshort>)
        return GL_SHORT;
    else if constexpr (std::is_same_v<T, GLushort>)
        return GL_UNSIGNED_SHORT;
    else if constexpr (std::is_same_v<T, GLint>)
        return GL_INT;
    else if constexpr (std::is_same_v<T, GLuint>)
        return GL_UNSIGNED_INT;
    else if constexpr (std::is_same_v<T, GLfloat>)
        return GL_FLOAT;
    else
        return GL_DOUBLE;
}

// Arrays live as long as the case; a stride of a few bytes more than packed shows that the
// effective stride is the one given.
template <typename T>
EquivalenceCase vertexCase(const char* name, int size, int pad)
{
    // Bytes and not T, because a padded stride need not be a multiple of the element's alignment:
    // three floats with a pad of 3 make a stride of 15, and the second vertex starts at byte 15.
    auto data = std::make_shared<std::vector<unsigned char>>();
    const std::vector<T> v = vertexData<T>(size);
    const int element = size * static_cast<int>(sizeof(T));
    // The distance between vertices in the buffer. Two ints with a pad of 4 give 8 + 4 = 12 bytes.
    const int stride = element + pad;
    // Value-initialised, so the pad bytes are zero. A fetcher that ignored the stride would pick
    // them up as coordinates and draw other triangles than the immediate calls.
    data->resize(static_cast<size_t>(stride) * 6);
    for (int k = 0; k < 6; ++k)
        std::memcpy(data->data() + k * stride, v.data() + k * size, static_cast<size_t>(element));
    return {name,
            [=] {
                // With no pad the stride is passed as 0, which GL takes as tightly packed;
                // otherwise the real stride is given. The cases thus cover both ways of stating
                // it.
                glVertexPointer(size, glType<T>(), pad == 0 ? 0 : stride, data->data());
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                glBegin(GL_TRIANGLES);
                // Reads the packed copy v and not the padded buffer, so the expected primitives do
                // not depend on any stride arithmetic.
                for (int k = 0; k < 6; ++k)
                    immediateVertex(size, v.data() + k * size);
                glEnd();
            }};
}

// Colour components spread over the type's range, negative ones included for signed types.
template <typename T>
std::vector<T> colorData(int size)
{
    // Packs size components for each of the six vertices. The fractions differ from vertex to
    // vertex, so a colour fetched from the wrong element shows up in the comparison.
    std::vector<T> c;
    const double spread[6][4] = {{0.1, 0.9, 0.5, 1},   {1, 0, 0.25, 0.5},    {0.75, 0.33, 1, 0},
                                 {0.2, 0.4, 0.6, 0.8}, {0.05, 0.95, 0.5, 1}, {0.6, 0.3, 0.9, 0.7}};
    // Takes the first size fractions of each row, so a three-component array leaves out the fourth
    // column, which is the alpha.
    for (const auto& s : spread) {
        for (int i = 0; i < size; ++i) {
            double x = s[i];
            if constexpr (std::is_floating_point_v<T>) {
                c.push_back(static_cast<T>(x));
            } else {
                // Integer types scale the fraction by their largest value and truncate: 0.5
                // becomes 127 for GLubyte (127.5 cut down) and 63 for GLbyte. The product is
                // formed in double, which holds the largest 32-bit values exactly.
                const double top = static_cast<double>(std::numeric_limits<T>::max());
                c.push_back(static_cast<T>(x * top));
            }
        }
    }
    return c;
}

// Any size other than 3 takes the four-component call. The three-component calls set alpha to 1,
// which is also what a colour array of size 3 has to supply for the two roads to agree.
template <typename T>
void immediateColor(int size, const T* c)
{
    if constexpr (std::is_same_v<T, GLbyte>)
        size == 3 ? glColor3bv(c) : glColor4bv(c);
    else if constexpr (std::is_same_v<T, GLubyte>)
        size == 3 ? glColor3ubv(c) : glColor4ubv(c);
    else if constexpr (std::is_same_v<T, GLshort>)
        size == 3 ? glColor3sv(c) : glColor4sv(c);
    else if constexpr (std::is_same_v<T, GLushort>)
        size == 3 ? glColor3usv(c) : glColor4usv(c);
    else if constexpr (std::is_same_v<T, GLint>)
        size == 3 ? glColor3iv(c) : glColor4iv(c);
    else if constexpr (std::is_same_v<T, GLuint>)
        size == 3 ? glColor3uiv(c) : glColor4uiv(c);
    else if constexpr (std::is_same_v<T, GLfloat>)
        size == 3 ? glColor3fv(c) : glColor4fv(c);
    else
        size == 3 ? glColor3dv(c) : glColor4dv(c);
}

// Colours of the type with 3-float vertices (the combined colour + vertex fetcher where both are
// floats) or 2-double vertices (separate fetchers).
template <typename T>
EquivalenceCase colorCase(const char* name, int size, bool floatVertices)
{
    // Both vertex sets are built whichever is used; the closures then choose by floatVertices.
    // Shared ownership keeps the addresses the same when the case is copied into the parameter
    // list.
    auto c = std::make_shared<std::vector<T>>(colorData<T>(size));
    auto vf = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    auto vd = std::make_shared<std::vector<GLdouble>>(vertexData<GLdouble>(2));
    return {name,
            [=] {
                // Colours are always packed here; varied strides are left to the vertex and
                // interleaved cases.
                glColorPointer(size, glType<T>(), 0, c->data());
                if (floatVertices)
                    glVertexPointer(3, GL_FLOAT, 0, vf->data());
                else
                    glVertexPointer(2, GL_DOUBLE, 0, vd->data());
                glEnableClientState(GL_COLOR_ARRAY);
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                glBegin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k) {
                    // The colour goes before the vertex, because a vertex call takes the
                    // attributes that are current at that moment. The other way round each vertex
                    // would carry its predecessor's colour.
                    immediateColor(size, c->data() + k * size);
                    if (floatVertices)
                        glVertex3fv(vf->data() + 3 * k);
                    else
                        glVertex2dv(vd->data() + 2 * k);
                }
                glEnd();
            }};
}

// Normals have three components in every form, so the type alone selects the call. There is no
// unsigned form in GL; types without a branch end at the double call and fail to compile.
template <typename T>
void immediateNormal(const T* n)
{
    if constexpr (std::is_same_v<T, GLbyte>)
        glNormal3bv(n);
    else if constexpr (std::is_same_v<T, GLshort>)
        glNormal3sv(n);
    else if constexpr (std::is_same_v<T, GLint>)
        glNormal3iv(n);
    else if constexpr (std::is_same_v<T, GLfloat>)
        glNormal3fv(n);
    else
        glNormal3dv(n);
}

// Used as the state closure of the normal cases. Light 0 is the one light whose default diffuse
// and specular colours are not black, so enabling it is enough for normals to affect the colour.
void lightOne()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// Lit with one light, so that each normal shows in the vertex colour.
template <typename T>
EquivalenceCase normalCase(const char* name, bool floatVertices)
{
    // Six different directions of about unit length, one for each vertex, so a normal taken from
    // the wrong element lights its vertex differently.
    auto n = std::make_shared<std::vector<T>>();
    const double dirs[6][3] = {{0, 0, 1},       {0.6, 0, 0.8},  {0, -0.6, 0.8},
                               {0.3, 0.3, 0.9}, {-0.8, 0, 0.6}, {0, 0.8, 0.6}};
    for (const auto& d : dirs)
        for (double x : d) {
            // Integer normals are scaled by the type's largest value, since GL maps that value
            // back to 1: 0.6 becomes 76 as a GLbyte (76.2 cut down). The truncation does no harm,
            // as both roads read the same stored numbers.
            if constexpr (std::is_floating_point_v<T>)
                n->push_back(static_cast<T>(x));
            else
                n->push_back(
                    static_cast<T>(x * static_cast<double>(std::numeric_limits<T>::max())));
        }
    auto vf = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    auto vi = std::make_shared<std::vector<GLint>>(vertexData<GLint>(3));
    return {name,
            [=] {
                glNormalPointer(glType<T>(), 0, n->data());
                if (floatVertices)
                    glVertexPointer(3, GL_FLOAT, 0, vf->data());
                else
                    glVertexPointer(3, GL_INT, 0, vi->data());
                glEnableClientState(GL_NORMAL_ARRAY);
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                glBegin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k) {
                    // Three components per normal, so element k starts at 3 x k. As with colours,
                    // the normal must be current before the vertex is sent.
                    immediateNormal(n->data() + 3 * k);
                    if (floatVertices)
                        glVertex3fv(vf->data() + 3 * k);
                    else
                        glVertex3iv(vi->data() + 3 * k);
                }
                glEnd();
            },
            lightOne};
}

// Lit vertices without a normal array take the current normal (the vertex + current normal
// fetcher for 3-float vertices).
EquivalenceCase currentNormalCase(const char* name, bool floatVertices)
{
    // Three-float vertices and two-short vertices are both prepared, to reach the combined fetcher
    // with the one and the separate road with the other.
    auto vf = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    auto vs = std::make_shared<std::vector<GLshort>>(vertexData<GLshort>(2));
    return {name,
            [=] {
                // Set outside the draw and repeated in the immediate closure, so neither road
                // depends on the other having run before it.
                glNormal3f(0.6f, 0, 0.8f);
                if (floatVertices)
                    glVertexPointer(3, GL_FLOAT, 0, vf->data());
                else
                    glVertexPointer(2, GL_SHORT, 0, vs->data());
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                glNormal3f(0.6f, 0, 0.8f);
                glBegin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k) {
                    if (floatVertices)
                        glVertex3fv(vf->data() + 3 * k);
                    else
                        glVertex2sv(vs->data() + 2 * k);
                }
                glEnd();
            },
            lightOne};
}

// The elements in the order of an index list of each type; the immediate calls follow it too.
template <typename I>
EquivalenceCase elementsCase(const char* name)
{
    auto c = std::make_shared<std::vector<GLubyte>>(colorData<GLubyte>(4));
    auto v = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    // The list is out of order, repeats elements and skips none: 5 0 2, 2 4 1, 3 3 0. The last
    // triangle uses vertex 3 twice and so has no area. Reading the vertices in sequence instead of
    // through the list would give other triangles.
    auto list = std::make_shared<std::vector<I>>(std::vector<I>{5, 0, 2, 2, 4, 1, 3, 3, 0});
    return {name,
            [=] {
                // The pointers stay on element 0; the index list alone selects what is read. The
                // count of 9 in the draw is the number of indexes, not of vertices.
                glColorPointer(4, GL_UNSIGNED_BYTE, 0, c->data());
                glVertexPointer(3, GL_FLOAT, 0, v->data());
                glEnableClientState(GL_COLOR_ARRAY);
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [=] { glDrawElements(GL_TRIANGLES, 9, glType<I>(), list->data()); },
            [=] {
                glBegin(GL_TRIANGLES);
                for (I i : *list) {
                    // The index scales by the components per element: index 5 reads its colour
                    // from byte 20 and its vertex from float 15.
                    glColor4ubv(c->data() + 4 * i);
                    glVertex3fv(v->data() + 3 * i);
                }
                glEnd();
            }};
}

// A 100-vertex strip goes through three batches, the strip carried across them.
EquivalenceCase longStripCase(GLenum mode, const char* name)
{
    // The arrays are longer than one batch holds, so the data for later batches has to be fetched
    // from the right offset as well.
    auto c = std::make_shared<std::vector<GLfloat>>();
    auto v = std::make_shared<std::vector<GLfloat>>();
    for (int k = 0; k < 100; ++k) {
        const int half = k / 50;  // the second half's upper vertices sit higher
        // x runs from 2 to 51 and starts over at vertex 50, while y alternates between a low and a
        // high row. Vertex 49 is at (51, 40) and vertex 50 at (2, 8); the high row of the second
        // half lies at 50.
        v->push_back(2.0f + static_cast<float>(k % 50));
        v->push_back(k % 2 == 0 ? 8.0f : 40.0f + static_cast<float>(half) * 10);
        // Red rises and green falls by a hundredth per vertex, so no two vertices share a colour.
        // A vertex repeated or skipped at a batch boundary changes the primitives.
        c->push_back(static_cast<float>(k) / 100);
        c->push_back(1.0f - static_cast<float>(k) / 100);
        c->push_back(0.5f);
    }
    return {name,
            [=] {
                glColorPointer(3, GL_FLOAT, 0, c->data());
                glVertexPointer(2, GL_FLOAT, 0, v->data());
                glEnableClientState(GL_COLOR_ARRAY);
                glEnableClientState(GL_VERTEX_ARRAY);
            },
            [=] { glDrawArrays(mode, 0, 100); },
            [=] {
                glBegin(mode);
                for (int k = 0; k < 100; ++k) {
                    glColor3fv(c->data() + 3 * k);
                    glVertex2fv(v->data() + 2 * k);
                }
                glEnd();
            }};
}

// Each interleaved format against the element calls of its parts.
EquivalenceCase interleavedCase(GLenum format, const char* name, int pad)
{
    // What one format holds: the number of texture and colour components, whether the colour is
    // four bytes instead of floats, whether there is a normal, and the number of vertex
    // components.
    struct Parts {
        int tex, color;
        bool ubColor, normal;
        int vertex;
    };
    // Rows stand in the order of the GL enum values, because the row is found by subtracting
    // GL_V2F. The names in equivalenceCases follow the same order and have to move with it.
    const Parts parts[14] = {
        {0, 0, false, false, 2}, {0, 0, false, false, 3}, {0, 4, true, false, 2},
        {0, 4, true, false, 3},  {0, 3, false, false, 3}, {0, 0, false, true, 3},
        {0, 4, false, true, 3},  {2, 0, false, false, 3}, {4, 0, false, false, 4},
        {2, 4, true, false, 3},  {2, 3, false, false, 3}, {2, 0, false, true, 3},
        {2, 4, false, true, 3},  {4, 4, false, true, 4}};
    const Parts p = parts[format - GL_V2F];
    // Bytes per element. Byte colours take 4 in total and floats 4 each: GL_T2F_C4UB_V3F is 8 + 4
    // + 0 + 12 = 24, and with a pad of 4 its stride is 28.
    const int size = p.tex * 4 + (p.ubColor ? 4 : p.color * 4) + (p.normal ? 12 : 0) + p.vertex * 4;
    const int stride = size + pad;
    auto data = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(stride) * 6);
    for (int k = 0; k < 6; ++k) {
        unsigned char* e = data->data() + k * stride;
        // Writes one float and moves on. The parts have to be written in the order texture,
        // colour, normal, vertex, which is how GL lays out an interleaved element.
        auto put = [&](float f) {
            std::memcpy(e, &f, 4);
            e += 4;
        };
        for (int i = 0; i < p.tex; ++i)
            put(0.25f * static_cast<float>(i + k));
        // Byte colours wrap when they pass 255: element 5, component 3 is 200 + 150 = 350, stored
        // as 94. Both roads read the stored byte, so this does not matter to the comparison.
        if (p.ubColor) {
            for (int i = 0; i < 4; ++i)
                *e++ = static_cast<unsigned char>(40 * k + 50 * i);
        } else {
            for (int i = 0; i < p.color; ++i)
                put(0.1f * static_cast<float>(k + 2 * i));
        }
        if (p.normal) {
            put(0);
            put(0.6f);
            put(0.8f);
        }
        for (int i = 0; i < p.vertex; ++i)
            put(static_cast<float>(corners[k][i]));
    }
    return {name, [=] { glInterleavedArrays(format, pad == 0 ? 0 : stride, data->data()); },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                glBegin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k) {
                    // Walks the element in the order it was written, moving past each part the
                    // format has. An absent part moves the pointer by nothing, so the vertex is
                    // found at the end of whatever came before it.
                    const unsigned char* e = data->data() + k * stride;
                    const float* f = reinterpret_cast<const float*>(e);
                    if (p.tex == 2)
                        glTexCoord2fv(f);
                    if (p.tex == 4)
                        glTexCoord4fv(f);
                    e += 4 * p.tex;
                    if (p.ubColor) {
                        glColor4ubv(e);
                        e += 4;
                    } else if (p.color != 0) {
                        // Reading floats straight from the bytes relies on alignment: every part
                        // is a multiple of 4 bytes, and so are the pads passed in, so each float
                        // starts on a 4-byte boundary.
                        p.color == 3 ? glColor3fv(reinterpret_cast<const float*>(e))
                                     : glColor4fv(reinterpret_cast<const float*>(e));
                        e += 4 * p.color;
                    }
                    if (p.normal) {
                        glNormal3fv(reinterpret_cast<const float*>(e));
                        e += 12;
                    }
                    p.vertex == 2   ? glVertex2fv(reinterpret_cast<const float*>(e))
                    : p.vertex == 3 ? glVertex3fv(reinterpret_cast<const float*>(e))
                                    : glVertex4fv(reinterpret_cast<const float*>(e));
                }
                glEnd();
            }};
}

// Colour-index lines with an index array: every vertex keeps its own index, so a
// smooth line runs from one to the other.
EquivalenceCase indexCase(GLenum mode, const char* name)
{
    // Six unequal indexes, far apart within each line's pair (3 to 60, 7 to 200, 90 to 1), so a
    // line that used one index for both ends would show.
    auto index = std::make_shared<std::vector<GLubyte>>(std::vector<GLubyte>{3, 60, 7, 200, 90, 1});
    auto v = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    EquivalenceCase c{name,
                      [=] {
                          glIndexPointer(GL_UNSIGNED_BYTE, 0, index->data());
                          glVertexPointer(3, GL_FLOAT, 0, v->data());
                          glEnableClientState(GL_INDEX_ARRAY);
                          glEnableClientState(GL_VERTEX_ARRAY);
                      },
                      [=] { glDrawArrays(mode, 0, 6); },
                      [=] {
                          glBegin(mode);
                          for (int k = 0; k < 6; ++k) {
                              glIndexubv(index->data() + k);
                              glVertex3fv(v->data() + 3 * k);
                          }
                          glEnd();
                      }};
    // Set after the initialiser, which stops at the immediate closure and leaves the state at its
    // default. The colour-index format is required: in an RGBA context the index array would not
    // determine the colour.
    c.format = {.color = ColorForm::Index8, .doubleBuffer = false};
    return c;
}

// The value given to glFrontFace to decide facing by the facet normal instead of by the winding.
constexpr GLenum facetNormalFrontFace = 0x85D0;
using FacetNormal3f = void(STDCALL*)(GLfloat, GLfloat, GLfloat);

// Looks the entry point up at each call, since wglGetProcAddress needs a current context and each
// test starts its own.
void facetNormal(GLfloat x, GLfloat y, GLfloat z)
{
    reinterpret_cast<FacetNormal3f>(wglGetProcAddress("glFacetNormal3f"))(x, y, z);
}

// Facing by facet normal under two-sided lighting (red in front, blue behind). A draw with a
// facet-normal array facing away comes first; the draw without one must face by the current
// facet normal, through the separate fetchers or the interleaved one.
EquivalenceCase facetNormalCase(bool interleaved, const char* name)
{
    auto v = std::make_shared<std::vector<GLfloat>>(vertexData<GLfloat>(3));
    // Eighteen floats for six normals; the loop sets each third one, giving (0, 0, -1) throughout.
    auto away = std::make_shared<std::vector<GLfloat>>(18, 0.0f);
    for (int k = 0; k < 6; ++k)
        (*away)[3 * k + 2] = -1;
    return {name,
            [=] {
                using FacetNormalPointer = void(STDCALL*)(GLenum, GLsizei, const GLvoid*);
                // This first draw exists to leave the opposite facing behind. If the later draw
                // still used the array's last normal it would come out in the back colour, and the
                // comparison with the immediate calls would fail.
                reinterpret_cast<FacetNormalPointer>(wglGetProcAddress("glFacetNormalPointer"))(
                    GL_FLOAT, 0, away->data());
                glVertexPointer(3, GL_FLOAT, 0, v->data());
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(0x85D1);  // the facet-normal array
                glDrawArrays(GL_TRIANGLES, 0, 6);
                // Finish first, then clear, so that the preparatory draw is off the board and is
                // not counted with the draw under test.
                finish();
                boardClearPrimitives();
                glDisableClientState(0x85D1);
                // Comes after the disable and the preparatory draw, since it replaces the separate
                // arrays with the interleaved source for the draw that follows.
                if (interleaved)
                    glInterleavedArrays(GL_V3F, 0, v->data());
                // Set last, so nothing the preparatory array draw may have left in the current
                // facet normal can decide the result.
                facetNormal(0, 0, 1);
            },
            [] { glDrawArrays(GL_TRIANGLES, 0, 6); },
            [=] {
                facetNormal(0, 0, 1);
                glBegin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k)
                    glVertex3fv(v->data() + 3 * k);
                glEnd();
            },
            [] {
                const GLfloat none[4] = {0, 0, 0, 1};
                const GLfloat redEmission[4] = {1, 0, 0, 1};
                const GLfloat blueEmission[4] = {0, 0, 1, 1};
                // With no model ambient and no light enabled, the vertex colour is the emission of
                // the chosen side alone: red for front, blue for back.
                glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
                glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
                glMaterialfv(GL_FRONT, GL_EMISSION, redEmission);
                glMaterialfv(GL_BACK, GL_EMISSION, blueEmission);
                glEnable(GL_LIGHTING);
                glFrontFace(facetNormalFrontFace);
            }};
}

std::vector<BoardCase> equivalenceCases()
{
    // Builds 82 cases. The list is made before any test has started a board, so the builders must
    // not call GL themselves; they put such calls into closures.
    std::vector<EquivalenceCase> c;
    c.push_back(vertexCase<GLshort>("vertex 2 short", 2, 0));
    c.push_back(vertexCase<GLshort>("vertex 3 short", 3, 2));
    c.push_back(vertexCase<GLshort>("vertex 4 short", 4, 0));
    c.push_back(vertexCase<GLint>("vertex 2 int", 2, 4));
    c.push_back(vertexCase<GLint>("vertex 3 int", 3, 0));
    c.push_back(vertexCase<GLint>("vertex 4 int", 4, 0));
    c.push_back(vertexCase<GLfloat>("vertex 2 float", 2, 0));
    c.push_back(vertexCase<GLfloat>("vertex 3 float", 3, 3));
    c.push_back(vertexCase<GLfloat>("vertex 4 float", 4, 0));
    c.push_back(vertexCase<GLdouble>("vertex 2 double", 2, 0));
    c.push_back(vertexCase<GLdouble>("vertex 3 double", 3, 0));
    c.push_back(vertexCase<GLdouble>("vertex 4 double", 4, 8));
    // One pass with float vertices and one without, so each colour type meets both vertex forms.
    // Some names are the same in both passes; the index added by caseName keeps the test names
    // apart.
    for (bool f : {true, false}) {
        c.push_back(colorCase<GLbyte>(f ? "colour 3 byte, float vertices" : "colour 3 byte", 3, f));
        c.push_back(colorCase<GLbyte>("colour 4 byte", 4, f));
        c.push_back(colorCase<GLubyte>("colour 3 ubyte", 3, f));
        c.push_back(colorCase<GLubyte>("colour 4 ubyte", 4, f));
        c.push_back(colorCase<GLshort>("colour 3 short", 3, f));
        c.push_back(colorCase<GLshort>("colour 4 short", 4, f));
        c.push_back(colorCase<GLushort>("colour 3 ushort", 3, f));
        c.push_back(colorCase<GLushort>("colour 4 ushort", 4, f));
        c.push_back(colorCase<GLint>("colour 3 int", 3, f));
        c.push_back(colorCase<GLint>("colour 4 int", 4, f));
        c.push_back(colorCase<GLuint>("colour 3 uint", 3, f));
        c.push_back(colorCase<GLuint>("colour 4 uint", 4, f));
        c.push_back(
            colorCase<GLfloat>(f ? "colour 3 float, float vertices" : "colour 3 float", 3, f));
        c.push_back(colorCase<GLfloat>("colour 4 float", 4, f));
        c.push_back(colorCase<GLdouble>("colour 3 double", 3, f));
        c.push_back(colorCase<GLdouble>("colour 4 double", 4, f));
    }
    for (bool f : {true, false}) {
        c.push_back(normalCase<GLbyte>("normal byte", f));
        c.push_back(normalCase<GLshort>("normal short", f));
        c.push_back(normalCase<GLint>("normal int", f));
        c.push_back(normalCase<GLfloat>(f ? "normal float, float vertices" : "normal float", f));
        c.push_back(normalCase<GLdouble>("normal double", f));
        c.push_back(currentNormalCase(f ? "current normal, float vertices" : "current normal", f));
    }
    c.push_back(elementsCase<GLubyte>("elements by ubyte"));
    c.push_back(elementsCase<GLushort>("elements by ushort"));
    c.push_back(elementsCase<GLuint>("elements by uint"));
    c.push_back(longStripCase(GL_TRIANGLE_STRIP, "long triangle strip"));
    c.push_back(longStripCase(GL_TRIANGLE_FAN, "long triangle fan"));
    c.push_back(longStripCase(GL_QUAD_STRIP, "long quad strip"));
    c.push_back(longStripCase(GL_TRIANGLES, "many triangles"));
    c.push_back(longStripCase(GL_POLYGON, "long polygon"));
    c.push_back(indexCase(GL_LINES, "index lines"));
    c.push_back(indexCase(GL_LINE_STRIP, "index line strip"));
    c.push_back(facetNormalCase(false, "current facet normal"));
    c.push_back(facetNormalCase(true, "current facet normal, interleaved"));
    const char* const formats[14] = {
        "V2F",         "V3F",         "C4UB_V2F",        "C4UB_V3F",       "C3F_V3F",
        "N3F_V3F",     "C4F_N3F_V3F", "T2F_V3F",         "T4F_V4F",        "T2F_C4UB_V3F",
        "T2F_C3F_V3F", "T2F_N3F_V3F", "T2F_C4F_N3F_V3F", "T4F_C4F_N3F_V4F"};
    // Every third format, from GL_V2F on, gets 4 bytes of padding and an explicit stride; the
    // others pass a stride of 0.
    for (int f = 0; f < 14; ++f)
        c.push_back(interleavedCase(GL_V2F + f, formats[f], f % 3 == 0 ? 4 : 0));

    std::vector<BoardCase> boards;
    for (const EquivalenceCase& one : c) {
        // Each case runs on the host set-up, and on the set-up engine too unless its name is one
        // of the two below. That makes 82 + 80 = 162 parameters.
        boards.push_back({"K2", one});
        const std::string name = one.name;
        if (name != "long triangle fan" && name != "long polygon")
            boards.push_back({"K2+setup", one});
    }
    return boards;
}

// Builds names such as a cleaned case name followed by _setup_ or _host_ and the index. The index
// makes them unique, which the framework demands of parameter names.
std::string caseName(const testing::TestParamInfo<BoardCase>& info)
{
    std::string name = testNameOf(info.param.c.name);
    // For "K2" the character at position 2 is the terminating zero, so the read stays inside the
    // string and selects the host name.
    name += info.param.board[2] == '+' ? "_setup_" : "_host_";
    return name + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryArray, SameAsImmediate, testing::ValuesIn(equivalenceCases()),
                         caseName);

// ---- Values worked out from the conversion rules ----

// The slot word of a colour channel of the triangle's vertices, in vertex order.
std::vector<uint32_t> redsOf(const std::vector<Seen>& seen)
{
    // Three words per triangle, taken in slot order. The callers compare without order where they
    // work out single values, since a vertex need not land in the slot matching its place in the
    // array.
    std::vector<uint32_t> reds;
    for (const Seen& s : seen)
        if (s.tag == drawTriangle)
            for (int slot = 3; slot < 6; ++slot)
                reds.push_back(s.slots[slot][5]);
    return reds;
}

TEST_F(VertexArrays, ColourComponentsConvertByTheIntegerRules)
{
    // The arrays are locals and have to stay in scope until the draw, because the pointer calls
    // pass on no more than an address.
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    // 4294967295 / 4294965000 rounds to 1 + 4 x 2^-23; it does not wrap to a negative value.
    const GLuint uints[] = {4294967295u, 0, 0, 0, 0, 0, 2147482500u, 0, 0};
    // Red is the first of three components: element 0 has the largest value, element 1 zero, and
    // element 2 has 2147482500, which is half the divisor and gives 0.5.
    glColorPointer(3, GL_UNSIGNED_INT, 0, uints);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> u = redsOf(takeDrawn());
    EXPECT_THAT(u, testing::UnorderedElementsAre(
                       0x3F800004u, 0u, wordOf(static_cast<float>(2147482500.0 / 4294965000.0))));

    // Signed bytes are (2c + 1) / 255: -1 gives -1/255, -128 gives -1, 127 gives 1.
    const GLbyte bytes[] = {-1, 0, 0, -128, 0, 0, 127, 0, 0};
    // A new pointer call replaces the type and address of the colour array; the enables and the
    // vertex pointer stay from above.
    glColorPointer(3, GL_BYTE, 0, bytes);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> b = redsOf(takeDrawn());
    EXPECT_THAT(b, testing::UnorderedElementsAre(wordOf(static_cast<float>(-1.0 / 255.0)),
                                                 wordOf(-1.0f), wordOf(1.0f)));

    // Shorts divide by 65535 in double precision: (2 x 32767 + 1) / 65535 is 1.
    const GLshort shorts[] = {32767, 0, 0, 0, 0, 0, -32768, 0, 0};
    glColorPointer(3, GL_SHORT, 0, shorts);
    // Zero is the telling value here: (2 x 0 + 1) / 65535 is 1/65535 and not 0, as the signed rule
    // has no exact zero.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> s = redsOf(takeDrawn());
    EXPECT_THAT(s, testing::UnorderedElementsAre(
                       wordOf(1.0f), wordOf(static_cast<float>(1.0 / 65535.0)), wordOf(-1.0f)));
}

// An index array's values are wrapped into the 8-bit index range, keeping their fraction, and
// scaled by the descriptor's 1/255: 300.25 becomes 44.25, -1.5 becomes 254.5, 7 stays.
class IndexArrays : public MachineTest {};

TEST_F(IndexArrays, IndexesWrapIntoTheRangeBeforeTheyAreScaled)
{
    // An 8-bit colour-index format without a back buffer, which is why this test cannot use the
    // VertexArrays fixture and its default format.
    startDrawing("K2+setup", {.color = ColorForm::Index8, .doubleBuffer = false});
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    const GLfloat indexes[] = {300.25f, -1.5f, 7.0f};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glIndexPointer(GL_FLOAT, 0, indexes);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_INDEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Rounded to float first and then widened, so the expected words carry the rounding of a
    // single-precision 1/255. Multiplying by the double 1.0 / 255.0 could differ in the last bit.
    const double scale = static_cast<float>(1.0 / 255.0);
    EXPECT_THAT(redsOf(takeDrawn()),
                testing::UnorderedElementsAre(wordOf(static_cast<float>(44.25 * scale)),
                                              wordOf(static_cast<float>(254.5 * scale)),
                                              wordOf(static_cast<float>(7.0 * scale))));
}

TEST_F(VertexArrays, AStrideOfZeroMeansPackedAndAGivenStrideIsKept)
{
    // Interleaved by hand: x, y, then a float that is not a coordinate.
    const GLfloat spaced[] = {8, 8, 99, 56, 8, 99, 32, 56, 99};
    // Twelve bytes is three floats per element. If the stride were ignored, the second vertex
    // would be read as (99, 56) instead of (56, 8).
    glVertexPointer(2, GL_FLOAT, 12, spaced);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<Seen> a = takeDrawn();
    const GLfloat packed[] = {8, 8, 56, 8, 32, 56};
    glVertexPointer(2, GL_FLOAT, 0, packed);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<Seen> b = takeDrawn();
    // Also guards the a[0] below, which must not be reached with an empty list.
    ASSERT_EQ(countTag(a, drawTriangle), 1);
    EXPECT_TRUE(a == b);
    std::vector<float> xs;
    for (int slot = 3; slot < 6; ++slot)
        xs.push_back(asFloat(a[0].slots[slot][10]));
    EXPECT_THAT(xs, testing::UnorderedElementsAre(8.0f, 56.0f, 32.0f));
}

TEST_F(VertexArrays, ALongStripIsDrawnInBatchesWithoutALostTriangle)
{
    std::vector<GLfloat> v;
    // x goes from 0 to 59.4 in steps of 0.6, so the whole strip stays inside the 64-pixel window
    // and no triangle is clipped away or split.
    for (int k = 0; k < 100; ++k) {
        v.push_back(static_cast<float>(k) * 0.6f);
        v.push_back(k % 2 == 0 ? 10.0f : 50.0f);
    }
    glVertexPointer(2, GL_FLOAT, 0, v.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 100);
    // A strip of n vertices makes n - 2 triangles, so 98 here. Losing the two vertices carried
    // over a batch boundary would lose two triangles at each one.
    EXPECT_EQ(countTag(takeDrawn(), drawTriangle), 98);
    // The fifth vertex completes no pair and is dropped: four vertices make one quad, drawn as two
    // triangles.
    glDrawArrays(GL_QUAD_STRIP, 0, 5);
    EXPECT_EQ(countTag(takeDrawn(), drawTriangle), 2);
}

TEST_F(VertexArrays, ACountOfZeroDrawsNothingAndIsNoError)
{
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Zero is a valid count in GL, unlike a negative one. Vertex data is set and enabled, so the
    // empty result comes from the count and not from a missing array.
    glDrawArrays(GL_TRIANGLES, 0, 0);
    const GLubyte none[] = {0};
    glDrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_BYTE, none);
    EXPECT_TRUE(takeDrawn().empty());
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A triangle of an open GL_TRIANGLES batch is drawn as that triangle before the arrays' strip;
// neither joins the other.
TEST_F(VertexArrays, AnOpenBatchIsDrawnInItsOwnModeFirst)
{
    glBegin(GL_TRIANGLES);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(32, 56);
    glEnd();
    const GLfloat v[] = {4, 30, 4, 60, 30, 30, 30, 60};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const std::vector<Seen> seen = takeDrawn();
    // One triangle from the open batch and two from the four-vertex strip. The first one in the
    // list is then checked by its x values to be the batch's.
    ASSERT_EQ(countTag(seen, drawTriangle), 3);
    std::vector<float> xs;
    for (int slot = 3; slot < 6; ++slot)
        xs.push_back(asFloat(seen[0].slots[slot][10]));
    EXPECT_THAT(xs, testing::UnorderedElementsAre(8.0f, 56.0f, 32.0f));
}

// A GL_TRIANGLES batch stays open after glEnd; letting the context go, by release or by making
// another context current, draws it before the buffer is submitted.
TEST_F(VertexArrays, AnOpenBatchIsDrawnWhenTheContextIsLetGo)
{
    const HGLRC other = createContext();
    // The null handle stands for release and the second context for a switch.
    for (const HGLRC next : {HGLRC{nullptr}, other}) {
        SCOPED_TRACE(next == nullptr ? "release" : "switch");
        // Each pass starts from the application's context again, because the previous pass ended
        // with none or with the other one current.
        ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
        finish();
        boardClearPrimitives();
        glBegin(GL_TRIANGLES);
        glVertex2f(8, 8);
        glVertex2f(56, 8);
        glVertex2f(32, 56);
        glEnd();
        ASSERT_TRUE(wglMakeCurrent(next == nullptr ? nullptr : app().dc, next));
        int triangles = 0;
        // Looks at the board straight after the change of context, without a finish in between: a
        // finish would hide whether letting go of the context had drawn the batch.
        for (const BoardPrimitive& p : boardPrimitives())
            triangles += p.tag == drawTriangle ? 1 : 0;
        EXPECT_EQ(triangles, 1);
    }
}

// Without the vertex array nothing is drawn, but the other arrays' element calls still run: the
// current colour is the last element's afterwards.
// The sample switch sends the draws down the per-element road, whose colour calls leave the last
// element's colour current; the batch road reads the arrays without touching the current colour.
// Any argument but 1 switches back.
TEST_F(VertexArrays, TheSampleSwitchTakesThePerElementRoad)
{
    using Switch = void(STDCALL*)(GLint);
    const auto useSample = reinterpret_cast<Switch>(wglGetProcAddress("UseSampleVAQRX"));
    ASSERT_NE(useSample, nullptr);
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    const GLfloat colours[] = {1, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0.75f};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glColorPointer(3, GL_FLOAT, 0, colours);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    struct Case {
        GLint flag;
        std::array<GLfloat, 4> current;
    };
    // With 1 the last element's colour is left behind, its alpha 1 because the array has three
    // components. With 2 and 0 the colour set just before the draw is still current.
    for (const Case& c : {Case{1, {0.25f, 0.5f, 0.75f, 1}}, Case{2, {0.5f, 0.5f, 0.5f, 0.5f}},
                          Case{0, {0.5f, 0.5f, 0.5f, 0.5f}}}) {
        useSample(c.flag);
        // Reset on each pass to a value that is in none of the elements, so the colour read back
        // tells which road ran.
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        EXPECT_EQ(countTag(takeDrawn(), drawTriangle), 1) << c.flag;
        std::array<GLfloat, 4> current{};
        glGetFloatv(GL_CURRENT_COLOR, current.data());
        EXPECT_EQ(current, c.current) << c.flag;
    }
}

TEST_F(VertexArrays, WithoutTheVertexArrayTheElementsSetTheCurrentAttributes)
{
    const GLfloat colours[] = {1, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0.75f};
    glColorPointer(3, GL_FLOAT, 0, colours);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_TRUE(takeDrawn().empty());
    // The triangle below is then coloured by the current colour alone, which is the quantity being
    // checked.
    glDisableClientState(GL_COLOR_ARRAY);
    glBegin(GL_TRIANGLES);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(32, 56);
    glEnd();
    const std::vector<Seen> seen = takeDrawn();
    ASSERT_EQ(countTag(seen, drawTriangle), 1);
    // 0.25 is the red of the third element. The first would give 1 and the second 0, so this shows
    // that the elements ran through to the last.
    for (uint32_t r : redsOf(seen))
        EXPECT_EQ(asFloat(r), 0.25f);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// An array enabled before any pointer call has nothing to read with and takes no part.
TEST_F(VertexArrays, AnArrayWithoutAPointerCallIsLeftOut)
{
    glColor3f(0.5f, 0.25f, 1);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> reds = redsOf(takeDrawn());
    ASSERT_EQ(reds.size(), 3u);
    // The current colour's red. An enabled array without a pointer that was read all the same
    // would replace it, or fault on its missing address.
    for (uint32_t r : reds)
        EXPECT_EQ(asFloat(r), 0.5f);
}

// glArrayElement between glBegin and glEnd is the element's immediate calls.
TEST_F(VertexArrays, ArrayElementIsTheImmediateCallsOfOneElement)
{
    const GLubyte c[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 64};
    const GLshort v[] = {8, 8, 56, 8, 32, 56};
    glBegin(GL_TRIANGLES);
    // Out of sequence on purpose: the glArrayElement calls below use the same order, so an
    // implementation that counted elements itself instead of using its argument would not match.
    for (int k : {2, 0, 1}) {
        glColor4ubv(c + 4 * k);
        glVertex2sv(v + 2 * k);
    }
    glEnd();
    const std::vector<Seen> immediate = takeDrawn();
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c);
    glVertexPointer(2, GL_SHORT, 0, v);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glBegin(GL_TRIANGLES);
    glArrayElement(2);
    glArrayElement(0);
    glArrayElement(1);
    glEnd();
    const std::vector<Seen> arrays = takeDrawn();
    ASSERT_EQ(countTag(immediate, drawTriangle), 1);
    EXPECT_TRUE(arrays == immediate);
}

// An interleaved draw disables the arrays its format does not have; a later enable of any array
// returns drawing to the separate arrays, here with the colour array the format left behind.
TEST_F(VertexArrays, InterleavedArraysSetTheSeparateArraysToo)
{
    const GLfloat c3v3[] = {1, 0, 0, 8, 8, 0, 0, 1, 0, 56, 8, 0, 0, 0, 1, 32, 56, 0};
    const GLubyte flags[] = {1, 1, 1};
    glEdgeFlagPointer(0, flags);
    // Three arrays the format lacks are switched on first; otherwise finding them off afterwards
    // would prove nothing.
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_INDEX_ARRAY);
    glInterleavedArrays(GL_C3F_V3F, 0, c3v3);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_INDEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> interleaved = redsOf(takeDrawn());

    // The separate road reads the same colour and vertex pointers the format set.
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<uint32_t> separate = redsOf(takeDrawn());
    ASSERT_EQ(interleaved.size(), 3u);
    EXPECT_EQ(separate, interleaved);
    // Equal lists could both be wrong. Element 0 is pure red, so 1.0 must be among the values if
    // the colours were read at the right place.
    EXPECT_THAT(interleaved, testing::Contains(wordOf(1.0f)));
}

// ---- Errors ----

TEST_F(VertexArrays, BadArgumentsRecordTheirErrorsAndChangeNothing)
{
    struct Call {
        const char* what;
        std::function<void()> call;
        GLenum error;
    };
    const GLfloat data[8] = {};
    // Cases named "before" pass two bad arguments and fix which is reported: size 5 with GL_BYTE
    // gives the value error, so the size is checked ahead of the type. The closures refer to data
    // by reference and must not outlive this function.
    const std::vector<Call> calls = {
        {"vertex size 1", [&] { glVertexPointer(1, GL_FLOAT, 0, data); }, GL_INVALID_VALUE},
        {"vertex size 5", [&] { glVertexPointer(5, GL_FLOAT, 0, data); }, GL_INVALID_VALUE},
        {"vertex size before type", [&] { glVertexPointer(5, GL_BYTE, 0, data); },
         GL_INVALID_VALUE},
        {"vertex stride", [&] { glVertexPointer(3, GL_FLOAT, -4, data); }, GL_INVALID_VALUE},
        {"vertex byte", [&] { glVertexPointer(3, GL_BYTE, 0, data); }, GL_INVALID_ENUM},
        {"normal ubyte", [&] { glNormalPointer(GL_UNSIGNED_BYTE, 0, data); }, GL_INVALID_ENUM},
        {"normal stride", [&] { glNormalPointer(GL_FLOAT, -1, data); }, GL_INVALID_VALUE},
        {"colour size 2", [&] { glColorPointer(2, GL_FLOAT, 0, data); }, GL_INVALID_VALUE},
        {"colour type", [&] { glColorPointer(4, GL_BITMAP, 0, data); }, GL_INVALID_ENUM},
        {"index byte", [&] { glIndexPointer(GL_BYTE, 0, data); }, GL_INVALID_ENUM},
        {"index stride", [&] { glIndexPointer(GL_FLOAT, -2, data); }, GL_INVALID_VALUE},
        {"texture size 0", [&] { glTexCoordPointer(0, GL_FLOAT, 0, data); }, GL_INVALID_VALUE},
        {"texture ubyte", [&] { glTexCoordPointer(2, GL_UNSIGNED_BYTE, 0, data); },
         GL_INVALID_ENUM},
        {"edge stride", [&] { glEdgeFlagPointer(-1, data); }, GL_INVALID_VALUE},
        {"interleaved format", [&] { glInterleavedArrays(GL_V2F - 1, 0, data); }, GL_INVALID_ENUM},
        {"interleaved format before stride",
         [&] { glInterleavedArrays(GL_T4F_C4F_N3F_V4F + 1, -1, data); }, GL_INVALID_ENUM},
        {"interleaved stride", [&] { glInterleavedArrays(GL_V3F, -1, data); }, GL_INVALID_VALUE},
        {"draw mode", [] { glDrawArrays(GL_POLYGON + 1, 0, 3); }, GL_INVALID_ENUM},
        {"draw mode before count", [] { glDrawArrays(0xFFFFFFFFu, 0, -1); }, GL_INVALID_ENUM},
        {"draw count", [] { glDrawArrays(GL_TRIANGLES, 0, -1); }, GL_INVALID_VALUE},
        {"elements mode", [&] { glDrawElements(GL_POLYGON + 1, 3, GL_UNSIGNED_BYTE, data); },
         GL_INVALID_ENUM},
        {"elements count before type", [&] { glDrawElements(GL_TRIANGLES, -1, GL_FLOAT, data); },
         GL_INVALID_VALUE},
        {"elements type", [&] { glDrawElements(GL_TRIANGLES, 3, GL_FLOAT, data); },
         GL_INVALID_ENUM},
        {"enable", [] { glEnableClientState(GL_LIGHTING); }, GL_INVALID_ENUM},
        {"disable", [] { glDisableClientState(GL_VERTEX_ARRAY_SIZE); }, GL_INVALID_ENUM},
    };

    // A valid triangle whose pointers the failed calls must leave as they are.
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    const GLfloat c[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A known good set of pointers and enables, drawn once before and once after the failing
    // calls. A call that stored part of its arguments before refusing them would change the second
    // draw.
    glVertexPointer(2, GL_FLOAT, 0, v);
    glColorPointer(3, GL_FLOAT, 0, c);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<Seen> before = takeDrawn();
    ASSERT_EQ(countTag(before, drawTriangle), 1);
    for (const Call& call : calls) {
        call.call();
        EXPECT_EQ(glGetError(), call.error) << call.what;
        // The first glGetError returns and clears the error; the second shows that the call
        // recorded no other one, and it keeps an error from spilling into the next case.
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << call.what;
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_TRUE(takeDrawn() == before);
}

TEST_F(VertexArrays, DrawCallsInsideBeginEndAreIgnoredWithoutError)
{
    const GLfloat v[] = {8, 8, 56, 8, 32, 56};
    glVertexPointer(2, GL_FLOAT, 0, v);
    glEnableClientState(GL_VERTEX_ARRAY);
    // No vertex is sent between glBegin and glEnd, so a triangle found at the end could only come
    // from one of the draw calls.
    glBegin(GL_POINTS);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Bad arguments on purpose: outside glBegin this mode would record GL_INVALID_ENUM. Inside,
    // the call returns before its arguments are judged.
    glDrawArrays(GL_POLYGON + 1, 0, 3);
    glDrawElements(GL_TRIANGLES, 3, GL_FLOAT, v);
    glInterleavedArrays(0, -1, v);
    // The client-state calls act inside, and the pointer calls are not refused.
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnd();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(countTag(takeDrawn(), drawTriangle), 0);
}

}  // namespace

namespace {

// A pop gives back the records and derives the formats again: the restored pointer is read as
// the floats it holds, and an array that had no pointer at the push takes no part afterwards.
TEST_F(VertexArrays, AClientPopDerivesTheRestoredFormats)
{
    const GLfloat floats[] = {8, 8, 56, 8, 32, 56};
    const GLdouble doubles[] = {4, 4, 60, 4, 32, 60};
    glVertexPointer(2, GL_FLOAT, 0, floats);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The current colour serves both compared draws. The draw in the middle must not disturb it,
    // and the batch road does not, as it leaves the current colour alone.
    glColor3f(0.5f, 0.5f, 0.5f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::vector<Seen> before = takeDrawn();
    ASSERT_EQ(countTag(before, drawTriangle), 1);

    // Saves the vertex arrays while the vertex pointer holds floats and the colour array has no
    // pointer. All changes up to the pop are meant to be undone.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    const GLfloat colours[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glVertexPointer(2, GL_DOUBLE, 0, doubles);
    glColorPointer(3, GL_FLOAT, 0, colours);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Shows that the changes took effect, so that the match after the pop means something.
    EXPECT_FALSE(takeDrawn() == before);
    glPopClientAttrib();

    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glEnableClientState(GL_COLOR_ARRAY);  // the colour array had no pointer at the push
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Fails if either half of the record is stale: a type left at GL_DOUBLE would read the floats
    // as other coordinates, and a colour pointer left behind would give red, green and blue in
    // place of the current grey.
    EXPECT_TRUE(takeDrawn() == before);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

// Triangles given with glBegin, glVertex and glEnd, through the batch pipeline to the set-up
// engine and the screen: the window coordinates that reach the vertex slots against the
// arithmetic of the matrices, with every transform form the processor and the options choose.
#include <cpuid.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/kit.h"

namespace {

using Matrix = std::array<double, 16>;  // element 4c + r is row r, column c

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                m[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    return m;
}

Matrix frustum(double l, double r, double b, double t, double n, double f)
{
    Matrix m{};
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
    return m;
}

Matrix ortho(double l, double r, double b, double t, double n, double f)
{
    Matrix m = identity();
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    return m;
}

Matrix translate(double x, double y, double z)
{
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix rotateZ(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180;
    Matrix m = identity();
    m[0] = std::cos(a);
    m[1] = std::sin(a);
    m[4] = -std::sin(a);
    m[5] = std::cos(a);
    return m;
}

Matrix rotateX(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180;
    Matrix m = identity();
    m[5] = std::cos(a);
    m[6] = std::sin(a);
    m[9] = -std::sin(a);
    m[10] = std::cos(a);
    return m;
}

void load(GLenum mode, const Matrix& m)
{
    std::array<GLdouble, 16> d;
    for (int i = 0; i < 16; ++i)
        d[i] = m[i];
    glMatrixMode(mode);
    glLoadMatrixd(d.data());
}

struct Point {
    double x, y;
};

constexpr int windowSize = 64;

Point windowOf(const Matrix& pm, const std::array<double, 4>& v)
{
    double clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += pm[4 * k + r] * v[k];
    return {(clip[0] / clip[3] * 0.5 + 0.5) * windowSize,
            (clip[1] / clip[3] * 0.5 + 0.5) * windowSize};
}

float slotFloat(uint32_t word)
{
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

struct RoadCase {
    const char* name;
    Matrix projection;
    Matrix modelview;
    bool fourCoords;  // glVertex4 with w = 2
    bool disableSSE;
};

std::ostream& operator<<(std::ostream& os, const RoadCase& c)
{
    return os << c.name << (c.disableSSE ? " without SSE" : "");
}

class TransformRoad : public MachineTest, public testing::WithParamInterface<RoadCase> {};

// The estimate forms (3DNow! without refinement) stay well within a hundredth of a pixel here.
constexpr double pixelTolerance = 0.01;

TEST_P(TransformRoad, VertexSlotsHoldTheMappedCoordinates)
{
    const RoadCase& c = GetParam();
    AppSetup setup{.board = "K2+setup"};
    if (c.disableSSE)
        setup.options.push_back({"OpenGL.DisableSSE", 1});
    start(setup);
    load(GL_PROJECTION, c.projection);
    load(GL_MODELVIEW, c.modelview);
    const std::array<std::array<double, 4>, 3> object = {
        {{-0.5, -0.4, 0.1, 1}, {0.6, -0.3, -0.2, 1}, {0.05, 0.55, 0.3, 1}}};
    glBegin(GL_TRIANGLES);
    for (const auto& v : object) {
        if (c.fourCoords) {
            glVertex4d(2 * v[0], 2 * v[1], 2 * v[2], 2);
        } else {
            glVertex3d(v[0], v[1], v[2]);
        }
    }
    glEnd();
    const Matrix pm = multiply(c.projection, c.modelview);

    const BoardPrimitive* triangle = nullptr;
    for (const BoardPrimitive& p : drawn())
        if (p.tag == 0x261)
            triangle = &p;
    ASSERT_NE(triangle, nullptr);
    for (const auto& v : object) {
        const Point want = windowOf(pm, v);
        bool found = false;
        for (int slot = 3; slot < 6; ++slot) {
            const double x = slotFloat(triangle->slots[slot][10]);
            const double y = slotFloat(triangle->slots[slot][11]);
            if (std::fabs(x - want.x) <= pixelTolerance && std::fabs(y - want.y) <= pixelTolerance)
                found = true;
        }
        EXPECT_TRUE(found) << "no slot holds (" << want.x << ", " << want.y << ")";
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

std::vector<RoadCase> roadCases()
{
    const Matrix flat = ortho(-1, 1, -1, 1, -1, 1);
    const Matrix deep = frustum(-1, 1, -1, 1, 1, 10);
    const Matrix offCentre = frustum(-0.8, 1.2, -1.1, 0.9, 1, 10);
    const Matrix back = translate(0.1, -0.05, -3);
    std::vector<RoadCase> cases;
    for (bool noSSE : {false, true}) {
        cases.push_back({"scale-and-translation", flat, translate(0.1, 0.2, 0), false, noSSE});
        cases.push_back({"affine", flat, rotateZ(20), false, noSSE});
        cases.push_back({"perspective", deep, back, false, noSSE});
        cases.push_back({"general", offCentre, multiply(back, rotateZ(30)), false, noSSE});
        cases.push_back({"general with w", offCentre, multiply(back, rotateZ(30)), true, noSSE});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryForm, TransformRoad, testing::ValuesIn(roadCases()));

// ---- Which form runs ----

bool processorHas(unsigned leaf, unsigned edxBit)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf || !__get_cpuid(leaf, &a, &b, &c, &d))
        return false;
    return (d & (1u << edxBit)) != 0;
}

struct FormCase {
    const char* name;
    Matrix projection;
    Matrix modelview;
    bool has3DNowForm;  // the composite's kind has a 3DNow! form; every kind here has an SSE form
};

std::ostream& operator<<(std::ostream& os, const FormCase& c) { return os << c.name; }

class VectorForms : public MachineTest, public testing::WithParamInterface<FormCase> {};

// The slot words x and y of every triangle of one strip of twelve vertices.
std::vector<uint32_t> stripWords(const FormCase& c)
{
    load(GL_PROJECTION, c.projection);
    load(GL_MODELVIEW, c.modelview);
    boardClearPrimitives();
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 12; ++i)
        glVertex3d(-0.7 + 0.123 * i, i % 2 == 0 ? -0.31 : 0.29, 0.07 * (i % 5) - 0.13);
    glEnd();
    std::vector<uint32_t> words;
    for (const BoardPrimitive& p : drawn())
        if (p.tag == 0x261)
            for (int slot = 3; slot < 6; ++slot)
                words.insert(words.end(), {p.slots[slot][10], p.slots[slot][11]});
    return words;
}

// A context made with the forms switched off, current from now on: the registry values take
// effect at creation, and once cleared a processor feature stays off for the process.
void switchOff(const char* option)
{
    simSetRegistryValue({kNtOptionKey, option, REG_DWORD, {1, 0, 0, 0}});
    HGLRC next = createContext();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, next));
}

// The SSE and 3DNow! forms sum single-precision products, where the plain forms accumulate wider,
// so their window coordinates differ in the low bits. The same strip is drawn by a context made
// while the processor's forms are allowed, by one made after SSE is switched off, and by one made
// after 3DNow! is switched off too: the words differ from the last exactly when the processor
// has a form for the composite's kind among those still allowed.
TEST_P(VectorForms, RunWhereTheProcessorHasThem)
{
    const FormCase& c = GetParam();
    start({.board = "K2+setup"});
    const bool sse = processorHas(1, 25);
    const bool threeDNow = processorHas(0x80000001u, 31) && c.has3DNowForm;
    // Where the run names its emulated processor, the features are those of that processor, so
    // that each of the three runs takes its own forms and none passes for want of them.
    if (const char* cpu = std::getenv("QEMU_CPU")) {
        const std::string name = cpu;
        EXPECT_EQ(processorHas(1, 25), name != "pentium2") << name;
        EXPECT_EQ(processorHas(0x80000001u, 31), name == "athlon") << name;
    }
    const std::vector<uint32_t> both = stripWords(c);
    ASSERT_EQ(both.size(), 10u * 3 * 2);
    switchOff("OpenGL.DisableSSE");
    const std::vector<uint32_t> without = stripWords(c);
    switchOff("OpenGL.Disable3DNow");
    const std::vector<uint32_t> plain = stripWords(c);

    EXPECT_EQ(both != plain, sse || threeDNow) << "SSE " << sse << ", 3DNow! " << threeDNow;
    EXPECT_EQ(without != plain, threeDNow) << "3DNow! " << threeDNow;
}

std::vector<FormCase> formCases()
{
    return {{"affine", ortho(-1, 1, -1, 1, -1, 1), multiply(rotateZ(20), rotateX(25)), false},
            {"perspective", frustum(-1, 1, -1, 1, 1, 10), translate(0.1, -0.05, -3), true},
            {"general", frustum(-0.8, 1.2, -1.1, 0.9, 1, 10),
             multiply(translate(0.1, -0.05, -3), rotateZ(30)), true}};
}

INSTANTIATE_TEST_SUITE_P(Kinds, VectorForms, testing::ValuesIn(formCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class TriangleRoad : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

TEST_F(TriangleRoad, ATriangleReachesTheScreen)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 64, 0, 64, -1, 1);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(8, 8);
    glColor3f(0, 1, 0);
    glVertex2f(56, 8);
    glColor3f(0, 0, 1);
    glVertex2f(32, 56);
    glEnd();
    const Screen s = backBuffer();
    // Inside the triangle something is drawn; outside it the clear colour stays.
    const Rgba clear{0, 0, 0, 0};
    for (auto [x, y] : {std::pair{12, 10}, std::pair{52, 10}, std::pair{32, 50}, std::pair{32, 24}})
        EXPECT_THAT(s.at(x, y), testing::Not(IsColor(clear))) << x << ", " << y;
    for (auto [x, y] : {std::pair{4, 60}, std::pair{60, 60}, std::pair{32, 4}})
        EXPECT_THAT(s.at(x, y), IsColor(clear)) << x << ", " << y;
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace

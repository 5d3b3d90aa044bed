// Triangle strips drawn from client arrays with glDrawArrays on a set-up engine board that takes
// the command buffers without decoding them, each against its floor: the plainest loop that reads
// the same arrays, does the arithmetic the words need and stores as many words per vertex as the
// driver sent. One strip is smooth with a colour array; the other is lit by one directional
// light from a normal array.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "kit/example.h"

namespace {

constexpr int stripVertices = 1000;
constexpr double target = 4.0;  // at most 4 x the floor

struct StripInput {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> colours;    // r, g, b per vertex
    std::vector<float> normals;    // unit normals
};

StripInput makeStrip()
{
    StripInput in;
    for (int i = 0; i < stripVertices; ++i) {
        const float x = -0.95f + 1.9f * float(i / 2) / float(stripVertices / 2);
        const float y = (i & 1) ? 0.2f : -0.2f;
        in.positions.insert(in.positions.end(), {x, y, 0.0f});
        in.colours.insert(in.colours.end(), {float(i % 7) / 7, float(i % 5) / 5, 0.5f});
        const float a = float(i % 11) * 0.05f;
        in.normals.insert(in.normals.end(), {std::sin(a), 0.0f, std::cos(a)});
    }
    return in;
}

struct Session {
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

Session open()
{
    char program[] = "bench";
    char boardOption[] = "--board";
    char board[] = "K2+setup";
    char* argv[] = {program, boardOption, board, nullptr};
    Session s;
    s.dc = exampleStart(3, argv, 320, 240);
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.size = sizeof wanted;
    wanted.version = 1;
    wanted.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.colorBits = 32;
    wanted.depthBits = 16;
    const int format = s.dc ? ChoosePixelFormat(s.dc, &wanted) : 0;
    s.context =
        format && wglSetPixelFormat(s.dc, format, &wanted) ? wglCreateContext(s.dc) : nullptr;
    if (s.context && !wglMakeCurrent(s.dc, s.context)) {
        wglDeleteContext(s.context);
        s.context = nullptr;
    }
    return s;
}

void close(Session& s)
{
    if (s.context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(s.context);
    }
    exampleFinish();
}

constexpr float windowMatrix[16] = {160, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0.5f, 0, 160, 120, 0.5f, 1};

// The floor of one vertex: its window position, its colour (lit when asked), wordsPerVertex
// words stored.
template <bool Lit>
double floorNanosecondsPerVertex(const StripInput& in, int wordsPerVertex, int rounds)
{
    const float* m = windowMatrix;
    const float light[3] = {0, 0, 1}, half[3] = {0, 0, 1};
    const float diffuse = 0.8f, ambient = 0.2f, specular = 0.5f;
    std::vector<uint32_t> out(size_t(stripVertices) * wordsPerVertex + 16);
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        uint32_t* w = out.data();
        for (int i = 0; i < stripVertices; ++i) {
            const float* p = &in.positions[3 * i];
            float values[8] = {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
                               m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                               m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14],
                               0.0f,
                               0.0f,
                               0.0f,
                               1.0f,
                               0.0f};
            if constexpr (Lit) {
                const float* n = &in.normals[3 * i];
                const float d = n[0] * light[0] + n[1] * light[1] + n[2] * light[2];
                const float s = n[0] * half[0] + n[1] * half[1] + n[2] * half[2];
                const float lit =
                    d > 0 ? ambient + d * diffuse + (s > 0 ? s * s * specular : 0) : ambient;
                values[3] = values[4] = values[5] = lit;
            } else {
                std::memcpy(&values[3], &in.colours[3 * i], 3 * sizeof(float));
            }
            for (int k = 0; k < wordsPerVertex; ++k) {
                uint32_t word;
                std::memcpy(&word, &values[k % 8], sizeof word);
                w[k] = word;
            }
            w += wordsPerVertex;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / (double(rounds) * stripVertices);
}

template <bool Lit>
void drawFromArrays(benchmark::State& state, const char* what)
{
    Session s = open();
    if (!s.context) {
        state.SkipWithError("no context on the window");
        close(s);
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, -1, 1);
    const StripInput in = makeStrip();
    glVertexPointer(3, GL_FLOAT, 0, in.positions.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    if constexpr (Lit) {
        const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        const float specular[4] = {0.5f, 0.5f, 0.5f, 1};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, 2);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glNormalPointer(GL_FLOAT, 0, in.normals.data());
        glEnableClientState(GL_NORMAL_ARRAY);
    } else {
        glColorPointer(3, GL_FLOAT, 0, in.colours.data());
        glEnableClientState(GL_COLOR_ARRAY);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, stripVertices);
    glFinish();
    boardSetDiscard(true);
    const uint64_t wordsBefore = boardDiscardedWords();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        glDrawArrays(GL_TRIANGLE_STRIP, 0, stripVertices);
    glFinish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double vertices = double(state.iterations()) * stripVertices;
    const double words = double(boardDiscardedWords() - wordsBefore) / vertices;
    boardSetDiscard(false);
    close(s);

    if (words == 0) {
        state.SkipWithError("the strip sent no words");
        return;
    }
    const double driver = seconds * 1e9 / vertices;
    const int wordsPerVertex = words < 1 ? 1 : int(words + 0.5);
    const double reference = floorNanosecondsPerVertex<Lit>(in, wordsPerVertex, 200);
    const double ratio = driver / reference;
    state.counters["ns/vertex"] = driver;
    state.counters["floor ns/vertex"] = reference;
    state.counters["words/vertex"] = words;
    std::printf("%s: %.1f ns/vertex, floor %.1f ns/vertex, ratio %.2f, target %.0f x%s\n", what,
                driver, reference, ratio, target, ratio > target ? " MISSED" : "");
}

void SmoothStripFromArrays(benchmark::State& state)
{
    drawFromArrays<false>(state, "smooth triangle strip from arrays, set-up engine");
}
BENCHMARK(SmoothStripFromArrays)->Unit(benchmark::kMillisecond);

void LitStripFromArrays(benchmark::State& state)
{
    drawFromArrays<true>(state, "strip lit by one directional light, from arrays");
}
BENCHMARK(LitStripFromArrays)->Unit(benchmark::kMillisecond);

}  // namespace

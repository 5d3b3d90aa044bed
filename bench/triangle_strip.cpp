// A smooth triangle strip given by glColor3fv and glVertex3fv on a set-up engine board that takes
// the command buffers without decoding them, against its floor: the plainest loop that reads the
// same positions and colours, maps each position through the same window matrix and stores as many
// words per vertex as the driver sent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "kit/example.h"

namespace {

constexpr int stripVertices = 1000;
constexpr double target = 6.0;  // at most 6 x the floor

struct StripInput {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> colours;    // r, g, b per vertex
};

StripInput makeStrip()
{
    StripInput in;
    for (int i = 0; i < stripVertices; ++i) {
        const float x = -0.95f + 1.9f * float(i / 2) / float(stripVertices / 2);
        const float y = (i & 1) ? 0.2f : -0.2f;
        in.positions.insert(in.positions.end(), {x, y, 0.0f});
        in.colours.insert(in.colours.end(), {float(i % 7) / 7, float(i % 5) / 5, 0.5f});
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

void drawStrip(const StripInput& in)
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < stripVertices; ++i) {
        glColor3fv(&in.colours[3 * i]);
        glVertex3fv(&in.positions[3 * i]);
    }
    glEnd();
}

// The floor: the window mapping of the positions under the same ortho composite, the colours as
// they are, and wordsPerVertex words stored for each vertex.
double floorNanosecondsPerVertex(const StripInput& in, int wordsPerVertex, int rounds)
{
    const float m[16] = {160, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0.5f, 0, 160, 120, 0.5f, 1};
    std::vector<uint32_t> out(size_t(stripVertices) * wordsPerVertex + 16);
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        uint32_t* w = out.data();
        for (int i = 0; i < stripVertices; ++i) {
            const float* p = &in.positions[3 * i];
            const float* c = &in.colours[3 * i];
            float values[8] = {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
                               m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                               m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14],
                               c[0],
                               c[1],
                               c[2],
                               1.0f,
                               0.0f};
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

void StripByColor3fvAndVertex3fv(benchmark::State& state)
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
    drawStrip(in);
    glFinish();
    boardSetDiscard(true);
    const uint64_t wordsBefore = boardDiscardedWords();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        drawStrip(in);
    glFinish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double vertices = double(state.iterations()) * stripVertices;
    const double words = double(boardDiscardedWords() - wordsBefore) / vertices;
    boardSetDiscard(false);
    close(s);

    if (words == 0) {
        // Nothing reached the board: no renderer for the strip yet, so there is nothing to time.
        state.SkipWithError("the strip sent no words");
        return;
    }
    const double driver = seconds * 1e9 / vertices;
    const int wordsPerVertex = words < 1 ? 1 : int(words + 0.5);
    const double reference = floorNanosecondsPerVertex(in, wordsPerVertex, 200);
    const double ratio = driver / reference;
    state.counters["ns/vertex"] = driver;
    state.counters["floor ns/vertex"] = reference;
    state.counters["words/vertex"] = words;
    std::printf("smooth strip by glColor3fv and glVertex3fv, set-up engine: %.1f ns/vertex, floor "
                "%.1f ns/vertex, ratio %.2f, target %.0f x%s\n",
                driver, reference, ratio, target, ratio > target ? " MISSED" : "");
}
BENCHMARK(StripByColor3fvAndVertex3fv)->Unit(benchmark::kMillisecond);

}  // namespace

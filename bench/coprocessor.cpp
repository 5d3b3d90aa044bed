// The coprocessor road on a board in discard mode: a lit strip by glNormal3fv and glVertex3fv
// against a floor that makes two calls per vertex through pointers, and a coprocessor display
// list of 100,000 vertices against the same vertices by immediate calls.
#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

#include "support/bench_support.h"

namespace {

constexpr const char* board = "K2+orbex";

// The normal goes first in each pair because glVertex emits the vertex with the normal current at
// that moment.
void drawStrip(const bench::StripInput& in)
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < in.vertices; ++i) {
        glNormal3fv(&in.normals[3 * size_t(i)]);
        glVertex3fv(&in.positions[3 * size_t(i)]);
    }
    glEnd();
}

// Draws the strip once and finishes, counts the words a second drawing sends, then times further
// drawings in turn with a floor that stores about as many words. A failed step prints a skipped
// line and still closes the session.
void NormalAndVertexCalls(benchmark::State& state)
{
    const char* what = "glNormal3fv and glVertex3fv, coprocessor";
    constexpr int rounds = 200;
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open(board);
        const bench::StripInput in = bench::makeStrip(1000);
        if (!s.context) {
            bench::reportSkipped(what, "no context on the window");
            bench::close(s);
            continue;
        }
        bench::setOrthoProjection();
        bench::setLight();
        drawStrip(in);
        glFinish();
        const auto draw = [&] { drawStrip(in); };
        const double words = double(bench::wordsSentBy(draw)) / in.vertices;
        if (words == 0) {
            bench::reportSkipped(what, "the strip sent no words");
            bench::close(s);
            continue;
        }
        // The floor stores whole words, so the average is rounded: 6,004 words over 1,000 vertices
        // is 6.004 and gives 6. The lower bound keeps an average under one half from asking for a
        // floor that stores nothing.
        const int wordsPerVertex = std::max(1, int(std::lround(words)));
        const bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return bench::nsPerUnit(rounds, in.vertices, draw); },
            [&] { return bench::floorTwoCalls(in, wordsPerVertex, rounds); });
        bench::report(what, "ns/vertex", m, "floor, 2 calls", 2);
        state.counters["words/vertex"] = words;
        bench::close(s);
    }
}
BENCHMARK(NormalAndVertexCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

void CoprocessorList(benchmark::State& state)
{
    const char* what = "coprocessor list of 100,000 vertices";
    constexpr int rounds = 5;
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open(board);
        const bench::StripInput in = bench::makeStrip(100000);
        // Zero stands both for a missing context and for glGenLists failing, and glGenLists is
        // called only with a context current.
        const GLuint list = s.context ? glGenLists(1) : 0;
        if (!s.context || list == 0) {
            bench::reportSkipped(what, "no context, or no list name");
            bench::close(s);
            continue;
        }
        bench::setOrthoProjection();
        bench::setLight();
        // GL_COMPILE records without drawing, so the glCallList below is the first time the strip
        // reaches the board, ahead of the timed calls.
        glNewList(list, GL_COMPILE);
        drawStrip(in);
        glEndList();
        glCallList(list);
        glFinish();
        if (glGetError() != GL_NO_ERROR) {
            bench::reportSkipped(what, "the list did not compile");
            bench::close(s);
            continue;
        }
        const bench::Medians m = bench::interleaved(
            bench::repetitions,
            [&] { return bench::nsPerUnit(rounds, in.vertices, [&] { glCallList(list); }); },
            [&] { return bench::nsPerUnit(rounds, in.vertices, [&] { drawStrip(in); }); });
        // The target asks the list to cost at most a twentieth of the immediate calls: at 20 ns a
        // vertex for those, the list may take 1 ns.
        bench::report(what, "ns/vertex", m, "immediate", 0.05);
        glDeleteLists(list, 1);
        bench::close(s);
    }
}
BENCHMARK(CoprocessorList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

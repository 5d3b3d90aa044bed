// A smooth triangle strip given by glColor3fv and glVertex3fv on a set-up engine board in discard
// mode, against the floor of the same strip from arrays.
#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

#include "support/bench_support.h"

namespace {

// Draws the strip once before measuring, counts the words that a further draw sends, and times the
// draw against a floor given the same number of words per vertex. A run that gets no context or
// sends no words is reported as skipped, since there would be nothing to compare. The session is
// closed before each way out of the loop body.
constexpr int stripVertices = 1000;
constexpr int rounds = 200;

void drawStrip(const bench::StripInput& in)
{
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < in.vertices; ++i) {
        glColor3fv(&in.colours[3 * size_t(i)]);
        glVertex3fv(&in.positions[3 * size_t(i)]);
    }
    glEnd();
}

void StripByColor3fvAndVertex3fv(benchmark::State& state)
{
    const char* what = "the same by glColor3fv and glVertex3fv";
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open("K2+setup");
        const bench::StripInput in = bench::makeStrip(stripVertices);
        if (!s.context) {
            bench::reportSkipped(what, "no context on the window");
            bench::close(s);
            continue;
        }
        bench::setOrthoProjection();
        drawStrip(in);
        glFinish();
        const auto draw = [&] { drawStrip(in); };
        const double words = double(bench::wordsSentBy(draw)) / in.vertices;
        if (words == 0) {
            bench::reportSkipped(what, "the strip sent no words");
            bench::close(s);
            continue;
        }
        // The floor takes whole words, so the average is rounded, but never below one: 3.02 gives
        // 3, and 0.3 gives 1.
        const int wordsPerVertex = std::max(1, int(std::lround(words)));
        const bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return bench::nsPerUnit(rounds, in.vertices, draw); },
            [&] { return bench::floorStrip(in, false, wordsPerVertex, rounds); });
        bench::report(what, "ns/vertex", m, "floor", 6);
        state.counters["words/vertex"] = words;
        bench::close(s);
    }
}
// One iteration, because the body opens its own session and repeats the timing itself.
BENCHMARK(StripByColor3fvAndVertex3fv)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

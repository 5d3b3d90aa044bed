// A smooth depth-tested strip on a board without the set-up engine, where the host does the
// set-up, against the same strip on the same chip with the set-up engine. The two boards are
// different machines, so each repetition brings each one up in turn.
#include <benchmark/benchmark.h>

#include "support/bench_support.h"

namespace {

constexpr int stripVertices = 1000;
constexpr int rounds = 100;

// Nanoseconds per vertex of the depth-tested strip on the board; 0 when it could not be drawn.
double depthStripOn(const char* board, const bench::StripInput& in)
{
    bench::Session s = bench::open(board);
    double ns = 0;
    if (s.context) {
        bench::setOrthoProjection();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glVertexPointer(3, GL_FLOAT, 0, in.positions.data());
        glColorPointer(3, GL_FLOAT, 0, in.colours.data());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices);
        glFinish();
        const auto draw = [&] { glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices); };
        if (glGetError() == GL_NO_ERROR && bench::wordsSentBy(draw) != 0)
            ns = bench::nsPerUnit(rounds, in.vertices, draw);
    }
    bench::close(s);
    return ns;
}

void DepthStripHostSetup(benchmark::State& state)
{
    const char* what = "smooth depth-tested strip, host set-up";
    const bench::StripInput in = bench::makeStrip(stripVertices);
    for ([[maybe_unused]] auto _ : state) {
        const bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return depthStripOn("K2", in); },
            [&] { return depthStripOn("K2+setup", in); });
        if (m.workload == 0 || m.reference == 0)
            bench::reportSkipped(what, "a board drew nothing");
        else
            bench::report(what, "ns/vertex", m, "set-up engine", 8);
    }
}
BENCHMARK(DepthStripHostSetup)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Triangle strips drawn from client arrays with glDrawArrays on a set-up engine board in discard
// mode: a smooth strip with a colour array and a strip lit by one directional light, each against
// its floor, and that lit strip from a host display list against the same from arrays.
#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

#include "support/bench_support.h"

namespace {

constexpr int stripVertices = 1000;
constexpr int rounds = 200;

// The session with the strip's arrays bound and enabled; lit strips take the normal array.
bool prepare(const bench::StripInput& in, bool lit)
{
    bench::setOrthoProjection();
    glVertexPointer(3, GL_FLOAT, 0, in.positions.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    if (lit) {
        bench::setLight();
        glNormalPointer(GL_FLOAT, 0, in.normals.data());
        glEnableClientState(GL_NORMAL_ARRAY);
    } else {
        glColorPointer(3, GL_FLOAT, 0, in.colours.data());
        glEnableClientState(GL_COLOR_ARRAY);
    }
    // One strip decoded, so that the board has seen the state before it only counts.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices);
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

void againstFloor(benchmark::State& state, const char* what, bool lit, double target)
{
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open("K2+setup");
        const bench::StripInput in = bench::makeStrip(stripVertices);
        if (!s.context || !prepare(in, lit)) {
            bench::reportSkipped(what, "no context, or the set-up failed");
            bench::close(s);
            continue;
        }
        const auto draw = [&] { glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices); };
        const double words = double(bench::wordsSentBy(draw)) / in.vertices;
        if (words == 0) {
            bench::reportSkipped(what, "the strip sent no words");
            bench::close(s);
            continue;
        }
        const int wordsPerVertex = std::max(1, int(std::lround(words)));
        const bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return bench::nsPerUnit(rounds, in.vertices, draw); },
            [&] { return bench::floorStrip(in, lit, wordsPerVertex, rounds); });
        bench::report(what, "ns/vertex", m, "floor", target);
        state.counters["words/vertex"] = words;
        bench::close(s);
    }
}

void SmoothStripFromArrays(benchmark::State& state)
{
    againstFloor(state, "smooth triangle strip from arrays, set-up engine", false, 4);
}
BENCHMARK(SmoothStripFromArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

void LitStripFromArrays(benchmark::State& state)
{
    againstFloor(state, "strip lit by one directional light, from arrays", true, 4);
}
BENCHMARK(LitStripFromArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

void LitStripFromHostList(benchmark::State& state)
{
    const char* what = "lit strip from a host display list";
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open("K2+setup");
        const bench::StripInput in = bench::makeStrip(stripVertices);
        const GLuint list = s.context ? glGenLists(1) : 0;
        if (!s.context || !prepare(in, true) || list == 0) {
            bench::reportSkipped(what, "no context, or the set-up failed");
            bench::close(s);
            continue;
        }
        glNewList(list, GL_COMPILE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices);
        glEndList();
        glCallList(list);
        glFinish();
        const bench::Medians m = bench::interleaved(
            bench::repetitions,
            [&] { return bench::nsPerUnit(rounds, in.vertices, [&] { glCallList(list); }); },
            [&] {
                return bench::nsPerUnit(rounds, in.vertices,
                                        [&] { glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices); });
            });
        bench::report(what, "ns/vertex", m, "from arrays", 1);
        glDeleteLists(list, 1);
        bench::close(s);
    }
}
BENCHMARK(LitStripFromHostList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

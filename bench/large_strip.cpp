// A strip, and a list compile, of 1,000,000 vertices against the same with 100,000 on a set-up
// engine board in discard mode: ten times the vertices should cost not much more than ten times.
#include <benchmark/benchmark.h>

#include "support/bench_support.h"

namespace {

constexpr int large = 1000000;
constexpr int small = 100000;

void bind(const bench::StripInput& in)
{
    glVertexPointer(3, GL_FLOAT, 0, in.positions.data());
    glColorPointer(3, GL_FLOAT, 0, in.colours.data());
}

// Milliseconds of one strip from the arrays: a thousandth of a million of a strip as the unit.
double drawMs(const bench::StripInput& in)
{
    bind(in);
    return bench::nsPerUnit(1, 1e6, [&] { glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices); });
}

// Milliseconds of one compile of the strip into a new list, which is then deleted.
double compileMs(const bench::StripInput& in)
{
    bind(in);
    const GLuint list = glGenLists(1);
    const double ms = bench::nsPerUnit(1, 1e6, [&] {
        glNewList(list, GL_COMPILE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices);
        glEndList();
    });
    glDeleteLists(list, 1);
    return ms;
}

void MillionVertices(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open("K2+setup");
        if (!s.context) {
            bench::reportSkipped("a strip of 1,000,000 vertices", "no context on the window");
            bench::close(s);
            continue;
        }
        const bench::StripInput big = bench::makeStrip(large);
        const bench::StripInput little = bench::makeStrip(small);
        bench::setOrthoProjection();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        bind(little);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, little.vertices);
        glFinish();
        bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return drawMs(big); }, [&] { return drawMs(little); });
        bench::report("a strip of 1,000,000 vertices", "ms", m, "100,000", 12);
        m = bench::interleaved(
            bench::repetitions, [&] { return compileMs(big); }, [&] { return compileMs(little); });
        if (glGetError() != GL_NO_ERROR)
            bench::reportSkipped("a list compile of 1,000,000 vertices", "the compile failed");
        else
            bench::report("a list compile of 1,000,000 vertices", "ms", m, "100,000", 12);
        bench::close(s);
    }
}
BENCHMARK(MillionVertices)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Frames of the demo's kind, cleared and swapped through the client library, on a board in discard
// mode: what the driver costs per frame.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "support/bench_support.h"

namespace {

void ClearAndSwap(benchmark::State& state)
{
    bench::Session s = bench::open("K1");
    if (!s.context) {
        state.SkipWithError("no context on the window");
        bench::close(s);
        return;
    }
    boardSetDiscard(true);
    const uint64_t before = boardDiscardedWords();
    for ([[maybe_unused]] auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(s.dc);
    }
    glFinish();
    state.counters["words/frame"] =
        benchmark::Counter(double(boardDiscardedWords() - before) / double(state.iterations()));
    bench::close(s);
}
BENCHMARK(ClearAndSwap);

}  // namespace

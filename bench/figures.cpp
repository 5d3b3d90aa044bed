// Two figures of memory, on a host set-up board, a set-up engine board and a coprocessor board:
// the heap calls the driver makes while it draws the same frame over and over (there should be
// none), and the heap a current context holds with no textures or lists, its DMA memory aside.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "board/board.h"
#include "os/failures.h"
#include "os/leaks.h"
#include "support/bench_support.h"

namespace {

constexpr const char* boards[] = {"K2", "K2+setup", "K2+orbex"};
constexpr std::size_t heapLimit = 512 * 1024;

unsigned heapCalls()
{
    return simCallCount(SimService::Allocation) + simCallCount(SimService::GlobalFree) +
           simCallCount(SimService::VirtualFree);
}

// A frame of what the other benchmarks draw: a smooth strip from arrays, a lit strip by calls, a
// clear and a swap.
void frame(const bench::Session& s, const bench::StripInput& in)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, in.vertices);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnable(GL_LIGHTING);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < in.vertices; ++i) {
        glNormal3fv(&in.normals[3 * size_t(i)]);
        glVertex3fv(&in.positions[3 * size_t(i)]);
    }
    glEnd();
    SwapBuffers(s.dc);
}

void HeapFigures(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        unsigned mostCalls = 0;
        std::size_t mostHeld = 0;
        bool allRan = true;
        for (const char* board : boards) {
            bench::Session s = bench::open(board);
            if (!s.context) {
                std::printf("heap figures on %s: no context\n", board);
                allRan = false;
                bench::close(s);
                continue;
            }
            // Current, one frame cleared and shown, nothing else made.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SwapBuffers(s.dc);
            glFinish();
            const SimResourceCounts live = simLiveResources();
            const std::size_t held = live.heapBytes - s.heapBeforeContext;
            const unsigned regions = live.pageBlocks - s.pageRegionsBeforeContext;

            const bench::StripInput in = bench::makeStrip(1000);
            bench::setOrthoProjection();
            bench::setLight();
            glVertexPointer(3, GL_FLOAT, 0, in.positions.data());
            glColorPointer(3, GL_FLOAT, 0, in.colours.data());
            for (int i = 0; i < 3; ++i)
                frame(s, in);
            glFinish();
            boardSetDiscard(true);
            const unsigned before = heapCalls();
            for (int i = 0; i < 50; ++i)
                frame(s, in);
            glFinish();
            const unsigned calls = heapCalls() - before;
            std::printf("heap figures on %-10s heap calls in 50 steady frames %u, heap held by the "
                        "current context %zu bytes, page regions %u\n",
                        board, calls, held, regions);
            mostCalls = std::max(mostCalls, calls);
            mostHeld = std::max(mostHeld, held);
            bench::close(s);
        }
        std::printf("heap calls during steady drawing: %u (must be 0)%s\n", mostCalls,
                    mostCalls == 0 && allRan ? "" : "  MISSED");
        std::printf("heap held by a current context, DMA memory aside: %.1f KiB (at most %zu "
                    "KiB)%s\n",
                    double(mostHeld) / 1024, heapLimit / 1024,
                    mostHeld <= heapLimit && allRan ? "" : "  MISSED");
        std::fflush(stdout);
    }
}
BENCHMARK(HeapFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

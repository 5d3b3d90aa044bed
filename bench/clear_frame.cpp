// Frames of the demo's kind, cleared and swapped through the client library, on a board that
// takes the command buffers without decoding them: what the driver costs per frame.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "kit/example.h"

namespace {

void ClearAndSwap(benchmark::State& state)
{
    char program[] = "bench";
    char* argv[] = {program, nullptr};
    HDC dc = exampleStart(1, argv, 320, 240);
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.size = sizeof wanted;
    wanted.version = 1;
    wanted.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.colorBits = 32;
    wanted.depthBits = 16;
    int format = dc ? ChoosePixelFormat(dc, &wanted) : 0;
    HGLRC context =
        format && wglSetPixelFormat(dc, format, &wanted) ? wglCreateContext(dc) : nullptr;
    if (!context || !wglMakeCurrent(dc, context)) {
        state.SkipWithError("no context on the window");
        exampleFinish();
        return;
    }
    boardSetDiscard(true);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(dc);
    }
    glFinish();
    state.counters["words/frame"] =
        benchmark::Counter(double(boardDiscardedWords()) / double(state.iterations()));
    boardSetDiscard(false);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    exampleFinish();
}
BENCHMARK(ClearAndSwap);

}  // namespace

// What the benchmarks share: a machine with one window and a current context on a named board,
// the strips they draw, the one light, the timing of a workload against its reference in the same
// run, and the line each workload prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/gl.h"

namespace bench {

// A window of the given size on the named board, the driver loaded, a double-buffered 32-bit
// context with a 16-bit depth buffer made current. `context` is null when any step failed.
struct Session {
    HDC dc = nullptr;
    HGLRC context = nullptr;
    // What was live just before the context was created: heap bytes, page-allocator regions.
    std::size_t heapBeforeContext = 0;
    unsigned pageRegionsBeforeContext = 0;
};
Session open(const char* board, int width = 320, int height = 240);
void close(Session& session);

// Positions, colours and unit normals of a strip across the window.
struct StripInput {
    int vertices = 0;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> colours;    // r, g, b per vertex
    std::vector<float> normals;    // unit normals
};
StripInput makeStrip(int vertices);

// The projection every strip is drawn under, and the window mapping it gives on a 320 x 240
// window, column-major.
void setOrthoProjection();
extern const float windowMatrix[16];

// One directional light along +z and the front material the floors light with.
struct LightModel {
    float diffuse = 0.8f, ambient = 0.2f, specular = 0.5f;
};
void setLight();

// The words the board was handed while `work` ran, in discard mode.
uint64_t wordsSentBy(const std::function<void()>& work);

// Nanoseconds per unit of `draw` run `rounds` times in discard mode, up to the end of glFinish.
double nsPerUnit(int rounds, double unitsPerRound, const std::function<void()>& draw);

// Seconds of this thread's processor time that `work` took. The driver and the simulated board
// both run on the calling thread, and a loaded machine stretches wall-clock time with whatever
// else it runs, not this thread's time.
double threadSeconds();
template <typename Work>
double secondsOf(Work&& work)
{
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

// Runs the workload and its reference alternately, `repetitions` times each, and gives the median
// of each: both see the same load on the machine. Each call returns its time per unit.
struct Medians {
    double workload = 0;
    double reference = 0;
};
Medians interleaved(int repetitions, const std::function<double()>& workload,
                    const std::function<double()>& reference);

// One line: time per unit, the reference's, the ratio and the target, MISSED when the ratio is
// above the target. Returns whether the target holds.
bool report(const char* workload, const char* unit, const Medians& m, const char* reference,
            double target);
// A workload that could not run says why in its line.
void reportSkipped(const char* workload, const char* why);

// Floors: the plainest loops that read the same input, do the arithmetic the words need and store
// as many words per vertex as the driver sent. Each returns nanoseconds per vertex over `rounds`.
// Window position and colour (lit by the one light when `lit`).
double floorStrip(const StripInput& in, bool lit, int wordsPerVertex, int rounds);
// The coprocessor's input: two calls per vertex through pointers, the normal's words, then the
// vertex's.
double floorTwoCalls(const StripInput& in, int wordsPerVertex, int rounds);
// An image of RGBA bytes `width` pixels wide stored as one word per pixel, row by row, each row
// after a header word. Nanoseconds per image.
double floorImage(const std::vector<uint8_t>& rgba, int width, int rounds);

// Repetitions of each workload pair: the machine is shared, so the median of several.
constexpr int repetitions = 11;

}  // namespace bench

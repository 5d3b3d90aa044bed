/*
 * Brings up a named board with a window and context, builds strip data, and times GL work against
 * plain loops that store a similar amount of data. A benchmark opens a session, sets its state,
 * may count words with wordsSentBy to size a floor, passes two timings to interleaved, prints the
 * medians with report, and closes the session. The board's discard mode is shared state: nsPerUnit
 * switches it on and leaves it on, wordsSentBy restores what it found, and close switches it off.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "kit/example.h"
#include "os/leaks.h"

namespace bench {

// The translation sits in elements 12 to 14. For example, x = -0.95 maps to 160 * -0.95 + 160 = 8,
// and y = 0.2 to 120 * 0.2 + 120 = 144.
const float windowMatrix[16] = {160, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0.5f, 0, 160, 120, 0.5f, 1};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Each step runs only if the one before it succeeded, so callers need to test just the context.
// After a failure the session must still go to close, which calls exampleFinish.
Session open(const char* board, int width, int height)
{
    char program[] = "bench";
    char boardOption[] = "--board";
    // argv takes writable strings, so the name is copied; the + 1 carries its terminator.
    std::vector<char> boardName(board, board + std::strlen(board) + 1);
    char* argv[] = {program, boardOption, boardName.data(), nullptr};
    Session s;
    s.dc = exampleStart(3, argv, width, height);
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.size = sizeof wanted;
    wanted.version = 1;
    wanted.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.colorBits = 32;
    wanted.depthBits = 16;
    const int format = s.dc ? ChoosePixelFormat(s.dc, &wanted) : 0;
    const bool formatSet = format && wglSetPixelFormat(s.dc, format, &wanted);
    // Taken after the pixel format is set and just before wglCreateContext, so that a later
    // difference leaves out what the window and format hold.
    const SimResourceCounts live = simLiveResources();
    s.heapBeforeContext = live.heapBytes;
    s.pageRegionsBeforeContext = live.pageBlocks;
    s.context = formatSet ? wglCreateContext(s.dc) : nullptr;
    // A context that cannot be made current is deleted here, which keeps a non-null context
    // equivalent to a current one.
    if (s.context && !wglMakeCurrent(s.dc, s.context)) {
        wglDeleteContext(s.context);
        s.context = nullptr;
    }
    return s;
}

void close(Session& s)
{
    boardSetDiscard(false);
    if (s.context) {
        // The context is released from the thread before it is deleted.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(s.context);
    }
    s.context = nullptr;
    exampleFinish();
}

// Needs at least 2 vertices for a non-empty strip, since x divides by vertices / 2. With 1,000, i
// / 2 runs from 0 to 499 over 500, so x goes from -0.95 to about 0.946.
StripInput makeStrip(int vertices)
{
    StripInput in;
    in.vertices = vertices;
    in.positions.reserve(size_t(vertices) * 3);
    in.colours.reserve(size_t(vertices) * 3);
    in.normals.reserve(size_t(vertices) * 3);
    for (int i = 0; i < vertices; ++i) {
        // Each pair of vertices shares its x.
        // NOLINTNEXTLINE(bugprone-integer-division)
        const float x = -0.95f + 1.9f * float(i / 2) / float(vertices / 2);
        const float y = (i & 1) ? 0.2f : -0.2f;
        in.positions.insert(in.positions.end(), {x, y, float(i % 3) * 0.1f});
        in.colours.insert(in.colours.end(), {float(i % 7) / 7, float(i % 5) / 5, 0.5f});
        // The angle stays between 0 and 0.5 radians, so (sin, 0, cos) has unit length and its z is
        // at least about 0.88, facing the light.
        const float a = float(i % 11) * 0.05f;
        in.normals.insert(in.normals.end(), {std::sin(a), 0.0f, std::cos(a)});
    }
    return in;
}

void setOrthoProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setLight()
{
    const LightModel l;
    const float diffuse[4] = {l.diffuse, l.diffuse, l.diffuse, 1};
    const float ambient[4] = {l.ambient, l.ambient, l.ambient, 1};
    const float specular[4] = {l.specular, l.specular, l.specular, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    // An exponent of 2 makes the specular term a plain square, which floorStrip computes as d * d.
    // Light 0 keeps its GL defaults: directional along +z, with white diffuse and specular.
    glMaterialf(GL_FRONT, GL_SHININESS, 2);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

uint64_t wordsSentBy(const std::function<void()>& work)
{
    // Pushes out commands queued earlier, which would otherwise be counted as part of this work.
    // The glFinish after the work does the same for its own words before the counter is read.
    glFinish();
    const bool was = boardDiscarding();
    boardSetDiscard(true);
    const uint64_t before = boardDiscardedWords();
    work();
    glFinish();
    const uint64_t words = boardDiscardedWords() - before;
    boardSetDiscard(was);
    return words;
}

// Time of 0.004 s for 200 rounds of 1,000 units gives 4,000,000 / 200,000 = 20 ns. The first
// glFinish keeps earlier commands out of the time; the one inside charges the draws for their own
// flush.
double nsPerUnit(int rounds, double unitsPerRound, const std::function<void()>& draw)
{
    glFinish();
    boardSetDiscard(true);
    const double seconds = secondsOf([&] {
        for (int r = 0; r < rounds; ++r)
            draw();
        glFinish();
    });
    return seconds * 1e9 / (double(rounds) * unitsPerRound);
}

namespace {

// Sorts its own copy. An even count averages the two middle values, and an empty one gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Medians interleaved(int reps, const std::function<double()>& workload,
                    const std::function<double()>& reference)
{
    std::vector<double> w, r;
    for (int i = 0; i < reps; ++i) {
        w.push_back(workload());
        r.push_back(reference());
    }
    return {median(w), median(r)};
}

bool report(const char* workload, const char* unit, const Medians& m, const char* reference,
            double target)
{
    const double ratio = m.reference > 0 ? m.workload / m.reference : 0;
    // A zero median on either side counts as missed, so a workload that returned 0 because it
    // could not draw does not pass with a ratio of 0.
    const bool held = m.reference > 0 && m.workload > 0 && ratio <= target;
    std::printf("%-58s %10.3f %s  %s %10.3f %s  ratio %7.3f  target %5.2f x%s\n", workload,
                m.workload, unit, reference, m.reference, unit, ratio, target,
                held ? "" : "  MISSED");
    std::fflush(stdout);
    return held;
}

void reportSkipped(const char* workload, const char* why)
{
    std::printf("%-58s not measured: %s  MISSED\n", workload, why);
    std::fflush(stdout);
}

namespace {

// Stores `count` words: the values first, then zero words for whatever else the vertex's packet
// holds.
inline uint32_t* storeWords(uint32_t* w, const float* values, int valueCount, int count)
{
    // With 8 values, a count of 6 drops the last two and a count of 10 appends two zero words.
    const int copied = count < valueCount ? count : valueCount;
    std::memcpy(w, values, size_t(copied) * sizeof(float));
    for (int k = copied; k < count; ++k)
        w[k] = 0;
    return w + count;
}

}  // namespace

double floorStrip(const StripInput& in, bool lit, int wordsPerVertex, int rounds)
{
    const float* m = windowMatrix;
    const LightModel l;
    std::vector<uint32_t> out(size_t(in.vertices) * wordsPerVertex + 16);
    const double seconds = secondsOf([&] {
        for (int r = 0; r < rounds; ++r) {
            // Every round rewrites the same buffer from its start, so its size depends on the
            // vertices and not on the rounds.
            uint32_t* w = out.data();
            for (int i = 0; i < in.vertices; ++i) {
                const float* p = &in.positions[3 * size_t(i)];
                float values[8] = {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
                                   m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                                   m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14],
                                   0.0f,
                                   0.0f,
                                   0.0f,
                                   1.0f,
                                   1.0f};
                if (lit) {
                    // The light and the half vector both lie along +z.
                    const float d = in.normals[3 * size_t(i) + 2];
                    // With d = 0.5 this is 0.2 + 0.4 + 0.125 = 0.725. With d = 1 it is 1.5, which
                    // the next step clamps to 1.
                    const float c =
                        d > 0 ? l.ambient + d * l.diffuse + d * d * l.specular : l.ambient;
                    values[3] = values[4] = values[5] = std::min(c, 1.0f);
                } else {
                    std::memcpy(&values[3], &in.colours[3 * size_t(i)], 3 * sizeof(float));
                }
                w = storeWords(w, values, 8, wordsPerVertex);
            }
            // Nothing reads the buffer afterwards, so these two keep the compiler from removing
            // the stores.
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    });
    return seconds * 1e9 / (double(rounds) * in.vertices);
}

namespace {

// Write position shared by the two store functions, each of which advances it by its own word
// count.
struct CallCursor {
    uint32_t* at;
    int normalWords;
    int vertexWords;
};

void storeNormal(CallCursor* c, const float* n) { c->at = storeWords(c->at, n, 3, c->normalWords); }

void storeVertex(CallCursor* c, const float* v) { c->at = storeWords(c->at, v, 3, c->vertexWords); }

}  // namespace

double floorTwoCalls(const StripInput& in, int wordsPerVertex, int rounds)
{
    // Through volatile pointers, so that the calls stay calls.
    void (*volatile normal)(CallCursor*, const float*) = storeNormal;
    void (*volatile vertex)(CallCursor*, const float*) = storeVertex;
    std::vector<uint32_t> out(size_t(in.vertices) * wordsPerVertex + 16);
    // An odd count gives the extra word to the vertex: 7 splits into 3 and 4, and 1 into 0 and 1.
    const int normalWords = wordsPerVertex / 2;
    const double seconds = secondsOf([&] {
        for (int r = 0; r < rounds; ++r) {
            CallCursor c{out.data(), normalWords, wordsPerVertex - normalWords};
            for (int i = 0; i < in.vertices; ++i) {
                normal(&c, &in.normals[3 * size_t(i)]);
                vertex(&c, &in.positions[3 * size_t(i)]);
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    });
    return seconds * 1e9 / (double(rounds) * in.vertices);
}

double floorImage(const std::vector<uint8_t>& rgba, int width, int rounds)
{
    // The chips take a pixel of RGBA bytes as the little-endian word of those bytes, so each row
    // is a header word and a copy of the row.
    const size_t rows = rgba.size() / 4 / size_t(width);
    // One extra word per row holds the header: a 256 x 256 image takes 256 * 257 = 65,792 words.
    std::vector<uint32_t> out(rows * (size_t(width) + 1));
    const double seconds = secondsOf([&] {
        for (int r = 0; r < rounds; ++r) {
            uint32_t* w = out.data();
            for (size_t y = 0; y < rows; ++y) {
                *w++ = uint32_t(y);
                std::memcpy(w, &rgba[y * size_t(width) * 4], size_t(width) * 4);
                w += width;
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    });
    return seconds * 1e9 / rounds;
}

}  // namespace bench

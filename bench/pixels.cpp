// A 256 x 256 image of RGBA bytes given to glTexImage2D and to glDrawPixels on a set-up engine
// board in discard mode, each against the floor that stores the same bytes as one word a pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/bench_support.h"

namespace {

constexpr int side = 256;
constexpr int rounds = 20;

std::vector<uint8_t> makeImage()
{
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7 + i / 1024);
    return rgba;
}

void againstFloor(benchmark::State& state, const char* what, bool texture)
{
    for ([[maybe_unused]] auto _ : state) {
        bench::Session s = bench::open("K2+setup", side, side);
        const std::vector<uint8_t> image = makeImage();
        if (!s.context) {
            bench::reportSkipped(what, "no context on the window");
            bench::close(s);
            continue;
        }
        bench::setOrthoProjection();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        std::function<void()> give;
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, 1);
            give = [&] {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             image.data());
            };
        } else {
            glRasterPos2f(-1, -1);
            give = [&] { glDrawPixels(side, side, GL_RGBA, GL_UNSIGNED_BYTE, image.data()); };
        }
        give();
        glFinish();
        if (glGetError() != GL_NO_ERROR) {
            bench::reportSkipped(what, "the call failed");
            bench::close(s);
            continue;
        }
        state.counters["words/image"] = double(bench::wordsSentBy(give));
        // Microseconds per image: a thousandth of an image as the unit of nsPerUnit.
        const bench::Medians m = bench::interleaved(
            bench::repetitions, [&] { return bench::nsPerUnit(rounds, 1000, give); },
            [&] { return bench::floorImage(image, side, rounds) / 1000; });
        bench::report(what, "us/image", m, "floor", 3);
        if (texture)
            glDeleteTextures(1, std::vector<GLuint>{1}.data());
        bench::close(s);
    }
}

void TexImage256(benchmark::State& state)
{
    againstFloor(state, "glTexImage2D, 256 x 256 RGBA bytes", true);
}
BENCHMARK(TexImage256)->Iterations(1)->Unit(benchmark::kMillisecond);

void DrawPixels256(benchmark::State& state)
{
    againstFloor(state, "glDrawPixels, 256 x 256 RGBA bytes", false);
}
BENCHMARK(DrawPixels256)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The machine behind the example programs: configuration, board, driver, and the picture.
#include "example.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "client/client.h"
#include "kernel/kernel.h"
#include "os/driver_module.h"
#include "os/machine.h"
#include "os/windows.h"
#include "png_file.h"

namespace {

// Sets up a simulated machine for one example program and at the end turns the board's front
// buffer into a picture file. exampleStart fills this one shared state from the options,
// configures the machine, selects the board and loads the driver, in that order. exampleFinish
// reads the state back, so it belongs after exampleStart. The loaded flag keeps it from unloading
// a driver that did not load.
struct ExampleState {
    std::string driver = QUIRNDAL_DRIVER_FILE;
    std::string png;
    int width = 0;
    int height = 0;
    bool loaded = false;
};

ExampleState example;

std::string absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist; the path is then shown as it was given.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

HDC exampleStart(int argc, char** argv, int width, int height)
{
    // Nothing has chosen a board yet, so this is the machine's default one.
    std::string board = boardSelected().name;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // An option counts only with a value after it, so a trailing --png is refused as unknown.
        if (i + 1 < argc && (option == "--board" || option == "--dll" || option == "--png")) {
            std::string value = argv[++i];
            (option == "--board" ? board
             : option == "--dll" ? example.driver
                                 : example.png) = value;
        } else {
            std::fprintf(stderr, "%s: unknown option %s (--board NAME, --dll PATH, --png PATH)\n",
                         argv[0], option.c_str());
            return nullptr;
        }
    }

    MachineConfig config;
    config.platform = SimPlatform::Nt1381;
    config.windows.at(0).clientWidth = width;
    config.windows.at(0).clientHeight = height;
    simConfigureMachine(config);

    std::string error;
    if (!simSelectBoard(board, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    boardSetSurfaceSize(width, height);
    simClientRegister();
    example.width = width;
    example.height = height;

    example.loaded = simLoadDriver(example.driver.c_str());
    if (!example.loaded) {
        std::fprintf(stderr, "the driver %s did not load\n", example.driver.c_str());
        return nullptr;
    }
    return simWindowDC(0);
}

int exampleFinish(void)
{
    int status = 0;
    std::printf("driver:  %s\n", absolute(example.driver).c_str());
    if (!example.png.empty()) {
        // The board counts rows from the bottom; the file from the top.
        std::vector<unsigned char> rgba(std::size_t(example.width) * example.height * 4);
        for (int y = 0; y < example.height; ++y) {
            for (int x = 0; x < example.width; ++x) {
                // With a height of 240, y = 0 reads board row 239, the top of the picture, and y =
                // 239 reads row 0.
                BoardColor c = boardPixel(BoardBuffer::Front, x, example.height - 1 - y);
                unsigned char* p = &rgba[(std::size_t(y) * example.width + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                // The picture is opaque, whatever alpha the board holds.
                p[3] = 255;
            }
        }
        if (exampleWritePng(example.png.c_str(), example.width, example.height, rgba.data())) {
            std::printf("picture: %s\n", absolute(example.png).c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", example.png.c_str());
            status = 1;
        }
    }
    if (example.loaded)
        simUnloadDriver();
    // Cleared so that a second call does not unload again.
    example.loaded = false;
    return status;
}

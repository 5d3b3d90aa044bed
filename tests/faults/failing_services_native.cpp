// One scene that reaches every part of the driver (contexts, state, lighting and fog, the
// set-up engine or the coprocessor, lists, textures, pixel rectangles, bitmaps and the
// accumulation buffer), run once for every allocation and every escape it makes, with that one
// call failing. Each run must end in one of the ways an application can see: the load or a wgl
// call refused with a reason code, a GL error, or the same picture as the run with no failure.
// Nothing may crash, and everything the driver took must be back once it is unloaded.
//
// Each run is a process of its own, so that a crash is seen as such and each run starts from a
// freshly loaded driver.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "os/driver_module.h"
#include "os/files.h"
#include "os/leaks.h"
#include "platform/win32_kernel.h"

namespace {

// How a run ended, as its process exit status.
enum Outcome : int {
    SamePicture = 20,
    GLError = 21,
    ReasonCode = 22,
    LoadRefused = 23,
    // A lost frame with no error, and the next one whole (see runScene).
    FrameLost = 25,
    // The accumulation buffer that cannot be had ends the process by design, with its line in
    // the log.
    StoppedByDesign = 24,
    // Faults.
    OtherPicture = 30,
    FailureWithoutReason = 31,
    ResourcesLeft = 32,
};

constexpr int width = 32;
constexpr int height = 32;

struct Picture {
    std::vector<uint32_t> front;
    std::vector<uint8_t> read;
    bool operator==(const Picture&) const = default;
};

struct Counts {
    unsigned allocations = 0;
    unsigned escapes = 0;
};

void drawScene(Picture& picture)
{
    picture = {};
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
            GL_ACCUM_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -2);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

    // A texture of 8 x 8 texels.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    uint8_t texels[8 * 8 * 4];
    for (int i = 0; i < 8 * 8; ++i) {
        const bool odd = ((i % 8) + (i / 8)) % 2 != 0;
        texels[4 * i + 0] = odd ? 255 : 32;
        texels[4 * i + 1] = odd ? 128 : 64;
        texels[4 * i + 2] = 16;
        texels[4 * i + 3] = 255;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    // A list that draws a lit, fogged, textured quad.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_FOG);
    glFogf(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 4.0f);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(-0.8f, -0.8f, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0.8f, -0.8f, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0.8f, 0.8f, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-0.8f, 0.8f, 0);
    glEnd();
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEndList();
    glCallList(list);

    // A blended, smooth triangle strip from arrays, lines and points.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float vertices[] = {-0.9f, -0.5f, 0.5f, -0.9f, 0.5f, 0.5f,
                              0.9f,  -0.5f, 0.5f, 0.9f,  0.5f, 0.5f};
    const float colours[] = {1, 0, 0, 0.5f, 0, 1, 0, 0.5f, 0, 0, 1, 0.5f, 1, 1, 0, 0.5f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_FLOAT, 0, colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex3f(-1, -1, 0.9f);
    glVertex3f(1, 1, 0.9f);
    glEnd();
    glPointSize(3);
    glBegin(GL_POINTS);
    glVertex3f(0.5f, -0.5f, 0.9f);
    glEnd();

    // A bitmap and a pixel rectangle.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const uint8_t bits[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(2, 2);
    glBitmap(8, 8, 0, 0, 8, 0, bits);
    glRasterPos2i(20, 20);
    glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    // The accumulation buffer: half of the picture, added back twice.
    glAccum(GL_LOAD, 0.5f);
    glAccum(GL_ACCUM, 0.5f);
    glAccum(GL_RETURN, 1.0f);

    picture.read.assign(width * height * 4, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.read.data());
    SwapBuffers(app().dc);
    glFinish();
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
}

// The scene, then the front buffer.
void drawFrame(Picture& picture)
{
    drawScene(picture);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.front.push_back(boardPixelWord(BoardBuffer::Front, x, y));
        }
    }
}

AppSetup sceneMachine(const char* board, SimService service, unsigned nth)
{
    AppSetup s;
    s.board = board;
    s.width = width;
    s.height = height;
    s.pixelFormat.accumBits = 64;
    s.load = false;
    s.current = false;
    s.machine = [service, nth](MachineConfig& config) {
        if (nth != 0) {
            config.failures.push_back({service, nth, 1});
        }
    };
    return s;
}

bool hasReasonCode() { return (GetLastError() & 0xFFFFFF00u) == systemError(0); }

// A run of the scene with the nth call of the service failing (0: none). Returns the outcome;
// the picture and the call counts are filled in when the scene was drawn.
Outcome runScene(const char* board, SimService service, unsigned nth, const Picture* reference,
                 Picture& picture, Counts& counts)
{
    const App a = start(sceneMachine(board, service, nth));
    const SimResourceCounts before = simLiveResources();
    // What the driver keeps for the life of the process (its mutex and thread slots) stays;
    // everything else it took must be back.
    const auto allBack = [&before] {
        const SimResourceCounts now = simLiveResources();
        return now.heapBlocks == before.heapBlocks && now.pageBlocks == before.pageBlocks &&
               now.views == before.views && now.registryKeys == before.registryKeys &&
               now.deviceContexts == before.deviceContexts && now.libraries == before.libraries &&
               now.hooks == before.hooks && simBadReleases() == 0;
    };
    if (!simLoadDriver(QUIRNDAL_DRIVER_FILE)) {
        return allBack() ? LoadRefused : ResourcesLeft;
    }
    Outcome outcome = SamePicture;
    const PIXELFORMATDESCRIPTOR wanted =
        simMakePixelFormat(sceneMachine(board, service, 0).pixelFormat);
    const int format = simFindPixelFormat(sceneMachine(board, service, 0).pixelFormat);
    HGLRC context = nullptr;
    // The first of the three steps that fails ends the set-up, and must say why.
    if (!wglSetPixelFormat(a.dc, format, &wanted) ||
        (context = wglCreateContext(a.dc)) == nullptr || !wglMakeCurrent(a.dc, context)) {
        outcome = hasReasonCode() ? ReasonCode : FailureWithoutReason;
    } else {
        drawFrame(picture);
        const bool error = glGetError() != GL_NO_ERROR;
        if (service == SimService::ExtEscape && reference != nullptr &&
            (error || !(picture == *reference))) {
            // A refused submit loses that frame's work and says so; a refused read-back loses
            // what it read, and GL has no error to tell of it. Either way the driver must carry
            // on, so that the next frame is whole again.
            Picture next;
            drawFrame(next);
            if (glGetError() != GL_NO_ERROR || !(next == *reference))
                outcome = OtherPicture;
            else
                outcome = error ? GLError : FrameLost;
        } else if (error) {
            outcome = GLError;
        } else if (reference != nullptr && !(picture == *reference)) {
            outcome = OtherPicture;
        }
    }
    counts.allocations = simCallCount(SimService::Allocation);
    counts.escapes = simCallCount(SimService::ExtEscape);
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC c : simClientContexts()) {
        wglDeleteContext(c);
    }
    simUnloadDriver();
    if (!allBack()) {
        const SimResourceCounts now = simLiveResources();
        std::fprintf(stderr,
                     "left: heap %u -> %u, pages %u -> %u, views %u -> %u, keys %u -> %u, DCs %u "
                     "-> %u, libraries %u -> %u, hooks %u -> %u, bad releases %u\n",
                     before.heapBlocks, now.heapBlocks, before.pageBlocks, now.pageBlocks,
                     before.views, now.views, before.registryKeys, now.registryKeys,
                     before.deviceContexts, now.deviceContexts, before.libraries, now.libraries,
                     before.hooks, now.hooks, simBadReleases());
        return ResourcesLeft;
    }
    return outcome;
}

// The by-design stop of the accumulation buffer ends the process through abort(); its log line
// tells it from any other abort.
void onAbort(int)
{
    if (errorLog().find("OGL ERR:out of memory.") != std::string::npos) {
        _exit(StoppedByDesign);
    }
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

struct ChildResult {
    int status = 0;  // as waitpid gives it
    Picture picture;
    Counts counts;
};

// Runs the scene in a child process; the reference run sends its picture and counts back.
ChildResult runInChild(const char* board, SimService service, unsigned nth,
                       const Picture* reference)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        signal(SIGABRT, &onAbort);
        Picture picture;
        Counts counts;
        const Outcome outcome = runScene(board, service, nth, reference, picture, counts);
        const size_t frontWords = picture.front.size(), readBytes = picture.read.size();
        [[maybe_unused]] ssize_t w = write(pipeEnds[1], &counts, sizeof counts);
        w = write(pipeEnds[1], &frontWords, sizeof frontWords);
        w = write(pipeEnds[1], picture.front.data(), frontWords * sizeof(uint32_t));
        w = write(pipeEnds[1], &readBytes, sizeof readBytes);
        w = write(pipeEnds[1], picture.read.data(), readBytes);
        close(pipeEnds[1]);
        _exit(outcome);
    }
    close(pipeEnds[1]);
    ChildResult result;
    const auto readAll = [&](void* to, size_t bytes) {
        auto* p = static_cast<char*>(to);
        while (bytes > 0) {
            const ssize_t got = read(pipeEnds[0], p, bytes);
            if (got <= 0) {
                return false;
            }
            p += got;
            bytes -= size_t(got);
        }
        return true;
    };
    size_t n = 0;
    if (readAll(&result.counts, sizeof result.counts) && readAll(&n, sizeof n)) {
        result.picture.front.resize(n);
        if (readAll(result.picture.front.data(), n * sizeof(uint32_t)) && readAll(&n, sizeof n)) {
            result.picture.read.resize(n);
            readAll(result.picture.read.data(), n);
        }
    }
    close(pipeEnds[0]);
    waitpid(child, &result.status, 0);
    return result;
}

std::string describe(int status)
{
    if (WIFSIGNALED(status)) {
        return "crashed with signal " + std::to_string(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
    case OtherPicture:
        return "drew another picture with no error, or did not draw the next frame whole";
    case FailureWithoutReason:
        return "refused a wgl call with no reason code";
    case ResourcesLeft:
        return "left resources behind";
    default:
        return "exit status " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
    }
}

bool acceptable(int status)
{
    if (!WIFEXITED(status)) {
        return false;
    }
    const int code = WEXITSTATUS(status);
    return code == SamePicture || code == GLError || code == ReasonCode || code == LoadRefused ||
           code == FrameLost || code == StoppedByDesign;
}

void failEachCall(const char* board, SimService service, unsigned Counts::*count)
{
    const ChildResult reference = runInChild(board, service, 0, nullptr);
    ASSERT_TRUE(WIFEXITED(reference.status) && WEXITSTATUS(reference.status) == SamePicture)
        << "the scene with no failure " << describe(reference.status);
    const unsigned calls = reference.counts.*count;
    ASSERT_GT(calls, 0u);
    unsigned bad = 0;
    for (unsigned nth = 1; nth <= calls; ++nth) {
        const ChildResult r = runInChild(board, service, nth, &reference.picture);
        if (!acceptable(r.status)) {
            ADD_FAILURE() << simServiceName(service) << " call " << nth << " of " << calls
                          << " failing: the run " << describe(r.status);
            if (++bad == 5) {
                break;
            }
        }
    }
}

struct Road {
    const char* board;
    SimService service;
    unsigned Counts::*count;
};

class FailingServices : public testing::TestWithParam<Road> {};

TEST_P(FailingServices, EachCallFailingEndsInAnErrorOrTheSamePicture)
{
    failEachCall(GetParam().board, GetParam().service, GetParam().count);
}

// The host road with the set-up engine, and the coprocessor road.
INSTANTIATE_TEST_SUITE_P(
    Roads, FailingServices,
    testing::Values(Road{"K2+setup", SimService::Allocation, &Counts::allocations},
                    Road{"K2+setup", SimService::ExtEscape, &Counts::escapes},
                    Road{"K3+orbex", SimService::Allocation, &Counts::allocations},
                    Road{"K3+orbex", SimService::ExtEscape, &Counts::escapes}),
    [](const testing::TestParamInfo<Road>& info) {
        std::string name = testNameOf(info.param.board);
        return name +
               (info.param.service == SimService::Allocation ? "_EachAllocation" : "_EachEscape");
    });

}  // namespace

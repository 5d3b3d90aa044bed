// Four threads whose contexts share one list and texture space draw, compile, call and delete
// lists and textures at once, while their contexts are made and deleted again. This program is
// built under ThreadSanitizer, driver and machine included, so that any data race between the
// threads is reported; the test itself checks that the work comes out as GL says.
#include <mutex>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

// What went wrong on the threads, reported by the main thread afterwards.
struct Faults {
    std::mutex lock;
    std::vector<std::string> notes;

    void note(int thread, int round, const std::string& what)
    {
        std::lock_guard guard(lock);
        notes.push_back("thread " + std::to_string(thread) + ", round " + std::to_string(round) +
                        ": " + what);
    }
};

constexpr int threadCount = 4;
constexpr int rounds = 12;

// The texture that the lists other threads call bind. It lives in the shared space for the
// whole test: a texture that its own thread is deleting at that moment is refused by a bind in
// another context, so binding one from there could fail or not as the threads happen to run.
constexpr GLuint commonTexture = 1000;

// One thread's work: in each round a context of its own that shares the space of `shared`,
// lists of its own and texture names of its own, the lists of the other threads called (which
// may be there or already deleted), then everything deleted again. The first two lists, which
// the other threads call, bind the common texture; the third, which only this thread calls,
// binds one of its own.
void threadBody(HDC dc, HGLRC shared, int index, Faults& faults)
{
    const GLuint ownBase = 1 + 100 * index;
    for (int round = 0; round < rounds; ++round) {
        HGLRC context = wglCreateContext(dc);
        if (context == nullptr || !wglShareLists(shared, context) || !wglMakeCurrent(dc, context)) {
            faults.note(index, round,
                        "no current context of its own, error " + std::to_string(GetLastError()));
            if (context != nullptr) {
                wglDeleteContext(context);
            }
            continue;
        }
        GLuint textures[2] = {};
        glGenTextures(2, textures);
        const uint8_t texels[4 * 4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255};
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

        for (GLuint l = 0; l < 3; ++l) {
            glNewList(ownBase + l, GL_COMPILE);
            glBindTexture(GL_TEXTURE_2D, l < 2 ? commonTexture : textures[0]);
            glEnable(GL_TEXTURE_2D);
            glBegin(GL_TRIANGLES);
            glTexCoord2f(0, 0);
            glVertex2f(-1, -1);
            glTexCoord2f(1, 0);
            glVertex2f(1, -1);
            glTexCoord2f(0, 1);
            glVertex2f(-1, float(l) / 3);
            glEnd();
            glDisable(GL_TEXTURE_2D);
            glEndList();
        }
        if (glIsList(ownBase) != GL_TRUE || glIsTexture(textures[0]) != GL_TRUE) {
            faults.note(index, round, "its new list or texture is not there");
        }
        for (int other = 0; other < threadCount; ++other) {
            glCallList(1 + 100 * other);
            glCallList(2 + 100 * other);
        }
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glCallList(ownBase + 2);
        glFinish();
        glDeleteLists(ownBase, 3);
        glDeleteTextures(2, textures);
        // The texture names are free again, and another thread may have them already.
        if (glIsList(ownBase) != GL_FALSE) {
            faults.note(index, round, "its deleted list is still there");
        }
        if (GLenum e = glGetError(); e != GL_NO_ERROR) {
            faults.note(index, round, "GL error " + std::to_string(e));
        }
        wglMakeCurrent(nullptr, nullptr);
        if (!wglDeleteContext(context)) {
            faults.note(index, round, "its context is not deleted");
        }
    }
}

class SharingThreads : public GLTest {};

TEST_F(SharingThreads, ListsAndTexturesComeAndGoOnFourThreadsAtOnce)
{
    // The context that holds the shared space stays; it has a list of its own all along.
    glNewList(1000, GL_COMPILE);
    glColor3f(0, 1, 0);
    glEndList();
    const uint8_t texel[4] = {0, 0, 255, 255};
    glBindTexture(GL_TEXTURE_2D, commonTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    wglMakeCurrent(nullptr, nullptr);

    Faults faults;
    std::vector<SimThread*> threads;
    threads.reserve(threadCount);
    for (int i = 0; i < threadCount; ++i) {
        threads.push_back(
            simStartThread([i, &faults] { threadBody(app().dc, app().context, i, faults); }));
    }
    for (SimThread* t : threads) {
        simJoinThread(t);
    }
    for (const std::string& note : faults.notes) {
        ADD_FAILURE() << note;
    }

    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glIsList(1000), GL_TRUE);
    EXPECT_EQ(glIsTexture(commonTexture), GL_TRUE);
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(glIsList(1 + 100 * i), GL_FALSE) << "thread " << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

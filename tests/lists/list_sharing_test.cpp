// Contexts that share their display lists and texture objects through wglShareLists: what one
// makes the other sees, a shared space outlives every context but the last, and sharing refuses
// a context that holds names of its own.
#include <functional>

#include "kit/kit.h"
#include "os/leaks.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

class Sharing : public EveryBoard {
protected:
    // A second context on the application's window, sharing the first one's names.
    HGLRC sharedContext()
    {
        const HGLRC second = createContext();
        EXPECT_NE(second, nullptr);
        EXPECT_TRUE(wglShareLists(app().context, second));
        return second;
    }
};

TEST_P(Sharing, ListsAndTexturesOfOneContextAreTheOthersToo)
{
    const HGLRC second = sharedContext();
    glNewList(5, GL_COMPILE);
    glEndList();
    glBindTexture(GL_TEXTURE_2D, 9);
    ASSERT_EQ(glGetError(), GL_NO_ERROR);

    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glIsList(5), GL_TRUE);
    glCallList(5);
    EXPECT_EQ(glIsTexture(9), GL_TRUE);
    EXPECT_EQ(glGenLists(1), 6u);
    glNewList(7, GL_COMPILE);
    glEndList();
    glBindTexture(GL_TEXTURE_2D, 9);
    glBindTexture(GL_TEXTURE_1D, 9);  // the object is a 2D one in both contexts
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);

    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glIsList(6), GL_TRUE);
    EXPECT_EQ(glIsList(7), GL_TRUE);
    glDeleteLists(5, 1);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glIsList(5), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The context that made the names goes first; the other keeps them. The last one frees them,
// which stop()'s leak check sees.
TEST_P(Sharing, TheSpaceLivesUntilItsLastContextIsDeleted)
{
    const HGLRC second = sharedContext();
    glNewList(3, GL_COMPILE_AND_EXECUTE);
    glEndList();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);

    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    ASSERT_TRUE(wglDeleteContext(app().context));
    EXPECT_EQ(glIsList(3), GL_TRUE);
    glCallList(3);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_P(Sharing, AContextHoldingAListNameIsRefused)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glGenLists(1), 1u);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    SetLastError(0);
    EXPECT_FALSE(wglShareLists(app().context, second));
    EXPECT_EQ(GetLastError(), systemError(34));
    // It keeps its own names, and the first context never saw them.
    EXPECT_EQ(glIsList(1), GL_FALSE);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glIsList(1), GL_TRUE);
}

TEST_P(Sharing, AContextHoldingATextureNameIsRefused)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glBindTexture(GL_TEXTURE_2D, 4);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    SetLastError(0);
    EXPECT_FALSE(wglShareLists(app().context, second));
    EXPECT_EQ(GetLastError(), systemError(34));
}

// A context that was made current has at most its own line texture, which it gives up.
TEST_P(Sharing, AContextThatWasCurrentCanStillShare)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    glBindTexture(GL_TEXTURE_2D, 12);
    ASSERT_TRUE(wglShareLists(app().context, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glIsTexture(12), GL_TRUE);
    // The space holds a name now, so sharing into either context again is refused, and the
    // refusal leaves the space as it was.
    SetLastError(0);
    EXPECT_FALSE(wglShareLists(second, app().context));
    EXPECT_EQ(GetLastError(), systemError(34));
    EXPECT_EQ(glIsTexture(12), GL_TRUE);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glIsTexture(12), GL_TRUE);
}

// Three contexts on one space: each deletion gives up one reference only.
TEST_P(Sharing, ThreeContextsShareOneSpace)
{
    const HGLRC second = sharedContext();
    const HGLRC third = createContext();
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(wglShareLists(second, third));
    glNewList(1, GL_COMPILE);
    glEndList();
    ASSERT_TRUE(wglDeleteContext(second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, third));
    EXPECT_EQ(glIsList(1), GL_TRUE);
    ASSERT_TRUE(wglDeleteContext(app().context));
    EXPECT_EQ(glIsList(1), GL_TRUE);
}

INSTANTIATE_TEST_SUITE_P(Boards, Sharing, everyBoard(), boardTestName);

// A list compiled on one thread runs on another that shares it, while the first goes on
// compiling and deleting lists of its own.
TEST(SharingThreads, ListsAreMadeAndCalledOnTwoThreadsAtOnce)
{
    start();
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    glNewList(1, GL_COMPILE);
    glEndList();
    bool callsFailed = false;
    SimThread* other = simStartThread([&] {
        if (!wglMakeCurrent(app().dc, second)) {
            callsFailed = true;
            return;
        }
        for (int i = 0; i < 2000; ++i) {
            glCallList(1);
            glIsList(static_cast<GLuint>(100 + i % 200));
            glGenLists(0);
        }
        callsFailed = glGetError() != GL_NO_ERROR || glIsList(1) != GL_TRUE;
        wglMakeCurrent(nullptr, nullptr);
    });
    for (GLuint name = 100; name < 300; ++name) {
        glNewList(name, GL_COMPILE);
        glEndList();
        glDeleteLists(name - 1, 1);
    }
    simJoinThread(other);
    EXPECT_FALSE(callsFailed);
    EXPECT_EQ(glIsList(1), GL_TRUE);
    EXPECT_EQ(glIsList(299), GL_TRUE);
    stop();
}

// Sharing moves a space from the critical section to the process-wide mutex. A call that chose
// the critical section just before the move and takes it just after works under the mutex and
// releases what it took; another thread can then take the critical section.
class SharingSwitch : public GLTest {
protected:
    // Two new contexts, the giving one current.
    static void makeGivingAndTaking(HGLRC& giving, HGLRC& taking)
    {
        giving = createContext();
        taking = createContext();
        ASSERT_NE(giving, nullptr);
        ASSERT_NE(taking, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, giving));
    }

    // Runs the call in the giving context while wglShareLists(giving, taking) moves the space to
    // the mutex: the sharing succeeds, nothing is released that was not taken, the call raises no
    // error. The giving context is no longer current afterwards.
    static void runCaughtBySwitch(const char* name, HGLRC giving, HGLRC taking,
                                  const std::function<void()>& call)
    {
        bool shared = false;
        simBeforeNextCriticalSection([&] { shared = wglShareLists(giving, taking); });
        call();
        EXPECT_TRUE(shared) << name;
        ASSERT_EQ(simBadReleases(), 0u) << name;
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << name;
        ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    }

    // What the look finds on another thread with the taking context current; false when that
    // context cannot be made current there.
    static bool seenFrom(HGLRC taking, const std::function<bool()>& look)
    {
        bool seen = false;
        simRunOnThread([&] {
            if (!wglMakeCurrent(app().dc, taking))
                return;
            seen = look();
            wglMakeCurrent(nullptr, nullptr);
        });
        return seen;
    }
};

TEST_F(SharingSwitch, ACallCaughtByTheSwitchReleasesTheLockItTook)
{
    struct Case {
        const char* call;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"glIsList", [] { EXPECT_EQ(glIsList(1), GL_TRUE); }},
        {"glGenLists", [] { EXPECT_EQ(glGenLists(1), 2u); }},
        {"glCallList", [] { glCallList(1); }},
        {"glEndList", [] { glEndList(); }},
    };
    for (const Case& c : cases) {
        HGLRC giving = nullptr, taking = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeGivingAndTaking(giving, taking));
        glNewList(1, GL_COMPILE);
        glEndList();
        if (std::string(c.call) == "glEndList")
            glNewList(3, GL_COMPILE);
        ASSERT_NO_FATAL_FAILURE(runCaughtBySwitch(c.call, giving, taking, c.run));
        EXPECT_TRUE(seenFrom(taking, [] {
            const bool kept = glIsList(1) == GL_TRUE;
            glDeleteLists(1, 1);
            return kept && glIsList(1) == GL_FALSE;
        })) << c.call;
    }
}

// The same for the texture names: a call of the giving context that waits for the private lock
// while the space moves to the mutex takes the mutex and gives back only that.
TEST_F(SharingSwitch, ATextureCallCaughtByTheSwitchReleasesTheLockItTook)
{
    struct Case {
        const char* call;
        std::function<void()> run;
        bool oneRemains;  // texture 1 still has its object afterwards
    };
    const Case cases[] = {
        {"glIsTexture", [] { EXPECT_EQ(glIsTexture(1), GL_TRUE); }, true},
        {"glGenTextures",
         [] {
             GLuint name = 0;
             glGenTextures(1, &name);
             EXPECT_EQ(name, 2u);
         },
         true},
        {"glBindTexture",
         [] {
             glBindTexture(GL_TEXTURE_2D, 4);
             EXPECT_EQ(glIsTexture(4), GL_TRUE);
         },
         true},
        {"glDeleteTextures",
         [] {
             const GLuint one = 1;
             glDeleteTextures(1, &one);
             EXPECT_EQ(glIsTexture(1), GL_FALSE);
         },
         false},
    };
    for (const Case& c : cases) {
        HGLRC giving = nullptr, taking = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeGivingAndTaking(giving, taking));
        glBindTexture(GL_TEXTURE_2D, 1);
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_EQ(glGetError(), GL_NO_ERROR) << c.call;
        ASSERT_NO_FATAL_FAILURE(runCaughtBySwitch(c.call, giving, taking, c.run));
        EXPECT_TRUE(seenFrom(taking, [&c] {
            const bool kept = glIsTexture(1) == (c.oneRemains ? GL_TRUE : GL_FALSE);
            const GLuint one = 1;
            glDeleteTextures(1, &one);
            return kept && glIsTexture(1) == GL_FALSE;
        })) << c.call;
    }
}

}  // namespace

// The client library's wgl calls: one thread at a time per context, deleted and unknown contexts
// refused, and the "opengl32" module that the driver probes.
#include <atomic>

#include "kit/kit.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

TEST_F(GLTest, AContextIsCurrentOnOneThreadAtATime)
{
    const HGLRC context = app().context;
    ASSERT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), app().dc);

    // The calling thread still holds the context here, so the other thread's request has to fail.
    simRunOnThread([&] { EXPECT_FALSE(wglMakeCurrent(app().dc, context)); });

    // Null arguments release the context. The thread's client table goes with it, and the context
    // becomes free for another thread to take.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(simClientTable(), nullptr);
    simRunOnThread([&] {
        EXPECT_EQ(simClientTable(), nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context));
        EXPECT_EQ(wglGetCurrentContext(), context);
        EXPECT_NE(simClientTable(), nullptr);
        // The thread gives the context up before it ends, so that the first thread can take it
        // back below.
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    });
    EXPECT_TRUE(wglMakeCurrent(app().dc, context));
}

TEST_F(GLTest, OfTwoThreadsThatAskAtOnceOnlyOneGetsTheContext)
{
    const HGLRC context = app().context;
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // A race may come out right by luck, so it is run 20 times, with fresh counters each round.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ready = 0;
        std::atomic<int> asked = 0;
        std::atomic<int> winners = 0;
        const auto contender = [&] {
            ++ready;
            // Neither thread asks until both have arrived, which brings the two requests as close
            // together as possible.
            while (ready < 2) {
            }
            const bool won = wglMakeCurrent(app().dc, context);
            winners += won ? 1 : 0;
            ++asked;
            // The winner keeps the context until both have asked. If it released earlier, the
            // slower thread could succeed too, and winners would be 2 without any fault in the
            // exclusion.
            while (asked < 2) {
            }
            if (won) {
                EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
            }
        };
        SimThread* first = simStartThread(contender);
        SimThread* second = simStartThread(contender);
        simJoinThread(first);
        simJoinThread(second);
        ASSERT_EQ(winners, 1) << "round " << round;
    }
}

TEST_F(GLTest, DeletingTheCurrentContextLeavesNoneCurrent)
{
    const HGLRC context = app().context;
    // The context is deleted while still current on this thread, without a release first. The
    // deletion must also clear the thread's current context and its table.
    ASSERT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(simClientTable(), nullptr);
    EXPECT_EQ(wglGetProcAddress("glBindTextureEXT"), nullptr);

    // The handle names nothing any more.
    EXPECT_FALSE(wglMakeCurrent(app().dc, context));
    EXPECT_FALSE(wglDeleteContext(context));
    // A handle that the client library no longer knows maps to driver handle 0.
    EXPECT_EQ(simClientDriverHandle(context), 0u);
}

TEST_F(GLTest, SwitchingContextsOnAThreadLeavesTheFirstFreeForOthers)
{
    const HGLRC first = app().context;
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(simClientDriverHandle(second), simClientDriverHandle(first));
    // There is no release in between: making the second context current must itself let go of the
    // first.
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(wglGetCurrentContext(), second);
    // The first context is current nowhere now, so another thread may delete it.
    simRunOnThread([&] { EXPECT_TRUE(wglDeleteContext(first)); });
}

TEST_F(GLTest, ExtensionsAreLookedUpInTheDriverWhileAContextIsCurrent)
{
    EXPECT_NE(wglGetProcAddress("glBindTextureEXT"), nullptr);
    // The lookup is case-sensitive, so a name that differs only in the case of two letters is not
    // found.
    EXPECT_EQ(wglGetProcAddress("glbindtextureEXT"), nullptr);
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetProcAddress("glBindTextureEXT"), nullptr);
}

TEST_F(GLTest, DeletedContextsAreNotPassedOnToTheDriver)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglDeleteContext(second));
    // The driver would answer a handle it no longer knows with a reason code.
    SetLastError(0);
    // The deleted context is tried in each role: as the share target, as the copy source and as
    // the one to make current. The last error, cleared above, must still be 0 after all three.
    EXPECT_FALSE(wglShareLists(app().context, second));
    EXPECT_FALSE(wglCopyContext(second, app().context, GL_ALL_ATTRIB_BITS));
    EXPECT_FALSE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(GetLastError(), 0u);
}

// The parameter says whether the module is to export glPolygonOffset.
class ClientModule : public MachineTest, public testing::WithParamInterface<bool> {};

TEST_P(ClientModule, ExportsGlPolygonOffsetOnlyWhenSetTo)
{
    start({.polygonOffsetExport = GetParam(), .load = false});
    const HMODULE module = GetModuleHandleA("opengl32");
    ASSERT_NE(module, nullptr);
    const FarProc found = GetProcAddress(module, "glPolygonOffset");
    if (GetParam()) {
        EXPECT_EQ(reinterpret_cast<void*>(found), reinterpret_cast<void*>(&glPolygonOffset));
    } else {
        EXPECT_EQ(found, nullptr);
    }
    // glBegin is found under both settings, which shows that a null result above concerns
    // glPolygonOffset alone and not the lookup as a whole.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "glBegin")),
              reinterpret_cast<void*>(&glBegin));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, ClientModule, testing::Bool());

}  // namespace

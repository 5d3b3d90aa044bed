// The driver-state extension through the entry points the driver hands out by name.
#include "kit/kit.h"

namespace {

using SetState = GLboolean(STDCALL*)(GLenum selector, GLuint value);
using GetState = GLuint(STDCALL*)(GLenum selector);

// Each test makes its own context here, because the board sizes have to be planted before the
// context reads them.
class DriverState : public MachineTest {
protected:
    void SetUp() override
    {
        start(AppSetup{.current = false});
        // The board's texture image and memory sizes, read when the context is created.
        boardSetRecordWord(22, 0x1000);
        boardSetRecordWord(21, 0x30000);
        context = createContext();
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context));
        // wglGetProcAddress needs a current context, so the lookups follow wglMakeCurrent.
        set = reinterpret_cast<SetState>(wglGetProcAddress("glDriverSetStateQuorix"));
        get = reinterpret_cast<GetState>(wglGetProcAddress("glDriverGetStateQuorix"));
        ASSERT_NE(set, nullptr);
        ASSERT_NE(get, nullptr);
    }
    HGLRC context = nullptr;
    SetState set = nullptr;
    GetState get = nullptr;
};

TEST_F(DriverState, ListBoxThresholdTakesOnlyValuesBetween36And1000)
{
    EXPECT_EQ(set(2, 37), GL_TRUE);
    EXPECT_EQ(get(2), 37u);
    // Values at or beyond a limit are accepted with GL_TRUE and no error, but are not stored:
    // after 37, setting 36 and 1000 still leaves 37, while 999 is taken.
    EXPECT_EQ(set(2, 36), GL_TRUE);
    EXPECT_EQ(set(2, 1000), GL_TRUE);
    EXPECT_EQ(get(2), 37u);
    EXPECT_EQ(set(2, 999), GL_TRUE);
    EXPECT_EQ(get(2), 999u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(DriverState, WordsAreStoredAndReturned)
{
    EXPECT_EQ(get(1), 0u);
    EXPECT_EQ(set(1, 5), GL_TRUE);
    EXPECT_EQ(get(1), 5u);
    EXPECT_EQ(set(4, 0xabcdef01u), GL_TRUE);
    EXPECT_EQ(get(4), 0xabcdef01u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(DriverState, BoardSizesAreReadOnlyAndInBytes)
{
    // The planted words are multiplied by four, so 0x1000 reads back as 0x4000 and 0x30000 as
    // 0xC0000.
    EXPECT_EQ(get(5), 0x1000u * 4);
    EXPECT_EQ(get(6), 0x30000u * 4);
    EXPECT_EQ(set(5, 1), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(set(6, 1), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(get(5), 0x1000u * 4);
}

TEST_F(DriverState, OtherSelectorsAreEnumErrors)
{
    for (GLenum selector : {0u, 3u, 7u, 0x8000u}) {
        // The error is read after each call, so the setter and the getter are each shown to record
        // their own.
        EXPECT_EQ(set(selector, 1), GL_FALSE) << selector;
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << selector;
        EXPECT_EQ(get(selector), 0u) << selector;
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << selector;
    }
}

TEST_F(DriverState, WithoutACurrentContextNothingIsSetOrRead)
{
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_EQ(set(4, 9), GL_FALSE);
    EXPECT_EQ(get(5), 0u);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    // The 9 sent without a context was dropped, not held for the next context made current.
    EXPECT_EQ(get(4), 0u);
}

}  // namespace

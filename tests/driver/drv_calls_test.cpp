// The client library's calls beyond the context life cycle: sharing, copying, layer planes,
// swaps, pixel formats and the version check, with the reasons they give when they refuse.
#include "client/drv.h"
#include "kit/kit.h"
#include "platform/win32_kernel.h"

namespace {

DriverContextHandle handleOf(HGLRC context) { return simClientDriverHandle(context); }

TEST_F(GLTest, SharingWithAnUnknownContextNamesWhichHandleIsWrong)
{
    DriverContextHandle mine = handleOf(app().context);
    SetLastError(0);
    EXPECT_FALSE(simDrv().shareLists(mine, 99));
    EXPECT_EQ(GetLastError(), systemError(33));
    SetLastError(0);
    EXPECT_FALSE(simDrv().shareLists(99, mine));
    EXPECT_EQ(GetLastError(), systemError(32));
    EXPECT_TRUE(errorLog().find("WGL Message:System Error: (33):DrvShareLists\n") !=
                std::string::npos);
}

TEST_F(GLTest, CopyingFromOrToAnUnknownContextFailsSilently)
{
    DriverContextHandle mine = handleOf(app().context);
    SetLastError(0);
    EXPECT_FALSE(simDrv().copyContext(mine, 99, 0xFFFFFFFFu));
    EXPECT_FALSE(simDrv().copyContext(99, mine, 0xFFFFFFFFu));
    EXPECT_EQ(GetLastError(), 0u);
}

struct VersionCase {
    SimPlatform platform;
    DWORD version;
    bool accepted;
};

class ClientVersion : public MachineTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(ClientVersion, IsCheckedPerPlatform)
{
    start({.platform = GetParam().platform, .current = false});
    SetLastError(0);
    EXPECT_EQ(simDrv().validateVersion(GetParam().version) != FALSE, GetParam().accepted);
    EXPECT_EQ(GetLastError(), GetParam().accepted ? 0u : systemError(29));
}

INSTANTIATE_TEST_SUITE_P(Versions, ClientVersion,
                         testing::Values(VersionCase{SimPlatform::Nt1381, 200, false},
                                         VersionCase{SimPlatform::Nt1381, 201, true},
                                         VersionCase{SimPlatform::Nt1057, 200, false},
                                         VersionCase{SimPlatform::Win95, 0, false},
                                         VersionCase{SimPlatform::Win95, 1, true}));

TEST_F(GLTest, LayerPlaneDescriptionNeedsItsExactSize)
{
    LAYERPLANEDESCRIPTOR description{};
    size_t before = simKernelRequestCount(0x7a);
    EXPECT_FALSE(simDrv().describeLayerPlane(app().dc, app().pixelFormat, 1, 31, &description));
    EXPECT_EQ(simKernelRequestCount(0x7a), before);
}

TEST_F(GLTest, RealizingNoPaletteAsksTheKernelNothing)
{
    size_t before = simKernelRequestCount(0x7d);
    EXPECT_TRUE(simDrv().realizeLayerPalette(app().dc, 1, FALSE));
    EXPECT_EQ(simKernelRequestCount(0x7d), before);
}

TEST_F(MachineTest, Win9xSwapsOnlyTheMainPlane)
{
    start({.platform = SimPlatform::Win95});
    EXPECT_FALSE(simDrv().swapLayerBuffers(app().dc, 2));
    EXPECT_EQ(simDrv().swapLayerBuffers(app().dc, 1), simDrv().swapBuffers(app().dc));
}

// On Windows NT the client library serves pixel formats and swaps through the display driver.
TEST_F(GLTest, NtLeavesPixelFormatsAndSwapsToTheClientLibrary)
{
    PIXELFORMATDESCRIPTOR description{};
    EXPECT_EQ(simDrv().describePixelFormat(app().dc, 1, sizeof(description), &description), 0);
    EXPECT_FALSE(simDrv().setPixelFormat(app().dc, 1));
    EXPECT_FALSE(simDrv().swapBuffers(app().dc));
}

using ArrayOfElements = void(STDCALL*)(GLenum mode, GLsizei count, const GLvoid* indices);

// Bad arguments are a driver-level failure, reported as such.
TEST_F(GLTest, ArrayOfElementsRefusesBadArguments)
{
    auto arrayElementArray =
        reinterpret_cast<ArrayOfElements>(wglGetProcAddress("glArrayElementArrayEXT"));
    ASSERT_NE(arrayElementArray, nullptr);
    const GLint indices[2] = {0, 1};
    SetLastError(0);
    arrayElementArray(GL_POLYGON, 0, indices);
    EXPECT_EQ(GetLastError(), 0u);
    arrayElementArray(GL_POLYGON + 1, 2, indices);
    EXPECT_EQ(GetLastError(), systemError(31));
    SetLastError(0);
    arrayElementArray(GL_POINTS, -1, indices);
    EXPECT_EQ(GetLastError(), systemError(31));
}

}  // namespace

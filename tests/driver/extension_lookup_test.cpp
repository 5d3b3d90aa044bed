// DrvGetProcAddress as an application meets it through wglGetProcAddress.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "client/drv.h"
#include "kit/kit.h"
#include "platform/win32_kernel.h"

namespace {

// Every name the driver serves, in the order of its table.
constexpr const char* extensionNames[] = {
    "glArrayElementEXT",
    "glDrawArraysEXT",
    "glVertexPointerEXT",
    "glNormalPointerEXT",
    "glColorPointerEXT",
    "glIndexPointerEXT",
    "glTexCoordPointerEXT",
    "glEdgeFlagPointerEXT",
    "glGetPointervEXT",
    "glArrayElementArrayEXT",
    "UseSampleVAQRX",
    "glColorTableEXT",
    "glColorSubTableEXT",
    "glGetColorTableEXT",
    "glGetColorTableParameterivEXT",
    "glGetColorTableParameterfvEXT",
    "glBindTextureEXT",
    "glDeleteTexturesEXT",
    "glGenTexturesEXT",
    "glPrioritizeTexturesEXT",
    "glAreTexturesResidentEXT",
    "glIsTextureEXT",
    "glDriverSetStateQuorix",
    "glDriverGetStateQuorix",
    "glPolygonOffsetEXT",
    "glAddSwapHintRectWIN",
    "glNewBufferRegion",
    "glDeleteBufferRegion",
    "glReadBufferRegion",
    "glDrawBufferRegion",
    "glBufferRegionEnabled",
    "glFacetNormal3b",
    "glFacetNormal3s",
    "glFacetNormal3i",
    "glFacetNormal3f",
    "glFacetNormal3d",
    "glFacetNormal3bv",
    "glFacetNormal3sv",
    "glFacetNormal3iv",
    "glFacetNormal3fv",
    "glFacetNormal3dv",
    "glFacetNormalPointer",
    "glSelectTextureSGIS",
    "glSelectTextureCoordSetSGIS",
    "glMultiTexCoord1sSGIS",
    "glMultiTexCoord1svSGIS",
    "glMultiTexCoord2sSGIS",
    "glMultiTexCoord2svSGIS",
    "glMultiTexCoord3sSGIS",
    "glMultiTexCoord3svSGIS",
    "glMultiTexCoord4sSGIS",
    "glMultiTexCoord4svSGIS",
    "glMultiTexCoord1iSGIS",
    "glMultiTexCoord1ivSGIS",
    "glMultiTexCoord2iSGIS",
    "glMultiTexCoord2ivSGIS",
    "glMultiTexCoord3iSGIS",
    "glMultiTexCoord3ivSGIS",
    "glMultiTexCoord4iSGIS",
    "glMultiTexCoord4ivSGIS",
    "glMultiTexCoord1fSGIS",
    "glMultiTexCoord1fvSGIS",
    "glMultiTexCoord2fSGIS",
    "glMultiTexCoord2fvSGIS",
    "glMultiTexCoord3fSGIS",
    "glMultiTexCoord3fvSGIS",
    "glMultiTexCoord4fSGIS",
    "glMultiTexCoord4fvSGIS",
    "glMultiTexCoord1dSGIS",
    "glMultiTexCoord1dvSGIS",
    "glMultiTexCoord2dSGIS",
    "glMultiTexCoord2dvSGIS",
    "glMultiTexCoord3dSGIS",
    "glMultiTexCoord3dvSGIS",
    "glMultiTexCoord4dSGIS",
    "glMultiTexCoord4dvSGIS",
    "glActiveTextureARB",
    "glClientActiveTextureARB",
    "glMultiTexCoord1sARB",
    "glMultiTexCoord1svARB",
    "glMultiTexCoord2sARB",
    "glMultiTexCoord2svARB",
    "glMultiTexCoord3sARB",
    "glMultiTexCoord3svARB",
    "glMultiTexCoord4sARB",
    "glMultiTexCoord4svARB",
    "glMultiTexCoord1iARB",
    "glMultiTexCoord1ivARB",
    "glMultiTexCoord2iARB",
    "glMultiTexCoord2ivARB",
    "glMultiTexCoord3iARB",
    "glMultiTexCoord3ivARB",
    "glMultiTexCoord4iARB",
    "glMultiTexCoord4ivARB",
    "glMultiTexCoord1fARB",
    "glMultiTexCoord1fvARB",
    "glMultiTexCoord2fARB",
    "glMultiTexCoord2fvARB",
    "glMultiTexCoord3fARB",
    "glMultiTexCoord3fvARB",
    "glMultiTexCoord4fARB",
    "glMultiTexCoord4fvARB",
    "glMultiTexCoord1dARB",
    "glMultiTexCoord1dvARB",
    "glMultiTexCoord2dARB",
    "glMultiTexCoord2dvARB",
    "glMultiTexCoord3dARB",
    "glMultiTexCoord3dvARB",
    "glMultiTexCoord4dARB",
    "glMultiTexCoord4dvARB",
    "glMTexCoord2fSGIS",
    "glWindowBackBufferHint",
    "glValidBackBufferHint",
};
static_assert(std::size(extensionNames) == 113);

using Proc = void(STDCALL*)();

Proc lookUp(const std::string& name)
{
    return reinterpret_cast<Proc>(wglGetProcAddress(name.c_str()));
}

TEST_F(GLTest, EveryExtensionNameIsServed)
{
    for (const char* name : extensionNames)
        EXPECT_NE(lookUp(name), nullptr) << name;
}

// One row is another name for the procedure of an earlier one; every other name has its own.
TEST_F(GLTest, OnlyTheShortMultitextureNameSharesAProcedure)
{
    EXPECT_EQ(lookUp("glMTexCoord2fSGIS"), lookUp("glMultiTexCoord2fSGIS"));
    std::set<Proc> procedures;
    for (const char* name : extensionNames)
        if (std::string(name) != "glMTexCoord2fSGIS")
            procedures.insert(lookUp(name));
    EXPECT_EQ(procedures.size(), 112u);
}

TEST_F(GLTest, NamesMatchWithTheirCaseOnly)
{
    for (const char* name : extensionNames) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(tolower(c)); });
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(toupper(c)); });
        EXPECT_EQ(lookUp(lower), nullptr) << lower;
        EXPECT_EQ(lookUp(upper), nullptr) << upper;
    }
    EXPECT_EQ(lookUp("glArrayElementExt"), nullptr);
    EXPECT_EQ(lookUp("glArrayElementEXT "), nullptr);
    EXPECT_EQ(lookUp("glArrayElement"), nullptr);
}

TEST_F(GLTest, AnUnknownNameIsNotAFailure)
{
    SetLastError(0);
    EXPECT_EQ(lookUp("glFrobnicateEXT"), nullptr);
    EXPECT_EQ(GetLastError(), 0u);
}

// The maker's device 9 serves no colour tables of its own, but answers the queries.
TEST_F(MachineTest, DeviceNineRefusesOnlyTheColourTableSetters)
{
    start({.board = "VESTRANE2/9"});
    EXPECT_EQ(lookUp("glColorTableEXT"), nullptr);
    EXPECT_EQ(lookUp("glColorSubTableEXT"), nullptr);
    EXPECT_NE(lookUp("glGetColorTableEXT"), nullptr);
    EXPECT_NE(lookUp("glGetColorTableParameterivEXT"), nullptr);
}

TEST_F(MachineTest, TheSameChipUnderAnotherDeviceServesColourTables)
{
    start({.board = "VESTRANE2"});
    EXPECT_NE(lookUp("glColorTableEXT"), nullptr);
    EXPECT_NE(lookUp("glColorSubTableEXT"), nullptr);
}

TEST_F(MachineTest, NoLookupWithoutACurrentContext)
{
    start({.current = false});
    SetLastError(0);
    EXPECT_EQ(simDrv().getProcAddress("glArrayElementEXT"), nullptr);
    EXPECT_EQ(GetLastError(), systemError(2));
}

}  // namespace

// Options read at a context's creation, seen in what the driver then asks of the kernel driver.
#include "kit/kit.h"

namespace {

constexpr uint32_t setTextureQuality = 0x8a;
constexpr uint32_t bindDrawable = 0x6f;
constexpr uint32_t bindDrawableWithCode = 0xa2;

struct QualityCase {
    const char* name;
    std::vector<std::pair<std::string, DWORD>> options;
    std::vector<std::pair<std::string, std::string>> environment;
    size_t requests;
};

void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class TextureQuality : public MachineTest, public testing::WithParamInterface<QualityCase> {};

// The high-quality switch or value asks for texture quality once, at the first make-current.
TEST_P(TextureQuality, IsAskedForWhenSwitchedOn)
{
    start({.options = GetParam().options, .environment = GetParam().environment});
    EXPECT_EQ(simKernelRequestCount(setTextureQuality), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TextureQuality,
    testing::Values(QualityCase{"Neither", {}, {}, 0},
                    QualityCase{"Value", {{"OpenGL.UseHiQualityTexture", 1}}, {}, 1},
                    QualityCase{"ValueZero", {{"OpenGL.UseHiQualityTexture", 0}}, {}, 0},
                    QualityCase{"Switch", {}, {{"ZIRCA_HI_QUALITY_TEXTURE", "true"}}, 1},
                    QualityCase{"SwitchWinsOverZero",
                                {{"OpenGL.UseHiQualityTexture", 0}},
                                {{"ZIRCA_HI_QUALITY_TEXTURE", "TRUE"}},
                                1}),
    [](const testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

// Board flag 0x40 makes the context bind with a drawable code, except on the newer core.
void startWithDrawableCodeFlag(const char* board)
{
    start({.board = board, .current = false});
    boardSetRecordWord(16, boardRecordWord(16) | 0x40);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
}

TEST_F(MachineTest, DrawableCodeFlagBindsWithTheCodeOnOlderChips)
{
    startWithDrawableCodeFlag("K2");
    EXPECT_EQ(simKernelRequestCount(bindDrawableWithCode), 1u);
    EXPECT_EQ(simKernelRequestCount(bindDrawable), 0u);
}

TEST_F(MachineTest, DrawableCodeFlagIsIgnoredByTheNewerCore)
{
    startWithDrawableCodeFlag("K4");
    EXPECT_EQ(simKernelRequestCount(bindDrawableWithCode), 0u);
    EXPECT_EQ(simKernelRequestCount(bindDrawable), 1u);
}

TEST_F(MachineTest, WithoutTheFlagTheContextBindsPlainly)
{
    start({.board = "K2"});
    EXPECT_EQ(simKernelRequestCount(bindDrawableWithCode), 0u);
    EXPECT_EQ(simKernelRequestCount(bindDrawable), 1u);
}

}  // namespace

// The texture matrix the coprocessor receives: on chip types 4 and 7, while the active unit
// textures, it is scaled by the base level's size over 2048; elsewhere it goes as it stands.
#include <optional>
#include <vector>

#include "coproc/orbex_words.h"

namespace {

using namespace orbex_test;

constexpr uint32_t TextureMatrixHeader = 848 | 0xFFFF8000u;

struct MatrixCase {
    const char* board;
    GLenum target;
    int width, height, border;  // height unused for 1D
    bool texturing;
    float sw, sh;       // the expected scales of s and t
    bool controlWrite;  // the texture-matrix bit of the transform control changes
};

class OrbexTextureMatrix : public OrbexTest, public testing::WithParamInterface<MatrixCase> {
protected:
    void SetUp() override
    {
        board = GetParam().board;
        OrbexTest::SetUp();
    }
};

// The 16 floats of the last texture matrix upload, and the word after them.
Words lastTextureMatrix(const Words& w)
{
    auto it = std::find(w.rbegin(), w.rend(), TextureMatrixHeader);
    if (it == w.rend())
        return {};
    const size_t at = static_cast<size_t>(w.rend() - it);
    return slice(w, at, 20);
}

TEST_P(OrbexTextureMatrix, BaseLevelScalesTheMatrixOnChipTypesFourAndSeven)
{
    const MatrixCase& c = GetParam();
    std::vector<GLubyte> texels(static_cast<size_t>(c.width * c.height * 4), 0x80);
    if (c.target == GL_TEXTURE_2D)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, c.border, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
    else
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, c.width, c.border, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    glTexParameteri(c.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (c.texturing)
        glEnable(c.target);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glMatrixMode(GL_TEXTURE);
    glTranslatef(0.5f, 0.25f, 0.0f);
    glScalef(2.0f, 1.0f, 1.0f);
    simClearKernelLogs();
    glMatrixMode(GL_MODELVIEW);  // the lazy upload happens here
    const Words m = lastTextureMatrix(stream());
    ASSERT_EQ(m.size(), 20u);
    // diag(sw, sh, 1, 1) x T, T = translate(0.5, 0.25, 0) x scale(2, 1, 1), column by column.
    const float want[16] = {2 * c.sw, 0, 0, 0, 0,           c.sh,         0, 0,
                            0,        0, 1, 0, 0.5f * c.sw, 0.25f * c.sh, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[static_cast<size_t>(i)], bits(want[i])) << "element " << i;
    // Chip types 4 and 7 always use the texture matrix; elsewhere the bit follows the matrix.
    size_t next = 16;
    if (c.controlWrite) {
        EXPECT_EQ(m[next], 673u);
        EXPECT_NE(m[next + 1] & 0x10, 0u);
        next += 2;
    }
    EXPECT_EQ(m[next], 695u);
    EXPECT_EQ(m[next + 1], 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, OrbexTextureMatrix,
    testing::Values(MatrixCase{"VESTRANE+orbex", GL_TEXTURE_2D, 64, 32, 0, true, 64.0f / 2048,
                               32.0f / 2048, false},
                    MatrixCase{"VESTRANE2+orbex", GL_TEXTURE_2D, 128, 8, 0, true, 128.0f / 2048,
                               8.0f / 2048, false},
                    // Chip type 7 drops a border when it stores the level: 66 x 34 becomes 64 x 32.
                    MatrixCase{"VESTRANE2+orbex", GL_TEXTURE_2D, 66, 34, 1, true, 64.0f / 2048,
                               32.0f / 2048, false},
                    // A 1D level is one texel high.
                    MatrixCase{"VESTRANE+orbex", GL_TEXTURE_1D, 256, 1, 0, true, 256.0f / 2048,
                               1.0f / 2048, false},
                    // Not texturing, or another chip type: the matrix as it stands.
                    MatrixCase{"VESTRANE+orbex", GL_TEXTURE_2D, 64, 32, 0, false, 1, 1, false},
                    MatrixCase{"K3+orbex", GL_TEXTURE_2D, 64, 32, 0, true, 1, 1, true}),
    [](const testing::TestParamInfo<MatrixCase>& info) {
        return "case" + std::to_string(info.index);
    });

class OrbexTextureInUse : public OrbexTest {
protected:
    static void load(int width, int height)
    {
        std::vector<GLubyte> texels(static_cast<size_t>(width * height * 4), 0x80);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    // The diagonal of the last texture matrix upload, or nothing.
    static std::vector<float> lastDiagonal()
    {
        const Words m = lastTextureMatrix(stream());
        if (m.size() < 16)
            return {};
        return {std::bit_cast<float>(m[0]), std::bit_cast<float>(m[5]), std::bit_cast<float>(m[10]),
                std::bit_cast<float>(m[15])};
    }
};

using Diagonal = std::vector<float>;

class OrbexTextureInUseValueChip : public OrbexTextureInUse {
protected:
    OrbexTextureInUseValueChip() { board = "VESTRANE+orbex"; }
};

// An application that never touches the texture matrix still gets its coordinates scaled for
// the texture it draws with, and the scale follows a new base level and texturing turned off.
TEST_F(OrbexTextureInUseValueChip, TheScaleFollowsTheTextureInUse)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    load(64, 32);
    EXPECT_EQ(lastDiagonal(), (Diagonal{64.0f / 2048, 32.0f / 2048, 1, 1}));
    simClearKernelLogs();
    load(128, 128);
    EXPECT_EQ(lastDiagonal(), (Diagonal{128.0f / 2048, 128.0f / 2048, 1, 1}));
    // The same size again sends nothing new.
    simClearKernelLogs();
    load(128, 128);
    EXPECT_TRUE(lastDiagonal().empty());
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(lastDiagonal(), (Diagonal{1, 1, 1, 1}));
}

TEST_F(OrbexTextureInUse, OtherChipTypesSendNoTextureMatrixForATexture)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    load(64, 32);
    glDisable(GL_TEXTURE_2D);
    EXPECT_TRUE(lastDiagonal().empty());
}

// Sphere-map generation needs eye coordinates and normals only while the unit textures: a load
// that turns texturing on sends the control word with both bits and the two matrices.
TEST_F(OrbexTextureInUse, ALoadThatTurnsTexturingOnSendsWhatGenerationNeeds)
{
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);  // no image yet: nothing to texture with
    simClearKernelLogs();
    load(8, 8);
    const Words w = stream();
    // The eye-coordinate bit comes with the modelview, then the normal bit with the normal part.
    std::optional<uint32_t> control;
    for (size_t k = 0; k + 1 < w.size(); ++k)
        if (w[k] == 673)
            control = w[k + 1];
    ASSERT_TRUE(control.has_value());
    EXPECT_EQ(*control & 0x5, 0x5u);
    const size_t modelview = countOf(w, 800u | 0xFFFF8000u);
    const size_t normals = countOf(w, 832u | 0x01FF8000u);
    EXPECT_EQ(modelview, 1u);
    EXPECT_EQ(normals, 1u);
}

}  // namespace

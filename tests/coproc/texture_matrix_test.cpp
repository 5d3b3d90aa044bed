// The texture matrix the coprocessor receives: on chip types 4 and 7, while the active unit
// textures, it is scaled by the base level's size over 2048; elsewhere it goes as it stands.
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

}  // namespace

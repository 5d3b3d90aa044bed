// Frame dumps: with "OpenGL.SaveFrame" set, each glFinish writes the window into the next
// numbered 24-bit bitmap file.
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/kit.h"
#include "os/files.h"

namespace {

uint32_t word32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t word16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

class FrameDump : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.options = {{"OpenGL.SaveFrame", 1}}, .width = 5, .height = 2};
    }
};

TEST_F(FrameDump, EachFinishWritesTheNextBitmap)
{
    EXPECT_FALSE(simFileExists("Frame0.bmp"));
    glFinish();
    glFinish();
    ASSERT_TRUE(simFileExists("Frame0.bmp"));
    ASSERT_TRUE(simFileExists("Frame1.bmp"));
    EXPECT_FALSE(simFileExists("Frame2.bmp"));

    // 5 pixels of 3 bytes make rows of 16 bytes; two rows after the 54 header bytes.
    const std::string file = simFileContents("Frame0.bmp");
    ASSERT_EQ(file.size(), 54u + 2 * 16);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(word32(file, 2), 86u);    // file size
    EXPECT_EQ(word32(file, 6), 0u);     // reserved
    EXPECT_EQ(word32(file, 10), 54u);   // pixel offset
    EXPECT_EQ(word32(file, 14), 40u);   // information header size
    EXPECT_EQ(word32(file, 18), 5u);    // width
    EXPECT_EQ(word32(file, 22), 2u);    // height, bottom-up
    EXPECT_EQ(word16(file, 26), 1u);    // planes
    EXPECT_EQ(word16(file, 28), 24u);   // bits per pixel
    EXPECT_EQ(word32(file, 30), 0u);    // no compression
    EXPECT_EQ(word32(file, 34), 32u);   // image size
    EXPECT_EQ(word32(file, 38), 100u);  // resolution
    EXPECT_EQ(word32(file, 42), 100u);
    EXPECT_EQ(word32(file, 46), 0u);
    EXPECT_EQ(word32(file, 50), 0u);
    // The byte that pads each row to a multiple of four is zero.
    EXPECT_EQ(file[54 + 15], '\0');
    EXPECT_EQ(file[54 + 31], '\0');
}

// The dump reads the window with its own packing, whatever the application set, and leaves the
// application's packing as it was.
TEST_F(FrameDump, TheApplicationsPackStateNeitherShapesTheFileNorIsLost)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ROW_LENGTH, 64);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_PACK_SKIP_ROWS, 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();

    const std::string file = simFileContents("Frame0.bmp");
    ASSERT_EQ(file.size(), 54u + 2 * 16);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 5; ++x) {
            const size_t at = 54 + 16 * static_cast<size_t>(row) + 3 * static_cast<size_t>(x);
            EXPECT_EQ(file.substr(at, 3), std::string("\x00\x00\xff", 3)) << x << "," << row;
        }
        EXPECT_EQ(file[54 + 16 * row + 15], '\0');
    }
    for (const auto& [name, value] :
         {std::pair{GL_PACK_ALIGNMENT, 8}, std::pair{GL_PACK_ROW_LENGTH, 64},
          std::pair{GL_PACK_SKIP_PIXELS, 3}, std::pair{GL_PACK_SKIP_ROWS, 2}}) {
        GLint now = -1;
        glGetIntegerv(name, &now);
        EXPECT_EQ(now, value) << std::hex << name;
    }
}

}  // namespace

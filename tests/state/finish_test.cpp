// glFinish and glFlush: with the frame-dump option each glFinish writes the next numbered bitmap
// of the window, glFlush none.
#include <algorithm>
#include <cstring>

#include "kit/kit.h"
#include "os/files.h"

namespace {

// Counts the simulated files with "Frame" in their name before and after glFinish and glFlush,
// then reads the newest one's bitmap header. The names are sorted so that the last is the newest,
// which needs numbering that sorts as text. A second fixture leaves the option out and expects no
// frame.
std::vector<std::string> frameFiles()
{
    std::vector<std::string> frames;
    for (const std::string& name : simFileNames())
        if (name.find("Frame") != std::string::npos)
            frames.push_back(name);
    std::sort(frames.begin(), frames.end());
    return frames;
}

// Gives 0 when fewer than four bytes remain at the offset; the copy relies on a little-endian
// host.
uint32_t littleWord(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class SaveFrame : public GLTest {
protected:
    AppSetup setup() const override { return AppSetup{.options = {{"OpenGL.SaveFrame", 1}}}; }
};

TEST_F(SaveFrame, EachFinishWritesTheNextFrameAndFlushWritesNone)
{
    const size_t before = frameFiles().size();
    glFinish();
    const std::vector<std::string> first = frameFiles();
    ASSERT_EQ(first.size(), before + 1);
    glFlush();
    EXPECT_EQ(frameFiles().size(), before + 1);
    glFinish();
    const std::vector<std::string> second = frameFiles();
    ASSERT_EQ(second.size(), before + 2);
    // The dump is a bitmap of the 64 x 64 window.
    const std::string bitmap = simFileContents(second.back());
    // 26 bytes reach the end of the height field: width at 18, height at 22, four bytes each.
    ASSERT_GE(bitmap.size(), 26u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(littleWord(bitmap, 18), 64u);
    EXPECT_EQ(littleWord(bitmap, 22), 64u);
}

class NoSaveFrame : public GLTest {};

TEST_F(NoSaveFrame, FinishWritesNoFrameWithoutTheOption)
{
    glFinish();
    glFlush();
    EXPECT_TRUE(frameFiles().empty());
}

}  // namespace

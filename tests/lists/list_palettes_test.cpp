// Colour tables compiled into lists: the list keeps the entries unpacked at compile time, replays
// them without checking them again, and records the argument errors it finds to raise them at
// every call.
#include <array>
#include <vector>

#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

using ColorTable = void(STDCALL*)(GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*);
using ColorSubTable = void(STDCALL*)(GLenum, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*);
using GetColorTable = void(STDCALL*)(GLenum, GLenum, GLenum, GLvoid*);

// Palette uploads are compiled into display lists, the lists are run, and the outcome is checked
// from two sides. One helper reads the texture's palette back through the GL, the other collects
// the words that reached the palette register from the log of kernel submits. A test takes the
// submit count just before glCallList and passes it on afterwards, so only what the replay wrote
// is compared. The extension functions are looked up by name in each test body, since
// wglGetProcAddress needs a current context.
struct Calls {
    ColorTable table = reinterpret_cast<ColorTable>(wglGetProcAddress("glColorTableEXT"));
    ColorSubTable subTable =
        reinterpret_cast<ColorSubTable>(wglGetProcAddress("glColorSubTableEXT"));
    GetColorTable get = reinterpret_cast<GetColorTable>(wglGetProcAddress("glGetColorTableEXT"));
};

// The palette of the bound 2D texture as RGBA bytes, n entries.
std::vector<uint32_t> palette(const Calls& gl, size_t n)
{
    // The read-back call takes no size, so the buffer has room for the largest palette, 256
    // entries, whatever n is. The filler makes an entry that was never written stand out in a
    // failed comparison.
    std::vector<uint32_t> out(256, 0xDEADBEEFu);
    gl.get(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    out.resize(n);
    return out;
}

// The words written to the palette data register (153) since the given submit.
std::vector<uint32_t> paletteDataSince(size_t first)
{
    // Both helpers call this before they look at the log, so that the count and the later scan are
    // taken at the same kind of point.
    finish();
    std::vector<uint32_t> out;
    const auto& submits = simKernelSubmits();
    for (size_t s = first; s < submits.size(); ++s) {
        const std::vector<uint32_t>& w = submits[s].words;
        for (size_t i = 0; i < w.size(); ++i)
            if ((w[i] & 0xC000FFFFu) == 153) {
                // A matching header has its top two bits clear, the register in its low 16 bits
                // and the word count less one above them. For example 0x00030099 is register 153
                // with 3 + 1 = 4 data words following.
                const size_t n = (w[i] >> 16) + 1;
                // The end is clamped to the submit's size, so a count that runs past the last word
                // takes only what is there.
                out.insert(out.end(), w.begin() + ptrdiff_t(i + 1),
                           w.begin() + ptrdiff_t(std::min(w.size(), i + 1 + n)));
                // Steps to the last data word; the loop's own increment then lands on the word
                // after it, so palette entries are not tested as headers.
                i += n;
            }
    }
    return out;
}

size_t submitsSoFar()
{
    finish();
    return simKernelSubmits().size();
}

class ListPalettes : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K3"}; }
};

TEST_F(ListPalettes, ATableIsUnpackedWhenCompiledAndLoadedWhenTheListRuns)
{
    Calls gl;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Five RGB entries of which the unpack store skips the first.
    uint8_t rgb[5][3] = {{9, 9, 9}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    // Pixel store state applies while the list is compiled. It is put back, and the source array
    // changed, before the list runs, so a replay that read either one late would give other
    // entries.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glNewList(1, GL_COMPILE);
    gl.table(GL_TEXTURE_2D, GL_RGB, 4, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glEndList();
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    rgb[1][0] = 0;
    EXPECT_EQ(palette(gl, 2), (std::vector<uint32_t>(2, 0xFFFFFFFFu))) << "GL_COMPILE only";
    // Red is in the low byte and the missing alpha becomes 255: (10, 20, 30) is 0x0A, 0x14, 0x1E,
    // hence 0xFF1E140A.
    const std::vector<uint32_t> entries = {0xFF1E140Au, 0xFF3C3228u, 0xFF5A5046u, 0xFF786E64u};
    const size_t before = submitsSoFar();
    glCallList(1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(palette(gl, 4), entries);
    // The shared palette is off, so the texture's palette is the one in force.
    EXPECT_EQ(paletteDataSince(before), entries);

    // In GL_COMPILE_AND_EXECUTE the entries change at once, and again when the list runs.
    const uint8_t grey[2] = {255, 0};
    glNewList(2, GL_COMPILE_AND_EXECUTE);
    // Start 1 and count 2 replace the two middle entries: luminance 255 gives opaque white, 0
    // opaque black. Entries 0 and 3 must survive.
    gl.subTable(GL_TEXTURE_2D, 1, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, grey);
    glEndList();
    const std::vector<uint32_t> changed = {0xFF1E140Au, 0xFFFFFFFFu, 0xFF000000u, 0xFF786E64u};
    EXPECT_EQ(palette(gl, 4), changed);
    // List 1 puts the original four entries back first. Without it the palette would already hold
    // the changed entries and the check would pass even if list 2 did nothing.
    glCallList(1);
    glCallList(2);
    EXPECT_EQ(palette(gl, 4), changed);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The run of a sub-table is cut at the chip's largest palette when it is compiled: start 200 and
// count 100 keep 56 entries, which the replay writes without another check.
TEST_F(ListPalettes, ASubTablePastThePaletteKeepsTheEntriesThatFit)
{
    Calls gl;
    // An all-zero palette makes any entry touched outside the run visible, as each entry of the
    // run has alpha 255.
    std::vector<uint8_t> full(256 * 4, 0);
    gl.table(GL_TEXTURE_2D, GL_RGBA, 256, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
    std::vector<uint8_t> run(100 * 4);
    for (size_t i = 0; i < 100; ++i) {
        // Red counts from 1, so every entry is different and a shifted or misordered run fails the
        // comparison.
        run[4 * i] = uint8_t(i + 1);
        run[4 * i + 3] = 255;
    }
    glNewList(1, GL_COMPILE);
    gl.subTable(GL_TEXTURE_2D, 200, 100, GL_RGBA, GL_UNSIGNED_BYTE, run.data());
    glEndList();
    const size_t before = submitsSoFar();
    glCallList(1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<uint32_t> expected(56);
    for (uint32_t i = 0; i < 56; ++i)
        expected[i] = 0xFF000000u | (i + 1);
    // Exact equality also shows that none of the 44 entries cut off was sent.
    EXPECT_EQ(paletteDataSince(before), expected);
    const std::vector<uint32_t> now = palette(gl, 256);
    EXPECT_EQ(now[199], 0u);
    EXPECT_EQ(std::vector<uint32_t>(now.begin() + 200, now.end()), expected);
}

TEST_F(ListPalettes, BadTablesAreRecordedAsErrorsThatEveryCallRaises)
{
    Calls gl;
    // Sized for the largest count below, 512 RGBA entries of four bytes.
    const uint8_t data[512 * 4] = {};
    struct Case {
        // The lambdas capture nothing so that they convert to plain function pointers; the entry
        // points and the data come in as arguments.
        void (*compile)(const Calls&, const uint8_t*);
        GLenum error;
    };
    const Case cases[] = {
        {[](const Calls& c, const uint8_t* d) {
             c.table(GL_PROXY_TEXTURE_2D, GL_RGB, 4, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_ENUM},
        {[](const Calls& c, const uint8_t* d) {
             c.table(GL_TEXTURE_2D, GL_LUMINANCE, 4, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_ENUM},
        {[](const Calls& c, const uint8_t* d) {
             // A full table needs a power of two, which 3 is not.
             c.table(GL_TEXTURE_2D, GL_RGB, 3, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             // 512 is a power of two but exceeds the 256-entry palette; a full table is refused
             // where a sub-table would be cut.
             c.table(GL_TEXTURE_1D, GL_RGBA, 512, GL_RGBA, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             c.table(GL_TEXTURE_2D, GL_RGB, 4, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_ENUM},
        {[](const Calls& c, const uint8_t* d) {
             c.table(GL_TEXTURE_2D, GL_RGB, 4, GL_RGB, GL_BITMAP, d);
         },
         GL_INVALID_ENUM},
        {[](const Calls& c, const uint8_t* d) {
             c.subTable(0x81FB, 0, 4, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_ENUM},
        {[](const Calls& c, const uint8_t* d) {
             c.subTable(GL_TEXTURE_2D, -1, 4, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             // Start 256 is one past the last entry, so nothing would be left after cutting and it
             // is an error, unlike start 200 with count 100.
             c.subTable(GL_TEXTURE_2D, 256, 1, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             c.subTable(GL_TEXTURE_2D, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             c.subTable(GL_TEXTURE_2D, 0, -5, GL_RGB, GL_UNSIGNED_BYTE, d);
         },
         GL_INVALID_VALUE},
        {[](const Calls& c, const uint8_t* d) {
             c.subTable(GL_TEXTURE_2D, 0, 4, GL_RGB, GL_DOUBLE, d);
         },
         GL_INVALID_ENUM},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        glNewList(1, GL_COMPILE);
        cases[i].compile(gl, data);
        glEndList();
        // Compiling must stay silent; the error belongs to the run of the list.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "case " << i;
        // glGetError clears the error it returns, so the second call passes only if the list
        // raises it again.
        for (int call = 0; call < 2; ++call) {
            glCallList(1);
            EXPECT_EQ(glGetError(), cases[i].error) << "case " << i << " call " << call;
        }
    }
    // The palette is still the single white entry a texture starts with, so no refused 2D table
    // got through.
    EXPECT_EQ(palette(gl, 1), (std::vector<uint32_t>{0xFFFFFFFFu}));
}

}  // namespace

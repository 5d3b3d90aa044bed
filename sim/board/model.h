// The inside of the model board, shared by its files: the drawable's buffers, the per-context
// state and the pixel and local-buffer formats read from the registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/board_registers.h"
#include "board/coprocessor.h"

// Where a walk stopped, so that a continue command can go on with a new short edge.
struct EdgeWalk {
    bool open = false;
    int64_t longX = 0;      // 16.16
    int64_t y = 0;          // 16.16
    uint32_t scanline = 0;  // scanlines walked since the render command, for the gradients
    uint32_t command = 0;
};

// One vertex of the set-up engine's slots or of vertex data: X and Y in window pixels (y up), Z
// from 0 to 1, F the fog weight (1 unfogged), colours from 0 to 1, or one colour word.
struct BoardVertex {
    double x, y, z, fog;
    double colour[4];
    bool packed;  // the colour is packedColour (0xAABBGGRR, or an index in the low byte)
    uint32_t packedColour;
    double tex[2][3];  // S, T, Q of texture units 0 and 1
};

// The primitive that vertex data is assembling: the primitive-start register last written, the
// words of the vertex being received, and the vertices a new one is joined to.
struct VertexStream {
    uint32_t kind = 0;   // 0 before the first primitive start
    uint32_t word = 0;   // words of the current vertex received so far
    uint32_t count = 0;  // vertices completed since the primitive start
    BoardVertex first{}, previous{}, beforePrevious{};
};

// A rectangle whose pixels arrive as data words (one per pixel, in row order) or as mask bits.
struct PixelRun {
    bool open = false;
    bool mask = false;  // the pixels are the bits of mask words to register 13
    uint32_t command = 0;
    int64_t startX = 0, endX = 0;  // pixels: rightward startX .. endX - 1, leftward startX - 1 ..
    int64_t y = 0;                 // the row being filled
    int64_t yStep = 1;
    uint32_t rowsLeft = 0;
    uint64_t pixel = 0;  // pixels of the current row done
};

struct BoardContext {
    std::array<uint32_t, breg::Count> regs{};
    int clipLeft = 0, clipTop = 0, clipRight = 1 << 20, clipBottom = 1 << 20;
    uint32_t drawBuffer = 1;
    uint32_t writeMask = 0xffffffffu;
    int originX = 0, originY = 0;
    EdgeWalk walk;
    VertexStream vertexData;
    PixelRun pixelRun;
    uint32_t lineStippleCounter = 0;  // pixels of stippled lines since the pattern restarted
    // While the kernel finishes a triangle from its block: the block's texture values (S, T, Q
    // start, X gradient and long-edge gradient), which stand in for the gradient registers.
    bool blockTexture = false;
    float blockTextureValues[9] = {};
    // The kernel's texture for those triangles on chip type 1, which has no texture registers.
    bool kernelTextureSelected = false;
    uint32_t kernelTextureHandle = 0;
    uint32_t kernelTextureParameters[10] = {};
    // The newer core: the texture unit whose level width words (176 .. 187, 188 .. 191) were
    // written last, whose registers describe a level the kernel is given.
    uint8_t widthWordsUnit = 0;
    // The levels the driver chose for the next set-up engine triangle of each texture unit (bit n
    // of `triangleLevelSent` for unit n): they hold until that triangle is drawn.
    uint32_t triangleLevel[2] = {};
    uint8_t triangleLevelSent = 0;
    CoprocessorState coprocessor;
};

struct Surface {
    int width = 64;
    int height = 64;
    bool sizeChosen = false;  // by a test, since the board was selected
    std::vector<uint32_t> front, back, local;
    // The formats last loaded by any context, for reading pixels back in tests.
    uint32_t colourFormat = 0;
    uint32_t indexMode = 0;
    uint32_t depthMode = 0;
    uint32_t localLayout = 0;
};

Surface& boardSurface();
// Called when a board is selected: clears buffers and logs.
void boardResetModel();

// How a colour buffer word is laid out, from the colour-format register of the chip family.
enum class PixelLayout { Rgba8888, Rgb565, Rgb555, Argb1555, Rgba4444, Rgb332, Index8 };
PixelLayout pixelLayout(int chipType, uint32_t colourFormat, uint32_t indexMode);
// Packs a 0xAABBGGRR colour (or a packed index) into the buffer word of the layout.
uint32_t packPixel(PixelLayout layout, uint32_t abgr);
BoardColor unpackPixel(PixelLayout layout, uint32_t word);

// The depth and stencil fields of the local-buffer word.
struct LocalLayout {
    int depthBits;
    uint32_t depthMask;
    int stencilBits;
    int stencilShift;
    uint32_t widthMask;  // 0xffff for a 16-bit local buffer
};
LocalLayout localLayout(int chipType, uint32_t depthMode, uint32_t layoutRegister);
LocalLayout contextLocalLayout(const BoardContext& context);
// The depth field (of the depth mask) that a depth in the registers gives: the value of register
// 309, and the whole part of the depth walk. The older chips carry the field's own value; the
// newer core carries a fraction with 31 bits below the point whatever the field's width.
uint32_t depthValueField(uint32_t value, uint32_t depthMask);
uint32_t depthWalkField(double whole, uint32_t depthMask);

// The colour buffers a draw buffer code selects (up to two), null where absent.
struct ColourTargets {
    uint32_t* buffer[2];
};
ColourTargets colourTargets(uint32_t drawBuffer);

// The rectangle a context may draw into, in buffer coordinates, clipped to the surface.
struct PixelRect {
    int x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
};
PixelRect contextClip(const BoardContext& context);

// The per-fragment operations and the write into the draw buffers, at buffer coordinates.
bool boardStippleKeeps(const BoardContext& context, uint32_t command, int x, int y);
// The line stipple for the next fragment of a line drawn with the command, which it counts.
bool boardLineStippleKeeps(BoardContext& context, uint32_t command);
uint32_t boardApplyFog(const BoardContext& context, uint32_t abgr, int64_t fogFixed);
void boardWriteFragment(BoardContext& context, int x, int y, uint32_t abgr, bool hasDepth,
                        uint32_t depth);

// Pixel rectangles: a render command that opens a rectangle of data words or mask bits, one data
// word (register 254, 307 or 309) or mask word (13) for the open rectangle, and the rasteriser's
// copy of a rectangle from a source at an offset. Each returns false when it does not apply.
bool boardOpenPixelRun(BoardContext& context, uint32_t command);
bool boardPixelRunWord(BoardContext& context, uint32_t tag, uint32_t value);
bool boardCopyRender(BoardContext& context, uint32_t command);

// Draws what the render register asks for, or goes on with a new short edge.
void boardRender(BoardContext& context, uint32_t command);
void boardContinueWalk(BoardContext& context, uint32_t scanlines);
// What the kernel driver does with the block of a paired sub-buffer: loads the edge walk of its
// first half and the raster mode, renders, and goes on with the lower half when the block has one.
void boardFinishKernelBlock(BoardContext& context, const uint32_t* block);
// Draws from the set-up engine's vertex slots: a triangle, or a line forward or back.
void boardSetupDraw(BoardContext& context, uint32_t tag, uint32_t command);

// Where the colour of a fragment comes from: the shade register's choice (the set-up engine), the
// vertices' colours interpolated, or the colour of the primitive's last vertex.
enum class VertexColours { ByShadeRegister, Interpolated, Last };
// A triangle (both windings, through the polygon stipple when the render word's stipple bit and
// the stipple register both ask for it), a line from `from` up to `to`, and a one-pixel point.
void boardDrawTriangle(BoardContext& context, uint32_t command, const BoardVertex& a,
                       const BoardVertex& b, const BoardVertex& c, VertexColours rule);
void boardDrawLine(BoardContext& context, uint32_t command, const BoardVertex& from,
                   const BoardVertex& to, VertexColours rule);
void boardDrawPoint(BoardContext& context, uint32_t command, const BoardVertex& v,
                    VertexColours rule);
// One fragment of an antialiased primitive at buffer pixel (x, y), outside the clip nothing: the
// values of the n vertices (1 to 3) at weights w, the alpha scaled by the covered share.
void boardShadeCovered(BoardContext& context, uint32_t command, const BoardVertex* v, int n,
                       const double* w, int x, int y, double coverage);

// Vertex data: a primitive-start register opens a primitive, and each word of the vertex-data
// register goes where the vertex format sends it; a completed vertex may draw.
void boardStartVertexPrimitive(BoardContext& context, uint32_t tag);
void boardVertexWord(BoardContext& context, uint32_t value);

// Runs `count` words of the memory at a device address as packets in line (a jump of the
// coprocessor's stream). False, with the test failed, when the memory is unknown.
bool boardRunJump(BoardContext& context, uint32_t address, uint32_t count);

// Appends to the primitive log.
void boardLogPrimitive(const BoardContext& context, uint32_t tag, uint32_t value,
                       const uint32_t* block);

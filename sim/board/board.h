// The model board: one table of named boards, the board record each reports, the buffers of the
// drawable (front, back, depth/stencil), the decoder of submitted command words with a register
// file per kernel context, the clears, a log of decoded draw commands for tests and a discard mode
// for benchmarks. It learns everything from the words and escapes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- The named boards ------------------------------------------------------------------------

struct BoardSpec {
    const char* name;            // "K2+setup"
    int chipType;                // the chip type the driver derives from the identifiers
    uint32_t vendorId;           // board record word 0
    uint32_t deviceId;           // word 1
    uint32_t subsystemVendorId;  // word 3
    uint32_t subsystemDeviceId;  // word 4
    uint32_t flags;              // word 16
    const char* about;           // one line for listings
};

constexpr int BoardRecordWords = 36;  // 144 bytes
using BoardRecordImage = std::array<uint32_t, BoardRecordWords>;

std::span<const BoardSpec> boardList();
// The names of all boards, separated by ", ", for error messages.
std::string boardNames();
const BoardSpec* boardFind(std::string_view name);

// Selects a board by name, resets its record overrides, its buffers and every log. An unknown name
// leaves the selection as it was and, when `error` is given, says so and lists the names.
bool boardSelect(std::string_view name, std::string* error = nullptr);
const BoardSpec& boardSelected();

// The record the board reports, with any overrides. A test may change any word (flag 0x10 in word
// 16, the stipple split word 18, the texture words 19, 21, 22, ...) after selecting the board.
BoardRecordImage boardRecord();
void boardSetRecordWord(int word, uint32_t value);
uint32_t boardRecordWord(int word);

// One lock guards the model: the kernel holds it while it serves a request, and the calls below
// that touch the buffers from an application thread (the swap, reads, fills) take it too.
std::recursive_mutex& boardLock();

// ---- The drawable's buffers ------------------------------------------------------------------

// The size of the drawable the buffers cover (default 64 x 64). Changing it clears the buffers.
// Once a test has chosen a size, binds no longer fit the buffers to the window, until the next
// board selection.
void boardSetSurfaceSize(int width, int height);
// Fits the buffers to a drawable bound by the kernel, unless a test chose the size.
void boardFitSurface(int width, int height);
int boardSurfaceWidth();
int boardSurfaceHeight();

enum class BoardBuffer { Front, Back };

struct BoardColor {
    uint8_t r, g, b, a;
    friend bool operator==(const BoardColor&, const BoardColor&) = default;
};

// Pixels in window coordinates, y up (row 0 is the bottom row). Out-of-range reads give 0.
uint32_t boardPixelWord(BoardBuffer buffer, int x, int y);
// The pixel decoded by the colour format last loaded into the colour-format register; each
// channel is shifted to the top of its byte, formats without alpha give 255, colour index gives
// the index in r, g and b.
BoardColor boardPixel(BoardBuffer buffer, int x, int y);
// The whole local-buffer word, and its depth and stencil fields by the layout last loaded.
uint32_t boardLocalWord(int x, int y);
uint32_t boardDepth(int x, int y);
uint32_t boardStencil(int x, int y);

// Fills every pixel of a buffer, for test set-up.
void boardFillColour(BoardBuffer buffer, uint32_t word);
void boardFillLocal(uint32_t word);

// The swap of a double-buffered drawable: the back buffer is shown.
void boardSwapBuffers();

// ---- Decoded draw commands -------------------------------------------------------------------

struct BoardPrimitive {
    uint32_t tag;     // the command register written (render, continue, set-up draw commands),
                      // or BoardKernelBlockTag for a block of a paired sub-buffer
    uint32_t value;   // the value written
    uint32_t submit;  // serial of the submit it came in (from 1)
    std::array<uint32_t, 16> edge;                  // edge-walk registers 0..15 at the command
    std::array<std::array<uint32_t, 16>, 6> slots;  // vertex slot groups 0x20..0x25
    std::array<uint32_t, 25> block;                 // the block words, for BoardKernelBlockTag
};
constexpr uint32_t BoardKernelBlockTag = 0x10000;

// The newest entries (the older half goes when 131,072 are reached).
const std::vector<BoardPrimitive>& boardPrimitives();
void boardClearPrimitives();

// Discard mode takes submitted words without decoding them (for benchmarks); it only counts.
void boardSetDiscard(bool discard);
bool boardDiscarding();
uint64_t boardDiscardedWords();

// ---- What the kernel model drives ------------------------------------------------------------

// Per kernel context: the register file, the window origin, the clip rectangle, the draw buffer
// and the colour write mask. No packet carries the last three; they apply to all drawing.
struct BoardContext;
BoardContext* boardCreateContext();
void boardDestroyContext(BoardContext* context);

uint32_t boardRegister(const BoardContext* context, uint32_t tag);
void boardWriteRegister(BoardContext* context, uint32_t tag, uint32_t value);

// Clip rectangle in window coordinates: x from left up to right, y from top up to bottom, both
// excluding the far edge (the driver sends (0, 0, width, height) for the whole window).
void boardSetClip(BoardContext* context, int left, int top, int right, int bottom);
// Draw buffer code: 0 none, 1 front, 2 back, 3 both.
void boardSetDrawBuffer(BoardContext* context, uint32_t code);
uint32_t boardDrawBufferCode(const BoardContext* context);
void boardSetWriteMask(BoardContext* context, uint32_t mask);
void boardSetOrigin(BoardContext* context, int x, int y);

// Decodes one submitted sub-buffer. For run kind 777 the run table gives pairs of packet words and
// kernel blocks; for every other kind the words are walked as packets. A malformed stream fails
// the running test with a dump of the words around the fault. Returns false then.
bool boardRunSubBuffer(BoardContext* context, const uint32_t* words, uint32_t count,
                       uint32_t runKind, const uint16_t* runs, uint32_t runCount);

// The fast clears: the local-buffer word (value, plane mask) and the colour buffers (write mask,
// pixel word) inside the clip rectangle, and the depth field over the whole window.
void boardFastClearLocal(BoardContext* context, uint32_t value, uint32_t planeMask);
void boardFastClearColour(BoardContext* context, uint32_t writeMask, uint32_t pixelWord);
void boardFastClearDepth(BoardContext* context, uint32_t depth);

// Read-back by buffer code (1 depth, 2 stencil, 3 front left, 4 back left, 5 front right, 6 back
// right; the right buffers are the left ones): one raw word per pixel, rows from y upward.
// False for an unknown code.
bool boardReadWords(int code, int x, int y, int width, int rows, int pitch, uint32_t* out);
// The same pixels as bytes (RGBA, or BGRA with `bgr`) by the context's colour format.
bool boardReadBytes(const BoardContext* context, int code, int x, int y, int width, int rows,
                    int pitch, bool bgr, uint8_t* out);
// Copies a rectangle between the colour buffers: source and destination 1 front or 2 back.
void boardCopyRect(int fromBuffer, int toBuffer, int x, int y, int width, int height, int toX,
                   int toY);
// Copies the depth field, or the stencil field, of the local-buffer words over a rectangle, by
// the layout last loaded; the rest of each word stays.
void boardCopyLocalRect(bool stencil, int x, int y, int width, int height, int toX, int toY);

// ---- Texture memory ---------------------------------------------------------------------------

// A level the kernel is given to load, as its load packet describes it.
struct BoardTextureLoad {
    uint32_t handle;  // the kernel texture handle the level belongs to
    uint32_t level;
    uint32_t width, height;  // with the border
    uint32_t border;
    uint32_t components;  // 1 .. 4, or the colour-index internal format
    uint32_t dimension;
};
// Stores a level into board texture memory in the form the chip family keeps it, read from the
// host buffer as the context's registers describe it (null texels reserve the room only).
// Returns the level's board address in 32-bit words, 0 when the memory is full.
uint32_t boardLoadTextureLevel(BoardContext* context, const BoardTextureLoad& load,
                               const void* texels);
// A rectangle of texels, tight rows of `width`, into a level loaded before; false when the level is
// unknown or the rectangle leaves it.
bool boardLoadTextureRect(BoardContext* context, uint32_t handle, uint32_t level, uint32_t x,
                          uint32_t y, uint32_t width, uint32_t height, const void* texels);
// The board address in 32-bit words of a loaded level, 0 when there is none.
uint32_t boardTextureLevelAddress(uint32_t handle, uint32_t level);
// Writes the address registers of the context for the levels of a handle, as the kernel does
// when it completes a deferred load with a submit.
void boardPointAtTexture(BoardContext* context, uint32_t handle);
// What the kernel keeps for the textured triangles it finishes on a chip without texture
// registers: the handle selected last, and the parameters given last for the one-dimensional
// and the two-dimensional target (each wrap S, wrap T, minification and magnification filter as
// GL values, then the border colour as 0xAABBGGRR).
void boardSelectKernelTexture(BoardContext* context, uint32_t handle);
void boardKernelTextureParameters(BoardContext* context, const uint32_t words[10]);
// Forgets the levels of a handle; their memory is not reused.
void boardFreeTextureHandle(uint32_t handle);
// Raw bytes of texture memory at a byte address, for tests; 0 outside it.
uint8_t boardTextureByte(uint64_t byteAddress);
// Host pages that the kernel mapped for the chip: the first chip page, the page count and the
// host block behind them. The newer core reads texels there when its width register says the
// texture lives in host pages. Unmapping forgets the pages of that first page.
void boardMapTexturePages(uint32_t firstPage, uint32_t pageCount, const uint8_t* host);
void boardUnmapTexturePages(uint32_t firstPage);

// ---- The geometry coprocessor ----------------------------------------------------------------

// A state block of the coprocessor, as it writes it back on request: 192 the current values and
// the raster position, 8 the materials; 48 words, of which the first 8 are 0. False for another
// block.
bool boardCoprocessorBlock(const BoardContext* context, uint32_t block, uint32_t out[48]);
// The feedback values or selection hits collected since the last call: up to `room` words go to
// `out`; returns how many, and sets `full` when more were waiting (those are dropped).
uint32_t boardCoprocessorCollect(BoardContext* context, uint32_t* out, uint32_t room, bool* full);
// The render mode of the coprocessor's primitive control word: 0 render, 1 select, 2 feedback.
uint32_t boardCoprocessorRenderMode(const BoardContext* context);
// Feedback polygons carry their vertex count (3) after the polygon token; off by default.
void boardSetFeedbackPolygonCounts(bool on);

// Jumps of the coprocessor's stream (1328 the device address, 1329 the word count) run words of
// memory the kernel hands out: registered copies and locked pages. The kernel gives the board
// this resolver, which returns null for words it does not know (the test then fails).
using BoardJumpResolver = const uint32_t* (*)(uint32_t address, uint32_t words);
void boardSetJumpResolver(BoardJumpResolver resolver);
// The words of the stream with every jump expanded, as the coprocessor executed them (the newest
// 1 << 20; the raw words are the kernel's submit log).
const std::vector<uint32_t>& boardExpandedWords();
// How many expanded words are kept (default 1 << 20).
void boardSetExpandedLimit(size_t words);

// The model board's texturing, shared by its files: the board's texture memory with the directory
// of the levels the kernel put there, the description of the texture a context samples, and the
// texel forms that the chip families store.
//
// Each chip family has one row of procedures (texture_families.cpp): how a level the kernel is
// given is stored (the host form of its texels, given by the level's components and the
// registers sent just before the load), and how the registers describe the texture to sample and
// its application. The memory, the fetch, the filters and the application are common to all.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/model.h"

// How a texel is held in board memory.
enum class TexelForm : uint8_t {
    None,
    Luminance8,
    Alpha8,
    Intensity8,
    LuminanceAlpha88,  // byte 0 luminance, byte 1 alpha
    Rgb1555,           // bits 0-4 red, 5-9 green, 10-14 blue, bit 15 set
    Rgb565,            // bits 0-4 red, 5-10 green, 11-15 blue
    Rgba4444,          // bits 0-3 red, 4-7 green, 8-11 blue, 12-15 alpha
    Rgba8888,          // bytes red, green, blue, alpha
    Index1,            // packed from bit 0 of each byte, continuing from row to row
    Index2,
    Index4,
    Index4Rows,  // two texels a byte, even x low, each row starting on a byte
    Index8,
};
// Bits a texel of the form takes.
uint32_t texelBits(TexelForm form);

// Where in a level the texel at column x, row y (border included) lies, in texels from the level's
// start; `pitch` is the row length in texels. Plain rows unless a family lays levels out otherwise.
struct TextureLayout;
using TexelIndexProc = uint64_t (*)(const TextureLayout& layout, uint32_t x, uint32_t y);
struct TextureLayout {
    uint32_t pitch;
    uint32_t height;
    TexelIndexProc index;
};
uint64_t plainTexelIndex(const TextureLayout& layout, uint32_t x, uint32_t y);

// The level of a texture that a context samples, decoded from its registers.
struct TextureView {
    bool on = false;
    uint64_t byteAddress = 0;  // of texel (0, 0) in board memory
    bool hostPages = false;    // the address is a chip address of mapped host pages
    uint32_t width = 1;        // without the border
    uint32_t height = 1;       // 1 for a one-dimensional texture
    uint32_t border = 0;       // 0 or 1
    TextureLayout layout{1, 1, plainTexelIndex};
    TexelForm form = TexelForm::None;
    uint32_t wrapS = 1, wrapT = 1;      // 0 clamp, 1 repeat, 2 the third wrap (as clamp), 3 to edge
    uint32_t minFilter = 0;             // GL order: 0 nearest, 1 linear, 2 .. 5 the mipmap filters
    uint32_t magFilter = 0;             // 0 nearest, 1 linear
    uint32_t borderColour = 0;          // 0xAABBGGRR
    const uint32_t* palette = nullptr;  // 0xAABBGGRR entries for index forms, null: grey
    uint32_t paletteSize = 0;
    // The levels a mipmap filter chooses from, where the registers point at each of them (level 0
    // is the one above): their byte addresses and layouts. `chosenLevel` is the level the driver
    // sent for the primitive being drawn, or -1 when the level follows from the texels per pixel.
    static constexpr uint32_t maxLevels = 12;
    uint32_t levelCount = 1;
    uint64_t levelAddress[maxLevels] = {};
    TextureLayout levelLayout[maxLevels] = {};
    int32_t chosenLevel = -1;
};

// How a texel colour meets the fragment's colour.
enum class TextureApply : uint8_t { Modulate, Decal, Blend, Replace, Add };
// What the texture holds, for the application rules of GL.
enum class TextureBase : uint8_t { Alpha, Luminance, LuminanceAlpha, Intensity, Rgb, Rgba };
struct TextureApplication {
    TextureApply mode = TextureApply::Modulate;
    TextureBase base = TextureBase::Rgba;
    uint32_t envColour = 0;  // 0xAABBGGRR
};

using TextureLoad = BoardTextureLoad;

// The board's memory form of a level: the texel form, and the bytes the kernel reads from the
// host buffer for it (which may hold another form the rasteriser converts when it stores).
struct StoredForm {
    TexelForm host;    // as the driver hands it over
    TexelForm stored;  // as board memory keeps it
};

// Texture coordinates of a fragment in texels of the level (border excluded, so 0 .. width is
// the level), with the rate of change per pixel for the filter choice.
struct TexelPosition {
    double u, v;
    double rate;  // texels per pixel, the larger of the two axes
};

// The procedures of one chip family.
struct TextureFamily {
    // The forms of a level the kernel loads, read from the context's registers; None when the
    // family does not take levels this way.
    StoredForm (*storedForm)(const BoardContext& context, const TextureLoad& load);
    // Texture coordinates of a fragment of an edge walk, from the gradient registers of the host
    // set-up; false when the family has none.
    bool (*walkPosition)(const BoardContext& context, const TextureView& view, uint32_t scanline,
                         double steps, TexelPosition* at);
    // Texture coordinates from S, T and Q interpolated over a primitive of the set-up engine.
    TexelPosition (*slotPosition)(const TextureView& view, const double stq[3]);
    // The texture unit's level to sample and its application, or a view that is off.
    TextureView (*view)(const BoardContext& context, int unit);
    TextureApplication (*application)(const BoardContext& context, int unit);
    // Writes the address registers for the stored levels of a texture handle.
    void (*pointAt)(BoardContext& context, uint32_t handle);
    // For a family whose levels arrive laid out as the chip reads them: the bytes of a level the
    // kernel copies as they are (null for the families whose levels are converted when stored).
    uint64_t (*rawLevelBytes)(const BoardContext& context, const TextureLoad& load) = nullptr;
    // For a family that textures a fragment of the set-up engine in a way of its own (two units
    // and a combiner): the whole of textureSlotFragment (null for the others).
    void (*slotFragment)(const BoardContext& context, const BoardVertex* v, int n, const double* w,
                         const double* dx, const double* dy, uint32_t* colour) = nullptr;
};
const TextureFamily& textureFamily(int chipType);

// Board memory.
uint8_t* textureMemory(uint64_t byteAddress, uint64_t bytes);  // null outside the memory
void resetTextureMemory();

// The texel colour (0xAABBGGRR) the view gives at a position, filtered.
uint32_t sampleTexture(const TextureView& view, const TexelPosition& at);
// The fragment's colour after the application.
uint32_t applyTexture(const TextureApplication& application, uint32_t fragment, uint32_t texel);

// Board memory holds the levels of a kernel texture handle; the directory finds them again.
struct StoredLevel {
    uint64_t byteAddress;
    uint64_t blockBytes = 0;  // the size of the block at byteAddress, which the level may not fill
    uint32_t width, height;   // with the border
    StoredForm form;
    uint64_t rawBytes = 0;  // a level kept as the bytes the driver handed over
    uint32_t border = 0;
    uint32_t dimension = 2;
};

// Bytes at a chip address of the host pages the kernel mapped; null outside every mapping.
const uint8_t* texturePageMemory(uint64_t chipAddress, uint64_t bytes);

// The newer core's texture units (texture_newer.cpp).
TextureView newerTextureView(const BoardContext& context, int unit);
uint64_t newerRawLevelBytes(const BoardContext& context, const TextureLoad& load);
void newerSlotFragment(const BoardContext& context, const BoardVertex* v, int n, const double* w,
                       const double* dx, const double* dy, uint32_t* colour);
void newerPointAt(BoardContext& context, uint32_t handle);
const StoredLevel* storedTextureLevel(uint32_t handle, uint32_t level);

// Textures a fragment of the set-up engine at vertex weights `w` (n vertices), whose change per
// pixel along x and y is `dx` and `dy` (null for lines and points).
void textureSlotFragment(const BoardContext& context, const BoardVertex* v, int n, const double* w,
                         const double* dx, const double* dy, uint32_t* colour);

// Textures the fragment of an edge walk whose centre lies `steps` pixels (a fraction too) from
// the long edge on scanline `scanline`, when the context's texture unit 0 is on; the colour is
// changed in place.
void textureWalkFragment(const BoardContext& context, uint32_t scanline, double steps,
                         uint32_t* colour);

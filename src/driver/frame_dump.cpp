// Frame dumps as 24-bit bottom-up bitmap files.
//
// The pixels are read with the default pack state (alignment 4, no row length or skips), which is
// what the bitmap's row padding needs; the application's pack state is put back afterwards.
#include "driver/frame_dump.h"

#include <cstddef>

#include "driver/bounded_text.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"

// The BGR pixel format of the bgra extension.
constexpr GLenum GL_BGR_EXT_FORMAT = 0x80E0;

namespace {

constinit uint32_t frameDumpCounter = 0;

struct [[gnu::packed]] BitmapFileHeader {
    uint8_t signature[2];
    uint32_t fileSize;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t pixelOffset;
};
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(offsetof(BitmapFileHeader, pixelOffset) == 10);

struct [[gnu::packed]] BitmapInfoHeader {
    uint32_t headerSize;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    int32_t xPixelsPerMetre;
    int32_t yPixelsPerMetre;
    uint32_t coloursUsed;
    uint32_t importantColours;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapInfoHeader, imageSize) == 20);

constexpr uint32_t headersBytes = sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader);

// The pack parameters, with the values the dump reads with.
struct PackParameter {
    GLenum name;
    GLint dumpValue;
};
constexpr PackParameter packParameters[] = {
    {GL_PACK_SWAP_BYTES, 0}, {GL_PACK_LSB_FIRST, 0},   {GL_PACK_ROW_LENGTH, 0},
    {GL_PACK_SKIP_ROWS, 0},  {GL_PACK_SKIP_PIXELS, 0}, {GL_PACK_ALIGNMENT, 4},
};
constexpr int packParameterCount = sizeof(packParameters) / sizeof(packParameters[0]);

void readFrame(int32_t width, int32_t height, void* pixels)
{
    GLint saved[packParameterCount];
    for (int i = 0; i < packParameterCount; ++i) {
        saved[i] = packParameters[i].dumpValue;
        glGetIntegerv(packParameters[i].name, &saved[i]);
        glPixelStorei(packParameters[i].name, packParameters[i].dumpValue);
    }
    glReadPixels(0, 0, width, height, GL_BGR_EXT_FORMAT, GL_UNSIGNED_BYTE, pixels);
    for (int i = 0; i < packParameterCount; ++i) {
        glPixelStorei(packParameters[i].name, saved[i]);
    }
}

bool writeAll(HANDLE file, const void* bytes, uint32_t count)
{
    DWORD written = 0;
    return WriteFile(file, bytes, count, &written, nullptr) != FALSE && written == count;
}

}  // namespace

BOOL __wglSaveFrame(int32_t width, int32_t height)
{
    BoundedText<64> name;
    name.put("Frame");
    name.putDecimal(static_cast<int32_t>(frameDumpCounter));
    name.put(".bmp");

    if (width < 0 || height < 0) {
        return FALSE;
    }
    uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
    uint64_t imageBytes64 = rowBytes * static_cast<uint64_t>(height);
    if (imageBytes64 > 0x7FFFFFFFu - headersBytes) {
        return FALSE;
    }
    uint32_t imageBytes = static_cast<uint32_t>(imageBytes64);
    void* pixels = __wglAllocZero(imageBytes);
    if (pixels == nullptr) {
        return FALSE;
    }
    readFrame(width, height, pixels);

    BOOL result = FALSE;
    HANDLE file = CreateFileA(name.text, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BitmapFileHeader fileHeader = {{'B', 'M'}, headersBytes + imageBytes, 0, 0, headersBytes};
        BitmapInfoHeader infoHeader = {
            sizeof(BitmapInfoHeader), width, height, 1, 24, 0, imageBytes, 100, 100, 0, 0};
        bool written = writeAll(file, &fileHeader, sizeof(fileHeader)) &&
                       writeAll(file, &infoHeader, sizeof(infoHeader)) &&
                       writeAll(file, pixels, imageBytes);
        bool closed = CloseHandle(file) != FALSE;
        result = written && closed ? TRUE : FALSE;
    }
    ++frameDumpCounter;
    __wglFree(pixels);
    return result;
}

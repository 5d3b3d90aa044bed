// Reading the framebuffer back through the kernel driver: the glReadPixels hook with its
// conversion of framebuffer words, the Windows NT shortcut into the client's memory, the row
// readers of the generic copy and the texture copies, and the reader of the accumulation buffer.
#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/command_buffer.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_readback.h"
#include "pixel/pixel_span.h"
#include "texture/texture_state.h"

namespace {

// Buffer codes of the read requests.
constexpr uint32_t codeDepth = 1, codeStencil = 2, codeFrontLeft = 3, codeBackLeft = 4,
                   codeFrontRight = 5, codeBackRight = 6, codeNone = 0;

// Only the four single-buffer names have a code. Any other value gives codeNone, which callers
// take as nothing to read.
uint32_t readBufferCode(const GLContextRecord* ctx)
{
    switch (ctx->pixel.state.readBuffer) {
    case GL_FRONT_LEFT:
        return codeFrontLeft;
    case GL_FRONT_RIGHT:
        return codeFrontRight;
    case GL_BACK_LEFT:
        return codeBackLeft;
    case GL_BACK_RIGHT:
        return codeBackRight;
    default:
        return codeNone;
    }
}

// Used by the accumulation reader, which takes its pixels from the draw buffer. The combined names
// are accepted here; GL_FRONT_AND_BACK reads the front left buffer.
uint32_t drawBufferCode(const GLContextRecord* ctx)
{
    switch (ctx->state.drawBuffer) {
    case GL_FRONT_LEFT:
    case GL_FRONT:
    case GL_LEFT:
    case GL_FRONT_AND_BACK:
        return codeFrontLeft;
    case GL_FRONT_RIGHT:
    case GL_RIGHT:
        return codeFrontRight;
    case GL_BACK_LEFT:
    case GL_BACK:
        return codeBackLeft;
    case GL_BACK_RIGHT:
        return codeBackRight;
    default:
        return codeNone;
    }
}

uint32_t readModeWord(GLContextRecord* ctx)
{
    const RegisterShadow& s = *ctx->shadow.registerShadow;
    return isNewerCore(ctx->life.chipType) ? s.v3kxReadLayout : s.readLayout;
}

// The factor that brings the largest value of a component with b bits, held at the top of a byte,
// to exactly 1.0. Five bits reach 31 << 3 = 248, so the factor is 1/248; dividing by 255 would
// leave full intensity at about 0.97. No bits give 1.0, which avoids a division by zero.
float scaleOfBits(uint32_t b)
{
    b = std::min<uint32_t>(b, 8);
    const uint32_t top = ((1u << b) - 1u) << (8 - b);
    return top == 0 ? 1.0f : 1.0f / float(top);
}

// The driver puts the words in the read-back area, which the next request overwrites. Callers keep
// width x rows within the area's capacity and use or copy the words before they read again.
bool readSpanWords(GLContextRecord* ctx, int32_t x, int32_t y, uint32_t width, uint32_t rows,
                   uint32_t code, uint32_t mode)
{
    return hardwareOf(ctx).readFramebufferSpan(&ctx->link, ctx, x, y, width, rows, code, mode) != 0;
}

// The colour format and buffer code a span reader of the kind reads.
bool spanSource(GLContextRecord* ctx, GLenum kind, GLenum* format, uint32_t* code)
{
    if (kind == GL_DEPTH) {
        *format = GL_DEPTH_COMPONENT;
        *code = codeDepth;
    } else if (kind == GL_STENCIL) {
        *format = GL_STENCIL_INDEX;
        *code = codeStencil;
    } else {
        *format = ctx->life.colorIndexMode ? GL_COLOR_INDEX : GL_RGBA;
        *code = readBufferCode(ctx);
    }
    return *code != codeNone;
}

// One row of the read buffer at (x, y), the part at non-negative x only, read in pieces that fit
// the read-back area; each pixel's word goes to visit(column, word).
template <typename Visit>
void readRow(GLContextRecord* ctx, GLint x, GLint y, GLsizei count, uint32_t code, Visit visit)
{
    if (y < 0 || count < 1)
        return;
    // Columns left of the window are skipped, but visit still gets the column counted from the
    // requested x. With x = -3 and count 10, reading starts at 0 and the first column visited is
    // 3. The 64-bit sums keep x + count from overflowing.
    const int64_t first = std::max<int64_t>(x, 0);
    const int64_t end = int64_t{x} + count;
    const DmaArea area = __ZIRCAGetDmaArea(&ctx->link);
    const uint32_t mode = readModeWord(ctx);
    for (int64_t at = first; at < end;) {
        const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(end - at, area.capacity));
        // A failed request ends the row; pixels of earlier pieces have been visited and the rest
        // are left as the caller had them.
        if (!readSpanWords(ctx, static_cast<int32_t>(at), y, n, 1, code, mode))
            return;
        for (uint32_t i = 0; i < n; ++i)
            visit(static_cast<GLsizei>(at - x + i), area.words[i]);
        at += n;
    }
}

}  // namespace

void __ZIRCAWriteReadBufferRegister(GLContextRecord* ctx)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    const int32_t buffer = ctx->pixel.state.readBuffer;
    const bool back = buffer == GL_BACK_LEFT || buffer == GL_BACK_RIGHT;
    // Bit 0 of the board options serves the front buffers and bit 1 the back ones. With option
    // bits of 2, a back buffer sets bit 8 of the register and a front buffer leaves it clear; bit
    // 9 is cleared either way.
    const uint32_t select = (driverOptions.boardOptionBits >> (back ? 1 : 0)) & 1;
    s.readBufferSelect = (s.readBufferSelect & ~(bit(8) | bit(9))) | (select << 8);
    PacketWriter out = reserveState(ctx, 2);
    out.put(Reg::ReadBufferSelect, s.readBufferSelect);
}

void __ZIRCAGetReadScales(GLContextRecord* ctx, float* red, float* green, float* blue, float* alpha)
{
    const ContextLife& l = ctx->life;
    *red = scaleOfBits(l.redBits);
    *green = scaleOfBits(l.greenBits);
    *blue = scaleOfBits(l.blueBits);
    // Without alpha bits the framebuffer's alpha reads as the full 255, which must come back as
    // 1.0, as a 1-bit alpha does.
    *alpha = l.alphaBits <= 1 ? 1.0f / 255.0f : scaleOfBits(l.alphaBits);
}

// Fills only the fields that belong to the format, so a caller that later looks at the others must
// clear the record first.
void __ZIRCAUnpackReadbackWord(GLContextRecord* ctx, uint32_t word, PixelRecord* record,
                               GLenum format, const float scales[4])
{
    record->format = format;
    switch (format) {
    case GL_COLOR_INDEX:
        record->index = static_cast<int32_t>(ctx->procs.unpackIndexProc(word));
        record->indexFraction = 0;
        return;
    case GL_STENCIL_INDEX:
        // Without a stencil buffer the index is left untouched, and a record the caller had zeroed
        // gives 0.
        if (ctx->life.hasStencil)
            record->index = static_cast<int32_t>(word & 0xff);
        record->indexFraction = 0;
        return;
    case GL_DEPTH_COMPONENT: {
        const uint32_t most = ctx->life.depthDesc.depthMaxInteger;
        // Divided in double, where both integers are exact, and narrowed afterwards. A depth
        // buffer with a maximum of 0 gives 0 instead of a division by zero.
        record->depth = most ? static_cast<float>(double(word) / double(most)) : 0.0f;
        return;
    }
    default:
        break;
    }
    if (ctx->life.rgbaMode) {
        const UnpackedPixel p = ctx->procs.unpackPixelProc(word);
        record->red = float(p.red) * scales[0];
        record->green = float(p.green) * scales[1];
        record->blue = float(p.blue) * scales[2];
        record->alpha = float(p.alpha) * scales[3];
    } else {
        record->index = static_cast<int32_t>(ctx->procs.unpackIndexProc(word));
        record->indexFraction = 0;
        record->red = record->green = record->blue = record->alpha = 0.0f;
    }
}

// Converts rows that lie close together in source, width - skip words each, into the client's
// image. rowCounter is shared by successive calls for one rectangle, so each band continues at the
// image row where the last one stopped.
void __ZIRCAConvertReadback(GLContextRecord* ctx, uint32_t rows, uint32_t* rowCounter,
                            const uint32_t* source, GLsizei width, GLsizei skip,
                            const float scales[4], bool fast, void* destination, GLenum type,
                            GLenum format, GLsizei height)
{
    const GLsizei count = width - skip;
    for (uint32_t r = 0; r < rows; ++r, source += count) {
        const GLint row = static_cast<GLint>((*rowCounter)++);
        // The offset of the first column inside the window; the skipped columns before it keep the
        // client's old contents. The private format's elements are 4 bytes each, hence the factor
        // below, while the fast path's elements are single bytes and the offset is used directly.
        const int64_t element = __glImageElementOffset(ctx, skip, row, type, format, width, height);
        if (format == privateReadbackFormat) {
            std::memcpy(static_cast<uint8_t*>(destination) + element * 4, source,
                        size_t(count) * 4);
            continue;
        }
        if (fast) {
            uint8_t* out = static_cast<uint8_t*>(destination) + element;
            if (format == GL_RGBA)
                ctx->procs.convertSpanRGBAProc(out, source, uint32_t(count), 0);
            else if (format == GL_RGB)
                ctx->procs.convertSpanRGBProc(out, source, uint32_t(count), 0);
            else
                for (GLsizei i = 0; i < count; ++i)
                    out[i] = static_cast<uint8_t>(source[i] >> (ctx->life.layerPlane ? 24 : 0));
            continue;
        }
        // c is the column in the client's image, while the source starts at the first column read,
        // so with skip 3 column 3 comes from word 0.
        for (GLsizei c = skip; c < width; ++c) {
            PixelRecord record{};
            __ZIRCAUnpackReadbackWord(ctx, source[c - skip], &record, format, scales);
            __glTransferPixel(ctx, &record);
            __glStorePixel(ctx, &record, c, row, type, format, width, height, destination);
        }
    }
}

// Returns how many rows it got through, counting rows below the window that were passed over
// without reading. After a failed read the count stops at the rows already done.
GLsizei __ZIRCAReadPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei w, GLsizei h,
                          GLenum format, GLenum type, GLvoid* destination)
{
    __glValidateIfChanged(ctx);
    if (w < 1 || h < 1)
        return 0;
    // A rectangle wholly left of the window reads nothing.
    if (int64_t{x} + w <= 0)
        return 0;
    const PipelineFields& p = ctx->pipe;
    const int32_t chip = ctx->life.chipType;
    // Byte output with no pixel transfer to apply can be converted a span at a time; every other
    // combination goes pixel by pixel through __glTransferPixel and __glStorePixel.
    const bool fast = (format == GL_COLOR_INDEX || format == GL_RGB || format == GL_RGBA) &&
                      p.colorTransferIdentity && p.indexTransferIdentity &&
                      type == GL_UNSIGNED_BYTE;
    float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t code;
    if (format == GL_STENCIL_INDEX)
        code = codeStencil;
    else if (format == GL_DEPTH_COMPONENT || format == privateReadbackFormat)
        code = codeDepth;
    else {
        code = readBufferCode(ctx);
        __ZIRCAGetReadScales(ctx, &scales[0], &scales[1], &scales[2], &scales[3]);
    }
    if (code == codeNone)
        return 0;

    RegisterShadow& s = *ctx->shadow.registerShadow;
    uint32_t mode = readModeWord(ctx);
    const bool privateFormat = format == privateReadbackFormat;
    // On these chips the private format also needs a changed write mode register. Its old value is
    // kept and written back at the end, which is why failures after this point fall through
    // instead of returning.
    const bool writeModeChanged =
        privateFormat && !isNewerCore(chip) && chip != ChipVestrane && chip != ChipVestrane2;
    const uint32_t keptWriteMode = s.writeMode;
    if (privateFormat) {
        if (isNewerCore(chip)) {
            mode = ctx->life.boardRecord->localBufferBits == 16 ? mode & ~3u : (mode & ~1u) | 2u;
            mode = (mode & 0xF80FFC03u) | 0x08000400u;
        } else if (chip == ChipVestrane || chip == ChipVestrane2) {
            mode &= ~0xFu;
        } else {
            s.writeMode &= ~WriteModeBits::fastClearField;
            __ZIRCAWriteRegister304(ctx);
            mode = (mode & ~0x177BDu) | 0x8842u;
        }
    }
    // The kernel driver reads the framebuffer itself, so queued drawing, and the write mode change
    // just above, must be submitted before the first request.
    __ZIRCASubmitPixelWork(ctx);

    uint32_t rowCounter = 0;
    const bool wholeRectangle =
        (chip == ChipVestrane2 || isNewerCore(chip) || driverOptions.orbexPresent == 1) &&
        !isWin9x && x >= 0 && y >= 0 && format != GL_DEPTH_COMPONENT &&
        format != GL_STENCIL_INDEX && !privateFormat;
    if (wholeRectangle) {
        // The size is worked out in 64 bits before the scratch memory is grown. If the memory or
        // the read fails, rowCounter stays 0 and no rows are reported.
        if (__glGrowReadScratch(ctx, int64_t{w} * h * 4)) {
            auto* words = static_cast<uint32_t*>(ctx->life.readbackScratchBuffer);
            if (hardwareOf(ctx).readFramebufferRect(&ctx->link, ctx, x, y, uint32_t(w), uint32_t(h),
                                                    uint32_t(w), code, words, 2) > 0)
                __ZIRCAConvertReadback(ctx, uint32_t(h), &rowCounter, words, w, 0, scales, fast,
                                       destination, type, format, h);
        }
    } else {
        const DmaArea area = __ZIRCAGetDmaArea(&ctx->link);
        // Since x + w is greater than 0 by now, at least one column remains and rowWords cannot be
        // 0, which the division for the band relies on. With x = -3 and w = 10, skip is 3 and each
        // row has 7 words.
        const GLsizei skip = x < 0 ? -x : 0;
        const uint32_t rowWords = uint32_t(w - skip);
        // A band is as many rows as the area holds; rows at a negative x one at a time. A row
        // longer than the area is read in pieces and converted as one.
        uint32_t band = (x < 0 || y < 0) ? 1u : area.capacity / rowWords;
        if (rowWords > area.capacity) {
            auto* words = static_cast<uint32_t*>(nullptr);
            if (__glGrowReadScratch(ctx, int64_t{rowWords} * 4))
                words = static_cast<uint32_t*>(ctx->life.readbackScratchBuffer);
            for (GLsizei r = 0; words != nullptr && r < h; ++r) {
                const GLint row = y + r;
                // A row below the window is counted but not read, so the rows after it still land
                // in their proper place in the client's image.
                if (row < 0) {
                    ++rowCounter;
                    continue;
                }
                bool read = true;
                // Each piece is copied out at once, because the next request reuses the area. The
                // row is converted only when all its pieces have arrived.
                for (uint32_t at = 0; read && at < rowWords;) {
                    const uint32_t n = std::min(rowWords - at, area.capacity);
                    read = readSpanWords(ctx, x + skip + int32_t(at), row, n, 1, code, mode);
                    if (read)
                        std::memcpy(words + at, area.words, size_t(n) * 4);
                    at += n;
                }
                if (!read)
                    break;
                __ZIRCAConvertReadback(ctx, 1, &rowCounter, words, w, skip, scales, fast,
                                       destination, type, format, h);
            }
        } else {
            GLint row = y;
            // With a capacity of 8192 words, rows of 640 words and h = 100, a band is 12 rows: 8
            // bands cover 96 rows and the remaining 4 follow after the loop. When a band could
            // hold more than h rows there are no full bands, and that last read does all the work.
            const uint32_t bands = band ? uint32_t(h) / band : 0;
            bool failed = false;
            for (uint32_t b = 0; b < bands && !failed; ++b, row += GLint(band)) {
                // This test is enough for a whole band because a negative y has already limited
                // bands to one row, so none can straddle row 0.
                if (row < 0) {
                    rowCounter += band;
                    continue;
                }
                if (!readSpanWords(ctx, x + skip, row, rowWords, band, code, mode)) {
                    failed = true;
                    break;
                }
                __ZIRCAConvertReadback(ctx, band, &rowCounter, area.words, w, skip, scales, fast,
                                       destination, type, format, h);
            }
            const uint32_t rest = uint32_t(h) - bands * band;
            // row has moved past the full bands and is the first row left. After a failure the
            // rest is not tried, so the reported rows stay contiguous.
            if (!failed && rest > 0 &&
                readSpanWords(ctx, x + skip, row, rowWords, rest, code, mode))
                __ZIRCAConvertReadback(ctx, rest, &rowCounter, area.words, w, skip, scales, fast,
                                       destination, type, format, h);
        }
    }
    // Needed on success and failure alike, as later drawing would otherwise run with the cleared
    // write mode field.
    if (writeModeChanged) {
        s.writeMode = keptWriteMode;
        __ZIRCAWriteRegister304(ctx);
    }
    return static_cast<GLsizei>(rowCounter);
}

// Lets the driver write straight into the client's memory. False means nothing was delivered this
// way; true also covers an empty rectangle. The conditions admit only layouts that need no
// conversion on the host.
bool __ZIRCAReadPixelsDirect(GLContextRecord* ctx, GLint x, GLint y, GLsizei w, GLsizei h,
                             GLenum format, GLenum type, GLvoid* pixels)
{
    if (w <= 0 || h <= 0)
        return true;
    const int32_t chip = ctx->life.chipType;
    const bool orbex = driverOptions.orbexPresent == 1;
    const PixelStoreMode& pack = ctx->pixel.state.pack;
    if (!(chip == ChipVestrane2 || isNewerCore(chip) || orbex))
        return false;
    if ((format != GL_RGBA && format != GL_BGRA_EXT) || type != GL_UNSIGNED_BYTE || x < 0 ||
        y < 0 || !ctx->pipe.colorTransferIdentity || pack.alignment != 4 || pixels == nullptr)
        return false;
    const int32_t rowLength = pack.rowLength ? pack.rowLength : w;
    // Only the orbex path takes a row length that differs from the width; elsewhere the client's
    // rows must follow each other without a gap. A row length below the width is refused on every
    // board.
    if (!orbex && rowLength != w)
        return false;
    if (rowLength < w)
        return false;
    const uint32_t code = readBufferCode(ctx);
    if (code == codeNone)
        return false;
    // The start is moved by the client's skip settings, in pixels of 4 bytes: row length 800 with
    // 2 rows and 5 pixels skipped gives 1605 x 4 = 6420 bytes. The 64-bit product keeps large
    // images from overflowing.
    uint8_t* destination =
        static_cast<uint8_t*>(pixels) + (int64_t{pack.skipRows} * rowLength + pack.skipPixels) * 4;
    __ZIRCASubmitPixelWork(ctx);
    // The last argument selects the result: 0 for GL_RGBA and 1 for GL_BGRA_EXT here, while
    // __ZIRCAReadPixels passes 2 for words that it converts itself.
    return hardwareOf(ctx).readFramebufferRect(&ctx->link, ctx, x, y, uint32_t(w), uint32_t(h),
                                               uint32_t(rowLength), code, destination,
                                               format == GL_RGBA ? 0 : 1) > 0;
}

void __ZIRCAReadSpan(GLContextRecord* ctx, PixelRecord* records, GLint x, GLint y, GLenum kind,
                     GLsizei count)
{
    GLenum format;
    uint32_t code;
    if (!spanSource(ctx, kind, &format, &code))
        return;
    float scales[4];
    __ZIRCAGetReadScales(ctx, &scales[0], &scales[1], &scales[2], &scales[3]);
    // records is indexed by the column from the requested x, so records for columns left of the
    // window, or after a failed read, keep what the caller put there.
    readRow(ctx, x, y, count, code, [&](GLsizei i, uint32_t word) {
        __ZIRCAUnpackReadbackWord(ctx, word, &records[i], format, scales);
    });
}

void __ZIRCAReadSpanRGBA(GLContextRecord* ctx, GLfloat* rgba, GLint x, GLint y, GLenum kind,
                         GLsizei count)
{
    GLenum format;
    uint32_t code;
    if (!spanSource(ctx, kind, &format, &code))
        return;
    float scales[4];
    __ZIRCAGetReadScales(ctx, &scales[0], &scales[1], &scales[2], &scales[3]);
    readRow(ctx, x, y, count, code, [&](GLsizei i, uint32_t word) {
        // Cleared for each pixel because depth and stencil words do not set the colour fields; for
        // those kinds the four floats come out as 0.
        PixelRecord record{};
        __ZIRCAUnpackReadbackWord(ctx, word, &record, format, scales);
        float* out = rgba + int64_t{i} * 4;
        out[0] = record.red;
        out[1] = record.green;
        out[2] = record.blue;
        out[3] = record.alpha;
    });
}

// Has to run before the first __ZIRCAReadAccumSpan of an operation. The order matters: state is
// validated, pending work submitted, and only then are the registers saved for the restore that
// ends the operation.
void __ZIRCABeginAccumRead(GLContextRecord* ctx)
{
    __glValidateIfChanged(ctx);
    __ZIRCASubmitPixelWork(ctx);
    __ZIRCASavePixelRegisters(ctx);
    // A band of zero rows contains no y, so the first row is sure to be read anew. Words left from
    // an earlier operation could be out of date, and other readers use the same area.
    ctx->pixel.paths.accumReadRows = 0;
    ctx->pixel.paths.accumReadFirstRow = 0;
}

void __ZIRCAReadAccumSpan(GLContextRecord* ctx, GLint x, GLint y, float* row, GLint count,
                          float value, bool load)
{
    if (count <= 0)
        return;
    float factors[4];
    __ZIRCAGetReadScales(ctx, &factors[0], &factors[1], &factors[2], &factors[3]);
    // The glAccum value is folded into the scales, so each component needs one multiplication:
    // eight bits with a value of 0.5 give 0.5/255.
    for (float& f : factors)
        f *= value;
    // In this mode the request takes positions relative to the drawable. Only x and y change; row
    // already points at the right place in the storage.
    if (driverOptions.orbexPresent == 1 &&
        (ctx->shadow.registerShadow->setupEngineMode & bit(19))) {
        x -= ctx->state.windowOrigin[0];
        y -= ctx->state.windowOrigin[1];
    }
    PixelPathFields& paths = ctx->pixel.paths;
    const DmaArea area = __ZIRCAGetDmaArea(&ctx->link);
    const uint32_t n = uint32_t(count);
    const bool alpha = paths.accumHasAlpha != 0;
    // Must equal the three or four floats a pixel that accumulation.cpp uses for its storage, or
    // pixels would drift along the row.
    const uint32_t stride = alpha ? 4 : 3;
    const auto apply = [&](const uint32_t* words, uint32_t first, uint32_t howMany) {
        for (uint32_t i = 0; i < howMany; ++i) {
            const UnpackedPixel p = ctx->procs.unpackPixelProc(words[i]);
            const float c[4] = {float(p.red) * factors[0], float(p.green) * factors[1],
                                float(p.blue) * factors[2], float(p.alpha) * factors[3]};
            float* out = row + size_t(first + i) * stride;
            for (uint32_t k = 0; k < stride; ++k) {
                // A load replaces the stored value and a plain accumulate adds to it. With a clear
                // pending the stored value is out of date, so it is overwritten by the new colour
                // plus the clear colour: 0.2 read over a clear of 0.5 stores 0.7, whatever was
                // there.
                if (load || !paths.accumClearPending)
                    out[k] = load ? c[k] : out[k] + c[k];
                else
                    out[k] = paths.accumClearIsZero ? c[k] : c[k] + paths.accumClearColor[k];
            }
        }
    };
    const uint32_t code = drawBufferCode(ctx);
    if (code == codeNone || y < 0 || x < 0)
        return;
    if (n > area.capacity) {
        // A row longer than the read-back area is read in pieces, without the band cache.
        paths.accumReadRows = 0;
        // Each piece is applied before the next request overwrites the area. A failure leaves the
        // rest of the row unchanged.
        for (uint32_t at = 0; at < n;) {
            const uint32_t piece = std::min(n - at, area.capacity);
            if (!readSpanWords(ctx, x + int32_t(at), y, piece, 1, code, readModeWord(ctx)))
                return;
            apply(area.words, at, piece);
            at += piece;
        }
        return;
    }
    // Rows are read ahead in bands: with 8192 words and rows of 640, the call for row 0 fetches
    // rows 0 to 11 and the next eleven calls need no request. This relies on the calls of one
    // operation sharing x and count, and on nothing else using the area between them.
    if (!(y >= paths.accumReadFirstRow && y < paths.accumReadFirstRow + paths.accumReadRows)) {
        int32_t rows = int32_t(area.capacity / n);
        // The band stops at the top of the drawable: at y 96 of 100 only 4 rows are asked for. The
        // minimum of one row covers a y at or beyond that height.
        rows = std::min<int32_t>(rows, int32_t(ctx->life.drawableHeight) - y);
        if (rows < 1)
            rows = 1;
        if (!readSpanWords(ctx, x, y, n, uint32_t(rows), code, readModeWord(ctx)))
            return;
        paths.accumReadRows = rows;
        paths.accumReadFirstRow = y;
    }
    // Rows in the area are n words apart, so row 5 of a band that began at row 0 starts at word 5
    // x n.
    apply(area.words + size_t(y - paths.accumReadFirstRow) * n, 0, n);
}

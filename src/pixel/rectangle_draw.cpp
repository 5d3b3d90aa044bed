// glDrawPixels on boards where the host drives the rasteriser: each image row becomes one
// rectangle packet and a data run of its pixels, made straight from the image bytes in the plain
// cases; zoomed RGB(A) images go through span fetchers that convert each source pixel once.
#include <algorithm>
#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_pixels.h"
#include "coproc/orbex_procs.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_span.h"
#include "platform/float_convert.h"
#include "state/feedback.h"

namespace {

// Channel order of the RGB(A) formats: where red, green, blue (and alpha) sit in a pixel.
struct ChannelOrder {
    uint32_t components;
    uint32_t red, green, blue;  // element offsets within the pixel
};
constexpr ChannelOrder rgbaOrder{4, 0, 1, 2}, bgraOrder{4, 2, 1, 0}, rgbOrder{3, 0, 1, 2},
    bgrOrder{3, 2, 1, 0};

const ChannelOrder* orderOf(GLenum format)
{
    switch (format) {
    case GL_RGBA:
        return &rgbaOrder;
    case GL_BGRA_EXT:
        return &bgraOrder;
    case GL_RGB:
        return &rgbOrder;
    case GL_BGR_EXT:
        return &bgrOrder;
    default:
        return nullptr;
    }
}

uint32_t packBytes(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

uint32_t limitByte(double v) { return saturateToByte(v); }

// The packed colour of pixel `pixel` of an RGB(A) row by its channel order: bytes read directly
// for unsigned bytes, every other type through the 0 .. 255 element values.
uint32_t orderedPixel(GLContextRecord* ctx, const ChannelOrder& o, GLenum type, const void* row,
                      int64_t rowElement, int64_t pixel, bool zeroAlpha)
{
    const int64_t e = rowElement + pixel * o.components;
    if (type == GL_UNSIGNED_BYTE) {
        const uint8_t* p = static_cast<const uint8_t*>(row) + e;
        const uint32_t a = o.components == 4 ? (zeroAlpha ? 0 : p[3]) : 255;
        return packBytes(p[o.red], p[o.green], p[o.blue], a);
    }
    const auto value = [&](int64_t k) {
        return limitByte(__glFetchComponentValue(ctx, type, e + k, row));
    };
    const uint32_t a = o.components == 4 ? value(3) : 255;
    return packBytes(value(o.red), value(o.green), value(o.blue), a);
}

// Pixels begin .. end - 1 of an image row whose pixel 0 stands at column x, as data runs cut into
// pieces that fit a sub-buffer; `putRun(out, first, n)` puts the words of pixels first ..
// first + n - 1.
template <typename PutRun>
void writeRuns(GLContextRecord* ctx, int32_t x, int32_t y, int32_t begin, int32_t end, bool fog,
               uint32_t tag, PutRun putRun)
{
    const uint32_t limit = __ZIRCAPixelRunLimit(ctx);
    for (int32_t done = begin; done < end;) {
        const uint32_t n = std::min(static_cast<uint32_t>(end - done), limit);
        PacketWriter out = reserveData(ctx, n + 10);
        __ZIRCAWriteRectanglePacket(out, x + done, y, static_cast<int32_t>(n), 1, fog);
        out.put(dataRunHeader(tag, n));
        putRun(out, done, n);
        done += static_cast<int32_t>(n);
    }
}

// The same, each word made by a function of the pixel.
template <typename WordOf>
void writeRow(GLContextRecord* ctx, int32_t x, int32_t y, int32_t begin, int32_t end, bool fog,
              uint32_t tag, WordOf wordOf)
{
    writeRuns(ctx, x, y, begin, end, fog, tag, [&](PacketWriter& out, int32_t first, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            out.put(wordOf(first + static_cast<int32_t>(i)));
    });
}

// A row of RGBA bytes, the commonest image: its bytes are already the words the chip takes.
void writeRgbaByteRow(GLContextRecord* ctx, int32_t x, int32_t y, int32_t begin, int32_t end,
                      bool fog, uint32_t tag, const uint8_t* bytes)
{
    writeRuns(ctx, x, y, begin, end, fog, tag, [&](PacketWriter& out, int32_t first, uint32_t n) {
        out.putByteWords(bytes + size_t(first) * 4, n);
    });
}

uint32_t recordWord(GLContextRecord* ctx, const PixelRecord& r)
{
    switch (r.format) {
    case GL_STENCIL_INDEX:
    case GL_COLOR_INDEX:
        return static_cast<uint32_t>(r.index);
    case GL_DEPTH_COMPONENT:
        return saturateToUint32(double(ctx->life.depthDesc.depthMaxValue) * r.depth);
    default:
        return ctx->procs.packColorProc(r.red, r.green, r.blue, r.alpha);
    }
}

// The image pixels first .. end - 1 of a side of w pixels starting at s whose edges the rectangle
// registers hold.
struct HeldSpan {
    int32_t first, end;
};
HeldSpan heldSpan(int32_t s, GLsizei w)
{
    const int64_t first = std::max<int64_t>(0, rectangleEdgeLow - int64_t{s});
    const int64_t end = std::min<int64_t>(w, rectangleEdgeHigh - int64_t{s});
    if (first >= end)
        return {0, 0};
    return {static_cast<int32_t>(first), static_cast<int32_t>(end)};
}

// The zoom-1 rows of an image: one rectangle and one data run per row, of the part that the
// rectangle registers can hold.
void drawUnzoomedRows(GLContextRecord* ctx, int32_t xs, int32_t ys, GLsizei w, GLsizei h,
                      GLenum format, GLenum type, const void* image, bool fog, bool zeroAlpha)
{
    const PipelineFields& p = ctx->pipe;
    const uint32_t tag = format == GL_STENCIL_INDEX     ? tagOf(Reg::StencilClear)
                         : format == GL_DEPTH_COMPONENT ? tagOf(Reg::DepthClear)
                                                        : tagOf(Reg::RectangleColor);
    const ChannelOrder* order = orderOf(format);
    const bool colorIdentity = p.colorTransferIdentity != 0;
    const bool plainIndex =
        format == GL_COLOR_INDEX && ctx->life.colorIndexMode && p.indexTransferIdentity;
    const bool colorSingles = format >= GL_RED && format <= GL_LUMINANCE_ALPHA;
    const HeldSpan columns = heldSpan(xs, w), rows = heldSpan(ys, h);
    if (columns.first >= columns.end)
        return;
    const int32_t b = columns.first, e = columns.end;
    for (GLsizei r = rows.first; r < rows.end; ++r) {
        const int64_t rowElement = __glImageElementOffset(ctx, 0, r, type, format, w, h);
        const int32_t y = ys + r;
        if (plainIndex && type == GL_UNSIGNED_BYTE) {
            const uint8_t* bytes = static_cast<const uint8_t*>(image) + rowElement;
            writeRow(ctx, xs, y, b, e, fog, tag, [&](int32_t x) { return uint32_t{bytes[x]}; });
        } else if (plainIndex) {
            writeRow(ctx, xs, y, b, e, fog, tag, [&](int32_t x) {
                return static_cast<uint32_t>(__glFetchIndexPixel(ctx, type, rowElement + x, image));
            });
        } else if (order == &rgbaOrder && colorIdentity && type == GL_UNSIGNED_BYTE && !zeroAlpha) {
            writeRgbaByteRow(ctx, xs, y, b, e, fog, tag,
                             static_cast<const uint8_t*>(image) + rowElement);
        } else if (order != nullptr && colorIdentity) {
            writeRow(ctx, xs, y, b, e, fog, tag, [&](int32_t x) {
                return orderedPixel(ctx, *order, type, image, rowElement, x, zeroAlpha);
            });
        } else if (colorSingles && colorIdentity) {
            writeRow(ctx, xs, y, b, e, fog, tag, [&](int32_t x) {
                PixelRecord rec{};
                __glFetchColorPixel(ctx, &rec, x, r, type, format, w, h, image);
                return packBytes(limitByte(rec.red), limitByte(rec.green), limitByte(rec.blue),
                                 limitByte(rec.alpha));
            });
        } else {
            writeRow(ctx, xs, y, b, e, fog, tag, [&](int32_t x) {
                PixelRecord rec{};
                __glFetchPixel(ctx, &rec, x, r, type, format, w, h, image);
                __glTransferPixel(ctx, &rec);
                return recordWord(ctx, rec);
            });
        }
    }
}

// The 16.16 source step of a zoom factor: 1 / zoom rounded to the nearest 1/65536, or 0 when it
// is too large for the step to hold.
uint32_t zoomStep(float zoom)
{
    const float f = 1.0f / zoom;
    if (!(f < 32768.0f))
        return 0;
    // f is positive and its sum with 0.5 is exact in double: the truncation rounds half up.
    return saturateToUint32(double(f) * 65536.0 + 0.5);
}

// How many of the first columns of a zoomed row have their source position (i x step) >> 16 on
// one of the row's w pixels.
uint32_t columnsInside(uint32_t columns, uint32_t step, int64_t w)
{
    if (step == 0)
        return columns;
    const uint64_t inside = (uint64_t(w) * 65536u + step - 1) / step;
    return inside < columns ? uint32_t(inside) : columns;
}

// A zoomed size truncated toward zero and cut to the window's size, keeping its sign.
int64_t cutToWindow(double size, int64_t window)
{
    if (isNaN(size))
        return 0;
    return static_cast<int64_t>(std::clamp(size, -double(window), double(window)));
}

// The span fetcher of a channel order: destination pixel i takes source pixel (i x step) >> 16,
// each source pixel converted once and repeated while the position stays on it. Byte fetchers
// read the bytes themselves, the typed ones the 0 .. 255 element values of their type.
template <const ChannelOrder& O, bool Bytes>
void zoomSpan(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
              uint32_t* destination, GLenum type)
{
    uint64_t position = 0;
    int64_t last = -1;
    uint32_t word = 0;
    for (uint32_t i = 0; i < count; ++i, position += step) {
        const int64_t pixel = int64_t(position >> 16);
        if (pixel != last) {
            word =
                orderedPixel(ctx, O, Bytes ? GLenum(GL_UNSIGNED_BYTE) : type, row, 0, pixel, false);
            last = pixel;
        }
        destination[i] = word;
    }
}

ZoomSpanFetcher zoomSpanFetcherOf(GLenum format, GLenum type)
{
    const bool bytes = type == GL_UNSIGNED_BYTE;
    switch (format) {
    case GL_RGBA:
        return bytes ? &__ZIRCAZoomSpanRGBA : &__ZIRCAZoomSpanRGBATyped;
    case GL_BGRA_EXT:
        return bytes ? &__ZIRCAZoomSpanBGRA : &__ZIRCAZoomSpanBGRATyped;
    case GL_RGB:
        return bytes ? &__ZIRCAZoomSpanRGB : &__ZIRCAZoomSpanRGBTyped;
    case GL_BGR_EXT:
        return bytes ? &__ZIRCAZoomSpanBGR : &__ZIRCAZoomSpanBGRTyped;
    default:
        return nullptr;
    }
}

}  // namespace

void __ZIRCAZoomSpanRGBA(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                         uint32_t* destination, GLenum type)
{
    zoomSpan<rgbaOrder, true>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanBGRA(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                         uint32_t* destination, GLenum type)
{
    zoomSpan<bgraOrder, true>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanRGB(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                        uint32_t* destination, GLenum type)
{
    zoomSpan<rgbOrder, true>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanBGR(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                        uint32_t* destination, GLenum type)
{
    zoomSpan<bgrOrder, true>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanRGBATyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                              uint32_t* destination, GLenum type)
{
    zoomSpan<rgbaOrder, false>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanBGRATyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                              uint32_t* destination, GLenum type)
{
    zoomSpan<bgraOrder, false>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanRGBTyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                             uint32_t* destination, GLenum type)
{
    zoomSpan<rgbOrder, false>(ctx, row, step, count, destination, type);
}

void __ZIRCAZoomSpanBGRTyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                             uint32_t* destination, GLenum type)
{
    zoomSpan<bgrOrder, false>(ctx, row, step, count, destination, type);
}

void __ZIRCADrawZoomedImage(GLContextRecord* ctx, GLsizei w, GLsizei h, GLenum format, GLenum type,
                            const GLvoid* image)
{
    const ChannelOrder* order = orderOf(format);
    const ZoomSpanFetcher fetch = zoomSpanFetcherOf(format, type);
    if (order == nullptr || fetch == nullptr || w <= 0 || h <= 0)
        return;
    const PixelState& ps = ctx->pixel.state;
    const VertexRecord& raster = ctx->pipe.rasterVertex;
    const int32_t xs = ceilToInt32LessOne(double(raster.window[0]) + 0.5);
    const int32_t ys = ceilToInt32LessOne(double(raster.window[1]) + 0.5);
    // The destination size, each side cut to the window's, keeping its sign.
    const int64_t windowW = ctx->life.drawableWidth, windowH = ctx->life.drawableHeight;
    const int64_t W = cutToWindow(double(w) * ps.zoomX, windowW);
    const int64_t H = cutToWindow(double(h) * ps.zoomY, windowH);
    if (W == 0 || H == 0)
        return;
    const int32_t xDirection = W < 0 ? -1 : 1;
    const int32_t yDirection = H < 0 ? -1 : 1;
    const uint32_t columns = static_cast<uint32_t>(W < 0 ? -W : W);
    const uint32_t rows = static_cast<uint32_t>(H < 0 ? -H : H);
    // The steps are of the zooms' sizes; the directions go separately.
    const uint32_t xStep = zoomStep(W < 0 ? -ps.zoomX : ps.zoomX);
    const uint32_t yStep = zoomStep(H < 0 ? -ps.zoomY : ps.zoomY);
    // The destination columns whose edges, xs + xDirection * i, the rectangle registers hold.
    const int64_t fromLow = xDirection * (rectangleEdgeLow - int64_t{xs});
    const int64_t fromHigh = xDirection * (rectangleEdgeHigh - int64_t{xs});
    const int64_t heldFirst = std::max<int64_t>(0, std::min(fromLow, fromHigh));
    const int64_t heldEnd = std::min<int64_t>(columns, std::max(fromLow, fromHigh));
    if (heldFirst >= heldEnd)
        return;
    uint32_t* span = static_cast<uint32_t*>(__glEnsureBuffer(ctx, columns * 4u));
    if (span == nullptr)
        return;
    const bool fog = ctx->state.enables.fog;
    const int64_t elementBytes = int64_t(__glTypeElementSize(type));
    uint64_t rowPosition = 0;
    int64_t previous = -1;
    for (uint32_t k = 0; k < rows; ++k) {
        // The rounded step can pass the last source row or pixel; the position stays inside.
        const int64_t source = std::min<int64_t>(int64_t(rowPosition >> 16), h - 1);
        rowPosition += yStep;
        if (source != previous) {
            const uint8_t* row =
                static_cast<const uint8_t*>(image) +
                __glImageElementOffset(ctx, 0, static_cast<GLint>(source), type, format, w, h) *
                    elementBytes;
            // Columns whose rounded position would pass the last source pixel take that pixel.
            const uint32_t inside = columnsInside(columns, xStep, w);
            fetch(ctx, row, xStep, inside, span, type);
            if (inside < columns)
                fetch(ctx, row + int64_t(w - 1) * order->components * elementBytes, 0,
                      columns - inside, span + inside, type);
            previous = source;
        }
        const int64_t y = int64_t{ys} + yDirection * int64_t{k};
        if (y < rectangleEdgeLow || y >= rectangleEdgeHigh)
            continue;
        __ZIRCAWritePixelRow(ctx, static_cast<int32_t>(xs + xDirection * heldFirst),
                             static_cast<int32_t>(y),
                             xDirection * static_cast<int32_t>(heldEnd - heldFirst), fog,
                             tagOf(Reg::RectangleColor), span + heldFirst);
    }
}

void __ZIRCADrawPixels(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const GLvoid* pixels)
{
    __ZIRCADrawPixelsOnRoad(ctx, width, height, format, type, pixels, false);
}

void __ZIRCADrawPixelsOnRoad(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, const GLvoid* pixels, bool coprocessor)
{
    if (coprocessor) {
        __glValidateIfChanged(ctx);
        if (ctx->orbex.orbexStateStale)
            __ZIRCAOrbexReadCurrentState(ctx);
    }
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        if (coprocessor)
            __ZIRCAOrbexFeedbackDrawPixel(ctx);
        else
            __glFeedbackDrawPixel(ctx, &ctx->pipe.rasterVertex);
        return;
    }
    if (ctx->state.renderMode != GL_RENDER && !coprocessor)
        return;
    // An empty image fetches no pixel and sends no rectangle.
    if (width <= 0 || height <= 0)
        return;
    __glValidateIfChanged(ctx);

    // The workaround of one application: its first back-buffer image goes to both buffers.
    bool frontAndBack = false;
    if (driverOptions.supportSoftimage351 && ctx->life.layerPlane == 0 &&
        ctx->state.drawBuffer == GL_BACK && !ctx->life.frontBackDrawDone) {
        ctx->life.frontBackDrawDone = 1;
        glDrawBuffer(GL_FRONT_AND_BACK);
        submitBeforeKernel(ctx);
        hardwareOf(ctx).submitAndSync(&ctx->link, 0xffffffffu);
        frontAndBack = true;
    }

    __ZIRCASavePixelRegisters(ctx);
    PixelRecord kind{};
    kind.format = format == GL_STENCIL_INDEX     ? GL_STENCIL_INDEX
                  : format == GL_DEPTH_COMPONENT ? GL_DEPTH_COMPONENT
                                                 : GL_RGBA;
    __ZIRCASetupPixelWrite(ctx, &kind);

    const VertexRecord& raster = ctx->pipe.rasterVertex;
    const int32_t xs = ceilToInt32LessOne(double(raster.window[0]) + 0.499);
    const int32_t ys = ceilToInt32LessOne(double(raster.window[1]) + 0.499);
    const bool fog = ctx->state.enables.fog;
    if (fog)
        __ZIRCAWriteRasterFog(ctx, coprocessor);

    const PixelState& ps = ctx->pixel.state;
    if (ps.zoomX != 1.0f || ps.zoomY != 1.0f) {
        if (orderOf(format) != nullptr && ctx->pipe.colorTransferIdentity) {
            __ZIRCADrawZoomedImage(ctx, width, height, format, type, pixels);
        } else {
            __ZIRCARestorePixelRegisters(ctx);
            if (coprocessor)
                __ZIRCAOrbexDrawPixelsPerPixel(ctx, width, height, format, type, pixels);
            else
                __glDrawPixelsGeneric(ctx, width, height, format, type, pixels);
        }
    } else {
        __ZIRCASubmitPixelWork(ctx);
        drawUnzoomedRows(ctx, xs, ys, width, height, format, type, pixels, fog,
                         frontAndBack && format == GL_RGBA);
    }

    __ZIRCARestorePixelRegisters(ctx);
    if (frontAndBack) {
        glDrawBuffer(GL_BACK);
        submitBeforeKernel(ctx);
        hardwareOf(ctx).submitAndSync(&ctx->link, ctx->shadow.registerShadow->kernelWriteMask);
    }
}

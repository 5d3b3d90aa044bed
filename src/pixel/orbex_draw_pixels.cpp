// glDrawPixels on boards with the geometry coprocessor, which keeps the raster position and colour
// itself: both procedures read them back when the coprocessor holds newer ones, have the
// coprocessor emit the feedback token, and draw in GL_SELECT as in GL_RENDER.
#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_pixels.h"
#include "coproc/orbex_procs.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_span.h"

void __ZIRCAOrbexDrawPixels(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const GLvoid* pixels)
{
    __ZIRCADrawPixelsOnRoad(ctx, width, height, format, type, pixels, true);
}

void __ZIRCAOrbexDrawPixelsPerPixel(GLContextRecord* ctx, GLsizei width, GLsizei height,
                                    GLenum format, GLenum type, const GLvoid* pixels)
{
    __glValidateIfChanged(ctx);
    if (ctx->orbex.orbexStateStale)
        __ZIRCAOrbexReadCurrentState(ctx);
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __ZIRCAOrbexFeedbackDrawPixel(ctx);
        return;
    }
    // An empty image fetches no pixel and sends no rectangle.
    if (width <= 0 || height <= 0)
        return;
    __ZIRCABeginPixelOperation(ctx);
    PixelRecord record{};
    __glFetchPixel(ctx, &record, 0, 0, type, format, width, height, pixels);
    __glTransferPixel(ctx, &record);
    __ZIRCASetupPixelWrite(ctx, &record);
    for (GLsizei y = 0; y < height; ++y)
        for (GLsizei x = 0; x < width; ++x) {
            __glFetchPixel(ctx, &record, x, y, type, format, width, height, pixels);
            __glTransferPixel(ctx, &record);
            __ZIRCAOrbexDrawZoomedPixel(ctx, &record, x, y);
        }
    __ZIRCARestorePixelRegisters(ctx);
}

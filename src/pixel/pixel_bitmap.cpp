// The bitmap procedure of every context: the client's bitmap through the unpack store into the
// driver's packed layout, then to the bitmap hook that the pixel-proc picker chose.
#include "context/context.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_paths.h"

void __glUnpackBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                      GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap)
{
    BitmapProc hook = ctx->procs.bitmapHook;
    if (hook == nullptr)
        return;
    if (width <= 0 || height <= 0) {
        // An empty bitmap only moves the raster position.
        hook(ctx, 0, 0, xOrigin, yOrigin, xMove, yMove, nullptr);
        return;
    }
    void* image = __glAllocImage(ctx, __glImageSize(width, height, GL_COLOR_INDEX, GL_BITMAP));
    if (image == nullptr)
        return;
    __glUnpackImage(ctx, width, height, GL_COLOR_INDEX, GL_BITMAP, bitmap, image);
    hook(ctx, width, height, xOrigin, yOrigin, xMove, yMove, static_cast<const GLubyte*>(image));
    __glFree(ctx, image);
}

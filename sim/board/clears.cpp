// The kernel's fast clears. The local-buffer clear writes the value under the plane mask; the
// colour clear writes the pixel word under the write mask into the draw buffers; both stay inside
// the clip rectangle. The depth clear of the whole window writes only the depth field.
#include "board/model.h"

namespace {

template <typename Write>
void eachPixel(const PixelRect& r, Write write)
{
    Surface& s = boardSurface();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            write(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x));
}

}  // namespace

void boardFastClearLocal(BoardContext* context, uint32_t value, uint32_t planeMask)
{
    Surface& s = boardSurface();
    uint32_t mask = planeMask & contextLocalLayout(*context).widthMask;
    eachPixel(contextClip(*context),
              [&](size_t i) { s.local[i] = (s.local[i] & ~mask) | (value & mask); });
}

void boardFastClearColour(BoardContext* context, uint32_t writeMask, uint32_t pixelWord)
{
    ColourTargets t = colourTargets(context->drawBuffer);
    eachPixel(contextClip(*context), [&](size_t i) {
        for (uint32_t* buffer : t.buffer)
            if (buffer)
                buffer[i] = (buffer[i] & ~writeMask) | (pixelWord & writeMask);
    });
}

void boardFastClearDepth(BoardContext* context, uint32_t depth)
{
    Surface& s = boardSurface();
    LocalLayout l = contextLocalLayout(*context);
    uint32_t mask = l.depthMask & l.widthMask;
    eachPixel(PixelRect{0, 0, s.width, s.height},
              [&](size_t i) { s.local[i] = (s.local[i] & ~mask) | (depth & mask); });
}

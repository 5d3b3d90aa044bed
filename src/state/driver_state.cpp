// The driver-state extension: selector 1 normalises through absolute values, selector 2 is the
// vertex count above which a display list gets a bounding box, selector 4 is a free word, and 5
// and 6 read the board's texture memory sizes.
#include "state/driver_state.h"

#include "gl/enums.h"
#include "hw/board_record.h"
#include "state/error_recorder.h"
#include "state/matrix_math.h"
#include "state/state_calls.h"

namespace {

enum Selector : GLenum {
    AbsNormals = 1,
    ListBoxMinVertices = 2,
    Word4 = 4,
    TextureImageBytes = 5,   // board word 22 x 4
    TextureMemoryBytes = 6,  // board word 21 x 4
};

}  // namespace

GLboolean STDCALL glDriverSetStateQuorix(GLenum selector, GLuint value)
{
    // No test for glBegin/glEnd here: pending primitives are flushed there as well.
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return GL_FALSE;
    flushBatch(ctx);
    GLStateFields& s = ctx->state;
    switch (selector) {
    case AbsNormals:
        s.driverStateAbsNormals = value;
        ctx->procs.normaliseProc = value != 0 ? __glNormalizeAbs : __glNormalize;
        return GL_TRUE;
    case ListBoxMinVertices:
        if (value > 36 && value < 1000)
            s.driverWords.listBoxMinVertices = value;
        return GL_TRUE;
    case Word4:
        s.driverWords.driverStateWord4 = value;
        return GL_TRUE;
    case TextureImageBytes:
    case TextureMemoryBytes:
        __glSetError(ctx, GL_INVALID_OPERATION);
        return GL_FALSE;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return GL_FALSE;
    }
}

GLuint STDCALL glDriverGetStateQuorix(GLenum selector)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return 0;
    const GLStateFields& s = ctx->state;
    switch (selector) {
    case AbsNormals:
        return s.driverStateAbsNormals;
    case ListBoxMinVertices:
        return s.driverWords.listBoxMinVertices;
    case Word4:
        return s.driverWords.driverStateWord4;
    case TextureImageBytes:
        return ctx->life.boardRecord->textureImageWords * 4;
    case TextureMemoryBytes:
        return ctx->life.boardRecord->textureMemoryWords * 4;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return 0;
    }
}

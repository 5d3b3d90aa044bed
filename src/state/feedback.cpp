// Feedback, selection and the render mode. In the two non-rendering modes the standard path hands
// every point, line and triangle to the procedures here instead of to the renderers: feedback
// writes them into the application's buffer as float tokens with their window coordinates, and
// selection keeps one hit record of the name stack and the depth range of the hits since the name
// stack last changed.
#include "state/feedback.h"

#include <bit>
#include <cstring>

#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"

namespace {

// The render modes, GL_RENDER first.
constexpr GLenum firstRenderMode = GL_RENDER;
// The range test in glRenderMode relies on GL_RENDER, GL_FEEDBACK and GL_SELECT having consecutive
// values.
constexpr GLenum lastRenderMode = GL_SELECT;

FeedbackSelectState& feedbackOf(GLContextRecord* ctx) { return ctx->state.feedback; }

// The buffers belong to the application and may be unaligned for all the driver knows.
void storeWord(void* at, uint32_t word) { memcpy(at, &word, sizeof word); }
uint32_t loadWord(const void* at)
{
    uint32_t word;
    memcpy(&word, at, sizeof word);
    return word;
}

// One 32-bit value into the feedback buffer; once a value has not fitted nothing more is written.
void feedbackWord(GLContextRecord* ctx, uint32_t word)
{
    FeedbackSelectState& f = feedbackOf(ctx);
    if (f.feedbackOverflow != 0)
        return;
    // Fullness is tested before the write, so exactly filling the buffer is no overflow. With a
    // size of 3, three values are stored and the fourth sets the flag; with a size of 0 the first
    // one does.
    if (f.feedbackWritePointer == f.feedbackBuffer + f.feedbackSize) {
        f.feedbackOverflow = 1;
        return;
    }
    storeWord(f.feedbackWritePointer, word);
    ++f.feedbackWritePointer;
}

// Token values are small enough for a float to hold exactly, so the application can compare them
// directly.
void feedbackToken(GLContextRecord* ctx, GLenum token)
{
    __glFeedbackWrite(ctx, static_cast<float>(token));
}

void complete(GLContextRecord* ctx, VertexRecord* v, uint32_t needs)
{
    if ((v->has & needs) != needs)
        v->validate(ctx, v, needs);
}

bool twoSidedColouring(const GLContextRecord* ctx)
{
    return ctx->state.enables.lighting != 0 && __glLightModelTwoSided(ctx);
}

// Orientation from the window coordinates in the order given, then the front-face mode.
bool frontFacing(const GLContextRecord* ctx, const VertexRecord* a, const VertexRecord* b,
                 const VertexRecord* c)
{
    // The products and their difference are intermediates, kept wide.
    const double p = (double(a->window[0]) - c->window[0]) * (double(b->window[1]) - c->window[1]);
    const double q = (double(b->window[0]) - c->window[0]) * (double(a->window[1]) - c->window[1]);
    // Twice the signed area, measured relative to c. For a = (0, 0), b = (1, 0), c = (0, 1), p is
    // 0 and q is -1, so the area is 1: anticlockwise, and a front face under GL_CCW.
    const double area = p - q;
    // The two tests are exact opposites, so a triangle without area is a front face under GL_CCW
    // and a back face otherwise.
    if (ctx->state.frontFaceMode == GL_CCW)
        return area >= 0.0;
    return area < 0.0;
}

// Takes the facing already decided by the caller. With culling on, GL_FRONT_AND_BACK drops every
// triangle whatever its facing.
bool culled(const GLContextRecord* ctx, bool front)
{
    if (ctx->state.enables.cullFace == 0)
        return false;
    switch (ctx->state.cullFaceMode) {
    case GL_FRONT_AND_BACK:
        return true;
    case GL_FRONT:
        return front;
    case GL_BACK:
        return !front;
    default:
        return false;
    }
}

// A window z as a selection depth. Boards that draw through the set-up engine (but for chip types
// 4 and 7) squeeze depth by 999/1000, which the hit depth undoes. The scaled value is saturated:
// its low 32 bits alone would make a hit near the far plane look nearest.
uint32_t selectionDepth(const GLContextRecord* ctx, float z)
{
    double d = double(z);
    const int32_t chip = ctx->life.chipType;
    // The factor is 1000 / 999, so a squeezed depth of 0.999 returns to about 1 before it is
    // scaled to 32 bits.
    if (driverOptions.setupEngineInUse != 0 && chip != ChipVestrane && chip != ChipVestrane2)
        d *= 1.001001001001001;
    return saturateToUint32(d * 4294967295.0);
}

// One word of a hit record; false when it did not fit, which ends the record and the mode's
// writing.
bool selectWord(FeedbackSelectState& f, uint32_t word)
{
    // As in the feedback buffer, a record that ends exactly at the buffer's end is no overflow;
    // only the next word sets the flag.
    uint32_t* end = f.selectBuffer + f.selectSize;
    if (f.selectWritePointer == end) {
        f.selectOverflow = 1;
        return false;
    }
    storeWord(f.selectWritePointer, word);
    ++f.selectWritePointer;
    return true;
}

// Name-stack calls act in selection mode only; null when the call is to do nothing.
GLContextRecord* selectContext()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr || ctx->state.renderMode != GL_SELECT)
        return nullptr;
    return ctx;
}

// Relies on the five feedback types having consecutive values from GL_2D to GL_4D_COLOR_TEXTURE.
bool validFeedbackType(GLenum type) { return type >= GL_2D && type <= GL_4D_COLOR_TEXTURE; }

}  // namespace

// Clears the overflow flag alone; the buffer, its size and the type stay as they were.
void __glResetFeedback(GLContextRecord* ctx) { feedbackOf(ctx).feedbackOverflow = 0; }

void __glInitSelectState(GLContextRecord* ctx)
{
    FeedbackSelectState& f = feedbackOf(ctx);
    f.selectOverflow = 0;
    f.hitOpen = 0;
    f.selectBuffer = nullptr;
    f.selectSize = 0;
    f.selectWritePointer = nullptr;
    f.hitCount = 0;
    f.openHitRecord = nullptr;
    // The pointer marks the next free entry, so an empty stack has it at the base and the top name
    // lies just below it.
    f.nameStackPointer = f.nameStack;
}

void __glFeedbackWrite(GLContextRecord* ctx, float value)
{
    // Every value reaches the buffer as its bit pattern through feedbackWord, which is where the
    // limit is checked.
    feedbackWord(ctx, std::bit_cast<uint32_t>(value));
}

// Writes the fields in a fixed order and returns as soon as the type has no more. GL_2D gives 2
// values, GL_3D gives 3, and GL_3D_COLOR gives 7 in RGBA mode or 4 in index mode. The colour is
// read through v->color, which the caller must have pointed at the wanted face.
void __glFeedbackVertex(GLContextRecord* ctx, VertexRecord* v)
{
    const GLenum type = feedbackOf(ctx).feedbackType;
    __glFeedbackWrite(ctx, v->window[0]);
    __glFeedbackWrite(ctx, v->window[1]);
    if (type == GL_2D)
        return;
    float z = v->window[2];
    const BufferDescriptor& depth = ctx->life.depthDesc;
    if (depth.depthLow != 0.0f)
        z = z / depth.depthHigh;
    __glFeedbackWrite(ctx, z);
    // The clip w stands between z and the colour, and only the 4D type has it.
    if (type == GL_4D_COLOR_TEXTURE)
        __glFeedbackWrite(ctx, v->clip[3]);
    if (type == GL_3D)
        return;
    const BufferDescriptor& colour = ctx->life.frontColorDesc;
    if (ctx->life.rgbaMode != 0) {
        __glFeedbackWrite(ctx, v->color[0] * colour.opaque32[0]);
        __glFeedbackWrite(ctx, v->color[1] * colour.opaque32[1]);
        __glFeedbackWrite(ctx, v->color[2] * colour.opaque32[2]);
        __glFeedbackWrite(ctx, v->color[3] * colour.opaque39);
    } else {
        // Indexes are held scaled down for the renderers; the application gets the plain index.
        __glFeedbackWrite(ctx, v->color[0] * colour.opaque35);
    }
    if (type == GL_3D_COLOR)
        return;
    // Texture coordinates are validated only here, since only the two texture types get this far
    // and the normal vertex needs may not include them.
    if ((v->has & VertexHas::TexCoords) == 0)
        v->validate(ctx, v, ctx->pipe.vertexNeeds | VertexHas::TexCoords);
    for (float t : v->texCoord[0])
        __glFeedbackWrite(ctx, t);
}

// The vertex is written without being completed first, unlike in the point, line and triangle
// procedures, so a type with colour relies on the colour being there already.
void __glFeedbackBitmap(GLContextRecord* ctx, VertexRecord* v)
{
    feedbackToken(ctx, GL_BITMAP_TOKEN);
    __glFeedbackVertex(ctx, v);
}

void __glFeedbackDrawPixel(GLContextRecord* ctx, VertexRecord* v)
{
    feedbackToken(ctx, GL_DRAW_PIXEL_TOKEN);
    __glFeedbackVertex(ctx, v);
}

void __glFeedbackCopyPixel(GLContextRecord* ctx, VertexRecord* v)
{
    feedbackToken(ctx, GL_COPY_PIXEL_TOKEN);
    __glFeedbackVertex(ctx, v);
}

void __glFeedbackPoint(GLContextRecord* ctx, VertexRecord* v)
{
    // Points and lines have no facing, so they need only the front colour.
    complete(ctx, v, ctx->pipe.vertexNeeds | VertexHas::FrontColor);
    feedbackToken(ctx, GL_POINT_TOKEN);
    __glFeedbackVertex(ctx, v);
}

void __glFeedbackLine(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b)
{
    const uint32_t needs = ctx->pipe.vertexNeeds | VertexHas::FrontColor;
    complete(ctx, a, needs);
    complete(ctx, b, needs);
    PipelineFields& p = ctx->pipe;
    // The bit doubles as the mark of a started line: while it is zero the segment gets the reset
    // token and sets it, and later segments get the plain token until something clears it.
    if (p.lineStippleBit == 0) {
        p.lineStippleBit = 1;
        feedbackToken(ctx, GL_LINE_RESET_TOKEN);
    } else {
        feedbackToken(ctx, GL_LINE_TOKEN);
    }
    __glFeedbackVertex(ctx, a);
    __glFeedbackVertex(ctx, b);
}

// Culling comes first, so a dropped triangle costs no validation and writes nothing. The colour
// pointers are then aimed at the visible face, the vertices completed and the items written by
// polygon mode.
void __glFeedbackTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    const bool front = frontFacing(ctx, a, b, c);
    if (culled(ctx, front))
        return;
    const bool back = !front && twoSidedColouring(ctx);
    const uint32_t colourBit = back ? VertexHas::BackColor : VertexHas::FrontColor;
    VertexRecord* v[3] = {a, b, c};
    uint32_t needs = ctx->pipe.vertexNeeds;
    if (ctx->state.shadeModel == GL_FLAT) {
        VertexRecord* provoking = ctx->pipe.provokingVertex;
        // Flat shading takes one colour from the provoking vertex, so the colour bit is asked of
        // that vertex alone and left out of the corners' needs.
        complete(ctx, provoking, (ctx->pipe.vertexNeeds & 0x18u) | colourBit);
        float* colour = back ? provoking->backColor : provoking->frontColor;
        for (VertexRecord* r : v)
            r->color = colour;
    } else {
        for (VertexRecord* r : v)
            r->color = back ? r->backColor : r->frontColor;
        // With smooth shading each corner must supply its own colour for the chosen face, so the
        // bit joins the needs before the vertices are completed.
        needs |= colourBit;
    }
    for (VertexRecord* r : v)
        complete(ctx, r, needs);

    const uint32_t mode = front ? ctx->state.polygonModeFront : ctx->state.polygonModeBack;
    if (mode == GL_POINT) {
        for (VertexRecord* r : v) {
            if (r->edgeFlag != 0) {
                feedbackToken(ctx, GL_POINT_TOKEN);
                __glFeedbackVertex(ctx, r);
            }
        }
    } else if (mode == GL_LINE) {
        bool first = true;
        for (int k = 0; k < 3; ++k) {
            if (v[k]->edgeFlag == 0)
                continue;
            // The reset token goes to the first edge actually written. If a's edge flag is off,
            // b-c gets it and c-a follows with the plain token.
            feedbackToken(ctx, first ? GL_LINE_RESET_TOKEN : GL_LINE_TOKEN);
            first = false;
            __glFeedbackVertex(ctx, v[k]);
            __glFeedbackVertex(ctx, v[(k + 1) % 3]);
        }
    } else if (mode == GL_FILL) {
        feedbackToken(ctx, GL_POLYGON_TOKEN);
        // The vertex count that follows a polygon token; it is 3 because polygons arrive here as
        // triangles.
        __glFeedbackWrite(ctx, 3.0f);
        for (VertexRecord* r : v)
            __glFeedbackVertex(ctx, r);
    }
    // Vertices can be shared with the next primitive, so a pointer to a back colour or to the
    // provoking vertex's colour must not stay behind.
    for (VertexRecord* r : v)
        r->color = r->frontColor;
}

// A record is the name count, the smallest depth, the largest depth and then the names, so two
// names take 5 words. Hits with an unchanged name stack fall into the same record and only widen
// its depths.
void __glRecordHit(GLContextRecord* ctx, float z)
{
    const uint32_t depth = selectionDepth(ctx, z);
    FeedbackSelectState& f = feedbackOf(ctx);
    if (f.selectOverflow != 0)
        return;
    if (f.hitOpen != 0) {
        // The saved pointer leads to the smallest depth, just past the name count. It is valid
        // here: had the count or a depth not fitted, the overflow test above would have returned.
        uint32_t* record = f.openHitRecord;
        if (depth < loadWord(record))
            storeWord(record, depth);
        if (depth > loadWord(record + 1))
            storeWord(record + 1, depth);
        return;
    }
    f.hitOpen = 1;
    const uint32_t names = static_cast<uint32_t>(f.nameStackPointer - f.nameStack);
    // The hit is counted before it is known to fit. That does no harm to the result, as
    // glRenderMode returns -1 after an overflow whatever the count.
    ++f.hitCount;
    if (!selectWord(f, names))
        return;
    f.openHitRecord = f.selectWritePointer;
    // The hit's smallest and largest depth, both this one so far: two words written.
    // NOLINTNEXTLINE(misc-redundant-expression)
    if (!selectWord(f, depth) || !selectWord(f, depth))
        return;
    // Names are written from the bottom of the stack to the top. If they do not all fit, the part
    // already written stays in the buffer.
    for (const uint32_t* n = f.nameStack; n != f.nameStackPointer; ++n) {
        if (!selectWord(f, *n))
            return;
    }
}

void __glSelectPoint(GLContextRecord* ctx, VertexRecord* v) { __glRecordHit(ctx, v->window[2]); }

// Depth varies linearly along the segment in window space, so its two ends give the smallest and
// largest values.
void __glSelectLine(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b)
{
    __glRecordHit(ctx, a->window[2]);
    __glRecordHit(ctx, b->window[2]);
}

void __glSelectTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    // Testing the enable first spares the orientation when culling is off. The facing comes from
    // the winding, as for feedback triangles.
    if (ctx->state.enables.cullFace != 0 && culled(ctx, frontFacing(ctx, a, b, c)))
        return;
    __glRecordHit(ctx, a->window[2]);
    __glRecordHit(ctx, b->window[2]);
    __glRecordHit(ctx, c->window[2]);
}

// All checks come before the first store, so a call that fails leaves the previous buffer in use.
// A bad type is reported ahead of a negative size, and that ahead of the wrong mode.
void STDCALL glFeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!validFeedbackType(type)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (size < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // The buffer cannot be exchanged while feedback is being written, because the final count is
    // the distance from its start to the write pointer.
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    FeedbackSelectState& f = feedbackOf(ctx);
    f.feedbackBuffer = buffer;
    f.feedbackWritePointer = buffer;
    f.feedbackSize = size;
    f.feedbackOverflow = 0;
    f.feedbackType = type;
}

void STDCALL glPassThrough(GLfloat token)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr || ctx->state.renderMode != GL_FEEDBACK)
        return;
    if (feedbackOf(ctx).feedbackOverflow != 0)
        return;
    // The value travels as its bit pattern, whatever it holds. Held in an integer register, it
    // never passes through the x87 unit, which would quieten a signalling NaN.
    uint32_t word;
    memcpy(&word, &token, sizeof word);
    asm("" : "+r"(word));
    // The token and its value are stored separately, so if the token takes the last free place,
    // the value sets the overflow flag.
    feedbackToken(ctx, GL_PASS_THROUGH_TOKEN);
    feedbackWord(ctx, word);
}

void STDCALL glSelectBuffer(GLsizei size, GLuint* buffer)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (size < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (ctx->state.renderMode == GL_SELECT) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    FeedbackSelectState& f = feedbackOf(ctx);
    // The name stack and hit count are left alone here; glRenderMode resets them on entering
    // selection.
    f.selectOverflow = 0;
    f.selectBuffer = buffer;
    f.selectWritePointer = buffer;
    f.selectSize = size;
}

void STDCALL glInitNames()
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = feedbackOf(ctx);
    f.nameStackPointer = f.nameStack;
    // Closing the hit makes the next one start a new record, with the names then on the stack.
    // Every successful name call does this, even if the names end up the same.
    f.hitOpen = 0;
}

void STDCALL glLoadName(GLuint name)
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = feedbackOf(ctx);
    if (f.nameStackPointer == f.nameStack) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    // Replaces the top name without changing the depth, which is why an empty stack is an error.
    f.nameStackPointer[-1] = name;
    f.hitOpen = 0;
}

void STDCALL glPopName()
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = feedbackOf(ctx);
    if (f.nameStackPointer == f.nameStack) {
        // A failed call returns before the open hit is closed, so later hits still widen the same
        // record.
        __glSetError(ctx, GL_STACK_UNDERFLOW);
        return;
    }
    --f.nameStackPointer;
    f.hitOpen = 0;
}

void STDCALL glPushName(GLuint name)
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = feedbackOf(ctx);
    // The stack is full when the pointer has moved nameStackDepth entries from the base; the check
    // must precede the store, which would otherwise land past the array.
    if (f.nameStackPointer == f.nameStack + nameStackDepth) {
        __glSetError(ctx, GL_STACK_OVERFLOW);
        return;
    }
    *f.nameStackPointer++ = name;
    f.hitOpen = 0;
}

GLint STDCALL glRenderMode(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return 0;
    // Primitives already batched belong to the mode being left, so they are flushed before
    // anything changes, even if the new mode turns out to be invalid.
    flushBatch(ctx);
    if (mode < firstRenderMode || mode > lastRenderMode) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return 0;
    }
    glFlush();
    FeedbackSelectState& f = feedbackOf(ctx);
    // A mode that writes into a buffer cannot be entered before one has been given. The error
    // returns 0 and the old mode goes on with its contents intact.
    if ((mode == GL_FEEDBACK && f.feedbackBuffer == nullptr) ||
        (mode == GL_SELECT && f.selectBuffer == nullptr)) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return 0;
    }
    GLint result = 0;
    // The result describes the mode being left and must be read before the resets below: values
    // written for feedback, hits for selection, -1 after an overflow and 0 when leaving GL_RENDER.
    if (ctx->state.renderMode == GL_FEEDBACK) {
        result = f.feedbackOverflow != 0
                     ? -1
                     : static_cast<GLint>(f.feedbackWritePointer - f.feedbackBuffer);
    } else if (ctx->state.renderMode == GL_SELECT) {
        result = f.selectOverflow != 0 ? -1 : static_cast<GLint>(f.hitCount);
    }
    ctx->state.renderMode = mode;
    // Runs after the new mode is stored, so that whatever it picks is picked for that mode.
    runPickAll(ctx);
    PipelineFields& p = ctx->pipe;
    if (mode == GL_RENDER) {
        p.batchPathAllowed = 1;
    } else if (mode == GL_FEEDBACK) {
        // Feedback and selection are fed by the standard path's procedures, so the batch path is
        // shut off until GL_RENDER returns.
        p.batchPathAllowed = 0;
        // Asking for the mode already in force also rewinds: a second GL_FEEDBACK returns the
        // count so far and starts again at the beginning of the buffer.
        f.feedbackWritePointer = f.feedbackBuffer;
        f.feedbackOverflow = 0;
    } else {
        p.batchPathAllowed = 0;
        f.selectWritePointer = f.selectBuffer;
        // Selection starts with an empty name stack, so glLoadName is an error until a name has
        // been pushed.
        f.nameStackPointer = f.nameStack;
        f.selectOverflow = 0;
        f.hitOpen = 0;
        f.hitCount = 0;
        f.openHitRecord = nullptr;
    }
    return result;
}

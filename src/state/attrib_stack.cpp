// glPushAttrib and glPopAttrib, the client attribute stack, the client-array switches, and the
// copy of attribute groups from one context into another. A pop or a copy does more than write
// values back: everything derived from them (chip registers, the picked procedures, the clip, the
// lighting lists, the coprocessor's copies) is brought in line once all groups are back.
#include "state/attrib_stack.h"

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_arrays.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_registers.h"
#include "driver/make_current.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "pipeline/host_arrays.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_maps.h"
#include "platform/float_convert.h"
#include "platform/win32.h"
#include "state/attrib_groups.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix_stacks.h"
#include "state/state_calls.h"

namespace {

constexpr uint32_t kAllAttribBits = 0xFFFFF;

// GL_ALL_ATTRIB_BITS is all 32 bits, which names every group; any other mask with a bit beyond
// the twenty groups is refused.
bool maskRefused(uint32_t mask) { return mask != GL_ALL_ATTRIB_BITS && mask > kAllAttribBits; }
constexpr GLenum kFacetNormalArray = 0x85D1;
constexpr GLenum kFacetNormalArrayAlias = 0x8073;

bool orbex() { return driverOptions.orbexPresent == 1; }

void validateIfStale(GLContextRecord* ctx)
{
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
}

// The block of a slot, allocated zeroed the first time its depth is reached; null (with
// GL_OUT_OF_MEMORY recorded) when there is no memory for it.
template <typename Entry>
Entry* slotBlock(GLContextRecord* ctx, Entry** slots, int32_t slot)
{
    if (slots[slot] == nullptr)
        slots[slot] = static_cast<Entry*>(__glAllocArray(ctx, 1, sizeof(Entry)));
    return slots[slot];
}

template <typename Entry>
void freeBlocks(GLContextRecord* ctx, Entry** slots)
{
    for (int32_t i = 0; i < attribStackDepth && slots[i] != nullptr; ++i) {
        __glFree(ctx, slots[i]);
        slots[i] = nullptr;
    }
}

// The coprocessor holds the newest current values and materials.
void readBackFromCoprocessor(GLContextRecord* ctx, uint32_t mask)
{
    if (!orbex())
        return;
    if (mask & GL_CURRENT_BIT)
        __ZIRCAOrbexReadCurrentState(ctx);
    if (mask & GL_LIGHTING_BIT)
        __ZIRCAOrbexReadMaterials(ctx);
}

uint32_t restoreGroups(GLContextRecord* ctx, const AttribStackEntry& entry, uint32_t mask,
                       RestoreMode how)
{
    uint32_t asks = 0;
    for (const AttribGroup& group : attribGroups)
        if (mask & group.bit)
            asks |= group.restore(ctx, entry, how);
    return asks;
}

// What the coprocessor must be sent again for the restored groups.
void resendToCoprocessor(GLContextRecord* ctx, uint32_t asks)
{
    if (!orbex())
        return;
    if (asks & Derive::Pick) {
        __ZIRCAOrbexRederiveAndUpload(ctx);
    }
    if (asks & Derive::Lights)
        __ZIRCAOrbexUploadLights(ctx);
    if (asks & Derive::Clip) {
        const float* v = ctx->state.matrices.viewport;
        glViewport_Orbex(saturateToInt32(v[0]), saturateToInt32(v[1]), saturateToInt32(v[2]),
                         saturateToInt32(v[3]));
    }
    // Once every group is back, so that the balance sees the whole restored state.
    if (asks & Derive::Lights)
        __ZIRCAOrbexRestoredLightingBalance(ctx);
}

void recomputeClip(GLContextRecord* ctx)
{
    __glComputeScissorBox(ctx);
    __ZIRCAUpdateWindowClip(ctx);
}

// ---- The client attribute groups ----

void saveClientArrays(const GLContextRecord* ctx, ClientArrayAttribs& a)
{
    a.arrays = ctx->pipe.arrays;
    a.flags = ctx->state.enables.clientArrays;
}

void restoreClientArrays(GLContextRecord* ctx, const ClientArrayAttribs& a)
{
    ctx->pipe.arrays = a.arrays;
    ctx->state.enables.clientArrays = a.flags;
    // Strides, element procedures and fetchers follow the restored records and flags.
    __glRederiveClientArrays(ctx);
    if (driverOptions.orbexPresent == 1)
        __ZIRCAOrbexRederiveClientArrays(ctx);
}

uint8_t* clientArrayFlag(GLContextRecord* ctx, GLenum array)
{
    ClientArrayFlags& f = ctx->state.enables.clientArrays;
    switch (array) {
    case GL_VERTEX_ARRAY:
        return &f.vertexArray;
    case GL_NORMAL_ARRAY:
        return &f.normalArray;
    case GL_COLOR_ARRAY:
        return &f.colorArray;
    case GL_INDEX_ARRAY:
        return &f.indexArray;
    case GL_EDGE_FLAG_ARRAY:
        return &f.edgeFlagArray;
    case GL_TEXTURE_COORD_ARRAY: {
        return &f.texCoordArray[ctx->pipe.arrays.clientActiveUnit == 1 ? 1 : 0];
    }
    case kFacetNormalArray:
    case kFacetNormalArrayAlias:
        return &f.facetNormalArray;
    default:
        return nullptr;
    }
}

void setClientState(GLenum array, uint8_t on)
{
    // These act between glBegin and glEnd as well, and pick nothing.
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    uint8_t* flag = clientArrayFlag(ctx, array);
    if (flag == nullptr) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    *flag = on;
    // A separate array changed: the interleaved fetcher no longer describes a draw.
    ctx->pipe.interleavedFetchValid = 0;
}

// ---- The copy between contexts ----

bool ownedElsewhere(const GLContextRecord* ctx)
{
    return ctx->life.isCurrent && ctx->life.ownerThread != int32_t(GetCurrentThreadId());
}

// Makes a context current on the calling thread through its own device context (the one of its
// creation while it was never current); false when it is current on another thread or the
// make-current fails.
bool makeCurrent(GLContextRecord* ctx)
{
    if (currentContext() == ctx)
        return true;
    if (ownedElsewhere(ctx))
        return false;
    HDC dc =
        ctx->life.currentDC != nullptr ? ctx->life.currentDC : static_cast<HDC>(ctx->link.escapeDC);
    return DrvSetContext(dc, ctx->life.contextHandle, ctx->life.setProcTableCallback) != nullptr;
}

// Puts the thread's own context back; with none, the destination is let go as
// DrvReleaseContext does.
bool restoreThreadContext(GLContextRecord* remembered)
{
    if (isNullOrUnset(remembered)) {
        GLContextRecord* now = currentContext();
        if (!isNullOrUnset(now))
            return DrvReleaseContext(now->life.contextHandle) != FALSE;
        return true;
    }
    return makeCurrent(remembered);
}

bool copyRefused(const GLContextRecord* source, const GLContextRecord* destination, uint32_t mask)
{
    if (maskRefused(mask))
        return true;
    return driverOptions.supportSoftimage != 0 &&
           source->life.rgbaMode != destination->life.rgbaMode;
}

bool copyInto(GLContextRecord* source, GLContextRecord* destination, uint32_t mask)
{
    // A source that was never current has no GL state yet: its first make-current gives it the
    // defaults. On the coprocessor path its newest current values and materials are read back.
    if (!source->life.isInitialised || (orbex() && (mask & (GL_CURRENT_BIT | GL_LIGHTING_BIT)))) {
        if (!makeCurrent(source))
            return false;
        readBackFromCoprocessor(source, mask);
    }
    AttribStackEntry saved = {};
    for (const AttribGroup& group : attribGroups)
        if (mask & group.bit)
            group.save(source, saved);

    if (!makeCurrent(destination))
        return false;
    // Primitives the destination holds are drawn with the state they were given under.
    flushBatch(destination);
    const uint32_t asks = restoreGroups(destination, saved, mask, RestoreMode::Copy);
    resendToCoprocessor(destination, asks);
    if ((mask & kAllAttribBits) != 0) {
        runPickTexture(destination);
        runPickAll(destination);
        __glUpdateLightingState(destination);
    }
    if (mask & (GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_TRANSFORM_BIT))
        recomputeClip(destination);
    __ZIRCADeriveRegisters(destination);
    __ZIRCALoadRegisters(destination);
    return true;
}

}  // namespace

void STDCALL glPushAttrib(GLbitfield mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    validateIfStale(ctx);
    AttribStackFields& st = ctx->state.attribStacks;
    if (maskRefused(mask)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    mask &= kAllAttribBits;
    if (st.attribStackPointer >= attribStackDepth) {
        __glSetError(ctx, GL_STACK_OVERFLOW);
        return;
    }
    AttribStackEntry* entry = slotBlock(ctx, st.attribStack, st.attribStackPointer);
    if (entry == nullptr)
        return;
    entry->mask = mask;
    ++st.attribStackPointer;
    readBackFromCoprocessor(ctx, mask);
    for (const AttribGroup& group : attribGroups)
        if (mask & group.bit)
            group.save(ctx, *entry);
}

void STDCALL glPopAttrib()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    validateIfStale(ctx);
    AttribStackFields& st = ctx->state.attribStacks;
    if (st.attribStackPointer <= 0) {
        __glSetError(ctx, GL_STACK_UNDERFLOW);
        return;
    }
    AttribStackEntry& entry = *st.attribStack[--st.attribStackPointer];
    const uint32_t mask = entry.mask;
    const uint32_t asks = restoreGroups(ctx, entry, mask, RestoreMode::Pop);
    entry.mask = 0;
    resendToCoprocessor(ctx, asks);
    if (asks & Derive::TexturePick)
        runPickTexture(ctx);
    if (asks & Derive::Pick)
        runPickAll(ctx);
    if (asks & Derive::Clip)
        recomputeClip(ctx);
    if (asks & Derive::Lights)
        __glUpdateLightingState(ctx);
}

void STDCALL glPushClientAttrib(GLbitfield mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    AttribStackFields& st = ctx->state.attribStacks;
    if (st.clientAttribStackPointer >= attribStackDepth) {
        __glSetError(ctx, GL_STACK_OVERFLOW);
        return;
    }
    ClientAttribStackEntry* entry =
        slotBlock(ctx, st.clientAttribStack, st.clientAttribStackPointer);
    if (entry == nullptr)
        return;
    entry->mask = mask;
    ++st.clientAttribStackPointer;
    if (mask & GL_CLIENT_PIXEL_STORE_BIT)
        __glSavePixelStore(ctx, &entry->pixelStore);
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT)
        saveClientArrays(ctx, entry->arrays);
}

void STDCALL glPopClientAttrib()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    AttribStackFields& st = ctx->state.attribStacks;
    if (st.clientAttribStackPointer <= 0) {
        __glSetError(ctx, GL_STACK_UNDERFLOW);
        return;
    }
    ClientAttribStackEntry& entry = *st.clientAttribStack[--st.clientAttribStackPointer];
    if (entry.mask & GL_CLIENT_PIXEL_STORE_BIT)
        __glRestorePixelStore(ctx, &entry.pixelStore);
    if (entry.mask & GL_CLIENT_VERTEX_ARRAY_BIT)
        restoreClientArrays(ctx, entry.arrays);
    entry.mask = 0;
    runPickAll(ctx);
}

void STDCALL glEnableClientState(GLenum array) { setClientState(array, 1); }
void STDCALL glDisableClientState(GLenum array) { setClientState(array, 0); }

bool __glCopyContextState(GLContextRecord* source, GLContextRecord* destination, uint32_t mask)
{
    GLContextRecord* remembered = currentContext();
    if (copyRefused(source, destination, mask))
        return false;
    mask &= kAllAttribBits;
    const bool copied = copyInto(source, destination, mask);
    const bool back = restoreThreadContext(remembered);
    return copied && back;
}

void __glFreeAttribStack(GLContextRecord* ctx)
{
    freeBlocks(ctx, ctx->state.attribStacks.attribStack);
}

void __glFreeClientAttribStack(GLContextRecord* ctx)
{
    freeBlocks(ctx, ctx->state.attribStacks.clientAttribStack);
}

void __glResetAttribStackPointers(GLContextRecord* ctx)
{
    ctx->state.attribStacks.attribStackPointer = 0;
    ctx->state.attribStacks.clientAttribStackPointer = 0;
}

int32_t __glAttribStackDepth(const GLContextRecord* ctx)
{
    return ctx->state.attribStacks.attribStackPointer;
}

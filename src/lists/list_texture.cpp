// The texture memory of a display list. A switched texture image is loaded once, when it is
// compiled, into a kernel texture handle (or host page slots) that the list owns, and running the
// list points the bound texture at it. Every texture that points at the memory holds a reference,
// so the list's deletion gives the memory back only when no texture still draws from it, and a
// texture that goes gives back its own handle, never the list's.
#include "lists/list_texture.h"

#include "context/context.h"
#include "driver/memory.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "lists/list_namespace.h"
#include "platform/address_word.h"
#include "texture/texture_binding.h"
#include "texture/texture_pages.h"
#include "texture/v3kx_memory.h"

namespace {

void submitFresh(GLContextRecord* ctx)
{
    if (!ctx->link.kernelAttached)
        return;
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

void dropMemory(GLContextRecord* ctx, ListTextureMemory* memory)
{
    if (memory == nullptr || --memory->references > 0)
        return;
    // Nothing waiting in the sub-buffers may still sample the memory.
    submitFresh(ctx);
    if (memory->hostPages) {
        for (TexturePageSlot& slot : memory->pages)
            __ZIRCAFreeTexturePageSlot(ctx, &slot);
        while (RetiredListPages* node = memory->retired) {
            memory->retired = node->next;
            __ZIRCAFreeTexturePageSlot(ctx, &node->slot);
            __glFree(ctx, node);
        }
    } else if (memory->handle > 1) {
        ctx->life.hardwareInterface->deleteTextureHandle(ctx, &ctx->link, memory->handle);
    }
    __glFree(ctx, memory);
}

bool mapsPages(const TexturePageSlot& texture, const TexturePageSlot& list)
{
    return texture.listOwned != 0 && texture.mappingHandle != 0 &&
           texture.mappingHandle == list.mappingHandle;
}

// The state of the texture bound to a target index in the active unit.
TextureState* boundState(GLContextRecord* ctx, uint32_t targetIndex)
{
    TextureUnitState* unit = ctx->tex.activeTextureUnit;
    if (unit == nullptr || unit->boundStates == nullptr)
        return nullptr;
    return unit->boundStates[targetIndex];
}

// The bound texture stops using the list's memory: its handle becomes that of a texture without
// one, and its levels hold nothing loaded.
void resetBoundTexture(GLContextRecord* ctx, ListObject* list, ListTextureMemory* memory)
{
    const uint32_t index = list->textureTarget == 1 ? TexTarget::Tex1D : TexTarget::Tex2D;
    TextureState* state = boundState(ctx, index);
    if (state == nullptr)
        return;
    const bool uses = memory->hostPages ? mapsPages(state->pageSlots[0], memory->pages[0])
                                        : state->kernelHandle == memory->handle;
    if (!uses)
        return;
    state->kernelHandle = index;
    state->downloadState = 0;
    state->mipmapComplete = 0;
    for (TextureLevel& level : state->levels) {
        level.loaded = 0;
        level.chipAddress = 0;
    }
    if (memory->hostPages) {
        // Its copies of the list's slots go; the pages are the list's to give back.
        for (uint32_t parity = 0; parity < 2; ++parity) {
            if (!mapsPages(state->pageSlots[parity], memory->pages[parity]))
                continue;
            __ZIRCAClearTexturePageSlot(&state->pageSlots[parity]);
            for (uint32_t lv = parity; lv < textureLevelCount; lv += 2)
                state->levels[lv].image = nullptr;
        }
    }
    for (ListTextureMemory*& held : state->listMemory) {
        if (held == memory) {
            held = nullptr;
            dropMemory(ctx, memory);
        }
    }
}

}  // namespace

ListTextureMemory* __glHoldListTexture(GLContextRecord* ctx, ListObject* list)
{
    if (list->textureHeld && list->textureMemory != nullptr)
        return list->textureMemory;
    submitFresh(ctx);
    auto* memory = static_cast<ListTextureMemory*>(__glAlloc(ctx, sizeof(ListTextureMemory)));
    if (memory == nullptr)
        return nullptr;
    memory->references = 1;
    memory->retired = nullptr;
    memory->hostPages = ctx->config.hostTextureMemory ? 1 : 0;
    for (TexturePageSlot& slot : memory->pages)
        __ZIRCAClearTexturePageSlot(&slot);
    if (memory->hostPages) {
        memory->handle = addressToWord(memory->pages);
    } else {
        const int32_t handle = ctx->life.hardwareInterface->createTextureHandle(ctx, &ctx->link);
        if (handle == 0) {
            __glFree(ctx, memory);
            return nullptr;
        }
        memory->handle = uint32_t(handle);
    }
    list->textureMemory = memory;
    list->textureHandle = memory->handle;
    list->textureHeld = 1;
    return memory;
}

uintptr_t __glListTextureLevelHandle(const ListTextureMemory* memory)
{
    if (memory->hostPages)
        return reinterpret_cast<uintptr_t>(memory->pages);
    return memory->handle;
}

void __glPointTextureAtList(GLContextRecord* ctx, TextureState* state, ListTextureMemory* memory)
{
    if (state->listMemory[0] == memory && state->kernelHandle == memory->handle)
        return;
    // The texture's own handle, when it has one, is kept to be given back with the texture.
    if (state->listMemory[0] == nullptr && state->kernelHandle > 1 && state->ownKernelHandle == 0 &&
        !memory->hostPages)
        state->ownKernelHandle = state->kernelHandle;
    state->kernelHandle = memory->handle;
    if (memory->hostPages)
        return;
    ++memory->references;
    ListTextureMemory* before = state->listMemory[0];
    state->listMemory[0] = memory;
    dropMemory(ctx, before);
}

void __glTextureTakesListPages(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                               ListTextureMemory* memory)
{
    if (!memory->hostPages || state->listMemory[parity] == memory)
        return;
    if (!mapsPages(state->pageSlots[parity], memory->pages[parity]))
        return;
    ++memory->references;
    ListTextureMemory* before = state->listMemory[parity];
    state->listMemory[parity] = memory;
    dropMemory(ctx, before);
}

void __glRetireListPages(GLContextRecord* ctx, ListTextureMemory* memory, uint32_t parity,
                         TexturePageSlot before)
{
    const TexturePageSlot& now = memory->pages[parity];
    const bool held = before.pageCount != 0 || before.hostBlock != nullptr;
    if (!held || (before.mappingHandle == now.mappingHandle && before.hostBlock == now.hostBlock))
        return;
    auto* node = static_cast<RetiredListPages*>(__glAlloc(ctx, sizeof(RetiredListPages)));
    if (node == nullptr) {
        // Without a node the pages cannot wait: no texture may draw from them after this.
        __ZIRCAFreeTexturePageSlot(ctx, &before);
        return;
    }
    node->slot = before;
    node->next = memory->retired;
    memory->retired = node;
}

uint32_t __glTextureLeavesListMemory(GLContextRecord* ctx, TextureState* state)
{
    const bool pointed = state->listMemory[0] != nullptr && !state->listMemory[0]->hostPages;
    const uint32_t own =
        pointed || state->kernelHandle <= 1 ? state->ownKernelHandle : state->kernelHandle;
    for (ListTextureMemory*& held : state->listMemory) {
        ListTextureMemory* memory = held;
        held = nullptr;
        dropMemory(ctx, memory);
    }
    state->ownKernelHandle = 0;
    return own;
}

void __glReleaseListTexture(GLContextRecord* ctx, ListObject* list, bool resetBound)
{
    ListTextureMemory* memory = list->textureMemory;
    list->textureMemory = nullptr;
    list->textureHeld = 0;
    list->textureHandle = 0;
    if (memory == nullptr)
        return;
    if (resetBound)
        resetBoundTexture(ctx, list, memory);
    dropMemory(ctx, memory);
}

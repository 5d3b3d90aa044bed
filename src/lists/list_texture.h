// Texture memory that a display list owns for the images compiled into it: one kernel texture
// handle, or with host texture memory one pair of page slots, shared by every image of the list.
// Textures that the list's images or its runs point at it hold references of their own, so the
// memory is given back once, when neither the list nor any texture refers to it any more.
#pragma once

#include <cstdint>

#include "context/texture_objects.h"

struct GLContextRecord;
struct ListObject;

// Pages a later image of the list mapped anew in place of: textures may still map them, so they
// go with the rest of the memory.
struct RetiredListPages {
    RetiredListPages* next;
    TexturePageSlot slot;
};

struct ListTextureMemory {
    int32_t references;  // the list's, and one per texture that points at the memory
    uint32_t handle;     // the kernel handle; without one, the word of the page slots' address
    uint8_t hostPages;   // the memory is the page slots below
    TexturePageSlot pages[2];
    RetiredListPages* retired;
};

// The list's memory, made at its first switched image: a kernel handle, or empty page slots.
// Null when the board gives no handle (the image is then not recorded).
ListTextureMemory* __glHoldListTexture(GLContextRecord* ctx, ListObject* list);
// The handle a level stored for the list is given: the kernel handle, or the slots' address.
uintptr_t __glListTextureLevelHandle(const ListTextureMemory* memory);

// Points the texture's handle at the list's memory, keeping the texture's own handle to be given
// back with the texture.
void __glPointTextureAtList(GLContextRecord* ctx, TextureState* state, ListTextureMemory* memory);
// The texture's slot of that parity now maps the list's pages: the texture holds a reference.
void __glTextureTakesListPages(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                               ListTextureMemory* memory);
// A store for the list replaced the slot of that parity: the pages it held before, unless the
// new slot maps them still, are kept to be given back with the memory.
void __glRetireListPages(GLContextRecord* ctx, ListTextureMemory* memory, uint32_t parity,
                         TexturePageSlot before);
// A texture goes: its references to list memory are dropped. Returns the texture's own kernel
// handle, for the caller to give back (0 or 1 when it has none).
uint32_t __glTextureLeavesListMemory(GLContextRecord* ctx, TextureState* state);

// Releases the list's texture memory; with resetBound the bound texture of that target is first
// reset when it uses the list's memory. The memory itself goes when no texture refers to it.
void __glReleaseListTexture(GLContextRecord* ctx, ListObject* list, bool resetBound);

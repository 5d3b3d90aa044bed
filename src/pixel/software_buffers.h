// What the buffer descriptors share: the procedure that does nothing, which stands in every slot
// that needs no work, and the owner a descriptor records.
#pragma once

struct GLContextRecord;

// Does nothing, whatever the slot's arguments: one instance per slot type.
template <typename... Arguments>
void __glEmptyProc(Arguments...)
{}

// The context becomes the owner of a buffer descriptor (colour, depth, stencil or accumulation).
template <typename Descriptor>
void __glSetBufferOwner(GLContextRecord* ctx, Descriptor* descriptor)
{
    descriptor->owner = ctx;
}

// What the hardware layer asks of the texture state: the download that waits for the next
// submit, and the parameter copies that the texture colour load sends.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct TextureParameterCopy;

// True while a texture download waits for the next submit; gives the pending texture's kernel
// handle and the flag handed on with it.
bool __glPendingTextureDownload(GLContextRecord* ctx, uint32_t* kernelHandle, uint32_t* flag);
// After that submit: clears the pending download unless the active unit's texture in use still
// has its download pending.
void __glSettleTextureDownload(GLContextRecord* ctx);
// The 1D and the 2D target's parameter copies of the active unit, in that order.
void __glActiveUnitParameterCopies(GLContextRecord* ctx, TextureParameterCopy copies[2]);
// True while texturing is on in the active texture unit.
bool __glActiveUnitTexturing(GLContextRecord* ctx);

// Host pages that hold texels on boards whose textures live in host memory.
#pragma once

struct GLContextRecord;
struct TexturePageSlot;
struct TextureState;

void __ZIRCAClearTexturePageSlot(TexturePageSlot* slot);
// Releases both page slots of a texture that no display list owns.
void __ZIRCAFreeTexturePages(GLContextRecord* ctx, TextureState* state);
// Fetches the page-service facts once per process.
void __ZIRCAQueryTexturePageInfo(GLContextRecord* ctx);

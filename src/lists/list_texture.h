// Texture memory that a display list owns for the images compiled into it.
#pragma once

struct GLContextRecord;
struct ListObject;

// Releases the list's texture handle or page slots; with resetBound the bound texture of that
// target is first reset when it uses the list's memory.
void __glReleaseListTexture(GLContextRecord* ctx, ListObject* list, bool resetBound);

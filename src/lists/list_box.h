// The bounding box that a list records ahead of long runs of vertices, and the packing of simple
// glBegin/glEnd runs into one record of vertices.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;

// Takes one recorded vertex into the box being gathered, while the box may be used.
void __glGrowListBox(ListObject* list, float x, float y, float z);
// Completes the pending box record when it holds enough vertices; with final set it also ends
// the pending state.
void __glFinishListBox(GLContextRecord* ctx, ListObject* list, uint32_t final);
// At glEnd: rewrites the run from the last Begin record into one packed record when it holds
// nothing but vertices in one fixed pattern of attributes.
void __glPackBeginEnd(GLContextRecord* ctx);

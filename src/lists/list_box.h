// The bounding box that a list records ahead of long runs of vertices.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;

// Completes the pending box record when it holds enough vertices; with final set it also ends
// the pending state.
void __glFinishListBox(GLContextRecord* ctx, ListObject* list, uint32_t final);

// The bounding-volume trees of very large coprocessor lists, and the box test of a list.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;

// Non-zero when the list lies wholly outside the view and is to be skipped.
uint32_t __ZIRCAOrbexCullListBox(GLContextRecord* ctx, ListObject* list);
// Frees the list's tree with every node and the tree record.
void __glFreeListVolumeTree(GLContextRecord* ctx, ListObject* list);

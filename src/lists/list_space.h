// The data block that a display list's op records go into, and the framing every compile entry
// point uses: the prologue, the reservation before a record, the commit after it, and the record
// of an argument error that is raised when the list runs.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "lists/op_catalogue.h"

struct GLContextRecord;

// One movable heap block per list: this header, then the op records from its ninth byte on.
struct ListDataBlock {
    uint32_t used;      // bytes of records written and committed
    uint32_t capacity;  // bytes available for records
};
static_assert(sizeof(ListDataBlock) == 8);

inline uint8_t* listRecords(ListDataBlock* block) { return reinterpret_cast<uint8_t*>(block + 1); }

// The free space a recorder may count on behind every record without reserving.
inline constexpr int32_t listRecordMargin = 84;

// The prologue of every compile entry point.
void __glBeginListRecord(GLContextRecord* ctx);
// Commits bytes written at listWritePointer. More than is free is a driver fault that ends the
// process.
void __glTakeSpaceInList(GLContextRecord* ctx, int32_t bytes);
// Makes sure that bytes are free behind listWritePointer and returns it. When the block cannot
// grow, GL_OUT_OF_MEMORY is recorded, the list is closed with the records committed so far, and
// null is returned: the caller drops its record.
uint8_t* __glReserveListSpace(GLContextRecord* ctx, int32_t bytes);
// Un-commits bytes at the end.
void __glGiveBackListSpace(GLContextRecord* ctx, int32_t bytes);
// Records op 199 with the code into the list being compiled.
void __glRecordListError(GLenum code);

// The handler of op 199 in every op table.
uint32_t ListExecRecordedError(GLContextRecord* ctx, uint8_t* args);

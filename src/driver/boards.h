// The board records: the kernel driver's description of each board, read at start-up and again
// at every context creation and display-mode change. Contexts point at record 0.
#pragma once

#include <cstdint>

#include "hw/board_record.h"

extern BoardRecord* boardRecords;
extern int32_t boardRecordCount;

// Allocates the records and queries each; FALSE (with the failure logged) stops start-up.
bool __wglAllocAndQueryBoards();
// Re-reads every record; a failure is logged and the record keeps its previous contents. With
// stopAtFailure the remaining records are left alone.
void __wglQueryBoardsUntil(bool stopAtFailure);
void __wglQueryBoards();
void __wglFreeBoards();
BoardRecord* __wglGetBoardRecord(int32_t index);

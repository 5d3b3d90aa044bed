// Board records and their queries.
//
// Every reply goes through a local record first: a board that does not mark its local-buffer
// width as valid is taken to have a 32-bit one, and that must hold in the shared record at all
// times, since existing contexts derived their depth/stencil layout from it. A failed query
// leaves the shared record as it was.
#include "driver/boards.h"

#include "driver/error_log.h"
#include "driver/memory.h"
#include "hw/hardware_interface.h"
#include "platform/win32_runtime.h"

constinit BoardRecord* boardRecords = nullptr;
constinit int32_t boardRecordCount = 1;

namespace {

bool queryBoard(BoardRecord* shared)
{
    BoardRecord reply = {};
    if (hardwareInterfaceTable.queryBoardRecord(&reply) == 0) {
        __wglSystemError("OpenGL Initialisation", Reason::BoardQueryFailed);
        return false;
    }
    if ((reply.boardFlags & BoardFlag::LocalBufferWidthValid) == 0) {
        reply.localBufferBits = 32;
    }
    // Contexts on other threads read the record while this one is made: it is written only when
    // the board's answer changed (a new display mode), so that a steady record is never torn.
    if (memcmp(shared, &reply, sizeof reply) != 0) {
        *shared = reply;
    }
    return true;
}

}  // namespace

bool __wglAllocAndQueryBoards()
{
    if (boardRecordCount > 0) {
        boardRecords = static_cast<BoardRecord*>(
            __wglAllocZero(static_cast<uint32_t>(boardRecordCount) * sizeof(BoardRecord)));
        if (boardRecords == nullptr) {
            __wglSystemError("OGL Initialisation", Reason::OutOfMemory);
            return false;
        }
    }
    for (int32_t i = 0; i < boardRecordCount; ++i) {
        if (!queryBoard(&boardRecords[i])) {
            __wglFreeBoards();
            return false;
        }
    }
    return true;
}

void __wglQueryBoardsUntil(bool stopAtFailure)
{
    for (int32_t i = 0; i < boardRecordCount && boardRecords != nullptr; ++i) {
        if (!queryBoard(&boardRecords[i]) && stopAtFailure) {
            return;
        }
    }
}

void __wglQueryBoards() { __wglQueryBoardsUntil(false); }

void __wglFreeBoards()
{
    __wglFree(boardRecords);
    boardRecords = nullptr;
}

BoardRecord* __wglGetBoardRecord(int32_t index)
{
    if (index < 0 || index >= boardRecordCount || boardRecords == nullptr) {
        return nullptr;
    }
    return &boardRecords[index];
}

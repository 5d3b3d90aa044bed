// The escape trace. The reader releases "ready" once for every record it can take; the driver
// waits for it, writes one record into the shared block and releases "done". The process-wide
// mutex keeps records from two threads apart.
#include "hw/escape_trace.h"

#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "driver/locks.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "platform/win32.h"

namespace {

// Times the driver's calls to the kernel and, while an outside reader asks for them, copies each
// into shared memory. Opening puts the recording escape into escapeProc if the reader's objects
// could all be opened, and the platform's plain one otherwise. A recorded escape takes the lock,
// waits for the reader, runs, writes its record and signals it. Forwarded calls do the same in two
// halves, which pass their state through statics under the one lock. Closing restores the plain
// escape before it gives up the shared block.
constexpr DWORD kReaderWaitAtClose = 1000;  // milliseconds

constinit bool traceActive = false;
constinit bool traceOnWin9x = false;
constinit HANDLE readerReady = nullptr;  // "ZTraceSemP"
constinit HANDLE recordDone = nullptr;   // "ZTraceSemC"
constinit HANDLE traceMapping = nullptr;
constinit EscapeTraceBlock* traceBlock = nullptr;
// Counts unrecorded escapes too, so a gap in the numbers shows how many went by without a record.
// Forwarded calls have their own count, so a number can occur once in each.
constinit uint32_t escapeSequence = 0;
constinit uint32_t forwardSequence = 0;
constinit DWORD forwardStartTick = 0;
constinit bool forwardRecorded = false;

// A null packet or one under 4 bytes gives 0, which matches no submit command.
uint32_t commandOf(const void* packet, uint32_t bytes)
{
    uint32_t command = 0;
    if (packet != nullptr && bytes >= 4)
        std::memcpy(&command, packet, 4);
    return command;
}

// One record: the call's sequence number and time, its packet, and for a sub-buffer submit the
// words of the submitting context's current sub-buffer.
void writeRecord(uint32_t sequence, DWORD ticks, const void* packet, uint32_t bytes, bool withWords,
                 const GLContextRecord* submitter)
{
    traceBlock->sequence = sequence;
    traceBlock->ticks = ticks;
    // A 5000-byte packet is cut to 4080. After a 24-byte one, the bytes from 24 on are still those
    // of earlier records.
    uint32_t copied = std::min(bytes, kTracePacketBytes);
    if (packet != nullptr)
        std::memcpy(traceBlock->packet, packet, copied);
    uint32_t words = 0;
    if (withWords && submitter != nullptr) {
        const CommandBuffer& dma = submitter->dma;
        words = std::min(dma.dmaWordsUsed, kTraceDmaWords);
        std::memcpy(traceBlock->dmaWords, dma.dmaSubBuffers[dma.dmaSubBufferIndex], 4 * words);
    }
    // Written for every record, so that a count left by an earlier submit is not taken for this
    // one.
    traceBlock->dmaWordCount = words;
    ReleaseSemaphore(recordDone, 1, nullptr);
}

// Copes with a partly opened set, and the nulls make a second call do nothing.
void closeHandles()
{
    if (traceBlock != nullptr)
        UnmapViewOfFile(traceBlock);
    if (traceMapping != nullptr)
        CloseHandle(traceMapping);
    if (recordDone != nullptr)
        CloseHandle(recordDone);
    if (readerReady != nullptr)
        CloseHandle(readerReady);
    traceBlock = nullptr;
    traceMapping = recordDone = readerReady = nullptr;
}

EscapeProc platformEscape()
{
    return traceOnWin9x ? __ZIRCAEscapeStub : static_cast<EscapeProc>(ExtEscape);
}

}  // namespace

void __ZTraceOpen()
{
    traceOnWin9x = isWin9x != FALSE;
    escapeProc = platformEscape();
    traceActive = false;
    readerReady = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, kTraceReaderReadyName);
    // Each open depends on the one before, so a non-null traceBlock proves that all four objects
    // exist.
    if (readerReady != nullptr)
        recordDone = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, TRUE, kTraceRecordDoneName);
    if (recordDone != nullptr)
        traceMapping = OpenFileMappingA(FILE_MAP_WRITE, TRUE, kTraceMappingName);
    if (traceMapping != nullptr)
        traceBlock = static_cast<EscapeTraceBlock*>(
            MapViewOfFile(traceMapping, FILE_MAP_WRITE, 0, 0, sizeof(EscapeTraceBlock)));
    if (traceBlock == nullptr) {
        closeHandles();
        return;
    }
    traceActive = true;
    escapeProc = __ZTraceEscape;
}

void __ZTraceClose()
{
    traceActive = false;
    if (traceBlock == nullptr)
        return;
    // Must precede the unmapping, because the recording escape reads traceBlock without a null
    // test.
    escapeProc = platformEscape();
    // The end mark goes where the reader reads the last record: wait until the reader has taken
    // it (for a while, as it may be gone).
    if (traceBlock->capture != 0)
        WaitForSingleObject(readerReady, kReaderWaitAtClose);
    uint32_t end = 0xFFFFFFFFu;
    std::memcpy(traceBlock->packet, &end, 4);
    ReleaseSemaphore(recordDone, 1, nullptr);
    closeHandles();
}

bool __ZTraceIsActive() { return traceActive; }

int __ZTraceEscapeSubmit(GLContextRecord* submitter, HDC dc, int escape, int inSize, const char* in,
                         int outSize, char* out)
{
    __wglLock();
    // Read once, so the wait and the record stay paired even if the reader changes capture during
    // the call.
    bool recorded = escape == kEscapeZircaCommand && traceBlock->capture != 0;
    if (recorded)
        WaitForSingleObject(readerReady, INFINITE);
    uint32_t bytes = inSize > 0 ? static_cast<uint32_t>(inSize) : 0;
    uint32_t command = commandOf(in, bytes);
    DWORD start = GetTickCount();
    // Stays 1 when no escape is made: on Windows 95/98, or for a submit with disableDmaFlushes
    // set.
    int result = 1;
    if (!traceOnWin9x) {
        bool submit = command == static_cast<uint32_t>(EscapeCommand::SubmitBuffer) ||
                      command == static_cast<uint32_t>(EscapeCommand::SubmitPairedBuffer);
        if (!(driverOptions.disableDmaFlushes && submit))
            result = ExtEscape(dc, escape, inSize, in, outSize, out);
    }
    // Excludes the wait for the reader. Unsigned subtraction survives the tick counter's wrap:
    // from 0xFFFFFFF0 to 0x10 gives 32.
    DWORD ticks = GetTickCount() - start;
    if (recorded) {
        bool withWords = command == static_cast<uint32_t>(EscapeCommand::SubmitBuffer) ||
                         command == static_cast<uint32_t>(EscapeCommand::SubmitBufferWithTexture);
        writeRecord(escapeSequence, ticks, in, bytes, withWords, submitter);
    }
    ++escapeSequence;
    __wglUnlock();
    return result;
}

int STDCALL __ZTraceEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out)
{
    // Without a submitter, even a submit is recorded with a word count of 0.
    return __ZTraceEscapeSubmit(nullptr, dc, escape, inSize, in, outSize, out);
}

void __ZTraceBeginForward(int escape)
{
    // Released only in __ZTraceEndForward, so each begin needs its end on the same thread.
    __wglLock();
    forwardRecorded = escape == kEscapeZircaCommand && traceBlock->capture != 0;
    if (forwardRecorded)
        WaitForSingleObject(readerReady, INFINITE);
    forwardStartTick = GetTickCount();
}

void __ZTraceEndForward(int, uint32_t packetBytes, const void* packet, GLContextRecord* submitter)
{
    DWORD ticks = GetTickCount() - forwardStartTick;
    if (forwardRecorded) {
        bool withWords =
            commandOf(packet, packetBytes) == static_cast<uint32_t>(EscapeCommand::SubmitBuffer);
        writeRecord(forwardSequence, ticks, packet, packetBytes, withWords, submitter);
    }
    forwardRecorded = false;
    ++forwardSequence;
    __wglUnlock();
}

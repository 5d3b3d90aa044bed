// The log file and its writers. The file is created on first use and never closed; a failed
// creation is remembered so that later messages are dropped instead of retried. The writes take
// no lock (messages of two threads may interleave), but the file is opened exactly once.
#include "driver/error_log.h"

#include <atomic>

#include "driver/bounded_text.h"
#include "platform/win32.h"

namespace {

constexpr uint32_t messageBytes = 200;
constexpr uint32_t systemErrorBytes = 100;

constinit HANDLE errorLogFile = nullptr;
// 0: not opened yet; 1: a thread is opening it; 2: errorLogFile holds the outcome.
constinit std::atomic<int> logOpenState = 0;

HANDLE logFile()
{
    int state = logOpenState.load(std::memory_order_acquire);
    if (state == 2) {
        return errorLogFile;
    }
    int expected = 0;
    if (logOpenState.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        SecurityAttributes security = {};
        security.length = sizeof(SecurityAttributes);
        security.securityDescriptor = nullptr;
        security.inheritHandle = FALSE;
        errorLogFile = CreateFileA("OGL_ERR", GENERIC_WRITE, 0, &security, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        logOpenState.store(2, std::memory_order_release);
        return errorLogFile;
    }
    while (logOpenState.load(std::memory_order_acquire) != 2) {
        Sleep(0);
    }
    return errorLogFile;
}

void writeLog(const BoundedText<messageBytes>& line)
{
    HANDLE file = logFile();
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, line.text, line.length, &written, nullptr);
}

}  // namespace

void __wglLogMessage(const char* text)
{
    BoundedText<messageBytes> line;
    line.put("WGL Message:");
    line.put(text);
    line.put("\n");
    writeLog(line);
}

void __wglLogMessageCode(const char* text, int32_t value)
{
    BoundedText<messageBytes> line;
    line.put("WGL Message:");
    line.put(text);
    line.put(": ");
    line.putDecimal(value);
    line.put(" (");
    line.putHex8(static_cast<uint32_t>(value));
    line.put(")\n");
    writeLog(line);
}

void __wglSystemError(const char* operation, uint32_t reason)
{
    BoundedText<systemErrorBytes> inner;
    inner.put("System Error: (");
    inner.putDecimal(static_cast<int32_t>(reason));
    inner.put("):");
    inner.put(operation);
    __wglLogMessage(inner.text);
    SetLastError(systemErrorBase | reason);
}

void __wglFatal(const char* text)
{
    BoundedText<messageBytes> line;
    line.put("OGL ERR:");
    line.put(text);
    line.put("\n");
    writeLog(line);
    abort();
}

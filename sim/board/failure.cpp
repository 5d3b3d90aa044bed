// Reporting faults of the simulated hardware.
#include "board/failure.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Holds the one process-wide handler that decides how a fault ends: simFail passes it the message,
// or prints and aborts when it is null. simDumpWords builds the text that callers put into such
// messages.
SimFailureHandler failureHandler = nullptr;

}  // namespace

SimFailureHandler simSetFailureHandler(SimFailureHandler handler)
{
    SimFailureHandler previous = failureHandler;
    failureHandler = handler;
    return previous;
}

void simFail(const std::string& message)
{
    if (failureHandler) {
        failureHandler(message);
        return;
    }
    std::fprintf(stderr, "simulated hardware: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string simDumpWords(const uint32_t* words, size_t count, size_t at)
{
    constexpr size_t before = 6;
    constexpr size_t after = 6;
    size_t first = at > before ? at - before : 0;
    // last is inclusive, so for an empty buffer it is 0 and the loop's test of count is what
    // prevents a read of words[0].
    size_t last = at + after < count ? at + after : (count ? count - 1 : 0);
    std::string text;
    char line[64];
    for (size_t i = first; count && i <= last; ++i) {
        std::snprintf(line, sizeof line, "  %s%6zu: 0x%08x\n", i == at ? "=>" : "  ", i,
                      static_cast<unsigned>(words[i]));
        text += line;
    }
    if (at >= count) {
        std::snprintf(line, sizeof line, "  => %6zu: (past the end, %zu words)\n", at, count);
        text += line;
    }
    return text;
}

// Malformed input from the driver must stop the test that produced it, with enough of the words
// around the fault to see what went wrong. The test kit installs a handler that fails the running
// test; without one the message goes to stderr and the process aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using SimFailureHandler = void (*)(const std::string& message);

// Installs the handler; null restores the default (print and abort). Returns the previous one.
SimFailureHandler simSetFailureHandler(SimFailureHandler handler);

// Reports a fault of the simulated hardware. Returns only when a handler is installed.
void simFail(const std::string& message);

// Logs keep their newest entries: a log that reaches `limit` drops its older half, so that a
// long run (a demo, a benchmark without discard mode) does not grow without bound.
template <typename Log>
void simKeepNewest(Log& log, size_t limit)
{
    if (log.size() >= limit)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() / 2));
}

// A readable dump of the words around index `at` (a few before and after), each with its index,
// the word at `at` marked.
std::string simDumpWords(const uint32_t* words, size_t count, size_t at);

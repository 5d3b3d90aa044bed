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

// A readable dump of the words around index `at` (a few before and after), each with its index,
// the word at `at` marked.
std::string simDumpWords(const uint32_t* words, size_t count, size_t at);

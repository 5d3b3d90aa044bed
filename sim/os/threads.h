// Application threads of the simulated machine. Each starts with its thread block (behind fs in
// the 32-bit tree) and the x87 unit at 53-bit precision, and gets the driver's thread attach
// (when a driver is loaded) before its body runs, and the thread detach after.
#pragma once

#include <functional>

#include "platform/win32_types.h"

struct SimThread;

SimThread* simStartThread(std::function<void()> body);

// Waits for the thread's end and frees it.
void simJoinThread(SimThread* thread);

// The identifier that GetCurrentThreadId returns on that thread.
DWORD simThreadId(const SimThread* thread);

// Runs the body on a new thread and waits for it.
void simRunOnThread(std::function<void()> body);

// Runs the body once, on the next thread that enters a critical section, just before that thread
// takes it: a test puts work of its own between a lock's choice and its taking.
void simBeforeNextCriticalSection(std::function<void()> body);

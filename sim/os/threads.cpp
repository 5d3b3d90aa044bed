// Application threads: each has its thread block and is announced to the driver.
#include "os/threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "os/driver_module.h"
#include "os/thread_block.h"

struct SimThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable started;
    DWORD id = 0;
};

SimThread* simStartThread(std::function<void()> body)
{
    auto* self = new SimThread;
    self->thread = std::thread([self, body = std::move(body)] {
        simInstallThreadBlock();
        {
            std::lock_guard guard(self->lock);
            self->id = static_cast<DWORD>(simCurrentThreadBlock()->threadId);
            self->started.notify_one();
        }
        simDriverThreadAttach();
        body();
        simDriverThreadDetach();
        simReleaseThreadBlock();
    });
    // The identifier is known once this returns.
    std::unique_lock guard(self->lock);
    self->started.wait(guard, [self] { return self->id != 0; });
    return self;
}

void simJoinThread(SimThread* thread)
{
    thread->thread.join();
    delete thread;
}

DWORD simThreadId(const SimThread* thread) { return thread->id; }

void simRunOnThread(std::function<void()> body) { simJoinThread(simStartThread(std::move(body))); }

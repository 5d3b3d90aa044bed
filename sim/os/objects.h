// The kernel objects behind handles, shared by the services that make them: mutexes and
// semaphores, sections, files and devices. Internal to the system services.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32_types.h"

enum class ObjectKind { Mutex, Semaphore, Section, File, Device };

struct KernelObject {
    ObjectKind kind;
    std::string name;  // folded; empty for an unnamed object
    unsigned handles = 0;

    // Mutex: owning thread (0 for none) and how often it took it.
    DWORD owner = 0;
    unsigned recursion = 0;

    // Semaphore.
    LONG count = 0;
    LONG maximum = 0;

    // Section: its memory, unmapped when the last handle and the last view are gone.
    void* memory = nullptr;
    std::size_t size = 0;

    // File: which file, how it was opened, where the next write goes.
    std::string fileKey;
    DWORD access = 0;
    DWORD share = 0;
    std::size_t position = 0;

    ~KernelObject();
};

// One lock guards every object; waiters sleep on one condition.
std::mutex& simObjectLock();
std::condition_variable& simObjectSignal();

// With the object lock held:
HANDLE simOpenHandle(const std::shared_ptr<KernelObject>& object);
std::shared_ptr<KernelObject> simHandleObject(HANDLE handle);  // null when not open
std::shared_ptr<KernelObject> simNamedObject(const std::string& foldedName);
// Calls visit for the object of every open handle (an object with several handles is visited
// once for each).
void simVisitObjects(void (*visit)(const KernelObject& object, void* context), void* context);

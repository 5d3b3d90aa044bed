// Sections (file mappings backed by the paging file) and their views. Named sections are shared
// by name within the process, as the escape trace's is between the driver and its reader.
#include <sys/mman.h>

#include <map>

#include "os/objects.h"
#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

constexpr std::size_t pageSize = 4096;

// Every view of a section is at the section's one address here (on Windows each view has its own
// address onto the same memory). Each view holds the section, so that its memory outlives the
// section's handles.
struct View {
    std::shared_ptr<KernelObject> section;
    unsigned count = 0;
};

std::map<void*, View>& views()
{
    static std::map<void*, View> v;
    return v;
}

}  // namespace

unsigned simLiveViews()
{
    std::lock_guard guard(simObjectLock());
    unsigned count = 0;
    for (auto& [base, view] : views())
        count += view.count;
    return count;
}

void* simSectionMemory(HANDLE section, SIZE_T* size)
{
    std::lock_guard guard(simObjectLock());
    auto object = simHandleObject(section);
    if (!object || object->kind != ObjectKind::Section)
        return nullptr;
    if (size)
        *size = object->size;
    return object->memory;
}

extern "C" {

HANDLE STDCALL CreateFileMappingA(HANDLE file, SecurityAttributes*, DWORD protect,
                                  DWORD maximumSizeHigh, DWORD maximumSizeLow, const char* name)
{
    (void)protect;
    // Only sections of the paging file exist here.
    if (file != INVALID_HANDLE_VALUE || maximumSizeHigh != 0) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (simCallFails(SimService::CreateFileMapping)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard guard(simObjectLock());
    if (name && *name) {
        if (auto existing = simNamedObject(simFoldCase(name))) {
            if (existing->kind != ObjectKind::Section) {
                simSetError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            simSetError(ERROR_ALREADY_EXISTS);
            return simOpenHandle(existing);
        }
    }
    if (maximumSizeLow == 0) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::size_t bytes = (std::size_t{maximumSizeLow} + pageSize - 1) / pageSize * pageSize;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto section = std::make_shared<KernelObject>();
    section->kind = ObjectKind::Section;
    if (name)
        section->name = simFoldCase(name);
    section->memory = memory;
    section->size = maximumSizeLow;
    simSetError(ERROR_SUCCESS);
    return simOpenHandle(section);
}

HANDLE STDCALL OpenFileMappingA(DWORD, BOOL, const char* name)
{
    if (simCallFails(SimService::OpenFileMapping)) {
        simSetError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(simObjectLock());
    auto object = name ? simNamedObject(simFoldCase(name)) : nullptr;
    if (!object || object->kind != ObjectKind::Section) {
        simSetError(object ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return simOpenHandle(object);
}

void* STDCALL MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    if (simCallFails(SimService::MapViewOfFile)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard guard(simObjectLock());
    auto object = simHandleObject(mapping);
    if (!object || object->kind != ObjectKind::Section) {
        simSetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Views start at multiples of the allocation granularity; every view here is of the whole
    // section, so only offset 0 is known.
    if (offsetHigh != 0 || offsetLow != 0 || bytes > object->size) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    View& view = views()[object->memory];
    view.section = object;
    ++view.count;
    return object->memory;
}

BOOL STDCALL UnmapViewOfFile(const void* view)
{
    if (simCallFails(SimService::UnmapViewOfFile)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<KernelObject> dropped;
    std::lock_guard guard(simObjectLock());
    auto found = views().find(const_cast<void*>(view));
    if (found == views().end()) {
        simNoteBadRelease();
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (--found->second.count == 0) {
        dropped = std::move(found->second.section);
        views().erase(found);
    }
    return TRUE;
}

}  // extern "C"

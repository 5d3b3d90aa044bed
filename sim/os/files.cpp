// Files kept in memory by name, and devices opened by name through the kernel model.
#include "os/files.h"

#include <fstream>
#include <map>

#include "os/objects.h"
#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

// The map key is the case-folded name, so spellings that differ only in case reach the same entry,
// while this name keeps the first spelling for listings.
struct FileData {
    std::string name;  // as first created
    std::string bytes;
};

// Every user of this map holds simObjectLock() while touching it; the function itself takes no
// lock.
std::map<std::string, FileData>& files()
{
    static std::map<std::string, FileData> f;
    return f;
}

bool isDeviceName(const char* name)
{
    return name[0] == '\\' && name[1] == '\\' && name[2] == '.' && name[3] == '\\';
}

// Carries the question through the visitor's untyped context pointer and brings the answer back in
// refused.
struct SharingQuestion {
    const std::string* key;
    DWORD access;
    DWORD share;
    bool refused;
};

// Sharing is checked both ways. If an open handle has GENERIC_WRITE and shares only reading, a
// second open for GENERIC_READ that also shares only reading is refused: its read is allowed, but
// its share mode does not admit the first handle's write.
void checkSharing(const KernelObject& object, void* context)
{
    auto* q = static_cast<SharingQuestion*>(context);
    if (object.kind != ObjectKind::File || object.fileKey != *q->key)
        return;
    bool readConflict = ((q->access & GENERIC_READ) && !(object.share & FILE_SHARE_READ)) ||
                        ((object.access & GENERIC_READ) && !(q->share & FILE_SHARE_READ));
    bool writeConflict = ((q->access & GENERIC_WRITE) && !(object.share & FILE_SHARE_WRITE)) ||
                         ((object.access & GENERIC_WRITE) && !(q->share & FILE_SHARE_WRITE));
    // Keeps an earlier refusal, since the visit goes on to further objects and a later one without
    // conflict must not clear it.
    q->refused = q->refused || readConflict || writeConflict;
}

// Whether an open handle of the file refuses the access asked for, or the share mode asked for
// refuses an access that an open handle has.
bool sharingRefused(const std::string& key, DWORD access, DWORD share)
{
    SharingQuestion question{&key, access, share, false};
    simVisitObjects(checkSharing, &question);
    return question.refused;
}

HANDLE openDevice(const char* name)
{
    // The kernel port is asked before the object lock is taken, so its code does not run under
    // that lock. A missing port and a port that declines the name look the same to the caller.
    auto open = simKernelPorts().openDevice;
    if (!open || !open(name)) {
        simSetError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard guard(simObjectLock());
    auto device = std::make_shared<KernelObject>();
    device->kind = ObjectKind::Device;
    return simOpenHandle(device);
}

}  // namespace

void simResetFiles()
{
    std::lock_guard guard(simObjectLock());
    files().clear();
}

bool simFileExists(const std::string& name)
{
    std::lock_guard guard(simObjectLock());
    return files().count(simFoldCase(name)) != 0;
}

std::string simFileContents(const std::string& name)
{
    std::lock_guard guard(simObjectLock());
    auto found = files().find(simFoldCase(name));
    // A missing file and an empty one both give an empty string; simFileExists tells them apart.
    return found == files().end() ? std::string() : found->second.bytes;
}

std::vector<std::string> simFileNames()
{
    std::lock_guard guard(simObjectLock());
    // The names come out in the order of their folded keys, not in order of creation.
    std::vector<std::string> names;
    for (auto& [key, file] : files())
        names.push_back(file.name);
    return names;
}

bool simSaveFileToHost(const std::string& name, const std::string& hostPath)
{
    // Existence is checked first so that a missing file does not leave an empty file on the host.
    // Each of the two calls takes and releases the object lock itself, so the host is written
    // without it.
    if (!simFileExists(name))
        return false;
    std::string bytes = simFileContents(name);
    std::ofstream out(hostPath, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

extern "C" {

HANDLE STDCALL CreateFileA(const char* name, DWORD access, DWORD shareMode, SecurityAttributes*,
                           DWORD disposition, DWORD, HANDLE)
{
    // This comes before the failure check, so a null or empty name is not counted as a CreateFile
    // call and does not set off a hook.
    if (!name || !*name) {
        simSetError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Must stay ahead of the object lock: a hook run from here may itself open or write files,
    // which take that lock.
    if (simCallFails(SimService::CreateFile)) {
        simSetError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (isDeviceName(name))
        return openDevice(name);
    std::string key = simFoldCase(name);
    // Held from the existence check until the handle is open. Of two threads racing with
    // CREATE_NEW for one name, just one finds it absent; the other gets the "exists" error.
    std::lock_guard guard(simObjectLock());
    bool exists = files().count(key) != 0;
    // The switch only decides; the map is changed after the sharing check, so a refused
    // CREATE_ALWAYS or TRUNCATE_EXISTING leaves the old contents intact.
    bool create = false, truncate = false;
    switch (disposition) {
    case CREATE_NEW:
        if (exists) {
            simSetError(80);  // the file exists
            return INVALID_HANDLE_VALUE;
        }
        create = true;
        break;
    case CREATE_ALWAYS:
        create = !exists;
        truncate = exists;
        break;
    case OPEN_EXISTING:
        if (!exists) {
            simSetError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        break;
    case OPEN_ALWAYS:
        create = !exists;
        break;
    case TRUNCATE_EXISTING:
        if (!exists) {
            simSetError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        truncate = true;
        break;
    default:
        simSetError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && sharingRefused(key, access, shareMode)) {
        simSetError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (create)
        files()[key] = FileData{name, {}};
    if (truncate)
        files()[key].bytes.clear();
    // The object refers to the file by key rather than by pointer, and each write looks the bytes
    // up again. The access and share mode kept here are what later opens are checked against.
    auto file = std::make_shared<KernelObject>();
    file->kind = ObjectKind::File;
    file->fileKey = key;
    file->access = access;
    file->share = shareMode;
    // CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed with this code.
    simSetError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                    ? ERROR_ALREADY_EXISTS
                    : ERROR_SUCCESS);
    return simOpenHandle(file);
}

BOOL STDCALL WriteFile(HANDLE handle, const void* buffer, DWORD bytes, DWORD* written, void*)
{
    // Cleared first, so every failure below reports zero bytes written.
    if (written)
        *written = 0;
    if (simCallFails(SimService::WriteFile)) {
        simSetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::lock_guard guard(simObjectLock());
    auto file = simHandleObject(handle);
    if (!file || file->kind != ObjectKind::File) {
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(file->access & GENERIC_WRITE)) {
        simSetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::string& data = files()[file->fileKey].bytes;
    // Grows the file only when the write ends past its end. With 5 bytes held, writing 3 at
    // position 4 resizes to 7 and fills bytes 4 to 6; with 10 held, the size stays and the bytes
    // after the write survive. If another handle has emptied the file meanwhile, the gap before
    // the position is filled with zero bytes.
    if (data.size() < file->position + bytes)
        data.resize(file->position + bytes);
    data.replace(file->position, bytes, static_cast<const char*>(buffer), bytes);
    file->position += bytes;
    if (written)
        *written = bytes;
    return TRUE;
}

BOOL STDCALL DeviceIoControl(HANDLE device, DWORD controlCode, void* in, DWORD inSize, void* out,
                             DWORD outSize, DWORD* returned, void*)
{
    if (simCallFails(SimService::DeviceIoControl)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        // The lock covers only the handle check. It is released before the port is called, so the
        // device's code can use services that take it.
        std::lock_guard guard(simObjectLock());
        auto object = simHandleObject(device);
        if (!object || object->kind != ObjectKind::Device) {
            simSetError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    auto control = simKernelPorts().deviceIoControl;
    if (!control) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Stands in when the caller passes no count pointer, so the port always has somewhere to write
    // it.
    DWORD ignored = 0;
    return control(controlCode, in, inSize, out, outSize, returned ? returned : &ignored);
}

}  // extern "C"

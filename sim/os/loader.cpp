// Maps a PE32 DLL the way the Windows loader does, as far as this driver needs: sections at their
// addresses, base relocations when the preferred base is taken, imports by name, exports by name.
#include "os/loader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Turns the bytes of a DLL file into an image in this process's memory. peLoad has readHeaders
// check the file and fill Headers, maps the address range, then runs copySections, relocate (only
// for a moved image), bindImports and protect. That order matters: relocations and imports are
// read from the copied sections, and protect comes last because it can remove the write access the
// others need. Afterwards the lookups need only PeImage, and peUnload ends both the mapping and
// the object.
struct PeImage {
    unsigned char* base;
    // The limit for every relative address that inside checks, and the length peUnload unmaps.
    std::uint32_t size;
    std::uint32_t entry;  // relative address, 0 for none
    // Zero when there is no export directory; peExport then finds nothing.
    std::uint32_t exportRva;
    std::uint32_t exportSize;
    bool relocated;
};

namespace {

// Header fields by their offsets: the file is read as bytes, never cast to a structure.
std::uint16_t get16(const unsigned char* p)
{
    // Copying bytes avoids a misaligned read, since fields can lie at any offset. The bytes 4C 01
    // give 0x14C on a little-endian host.
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

std::uint32_t get32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void put32(unsigned char* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

constexpr std::uint16_t machineI386 = 0x14C;
constexpr std::uint16_t optionalMagicPe32 = 0x10B;
constexpr std::uint16_t fileIsDll = 0x2000;
constexpr std::uint16_t relocationsStripped = 0x0001;
constexpr std::uint32_t sectionExecute = 0x20000000;
constexpr std::uint32_t sectionRead = 0x40000000;
constexpr std::uint32_t sectionWrite = 0x80000000;
enum Directory { ExportDirectory = 0, ImportDirectory = 1, RelocationDirectory = 5 };

struct Headers {
    std::uint32_t imageBase, imageSize, headerSize, entry, sectionAlignment;
    std::uint16_t characteristics, sectionCount;
    std::uint32_t directoryRva[16], directorySize[16];
    // Points into peLoad's file buffer, so it is valid only while that vector lives.
    const unsigned char* sections;  // the first section header in the file
};

// Returns false so that a check can report and give up in one statement.
bool fail(const char* path, const char* reason)
{
    std::fprintf(stderr, "loader: %s: %s\n", path, reason);
    return false;
}

bool readHeaders(const char* path, const std::vector<unsigned char>& file, Headers& h)
{
    // 0x40 bytes are the least that hold the four-byte field at 0x3C read next.
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z')
        return fail(path, "not an executable image");
    std::uint32_t pe = get32(&file[0x3C]);
    // The 24 bytes are the signature (4) and the COFF header (20). The subtraction cannot wrap, as
    // the file has at least 0x40 bytes.
    if (pe > file.size() - 24 || std::memcmp(&file[pe], "PE\0\0", 4) != 0)
        return fail(path, "no PE header");
    const unsigned char* coff = &file[pe + 4];
    if (get16(coff) != machineI386)
        return fail(path, "not an i386 image");
    h.sectionCount = get16(coff + 2);
    std::uint16_t optionalSize = get16(coff + 16);
    h.characteristics = get16(coff + 18);
    if (!(h.characteristics & fileIsDll))
        return fail(path, "not a DLL");
    const unsigned char* opt = coff + 20;
    std::size_t sectionsAt = pe + 24 + optionalSize;
    // The fixed part of a PE32 optional header takes 96 bytes, and each section header 40. The
    // magic is read last, once the sizes are known to fit.
    if (optionalSize < 96 || sectionsAt + 40u * h.sectionCount > file.size() ||
        get16(opt) != optionalMagicPe32)
        return fail(path, "not a PE32 image");
    h.entry = get32(opt + 16);
    h.imageBase = get32(opt + 28);
    h.sectionAlignment = get32(opt + 32);
    h.imageSize = get32(opt + 56);
    h.headerSize = get32(opt + 60);
    std::uint32_t directories = get32(opt + 92);
    for (unsigned i = 0; i < 16; ++i) {
        // An entry must be both counted and within the optional header. With 224 bytes all 16 fit:
        // 96 + 8 * 15 + 8 = 224. Absent ones read as zero.
        bool present = i < directories && 96 + 8 * i + 8 <= optionalSize;
        h.directoryRva[i] = present ? get32(opt + 96 + 8 * i) : 0;
        h.directorySize[i] = present ? get32(opt + 100 + 8 * i) : 0;
    }
    h.sections = &file[sectionsAt];
    // These limits keep the header copy in copySections inside both the file and the mapping.
    if (h.imageSize == 0 || h.headerSize > h.imageSize || h.headerSize > file.size())
        return fail(path, "bad image size");
    return true;
}

// Inside the mapped image: [rva, rva + length) must lie within it.
bool inside(const PeImage& image, std::uint32_t rva, std::uint32_t length)
{
    // Comparing with the remaining room avoids a sum that could wrap: rva 0xFFFFFFF0 plus length
    // 0x20 would come out as 0x10 and seem to fit.
    return rva <= image.size && length <= image.size - rva;
}

// A string at a relative address, or null when it does not end inside the image.
const char* stringAt(const PeImage& image, std::uint32_t rva)
{
    if (!inside(image, rva, 1))
        return nullptr;
    const void* end = std::memchr(image.base + rva, 0, image.size - rva);
    return end ? reinterpret_cast<const char*>(image.base + rva) : nullptr;
}

bool copySections(const char* path, const std::vector<unsigned char>& file, const Headers& h,
                  PeImage& image)
{
    std::memcpy(image.base, file.data(), h.headerSize);
    for (unsigned i = 0; i < h.sectionCount; ++i) {
        const unsigned char* s = h.sections + 40 * i;
        std::uint32_t virtualSize = get32(s + 8), rva = get32(s + 12);
        std::uint32_t rawSize = get32(s + 16), rawAt = get32(s + 20);
        // File data is padded, so with virtual size 0x123 and raw size 0x200 only 0x123 bytes are
        // copied. When the file holds less than the virtual size, the rest stays zero from the
        // anonymous mapping.
        std::uint32_t length = virtualSize ? std::min(rawSize, virtualSize) : rawSize;
        if (!inside(image, rva, std::max(virtualSize, length)) || rawAt > file.size() ||
            length > file.size() - rawAt)
            return fail(path, "a section lies outside the image or the file");
        std::memcpy(image.base + rva, file.data() + rawAt, length);
    }
    return true;
}

bool relocate(const char* path, const Headers& h, PeImage& image)
{
    // Unsigned arithmetic also handles a move downwards: from 0x10000000 to 0x0F000000 delta is
    // 0xFF000000, and 0x10001234 + delta wraps to 0x0F001234.
    std::uint32_t delta = std::uint32_t(reinterpret_cast<std::uintptr_t>(image.base)) - h.imageBase;
    std::uint32_t at = h.directoryRva[RelocationDirectory];
    std::uint32_t end = at + h.directorySize[RelocationDirectory];
    if (!inside(image, at, end - at))
        return fail(path, "bad relocation directory");
    while (at + 8 <= end) {
        std::uint32_t page = get32(image.base + at), blockSize = get32(image.base + at + 4);
        // A block size of zero would keep the loop at the same place for ever.
        if (blockSize < 8 || blockSize > end - at)
            return fail(path, "bad relocation block");
        for (std::uint32_t e = at + 8; e + 2 <= at + blockSize; e += 2) {
            std::uint16_t entry = get16(image.base + e);
            // The top four bits are the type, the low twelve the offset in the page: entry 0x3124
            // with page 0x2000 is type 3 at 0x2124.
            std::uint32_t target = page + (entry & 0xFFF);
            switch (entry >> 12) {
            case 0:  // padding
                break;
            case 3:  // a whole 32-bit address
                if (!inside(image, target, 4))
                    return fail(path, "relocation outside the image");
                put32(image.base + target, get32(image.base + target) + delta);
                break;
            default:
                return fail(path, "unsupported relocation type");
            }
        }
        at += blockSize;
    }
    return true;
}

bool bindImports(const char* path, const Headers& h, PeImage& image, PeImportResolver resolve)
{
    std::uint32_t at = h.directoryRva[ImportDirectory];
    if (at == 0)
        return true;
    // Missing imports only clear this flag, so that one run names them all; damaged tables end the
    // load at once.
    bool complete = true;
    for (;; at += 20) {
        if (!inside(image, at, 20))
            return fail(path, "bad import directory");
        const unsigned char* d = image.base + at;
        std::uint32_t lookup = get32(d), nameRva = get32(d + 12), bound = get32(d + 16);
        if (nameRva == 0 && bound == 0)
            break;
        const char* dll = stringAt(image, nameRva);
        if (!dll)
            return fail(path, "bad import library name");
        // Slots below this limit would overwrite the copied headers.
        if (bound < h.headerSize)
            return fail(path, "bad import address table");
        // Without a lookup table the names stand in the address table itself. That works because
        // each slot is read before it is overwritten.
        if (lookup == 0)
            lookup = bound;
        for (std::uint32_t i = 0;; i += 4) {
            if (!inside(image, lookup + i, 4) || !inside(image, bound + i, 4))
                return fail(path, "bad import table");
            std::uint32_t thunk = get32(image.base + lookup + i);
            if (thunk == 0)
                break;
            // The top bit marks an import by ordinal, which the resolver cannot look up.
            if (thunk & 0x80000000u) {
                std::fprintf(stderr, "loader: %s: imports %s by ordinal %u\n", path, dll,
                             thunk & 0xFFFF);
                complete = false;
                continue;
            }
            // The name follows a two-byte hint.
            const char* function = stringAt(image, thunk + 2);
            if (!function)
                return fail(path, "bad import name");
            void* address = resolve(dll, function);
            if (!address) {
                std::fprintf(stderr,
                             "loader: %s: imports %s!%s, which the simulated machine lacks\n", path,
                             dll, function);
                complete = false;
                continue;
            }
            // The DLL calls through this slot, which holds 32 bits, so the address must fit in
            // them.
            put32(image.base + bound + i, std::uint32_t(reinterpret_cast<std::uintptr_t>(address)));
        }
    }
    return complete;
}

// Each section gets the access its flags ask for; the headers become read-only. Images whose
// sections are not page-aligned keep one writable, executable mapping.
void protect(const Headers& h, PeImage& image)
{
    long page = sysconf(_SC_PAGESIZE);
    // mprotect needs page-aligned addresses and acts on whole pages, so neighbouring sections can
    // differ in access only if the alignment is a multiple of the page size.
    if (h.sectionAlignment % std::uint32_t(page) != 0)
        return;
    mprotect(image.base, std::max<std::uint32_t>(h.headerSize, 1), PROT_READ);
    for (unsigned i = 0; i < h.sectionCount; ++i) {
        const unsigned char* s = h.sections + 40 * i;
        std::uint32_t virtualSize = get32(s + 8), rva = get32(s + 12), flags = get32(s + 36);
        // Either size can be the larger, so the greater one is covered.
        std::uint32_t length = std::max(virtualSize, get32(s + 16));
        if (length == 0)
            continue;
        int access = PROT_NONE;
        if (flags & sectionRead)
            access |= PROT_READ;
        if (flags & sectionWrite)
            access |= PROT_READ | PROT_WRITE;
        if (flags & sectionExecute)
            access |= PROT_READ | PROT_EXEC;
        mprotect(image.base + rva, length, access);
    }
}

}  // namespace

PeImage* peLoad(const char* path, PeImportResolver resolve)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path, "cannot open the file");
        return nullptr;
    }
    std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    Headers h;
    if (!readHeaders(path, file, h))
        return nullptr;

    void* preferred = reinterpret_cast<void*>(std::uintptr_t(h.imageBase));
    // MAP_FIXED_NOREPLACE makes the call fail where something is already mapped, instead of
    // replacing it.
    void* base = mmap(preferred, h.imageSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    // Kernels that do not know the flag treat the address as a hint and may map elsewhere. That
    // mapping is given back, and the case is handled like a taken base.
    if (base != MAP_FAILED && base != preferred) {
        munmap(base, h.imageSize);
        base = MAP_FAILED;
    }
    bool relocated = base == MAP_FAILED;
    if (relocated) {
        // Absolute addresses in the code would still point at the preferred base, so such an image
        // cannot move.
        if ((h.characteristics & relocationsStripped) || h.directoryRva[RelocationDirectory] == 0) {
            fail(path, "the preferred base is taken and the image has no relocations");
            return nullptr;
        }
        base =
            mmap(nullptr, h.imageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            fail(path, "no room for the image");
            return nullptr;
        }
    }

    // From here the object owns the mapping, so later failures go through peUnload.
    auto* image = new PeImage{
        static_cast<unsigned char*>(base), h.imageSize, h.entry, h.directoryRva[ExportDirectory],
        h.directorySize[ExportDirectory],  relocated};
    // Relocation runs before binding, so delta is never added to an address the resolver has
    // supplied.
    if (!copySections(path, file, h, *image) || (relocated && !relocate(path, h, *image)) ||
        !bindImports(path, h, *image, resolve)) {
        peUnload(image);
        return nullptr;
    }
    protect(h, *image);
    return image;
}

void* peImageBase(const PeImage* image) { return image->base; }

bool peRelocated(const PeImage* image) { return image->relocated; }

void* peEntryPoint(const PeImage* image)
{
    return image->entry ? image->base + image->entry : nullptr;
}

void* peExport(const PeImage* image, const char* name)
{
    const PeImage& im = *image;
    if (im.exportRva == 0 || !inside(im, im.exportRva, 40))
        return nullptr;
    const unsigned char* d = im.base + im.exportRva;
    std::uint32_t functionCount = get32(d + 20), nameCount = get32(d + 24);
    std::uint32_t functions = get32(d + 28), names = get32(d + 32), ordinals = get32(d + 36);
    if (!inside(im, functions, 4 * functionCount) || !inside(im, names, 4 * nameCount) ||
        !inside(im, ordinals, 2 * nameCount))
        return nullptr;
    // The position of the name selects an ordinal entry, and that entry indexes the functions: a
    // match at 2 with ordinals[2] = 5 takes functions[5].
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        const char* candidate = stringAt(im, get32(im.base + names + 4 * i));
        if (!candidate || std::strcmp(candidate, name) != 0)
            continue;
        std::uint16_t index = get16(im.base + ordinals + 2 * i);
        if (index >= functionCount)
            return nullptr;
        // Below, the unsigned subtraction tests both ends of the export directory at once. For a
        // directory at 0x3000 of size 0x200, rva 0x3050 gives 0x50 and is refused, while 0x1000
        // wraps to a huge value and passes.
        std::uint32_t rva = get32(im.base + functions + 4 * index);
        // An address inside the export directory names a forwarder, not code.
        if (rva - im.exportRva < im.exportSize || !inside(im, rva, 1))
            return nullptr;
        return im.base + rva;
    }
    return nullptr;
}

void peUnload(PeImage* image)
{
    if (!image)
        return;
    // Addresses obtained from peExport, peEntryPoint or peImageBase are invalid after this.
    munmap(image->base, image->size);
    delete image;
}

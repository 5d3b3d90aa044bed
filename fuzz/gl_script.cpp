// The interpreter of GL programs made of bytes. See gl_script.h for what a program is.
//
// The driver is loaded once per process and brought back to its freshly loaded state for every
// program: it has no start-up code and every global is constant-initialised, so its writable
// data just after the load is all of its state. That copy is put back before each process
// attach, so that each program runs as in a newly started application.
#include "gl_script.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/board.h"
#include "client/client.h"
#include "client/gl.h"
#include "kernel/kernel.h"
#include "os/driver_module.h"
#include "os/leaks.h"
#include "os/machine.h"
#include "os/pixel_formats.h"
#include "os/services.h"
#include "os/windows.h"
#include "platform/win32_kernel.h"

namespace {

// ---- The driver, fresh for every program --------------------------------------------------

struct SavedRange {
    // Address of the range in the mapped driver. bytes holds what stood there when the copy was
    // taken, so its size is also the length of the range.
    uintptr_t start;
    std::vector<unsigned char> bytes;
};

// mapped and loaded mark two separate steps: mapDriver opens the library and fills saved before
// any attach, and loaded turns true at the first simLoadDriver. From then on a new program gets
// its driver by writing saved back, not by loading again.
struct DriverImage {
    bool mapped = false;
    bool loaded = false;
    std::vector<SavedRange> saved;
};

DriverImage& image()
{
    static DriverImage d;
    return d;
}

// Half-open: end is the first address past the span, so two spans that only touch do not overlap.
struct Span {
    uintptr_t start, end;
};

// Travels through the untyped data pointer of dl_iterate_phdr: path goes in, and
// findDriverSegments fills in the rest.
struct FindContext {
    const char* path;
    std::vector<Span> writable;
    std::vector<Span> readOnlyAfterLoad;
    uintptr_t base = 0;
    bool found = false;
};

// dl_iterate_phdr calls this for one loaded object after another; zero asks for the next and
// nonzero ends the walk, so it stops at the driver. The match is on the exact path string, the
// same one that mapDriver gives to dlopen.
int findDriverSegments(dl_phdr_info* info, size_t, void* data)
{
    auto* find = static_cast<FindContext*>(data);
    if (info->dlpi_name == nullptr || std::strcmp(info->dlpi_name, find->path) != 0) {
        return 0;
    }
    find->found = true;
    find->base = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        // Program headers hold addresses relative to the load base. p_memsz, unlike p_filesz, also
        // takes in the zero-filled data, which has no bytes in the file but is state of the driver
        // all the same.
        const Span span{info->dlpi_addr + p.p_vaddr, info->dlpi_addr + p.p_vaddr + p.p_memsz};
        if (p.p_type == PT_LOAD && (p.p_flags & PF_W) != 0) {
            find->writable.push_back(span);
        } else if (p.p_type == PT_GNU_RELRO) {
            // These pages lie in a segment marked writable, but the loader makes them read-only
            // once relocation is done. Writing them back would fault, so snapshotDriver cuts them
            // out.
            find->readOnlyAfterLoad.push_back(span);
        }
    }
    return 1;
}

// The coverage counters of an instrumented build live in the writable data too; they belong to
// the fuzzer, not to the driver, so they are left alone.
std::vector<Span> coverageSections(const char* path, uintptr_t base)
{
    // The program headers say nothing of sections, so the section table is read from the library's
    // file. If the file cannot be read or has no such table, the list is empty and nothing is cut
    // out on its account.
    std::vector<Span> spans;
    std::ifstream file(path, std::ios::binary);
    ElfW(Ehdr) header;
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || header.e_shoff == 0) {
        return spans;
    }
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    file.seekg(std::streamoff(header.e_shoff));
    if (!file.read(reinterpret_cast<char*>(sections.data()),
                   std::streamsize(sections.size() * sizeof(ElfW(Shdr)))) ||
        header.e_shstrndx >= sections.size()) {
        return spans;
    }
    const ElfW(Shdr)& names = sections[header.e_shstrndx];
    // One byte more than the table, so that a name at its very end is still closed by a zero.
    std::vector<char> text(names.sh_size + 1, '\0');
    file.seekg(std::streamoff(names.sh_offset));
    if (!file.read(text.data(), std::streamsize(names.sh_size))) {
        return spans;
    }
    for (const ElfW(Shdr) & s : sections) {
        // Comparing eight characters takes in every section whose name begins that way, such as
        // __sancov_cntrs and __sancov_pcs. A section with address zero is not loaded and has no
        // memory to spare from the copy.
        if (s.sh_name < names.sh_size &&
            std::strncmp(text.data() + s.sh_name, "__sancov", 8) == 0 && s.sh_addr != 0) {
            spans.push_back({base + s.sh_addr, base + s.sh_addr + s.sh_size});
        }
    }
    return spans;
}

// The driver's data holds the sanitizer's poisoned zones between its globals; the copies go
// word by word past the checks. volatile keeps the loop from becoming a checked library call.
__attribute__((no_sanitize("address"))) void copyRaw(void* to, const void* from, size_t bytes)
{
    auto* t = static_cast<volatile unsigned char*>(to);
    const auto* f = static_cast<const volatile unsigned char*>(from);
    size_t i = 0;
    // Single bytes up to the first destination address that divides by 8, then words, then the
    // tail. For 20 bytes to an address ending in 3, that is 5 bytes, one word and 7 bytes.
    for (; i < bytes && (reinterpret_cast<uintptr_t>(t + i) % 8) != 0; ++i) {
        t[i] = f[i];
    }
    for (; i + 8 <= bytes; i += 8) {
        *reinterpret_cast<volatile uint64_t*>(t + i) =
            *reinterpret_cast<const volatile uint64_t*>(f + i);
    }
    for (; i < bytes; ++i) {
        t[i] = f[i];
    }
}

// Fills image().saved with the driver's writable bytes, less the excluded spans. mapDriver runs it
// once and before any attach, because whatever stands in memory at this moment is what each later
// program starts from.
void snapshotDriver()
{
    FindContext find{QUIRNDAL_DRIVER_FILE, {}, {}};
    dl_iterate_phdr(&findDriverSegments, &find);
    if (!find.found) {
        std::fprintf(stderr, "gl_script: the loaded driver %s is not mapped\n",
                     QUIRNDAL_DRIVER_FILE);
        std::abort();
    }
    std::vector<Span> excluded = find.readOnlyAfterLoad;
    for (const Span& s : coverageSections(QUIRNDAL_DRIVER_FILE, find.base)) {
        excluded.push_back(s);
    }
    // What remains of each writable segment once the excluded spans are cut out of it.
    for (const Span& w : find.writable) {
        // Each excluded span trims or splits the pieces that the one before it left. A segment
        // from 100 to 200 with 100 to 120 and 150 to 160 excluded becomes 120 to 200, and then 120
        // to 150 and 160 to 200.
        std::vector<Span> pieces{w};
        for (const Span& x : excluded) {
            std::vector<Span> next;
            for (const Span& p : pieces) {
                if (x.end <= p.start || x.start >= p.end) {
                    next.push_back(p);
                    continue;
                }
                // Neither this test nor the next holds for a piece that lies wholly inside the
                // excluded span, so such a piece disappears.
                if (x.start > p.start) {
                    next.push_back({p.start, x.start});
                }
                if (x.end < p.end) {
                    next.push_back({x.end, p.end});
                }
            }
            pieces = next;
        }
        for (const Span& p : pieces) {
            SavedRange r{p.start, std::vector<unsigned char>(p.end - p.start)};
            copyRaw(r.bytes.data(), reinterpret_cast<const void*>(p.start), r.bytes.size());
            image().saved.push_back(std::move(r));
        }
    }
}

using EntryPoint = BOOL(STDCALL*)(HINSTANCE, DWORD, void*);
// The reason codes that Windows passes to a library's entry point as its second argument.
constexpr DWORD processDetach = 0;
constexpr DWORD processAttach = 1;

EntryPoint driverEntry() { return reinterpret_cast<EntryPoint>(simDriverExport("DllInitialize")); }

// The thread slots the driver keeps for the life of the process: a fresh driver takes new ones,
// so the old ones are given back here. They are the lowest free slots at the time of the attach.
struct SlotMark {
    DWORD lowestFree = 0;
    unsigned live = 0;
};

// Takes a slot and gives it straight back to learn where the free ones begin. The live count is
// read after that, so the probe itself is not in it. This has to run before the attach, since it
// describes the state that releaseSlots goes back to.
SlotMark markSlots()
{
    SlotMark mark;
    mark.lowestFree = TlsAlloc();
    TlsFree(mark.lowestFree);
    mark.live = simLiveTlsSlots();
    return mark;
}

// Frees upwards from the mark until the live count is what it was. With lowestFree 3, a live count
// of 3 and two slots taken by the driver, it frees 3 and 4 and stops at 5.
void releaseSlots(const SlotMark& mark)
{
    for (DWORD i = mark.lowestFree; i < 64 && simLiveTlsSlots() > mark.live; ++i) {
        TlsFree(i);
    }
}

// Opened here first, the library is mapped and relocated but not yet attached: that is the
// state every program starts from. The machine's own load later finds it open.
void mapDriver()
{
    DriverImage& d = image();
    if (d.mapped) {
        return;
    }
    // RTLD_NOW binds all symbols here, so that no lazy binding changes the writable data after the
    // copy is taken. The handle is not kept and the library is not closed, so it stays mapped and
    // the saved addresses stay valid for the life of the process.
    if (dlopen(QUIRNDAL_DRIVER_FILE, RTLD_NOW | RTLD_LOCAL) == nullptr) {
        std::fprintf(stderr, "gl_script: %s\n", dlerror());
        std::abort();
    }
    snapshotDriver();
    d.mapped = true;
}

// The first call leaves the attach to simLoadDriver; nothing has to be put back then, because the
// memory is still as it was mapped. Later calls restore the saved bytes and call the entry point
// themselves. False means that the driver did not come up.
bool attachFreshDriver()
{
    DriverImage& d = image();
    mapDriver();
    if (!d.loaded) {
        d.loaded = true;
        return simLoadDriver(QUIRNDAL_DRIVER_FILE);
    }
    // This has to come before the attach: put back afterwards, the bytes would wipe out what the
    // attach had set up.
    for (const SavedRange& r : d.saved) {
        copyRaw(reinterpret_cast<void*>(r.start), r.bytes.data(), r.bytes.size());
    }
    return driverEntry()(static_cast<HINSTANCE>(simDriverModule()), processAttach, nullptr) != 0;
}

// ---- Reading the program --------------------------------------------------------------------

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }
    // Past the end this gives zero and does not fail, so a program cut off in the middle of a
    // command still gets all its arguments, the last of them made from zeros.
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return uint16_t(byte() | (unsigned(byte()) << 8)); }
    uint32_t u32() { return u16() | (uint32_t(u16()) << 16); }
};

// Enumerants come in clusters; a base and an offset into the span finds most of them.
struct EnumSpan {
    uint32_t base;
    // The number of values tried from base upwards. Offsets are taken modulo this number, so it
    // must not be zero: {0x0100, 5} gives 0x0100 to 0x0104.
    uint32_t span;
};
constexpr EnumSpan enumSpans[] = {
    {0x0000, 0x11}, {0x0100, 5},    {0x0200, 8}, {0x0300, 9}, {0x0400, 13},   {0x0500, 6},
    {0x0600, 5},    {0x0700, 8},    {0x0800, 2}, {0x0900, 2}, {0x0A00, 3},    {0x0B00, 0xF3},
    {0x0C00, 0xF6}, {0x0D00, 0xF5}, {0x1000, 6}, {0x1100, 3}, {0x1200, 10},   {0x1300, 2},
    {0x1400, 11},   {0x1500, 16},   {0x1600, 4}, {0x1700, 3}, {0x1800, 3},    {0x1900, 11},
    {0x1A00, 1},    {0x1B00, 3},    {0x1C00, 3}, {0x1D00, 2}, {0x1E00, 4},    {0x1F00, 4},
    {0x2000, 4},    {0x2100, 2},    {0x2200, 2}, {0x2300, 1}, {0x2400, 3},    {0x2500, 3},
    {0x2600, 2},    {0x2700, 4},    {0x2800, 4}, {0x2900, 2}, {0x2A00, 0x2E}, {0x3000, 6},
    {0x4000, 8},    {0x8000, 0x94}, {0x80E0, 8}, {0x812F, 1}, {0x81FB, 1},    {0x835E, 2},
    {0x84C0, 2},
};

// Sizes stay within what the client buffer below holds: images at most 66 x 66 pixels of 16
// bytes with 66 rows and pixels skipped, arrays at most 66 elements past the first.
constexpr int smallLimit = 66;
// An image of 66 rows of 66 pixels, after 66 skipped rows and 66 skipped pixels, reaches 132 x 66
// x 16 + 66 x 16 = 140,448 bytes, well inside these 524,288.
constexpr size_t clientBytes = 1 << 19;

// The 64 extra bytes make up for the offset that clientPointer adds, at most 63, so that
// clientBytes bytes still follow the pointer.
alignas(16) unsigned char clientMemory[clientBytes + 64];
// Indices for glDrawElements: always within the arrays that the client buffer holds.
alignas(16) unsigned char indexMemory[smallLimit * 4 + 16];
// Takes the pointers that queries with a GLvoid** argument hand back, apart from the client's
// data.
void* pointerSlot[4];

// Script::arg chooses the range of a value by these two strings. The C++ type is not enough for
// that: GLenum, GLbitfield and GLuint are all the same unsigned integer to a template.
struct Param {
    std::string type;
    std::string name;
};

// params stands in the order of the procedure's own parameters, so that Script::arg can look one
// up by its position.
struct Command {
    const char* name;
    std::vector<Param> params;
};

// Takes a parameter list as the preprocessor spells it, parentheses included. "(GLint size, const
// GLvoid* pointer)" gives the type GLint with the name size, and the type constGLvoid* with the
// name pointer: spaces are dropped from types, so a comparison with a type must leave them out
// too.
std::vector<Param> parseParams(const char* text)
{
    std::vector<Param> params;
    std::string_view all(text);
    all.remove_prefix(1);
    all.remove_suffix(1);
    // Without this test the word void would be taken for the name of a parameter.
    if (all == "void") {
        return params;
    }
    while (!all.empty()) {
        const size_t comma = all.find(',');
        std::string_view one = all.substr(0, comma);
        all = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
        // The name is read from the back, so a space left at the end would stop the search at once
        // and give an empty name.
        while (!one.empty() && one.back() == ' ') {
            one.remove_suffix(1);
        }
        size_t nameStart = one.size();
        while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(one[nameStart - 1])) ||
                                 one[nameStart - 1] == '_')) {
            --nameStart;
        }
        std::string type;
        for (char c : one.substr(0, nameStart)) {
            if (c != ' ') {
                type += c;
            }
        }
        params.push_back({type, std::string(one.substr(nameStart))});
    }
    return params;
}

bool nameIn(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Script {
    Reader in;

    // Bytes below 232 wrap at 67, so that 66 gives 66 and 67 gives 0. The 24 bytes from 232 on
    // share the eight odd values, three bytes to each: 232 gives -1. All the odd values are
    // negative, so a positive result is never above 66, which the size of the client buffer counts
    // on.
    int32_t small()
    {
        const uint8_t b = in.byte();
        if (b < 232) {
            return b % (smallLimit + 1);
        }
        constexpr int32_t odd[] = {
            -1, -2, -3, -64, -65536, std::numeric_limits<int32_t>::min(), -0x7FFF, -100};
        return odd[b % 8];
    }

    // For integers that do not stand for an amount of memory. Of eight selectors, three give 0 to
    // 16, one gives 0 to -16, one gives an edge value and three give any 32 bits, so that
    // plausible values stay frequent among the wild ones.
    int32_t anyInt()
    {
        const uint8_t b = in.byte();
        switch (b % 8) {
        case 0:
        case 1:
        case 2:
            return in.byte() % 17;
        case 3:
            return -int32_t(in.byte() % 17);
        case 4: {
            constexpr int32_t edges[] = {std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max(),
                                         -1,
                                         0x10000,
                                         0x7FFF,
                                         -0x8000,
                                         0x40000000,
                                         4096};
            return edges[in.byte() % 8];
        }
        default:
            return int32_t(in.u32());
        }
    }

    // With the bytes 1 and 7 the second span is taken, {0x0100, 5}, and 7 % 5 = 2 gives 0x0102.
    // First bytes from 224 on skip the table and give any 16-bit or 32-bit value, so that
    // enumerants outside the spans are tried as well.
    uint32_t anEnum()
    {
        const uint8_t b = in.byte();
        if (b < 224) {
            const EnumSpan& s = enumSpans[b % std::size(enumSpans)];
            return s.base + in.byte() % s.span;
        }
        return b < 240 ? in.u16() : in.u32();
    }

    // Selectors 0 to 4 give the awkward values: NaN, the infinities, the edges below and any float
    // bit pattern. The others stay in modest ranges, so that much of the geometry can land in
    // view: 6 and 7 give 0 to 1, and 10 to 15 give -2 to about 5.97.
    double aReal()
    {
        const uint8_t b = in.byte();
        switch (b % 16) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -std::numeric_limits<double>::infinity();
        case 3: {
            // 3.4e38 is just inside the range of a float and 1e300 far outside it; 1e-40 is
            // denormal as a float, and 1e-310 even as a double.
            constexpr double edges[] = {1e30, -1e30, 3.4e38, -3.4e38, 1e-40, 1e300, -1e300, 1e-310};
            return edges[in.byte() % 8];
        }
        case 4:
            return std::bit_cast<float>(in.u32());
        case 5:
            return -1.0 + in.byte() / 64.0;
        case 6:
        case 7:
            return in.byte() / 255.0;
        case 8:
            return double(int8_t(in.byte()));
        case 9:
            return (int(in.byte()) - 128) * 16.0;
        default:
            return -2.0 + in.byte() / 32.0;
        }
    }

    // Where a client pointer points: somewhere near the start of the buffer, on any byte.
    void* clientPointer() { return clientMemory + in.byte() % 64; }

    template <typename T>
    T arg(const Command& c, size_t index);
};

// Integers whose size is an amount of client memory or of work, and whose bound is small.
bool isSizeName(std::string_view name)
{
    // These are matched against the parameter names in the command tables. An integer size under a
    // name that is not listed here would fall through to anyInt and could be huge, so a new
    // command may need its names added.
    return nameIn(name,
                  {"width",   "height",  "n",      "count",  "range", "size", "mapsize", "stride",
                   "ustride", "vstride", "uorder", "vorder", "order", "un",   "vn",      "i1",
                   "i2",      "j1",      "j2",     "first",  "i",     "j",    "start"});
}

// Commands where a huge size is refused by the GL rules before any memory is read, or where
// it is clamped to the window.
bool takesHugeSizes(std::string_view command)
{
    return nameIn(command, {"glTexImage1D", "glTexImage2D", "glCopyTexImage1D", "glCopyTexImage2D",
                            "glViewport", "glScissor"});
}

// Makes one argument from the next bytes of the program. The C++ type picks the branch, and the
// command's name and the parameter's type and name then narrow the range. Some branches read no
// byte and others several, so a change to one of them shifts the meaning of all bytes after it in
// existing inputs.
template <typename T>
T Script::arg(const Command& c, size_t index)
{
    // at throws if the row's text has fewer parameters than the procedure's type.
    const Param& p = c.params.at(index);
    const std::string_view command = c.name;
    // Tested before the general pointer case, which would match this type too.
    if constexpr (std::is_same_v<T, GLvoid**>) {
        return pointerSlot;
    } else if constexpr (std::is_pointer_v<T>) {
        // Indices come from their own buffer, since the random words of clientMemory would point
        // far outside the arrays.
        if (command == "glDrawElements") {
            return reinterpret_cast<T>(indexMemory);
        }
        // A typed pointer is aligned for its type, as the language asks of the application;
        // untyped data (pixels, arrays, list names) may start on any byte.
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_void_v<Pointee>) {
            return reinterpret_cast<T>(clientPointer());
        } else {
            const auto at = reinterpret_cast<uintptr_t>(clientPointer());
            // Rounding down cannot leave the buffer, because its start is aligned to 16: offset 13
            // becomes 12 for a GLfloat pointer.
            return reinterpret_cast<T>(at & ~uintptr_t(alignof(Pointee) - 1));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // The real value here is an amount of memory as in glPixelStorei, so it keeps to the small
        // range; 16 of the 256 bytes give NaN in its place.
        if (nameIn(command, {"glPixelStoref"})) {
            const uint8_t b = in.byte();
            return b < 16 ? T(std::numeric_limits<float>::quiet_NaN()) : T(small());
        }
        return T(aReal());
    } else if constexpr (std::is_same_v<T, GLboolean> || std::is_same_v<T, GLubyte> ||
                         std::is_same_v<T, GLbyte>) {
        const uint8_t b = in.byte();
        // Half of the bytes give a plain 0 or 1. The rest pass unchanged as 128 to 255, which are
        // negative as a GLbyte and neither GL_TRUE nor GL_FALSE as a GLboolean.
        return T(b < 128 ? b % 2 : b);
    } else if constexpr (sizeof(T) == 2) {
        // Only the low 16 bits of anyInt are left: its edge 0x10000 becomes 0, while 0x7FFF and
        // -0x8000 are the two ends of a GLshort.
        return T(anyInt());
    } else {
        if (p.type == "GLenum") {
            return T(anEnum());
        }
        if (p.type == "GLbitfield") {
            const uint8_t b = in.byte();
            // Half of the bytes set a single bit among the low 21 (22 sets bit 1), 32 of them set
            // all bits, and the remaining 96 ask for any pattern.
            return b < 128 ? T(1u << (b % 21)) : b < 160 ? T(0xFFFFFFFFu) : T(in.u32());
        }
        // Tied to the command because the name param does not tell what the value is. Here it can
        // be a row length or a count of skipped rows, which decides how much client memory is
        // read.
        if (command == "glPixelStorei" && p.name == "param") {
            return T(small());
        }
        if (command == "glArrayElement" || isSizeName(p.name)) {
            // The extra byte is read only for the commands on that list, as && stops at the first
            // false. 32 of its 256 values, one in eight, lift the limit.
            if (takesHugeSizes(command) && in.byte() < 32) {
                return T(anyInt());
            }
            return T(small());
        }
        return T(anyInt());
    }
}

// QUIRNDAL_TRACE_SCRIPT set: every call is written to stderr, for reading a finding.
bool traceCalls()
{
    // The environment is looked up once, although this is asked for each command.
    static const bool on = std::getenv("QUIRNDAL_TRACE_SCRIPT") != nullptr;
    return on;
}

template <typename T>
void traceArg(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        // Pointers into the client buffer are written as offsets, which stay the same from run to
        // run where addresses may not.
        const auto* p = reinterpret_cast<const unsigned char*>(value);
        if (p >= clientMemory && p < clientMemory + sizeof clientMemory) {
            std::fprintf(stderr, "client+%zu", size_t(p - clientMemory));
        } else {
            std::fprintf(stderr, "%p", static_cast<const void*>(p));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        std::fprintf(stderr, "%g", double(value));
    } else if constexpr (std::is_signed_v<T>) {
        std::fprintf(stderr, "%lld", static_cast<long long>(value));
    } else {
        std::fprintf(stderr, "0x%llx", static_cast<unsigned long long>(value));
    }
}

// The arguments are read in order: a braced list is evaluated from left to right.
template <typename R, typename... A, size_t... I>
void invokeWith(R(STDCALL* procedure)(A...), Script& s, const Command& c, std::index_sequence<I...>)
{
    // Held in a tuple because reading an argument uses up its bytes: the trace and the call have
    // to share one set of values.
    std::tuple<A...> args{s.arg<A>(c, I)...};
    // Written before the call, so that a call that crashes is the last one in the trace.
    if (traceCalls()) {
        std::fprintf(stderr, "%s(", c.name);
        ((std::fprintf(stderr, "%s", I == 0 ? "" : ", "), traceArg(std::get<I>(args))), ...);
        std::fprintf(stderr, ")\n");
    }
    std::apply(procedure, args);
}

// Takes the argument types from the procedure's own signature; the index sequence then pairs each
// of them with the Param at the same position.
template <typename R, typename... A>
void invoke(R(STDCALL* procedure)(A...), Script& s, const Command& c)
{
    invokeWith(procedure, s, c, std::index_sequence_for<A...>{});
}

// call can be a plain function pointer because the lambdas in the tables capture nothing: each has
// its procedure written into it by the macro. That also lets the tables be constexpr.
struct CommandRow {
    const char* name;
    const char* params;
    void (*call)(Script& s, const Command& c);
};

#define QUIRNDAL_SCRIPT_ROW(ret, name, params, args)                                               \
    {#name, #params, [](Script& s, const Command& c) { invoke(&::name, s, c); }},
constexpr CommandRow commandRows[] = {QUIRNDAL_GL_COMMANDS(QUIRNDAL_SCRIPT_ROW)};
#undef QUIRNDAL_SCRIPT_ROW

// The extension procedures, reached through wglGetProcAddress as an application reaches them:
// one of each family. The bandwidth hints are left out, and so is the array-of-elements call,
// whose indices the client memory here cannot keep within the arrays.
#define QUIRNDAL_SCRIPT_EXTENSIONS(X)                                                              \
    X(void, glArrayElementEXT, (GLint i))                                                          \
    X(void, glDrawArraysEXT, (GLenum mode, GLint first, GLsizei count))                            \
    X(void, glVertexPointerEXT,                                                                    \
      (GLint size, GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer))             \
    X(void, glNormalPointerEXT,                                                                    \
      (GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer))                         \
    X(void, glColorPointerEXT,                                                                     \
      (GLint size, GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer))             \
    X(void, glIndexPointerEXT,                                                                     \
      (GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer))                         \
    X(void, glTexCoordPointerEXT,                                                                  \
      (GLint size, GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer))             \
    X(void, glEdgeFlagPointerEXT, (GLsizei stride, GLsizei count, const GLboolean* pointer))       \
    X(void, glGetPointervEXT, (GLenum pname, GLvoid * *params))                                    \
    X(void, UseSampleVAQRX, (GLint flag))                                                          \
    X(void, glColorTableEXT,                                                                       \
      (GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,            \
       const GLvoid* table))                                                                       \
    X(void, glColorSubTableEXT,                                                                    \
      (GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,                    \
       const GLvoid* table))                                                                       \
    X(void, glGetColorTableEXT, (GLenum target, GLenum format, GLenum type, GLvoid * table))       \
    X(void, glGetColorTableParameterivEXT, (GLenum target, GLenum pname, GLint * params))          \
    X(void, glGetColorTableParameterfvEXT, (GLenum target, GLenum pname, GLfloat * params))        \
    X(void, glBindTextureEXT, (GLenum target, GLuint texture))                                     \
    X(void, glDeleteTexturesEXT, (GLsizei n, const GLuint* textures))                              \
    X(void, glGenTexturesEXT, (GLsizei n, GLuint * textures))                                      \
    X(void, glPrioritizeTexturesEXT,                                                               \
      (GLsizei n, const GLuint* textures, const GLclampf* priorities))                             \
    X(GLboolean, glAreTexturesResidentEXT,                                                         \
      (GLsizei n, const GLuint* textures, GLboolean* residences))                                  \
    X(GLboolean, glIsTextureEXT, (GLuint texture))                                                 \
    X(GLboolean, glDriverSetStateQuorix, (GLenum selector, GLuint value))                          \
    X(GLuint, glDriverGetStateQuorix, (GLenum selector))                                           \
    X(void, glPolygonOffsetEXT, (GLfloat factor, GLfloat bias))                                    \
    X(GLuint, glNewBufferRegion, (GLenum type))                                                    \
    X(void, glDeleteBufferRegion, (GLuint region))                                                 \
    X(void, glReadBufferRegion, (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height))  \
    X(void, glDrawBufferRegion,                                                                    \
      (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height, GLint xDest, GLint yDest))  \
    X(GLuint, glBufferRegionEnabled, (void))                                                       \
    X(void, glFacetNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz))                                 \
    X(void, glFacetNormal3fv, (const GLfloat* v))                                                  \
    X(void, glFacetNormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer))            \
    X(void, glSelectTextureSGIS, (GLenum target))                                                  \
    X(void, glSelectTextureCoordSetSGIS, (GLenum target))                                          \
    X(void, glMultiTexCoord3ivSGIS, (GLenum target, const GLint* v))                               \
    X(void, glMultiTexCoord2fSGIS, (GLenum target, GLfloat s, GLfloat t))                          \
    X(void, glMTexCoord2fSGIS, (GLenum target, GLfloat s, GLfloat t))                              \
    X(void, glActiveTextureARB, (GLenum texture))                                                  \
    X(void, glClientActiveTextureARB, (GLenum texture))                                            \
    X(void, glMultiTexCoord2fARB, (GLenum target, GLfloat s, GLfloat t))                           \
    X(void, glMultiTexCoord4dvARB, (GLenum target, const GLdouble* v))                             \
    X(void, glMultiTexCoord1sARB, (GLenum target, GLshort s))

// The address is asked for at each call, since the context current by then, and with it the
// answer, may have changed. If the procedure is not offered, the call is left out and none of its
// argument bytes are read.
#define QUIRNDAL_SCRIPT_EXTENSION_ROW(ret, name, params)                                           \
    {#name, #params, [](Script& s, const Command& c) {                                             \
         using Procedure = ret(STDCALL*) params;                                                   \
         if (PROC p = wglGetProcAddress(#name)) {                                                  \
             invoke(reinterpret_cast<Procedure>(p), s, c);                                         \
         }                                                                                         \
     }},
constexpr CommandRow extensionRows[] = {QUIRNDAL_SCRIPT_EXTENSIONS(QUIRNDAL_SCRIPT_EXTENSION_ROW)};
#undef QUIRNDAL_SCRIPT_EXTENSION_ROW

// The rows of commandRows come first and those of extensionRows follow, so that an index here is
// also an index into the first table or, less that table's size, into the second. runGLScript
// relies on this order. The text is parsed once per process, not once per program.
const std::vector<Command>& commands()
{
    static const std::vector<Command> list = [] {
        std::vector<Command> out;
        for (const CommandRow& row : commandRows) {
            out.push_back({row.name, parseParams(row.params)});
        }
        for (const CommandRow& row : extensionRows) {
            out.push_back({row.name, parseParams(row.params)});
        }
        return out;
    }();
    return list;
}

// glDrawElements reads its indices from indexMemory in any of the three index types: the first
// smallLimit bytes are byte indices, and the shorts and words read from the same start have
// their high bytes cleared, so every form stays below smallLimit.
void prepareIndices()
{
    std::memset(indexMemory, 0, sizeof indexMemory);
    for (size_t i = 0; i < sizeof indexMemory; i += 4) {
        // Read as 32-bit words this gives 0, 5, 10 and so on to 65, then 4, 9 and further. As 5
        // and 66 have no common factor, 66 words in a row are all different.
        indexMemory[i] = uint8_t((i / 4 * 5) % smallLimit);
    }
}

// The client's data: pixels, vertices, names and parameters, all from one seed. What is read
// past the filled part is zero.
void fillClientMemory(uint32_t seed)
{
    constexpr size_t filled = 1 << 17;
    // This generator would stay at zero for good once its state was zero, so the lowest bit is
    // set. Seeds 6 and 7 therefore give the same data.
    uint32_t x = seed | 1;
    for (size_t i = 0; i < filled; i += 4) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        std::memcpy(clientMemory + i, &x, 4);
    }
    // Cleared for each program, because commands that return data write into this buffer too, and
    // a program must not depend on the one that ran before it.
    std::memset(clientMemory + filled, 0, sizeof clientMemory - filled);
}

// ---- The machine --------------------------------------------------------------------------

constexpr const char* optionNames[] = {
    "OpenGL.DisableHW",
    "OpenGL.OrbexPresent",
    "OpenGL.DisableTrianglePacket",
    "OpenGL.DisableVindo",
    "OpenGL.PerspectiveCorrection",
    "OpenGL.DisableMipMaps",
    "OpenGL.ForceNNTexFilter",
    "OpenGL.DisableSSE",
    "OpenGL.UseFastClear",
    "OpenGL.TextureCompression",
    "OpenGL.ForceTrueColorTexturesTo16bit",
    "OpenGL.DrawLineEndPoints",
    "OpenGL.BVCull",
    "OpenGL.BVCompile",
    "OpenGL.DisableDMAFlushes",
    "OpenGL.ForceNestedDMA",
    "OpenGL.DisableModelSpaceLighting",
    "OpenGL.DisableOrbexPrefetch",
    "OpenGL.UseHiQualityTexture",
    "OpenGL.EnableTextureBias",
};

constexpr int maxContexts = 4;

// The state of one program. A null in contexts marks a free place, which CreateContext fills and a
// successful DeleteContext leaves behind.
struct Run {
    Script script;
    HDC dc = nullptr;
    HWND window = nullptr;
    std::array<HGLRC, maxContexts> contexts{};

    // May be null when the place is empty. MakeCurrent hands that on, which releases the current
    // context, while ShareLists and CopyContext test for it first.
    HGLRC pick() { return contexts[script.in.byte() % maxContexts]; }
};

// Uses the first bytes of the program for the platform, the window size, up to three options and
// the board. All of this has to stand before the driver is attached. False means that the board
// could not be selected, and the program is then dropped with nothing to undo.
bool setUpMachine(Reader& in, Run& run)
{
    MachineConfig config;
    const uint8_t platform = in.byte();
    config.platform = static_cast<SimPlatform>(platform % 4);
    // 1 to 96, so that the window does not start out empty; ResizeWindow can still make it so
    // later.
    config.windows.at(0).clientWidth = 1 + in.byte() % 96;
    config.windows.at(0).clientHeight = 1 + in.byte() % 96;
    const uint8_t optionCount = in.byte() % 4;
    const std::string key = simIsWin9x(config.platform) ? "SOFTWARE\\ZIRCA\\DirectX" : kNtOptionKey;
    for (int i = 0; i < optionCount; ++i) {
        const char* name = optionNames[in.byte() % std::size(optionNames)];
        const uint8_t v = in.byte();
        // Bytes below 200 switch the option off or on with 0 or 1; the others are stored as they
        // are, so that values other than a plain switch are tried too.
        config.setDword(key, name, v < 200 ? v % 2 : v);
    }
    simConfigureMachine(config);
    const auto boards = boardList();
    if (!simSelectBoard(boards[in.byte() % boards.size()].name)) {
        return false;
    }
    simSetRegistryKeyName("ZIRCA");
    simClientRegister();
    simClientExportPolygonOffset(true);
    simClientSetVersion(clientVersion);
    run.window = simWindow(0);
    run.dc = simWindowDC(0);
    return true;
}

// One byte holds the whole choice, a few bits to each property. 0 asks for the first colour form,
// double-buffered, with 24 bits of depth, 8 of stencil and no accumulation buffer; 0x28 changes
// that to 16 bits of depth and no stencil.
PixelFormatSpec pixelFormat(Reader& in)
{
    PixelFormatSpec spec;
    const uint8_t b = in.byte();
    spec.color = static_cast<ColorForm>(b % 4);
    spec.doubleBuffer = (b & 4) == 0;
    constexpr int depths[] = {24, 16, 32, 0};
    spec.depthBits = depths[(b >> 3) % 4];
    spec.stencilBits = (b & 32) ? 0 : 8;
    // GL has accumulation buffers for RGBA only, so an index format does not ask for one.
    spec.accumBits = (b & 64) && spec.color != ColorForm::Index8 ? 64 : 0;
    return spec;
}

// The steps that are not GL commands.
enum class Step : uint8_t {
    CreateContext,
    MakeCurrent,
    ReleaseCurrent,
    DeleteContext,
    ShareLists,
    CopyContext,
    ResizeWindow,
    Swap,
    DisplayChange,
    BeginList,
    BeginPrimitive,
    End,
    // Has to stay last, since its value is the number of steps. A step added or moved changes what
    // the bytes of existing inputs mean.
    Count
};

void runStep(Run& run, Step step)
{
    Reader& in = run.script.in;
    switch (step) {
    case Step::CreateContext:
        // Takes the first free place; with all four in use nothing is created. If the creation
        // fails, the place stays null and so remains free.
        for (HGLRC& c : run.contexts) {
            if (c == nullptr) {
                c = wglCreateContext(run.dc);
                break;
            }
        }
        break;
    case Step::MakeCurrent:
        wglMakeCurrent(run.dc, run.pick());
        break;
    case Step::ReleaseCurrent:
        wglMakeCurrent(nullptr, nullptr);
        break;
    case Step::DeleteContext: {
        HGLRC& c = run.contexts[in.byte() % maxContexts];
        // The place is emptied only after a successful delete, so that a context that is still
        // alive can be picked again.
        if (c != nullptr && wglDeleteContext(c)) {
            c = nullptr;
        }
        break;
    }
    case Step::ShareLists: {
        // Both picks may name the same place, so a context can be asked to share with itself.
        HGLRC a = run.pick();
        HGLRC b = run.pick();
        if (a != nullptr && b != nullptr) {
            wglShareLists(a, b);
        }
        break;
    }
    case Step::CopyContext: {
        HGLRC a = run.pick();
        HGLRC b = run.pick();
        // Read even if a context turns out to be null, so that this step always takes the same
        // number of bytes.
        const uint32_t mask = in.u32();
        if (a != nullptr && b != nullptr) {
            wglCopyContext(a, b, mask);
        }
        break;
    }
    case Step::ResizeWindow: {
        // A byte read as a signed offset, -128 to 127: the window may start past the top left.
        const int left = int8_t(in.byte());  // NOLINT(bugprone-signed-char-misuse)
        const int top = int8_t(in.byte());   // NOLINT(bugprone-signed-char-misuse)
        // The sizes run from 0 to 127, so an empty window is tried as well.
        simMoveWindow(run.window, left, top, in.byte() % 128, in.byte() % 128);
        break;
    }
    case Step::Swap:
        SwapBuffers(run.dc);
        break;
    case Step::DisplayChange: {
        constexpr int depths[] = {8, 16, 24, 32};
        // Widths go from 320 to 1340 and heights from 200 to 1220, both in steps of 4.
        simChangeDisplayMode(run.window, 320 + in.byte() * 4, 200 + in.byte() * 4,
                             depths[in.byte() % 4]);
        break;
    }
    case Step::BeginList:
        // Names 1 to 8 lie among the small numbers that anyInt often gives, so that a list named
        // by a later command has a fair chance to exist.
        glNewList(1 + in.byte() % 8, (in.byte() & 1) ? GL_COMPILE : GL_COMPILE_AND_EXECUTE);
        break;
    case Step::BeginPrimitive:
        // GL has the ten primitive modes 0 to 9, so 10 is the one value here that it must refuse.
        glBegin(in.byte() % 11);
        break;
    case Step::End:
        // Either end may come without its beginning, which GL answers with an error and no other
        // effect.
        if (in.byte() & 1) {
            glEnd();
        } else {
            glEndList();
        }
        break;
    case Step::Count:
        break;
    }
}

// Compares counts, not the resources themselves. Thread slots are not among them, because
// releaseSlots gives those back separately.
bool sameResources(const SimResourceCounts& a, const SimResourceCounts& b)
{
    return a.heapBlocks == b.heapBlocks && a.pageBlocks == b.pageBlocks && a.views == b.views &&
           a.registryKeys == b.registryKeys && a.deviceContexts == b.deviceContexts &&
           a.libraries == b.libraries && a.hooks == b.hooks;
}

// Also reached when the counts agree but something was released wrongly, so the last number of the
// message can be the only sign of trouble.
void reportLeak(const SimResourceCounts& before, const SimResourceCounts& after)
{
    std::fprintf(stderr,
                 "gl_script: the driver left resources behind: heap blocks %u -> %u, pages %u -> "
                 "%u, views %u -> %u, keys %u -> %u, device contexts %u -> %u, libraries %u -> "
                 "%u, hooks %u -> %u; bad releases %u\n",
                 before.heapBlocks, after.heapBlocks, before.pageBlocks, after.pageBlocks,
                 before.views, after.views, before.registryKeys, after.registryKeys,
                 before.deviceContexts, after.deviceContexts, before.libraries, after.libraries,
                 before.hooks, after.hooks, simBadReleases());
    // libFuzzer takes an abort as a crash and keeps the input that led to it.
    std::abort();
}

// Calls per program: enough for lists within lists and long primitives, few enough that a
// program runs in a moment.
constexpr int maxSteps = 3000;

}  // namespace

// Done ahead of the first input, so that a driver that cannot be opened shows up at start-up.
// runGLScript does not depend on it, as attachFreshDriver maps the driver itself if need be.
void prepareGLScript() { mapDriver(); }

// Runs one program from a fresh driver to its detach. The bytes are used in a fixed order: the
// machine, the seed of the client memory, the pixel format, and then one step after another, each
// a 16-bit choice followed by its own arguments. Once the driver has been detached, the resources
// in use are compared with those from before the attach, and a difference ends the process.
void runGLScript(const uint8_t* data, size_t size)
{
    Run run{Script{Reader{data, size}}};
    Reader& in = run.script.in;
    if (!setUpMachine(in, run)) {
        return;
    }
    // Slots and resources are counted after the machine is set up and before the attach, so that
    // what the set-up itself takes is not put down to the driver.
    const SlotMark slots = markSlots();
    const SimResourceCounts before = simLiveResources();
    if (!attachFreshDriver()) {
        std::fprintf(stderr, "gl_script: the driver refused the process attach\n");
        std::abort();
    }

    fillClientMemory(in.u32());
    prepareIndices();

    const PixelFormatSpec spec = pixelFormat(in);
    int format = simFindPixelFormat(spec);
    // The combination asked for may not exist, in which case the default one is looked up.
    if (format == 0) {
        format = simFindPixelFormat(PixelFormatSpec{});
    }
    const PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat(spec);
    wglSetPixelFormat(run.dc, format, &wanted);
    // One context is current from the start, so that a program reaches working GL calls without
    // first having to hit the right steps.
    run.contexts[0] = wglCreateContext(run.dc);
    wglMakeCurrent(run.dc, run.contexts[0]);

    const auto& list = commands();
    constexpr unsigned stepCount = unsigned(Step::Count);
    // Stops at the end of the bytes or after maxSteps. A step begun on the last byte still runs to
    // its end, on the zeros that Reader gives.
    for (int n = 0; n < maxSteps && !in.done(); ++n) {
        // The twelve steps count eight times each, so they come up far more often than a single
        // command. With 400 commands there would be 496 choices: 400 to 495 are steps, and 413
        // gives 13 % 12 = 1, MakeCurrent.
        const unsigned pick = in.u16() % (list.size() + stepCount * 8);
        if (pick < std::size(commandRows)) {
            commandRows[pick].call(run.script, list[pick]);
        } else if (pick < list.size()) {
            extensionRows[pick - std::size(commandRows)].call(run.script, list[pick]);
        } else {
            runStep(run, static_cast<Step>((pick - list.size()) % stepCount));
        }
    }

    // Contexts are released and deleted before the detach, so that what they hold is not counted
    // as left behind by the driver.
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : simClientContexts()) {
        wglDeleteContext(context);
    }
    // The entry point is called directly and the library is not unloaded, so that it stays mapped
    // at the addresses in saved for the next program.
    driverEntry()(static_cast<HINSTANCE>(simDriverModule()), processDetach, nullptr);
    const SimResourceCounts after = simLiveResources();
    // Matching counts are not enough: a wrong release is reported even if the totals come out
    // even.
    if (!sameResources(before, after) || simBadReleases() != 0) {
        reportLeak(before, after);
    }
    // The next program's driver starts from restored data that knows nothing of these slots. If
    // they were kept, each program would use up more of them.
    releaseSlots(slots);
}

/*
 * Parses a PE32 image held in memory, going from the DOS header to the PE header, the optional
 * header, the section table and then the export and import directories. Relative addresses are
 * turned into file offsets through the section table, so the sections must be read before either
 * directory. Reads go through a bounds-aware byte buffer, and the first inconsistency ends the
 * parse with a message in error.
 */
#include "pe_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The whole file with little-endian reads at any offset. A read that does not fit gives 0 instead
// of failing, so callers that must tell a real 0 from a missing field call has first. The copy
// through memcpy allows unaligned offsets and relies on a little-endian host.
struct Bytes {
    std::vector<unsigned char> data;

    bool has(std::size_t at, std::size_t length) const
    {
        // Subtracting instead of adding at and length avoids wrap-around with huge values. With 12
        // bytes of data, at 10 and length 4 compares 4 with 2 and fails.
        return at <= data.size() && length <= data.size() - at;
    }
    std::uint16_t u16(std::size_t at) const
    {
        std::uint16_t v = 0;
        if (has(at, 2))
            std::memcpy(&v, &data[at], 2);
        return v;
    }
    std::uint32_t u32(std::size_t at) const
    {
        std::uint32_t v = 0;
        if (has(at, 4))
            std::memcpy(&v, &data[at], 4);
        return v;
    }
};

// A relative address as a file offset, through the section that holds it.
std::optional<std::size_t> fileOffset(const PeFile& pe, std::uint32_t rva)
{
    const PeSection* s = pe.sectionOf(rva);
    // The part of a section beyond its raw size is zero-filled at load time and has no bytes in
    // the file. For a section at 0x1000 with raw size 0x200 stored at 0x400, address 0x1010 gives
    // offset 0x410, while 0x1200 gives nothing.
    if (!s || rva - s->rva >= s->rawSize)
        return std::nullopt;
    return std::size_t(s->rawAt) + (rva - s->rva);
}

std::optional<std::string> stringAt(const PeFile& pe, const Bytes& file, std::uint32_t rva)
{
    auto at = fileOffset(pe, rva);
    if (!at)
        return std::nullopt;
    std::string text;
    // The end of the file bounds the scan; text that reaches it without a terminating zero counts
    // as unreadable.
    for (std::size_t i = *at; i < file.data.size(); ++i) {
        if (file.data[i] == 0)
            return text;
        text += char(file.data[i]);
    }
    return std::nullopt;
}

bool readExports(PeFile& pe, const Bytes& file, std::string& error)
{
    std::uint32_t dirRva = pe.directoryRva[0], dirSize = pe.directorySize[0];
    pe.unnamedExports = 0;
    // A library without an export directory is valid and simply has no exports.
    if (dirRva == 0)
        return true;
    auto dir = fileOffset(pe, dirRva);
    if (!dir || !file.has(*dir, 40)) {
        error = "export directory outside the file";
        return false;
    }
    std::uint32_t functionCount = file.u32(*dir + 20), nameCount = file.u32(*dir + 24);
    auto functions = fileOffset(pe, file.u32(*dir + 28));
    auto names = fileOffset(pe, file.u32(*dir + 32));
    auto ordinals = fileOffset(pe, file.u32(*dir + 36));
    // A table is only required when its count is non-zero, so an image exporting by ordinal alone
    // may lack the name tables.
    if ((functionCount && (!functions || !file.has(*functions, 4 * functionCount))) ||
        (nameCount && (!names || !ordinals || !file.has(*names, 4 * nameCount) ||
                       !file.has(*ordinals, 2 * nameCount)))) {
        error = "export tables outside the file";
        return false;
    }
    std::vector<bool> named(functionCount, false);
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        auto name = stringAt(pe, file, file.u32(*names + 4 * i));
        // The ordinal table runs parallel to the name table and holds zero-based indexes into the
        // function table, without the ordinal base added.
        std::uint16_t index = file.u16(*ordinals + 2 * i);
        if (!name || index >= functionCount) {
            error = "bad export name entry";
            return false;
        }
        named[index] = true;
        // An address inside the export directory itself points to a forwarder string, not to code.
        // The unsigned subtraction covers both ends: with the directory at 0x5000 and size 0x200,
        // 0x5040 gives 0x40 and is forwarded, while 0x1000 wraps to a huge value and is a plain
        // export.
        std::uint32_t rva = file.u32(*functions + 4 * index);
        (rva - dirRva < dirSize ? pe.forwarded : pe.exports).push_back(*name);
        pe.exportRva[*name] = rva;
    }
    // A zero slot is a gap in the ordinal range, not an export, so it is not counted.
    for (std::uint32_t i = 0; i < functionCount; ++i)
        if (!named[i] && file.u32(*functions + 4 * i) != 0)
            ++pe.unnamedExports;
    return true;
}

bool readImports(PeFile& pe, const Bytes& file, std::string& error)
{
    std::uint32_t rva = pe.directoryRva[1];
    if (rva == 0)
        return true;
    for (;; rva += 20) {
        auto d = fileOffset(pe, rva);
        if (!d || !file.has(*d, 20)) {
            error = "import directory outside the file";
            return false;
        }
        std::uint32_t lookup = file.u32(*d), nameRva = file.u32(*d + 12);
        std::uint32_t bound = file.u32(*d + 16);
        // The descriptor list has no count; it ends at an entry without name and address table.
        if (nameRva == 0 && bound == 0)
            return true;
        auto dll = stringAt(pe, file, nameRva);
        if (!dll) {
            error = "bad import library name";
            return false;
        }
        // Two descriptors that spell a library alike share one entry, and a library with no
        // functions still gets one.
        std::vector<std::string>& functions = pe.imports[*dll];
        for (std::uint32_t i = 0;; i += 4) {
            // Some linkers leave the lookup table out; the address table holds the same entries in
            // the file until the image is loaded.
            auto thunkAt = fileOffset(pe, (lookup ? lookup : bound) + i);
            if (!thunkAt || !file.has(*thunkAt, 4)) {
                error = "import table outside the file";
                return false;
            }
            std::uint32_t thunk = file.u32(*thunkAt);
            if (thunk == 0)
                break;
            // The top bit marks an import by ordinal, with the number in the low 16 bits:
            // 0x80000011 becomes "#17".
            if (thunk & 0x80000000u) {
                std::string ordinal = "#";
                ordinal += std::to_string(thunk & 0xFFFF);
                functions.push_back(ordinal);
                continue;
            }
            // The name follows a two-byte hint, which is skipped.
            auto name = stringAt(pe, file, thunk + 2);
            if (!name) {
                error = "bad import name";
                return false;
            }
            functions.push_back(*name);
        }
    }
}

}  // namespace

const PeSection* PeFile::sectionOf(std::uint32_t rva) const
{
    // Either size may be the larger one, since raw data is padded to the file alignment and
    // virtual data may have a zero-filled tail. Addresses in both count as inside the section.
    for (const PeSection& s : sections)
        if (rva >= s.rva && rva - s.rva < std::max(s.virtualSize, s.rawSize))
            return &s;
    return nullptr;
}

std::optional<PeFile> readPeFile(const char* path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot open ") + path;
        return std::nullopt;
    }
    Bytes file{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    if (!file.has(0, 0x40) || file.data[0] != 'M' || file.data[1] != 'Z') {
        error = "no executable header";
        return std::nullopt;
    }
    std::uint32_t pe = file.u32(0x3C);
    if (!file.has(pe, 24) || std::memcmp(&file.data[pe], "PE\0\0", 4) != 0) {
        error = "no PE header";
        return std::nullopt;
    }
    PeFile out{};
    std::size_t coff = pe + 4, opt = coff + 20;
    out.machine = file.u16(coff);
    std::uint16_t sectionCount = file.u16(coff + 2), optionalSize = file.u16(coff + 16);
    out.characteristics = file.u16(coff + 18);
    // The fixed fields of a PE32 optional header take 96 bytes, so this check covers the reads
    // that follow up to the directory count at 92.
    if (optionalSize < 96 || !file.has(opt, optionalSize)) {
        error = "optional header too short";
        return std::nullopt;
    }
    out.magic = file.u16(opt);
    out.entry = file.u32(opt + 16);
    out.imageBase = file.u32(opt + 28);
    out.sectionAlignment = file.u32(opt + 32);
    out.osMajor = file.u16(opt + 40);
    out.osMinor = file.u16(opt + 42);
    out.subsystemMajor = file.u16(opt + 48);
    out.subsystemMinor = file.u16(opt + 50);
    std::uint32_t directories = file.u32(opt + 92);
    for (unsigned i = 0; i < 16; ++i) {
        // A directory must be both counted and inside the optional header. With 224 bytes all
        // sixteen fit, the last ending at 96 + 120 + 8 = 224; others are stored as 0, which means
        // absent.
        bool present = i < directories && 96u + 8 * i + 8 <= optionalSize;
        out.directoryRva[i] = present ? file.u32(opt + 96 + 8 * i) : 0;
        out.directorySize[i] = present ? file.u32(opt + 100 + 8 * i) : 0;
    }
    std::size_t table = opt + optionalSize;
    if (!file.has(table, 40u * sectionCount)) {
        error = "section table outside the file";
        return std::nullopt;
    }
    for (unsigned i = 0; i < sectionCount; ++i) {
        std::size_t s = table + 40 * i;
        PeSection section;
        // A name of exactly eight characters has no terminating zero, hence the bounded length.
        section.name.assign(reinterpret_cast<const char*>(&file.data[s]),
                            strnlen(reinterpret_cast<const char*>(&file.data[s]), 8));
        section.virtualSize = file.u32(s + 8);
        section.rva = file.u32(s + 12);
        section.rawSize = file.u32(s + 16);
        section.rawAt = file.u32(s + 20);
        section.flags = file.u32(s + 36);
        // Once this holds for each section, an offset from fileOffset always lies within the file,
        // and its callers only need to check the length they read.
        if (!file.has(section.rawAt, section.rawSize)) {
            error = "section " + section.name + " outside the file";
            return std::nullopt;
        }
        out.sections.push_back(section);
    }
    if (!readExports(out, file, error) || !readImports(out, file, error))
        return std::nullopt;
    return out;
}

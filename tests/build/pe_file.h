// A reader for the parts of a PE32 file that the build tests look at: the headers, the section
// table, the export names and the imports by library. It reads the file as bytes and trusts
// nothing in it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PeSection {
    std::string name;
    std::uint32_t rva, virtualSize, rawAt, rawSize, flags;
};

struct PeFile {
    std::uint16_t machine, characteristics, magic;
    std::uint32_t entry, imageBase, sectionAlignment;
    std::uint16_t subsystemMajor, subsystemMinor, osMajor, osMinor;
    std::uint32_t directoryRva[16], directorySize[16];
    std::vector<PeSection> sections;
    std::vector<std::string> exports;  // by name; forwarders are named in forwarded
    std::map<std::string, std::uint32_t> exportRva;
    std::vector<std::string> forwarded;
    std::uint32_t unnamedExports;  // exported by ordinal only
    // Library name as the file spells it -> functions, "#n" for an import by ordinal.
    std::map<std::string, std::vector<std::string>> imports;

    // The section that holds a relative address, or null.
    const PeSection* sectionOf(std::uint32_t rva) const;
};

// Reads the file; on failure returns nothing and says why in error.
std::optional<PeFile> readPeFile(const char* path, std::string& error);

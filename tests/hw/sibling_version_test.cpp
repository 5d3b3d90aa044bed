// On Windows 95/98 the driver starts only with a sibling library whose version entry answers
// 0x00010000.
#include <cstring>

#include "hw/escape_packets.h"
#include "kit/kit.h"
#include "os/driver_module.h"

namespace {

// The pointer that exportWithVersion returns is used after it has returned, so offeredTable lives
// at namespace scope. The version entry takes no argument, so the test passes its case through
// offeredVersion, set before the load.
SiblingTable offeredTable;
uint32_t offeredVersion = 0;

uint32_t STDCALL offeredVersionEntry() { return offeredVersion; }

// The model's library with its version entry replaced.
void* exportWithVersion(const char* name)
{
    void* real = simKernelSiblingExport(name);
    if (real != nullptr && std::strcmp(name, "wglZIRCA") == 0) {
        // The table is copied whole, so just the version entry differs and the model's own table
        // stays unwritten. Other names, and a null result, pass through as they came.
        offeredTable = *static_cast<const SiblingTable*>(real);
        offeredTable.version = offeredVersionEntry;
        return &offeredTable;
    }
    return real;
}

int escapePort(HDC dc, int escape, int inSize, const char* in, int outSize, char* out)
{
    return simKernelExtEscape(dc, escape, inSize, in, outSize, out);
}

struct VersionCase {
    uint32_t version;
    bool loads;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << std::hex << c.version; }

class SiblingVersion : public MachineTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(SiblingVersion, DecidesWhetherTheDriverStarts)
{
    // The ports and the version have to be in place before the driver loads, so start() leaves the
    // load to the test.
    start({.platform = SimPlatform::Win95, .load = false});
    SimKernelPorts ports;
    ports.extEscape = escapePort;
    ports.siblingExport = exportWithVersion;
    simRegisterKernel(ports);
    offeredVersion = GetParam().version;
    const bool loaded = simLoadDriver(QUIRNDAL_DRIVER_FILE);
    EXPECT_EQ(loaded, GetParam().loads);
    // The kit's stop() unloads only a driver that start() loaded, so the test lets go of its own.
    if (loaded)
        simUnloadDriver();
}

INSTANTIATE_TEST_SUITE_P(Versions, SiblingVersion,
                         testing::Values(VersionCase{0x00010000, true},
                                         VersionCase{0x00010001, false}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                             // Test names within a suite must differ, so a second case with the
                             // same outcome needs another naming scheme.
                             return info.param.loads ? std::string("Accepted")
                                                     : std::string("Refused");
                         });

}  // namespace

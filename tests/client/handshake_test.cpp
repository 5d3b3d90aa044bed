// Before its first context the client library offers the driver its version; a driver that
// refuses it gives the application no context.
#include "kit/kit.h"
#include "platform/win32_kernel.h"

namespace {

struct VersionCase {
    SimPlatform platform;
    DWORD version;
    bool accepted;
};

// GoogleTest finds this function by its name and argument types, and uses it to show the parameter
// in its messages.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << (simIsWin9x(c.platform) ? "Win9x" : "NT") << " version " << c.version;
}

class ClientVersion : public MachineTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(ClientVersion, DecidesWhetherContextsAreCreated)
{
    const VersionCase& c = GetParam();
    // The machine starts with no current context, so that the version can be set before
    // createContext makes the application's first one.
    start({.platform = c.platform, .current = false});
    simClientSetVersion(c.version);
    // Cleared first, so that the code checked below can only come from this attempt.
    SetLastError(0);
    const HGLRC context = createContext();
    EXPECT_EQ(context != nullptr, c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(GetLastError(), systemError(29));
        EXPECT_THAT(errorLog(), testing::HasSubstr("Validate Version"));
    } else {
        EXPECT_EQ(errorLog(), "");
    }
}

// Each platform is tested on both sides of its limit: NT refuses 200 and accepts 201, Windows 95
// refuses 0 and accepts 1.
INSTANTIATE_TEST_SUITE_P(Platforms, ClientVersion,
                         testing::Values(VersionCase{SimPlatform::Nt1381, 200, false},
                                         VersionCase{SimPlatform::Nt1381, 201, true},
                                         VersionCase{SimPlatform::Win95, 0, false},
                                         VersionCase{SimPlatform::Win95, 1, true}));

}  // namespace

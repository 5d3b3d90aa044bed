// The real driver file on the simulated machine: it loads, its process attach (with the processor
// probe, whose guarded instructions fault on processors without the feature) succeeds, its exports
// are found by name, and it unloads. The 32-bit tree runs this once per emulated processor.
#include <gtest/gtest.h>

#include "board/board.h"
#include "client/client.h"
#include "kernel/kernel.h"
#include "os/driver_module.h"
#include "os/machine.h"

namespace {

TEST(DriverFile, LoadsAttachesFindsItsExportsAndUnloads)
{
    simConfigureMachine(MachineConfig{});
    std::string error;
    ASSERT_TRUE(simSelectBoard(boardList().front().name, &error)) << error;
    simClientRegister();

    ASSERT_TRUE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    EXPECT_NE(simDriverModule(), nullptr);
    EXPECT_NE(simDriverExport("DrvSetContext"), nullptr);
    EXPECT_NE(simDriverExport("DrvValidateVersion"), nullptr);
    EXPECT_EQ(simDriverExport("DrvNoSuchExport"), nullptr);
    // One driver at a time.
    EXPECT_FALSE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    simUnloadDriver();
    EXPECT_EQ(simDriverModule(), nullptr);
    EXPECT_EQ(simDriverExport("DrvSetContext"), nullptr);
}

TEST(DriverFile, AMissingFileIsRefused)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(simLoadDriver("/nonexistent/QUIRNDAL.dll"));
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("/nonexistent/QUIRNDAL.dll"), std::string::npos) << report;
    EXPECT_EQ(simDriverModule(), nullptr);
}

}  // namespace

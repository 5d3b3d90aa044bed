// What the extension entry points, the buffer regions and the memory wrappers call, logged by
// name with the arguments a test looks at.
#pragma once

#include <string>
#include <vector>

#include "context/context.h"

struct ExtensionStandIns {
    std::vector<std::string> calls;
    std::vector<float> offsetArguments;  // factor, units of the last polygon offset call
    std::vector<uint32_t> regionArguments;
    std::vector<uint32_t> reasons;
    std::vector<uint32_t> glErrors;
    int32_t slotResult = 1;       // what the buffer-region and back-buffer slots answer
    uint32_t regionHandle = 0;    // the handle slot 40 hands back
    uint32_t runKindsAtSlot = 0;  // dmaRunKind | dmaLastRunKind when the region slot ran
};

extern ExtensionStandIns standIns;

// The hardware interface table whose buffer-region slots log into standIns.
HardwareInterfaceTable* standInHardware();

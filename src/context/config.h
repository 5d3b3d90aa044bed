// Context fields of per-context options, chip type and the GL strings.
#pragma once

struct ContextConfig {
};

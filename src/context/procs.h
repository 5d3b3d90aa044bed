// Context fields of procedure slots that make-current and validation install.
#pragma once

#include <cstdint>

struct GLContextRecord;

using ErrorHookProc = void (*)(GLContextRecord* ctx, uint32_t code);
using StateProc = void (*)(GLContextRecord* ctx);

struct ProcedureSlots {
    // Called after every recorded GL error; does nothing unless a debugger installs one.
    ErrorHookProc errorHook;
    // The state-change procedure and the three slots after it.
    StateProc stateChangeProc;
    StateProc stateChangeExtraProcs[3];
    // The pickers that make-current runs once the defaults are set.
    StateProc pickTextureProc;
    StateProc pickAllProc;
};

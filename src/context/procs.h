// Context fields of procedure slots that make-current and validation install.
#pragma once

struct ProcedureSlots {
};

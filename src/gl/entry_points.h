// The driver's GL entry points: one function per GL command, named as the command. The host
// immediate table holds these; the other three tables hold the forms with the suffixes _Compile,
// _Orbex and _OrbexCompile, which their subsystems declare next to their definitions.
#pragma once

#include "gl/commands.h"
#include "platform/abi.h"

#define QUIRNDAL_DECLARE_ENTRY_POINT(ret, name, params, args) ret STDCALL name params;
QUIRNDAL_GL_COMMANDS(QUIRNDAL_DECLARE_ENTRY_POINT)
#undef QUIRNDAL_DECLARE_ENTRY_POINT

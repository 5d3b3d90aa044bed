// Extension lookup for the client library.
#pragma once

#include "platform/abi.h"

// The client library casts what it gets to the procedure's real type.
using ExtensionProc = void(STDCALL*)();

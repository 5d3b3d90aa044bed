// The four client proc tables. DrvSetContext hands out an immediate table; glNewList and glEndList
// switch between the immediate and compile tables of the same path through the client library's
// callback. The count word of each is rewritten at every make-current.
#pragma once

#include "gl/proc_table.h"

extern ClientProcTable hostImmediateTable;   // immediate mode, the host computes the geometry
extern ClientProcTable hostCompileTable;     // display-list compile mode, host path
extern ClientProcTable orbexImmediateTable;  // immediate mode with the geometry coprocessor
extern ClientProcTable orbexCompileTable;    // display-list compile mode with the coprocessor

// Appending one op record to the list being compiled: what every recorder of the host compile
// table (and the facet-normal, multitexture and image recorders) does around its arguments.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The context when a list is being compiled, after the prologue every recorder begins with; null
// when none is (then nothing is recorded).
GLContextRecord* __glBeginRecording();
// True in GL_COMPILE_AND_EXECUTE: the recorder performs the call first.
bool __glListExecutes(GLContextRecord* ctx);
// Opens the record of an op with argBytes bytes of arguments: marks the list box unusable when
// boxOff is set, puts a pad first when the op's doubles need one, makes room for a record beyond
// the free margin (always, with reserve set), and writes the op word. Returns where the
// arguments go, or null when the record cannot be had (it is then dropped: the list was closed,
// or a size beyond 2 GB gave GL_OUT_OF_MEMORY).
uint8_t* __glOpenListRecord(GLContextRecord* ctx, uint32_t op, uint64_t argBytes, bool boxOff,
                            bool reserve = false);
// Commits the record opened last and ends a matrix fold.
void __glCommitListRecord(GLContextRecord* ctx, uint32_t argBytes);
// The same, then keeps the free margin. When the block cannot grow this closes the list, so a
// caller reads the list being compiled again, if at all, before it.
void __glCloseListRecord(GLContextRecord* ctx, uint32_t argBytes);

// Writers that update a register shadow word and send the register at once.
#pragma once

struct GLContextRecord;

// Sends the drawable code that the last bind returned.
void __ZIRCAWriteDrawableCode(GLContextRecord* ctx);

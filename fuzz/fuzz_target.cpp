// The fuzz target: every input is a GL program (see gl_script.h).
#include <cstddef>
#include <cstdint>

#include "gl_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareGLScript();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runGLScript(data, size);
    return 0;
}

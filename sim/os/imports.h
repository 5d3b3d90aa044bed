// The system services by the names the DLL imports them under, for the PE loader of the 32-bit
// tree. KERNEL32, USER32, GDI32 and ADVAPI32 functions use the Windows convention (callee pops),
// MSVCRT ones the C convention.
#pragma once

// The address of the stand-in for `function` of `dll` (the dll name is compared without regard to
// case, with or without ".dll"); null when the simulated machine has no such service.
void* simResolveImport(const char* dll, const char* function);

struct SimImport {
    const char* dll;
    const char* function;
    void* address;
};

// Every stand-in, for tests that check the table against the DLL's imports.
const SimImport* simImports(unsigned* count);

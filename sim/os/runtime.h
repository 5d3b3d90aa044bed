// The runtime library's stand-ins, by the names the import table binds them to. Internal to the
// system services.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/abi.h"

// Declares C-linkage wrappers that pass string, memory, formatting and maths calls on to the host
// C library, so the host's preconditions hold for their arguments too. _strupr changes its text in
// place and is declared for every target; the rest exist on 32-bit x86 only.
extern "C" char* _strupr(char* text);

#if defined(__i386__)
extern "C" {
int CDECL simCrtSprintf(char* buffer, const char* format, ...);
int CDECL simCrtVsprintf(char* buffer, const char* format, va_list arguments);
// Returns the length if the text and its terminator fit. With size 4, "abc" gives 3, while
// "abcdef" stores "abcd" without a terminator and gives -1.
int CDECL simCrtSnprintf(char* buffer, std::size_t size, const char* format, ...);
const char* CDECL simCrtStrstr(const char* text, const char* part);
const char* CDECL simCrtStrchr(const char* text, int c);
const char* CDECL simCrtStrrchr(const char* text, int c);
int CDECL simCrtStrncmp(const char* a, const char* b, std::size_t n);
int CDECL simCrtStrcmp(const char* a, const char* b);
char* CDECL simCrtStrncat(char* t, const char* s, std::size_t n);
char* CDECL simCrtStrcat(char* t, const char* s);
char* CDECL simCrtStrcpy(char* t, const char* s);
// Adds no terminator when s has n or more characters.
char* CDECL simCrtStrncpy(char* t, const char* s, std::size_t n);
std::size_t CDECL simCrtStrlen(const char* text);
int CDECL simCrtTolower(int c);
int CDECL simCrtToupper(int c);
void* CDECL simCrtMemmove(void* t, const void* s, std::size_t n);
// The ranges must not overlap; simCrtMemmove allows that.
void* CDECL simCrtMemcpy(void* t, const void* s, std::size_t n);
void* CDECL simCrtMemset(void* t, int v, std::size_t n);
int CDECL simCrtMemcmp(const void* a, const void* b, std::size_t n);
int CDECL simCrtAtoi(const char* text);
[[noreturn]] void CDECL simCrtAbort();
[[noreturn]] void CDECL simCrtExit(int status);
double CDECL simCrtFloor(double x);
double CDECL simCrtCeil(double x);
double CDECL simCrtSqrt(double x);
double CDECL simCrtSin(double x);
double CDECL simCrtCos(double x);
double CDECL simCrtTan(double x);
double CDECL simCrtAtan(double x);
double CDECL simCrtAtan2(double y, double x);
double CDECL simCrtExp(double x);
double CDECL simCrtLog(double x);
double CDECL simCrtFabs(double x);
double CDECL simCrtFmod(double x, double y);
double CDECL simCrtPow(double x, double y);
// Stores both operands as simCrtPow's stack arguments and calls it: 2 in st(1) and 3 in st(0)
// leave 8 in st(0).
void simCrtCIpow();  // not callable from C: operands on the x87 stack
}
#endif

// MSVCRT: the formatting, string and maths functions and the process stops that the driver calls
// from the system runtime library. The DLL takes them from the system's runtime, never from the
// toolchain's (whose start-up code it does not have); the native library takes them from the host
// C library, where most of them already have these names and this behaviour.
#pragma once

#include <cstddef>

#include "platform/abi.h"

#if QUIRNDAL_IN_DLL

// Declared here, not through the toolchain's headers, so that nothing of its runtime comes along.
// The string functions keep exactly the toolchain's signatures, so that a header-only part of the
// standard library that declares them again agrees with these.
extern "C" {
int CDECL sprintf(char* buffer, const char* format, ...) __attribute__((dllimport));
char* CDECL strstr(const char* text, const char* part);
int CDECL strncmp(const char* a, const char* b, std::size_t count);
int CDECL strcmp(const char* a, const char* b);
char* CDECL strncat(char* target, const char* source, std::size_t count);
std::size_t CDECL strlen(const char* text);
int CDECL tolower(int c);
void* CDECL memmove(void* target, const void* source, std::size_t bytes);
void* CDECL memcpy(void* target, const void* source, std::size_t bytes);
void* CDECL memset(void* target, int value, std::size_t bytes);
int CDECL memcmp(const void* a, const void* b, std::size_t bytes);
[[noreturn]] void CDECL abort();
[[noreturn]] void CDECL exit(int status);

double CDECL floor(double x) __attribute__((dllimport));
double CDECL ceil(double x) __attribute__((dllimport));
double CDECL sqrt(double x) __attribute__((dllimport));
double CDECL sin(double x) __attribute__((dllimport));
double CDECL cos(double x) __attribute__((dllimport));
double CDECL exp(double x) __attribute__((dllimport));
double CDECL log(double x) __attribute__((dllimport));
double CDECL fabs(double x) __attribute__((dllimport));

// Upper-cases the text in place and returns it.
char* CDECL _strupr(char* text) __attribute__((dllimport));

// The runtime's power function with its own convention: the base is in st(1) and the exponent in
// st(0) of the x87 stack; both are popped and the result is left in st(0). It is not callable
// from C; crtPow below calls it.
void CDECL _CIpow();
}  // extern "C"

// base raised to exponent through _CIpow. Kept out of line so that the x87 stack holds nothing
// but the two operands at the call.
[[gnu::noinline]] inline double crtPow(double base, double exponent)
{
    double result;
    __asm__ volatile("call __CIpow"
                     : "=t"(result)
                     : "0"(exponent), "u"(base)
                     : "st(1)", "eax", "ecx", "edx", "memory", "cc");
    return result;
}

#else

// The host C library supplies the string functions and the process stops under the same names.
#include <cctype>
#include <cstdlib>
#include <cstring>

extern "C" {
int sprintf(char* buffer, const char* format, ...) noexcept;
double floor(double x) noexcept;
double ceil(double x) noexcept;
double sqrt(double x) noexcept;
double sin(double x) noexcept;
double cos(double x) noexcept;
double exp(double x) noexcept;
double log(double x) noexcept;
double fabs(double x) noexcept;
double pow(double base, double exponent) noexcept;

// Not in the host library: the simulated machine provides it.
char* _strupr(char* text);
}  // extern "C"

inline double crtPow(double base, double exponent) { return pow(base, exponent); }

#endif

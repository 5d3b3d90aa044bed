// The runtime library's functions for the DLL in the 32-bit tree, over the host C library. Each is
// a function of its own, so that a call made with the Windows stack alignment is realigned before
// it reaches the host library. _strupr, which the host library lacks, serves the native tree too.
#include "os/runtime.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" char* _strupr(char* text)
{
    for (char* c = text; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return text;
}

#if defined(__i386__)

extern "C" {

// The formats the driver uses (%d, %u, %x, %08x, %s, %c, %f) print as on Windows.
int CDECL simCrtSprintf(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsprintf(buffer, format, arguments);
    va_end(arguments);
    return written;
}

int CDECL simCrtVsprintf(char* buffer, const char* format, va_list arguments)
{
    return std::vsprintf(buffer, format, arguments);
}

int CDECL simCrtSnprintf(char* buffer, std::size_t size, const char* format, ...)
{
    // Windows' _snprintf leaves the text unterminated and returns -1 when it does not fit.
    va_list arguments;
    va_start(arguments, format);
    int needed = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (needed < 0)
        return -1;
    char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(needed) + 1));
    va_start(arguments, format);
    std::vsnprintf(text, static_cast<std::size_t>(needed) + 1, format, arguments);
    va_end(arguments);
    std::size_t copied = static_cast<std::size_t>(needed) < size ? needed + 1u : size;
    std::memcpy(buffer, text, copied);
    std::free(text);
    return static_cast<std::size_t>(needed) < size ? needed : -1;
}

const char* CDECL simCrtStrstr(const char* text, const char* part)
{
    return std::strstr(text, part);
}
const char* CDECL simCrtStrchr(const char* text, int c) { return std::strchr(text, c); }
const char* CDECL simCrtStrrchr(const char* text, int c) { return std::strrchr(text, c); }
int CDECL simCrtStrncmp(const char* a, const char* b, std::size_t n)
{
    return std::strncmp(a, b, n);
}
int CDECL simCrtStrcmp(const char* a, const char* b) { return std::strcmp(a, b); }
char* CDECL simCrtStrncat(char* t, const char* s, std::size_t n) { return std::strncat(t, s, n); }
char* CDECL simCrtStrcat(char* t, const char* s) { return std::strcat(t, s); }
char* CDECL simCrtStrcpy(char* t, const char* s) { return std::strcpy(t, s); }
char* CDECL simCrtStrncpy(char* t, const char* s, std::size_t n) { return std::strncpy(t, s, n); }
std::size_t CDECL simCrtStrlen(const char* text) { return std::strlen(text); }
int CDECL simCrtTolower(int c) { return std::tolower(c); }
int CDECL simCrtToupper(int c) { return std::toupper(c); }
void* CDECL simCrtMemmove(void* t, const void* s, std::size_t n) { return std::memmove(t, s, n); }
void* CDECL simCrtMemcpy(void* t, const void* s, std::size_t n) { return std::memcpy(t, s, n); }
void* CDECL simCrtMemset(void* t, int v, std::size_t n) { return std::memset(t, v, n); }
int CDECL simCrtMemcmp(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n); }
int CDECL simCrtAtoi(const char* text) { return std::atoi(text); }
[[noreturn]] void CDECL simCrtAbort() { std::abort(); }
[[noreturn]] void CDECL simCrtExit(int status) { std::exit(status); }

double CDECL simCrtFloor(double x) { return std::floor(x); }
double CDECL simCrtCeil(double x) { return std::ceil(x); }
double CDECL simCrtSqrt(double x) { return std::sqrt(x); }
double CDECL simCrtSin(double x) { return std::sin(x); }
double CDECL simCrtCos(double x) { return std::cos(x); }
double CDECL simCrtTan(double x) { return std::tan(x); }
double CDECL simCrtAtan(double x) { return std::atan(x); }
double CDECL simCrtAtan2(double y, double x) { return std::atan2(y, x); }
double CDECL simCrtExp(double x) { return std::exp(x); }
double CDECL simCrtLog(double x) { return std::log(x); }
double CDECL simCrtFabs(double x) { return std::fabs(x); }
double CDECL simCrtFmod(double x, double y) { return std::fmod(x, y); }
double CDECL simCrtPow(double x, double y) { return std::pow(x, y); }

}  // extern "C"

// _CIpow: the base in st(1), the exponent in st(0); both popped, the result left in st(0).
__asm__(R"(
    .text
    .globl simCrtCIpow
    .type simCrtCIpow, @function
simCrtCIpow:
    subl $16, %esp
    fstpl 8(%esp)
    fstpl (%esp)
    call simCrtPow
    addl $16, %esp
    ret
    .size simCrtCIpow, .-simCrtCIpow
)");

#endif

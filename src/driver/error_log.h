// The driver's diagnostics: the log file "OGL_ERR" in the current directory, the driver-level
// failure report (a reason number logged with the failing operation and set as the thread's
// system error code) and the fatal stop of three internal consistency checks.
#pragma once

#include <cstdint>

// Reason numbers of driver-level failures; the system error code is systemErrorBase | reason.
namespace Reason {
inline constexpr uint32_t NoWindow = 1;
inline constexpr uint32_t NoContext = 2;
inline constexpr uint32_t OutOfMemory = 5;
inline constexpr uint32_t HookFailed = 7;
inline constexpr uint32_t NoPixelFormat = 9;
inline constexpr uint32_t DescribePixelFormatFailed = 17;
inline constexpr uint32_t AttachFailed = 18;
inline constexpr uint32_t DmaMapFailed = 19;
inline constexpr uint32_t BoardQueryFailed = 20;
inline constexpr uint32_t DmaDeviceFailed = 21;
inline constexpr uint32_t SectionRefused = 22;
inline constexpr uint32_t MutexCreateFailed = 23;
inline constexpr uint32_t MutexWaitFailed = 24;
inline constexpr uint32_t NotOwner = 27;
inline constexpr uint32_t NotCurrent = 28;
inline constexpr uint32_t VersionRefused = 29;
inline constexpr uint32_t BindFailed = 30;
inline constexpr uint32_t BadArrayArguments = 31;
inline constexpr uint32_t FirstShareHandle = 32;
inline constexpr uint32_t SecondShareHandle = 33;
inline constexpr uint32_t SecondHoldsNames = 34;
inline constexpr uint32_t DescribeLayerFailed = 35;
inline constexpr uint32_t ShareFailed = 2002;
}  // namespace Reason

inline constexpr uint32_t systemErrorBase = 0xE0A1A100u;

// "WGL Message:%s\n"
void __wglLogMessage(const char* text);
// "WGL Message:%s: %d (%08x)\n"
void __wglLogMessageCode(const char* text, int32_t value);
// Logs "System Error: (%d):%s" as a WGL message and sets the system error code. The caller
// returns its own failure value.
void __wglSystemError(const char* operation, uint32_t reason);
// Logs "OGL ERR:%s\n" and ends the process.
[[noreturn]] void __wglFatal(const char* text);

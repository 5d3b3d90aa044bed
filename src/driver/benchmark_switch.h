// The benchmark thread switch: a benchmark executable given "-th N" with N above 1 (or "-th"
// alone) on a machine with several processors makes the kernel attach ask for threaded
// operation. These two tests are pure so that they can be checked on their own.
#pragma once

#include <cstdint>

// The file name (already cut from its path) names the benchmark when its first twelve
// characters equal "viewperf.exe", letter case aside.
constexpr bool __wglIsBenchmarkExe(const char* name)
{
    constexpr char expected[] = "viewperf.exe";
    for (int i = 0; i < 12; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != expected[i]) {
            return false;
        }
    }
    return true;
}

// Scans a command line for every "-th" switch (either case, followed by a blank or the end of the
// text). Each switch sets the result: TRUE when a number above 1 follows it, FALSE for any other
// number, TRUE when no number follows. The last switch decides; without one `current` stays.
constexpr bool benchmarkThreadsFromCommandLine(const char* commandLine, bool current)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    for (const char* p = commandLine; *p != '\0'; ++p) {
        if (p[0] != '-' || (p[1] != 't' && p[1] != 'T') || (p[2] != 'h' && p[2] != 'H')) {
            continue;
        }
        if (p[3] != '\0' && !isBlank(p[3])) {
            continue;
        }
        const char* q = p + 3;
        while (isBlank(*q)) {
            ++q;
        }
        if (*q >= '0' && *q <= '9') {
            uint32_t value = 0;
            for (; *q >= '0' && *q <= '9'; ++q) {
                value = value > 100000000u ? value : value * 10 + static_cast<uint32_t>(*q - '0');
            }
            current = value > 1;
        } else {
            current = true;
        }
        p = q - 1;
    }
    return current;
}

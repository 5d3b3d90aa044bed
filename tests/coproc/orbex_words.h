// The words a coprocessor board received, for the tests of the coprocessor path.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "kit/kit.h"

namespace orbex_test {

using Words = std::vector<uint32_t>;
inline constexpr size_t npos = static_cast<size_t>(-1);

inline uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Every command word submitted since the logs were last cleared, after finishing the GL work.
inline Words stream() { return submittedWords(); }

// The position of the first tagged write of the tag with the value, from `from` on; npos when
// there is none.
inline size_t findWrite(const Words& w, uint32_t tag, uint32_t value, size_t from = 0)
{
    for (size_t i = from; i + 1 < w.size(); ++i)
        if (w[i] == tag && w[i + 1] == value)
            return i;
    return npos;
}

// The words from position at, n of them (fewer at the end).
inline Words slice(const Words& w, size_t at, size_t n)
{
    if (at >= w.size())
        return {};
    const auto offset = [&](size_t k) { return w.begin() + std::ptrdiff_t(k); };
    return Words(offset(at), offset(std::min(w.size(), at + n)));
}

inline size_t countOf(const Words& w, uint32_t word)
{
    return static_cast<size_t>(std::count(w.begin(), w.end(), word));
}

// A board with the coprocessor; the test starts with empty kernel logs.
class OrbexTest : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = board;
        s.options = options;
        s.pixelFormat = pixelFormat;
        s.machine = machine;
        return s;
    }
    void SetUp() override
    {
        GLTest::SetUp();
        finish();
        simClearKernelLogs();
    }
    std::string board = "K3+orbex";
    std::vector<std::pair<std::string, DWORD>> options;
    PixelFormatSpec pixelFormat = {};
    std::function<void(MachineConfig&)> machine = {};
};

}  // namespace orbex_test

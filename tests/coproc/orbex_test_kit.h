// What the coprocessor state tests share: a context on a coprocessor board whose start-up words
// are already gone, the words submitted since, and searches over them.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace orbextest {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

inline float asFloat(uint32_t w) { return std::bit_cast<float>(w); }

// Forgets what was submitted so far, after sending what is still waiting in the buffer.
inline void clearLog()
{
    finish();
    simClearKernelLogs();
}

inline size_t find(const Words& w, const Words& pattern, size_t from = 0)
{
    if (from > w.size())
        return w.size();
    auto it = std::search(w.begin() + static_cast<std::ptrdiff_t>(from), w.end(), pattern.begin(),
                          pattern.end());
    return static_cast<size_t>(it - w.begin());
}

inline size_t count(const Words& w, uint32_t word)
{
    return static_cast<size_t>(std::count(w.begin(), w.end(), word));
}

// The words that follow the last occurrence of `head`, `n` of them; empty when it is absent.
inline Words after(const Words& w, uint32_t head, size_t n)
{
    auto it = std::find(w.rbegin(), w.rend(), head);
    if (it == w.rend())
        return {};
    const size_t at = static_cast<size_t>(w.rend() - it);  // index just past the header
    if (at + n > w.size())
        return {};
    return Words(w.begin() + static_cast<std::ptrdiff_t>(at),
                 w.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The value of the last register write of `tag` (a tag followed by its value), or nothing.
inline std::optional<uint32_t> lastWrite(const Words& w, uint32_t tag)
{
    const Words v = after(w, tag, 1);
    if (v.empty())
        return std::nullopt;
    return v[0];
}

inline void expectFloats(const Words& got, std::initializer_list<float> want,
                         float tolerance = 1e-6f)
{
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (float f : want) {
        EXPECT_NEAR(asFloat(got[i]), f, tolerance) << "word " << i;
        ++i;
    }
}

// A context on a coprocessor board (chip type 6) with its start state already submitted.
class OrbexState : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = board;
        s.options = options;
        return s;
    }
    void SetUp() override
    {
        GLTest::SetUp();
        clearLog();
    }
    std::string board = "K3+orbex";
    std::vector<std::pair<std::string, DWORD>> options;
};

}  // namespace orbextest

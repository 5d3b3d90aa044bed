// The coprocessor's start state at the first make-current and the upload of its register words,
// as words in the submitted sub-buffers.
#include <algorithm>
#include <bit>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

// Where `pattern` starts in `w`, or w.size().
size_t find(const Words& w, const Words& pattern, size_t from = 0)
{
    auto it = std::search(w.begin() + static_cast<std::ptrdiff_t>(from), w.end(), pattern.begin(),
                          pattern.end());
    return static_cast<size_t>(it - w.begin());
}

// The tags of a run of register writes starting at `at`.
Words tagsOf(const Words& w, size_t at, size_t writes)
{
    Words tags;
    for (size_t i = 0; i < writes && at + 2 * i < w.size(); ++i)
        tags.push_back(w[at + 2 * i]);
    return tags;
}

class OrbexStart : public MachineTest, public testing::WithParamInterface<std::string> {};

TEST_P(OrbexStart, FirstMakeCurrentSendsTheStartStateAndA70WordUpload)
{
    start({.board = GetParam()});
    const Words w = stream();
    const size_t first =
        find(w, {656, 0xC6000000, 657, 0xC6000000, 788, 0xFFFFFFFF, 692, 1, 0x01E08310});
    ASSERT_LT(first, w.size());
    const size_t raster = find(w, {441, 64, 0x001201BA}, first);
    ASSERT_LT(raster, w.size());
    EXPECT_EQ(w[raster + 3], bits(8192.0f));
    EXPECT_EQ(w[raster + 3 + 10], 1u);  // the position is valid
    EXPECT_LT(find(w, {891, bits(30.0f), 892, bits(2000.0f)}, raster), w.size());
    Words planes = {0x00174380};
    planes.resize(25, 0);
    EXPECT_LT(find(w, planes, raster), w.size());

    // The upload: 35 writes in a fixed order.
    size_t upload = raster + 22;
    while (upload + 4 < w.size() &&
           !(w[upload] == 672 && w[upload + 2] == 673 && w[upload + 4] == 674))
        ++upload;
    ASSERT_LT(upload + 70, w.size() + 1);
    Words want = {672, 673, 674, 675, 678, 697, 677, 698, 608, 658,
                  659, 660, 661, 662, 663, 664, 665, 669, 676};
    for (uint32_t i = 0; i < 16; ++i)
        want.push_back(928 + 22 * i);
    EXPECT_EQ(tagsOf(w, upload, 35), want);
    EXPECT_EQ(w[upload + 11], 0u);          // 697
    EXPECT_EQ(w[upload + 15], 0u);          // 698
    EXPECT_EQ(w[upload + 3] & 0x2u, 0x2u);  // 673 bit 1 from the start on
    const uint32_t w665 = w[upload + 33];
    const bool packets = GetParam() != "K5+orbex";
    EXPECT_EQ((w665 & 0x4u) != 0, packets) << std::hex << w665;
    // 676: bits 10 and 15 set, lighting off.
    EXPECT_EQ(w[upload + 37], (1u << 10) | (1u << 15));
    // The lights are off and directional with no attenuation.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(w[upload + 39 + 2 * i], 0u) << "light " << i;
}

INSTANTIATE_TEST_SUITE_P(Chips, OrbexStart,
                         testing::Values("K3+orbex", "K4+orbex", "VESTRANE4+orbex", "K5+orbex"),
                         boardTestName);

}  // namespace

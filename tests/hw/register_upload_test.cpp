// The register upload of the first make-current, read from the command words the kernel was
// handed: the first value each register gets, per chip type and framebuffer width.
#include <map>

#include "kit/kit.h"

namespace {

// The first value written to each register in the submitted words, walking the packet forms:
// masked group, increment and hold (a single register is a hold of one value).
std::map<uint32_t, uint32_t> firstValues()
{
    std::map<uint32_t, uint32_t> first;
    const auto write = [&](uint32_t tag, uint32_t value) { first.emplace(tag, value); };
    for (const KernelSubmit& s : simKernelSubmits()) {
        const std::vector<uint32_t>& w = s.words;
        size_t i = 0;
        while (i < w.size()) {
            const uint32_t header = w[i++];
            const uint32_t high = header >> 16;
            if (header & 0x8000) {
                const uint32_t group = header >> 4 & 0x7ff;
                for (uint32_t b = 0; b < 16 && i < w.size(); ++b)
                    if (high >> b & 1)
                        write(group * 16 + b, w[i++]);
            } else if (header & 0x4000) {
                const uint32_t tag = header & 0x3fff;
                for (uint32_t k = 0; k <= high && i < w.size(); ++k)
                    write(tag + k, w[i++]);
            } else {
                const uint32_t tag = header & 0x3fff;
                for (uint32_t k = 0; k <= high && i < w.size(); ++k)
                    write(tag, w[i++]);
            }
        }
    }
    return first;
}

struct UploadCase {
    const char* name;
    const char* board;
    uint32_t width;  // board word 14, 0 to keep the board's own
    uint32_t tag;
    uint32_t value;
};

void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class Upload : public MachineTest, public testing::WithParamInterface<UploadCase> {};

TEST_P(Upload, SendsEachRegistersDefaultFirst)
{
    const UploadCase& c = GetParam();
    start({.board = c.board, .current = false});
    if (c.width)
        boardSetRecordWord(14, c.width);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));  // hands the upload to the kernel
    const std::map<uint32_t, uint32_t> first = firstValues();
    ASSERT_TRUE(first.count(c.tag)) << "register " << c.tag << " was not written";
    EXPECT_EQ(first.at(c.tag), c.value) << std::hex << first.at(c.tag);
    // Every chip type starts the clip extent the same way.
    ASSERT_TRUE(first.count(386));
    EXPECT_EQ(first.at(386), 0x07FF07FFu);
}

INSTANTIATE_TEST_SUITE_P(
    ChipTypes, Upload,
    testing::Values(
        // Bit 16 and 640 as 256 + 256 + 128: codes 4, 4, 3.
        UploadCase{"Type2Width640", "K2", 640, 336, 0x000100E4},
        // Four terms on chip type 6: 1600 = 512 + 64 + 512 + 512, codes 5, 2, 5, 5.
        UploadCase{"Type6Width1600", "K3", 1600, 336, 0x0A010155},
        // Cache policy 25: bits 0 and 6, and 24 in bits 1-5 and 7-11.
        UploadCase{"Type10CachePolicy", "K4", 0, 1670, 0xC71},
        UploadCase{"Type10SetupWord", "K4", 0, 1779, 0x2A0},
        UploadCase{"Type12SetupExtra", "VESTRANE4", 0, 747, 0x101C3},
        UploadCase{"Type1", "K1", 0, 386, 0x07FF07FF},
        UploadCase{"Type4", "VESTRANE", 0, 386, 0x07FF07FF},
        UploadCase{"Type7", "VESTRANE2", 0, 386, 0x07FF07FF},
        UploadCase{"Type13", "K5", 0, 386, 0x07FF07FF}),
    [](const testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

// With register access mode 4 the blend register goes to the kernel by command; without it no
// such command is sent.
class AccessMode : public MachineTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(AccessMode, DecidesWhetherTheBlendWordGoesByCommand)
{
    const uint32_t mode = GetParam();
    start({.current = false});
    simSetRegisterAccess(mode);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    const KernelRequest* direct = nullptr;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == 0x76 && !direct)
            direct = &r;
    if (mode != 4) {
        EXPECT_EQ(direct, nullptr);
        return;
    }
    ASSERT_NE(direct, nullptr);
    ASSERT_GT(direct->words.size(), 6u);
    const std::vector<uint32_t> contexts = simKernelContexts();
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(direct->words[6], simKernelRegister(contexts.back(), 258));
}

INSTANTIATE_TEST_SUITE_P(Modes, AccessMode, testing::Values(0u, 4u));

}  // namespace

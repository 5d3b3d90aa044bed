// The command decoder: the four packet forms, registers that outlive submits, paired sub-buffers,
// and malformed streams that fail with a dump.
#include "driver_stand_in.h"

namespace {

using DecoderTest = KernelTest;

TEST_F(DecoderTest, EachPacketFormWritesItsRegisters)
{
    Attached a = attachAndMap();
    std::vector<uint32_t> stipple(32);
    // The upper half of a header word holds a count less one, or a mask in the group form; bit 14
    // asks for rising tags and bit 15 for a group. 0x00024200 splits into 2, bit 14 and 0x200, so
    // three values go to 512 to 514. 0x001580f7 splits into mask 0x15, bit 15 and 0x0f7; dropping
    // the low four bits gives base 240, and the mask picks 240, 242 and 244.
    ASSERT_GT(a.submit({
                  // single register
                  0x000000fe,
                  0xff0000ff,
                  // increment: three values for 512, 513, 514
                  0x00024200,
                  11,
                  12,
                  13,
                  // hold: three values, all to register 600; the last stays
                  0x00020258,
                  21,
                  22,
                  23,
                  // masked group 0x0f, bits 0, 2 and 4, low four bits of the header ignored
                  0x001580f7,
                  31,
                  32,
                  33,
              }),
              0);
    EXPECT_EQ(a.reg(0xfe), 0xff0000ffu);
    EXPECT_EQ(a.reg(512), 11u);
    EXPECT_EQ(a.reg(513), 12u);
    EXPECT_EQ(a.reg(514), 13u);
    EXPECT_EQ(a.reg(600), 23u);
    EXPECT_EQ(a.reg(240), 31u);
    // Bit 1 of the mask is clear, so 241 takes no word from the stream and keeps the zero of a
    // fresh context; 32 goes on to 242.
    EXPECT_EQ(a.reg(241), 0u);
    EXPECT_EQ(a.reg(242), 32u);
    EXPECT_EQ(a.reg(244), 33u);
    EXPECT_TRUE(reportedFaults().empty());
}

TEST_F(DecoderTest, PolygonStippleGroupFillsRegisters64To95)
{
    Attached a = attachAndMap();
    uint32_t at = a.firstWordOf(0);
    // 0x1f in the upper half means 32 values and 0x4040 means rising tags from 64, so the stream
    // is one header and 32 values, the 33 words described below.
    a.memory[at] = 0x1f4040;
    for (uint32_t i = 0; i < 32; ++i)
        a.memory[at + 1 + i] = 0x1000 + i;
    a.describe(0, 33, 888, {});
    ASSERT_GT(escape(100, a.handle(), {}), 0);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(a.reg(64 + i), 0x1000 + i) << "register " << 64 + i;
}

TEST_F(DecoderTest, RegistersSurviveSubmitsAndEachSubBufferInTurn)
{
    simSetQueueDepth(1);
    Attached a = attachAndMap();
    ASSERT_EQ(a.subBuffers, 4u);
    a.submit({0x000000fe, 7}, 0);
    a.submit({0x000000fd, 8}, 1);
    a.submit({}, 2);  // an empty sub-buffer is taken as well
    // Register 0xfe was written two submits earlier through another sub-buffer, so reading it here
    // shows that register state outlasts the submit that set it.
    EXPECT_EQ(a.reg(0xfe), 7u);
    EXPECT_EQ(a.reg(0xfd), 8u);
    EXPECT_EQ(a.memory[7], 1u) << "queue depth in header word 7";
    const auto& submits = simKernelSubmits();
    ASSERT_EQ(submits.size(), 3u);
    EXPECT_EQ(submits[1].subBufferIndex, 1u);
    EXPECT_EQ(submits[1].words, (std::vector<uint32_t>{0xfd, 8}));
    EXPECT_EQ(submits[2].wordCount, 0u);
}

// Runs of kind 777 go in pairs, packet words first and then a block, and command 140 has to carry
// them. The lengths 2, 25, 2 and 31 add up to the 60 words described; the blocks start at words 2
// and 29, and the tail at 29 + 25 = 54.
TEST_F(DecoderTest, PairedSubBufferLogsEachKernelBlockAndDecodesItsTail)
{
    Attached a = attachAndMap();
    uint32_t at = a.firstWordOf(0);
    uint32_t* w = a.memory + at;
    // Pair 1: two packet words, a 25-word block. Pair 2: a 25-word block plus the 6 register
    // words that the submit appends on chip type 2.
    w[0] = 0xfe;
    w[1] = 0x11;
    for (uint32_t i = 0; i < 25; ++i)
        w[2 + i] = 100 + i;
    w[27] = 0xfd;
    w[28] = 0x22;
    for (uint32_t i = 0; i < 25; ++i)
        w[29 + i] = 200 + i;
    // Three tag and value pairs; the last sets register 23 to 5, which is checked below to prove
    // that decoding resumes behind the block.
    uint32_t tail[6] = {392, 0, 263, 0, 23, 5};
    for (uint32_t i = 0; i < 6; ++i)
        w[54 + i] = tail[i];
    a.describe(0, 60, 777, {2, 25, 2, 31});
    ASSERT_GT(escape(140, a.handle(), {}), 0);

    std::vector<BoardPrimitive> blocks;
    for (const BoardPrimitive& p : boardPrimitives())
        if (p.tag == BoardKernelBlockTag)
            blocks.push_back(p);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].block[0], 100u);
    EXPECT_EQ(blocks[0].block[24], 124u);
    EXPECT_EQ(blocks[0].value, 107u) << "the block's render word";
    EXPECT_EQ(blocks[1].block[0], 200u);
    EXPECT_EQ(a.reg(0xfe), 0x11u);
    EXPECT_EQ(a.reg(0xfd), 0x22u);
    EXPECT_EQ(a.reg(23), 5u) << "the tail after the second block is register words";
    EXPECT_TRUE(reportedFaults().empty());
}

TEST_F(DecoderTest, DiscardModeCountsWordsWithoutDecoding)
{
    Attached a = attachAndMap();
    boardSetDiscard(true);
    a.submit({0x000000fe, 9, 0x000000fd, 3});
    boardSetDiscard(false);
    // No word reaches the registers, so 0xfe keeps its initial zero, while both pairs still count
    // as four words.
    EXPECT_EQ(a.reg(0xfe), 0u);
    EXPECT_EQ(boardDiscardedWords(), 4u);
    EXPECT_TRUE(simKernelSubmits().back().words.empty());
}

struct Malformed {
    const char* name;
    std::vector<uint32_t> words;
    const char* says;
};

TEST_F(DecoderTest, MalformedStreamsFailWithADump)
{
    // Each stream breaks one rule. 0x00034200 promises four values and has three; mask 3 of
    // 0x000380f0 wants two and has one. 0x720 is 1824, one past the last tag. 0x0001471f starts at
    // 1823, so its second value would land on 1824, and mask 2 on base 1824 names 1825. The last
    // three have all their values, so that the tag alone is at fault.
    const Malformed cases[] = {
        {"single cut short", {0xfe, 1, 0xfd}, "cut short"},
        {"increment cut short", {0x00034200, 1, 2, 3}, "cut short"},
        {"group cut short", {0x000380f0, 1}, "cut short"},
        {"tag beyond 1823", {0x00000720, 1}, "beyond the last tag"},
        {"increment running past 1823", {0x0001471f, 1, 2}, "beyond the last tag"},
        {"group beyond 1823", {0x00028720, 1}, "beyond the last tag"},
    };
    for (const Malformed& m : cases) {
        SCOPED_TRACE(m.name);
        reportedFaults().clear();
        Attached a = attachAndMap();
        for (size_t i = 0; i < m.words.size(); ++i)
            a.memory[a.firstWordOf(0) + i] = m.words[i];
        a.describe(0, static_cast<uint32_t>(m.words.size()), 888, {});
        escape(100, a.handle(), {});
        ASSERT_EQ(reportedFaults().size(), 1u);
        EXPECT_NE(reportedFaults()[0].find(m.says), std::string::npos) << reportedFaults()[0];
        EXPECT_NE(reportedFaults()[0].find("=>"), std::string::npos) << "marks the faulty word";
    }
}

// Faults pile up through the test, so each check reads the index of the newest one. describe()
// rewrites the offset, the counts and the run table each time, which keeps one broken header from
// leaking into the next.
TEST_F(DecoderTest, SubBufferOutsideTheCarvingFails)
{
    Attached a = attachAndMap();
    auto* header = reinterpret_cast<DmaSharedHeader*>(a.memory);

    a.describe(0, a.k + 1, 888, {});  // more words than the sub-buffer has
    escape(100, a.handle(), {});
    ASSERT_EQ(reportedFaults().size(), 1u);
    EXPECT_NE(reportedFaults()[0].find("overruns"), std::string::npos) << reportedFaults()[0];

    a.describe(0, 2, 888, {});
    header->subBufferOffset += 1;  // not where a sub-buffer starts
    escape(100, a.handle(), {});
    ASSERT_EQ(reportedFaults().size(), 2u);
    EXPECT_NE(reportedFaults()[1].find("no sub-buffer starts"), std::string::npos);

    a.describe(0, 2, 777, {2, 25});  // runs longer than the words
    escape(140, a.handle(), {});
    ASSERT_EQ(reportedFaults().size(), 3u);
    EXPECT_NE(reportedFaults()[2].find("runs past"), std::string::npos) << reportedFaults()[2];

    a.describe(0, 2, 888, {});  // a plain sub-buffer sent as pairs, and pairs sent as plain
    escape(140, a.handle(), {});
    a.describe(0, 27, 777, {2, 25});
    escape(100, a.handle(), {});
    ASSERT_EQ(reportedFaults().size(), 5u);
    EXPECT_NE(reportedFaults()[3].find("run kind 888 sent with command 140"), std::string::npos);
    EXPECT_NE(reportedFaults()[4].find("run kind 777 sent with command 100"), std::string::npos);
}

}  // namespace

// A few lines that speak to the kernel model the way the driver does: attach, map, fill the
// current sub-buffer, describe it in the DMA header and submit. Faults the model reports are
// collected instead of ending the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/failure.h"
#include "hw/escape_packets.h"
#include "kernel/kernel.h"
#include "platform/address_word.h"

inline std::vector<std::string>& reportedFaults()
{
    static std::vector<std::string> faults;
    return faults;
}

inline void collectFault(const std::string& message) { reportedFaults().push_back(message); }

// Sends one command packet: word 0 the command, word 1 = 1, word 5 the handle, then arguments.
inline int escape(uint32_t command, uint32_t handle, std::initializer_list<uint32_t> args,
                  void* reply = nullptr, int replyBytes = 0)
{
    std::vector<uint32_t> packet{command, 1, 0, 0, 0, handle};
    packet.insert(packet.end(), args.begin(), args.end());
    return simKernelExtEscape(nullptr, kEscapeZircaCommand, static_cast<int>(4 * packet.size()),
                              packet.data(), replyBytes, reply);
}

struct Attached {
    AttachReply reply{};
    uint32_t* memory = nullptr;
    uint32_t subBuffers = 1, w = 0, k = 0;

    uint32_t firstWordOf(uint32_t index) const { return 8 + (w - k) + k * index; }

    // Writes the words into sub-buffer `index`, describes them in the header and submits with
    // `command`; returns the escape's result.
    int submit(std::initializer_list<uint32_t> words, uint32_t index = 0, uint32_t runKind = 888,
               std::initializer_list<uint16_t> runs = {}, uint32_t command = 100)
    {
        uint32_t at = firstWordOf(index);
        uint32_t n = 0;
        for (uint32_t v : words)
            memory[at + n++] = v;
        describe(index, n, runKind, runs);
        return escape(command, reply.kernelContextHandle, {});
    }

    void describe(uint32_t index, uint32_t count, uint32_t runKind,
                  std::initializer_list<uint16_t> runs)
    {
        auto* header = reinterpret_cast<DmaSharedHeader*>(memory);
        uint16_t* table = reinterpret_cast<uint16_t*>(memory + 8);
        uint32_t r = 0;
        for (uint16_t v : runs)
            table[r++] = v;
        if (!runs.size() && count)
            table[r++] = static_cast<uint16_t>(count);
        header->runCount = r;
        header->runKind = runKind;
        header->wordCount = count;
        header->subBufferOffset = firstWordOf(index);
    }

    uint32_t handle() const { return reply.kernelContextHandle; }
    uint32_t reg(uint32_t tag) const { return simKernelRegister(handle(), tag); }
};

// Attaches a context on plane 0 and maps its memory by the escape.
inline Attached attachAndMap()
{
    Attached a;
    EXPECT_GT(escape(0x70, 1, {10, 2}, &a.reply, sizeof a.reply), 0);
    uint32_t map[2] = {};
    EXPECT_GT(escape(0x97, a.handle(), {a.reply.dmaMapArgument, 0}, map, sizeof map), 0);
    a.memory = static_cast<uint32_t*>(wordToAddress(map[0]));
    a.subBuffers =
        a.reply.dmaKind == 50 && a.reply.dmaKernelSubBuffers ? a.reply.dmaKernelSubBuffers : 1;
    a.w = (a.reply.dmaSize / 4 - 8) / a.subBuffers;
    a.k = 59 * a.w / 60;
    return a;
}

class KernelTest : public testing::Test {
protected:
    void SetUp() override
    {
        reportedFaults().clear();
        previous = simSetFailureHandler(collectFault);
        ASSERT_TRUE(simSelectBoard("K2"));
    }
    void TearDown() override
    {
        simKernelReset();
        simSetFailureHandler(previous);
    }
    SimFailureHandler previous = nullptr;
};

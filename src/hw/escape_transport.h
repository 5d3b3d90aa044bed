// How a hardware slot reaches the kernel: the packet it builds, and the two transports behind it,
// an escape on Windows NT and a sibling library entry on Windows 95/98, both passing through the
// escape trace while it is active.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/escape_packets.h"
#include "hw/escape_trace.h"
#include "hw/hardware_interface.h"

// A packet with its argument count; starts zeroed, so words a command does not use are 0.
struct CommandPacket {
    EscapePacket words{};
    uint32_t argCount = 0;

    CommandPacket(EscapeCommand command, uint32_t onContext, uint32_t word5)
    {
        words.command = static_cast<uint32_t>(command);
        words.onContext = onContext;
        words.handle = word5;
    }
    CommandPacket& arg(uint32_t value)
    {
        words.args[argCount++] = value;
        return *this;
    }
    CommandPacket& argSigned(int32_t value) { return arg(static_cast<uint32_t>(value)); }
    uint32_t bytes() const { return escapePacketBytes(argCount); }
    const void* data() const { return &words; }
};

// A packet for a command on the link block's context.
inline CommandPacket contextPacket(const KernelLinkBlock* link, EscapeCommand command)
{
    return CommandPacket(command, 1, link->kernelContextHandle);
}

inline HDC escapeDCOf(const KernelLinkBlock* link) { return static_cast<HDC>(link->escapeDC); }

// Sends one escape 0x1100 through the escape procedure; a submit names its context so that the
// trace copies that context's words.
int32_t sendEscape(HDC dc, const void* packet, uint32_t bytes, void* reply, uint32_t replyBytes,
                   GLContextRecord* submitter = nullptr);

// The sibling library's table, or null on Windows NT.
const SiblingTable* siblingTable();

// Calls a sibling entry, bracketed by the trace while it is active.
template <typename Entry, typename... Args>
int32_t forwardCall(const void* packet, uint32_t bytes, GLContextRecord* submitter, Entry entry,
                    Args... args)
{
    if (!__ZTraceIsActive())
        return entry(args...);
    __ZTraceBeginForward(kEscapeZircaCommand);
    int32_t result = entry(args...);
    __ZTraceEndForward(kEscapeZircaCommand, bytes, packet, submitter);
    return result;
}

inline int32_t positiveAsOne(int32_t result) { return result > 0 ? 1 : 0; }

// Reserve, write, commit. Every writer of command words takes a PacketWriter from one of the
// reservations below, puts exactly the words it reserved, and lets the writer go: the writer then
// stores the advanced write pointer back into the context. Test builds check that the words
// written are the words reserved, so a packet that miscounts fails where it is written.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "context/context.h"

// The register packet forms. A tag is any enumerator or integer naming a register.
constexpr uint32_t groupHeader(uint32_t group, uint32_t mask)
{
    return (mask << 16) | 0x8000u | (group << 4);
}
constexpr uint32_t incrementHeader(uint32_t firstTag, uint32_t count)
{
    return ((count - 1) << 16) | 0x4000u | firstTag;
}
// The hold packet: count values, all for the one register.
constexpr uint32_t holdHeader(uint32_t tag, uint32_t count) { return ((count - 1) << 16) | tag; }

class PacketWriter {
public:
    PacketWriter(GLContextRecord* ctx, uint32_t words)
        : ctx_(ctx),
          cursor_(ctx->dma.dmaWritePointer)
#ifndef NDEBUG
          ,
          end_(ctx->dma.dmaWritePointer + words)
#endif
    {
        (void)words;
    }
    PacketWriter(const PacketWriter&) = delete;
    PacketWriter& operator=(const PacketWriter&) = delete;
    ~PacketWriter()
    {
#ifndef NDEBUG
        if (cursor_ != end_)
            __builtin_trap();  // the words written are not the words reserved
#endif
        ctx_->dma.dmaWritePointer = cursor_;
    }

    void put(uint32_t word)
    {
#ifndef NDEBUG
        if (cursor_ >= end_)
            __builtin_trap();
#endif
        *cursor_++ = word;
    }
    template <typename Tag>
    void put(Tag tag, uint32_t value)
    {
        put(static_cast<uint32_t>(tag));
        put(value);
    }
    void putFloat(float value) { put(std::bit_cast<uint32_t>(value)); }
    void putWords(const uint32_t* words, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            put(words[i]);
    }
    // `count` words taken from client bytes as they lie: each word is the little-endian word of
    // four bytes, which may sit at any alignment.
    void putByteWords(const void* bytes, uint32_t count)
    {
        static_assert(std::endian::native == std::endian::little);
#ifndef NDEBUG
        if (count > static_cast<uint32_t>(end_ - cursor_))
            __builtin_trap();
#endif
        std::memcpy(cursor_, bytes, size_t(count) * sizeof(uint32_t));
        cursor_ += count;
    }
    // Passes over reserved words that the reader is told to ignore, leaving them unwritten.
    void skip(uint32_t count)
    {
#ifndef NDEBUG
        if (count > static_cast<uint32_t>(end_ - cursor_))
            __builtin_trap();
#endif
        cursor_ += count;
    }
    uint32_t* position() const { return cursor_; }

private:
    GLContextRecord* ctx_;
    uint32_t* cursor_;
#ifndef NDEBUG
    uint32_t* end_;
#endif
};

// Reserve through the context's procedures, then write. Each may submit the sub-buffer first;
// the writer always starts at the write pointer as it stands after the reservation.
inline PacketWriter reserveState(GLContextRecord* ctx, uint32_t words)
{
    ctx->dma.dmaReserveState(ctx, words);
    return PacketWriter(ctx, words);
}
inline PacketWriter reserveData(GLContextRecord* ctx, uint32_t words)
{
    ctx->dma.dmaReserveData(ctx, words);
    return PacketWriter(ctx, words);
}
inline PacketWriter reservePair(GLContextRecord* ctx, uint32_t registerWords, uint32_t blockWords)
{
    ctx->dma.dmaReservePair(ctx, registerWords, blockWords);
    return PacketWriter(ctx, registerWords + blockWords);
}

// The in-line reservation: counts the words without lengthening any run (hw/command_buffer.h).
void __ZIRCAReserveDMAInline(GLContextRecord* ctx, uint32_t words);
inline PacketWriter reserveInline(GLContextRecord* ctx, uint32_t words)
{
    __ZIRCAReserveDMAInline(ctx, words);
    return PacketWriter(ctx, words);
}

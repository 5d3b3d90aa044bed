// An address carried in a 32-bit packet word. In the 32-bit builds the word is the address itself.
// In the 64-bit native build an address does not fit, so the word is a token that the simulated
// machine hands out and turns back into the address; both the driver and the machine convert
// through these two functions, never by casting.
#pragma once

#include <cstdint>

#if UINTPTR_MAX == 0xFFFFFFFFu

inline uint32_t addressToWord(const void* address)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

inline void* wordToAddress(uint32_t word)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(word));
}

#elif defined(QUIRNDAL_EXPORTS)

// The native driver library imports the token table from the program that loaded it.
extern "C" uint32_t simAddressToWord(const void* address);
extern "C" void* simWordToAddress(uint32_t word);

inline uint32_t addressToWord(const void* address) { return simAddressToWord(address); }
inline void* wordToAddress(uint32_t word) { return simWordToAddress(word); }

#else

// The program side: one token table per process, exported to the driver library. The functions
// are weak, so every translation unit of the program may carry them and the linker keeps one.
#include <mutex>
#include <unordered_map>
#include <vector>

namespace address_word_detail {
struct TokenTable {
    std::mutex lock;
    std::unordered_map<const void*, uint32_t> tokens;
    std::vector<const void*> addresses{nullptr};
};
inline TokenTable& tokenTable()
{
    static TokenTable* table = new TokenTable;  // never destroyed: threads may convert at exit
    return *table;
}
}  // namespace address_word_detail

// Tokens are small non-zero numbers; 0 stays the null address.
extern "C" inline __attribute__((used, visibility("default"))) uint32_t
simAddressToWord(const void* address)
{
    if (address == nullptr)
        return 0;
    auto& table = address_word_detail::tokenTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.tokens.find(address);
    if (found != table.tokens.end())
        return found->second;
    uint32_t token = static_cast<uint32_t>(table.addresses.size());
    table.addresses.push_back(address);
    table.tokens.emplace(address, token);
    return token;
}

extern "C" inline __attribute__((used, visibility("default"))) void* simWordToAddress(uint32_t word)
{
    auto& table = address_word_detail::tokenTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (word >= table.addresses.size())
        return nullptr;
    return const_cast<void*>(table.addresses[word]);
}

inline uint32_t addressToWord(const void* address) { return simAddressToWord(address); }
inline void* wordToAddress(uint32_t word) { return simWordToAddress(word); }

#endif

// The power tables of the RGBA lighting path, shared through a per-context cache keyed by the
// exponent. A table that nobody holds stays cached while the cache is small, so that switching
// between a few shininess values rebuilds nothing.
#include <array>
#include <cstddef>

#include "context/context.h"
#include "driver/memory.h"
#include "platform/win32_runtime.h"
#include "state/lighting.h"

namespace {

constexpr int32_t cacheGrowth = 6;
constexpr int32_t keptUnheldTables = 32;

uint32_t cacheBytes(int32_t capacity)
{
    return static_cast<uint32_t>(offsetof(SpecularTableCache, entries) +
                                 sizeof(SpecularTableEntry) * static_cast<uint32_t>(capacity));
}

// The insertion index of e; found tells whether the entry there holds e.
int32_t search(const SpecularTableCache* cache, float e, bool* found)
{
    int32_t lo = 0, hi = cache->count;
    *found = false;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        const float x = cache->entries[mid].exponent;
        if (x == e) {
            *found = true;
            return mid;
        }
        if (e < x)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Memory for tables records no GL error: a face or light simply goes without one.
SpecularPowerTable* buildTable(float e)
{
    auto* t = static_cast<SpecularPowerTable*>(__wglAllocZero(sizeof(SpecularPowerTable)));
    if (t == nullptr)
        return nullptr;
    __glFillSpecularTable(t, e);
    t->referenceCount = 1;
    return t;
}

constexpr std::array<float, 256> allOnes()
{
    std::array<float, 256> ones{};
    for (float& v : ones)
        v = 1.0f;
    return ones;
}

constinit const std::array<float, 256> onesTable = allOnes();

}  // namespace

// What a face or light without a table reads: every power 1.0.
constinit const float* const __glPowerTableOfOnes = onesTable.data();

// The float 0.0005 widened: the smallest power a table holds.
void __glFillSpecularTable(SpecularPowerTable* t, float e)
{
    const double smallest = static_cast<double>(0.0005f);
    const double threshold = e == 0.0f ? 0.0 : crtPow(smallest, 1.0 / static_cast<double>(e));
    const double scale = 255.0 / (1.0 - threshold);
    t->threshold = static_cast<float>(threshold);
    t->scale = static_cast<float>(scale);
    t->exponent = e;
    double x = threshold;
    const double step = 1.0 / scale;
    for (float& v : t->values) {
        v = static_cast<float>(crtPow(x, static_cast<double>(e)));
        x += step;
    }
}

void __glCreateSpecularTableCache(GLContextRecord* ctx)
{
    auto* cache = static_cast<SpecularTableCache*>(__wglAllocZero(cacheBytes(1)));
    if (cache != nullptr) {
        cache->count = 0;
        cache->capacity = 1;
    }
    ctx->state.lighting.specularTableCache = cache;
}

SpecularPowerTable* __glAcquireSpecularTable(GLContextRecord* ctx, float e)
{
    SpecularTableCache* cache = ctx->state.lighting.specularTableCache;
    if (cache == nullptr)
        return nullptr;
    bool found = false;
    const int32_t at = search(cache, e, &found);
    if (found && cache->entries[at].table != nullptr) {
        cache->entries[at].table->referenceCount += 1;
        return cache->entries[at].table;
    }
    if (found) {
        // The entry lost its table to a failed allocation: build it again in place.
        cache->entries[at].table = buildTable(e);
        return cache->entries[at].table;
    }
    if (cache->count + 1 > cache->capacity) {
        // The old block stays valid when the heap refuses.
        auto* grown = static_cast<SpecularTableCache*>(
            __glReallocBlock(ctx, cache, cacheBytes(cache->capacity + cacheGrowth)));
        if (grown == nullptr)
            return nullptr;
        cache = grown;
        cache->capacity += cacheGrowth;
        ctx->state.lighting.specularTableCache = cache;
    }
    for (int32_t i = cache->count; i > at; --i)
        cache->entries[i] = cache->entries[i - 1];
    cache->count += 1;
    cache->entries[at].exponent = e;
    cache->entries[at].table = buildTable(e);
    return cache->entries[at].table;
}

void __glReleaseSpecularTable(GLContextRecord* ctx, SpecularPowerTable* table)
{
    if (table == nullptr)
        return;
    table->referenceCount -= 1;
    if (table->referenceCount > 0)
        return;
    SpecularTableCache* cache = ctx->state.lighting.specularTableCache;
    if (cache == nullptr) {
        __wglFree(table);
        return;
    }
    bool found = false;
    const int32_t at = search(cache, table->exponent, &found);
    if (!found || cache->entries[at].table == nullptr)
        return;
    if (cache->entries[at].table->referenceCount > 0 || cache->count < keptUnheldTables)
        return;
    SpecularPowerTable* freed = cache->entries[at].table;
    for (int32_t i = at; i + 1 < cache->count; ++i)
        cache->entries[i] = cache->entries[i + 1];
    cache->count -= 1;
    __wglFree(freed);
}

void __glFreeSpecularTableCache(GLContextRecord* ctx)
{
    SpecularTableCache* cache = ctx->state.lighting.specularTableCache;
    if (cache == nullptr)
        return;
    for (int32_t i = 0; i < cache->count; ++i)
        if (cache->entries[i].table != nullptr)
            __wglFree(cache->entries[i].table);
    __wglFree(cache);
    ctx->state.lighting.specularTableCache = nullptr;
}

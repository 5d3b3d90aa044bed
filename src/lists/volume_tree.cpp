// The volume tree's nodes, carved from page-sized chunks, the rule by which a node takes a vertex
// or a child, and the grouping of one level of nodes under parents.
#include "lists/volume_tree.h"

#include <algorithm>
#include <cstdint>

#include "context/context.h"
#include "driver/memory.h"
#include "lists/list_namespace.h"
#include "platform/win32_kernel.h"

namespace {

void freeChunk(GLContextRecord* ctx, VolumeTree* tree, VolumeChunk* chunk)
{
    if (chunk->older != nullptr)
        chunk->older->newer = chunk->newer;
    if (chunk->newer != nullptr)
        chunk->newer->older = chunk->older;
    if (tree->currentChunk == chunk)
        tree->currentChunk = chunk->older;
    __glFree(ctx, chunk->memory);
    __glFree(ctx, chunk);
}

void releaseNode(GLContextRecord* ctx, VolumeNode* node)
{
    VolumeChunk* chunk = node->chunk;
    if (--chunk->nodeCount == 0)
        freeChunk(ctx, node->tree, chunk);
}

uint32_t countChain(const VolumeNode* node)
{
    uint32_t n = 0;
    for (; node != nullptr; node = node->next[0])
        ++n;
    return n;
}

// The threshold of the next level: at least twice the last one, and never past what the signed
// comparisons of the weights can hold.
uint32_t raisedThreshold(uint32_t threshold, uint32_t factor)
{
    const uint64_t raised = uint64_t{std::max(threshold, 1u)} * std::max(factor, 2u);
    return static_cast<uint32_t>(std::min<uint64_t>(raised, INT32_MAX));
}

// One level of parents over the chain. When a parent cannot be had, the nodes not grouped yet
// follow the last parent made, so that the whole tree stays reachable for its release.
VolumeNode* buildLevel(GLContextRecord* ctx, VolumeNode* first, bool& failed)
{
    VolumeNode* head = nullptr;
    VolumeNode* last = nullptr;
    VolumeNode* n = first;
    float box[6];
    const auto boxOf = [&box](const VolumeNode* node) {
        std::copy(node->boxMin, node->boxMin + 3, box);
        std::copy(node->boxMax, node->boxMax + 3, box + 3);
        return box;
    };
    while (n != nullptr) {
        VolumeNode* parent = __glNewVolumeNode(ctx, first->tree);
        if (parent == nullptr) {
            failed = true;
            if (last != nullptr)
                last->next[0] = n;
            return head;
        }
        parent->child[0] = n;
        // A parent always takes its first child, so that every level shrinks, however heavy a
        // node is against the level's threshold.
        __glAddVolumeChild(parent, boxOf(n), 2, n->weight, 4);
        VolumeNode* taken = n;
        n = n->next[0];
        while (n != nullptr && __glAddVolumeChild(parent, boxOf(n), 2, n->weight, 2) < 2) {
            taken = n;
            n = n->next[0];
        }
        taken->next[0] = nullptr;
        if (last != nullptr)
            last->next[0] = parent;
        else
            head = parent;
        last = parent;
    }
    return head;
}

}  // namespace

bool __glNewVolumeTree(GLContextRecord* ctx, VolumeTree* tree)
{
    SystemInfo system = {};
    GetSystemInfo(&system);
    tree->chunkSize = system.pageSize;
    tree->sentinelChunk = {0, nullptr, 1, nullptr, nullptr};
    tree->currentChunk = &tree->sentinelChunk;
    tree->root = __glNewVolumeNode(ctx, tree);
    return tree->root != nullptr;
}

VolumeNode* __glNewVolumeNode(GLContextRecord* ctx, VolumeTree* tree)
{
    if (tree->currentChunk->free < sizeof(VolumeNode)) {
        auto* chunk = static_cast<VolumeChunk*>(__glAllocZero(ctx, sizeof(VolumeChunk)));
        if (chunk == nullptr)
            return nullptr;
        chunk->older = tree->currentChunk;
        chunk->newer = tree->currentChunk->newer;
        if (chunk->newer != nullptr)
            chunk->newer->older = chunk;
        tree->currentChunk->newer = chunk;
        tree->currentChunk = chunk;
        chunk->memory = static_cast<uint8_t*>(__glAllocZero(ctx, tree->chunkSize));
        if (chunk->memory == nullptr) {
            // A chunk without memory holds no node; it goes again at once.
            chunk->nodeCount = 0;
            freeChunk(ctx, tree, chunk);
            return nullptr;
        }
        chunk->free = tree->chunkSize;
        chunk->nodeCount = 0;
    }
    VolumeChunk* chunk = tree->currentChunk;
    if (chunk->memory == nullptr)
        return nullptr;
    chunk->free -= sizeof(VolumeNode);
    auto* node = reinterpret_cast<VolumeNode*>(chunk->memory + chunk->free);
    ++chunk->nodeCount;
    *node = VolumeNode{};
    node->chunk = chunk;
    node->tree = tree;
    return node;
}

void __glFreeVolumeTree(GLContextRecord* ctx, VolumeNode* node)
{
    // Chains run to thousands of nodes; only the depth of the levels recurses.
    while (node != nullptr) {
        VolumeNode* next = node->next[0];
        __glFreeVolumeTree(ctx, node->child[0]);
        releaseNode(ctx, node);
        node = next;
    }
}

uint32_t __glAddVolumeChild(VolumeNode* node, const float* values, uint32_t kind, uint32_t weight,
                            uint32_t limit)
{
    const VolumeTree* tree = node->tree;
    const int32_t w = static_cast<int32_t>(node->weight + weight);
    uint32_t r = 0;
    if (w > static_cast<int32_t>(tree->upperThreshold))
        r = 3;
    else if (w > static_cast<int32_t>(tree->lowerThreshold))
        r = 2;
    else if (w != 0)
        r = 1;
    if (r >= limit)
        return r;
    if (kind == 1 || kind == 2) {
        const float* low = values;
        const float* high = kind == 1 ? values : values + 3;
        for (int k = 0; k < 3; ++k) {
            if (node->weight == 0) {
                node->boxMin[k] = low[k];
                node->boxMax[k] = high[k];
                continue;
            }
            if (low[k] < node->boxMin[k])
                node->boxMin[k] = low[k];
            if (high[k] > node->boxMax[k])
                node->boxMax[k] = high[k];
        }
    }
    node->weight = static_cast<uint32_t>(w);
    return r;
}

VolumeNode* __glBuildVolumeLevel(GLContextRecord* ctx, VolumeNode* first)
{
    bool failed = false;
    return buildLevel(ctx, first, failed);
}

bool __glBuildVolumeLevels(GLContextRecord* ctx, VolumeTree* tree, VolumeNode* container)
{
    const uint32_t lower = tree->lowerThreshold;
    const uint32_t upper = tree->upperThreshold;
    bool failed = false;
    while (!failed && countChain(container->child[0]) > 1) {
        tree->lowerThreshold = raisedThreshold(tree->lowerThreshold, tree->levelFactor);
        tree->upperThreshold = tree->lowerThreshold;
        if (VolumeNode* parents = buildLevel(ctx, container->child[0], failed))
            container->child[0] = parents;
    }
    tree->lowerThreshold = lower;
    tree->upperThreshold = upper;
    return !failed;
}

void __glFreeListVolumeTree(GLContextRecord* ctx, ListObject* list)
{
    VolumeTree* tree = list->volumeTree;
    __glFreeVolumeTree(ctx, tree->root);
    __glFree(ctx, tree);
    list->volumeTree = nullptr;
}

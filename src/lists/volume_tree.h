// The bounding-volume trees of very large coprocessor lists, and the box test of a list.
//
// A tree copies a list's packet words into runs of a few whole primitives each. Every run is a
// leaf with a box and a weight (the vertices it took); leaves are grouped under parent boxes
// level by level. Drawing walks the tree, skips subtrees whose box lies outside the view volume
// (or, optionally, behind what is already drawn), and sends the runs of the leaves it keeps,
// adjacent runs as one.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct KernelLinkBlock;
struct ListObject;
struct ListPacketSegment;
struct VolumeTree;

// The link pairs a node carries; walks follow the one the drawing context names.
inline constexpr uint32_t volumeLinkVariants = 7;

// One page of nodes. Nodes are carved from its end towards its start; it is released when its
// last node is.
struct VolumeChunk {
    uint32_t free;  // bytes of memory not yet handed out
    uint8_t* memory;
    uint32_t nodeCount;  // nodes carved and not yet freed
    VolumeChunk* older;
    VolumeChunk* newer;
};

struct VolumeNode {
    VolumeChunk* chunk;
    // A leaf: the vertices taken into its box; an inner node: the sum of its children's.
    uint32_t weight;
    // The box of the three position words of the vertex packets, in packet order (z, y, x).
    float boxMin[3];
    float boxMax[3];
    VolumeTree* tree;
    // A leaf's run of whole primitives in one segment; null for other nodes.
    ListPacketSegment* runSegment;
    uint32_t runFirst;
    uint32_t runCount;
    VolumeNode* child[volumeLinkVariants];  // the first node of the group below
    VolumeNode* next[volumeLinkVariants];   // the next node of the same group
};

// What a build fixes; what a draw needs besides (the context, the link pair, the matrix of the
// frustum test and the occlusion answer) belongs to the drawing context.
struct VolumeTree {
    VolumeNode* root;  // its next chain holds one container node per build
    uint32_t chunkSize;
    VolumeChunk sentinelChunk;  // holds no memory and never empties: the oldest chunk
    VolumeChunk* currentChunk;
    uint32_t lowerThreshold;  // raised level by level while levels are built
    uint32_t upperThreshold;
    uint32_t levelFactor;
    uint32_t cullMode;  // 0 off; 1 or 2 on
    uint32_t frustumCull;
    uint32_t occlusionCull;  // triangle trees only
};

// A pending send: a stretch of one segment's words; a null segment means none.
struct VolumeRun {
    ListPacketSegment* segment;
    uint32_t first;
    uint32_t count;
};

// The first record of a list's bounding volume: the top node of its tree.
struct ListOpBoundingVolumeArgs {
    VolumeNode* top;
};

// Initialises a zero-filled tree and makes its root; false when the root cannot be had.
bool __glNewVolumeTree(GLContextRecord* ctx, VolumeTree* tree);
// A zero-initialised node, or null when memory runs out (GL_OUT_OF_MEMORY is recorded).
VolumeNode* __glNewVolumeNode(GLContextRecord* ctx, VolumeTree* tree);
// Frees the node, everything below it and everything after it in its chain.
void __glFreeVolumeTree(GLContextRecord* ctx, VolumeNode* node);
// Takes a point (kind 1: three words) or a box (kind 2: three minimum then three maximum words)
// of the given weight into the node, unless the result reaches the limit: 3 above the upper
// threshold, 2 above the lower one, 1 for any other weight, 0 for none.
uint32_t __glAddVolumeChild(VolumeNode* node, const float* values, uint32_t kind, uint32_t weight,
                            uint32_t limit);
// Groups a chain into parents within the lower threshold; the first node of the parents' chain,
// or null when a node cannot be had.
VolumeNode* __glBuildVolumeLevel(GLContextRecord* ctx, VolumeNode* first);
// Raises the levels under a container until one node is left; false when memory runs out.
bool __glBuildVolumeLevels(GLContextRecord* ctx, VolumeTree* tree, VolumeNode* container);

// Op 254: draws the tree whose top node the record holds.
uint32_t ListExecBoundingVolume(GLContextRecord* ctx, uint8_t* args);
void __glDrawVolumeTree(GLContextRecord* ctx, VolumeNode* node, uint32_t cull, VolumeRun* run);
void __ZIRCAReplayVolumeNode(GLContextRecord* ctx, VolumeRun* run);
// 0 inside the view volume, 1 crossing it, 2 outside.
uint32_t __glCullVolumeFrustum(GLContextRecord* ctx, const VolumeNode* node);
// 1 visible or not tested, 2 hidden.
uint32_t __ZIRCATestVolumeOcclusion(GLContextRecord* ctx, const VolumeNode* node);
// The context's two submit procedures while an occlusion test runs.
int32_t __ZIRCAOcclusionSubmit(GLContextRecord* ctx, KernelLinkBlock* link);
int32_t __ZIRCAOcclusionSubmitAlt(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t, uint32_t);

// Non-zero when the list lies wholly outside the view and is to be skipped.
uint32_t __ZIRCAOrbexCullListBox(GLContextRecord* ctx, ListObject* list);
// Non-zero when all eight corners lie outside one common plane; the or of their clip codes goes
// to orCode.
uint32_t __ZIRCAOrbexClipListBox(GLContextRecord* ctx, const float (*corners)[3], uint32_t* results,
                                 uint32_t* orCode, uint32_t allCorners);
// The on-screen length, in pixels, of the longest of three offsets from a point.
float __ZIRCAOrbexProjectBoxPoint(GLContextRecord* ctx, const float* p, float a, float b, float c);

// Frees the list's tree with every node and the tree record.
void __glFreeListVolumeTree(GLContextRecord* ctx, ListObject* list);

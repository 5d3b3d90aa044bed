// Context fields of the host vertex pipeline.
#pragma once

#include <cstdint>

#include "context/vertex_record.h"

struct GLContextRecord;
struct BufferDescriptor;
struct TextureObject;

// One client array as the pointer calls leave it.
struct ClientArray {
    const void* pointer;  // element 0 in client memory
    int32_t size;         // components per element, where the array has a size
    uint32_t type;        // GL data type of the components
    int32_t stride;       // as given; 0 is tightly packed
    int32_t count;        // element count of the EXT pointer forms, kept for the queries
};

// The client arrays, in the order of their enable bytes, their procedure slots and strides.
enum ClientArrayKind : int32_t {
    ArrayVertex = 0,
    ArrayNormal = 1,
    ArrayFacetNormal = 2,
    ArrayColor = 3,
    ArrayIndex = 4,
    ArrayTexCoord0 = 5,
    ArrayTexCoord1 = 6,
    ArrayEdgeFlag = 7,
    ClientArrayKinds = 8,
};

// The client vertex-array state as the client attribute stack saves it.
struct ClientArrayBlock {
    ClientArray vertexArray;
    ClientArray normalArray;
    ClientArray facetNormalArray;
    ClientArray colorArray;
    ClientArray indexArray;
    ClientArray texCoordArrays[2];
    ClientArray edgeFlagArray;
    uint32_t clientActiveTexture;  // GL_TEXTURE0_ARB + n
    int32_t clientActiveUnit;      // n
};

// (texture, element): the immediate entry point that takes one element of an array's size and
// type; texture is GL_TEXTURE0_ARB + n for the texture-coordinate arrays and unused elsewhere.
using ArrayElementProc = void (*)(uint32_t texture, const void* element);
// (context, first record, stride, start, n, index type, index list, texture unit): n records from
// the first on take elements of one array; with an index list the k-th record takes element
// indices[k]. Only the texture-coordinate members read the unit.
using ArrayFetchProc = void (*)(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                                const void* start, int32_t n, uint32_t indexType,
                                const void* indices, int32_t unit);
// The same over two arrays read in one pass: the first array's stride and start, then the
// vertex array's.
using PairFetchProc = void (*)(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                               const void* start, int32_t vertexStride, const void* vertexStart,
                               int32_t n, uint32_t indexType, const void* indices);

// The fetchers that serve the commonest layouts in one pass; null when the formats do not fit.
struct CombinedFetchers {
    PairFetchProc normalVertex;
    ArrayFetchProc vertexCurrentNormal;
    PairFetchProc colorVertex;
    ArrayFetchProc vertexCurrentColor;
};

// (context, coordinates): store or transform one vertex of 2, 3 or 4 coordinates.
using VertexProc = void (*)(GLContextRecord* ctx, const float* coords);
// (context, count): the current attributes into count records from firstNewVertex on.
using VertexFillProc = void (*)(GLContextRecord* ctx, int32_t count);
// (context, full): full is 1 when the buffer filled up with the primitive continuing.
using BatchFlushProc = void (*)(GLContextRecord* ctx, int32_t full);
// A stage that returns -1 when every primitive lies outside, else primitivesLeft.
using BatchCountProc = int32_t (*)(GLContextRecord* ctx);
using BatchRenderProc = void (*)(GLContextRecord* ctx);

// Records in the vertex buffer; a store procedure flushes when it finds batchFlushCount filled.
inline constexpr int32_t vertexBufferRecords = 39;
inline constexpr int32_t batchFlushCount = 36;
inline constexpr int32_t batchDescriptorCount = 38;
// Merged line strips, line loops and polygons of one batch; one entry more closes the list.
inline constexpr int32_t maxSubPrimitives = 17;
// The modes that have a descriptor template: triangles, strips, fans, quads and quad strips.
inline constexpr int32_t descriptorTemplateCount = 5;

// One segment of a line batch.
struct LineDescriptor {
    VertexRecord* a;
    VertexRecord* b;
    uint32_t clipOr;   // 0: wholly inside
    uint32_t clipAnd;  // non-zero: outside one plane; renderers skip the segment
};

// (context, new record, a, b, t): each attribute of the member as b + t (a - b).
using ClipInterpProc = void (*)(GLContextRecord* ctx, VertexRecord* out, const VertexRecord* a,
                                const VertexRecord* b, float t);
// The standard path's ring of vertex records.
inline constexpr int32_t stdRingRecords = 100;
// Two new records for each of the six view planes and the six user planes.
inline constexpr int32_t clipVertexPoolRecords = 24;

// The three fast-path flags of the chip types with the shared core.
enum FastPath : int32_t {
    FastSimplePoints = 0,
    FastSimpleLines = 1,
    FastSmoothFill = 2,
};

struct PipelineFields {
    uint8_t insideBeginEnd;  // between glBegin and glEnd
    uint8_t batchOpen;       // primitives wait in the vertex buffer
    uint32_t modeWord;       // the state as validation sees it
    uint32_t validModeWord;  // the mode word the chip state was last brought in line with

    // ---- Client vertex arrays ----
    ClientArrayBlock arrays;
    ClientArray* clientTexCoordArray;  // the entry of the client-active unit
    // Derived by the pointer calls: the effective stride (the element size when the stride given
    // is 0), the element procedure and the batch fetcher of each array; null until its first
    // pointer call, and an array without them takes no part in drawing.
    int32_t arrayStrides[ClientArrayKinds];
    ArrayElementProc arrayElementProcs[ClientArrayKinds];
    ArrayFetchProc arrayFetchers[ClientArrayKinds];
    CombinedFetchers combinedFetchers;
    // What the last glInterleavedArrays received; its fetcher serves a draw while
    // interleavedFetchValid is 1, which every pointer and enable call clears.
    const void* interleavedPointer;
    uint32_t interleavedFormat;
    int32_t interleavedNaturalStride;  // the element size of the format
    int32_t interleavedGivenStride;    // as given
    int32_t interleavedStride;         // effective
    int32_t interleavedUnit;           // the client-active unit the texture part went to
    ArrayFetchProc interleavedFetcher;
    uint8_t interleavedFetchValid;

    // The current attributes the vertex procedures copy (the colour and index are in the state).
    float currentNormal[3];
    float currentFacetNormal[4];  // the fourth word is never written
    float currentTexCoord[2][4];
    float* texCoordSetPtr;    // the entry glTexCoord writes
    uint8_t currentEdgeFlag;  // the copy glGet returns
    uint8_t vertexEdgeFlag;   // the copy the vertex procedures read

    // The vertex buffer.
    // The records the stages work on: the buffer's first record, or while a merged driver runs
    // one sub-primitive, that sub-primitive's first record.
    VertexRecord* vertexBuffer;
    VertexRecord* vertexBufferStart;  // 39 records on a 16-byte boundary
    void* vertexBufferBlock;          // the block as allocated, for the release
    VertexRecord* carryRecords;       // record 34: the first of the two a strip carries over
    VertexRecord* vertexWritePointer;
    int32_t vertexCount;
    int32_t firstNewVertex;     // records below it were carried over from the last batch
    uint32_t vertexSizeBits;    // 1, 2, 4 for the 2-, 3-, 4-coordinate vertices of the batch
    VertexProc storeProcs[3];   // of the current vertex format, for 2, 3, 4 coordinates
    VertexProc vertexProcs[3];  // what glVertex calls
    uint32_t vertexFormat;      // 0..31: C 1, N 2, F 4, T0 8, T1 16

    // Flags the vertex-procedure selection derives.
    uint8_t texturingOn;
    uint8_t lightingOn;
    uint8_t colorMaterialOn;
    uint8_t lightTwoSided;
    uint8_t polygonOffsetOn;
    uint8_t batchNeedsLod;
    uint8_t fastPathFlags[3];      // FastPath
    uint8_t sphereMapNeedsNormal;  // an enabled unit generates s or t with GL_SPHERE_MAP
    uint8_t polygonModeNotFill;    // written at each re-pick

    // The batch.
    uint32_t batchMode;           // GL mode 0..9 of the open batch
    uint8_t batchFull;            // argument of the running flush
    uint8_t batchVerticesActive;  // the store procedures are installed
    uint8_t batchColourChanged;   // a colour was stored while the batch was filled
    uint8_t batchColoursVary;
    uint8_t batchPathAllowed;  // 0: glBegin takes the standard path
    uint8_t batchUnclipped;    // no vertex lies outside any plane
    uint8_t templatesAllowed;  // unclipped batches may use the descriptor templates
    int32_t subPrimitiveStarts[maxSubPrimitives + 1];
    int32_t subPrimitiveCount;  // 1 when nothing is merged
    int32_t primitiveCount;
    int32_t primitivesLeft;
    uint32_t v3kxPrimitiveKind;
    PrimitiveDescriptor* primitiveDescriptors;  // the general array or a template
    PrimitiveDescriptor* generalDescriptors;
    PrimitiveDescriptor* descriptorTemplates[descriptorTemplateCount];
    TriangleSetup* triangleSetups;
    int32_t textureBiasS[2];
    int32_t textureBiasT[2];

    BatchFlushProc batchFlushProc;
    BatchCountProc setupStageProc;  // the descriptor set-up of the batch's mode
    BatchRenderProc triangleRenderProc;
    BatchRenderProc lineRenderProc;
    BatchRenderProc pointRenderProc;
    // The stage picker's triangle render procedure; a begin procedure whose mode has neither a
    // fast path nor a set-up-engine renderer puts it back.
    BatchRenderProc pickedTriangleRenderProc;

    // ---- Validation and the pickers ----
    // Renderer flags the state-change procedures derive.
    uint8_t textureReplacesColour;  // the texture alone decides the fragment colour
    uint8_t simpleSmoothLines;      // smooth lines the simple host routine can draw
    uint8_t flatUsesColourUnit;     // flat primitives take their colour through register 0xFD
    uint8_t hostLinePath;           // set-up engine lines go through the host segment renderers
    uint8_t hostTexturedTriangles;  // textured triangles need a level of detail per triangle
    uint8_t fastFillMode;           // 8 in the plainest flat state, else 0
    uint32_t primitiveCommandBits;  // added to primitive start commands
    // Chip type 7's line texture: the 2D name bound before it was switched in.
    uint32_t savedLineTextureName;
    uint32_t coreClockMode;  // 1, 2, or 0xFFFF once the switch is frozen

    // What the pickers choose besides procedures.
    BufferDescriptor* drawBase;      // the colour buffer drawing uses
    BufferDescriptor* readBase;      // the colour buffer reading uses
    uint32_t vertexNeeds;            // what every standard-path vertex must have computed
    uint32_t colorVertexNeeds;       // the colours it needs on top, 0 when flat
    uint8_t textureFilterSplit;      // the texture filters need the split triangle set-ups
    uint8_t downloadPending[2];      // a download waits; the second byte for mipmapped textures
    TextureObject* pendingTexture;   // whose download waits
    TextureObject* textureInUse;     // the active unit's texture, null when it has none
    uint32_t targetInUse;            // its target, 0 when none
    uint32_t lastTextureComponents;  // chip type 6: the level-0 component count sent last
    // The pixel transfers change nothing: colour, index, depth, stencil.
    uint8_t colorTransferIdentity;
    uint8_t indexTransferIdentity;
    uint8_t depthTransferIdentity;
    uint8_t stencilTransferIdentity;
    uint8_t packedLineFastPathOk;
    uint8_t packedLitStripFastPathOk;
    uint8_t unclippedSkipAllowed;     // unclipped set-up engine batches skip assembly and culling
    uint8_t clampLitColours;          // the lighting procedures clamp lit components to 1.0
    uint8_t alphaNeeded;              // some fragment operation reads alpha
    uint32_t localReadControlShadow;  // newer core: register 0x6B2 before it is complemented

    // ---- The batch pipeline's stages ----
    uint8_t batchSkipSetup;         // unclipped and unclippedSkipAllowed: no assembly, no culling
    uint8_t listBoxInside;          // a display list's box is wholly inside, or wholly outside
    uint32_t listBoxClipCodes;      // the AND << 16 | OR word of that box test
    uint8_t compositeIsAffine;      // the composite keeps w at 1
    uint8_t clippedTriangleFacing;  // the facing of the triangle handed to the clipper
    VertexRecord* provokingVertex;  // the provoking record of the triangle handed to the clipper
    // The raw blocks behind the context's 16-byte-aligned scratch, for the release.
    void* alignedBlocks[24];
    int32_t alignedBlockCount;
    // The SSE copies of the lights, the material products and the materials (front, back), held
    // here for the lighting records that read them.
    float* sseLightBlocks[16];
    float* sseMaterialProductBlocks[2];
    float* sseMaterialBlocks[2];

    // ---- The polygon and line clipper ----
    // New vertices of one clipped polygon or line: two for each plane it may cross.
    VertexRecord clipVertexPool[clipVertexPoolRecords];
    VertexRecord* clipVertexPoolNext;
    ClipInterpProc clipInterpProcs[2];  // lines, polygons
    // The top and bottom record of the last triangle the host set-ups set up, whose long edge the
    // next triangle may reuse; cleared wherever records are refilled at the same addresses.
    VertexRecord* setupReusePair[2];

    // ---- The line pipeline ----
    // A line batch's segments; a merged strip or loop works on its own stretch of the array.
    LineDescriptor lineDescriptorArray[batchDescriptorCount];
    LineDescriptor* lineDescriptors;
    uint32_t lineLoopFlags;  // 1: the loop's first vertex is in this batch; 2: it ends here
    uint8_t lineUnclippedSkipAllowed;  // an unclipped line batch skips set-up and lighting marks
    uint32_t lineStippleBit;           // the host stipple pattern bit, 0 at a primitive start
    uint32_t lineStippleRepeat;        // the host stipple repeat counter
    // The standard path's ring of records, the record the next vertex goes into and the one before.
    VertexRecord stdRing[stdRingRecords];
    VertexRecord* stdRingCurrent;
    VertexRecord* stdPrevious;
    // The two records before stdPrevious that strips and quad strips still use.
    VertexRecord* stdOlder;
    VertexRecord* stdOldest;

    // The current raster position; its colour pointer always names its own front colour.
    VertexRecord rasterVertex;
    uint8_t rasterPositionValid;
    // The vertex-array draw calls take the per-element road.
    uint8_t sampleVertexArrays;
};

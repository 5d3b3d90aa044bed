// Re-forms a stream of triangles (given as separate triangles, strips or fans) into strips and
// fans wherever consecutive triangles share an edge with consistent winding, and separate
// triangles elsewhere. Degenerate triangles and a triangle that repeats the one before it are
// dropped. Vertices are opaque word arrays compared word by word; the stripper holds them by
// reference until asked to copy them into its own storage.
#pragma once

#include <cstdint>

struct StripperTriangle {
    const uint32_t* v[3];  // the vertices in input winding order
    uint32_t shared;       // 2 when joined to the triangle before it in the queue, else 0
    int32_t e0, e1;        // indices here of the two shared vertices, e1 = (e0 + 1) mod 3
    int32_t p0, p1;        // indices of the same vertices in the previous triangle
};

struct TriangleStripper {
    uint32_t vertexWords;  // words per vertex, at most 32
    uint32_t mode;         // current input primitive: 3 triangles, 4 fan, 5 strip, 2 none
    uint32_t state;        // current output primitive: 2 none, 3 triangles, 4 fan, 5 strip
    uint32_t triangleCount;
    uint32_t vertexCount;  // vertices held by the triangle being filled
    uint32_t pending;      // complete triangles queued, 0 to 4
    uint32_t toEmit;       // vertices of the first queued triangle still to hand out
    uint32_t changed;      // a Begin or an End is due
    uint32_t cursor;       // index in the first triangle of the next vertex to hand out
    uint32_t parity;
    StripperTriangle records[5];
    StripperTriangle* slots[5];  // the records in queue order
    uint32_t storage[15][32];    // cell 3i + j: vertex j of queue position i
};

constexpr uint32_t stripperMaxVertexWords = 32;

void __glStripperInit(TriangleStripper* s, uint32_t vertexWords);
void __glStripperSetMode(TriangleStripper* s, uint32_t mode);
void __glStripperEndPrimitive(TriangleStripper* s);
// 1 when the vertex was taken, 0 when four triangles are pending: step the output and offer the
// vertex again.
uint32_t __glStripperAddVertex(TriangleStripper* s, const uint32_t* vertex);
// Copies the held vertices into the stripper, so the caller may reuse their memory.
void __glStripperRelocate(TriangleStripper* s);
// 0: a vertex is handed out through out; 1: nothing due; 2: end the output primitive; 3, 4, 5:
// begin an output primitive of separate triangles, a fan or a strip.
uint32_t __glStripperStep(TriangleStripper* s, const uint32_t** out);

// The steps behind __glStripperStep.
uint32_t __glStripperEmit(TriangleStripper* s, const uint32_t** out);
void __glStripperDecide(TriangleStripper* s, uint32_t c, int32_t w, int32_t r);
int32_t __glStripperStripChain(TriangleStripper* s, uint32_t k);
int32_t __glStripperLooseStripChain(TriangleStripper* s, uint32_t k);
int32_t __glStripperFanChain(TriangleStripper* s, uint32_t k);

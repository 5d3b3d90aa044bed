// Packed list vertices: the records a display list keeps for a glBegin/glEnd pair whose body is a
// uniform run of vertex calls, and what runs them. In GL_RENDER the run fills the vertex buffer
// straight from the packed floats and goes through the batch pipeline as the replaced calls
// would; elsewhere the calls are replayed. Line strips and loops, and lit triangle strips, have
// direct paths that write set-up engine packets without vertex records while the list's box is
// known to be inside the view.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The op codes of the packed records, and the floats of one vertex in each.
namespace PackedOp {
inline constexpr uint32_t V3F = 201;
inline constexpr uint32_t C3F_V3F = 202;
inline constexpr uint32_t C3F_N3F_V3F = 203;
inline constexpr uint32_t N3F_V3F = 204;
inline constexpr uint32_t N3F_C3F_V3F = 205;
inline constexpr uint32_t T2F_N3F_V3F = 206;
}  // namespace PackedOp

// A packed record as its arguments lie after the op code: the mode, the vertex count, the
// vertices' floats, then a flag word (0) and a spare word.
struct ListOpPackedVertices {
    uint32_t mode;
    uint32_t count;
    const float* vertices;
};

// The floats of one vertex of an op, and the argument bytes of a record of n vertices.
uint32_t __glPackedFloatsPerVertex(uint32_t op);
inline uint32_t __glPackedArgumentBytes(uint32_t op, uint32_t n)
{
    return 16 + 4 * __glPackedFloatsPerVertex(op) * n;
}
// Writes the arguments of a record at args (the list packer's side); returns the bytes written.
uint32_t __glWritePackedRecord(uint8_t* args, uint32_t op, uint32_t mode, uint32_t n,
                               const float* vertices);

// The handlers of the six ops, the same in the three op tables: (context, the record's first
// argument word); they return the argument bytes.
uint32_t ListExecPackedV3F(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPackedC3FV3F(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPackedC3FN3FV3F(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPackedN3FV3F(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPackedN3FC3FV3F(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPackedT2FN3FV3F(GLContextRecord* ctx, uint8_t* args);

// (context, n, cursor, records left after this chunk): fills n records from firstNewVertex on and
// steps the cursor over n packed vertices.
using PackedFetchProc = void (*)(GLContextRecord* ctx, int32_t n, const float** cursor,
                                 int32_t left);
void __glFetchPackedV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);
void __glFetchPackedC3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);
void __glFetchPackedC3FN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);
void __glFetchPackedN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);
void __glFetchPackedN3FC3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);
void __glFetchPackedT2FN3FV3F(GLContextRecord* ctx, int32_t n, const float** cursor, int32_t left);

// Draws a run through the vertex buffer: the current attributes of the vertex format bits in the
// mask fill what the run does not carry.
void __glRunPackedVertices(GLContextRecord* ctx, const ListOpPackedVertices* record,
                           uint32_t attributeMask, PackedFetchProc fetch);

// The direct paths: 1 when the run is done (drawn, or skipped as wholly outside), 0 when the
// vertex buffer must draw it. The lit strips always finish the run.
int32_t __ZIRCAVindoDrawPackedLines(GLContextRecord* ctx, const float* vertices, int32_t n,
                                    uint32_t mode);
int32_t __ZIRCAVindoDrawPackedLines_SSE(GLContextRecord* ctx, const float* vertices, int32_t n,
                                        uint32_t mode);
int32_t __ZIRCAVindoDrawPackedLinesAA(GLContextRecord* ctx, const float* vertices, int32_t n,
                                      uint32_t mode);
int32_t __ZIRCAVindoDrawPackedLitStrip(GLContextRecord* ctx, const float* vertices, int32_t n);
int32_t __ZIRCAVindoDrawPackedLitStrip8(GLContextRecord* ctx, const float* vertices, int32_t n);
int32_t __ZIRCAVindoDrawPackedLitStrip_SSE(GLContextRecord* ctx, const float* vertices, int32_t n);

// The records of the host vertex pipeline that many parts share: one vertex from the moment it
// is given until its primitive is drawn, one assembled triangle, and the per-triangle set-up
// values. Data only.
#pragma once

#include <cstdint>

#include "context/procs.h"

// Fields come in groups of four words; with the buffer on a 16-byte boundary the transforms load
// each group of consecutive records with aligned loads.
struct alignas(16) VertexRecord {
    float object[4];       // x, y, z, w; 2-coordinate vertices z = 0, w = 1; 3-coordinate w = 1
    float window[3];       // with has bit 0x40
    float invW;            // 1 / clip w, with has bit 0x40
    float frontColor[4];   // RGBA, or the index in the first word; lit in place (has bit 0x01)
    float normal[4];       // nx, ny, nz; the eye normal and its plane term with has bit 0x08
    float facetNormal[4];  // the fourth word is carried along and never read
    float texCoord[2][4];  // s, t, r, q per texture unit
    float eye[4];          // with has bit 0x10
    float* color;          // the colour renderers draw: frontColor, or backColor for a back face
    uint32_t clipCode;     // view-volume bits 0x01..0x20, user plane k 0x40 << k
    uint32_t has;          // values present (VertexHas)
    uint32_t needs;        // values the rest of the pipeline needs, same bits
    float backColor[4];    // with has bit 0x02
    float clip[4];         // with has bit 0x80
    ValidateVertexProc validate;
    int32_t windowXFixed;  // 16.16
    int32_t windowYFixed;  // 16.16
    float fog;
    uint32_t edgeFlag;  // the byte given to glEdgeFlag; the edge that starts here
};
static_assert(sizeof(void*) != 4 || sizeof(VertexRecord) == 208, "thirteen groups of four words");

// Bits of VertexRecord::has and needs.
namespace VertexHas {
inline constexpr uint32_t FrontColor = 0x01;
inline constexpr uint32_t BackColor = 0x02;
inline constexpr uint32_t TexCoords = 0x04;
inline constexpr uint32_t EyeNormal = 0x08;
inline constexpr uint32_t Eye = 0x10;
inline constexpr uint32_t Fog = 0x20;
inline constexpr uint32_t Window = 0x40;
inline constexpr uint32_t Clip = 0x80;
}  // namespace VertexHas

// One assembled triangle of a batch.
struct PrimitiveDescriptor {
    VertexRecord* a;
    VertexRecord* b;
    VertexRecord* c;
    VertexRecord* provoking;   // whose colour a flat triangle takes
    uint32_t clipOr;           // 0: wholly inside
    uint8_t clipAnd;           // non-zero: outside one plane, or culled; renderers skip it
    uint8_t facing;            // 1 front, 0 back
    uint8_t sortPositions[3];  // where a, b, c went in the sort by y (0 top)
    uint8_t edgeFlags[3];      // edges a-b, b-c, c-a, while a polygon mode is not GL_FILL
};

// The set-up values of one triangle, its vertices V0..V2 sorted by window y, V0 at the top.
struct TriangleSetup {
    float dx02, dx12, dy02, dy12;
    float area2;  // twice the signed area
    int32_t scanlines;
    uint8_t sharesLongEdge;  // V0 and V2 are those of the previous accepted triangle
    uint8_t orientation;     // 1 when area2 > 0
    uint32_t lod0, lod1;     // level of detail per texture unit
    uint32_t lodFlags;       // bit n: lodn is to be sent
};

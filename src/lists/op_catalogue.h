// The op records of a display list: every op number, the layout of its arguments and the size a
// handler returns for them. Writers and handlers of every path take their numbers and sizes from
// here, so that they cannot disagree on where the next record starts.
#pragma once

#include <cstdint>
#include <array>

namespace ListOp {
enum : uint32_t {
    CallList = 0,
    CallLists,
    ListBase,
    Begin,
    Bitmap,
    Color3b,
    Color3d,  // never written: the double colours are stored as floats
    Color3f,
    Color3i,
    Color3s,
    Color3ub,
    Color3ui,
    Color3us,
    Color4b,
    Color4d,  // never written
    Color4f,
    Color4i,
    Color4s,
    Color4ub,
    Color4ui,
    Color4us,
    EdgeFlag,
    End,
    Indexd,
    Indexf,
    Indexi,
    Indexs,
    Indexub,
    Normal3b,
    Normal3d,  // never written
    Normal3f,
    Normal3i,
    Normal3s,
    RasterPos2d,
    RasterPos2f,
    RasterPos2i,
    RasterPos2s,
    RasterPos3d,
    RasterPos3f,
    RasterPos3i,
    RasterPos3s,
    RasterPos4d,
    RasterPos4f,
    RasterPos4i,
    RasterPos4s,
    Rectd,
    Rectf,
    Recti,
    Rects,
    TexCoord1d,
    TexCoord1f,
    TexCoord1i,
    TexCoord1s,
    TexCoord2d,
    TexCoord2f,
    TexCoord2i,
    TexCoord2s,
    TexCoord3d,
    TexCoord3f,
    TexCoord3i,
    TexCoord3s,
    TexCoord4d,
    TexCoord4f,
    TexCoord4i,
    TexCoord4s,
    Vertex2d,  // never written: the double vertices are stored as floats
    Vertex2f,
    Vertex2i,
    Vertex2s,
    Vertex3d,  // never written
    Vertex3f,
    Vertex3i,
    Vertex3s,
    Vertex4d,  // never written
    Vertex4f,
    Vertex4i,
    Vertex4s,
    ClipPlane,
    ColorMaterial,
    CullFace,
    Fogf,
    Fogfv,
    Fogi,
    Fogiv,
    FrontFace,
    Hint,
    Lightf,
    Lightfv,
    Lighti,
    Lightiv,
    LightModelf,
    LightModelfv,
    LightModeli,
    LightModeliv,
    LineStipple,
    LineWidth,
    Materialf,
    Materialfv,
    Materiali,
    Materialiv,
    PointSize,
    PolygonMode,
    PolygonStipple,
    Scissor,
    ShadeModel,
    TexParameterf,
    TexParameterfv,
    TexParameteri,
    TexParameteriv,
    TexImage1D,
    TexImage2D,
    TexEnvf,
    TexEnvfv,
    TexEnvi,
    TexEnviv,
    TexGend,
    TexGendv,
    TexGenf,
    TexGenfv,
    TexGeni,
    TexGeniv,
    InitNames,
    LoadName,
    PassThrough,
    PopName,
    PushName,
    DrawBuffer,
    Clear,
    ClearAccum,
    ClearIndex,
    ClearColor,
    ClearStencil,
    ClearDepth,
    StencilMask,
    ColorMask,
    DepthMask,
    IndexMask,
    Accum,
    Disable,
    Enable,
    PopAttrib,
    PushAttrib,
    Map1d,
    Map1f,
    Map2d,
    Map2f,
    MapGrid1d,
    MapGrid1f,
    MapGrid2d,
    MapGrid2f,
    EvalCoord1d,
    EvalCoord1f,
    EvalCoord2d,
    EvalCoord2f,
    EvalMesh1,
    EvalPoint1,
    EvalMesh2,
    EvalPoint2,
    AlphaFunc,
    BlendFunc,
    LogicOp,
    StencilFunc,
    StencilOp,
    DepthFunc,
    PixelZoom,
    PixelTransferf,
    PixelTransferi,
    PixelMapfv,
    PixelMapuiv,
    PixelMapusv,
    ReadBuffer,
    CopyPixels,
    DrawPixels,
    DepthRange,
    Frustum,
    LoadIdentity,
    LoadMatrixf,  // also the folded float matrix commands
    LoadMatrixd,
    MatrixMode,
    MultMatrixf,  // also the folded float matrix commands
    MultMatrixd,
    Ortho,
    PopMatrix,
    PushMatrix,
    Rotated,
    Rotatef,  // never written: folded into a float matrix record
    Scaled,
    Scalef,  // never written
    Translated,
    Translatef,  // never written
    Viewport,
    PolygonOffset,
    ArrayElement,
    DrawArrays,
    DrawElements,
    ColorTableEXT,
    ColorSubTableEXT,
    BindTexture,
    PrioritizeTextures,
    RecordedError,  // one GL error code, raised when the list runs
    Pad,            // no arguments: puts the doubles of the next record on 8 bytes
    PackedV3F,      // a glBegin/glEnd run of bare float vertices
    PackedC3FV3F,
    PackedC3FN3FV3F,
    PackedN3FV3F,
    PackedN3FC3FV3F,
    PackedT2FN3FV3F,
    BoundingBox,
    TexSubImage1D,
    TexSubImage2D,
    CopyTexSubImage1D,
    CopyTexSubImage2D,
    CopyTexImage1D,
    CopyTexImage2D,
    Skip44,  // never written
    SelectTextureSGIS,
    SelectTextureCoordSetSGIS,
    MultiTexCoord1sSGIS,
    MultiTexCoord2sSGIS,
    MultiTexCoord3sSGIS,
    MultiTexCoord4sSGIS,
    MultiTexCoord1iSGIS,
    MultiTexCoord2iSGIS,
    MultiTexCoord3iSGIS,
    MultiTexCoord4iSGIS,
    MultiTexCoord1fSGIS,
    MultiTexCoord2fSGIS,
    MultiTexCoord3fSGIS,
    MultiTexCoord4fSGIS,
    MultiTexCoord1dSGIS,
    MultiTexCoord2dSGIS,
    MultiTexCoord3dSGIS,
    MultiTexCoord4dSGIS,
    ActiveTextureARB,
    ClientActiveTextureARB,
    MultiTexCoord1sARB,
    MultiTexCoord2sARB,
    MultiTexCoord3sARB,
    MultiTexCoord4sARB,
    MultiTexCoord1iARB,
    MultiTexCoord2iARB,
    MultiTexCoord3iARB,
    MultiTexCoord4iARB,
    MultiTexCoord1fARB,
    MultiTexCoord2fARB,
    MultiTexCoord3fARB,
    MultiTexCoord4fARB,
    MultiTexCoord1dARB,
    MultiTexCoord2dARB,
    MultiTexCoord3dARB,
    MultiTexCoord4dARB,
    PacketRun,       // recorded coprocessor packet words
    EndOfList,       // ends the walk of a coprocessor list's main part
    AlternateHead,   // the first record of a coprocessor list
    BoundingVolume,  // the bounding-volume tree of a coprocessor list
    FacetNormal3b,
    FacetNormal3s,
    FacetNormal3i,
    FacetNormal3f,
    FacetNormal3d,
    Count
};
}  // namespace ListOp

static_assert(ListOp::ClipPlane == 77 && ListOp::Scissor == 103 && ListOp::InitNames == 121);
static_assert(ListOp::Map1d == 142 && ListOp::AlphaFunc == 158 && ListOp::DepthRange == 173);
static_assert(ListOp::RecordedError == 199 && ListOp::BoundingBox == 207);
static_assert(ListOp::SelectTextureSGIS == 215 && ListOp::ActiveTextureARB == 233);
static_assert(ListOp::PacketRun == 251 && ListOp::FacetNormal3b == 255 && ListOp::Count == 260);

// How the argument bytes of an op follow from its record.
enum class ListArgSize : uint8_t {
    Fixed,              // always the row's bytes
    FogCount,           // the row's bytes, then the values of the pname in word 0
    LightCount,         // the row's bytes, then the values of the pname in word 1
    LightModelCount,    // as FogCount
    MaterialCount,      // as LightCount
    TexParameterCount,  // as LightCount
    TexEnvCount,        // as LightCount
    TexGenCount,        // as LightCount
    TexGenDoubleCount,  // as LightCount, 8 bytes a value
    CallListNames,      // 8, then n names of the type's width, padded to a word
    PixelMapWords,      // 8, then the size in word 1 times 4 bytes
    PixelMapShorts,     // 8, then the size in word 1 times 2 bytes, padded to a word
    Priorities,         // 4, then n names and n priorities
    PackedVertices,     // 16, then n vertices of the row's floats (n in word 1)
    EndOfList,          // ends the walk
    Owned,              // images, maps, tables and arrays: their handlers size them
};

struct ListOpRow {
    uint16_t bytes;        // the argument bytes, or the fixed part of a sized record
    ListArgSize size;      // how the rest follows
    uint8_t aligned;       // 1: a pad goes first when the write pointer is 8-aligned
    uint8_t vertexFloats;  // floats of one packed vertex (ops 201 to 206)
};

namespace ListOpRows {

constexpr ListOpRow F(uint16_t bytes) { return {bytes, ListArgSize::Fixed, 0, 0}; }
// A record whose doubles lie on 8 bytes.
constexpr ListOpRow A(uint16_t bytes) { return {bytes, ListArgSize::Fixed, 1, 0}; }
constexpr ListOpRow Sized(uint16_t bytes, ListArgSize size, uint8_t aligned = 0)
{
    return {bytes, size, aligned, 0};
}
constexpr ListOpRow Packed(uint8_t floats) { return {16, ListArgSize::PackedVertices, 0, floats}; }
constexpr ListOpRow Own(uint16_t fixedPart) { return {fixedPart, ListArgSize::Owned, 0, 0}; }

// Four plain rows for the d, f, i, s forms of one command with n components.
#define QUIRNDAL_DFIS(n, shortBytes) A(8 * (n)), F(4 * (n)), F(4 * (n)), F(shortBytes)
}  // namespace ListOpRows

// The row of every op, indexed by op number.
// clang-format off
inline constexpr std::array<ListOpRow, ListOp::Count> listOpCatalogue = [] {
    using namespace ListOpRows;
    using enum ListArgSize;
    return std::array<ListOpRow, ListOp::Count>{{
    F(4), Sized(8, CallListNames), F(4), F(4), Own(24),           // 0 call list .. 4 bitmap
    F(4), F(24), F(12), F(12), F(8), F(4), F(12), F(8),             // 5-12 colour 3 b d f i s ub ui us
    F(4), F(32), F(16), F(16), F(8), F(4), F(16), F(8),             // 13-20 colour 4
    F(4), F(0),                                                     // 21 edge flag, 22 end
    A(8), F(4), F(4), F(4), F(4),                                   // 23-27 index d f i s ub
    F(4), F(24), F(12), F(12), F(8),                                // 28-32 normal b d f i s
    QUIRNDAL_DFIS(2, 4), QUIRNDAL_DFIS(3, 8), QUIRNDAL_DFIS(4, 8),  // 33-44 raster position
    QUIRNDAL_DFIS(4, 8),                                            // 45-48 rectangles
    QUIRNDAL_DFIS(1, 4), QUIRNDAL_DFIS(2, 4),                       // 49-56 texture coordinates
    QUIRNDAL_DFIS(3, 8), QUIRNDAL_DFIS(4, 8),                       // 57-64
    // 65-76 the vertices; their double forms have no pad, as they are never written
    F(16), F(8), F(8), F(4), F(24), F(12), F(12), F(8), F(32), F(16), F(16), F(8),
    A(36), F(8), F(4),                                              // 77 clip plane .. 79
    F(8), Sized(4, FogCount), F(8), Sized(4, FogCount),             // 80-83 fog
    F(4), F(8),                                                     // 84 front face, 85 hint
    F(12), Sized(8, LightCount), F(12), Sized(8, LightCount),       // 86-89 light
    F(8), Sized(4, LightModelCount), F(8), Sized(4, LightModelCount),  // 90-93 light model
    F(8), F(4),                                                     // 94 stipple, 95 width
    F(12), Sized(8, MaterialCount), F(12), Sized(8, MaterialCount), // 96-99 material
    F(4), F(8), Own(128), F(16), F(4),                            // 100-104
    F(12), Sized(8, TexParameterCount), F(12), Sized(8, TexParameterCount),  // 105-108
    Own(32), Own(36),                                           // 109, 110 texture images
    F(12), Sized(8, TexEnvCount), F(12), Sized(8, TexEnvCount),     // 111-114 environment
    A(16), Sized(8, TexGenDoubleCount, 1),                          // 115, 116
    F(12), Sized(8, TexGenCount), F(12), Sized(8, TexGenCount),     // 117-120
    F(0), F(4), F(4), F(0), F(4),                                   // 121-125 names
    F(4), F(4), F(16), F(4), F(16), F(4), A(8),                     // 126-132 buffers, clears
    F(4), F(4), F(4), F(4), F(8),                                   // 133-137 masks, accum
    F(4), F(4), F(0), F(4),                                         // 138-141
    Own(24), Own(16), Own(44), Own(28),                     // 142-145 maps
    A(20), F(12), A(40), F(24),                                     // 146-149 map grids
    A(8), F(4), A(16), F(8),                                        // 150-153 eval coords
    F(12), F(4), F(20), F(8),                                       // 154-157 eval mesh, point
    F(8), F(8), F(4), F(12), F(12), F(4),                           // 158-163
    F(8), F(8), F(8),                                               // 164-166 zoom, transfer
    Sized(8, PixelMapWords), Sized(8, PixelMapWords), Sized(8, PixelMapShorts),  // 167-169
    F(4), F(20), Own(16),                                         // 170-172
    A(16), A(48), F(0), F(64), A(128), F(4), F(64), A(128), A(48),  // 173-181 matrices
    F(0), F(0), A(32), F(16), A(24), F(12), A(24), F(12),           // 182-189
    F(16), F(8),                                                    // 190 viewport, 191 offset
    Own(196), Own(196), Own(196),                             // 192-194 arrays
    Own(20), Own(20),                                           // 195, 196 colour tables
    F(8), Sized(4, Priorities),                                     // 197, 198
    F(4), F(0),                                                     // 199 error, 200 pad
    Packed(3), Packed(6), Packed(9), Packed(6), Packed(9), Packed(8),  // 201-206
    F(32),                                                          // 207 bounding box
    Own(24), Own(32),                                           // 208, 209 sub-images
    F(24), F(32), F(28), F(32),                                     // 210-213 copies
    F(44), F(4), F(4),                                              // 214 skip, 215, 216
    // 217-232 SGIS and 235-250 ARB multitexture: s, i, f, d, each of 1 to 4 components
    F(8), F(8), F(12), F(12), F(8), F(12), F(16), F(20),
    F(8), F(12), F(16), F(20), F(12), F(20), F(28), F(36),
    F(4), F(4),                                                     // 233, 234
    F(8), F(8), F(12), F(12), F(8), F(12), F(16), F(20),
    F(8), F(12), F(16), F(20), F(12), F(20), F(28), F(36),
    F(8 + sizeof(void*)), {0, EndOfList, 0, 0}, F(8), F(sizeof(void*)),  // 251-254 coprocessor lists
    F(4), F(8), F(12), F(12), F(24),                                // 255-259 facet normals
    }};
}();
// clang-format on
#undef QUIRNDAL_DFIS

// Anchors of the table against the op numbers; the last one also proves that all 260 rows are
// given.
static_assert(listOpCatalogue[ListOp::Color4f].bytes == 16 &&
              listOpCatalogue[ListOp::Normal3s].bytes == 8);
static_assert(listOpCatalogue[ListOp::RasterPos4d].aligned &&
              listOpCatalogue[ListOp::TexCoord4s].bytes == 8);
static_assert(listOpCatalogue[ListOp::Vertex3f].bytes == 12 &&
              listOpCatalogue[ListOp::Vertex4s].bytes == 8);
static_assert(listOpCatalogue[ListOp::Rotated].bytes == 32 &&
              listOpCatalogue[ListOp::Rotated].aligned);
static_assert(listOpCatalogue[ListOp::ClipPlane].bytes == 36 &&
              listOpCatalogue[ListOp::ClipPlane].aligned);
static_assert(listOpCatalogue[ListOp::Fogfv].size == ListArgSize::FogCount &&
              listOpCatalogue[ListOp::Hint].bytes == 8);
static_assert(listOpCatalogue[ListOp::ClearDepth].aligned &&
              listOpCatalogue[ListOp::IndexMask].bytes == 4);
static_assert(listOpCatalogue[ListOp::MapGrid2d].bytes == 40 &&
              listOpCatalogue[ListOp::EvalPoint2].bytes == 8);
static_assert(listOpCatalogue[ListOp::PixelMapusv].size == ListArgSize::PixelMapShorts);
static_assert(listOpCatalogue[ListOp::LoadMatrixd].bytes == 128 &&
              listOpCatalogue[ListOp::Translatef].bytes == 12);
static_assert(listOpCatalogue[ListOp::PolygonOffset].bytes == 8 &&
              listOpCatalogue[ListOp::BoundingBox].bytes == 32);
static_assert(listOpCatalogue[ListOp::PackedT2FN3FV3F].vertexFloats == 8);
static_assert(listOpCatalogue[ListOp::CopyTexImage2D].bytes == 32 &&
              listOpCatalogue[ListOp::Skip44].bytes == 44);
static_assert(listOpCatalogue[ListOp::MultiTexCoord4dSGIS].bytes == 36);
static_assert(listOpCatalogue[ListOp::ClientActiveTextureARB].bytes == 4);
static_assert(listOpCatalogue[ListOp::MultiTexCoord4dARB].bytes == 36);
static_assert(listOpCatalogue[ListOp::EndOfList].size == ListArgSize::EndOfList &&
              listOpCatalogue[ListOp::FacetNormal3d].bytes == 24);

// The argument bytes of the record whose arguments start at args, as its handler returns them;
// listEndOfRecords for the op that ends the walk. An Owned op has no size here (its handler
// knows), so 0 comes back for it.
uint32_t __glListOpArgBytes(uint32_t op, const uint8_t* args);
// The bytes of one packed vertex record with n vertices, op word included.
constexpr uint32_t packedRecordBytes(uint32_t floatsPerVertex, uint32_t n)
{
    return 20 + 4 * floatsPerVertex * n;
}

// The geometry coprocessor of the model board: it takes the vertex, attribute, matrix, light and
// control registers of the coprocessor's command stream, transforms, lights, clips and assembles
// the primitives with the plain arithmetic of the GL, and hands the resulting triangles, lines
// and points to the model's rasteriser. It also keeps the current values and the raster position
// for the read-backs, collects feedback values and selection hits, and draws the bitmap jobs.
// Nothing here is shared with the driver: the register numbers and their meanings are the
// model's own reading of the stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct BoardContext;

// The coprocessor's register numbers, by the tags of the command stream.
namespace creg {

constexpr uint32_t StatePort = 442;    // data port of the current-state block
constexpr uint32_t StateSelect = 441;  // 64: the raster block follows; 192: attributes and raster
constexpr uint32_t PassThrough = 510;  // feedback pass-through token (float)
constexpr uint32_t SetupMode = 608;    // shared with the set-up engine; stored only

constexpr uint32_t BiasX = 656;  // added to window x and y before rasterising (float)
constexpr uint32_t BiasY = 657;
constexpr uint32_t PointControl = 658;  // bit 0 smooth, bit 1 the nicest smoothing
constexpr uint32_t PointSize = 660;     // float
// Line control: bit 0 stipple, bit 27 smooth, bit 28 the nicest smoothing.
constexpr uint32_t LineControl = 661;
constexpr uint32_t LineWidth = 664;       // float
constexpr uint32_t PolygonControl = 665;  // bit 0 smooth, bit 1 the nicest smoothing
constexpr uint32_t JobControl = 666;      // bitmap and pixel jobs: stored only
constexpr uint32_t JobWidth = 667;        // float
constexpr uint32_t JobHeight = 668;       // float
// Transform control: bit 0 eye coordinates, bit 2 normals, bit 4 texture matrix, bits 5-12 the
// generation modes of s, t, r, q (1 object, 2 eye, 3 sphere), bits 13-16 generation enabled.
constexpr uint32_t Transform = 673;
// Primitive control: bit 0 texturing (by the texture unit's registers), bit 1 fog, bits 2-3 fog
// mode, bits 4-5 / 6-7 front / back polygon mode (0 points, 1 lines, 2 fill), bit 8
// counter-clockwise front, bit 9 culling, bits 10-11 culled face, bits 14-15 render mode (0
// render, 1 select, 2 feedback), bits 16-18 feedback type, bit 21 flat shading, bits 22-27 clip
// planes, bits 28-30 polygon offset point, line, fill.
constexpr uint32_t Primitive = 674;
constexpr uint32_t Normalize = 675;       // bit 0
constexpr uint32_t LightModel = 676;      // bit 0 lighting, bits 1-2 two-sided (2), bit 3 local
constexpr uint32_t ColourMaterial = 677;  // bit 0 on, bits 1-2 face, bits 3-5 parameter
constexpr uint32_t LightControl = 678;    // bit 0 lighting, bit 2 separate specular
constexpr uint32_t SelectClose = 688;
constexpr uint32_t Begin = 690;
constexpr uint32_t End = 691;
constexpr uint32_t EdgeFlag = 692;
constexpr uint32_t Reload = 695;   // stored only
constexpr uint32_t Save = 697;     // keeps the current attributes
constexpr uint32_t Restore = 698;  // puts them back and applies them again
constexpr uint32_t NamesInit = 699;
constexpr uint32_t NamesPush = 700;
constexpr uint32_t NamesPop = 701;
constexpr uint32_t NamesLoad = 702;
constexpr uint32_t JobToken = 724;   // 0 none, 1 draw pixel, 2 copy pixel, 4 bitmap
constexpr uint32_t BitmapPort = 13;  // the bitmap words of a bitmap job

// Group 0x30: normal z, y, x; colour a, b, g, r (three-component red at 774, four at 775);
// texture t, s; vertex w, z, y and the x of a two-, three- and four-component vertex.
constexpr uint32_t NormalZ = 0x300;
constexpr uint32_t NormalX = 0x302;
constexpr uint32_t ColourAlpha = 0x303;
constexpr uint32_t ColourRed3 = 0x306;
constexpr uint32_t ColourRed4 = 0x307;
constexpr uint32_t TexT2 = 0x308;
constexpr uint32_t TexS2 = 0x309;
constexpr uint32_t VertexW = 0x30a;
constexpr uint32_t VertexZ = 0x30b;
constexpr uint32_t VertexY = 0x30c;
constexpr uint32_t VertexX2 = 0x30d;
constexpr uint32_t VertexX3 = 0x30e;
constexpr uint32_t VertexX4 = 0x30f;
// Group 0x31 and its single registers.
constexpr uint32_t PackedColour3 = 787;  // 0x00BBGGRR
constexpr uint32_t PackedColour4 = 788;  // 0xAABBGGRR
constexpr uint32_t TexQ4 = 0x315;        // q, r, t, s
constexpr uint32_t TexS4 = 0x318;
constexpr uint32_t RasterW = 0x319;  // w, z, y, then the x of two, three and four components
constexpr uint32_t RasterZ = 0x31a;
constexpr uint32_t RasterY = 0x31b;
constexpr uint32_t RasterX2 = 0x31c;
constexpr uint32_t RasterX3 = 0x31d;
constexpr uint32_t RasterX4 = 0x31e;
constexpr uint32_t TexS1 = 799;

constexpr uint32_t Modelview = 800;      // 16 floats, column by column
constexpr uint32_t Composite = 816;      // projection times modelview
constexpr uint32_t NormalMatrix = 832;   // 3 x 3, column by column
constexpr uint32_t TextureMatrix = 848;  // 16 floats
constexpr uint32_t GenPlanes = 864;      // coefficient k of coordinate c at 864 + 4k + c
constexpr uint32_t Viewport = 880;       // x, y, z scale, then x, y, z offset
constexpr uint32_t FogDensity = 886;
constexpr uint32_t FogScale = 887;  // 1 / (end - start)
constexpr uint32_t FogEnd = 888;
constexpr uint32_t OffsetFactor = 889;
constexpr uint32_t OffsetUnits = 890;  // already in window depth units
constexpr uint32_t BitmapMoveX = 893;
constexpr uint32_t BitmapMoveY = 894;
constexpr uint32_t ClipPlanes = 896;     // a, b, c, d of planes 0 .. 5 in eye coordinates
constexpr uint32_t BitmapOriginX = 925;  // minus the bitmap origin
constexpr uint32_t BitmapOriginY = 926;
// Light i at 928 + 22 i: control (bit 0 on, bit 1 spot, bit 2 attenuated, bit 3 positional),
// ambient, diffuse, specular rgb, position xyzw, spot direction or half vector, spot exponent
// times 16, cos(cutoff), constant, linear, quadratic attenuation.
constexpr uint32_t Lights = 928;
constexpr uint32_t LightStride = 22;
constexpr uint32_t ModelAmbient = 1280;
// Materials: ambient rgb, diffuse rgba, specular rgb, emission rgb, shininess times 16.
constexpr uint32_t FrontMaterial = 1296;
constexpr uint32_t BackMaterial = 1312;
constexpr uint32_t JumpAddress = 1328;
constexpr uint32_t JumpCount = 1329;

}  // namespace creg

// One vertex as the coprocessor has processed it: its coordinates in eye and clip space, its
// front and back colours, its texture coordinate and edge flag.
struct CoprocessorVertex {
    double eye[4];
    double clip[4];
    double front[4];
    double back[4];
    double tex[4];
    bool edge;
};

struct CoprocessorState {
    bool present = false;  // the board has the coprocessor

    // Current values.
    double normal[3] = {0, 0, 1};
    double colour[4] = {1, 1, 1, 1};
    double tex[4] = {0, 0, 0, 1};
    bool edge = true;
    // What a save tag kept.
    double savedNormal[3] = {0, 0, 1};
    double savedColour[4] = {1, 1, 1, 1};
    double savedTex[4] = {0, 0, 0, 1};
    bool savedEdge = true;

    // The raster position: window x and y as the rasteriser sees them (the bias applied), z in
    // 0 .. 1, the eye distance, the clip w, texture coordinate, index and colour.
    double raster[4] = {0, 0, 0, 1};
    double rasterDistance = 0;
    double rasterTex[4] = {0, 0, 0, 1};
    double rasterIndex = 0;
    double rasterColour[4] = {1, 1, 1, 1};
    bool rasterValid = true;

    // The current-state block's data port: where the next word goes (block word), words left.
    uint32_t portWord = 0;
    uint32_t portLeft = 0;

    // The open primitive.
    bool inside = false;
    uint32_t beginWord = 0;
    uint32_t mode = 0;                          // 0 points .. 9 polygon
    uint32_t count = 0;                         // vertices since the Begin tag
    std::array<CoprocessorVertex, 4> recent{};  // the newest last
    CoprocessorVertex first{};
    std::vector<CoprocessorVertex> polygon;  // the vertices of a polygon primitive
    uint32_t lineStippleRun = 0;             // a line strip keeps its stipple going

    // A bitmap job: the words of its image still expected and those received.
    uint32_t bitmapWordsLeft = 0;
    std::vector<uint32_t> bitmap;

    // Feedback values and selection hits waiting for the escape that collects them.
    std::vector<uint32_t> returned;
    std::vector<uint32_t> names;
    bool hit = false;
    double hitMin = 1, hitMax = 0;

    // A jump was just taken: the pair that follows it is ignored.
    bool afterJump = false;
};

// Sets the coprocessor's state of a new context, with the register values it starts from.
void coprocessorReset(BoardContext& context);
// Acts on a register write when it concerns the coprocessor; false lets the rasteriser act.
bool coprocessorWrite(BoardContext& context, uint32_t tag, uint32_t value);

// ---- Shared by the coprocessor's files ------------------------------------------------------

// A register as a float.
float coprocessorFloat(const BoardContext& context, uint32_t reg);
// Transforms, lights and textures one vertex given in object coordinates, with the current
// values; its fog weight follows from its eye coordinates when it is drawn.
CoprocessorVertex coprocessorProcess(const BoardContext& context, const double object[4]);
// The fog weight at an eye distance (1 when fog is off), not clamped.
double coprocessorFogWeight(const BoardContext& context, double distance);
// Primitive assembly: the Begin tag's command word, each processed vertex, the End tag.
void coprocessorBegin(BoardContext& context, uint32_t word);
void coprocessorVertex(BoardContext& context, const CoprocessorVertex& v);
void coprocessorEnd(BoardContext& context);
// Sets the raster position from one vertex in object coordinates.
void coprocessorRasterPosition(BoardContext& context, const double object[4]);
// Colour material: the current colour goes into the material parameters it drives.
void coprocessorApplyColourMaterial(BoardContext& context);
// Feedback: one vertex of a primitive (window coordinates with the bias applied, z in 0 .. 1,
// its clip w) in the feedback type of the primitive control word, a token with its value, and
// the pass-through token.
void coprocessorFeedbackToken(BoardContext& context, uint32_t token);
void coprocessorFeedbackVertex(BoardContext& context, const double window[4],
                               const double colour[4], const double tex[4]);
void coprocessorPassThrough(BoardContext& context, uint32_t value);
// Selection: a primitive that survived clipping with the depths of its window vertices, and the
// name-stack tags, each of which closes the hit that is open.
void coprocessorSelectHit(BoardContext& context, double minZ, double maxZ);
void coprocessorNames(BoardContext& context, uint32_t tag, uint32_t value);
// The jobs at the raster position: a token (0 none, 1 draw pixel, 2 copy pixel, 4 bitmap), and
// one word of the bitmap's image.
void coprocessorJob(BoardContext& context, uint32_t token);
void coprocessorBitmapWord(BoardContext& context, uint32_t word);
// Antialiased points, lines and triangles in window coordinates: each pixel touched is drawn
// once with the share of it the shape covers (a grid of 4 x 4 samples, 8 x 8 when nicest).
struct BoardVertex;
void coprocessorSmoothPoint(BoardContext& context, uint32_t command, const BoardVertex& v,
                            double size, bool nicest);
void coprocessorSmoothLine(BoardContext& context, uint32_t command, const BoardVertex& a,
                           const BoardVertex& b, double width, bool nicest);
void coprocessorSmoothTriangle(BoardContext& context, uint32_t command, const BoardVertex& a,
                               const BoardVertex& b, const BoardVertex& c, bool nicest);

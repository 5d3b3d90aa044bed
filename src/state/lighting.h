// Lights, materials and the derived lighting tables.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct VertexRecord;
struct LightDerived;
struct MaterialState;
struct MaterialProducts;
struct SpecularPowerTable;

void __glFreeLightingState(GLContextRecord* ctx);
void __glInitLightingState(GLContextRecord* ctx);
// Writes both materials into their SSE copies (after a pop of the lighting group).
void __glRefreshMaterialCopies(GLContextRecord* ctx);
// The normalised eye-space spot direction of a light after a position or direction change.
void __glTransformSpotDirection(GLContextRecord* ctx, int32_t light);

// The checked store of one parameter of light `light` (0..15): positions and directions are
// carried into eye space; false after an error was recorded.
bool __glStoreLightParam(GLContextRecord* ctx, int32_t light, GLenum pname, const GLfloat* params);
// One checked store of one material parameter; false after an error was recorded.
bool __glStoreMaterialParam(GLContextRecord* ctx, MaterialState* material, GLenum pname,
                            const GLfloat* params);
bool __glStoreMaterialParamInt(GLContextRecord* ctx, MaterialState* material, GLenum pname,
                               const GLint* params);
// Integer material values as floats: colours by the integer colour rule, the rest by value;
// an unknown name leaves `out` as it was.
void __glMaterialFromInts(GLenum pname, const GLint* params, GLfloat* out);

// Value counts of the parameters, for list compilation; -1280 for an unknown name.
int32_t __glLightParamCount(GLenum pname);
int32_t __glLightParamCountInt(GLenum pname);
int32_t __glLightModelParamCount(GLenum pname);
int32_t __glMaterialParamCount(GLenum pname);

// Integer colours: (2c + 1) / 4294965000, unclamped or clamped to 0..1; floor(c x 4294965000 / 2)
// back (saturating).
void __glColorFromInt(GLfloat* out, const GLint* in);
void __glColorFromIntClamped(GLfloat* out, const GLint* in);
void __glColorToInt(GLint* out, const GLfloat* in);
void __glCopyFloat4(GLfloat* out, const GLfloat* in);

// An index wrapped into the framebuffer's index range (mask), its fraction kept; 0 when it is
// not finite.
float __glWrapColorIndex(float index, uint32_t mask);
// The colour procedure of colour-index mode on the host path.
void __glColorProcIndex(GLContextRecord* ctx);
// Installs the colour-material procedure of the face and mode, and the key.
void __glPickColorMaterialProc(GLContextRecord* ctx);

// Derived values.
void __glDeriveLights(GLContextRecord* ctx);
void __glComputeSceneColor(GLContextRecord* ctx, const MaterialState* material,
                           MaterialProducts* products);
void __glComputeMaterialProducts(GLContextRecord* ctx, const MaterialState* material,
                                 MaterialProducts* products);
void __glLightVertexRGBA(GLContextRecord* ctx, int32_t face, VertexRecord* vertex);
void __glLightVertexIndex(GLContextRecord* ctx, int32_t face, VertexRecord* vertex);
// The per-light procedures: (ctx, vertex, colour or accumulators, light, material, products,
// normal).
void __glLightContribRGBA(GLContextRecord* ctx, VertexRecord* vertex, float* colour,
                          LightDerived* light, const MaterialState* material,
                          const MaterialProducts* products, const float* normal);
void __glLightContribInfinite(GLContextRecord* ctx, VertexRecord* vertex, float* colour,
                              LightDerived* light, const MaterialState* material,
                              const MaterialProducts* products, const float* normal);
void __glLightContribIndex(GLContextRecord* ctx, VertexRecord* vertex, float* accumulators,
                           LightDerived* light, const MaterialState* material,
                           const MaterialProducts* products, const float* normal);
// The 3-vector from homogeneous point from to homogeneous point to; the same with from.w = 1;
// the negated point.
void __glLightVector(float* out, const float* from, const float* to);
void __glLightVectorFromUnitPoint(float* out, const float* from, const float* to);
void __glNegatedPoint(float* out, const float* p);

// The power tables and their cache.
void __glFillSpecularTable(SpecularPowerTable* table, float exponent);
void __glCreateSpecularTableCache(GLContextRecord* ctx);
SpecularPowerTable* __glAcquireSpecularTable(GLContextRecord* ctx, float exponent);
void __glReleaseSpecularTable(GLContextRecord* ctx, SpecularPowerTable* table);
void __glFreeSpecularTableCache(GLContextRecord* ctx);
// 256 ones: the values of a face or light whose table could not be built.
extern const float* const __glPowerTableOfOnes;

// Rebuilds the enabled-light list and the derived lighting values after an enable change.
void __glUpdateLightingState(GLContextRecord* ctx);
// Applies the current colour to the tracked material parameters.
void __glColorProcColorMaterial(GLContextRecord* ctx);
// Prepares the enabled lights in object space for the modelview top.
void __glSetupModelSpaceLighting(GLContextRecord* ctx);
// The light model's two-sided value, whether lighting is on or not.
bool __glLightModelTwoSided(const GLContextRecord* ctx);

// The colour-procedure and vertex-lighting pickers.
void __glPickColorProc(GLContextRecord* ctx);
void __glPickVertexLightProc(GLContextRecord* ctx);

// What the choice of the batch lighting procedure looks at.
struct LightingChoice {
    uint32_t enabledLightCount;
    uint32_t lightKindMask;   // OR of the enabled lights' kind bits
    bool onlySingleInfinite;  // the one enabled light is the single infinite light
    bool localViewer;
};
LightingChoice __glLightingChoice(const GLContextRecord* ctx);
// Lit colours are no longer all grey.
void __glClearGreyLighting(GLContextRecord* ctx);

// The batch lighting procedures: count records from first.
// Normalises the normals of the records a procedure will light.
void __glNormalizeBatchNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchGeneral(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneLocalViewer(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneInfiniteTwoSided(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocal_SSE(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocalSpot(GLContextRecord* ctx, VertexRecord* first, int32_t count);

// Texture state of a context: units, default objects and per-chip texture procedures.
#pragma once

#include <cstdint>

struct GLContextRecord;

// FALSE when memory runs out.
bool __glInitTextureState(GLContextRecord* ctx);
void __glFreeTextureState(GLContextRecord* ctx);

// The two level-0 scale factors of the image bound to the active unit's 2D target.
void __glReadLineTextureScale(GLContextRecord* ctx, float* scaleS, float* scaleT);

struct VertexRecord;
// The texture-coordinate procedure of a unit that generates no coordinates.
void __glTexGenNone(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
// The unit asks for a level of detail per triangle.
bool __glUnitWantsTriangleLod(const GLContextRecord* ctx, int unit);

// A unit's texture environment mode.
uint32_t __glUnitEnvMode(const GLContextRecord* ctx, int32_t unit);
// The base format and component count of level 0 of the unit's texture in use; false when the
// unit has no texture in use or its level 0 holds no image.
bool __glUnitLevel0Format(const GLContextRecord* ctx, int32_t unit, uint32_t* baseFormat,
                          uint32_t* components);
// The name bound to a target of the active unit.
uint32_t __glBoundTextureName(const GLContextRecord* ctx, uint32_t target);
// Binds a name to the active unit's target (target index 1 is 2D).
void __glBindTextureObject(GLContextRecord* ctx, uint32_t targetIndex, uint32_t name,
                           uint32_t flag);
// Newer core: the shadows of the texture-application registers from both units' environments.
void __ZIRCAV3KXWriteTextureApplication(GLContextRecord* ctx);
// Newer core: the per-unit texture register shadows; changed tells that 0x66B must be sent.
void __ZIRCAV3KXWriteTextureUnitRegisters(GLContextRecord* ctx, bool* changed);
// The generation mode of coordinate s, t, r or q (0 .. 3) of a unit.
uint32_t __glUnitTexGenMode(const GLContextRecord* ctx, int32_t unit, int32_t coord);
// The texture-coordinate procedures of units that generate coordinates.
void __glTexGenEyeLinear(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
void __glTexGenObjectLinear(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
void __glTexGenSphereMap(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
void __glTexGenMixed(GLContextRecord* ctx, VertexRecord* record, int32_t unit);

struct TextureObject;
// The texture object bound to a target of the active unit, or null.
TextureObject* __glLookupBoundTexObject(GLContextRecord* ctx, uint32_t target);
// A texture's download state: 0 nothing loaded, 1 loaded, 2 waiting for the next submit.
uint32_t __glTextureDownloadState(const TextureObject* texture);
void __glTextureFilters(const TextureObject* texture, uint32_t* minFilter, uint32_t* magFilter);
uint32_t __glTextureLevel0Address(const TextureObject* texture);
uint32_t __glTextureLevel0Components(const TextureObject* texture);
// Register writers of the texture state.
void __ZIRCAReloadTextureRegisters(GLContextRecord* ctx);
// When the active unit's registers describe another texture than the one in use, the bind-time
// upload of the texture in use.
void __glRestoreTextureInUse(GLContextRecord* ctx);
void __ZIRCAWriteTextureBaseAddress(GLContextRecord* ctx, uint32_t address);
void __ZIRCAWriteTextureEnvMode(GLContextRecord* ctx);
void __ZIRCAWriteReadBufferRegister(GLContextRecord* ctx);
// The level-0 width and height of the texture a unit uses, divided by 2048: the unit's texture
// coordinates in the chip's 2048-texel units (chip types 4 and 7).
struct TexCoordScale {
    float s, t;
};
TexCoordScale __glUnitTexCoordScale(const GLContextRecord* ctx, int32_t unit);
struct TextureState;
// The texture state a unit draws with (the one validation last chose for that unit), or null.
const TextureState* __glUnitTextureInUse(const GLContextRecord* ctx, int unit);
// Its wrap modes of s and t.
void __glTextureWraps(const TextureState* state, uint32_t* wrapS, uint32_t* wrapT);
// The mip level of one triangle for one unit from twice its window area; *send tells whether the
// level is to be sent.
uint32_t __glEstimateTriangleLod(const VertexRecord* a, const VertexRecord* b,
                                 const VertexRecord* c, float area2, int unit,
                                 const TextureState* state, uint32_t* send);
// The texture units of the board.
int32_t __glTextureUnitCount(const GLContextRecord* ctx);

struct TextureAttribSave;
// The texture group of the attribute stack: every unit's bindings, environment and generation.
// The restore binds the saved names on each unit first, then copies the saved attributes back
// into the bound objects, selects the active unit again, settles a filter split and writes the
// environment registers.
void __glSaveTextureAttribs(const GLContextRecord* ctx, TextureAttribSave* save);
void __glRestoreTextureAttribs(GLContextRecord* ctx, const TextureAttribSave* save);
// A unit's texture environment colour, and the object or eye plane of one coordinate (0 .. 3).
void __glUnitEnvColor(const GLContextRecord* ctx, int32_t unit, float* color);
void __glUnitTexGenPlane(const GLContextRecord* ctx, int32_t unit, int32_t coord, bool eyePlane,
                         float* plane);
// The values of a texture parameter of the active unit's target (the bound name's priority,
// whether it is resident); 0 for a name the list lacks or a target with nothing bound.
int32_t __glTexParameterValues(const GLContextRecord* ctx, uint32_t target, uint32_t pname,
                               float* values);
// A value of one level's record of the target's bound texture state.
int32_t __glTexLevelParameter(const GLContextRecord* ctx, uint32_t target, int32_t level,
                              uint32_t pname);

// Texture objects: the parameter block, the state with its levels, the object that a name or a
// unit's default refers to, and the per-unit binding state with its working copies.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// Target indices: every per-target array of a unit and of the working copies is indexed by one.
namespace TexTarget {
inline constexpr uint32_t Tex1D = 0;
inline constexpr uint32_t Tex2D = 1;
inline constexpr uint32_t Proxy1D = 2;
inline constexpr uint32_t Proxy2D = 3;
inline constexpr uint32_t SharedPalette = 4;
inline constexpr uint32_t Count = 5;
}  // namespace TexTarget

inline constexpr uint32_t textureLevelCount = 12;
inline constexpr uint32_t paletteEntryCount = 256;
inline constexpr uint32_t texParamWordCount = 5;

struct TextureState;
struct ListTextureMemory;

// One level image of a texture: its sizes as stored (reduced to what the board takes), its
// formats, and the load in progress, whose fields are valid only while the chip's load
// procedure runs.
struct TextureLevel {
    TextureState* owner;
    // The object's kernel handle, or for an image that a display list owns the list's handle or,
    // with host texture memory, the address of the list's page slots.
    uintptr_t memoryHandle;
    const void* loadData;  // texels of the load in progress, packed, in loadFormat and loadType
    void* image;           // the level's own image block, null until an image is stored
    uint32_t blockOffset;  // byte offset in its memory block, kept by the load procedures
    uint32_t sizeWords;    // board-form size in 32-bit words
    int32_t width;         // with the border
    int32_t height;        // with the border; 1 for a 1D level
    int32_t paddedWidth, paddedHeight;
    int32_t innerWidth, innerHeight;  // without the border
    float innerWidthF, innerHeightF;
    int32_t log2Width, log2Height;            // floor of log2 of the inner sizes
    float widthBy2048, heightBy2048;          // width and height times 1/2048
    uint8_t subImagePending;                  // the load in progress is a sub-image
    int32_t subX, subY, subWidth, subHeight;  // its rectangle in stored texels
    int32_t border;
    int32_t level;
    uint32_t texelBytes;
    uint32_t components;      // 1 to 4, or a colour-index internal format's value
    uint32_t internalFormat;  // as requested; 1 in a level never specified
    uint32_t baseFormat;
    uint32_t storedFormat;  // baseFormat, or the colour-index internal format
    uint32_t loadFormat, loadType;
    uint32_t redSize, greenSize, blueSize, alphaSize, luminanceSize, intensitySize;
    // Halvings of the stored image against the one the application gave, per axis: sub-images
    // of the level are scaled by them.
    int32_t reductionShiftS, reductionShiftT;
    uint32_t chipAddress;
    uint32_t dimension;
    uint32_t loaded;  // 0 not loaded, 1 loaded, 2 load deferred by the kernel
    uint32_t boardFormat[10];
};

// Host pages that hold the mip chain of one level parity, with host texture memory: the block,
// its mapping for the chip, and the chip address of each page while the pages are locked.
struct TexturePageSlot {
    void* hostBlock;         // pageCount pages of 4096 bytes, null when none
    uint32_t pageCount;      // 0 while the slot is empty
    uint32_t bytesInUse;     // bytes of the chain last announced to the kernel
    int32_t basePage;        // the chip page of the first page; -1 when empty
    int32_t apertureOffset;  // the block's offset in the page aperture; -1 when it has none
    uint32_t mappingHandle;  // the kernel's handle of the mapping; 0 when empty
    uint32_t listOwned;      // mapped for a display list, which releases it
    uint32_t lockState;      // 0 not locked, 1 locked (pageList valid), 2 the lock was refused
    uint32_t* pageList;      // pageCount chip addresses while locked
};

struct TextureParams {
    uint32_t wrapS;
    uint32_t wrapT;
    uint32_t minFilter;
    uint32_t magFilter;
    float borderColor[4];
    uint32_t paramWords[texParamWordCount];  // register words derived from the above
    uint32_t palette[paletteEntryCount];
    uint32_t paletteSize;
    uint32_t name;  // 0 for a default object
    float priority;
};

// Records a level of the sizes given (border included, height 1 for 1D); non-zero when the
// level now holds a non-empty image.
using StoreLevelProc = int32_t (*)(GLContextRecord* ctx, TextureState* state,
                                   uintptr_t memoryHandle, GLint level, GLint internalFormat,
                                   GLint width, GLint height, GLint border, GLint dimension,
                                   int32_t reductionShiftS, int32_t reductionShiftT);

struct TextureState {
    GLContextRecord* owner;  // the context that created the object
    TextureParams params;
    TextureLevel levels[textureLevelCount];
    TexturePageSlot pageSlots[2];  // with host texture memory
    uint8_t storingForList;        // an image that a display list owns is being stored
    uint32_t dimension;            // 1 or 2
    int32_t maxLevel;
    StoreLevelProc storeLevelProc;
    uint32_t kernelHandle;  // a default object holds its target index modulo 2
    // The display-list texture memory the handle (slot 0) or each page slot points at, with a
    // reference each; the object's own handle is kept aside while its handle is a list's.
    ListTextureMemory* listMemory[2];
    uint32_t ownKernelHandle;
    uint8_t deleted;         // glDeleteTextures is about to free it
    uint32_t downloadState;  // 0 nothing to load, 1 loaded, 2 load deferred by the kernel
    uint8_t mipmapComplete;
    uint32_t loadedLevelCount;
    float lodAreaScale;
};

struct TextureObject {
    int32_t refCount;  // the table's reference and one per binding unit; defaults keep 1
    uint32_t targetIndex;
    uint32_t reserved;
    TextureState state;
};

// Binding state of one texture unit.
struct TextureUnitState {
    TextureState** boundStates;     // five, by target index
    TextureObject** boundObjects;   // five, by target index
    TextureObject* defaultObjects;  // five, by target index
    TextureState* stateInUse;
    uint32_t targetInUse;
    uint8_t perTriangleLod;
    // The texture whose size and format the unit's registers describe: a bind or a load of a
    // texture not in use overwrites them, and the texture in use is uploaded again before drawing.
    TextureState* formatSent;
    // The bind cache of glBindTexture: the target and name of the last successful bind.
    uint32_t lastBindTarget;
    uint32_t lastBindName;
};

struct TexGenCoord {
    uint32_t mode;
    float eyePlane[4];
    float objectPlane[4];
};

// The part of a unit that GL_TEXTURE_BIT saves.
struct TextureUnitAttribs {
    TexGenCoord texGen[4];  // s, t, r, q
    // The parameters of the objects bound at each target index, edited here while bound.
    TextureParams working[TexTarget::Count];
    uint32_t envMode;
    float envColor[4];
};

// The texture procedures a chip type installs.
struct TextureProcs {
    void (*texWriteRegsProc)(GLContextRecord* ctx, TextureLevel* level);
    bool (*texDownloadLevelProc)(GLContextRecord* ctx, TextureLevel* level, uint8_t identity);
    void (*texConvertIndexLevelProc)(GLContextRecord* ctx, TextureLevel* level, GLint width,
                                     GLint height, GLint border, GLint components, GLenum type,
                                     GLenum format, GLint dimension, const void* source,
                                     void* destination, uint32_t bufferWords, uint32_t bitsPerIndex,
                                     bool identity);
    void (*texConvertLevelProc)(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                                GLint components, GLenum type, GLenum format, GLint dimension,
                                const void* source, void* destination, uint32_t bufferWords,
                                uint32_t texelBytes, bool identity, uint32_t levelBaseFormat);
    uint32_t (*texLevelSizeProc)(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                                 GLenum format, GLint dimension);
    void (*texIndexModeProc)(GLContextRecord* ctx, uint32_t formatClass);
    void (*texParamRegsProc)(GLContextRecord* ctx, GLenum target, GLenum pname,
                             TextureParams* params);
    void (*texLevelAddressProc)(GLContextRecord* ctx, TextureLevel* level);
    bool (*texLoadProc)(GLContextRecord* ctx, TextureLevel* level);
};

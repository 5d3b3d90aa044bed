// The stand-ins under the texture image code.
#include "stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "driver/byte_tables.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_batch.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_readback.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"

// Gives the image code a context to run on and records what it asks for. Constructing an ImageUnit
// resets the shared log and the driver options, wires the recording procedures and bindings into a
// fresh context and makes it current. The gl calls of a test then reach the functions below, which
// append to standIns or follow its switches for refused loads and allocations. Log and options are
// global, so a second unit wipes what the first recorded.
GLContextRecord nullContextRecord = {};
constinit DriverOptions driverOptions = {};
ImageStandIns standIns;

namespace {

void logPickTexture(GLContextRecord*) { standIns.calls.push_back("pickTexture"); }
void logPickAll(GLContextRecord*) { standIns.calls.push_back("pickAll"); }

// Border and format do not enter the count: 1024 x 512 gives 2097152 bytes whatever the texels
// are, which lets a test state its budget as width x height x 4.
uint32_t fourBytesATexel(GLContextRecord*, GLint width, GLint height, GLint, GLenum, GLint)
{
    return uint32_t(width) * uint32_t(height) * 4u;
}

// The load is recorded before the refusal is looked at, so a refused load still adds an entry to
// the log while the level's loaded flag stays as it was.
bool recordLoad(GLContextRecord*, TextureLevel* level)
{
    RecordedLoad load{level->level,
                      level->width,
                      level->height,
                      level->border,
                      level->subImagePending,
                      level->subX,
                      level->subY,
                      level->subWidth,
                      level->subHeight,
                      level->loadFormat,
                      level->loadType,
                      level->loadData,
                      {}};
    if (level->loadData != nullptr) {
        const uint8_t* bytes = static_cast<const uint8_t*>(level->loadData);
        // Copies a fixed number of bytes whatever the level's size, so the texels handed over must
        // hold at least bytesToKeep of them.
        load.bytes.assign(bytes, bytes + standIns.bytesToKeep);
    }
    standIns.loads.push_back(load);
    if (standIns.refuseLoads)
        return false;
    level->loaded = 1;
    return true;
}

}  // namespace

// The resets come first, so a test has to set its options and switches after making the unit.
ImageUnit::ImageUnit(int32_t chipType) : ctx_(std::make_unique<GLContextRecord>())
{
    standIns = ImageStandIns{};
    driverOptions = DriverOptions{};
    __wglBuildByteTables();
    GLContextRecord* c = ctx_.get();
    c->life.chipType = chipType;
    c->life.rgbaMode = 1;
    c->procs.pickTextureProc = logPickTexture;
    c->procs.pickAllProc = logPickAll;
    c->tex.texProcs.texLevelSizeProc = fourBytesATexel;
    c->tex.texProcs.texLoadProc = recordLoad;
    // No image is over budget until a test lowers this bound.
    c->tex.maxTextureBytes = UINT32_MAX;
    for (uint32_t t = 0; t < TexTarget::Count; ++t) {
        TextureState& s = objects_[t].state;
        s.dimension = t == TexTarget::Tex2D || t == TexTarget::Proxy2D ? 2 : 1;
        // Chosen by index order: the targets up to Tex2D store real levels, while those after it,
        // the shared palette included, take the proxy path.
        s.storeLevelProc = t <= TexTarget::Tex2D ? __glStoreTextureLevel : __glStoreProxyLevel;
        s.kernelHandle = 7;
        for (TextureLevel& l : s.levels)
            l.internalFormat = 1;
        bound_[t] = &s;
        boundObjects_[t] = &objects_[t];
    }
    c->tex.textureUnits[0].boundStates = bound_;
    c->tex.textureUnits[0].boundObjects = boundObjects_;
    c->tex.activeTextureUnit = &c->tex.textureUnits[0];
    c->tex.activeUnitAttribs = &c->tex.textureUnitAttribs[0];
    setCurrentContext(c);
    __glInitPixelState(c);
}

// The pixel maps are freed while the context still exists; ctx_ itself goes only after this body.
ImageUnit::~ImageUnit()
{
    __glFreePixelMaps(ctx_.get());
    setCurrentContext(nullptr);
}

TextureState* __glLookupBoundTexState(GLContextRecord* ctx, GLenum target)
{
    switch (target) {
    case GL_TEXTURE_1D:
        return ctx->tex.activeTextureUnit->boundStates[TexTarget::Tex1D];
    case GL_TEXTURE_2D:
        return ctx->tex.activeTextureUnit->boundStates[TexTarget::Tex2D];
    case GL_PROXY_TEXTURE_1D:
        return ctx->tex.activeTextureUnit->boundStates[TexTarget::Proxy1D];
    case GL_PROXY_TEXTURE_2D:
        return ctx->tex.activeTextureUnit->boundStates[TexTarget::Proxy2D];
    case GL_SHARED_TEXTURE_PALETTE_EXT:
        return ctx->tex.activeTextureUnit->boundStates[TexTarget::SharedPalette];
    default:
        return nullptr;
    }
}

// A request for zero bytes gives null without an error and without using up a pending failure.
// With failAllocations at 1 the next real request fails and the one after it succeeds.
void* __glAlloc(GLContextRecord* ctx, uint32_t bytes)
{
    if (bytes == 0)
        return nullptr;
    if (standIns.failAllocations > 0) {
        --standIns.failAllocations;
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    return std::malloc(bytes);
}
void* __glAllocZero(GLContextRecord* ctx, uint32_t bytes)
{
    void* block = __glAlloc(ctx, bytes);
    if (block != nullptr)
        std::memset(block, 0, bytes);
    return block;
}
void __glFree(GLContextRecord*, void* block) { std::free(block); }
void __glFlushVertexBatch(GLContextRecord*, int) {}
void __glValidateState(GLContextRecord*) {}
BOOL __wglLock() { return 1; }
void __wglUnlock() {}
void __wglFatal(const char*) { std::abort(); }
void __ZIRCABeginPixelOperation(GLContextRecord*) { standIns.calls.push_back("beginPixels"); }
void __ZIRCAEndPixelOperation(GLContextRecord*) { standIns.calls.push_back("endPixels"); }
// Writes four floats a pixel and logs y once a call, so readRows lists the rows in the order they
// were read.
void __ZIRCAReadSpanRGBA(GLContextRecord*, GLfloat* rgba, GLint, GLint y, GLenum, GLsizei count)
{
    standIns.readRows.push_back(y);
    for (GLsizei i = 0; i < 4 * count; ++i)
        rgba[i] = standIns.readValue;
}
void __ZIRCAReadSpan(GLContextRecord*, PixelRecord*, GLint, GLint, GLenum, GLsizei) {}

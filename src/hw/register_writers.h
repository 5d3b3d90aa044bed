// The register writers: each encodes a GL value the caller has already stored into its register
// shadow word and sends that register at once, or hands it to the kernel driver where the kernel
// owns it. Also the encodings that the derivation of the shadow shares with them.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The colour write mask of a pixel format: chip type, colour format register word, which
// channels are written (red, green, blue, alpha bits 0-3) and whether the format has 5 alpha
// bits; before the framebuffer write mask is applied.
uint32_t colorWriteMaskFor(int32_t chip, uint32_t colorFormatWord, uint32_t channels,
                           bool fiveAlphaBits);
// The index write mask of a pixel format, before the framebuffer write mask.
uint32_t indexWriteMaskFor(int32_t chip, uint32_t colorFormatWord, uint32_t mask);

void __ZIRCAWriteAlphaTestEnable(GLContextRecord* ctx);
void __ZIRCAWriteAlphaFunc(GLContextRecord* ctx, uint32_t function, float reference);
void __ZIRCAWriteAlphaTestRegisters(GLContextRecord* ctx);
void __ZIRCAComputeBlendMode(GLContextRecord* ctx, uint32_t source, uint32_t destination);
void __ZIRCAWriteBlendFunc(GLContextRecord* ctx, uint32_t source, uint32_t destination);
void __ZIRCAV3KXComputeBlendMode(GLContextRecord* ctx, uint32_t source, uint32_t destination);
void __ZIRCAV3KXWriteBlendFunc(GLContextRecord* ctx, uint32_t source, uint32_t destination);
void __ZIRCAV3KXDeriveBlendState(GLContextRecord* ctx);
void __ZIRCAWriteColorMask(GLContextRecord* ctx, uint32_t red, uint32_t green, uint32_t blue,
                           uint32_t alpha);
void __ZIRCAWriteColorMaskRGBA(GLContextRecord* ctx, uint32_t red, uint32_t green, uint32_t blue,
                               uint32_t alpha);
void __ZIRCAWriteIndexMask(GLContextRecord* ctx, uint32_t mask);
void __ZIRCAWriteIndexMaskCI(GLContextRecord* ctx, uint32_t mask);
bool __ZIRCAIsTrivialByteMask(uint32_t mask);
void __ZIRCAWriteDepthFunc(GLContextRecord* ctx, uint32_t function);
void __ZIRCAWriteDepthMask(GLContextRecord* ctx, uint32_t flag);
void __ZIRCAWriteStencilFunc(GLContextRecord* ctx, uint32_t function, uint32_t reference,
                             uint32_t mask);
void __ZIRCAWriteStencilMask(GLContextRecord* ctx, uint32_t mask);
void __ZIRCAComputeStencilOp(GLContextRecord* ctx, uint32_t fail, uint32_t depthFail,
                             uint32_t depthPass);
void __ZIRCAWriteStencilOp(GLContextRecord* ctx, uint32_t fail, uint32_t depthFail,
                           uint32_t depthPass);
void __ZIRCAWriteLogicOp(GLContextRecord* ctx, uint32_t operation);
void __ZIRCAWriteLineStipple(GLContextRecord* ctx, int32_t factor, uint32_t pattern);
uint32_t __ZIRCAComputeLineStippleWord(int32_t factor, uint32_t pattern);
void __ZIRCAWritePolygonStipple(GLContextRecord* ctx);
void __ZIRCAWritePolygonStippleSplit(GLContextRecord* ctx);
void __ZIRCAWritePerspectiveHint(GLContextRecord* ctx);
void __ZIRCAWriteFogColor(GLContextRecord* ctx, const float color[4]);
void __ZIRCAWriteFogColorInt(GLContextRecord* ctx);
void __ZIRCAWriteFogIndex(GLContextRecord* ctx, float index);
void __ZIRCAUpdateWindowClip(GLContextRecord* ctx);
void __ZIRCANotifyClipChange(GLContextRecord* ctx);
void __ZIRCAWriteRegister304(GLContextRecord* ctx);
void __ZIRCAWriteDrawableCode(GLContextRecord* ctx);
void __ZIRCAV3KXWriteDrawBufferEnables(GLContextRecord* ctx);

// The raster-position fog factor for an eye distance, clamped to 0 .. 1 and stored into the
// record's fog field.
void __glComputeFogFactor(GLContextRecord* ctx, float* fogField, float z);

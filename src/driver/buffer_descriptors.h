// Filling the buffer descriptors of a drawable: colour (RGBA or index), depth and stencil.
#pragma once

struct GLContextRecord;
struct BufferDescriptor;

// Colour indexes are held scaled by this, as the colour calls store them.
inline constexpr float indexBufferScale = static_cast<float>(1.0 / 255.0);

void __glInitColorBufferDescriptors(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitIndexBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitDepthBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitStencilBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);
// The depth scale and the z-scaled flag alone. Window z, feedback and selection depths and the
// polygon-offset bias read them, so a format without a depth buffer gets them too.
void __glInitDepthScale(GLContextRecord* ctx, BufferDescriptor* desc);

// Filling the buffer descriptors of a drawable: colour (RGBA or index), depth and stencil.
#pragma once

struct GLContextRecord;
struct BufferDescriptor;

void __glInitColorBufferDescriptors(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitIndexBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitDepthBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);
void __glInitStencilBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc);

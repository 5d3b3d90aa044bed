// The single-triangle member that holds fast fill off.
#include "setup/single_triangle.h"

// Runs the flat untextured triangle with fastFillMode held at zero, then puts the kept mode back,
// so later draws still see the context's own setting.
void __ZIRCAVindoTriangle_Flat_NoFastFill(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                          VertexRecord* c, TriangleSetup* setup)
{
    const uint8_t kept = ctx->pipe.fastFillMode;
    ctx->pipe.fastFillMode = 0;
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>(
        ctx, a, b, c, setup);
    ctx->pipe.fastFillMode = kept;
}

// The procedure pickers: every choice that depends on the GL state, made when the state changes.
#pragma once

struct GLContextRecord;

// Installs the picker slots and the pick-all procedure of the context's path.
void __glInstallPickers(GLContextRecord* ctx);

// Runs every picker of the host path, then the state-change procedure.
void __glPickAllProcs(GLContextRecord* ctx);
// The same for the coprocessor path.
void __ZIRCAOrbexPickAllProcs(GLContextRecord* ctx);

// The draw and read buffer descriptors of the draw and read buffers.
void __glPickBufferBases(GLContextRecord* ctx);
// The texture-coordinate procedures and the active unit's texture in use; run by the texture
// state calls alone.
void __glPickTextureProcs(GLContextRecord* ctx);
void __glPickFogProcs(GLContextRecord* ctx);
// The standard path's line and clipped-triangle procedures.
void __glPickClipProcs(GLContextRecord* ctx);
// The standard path's point vertex procedures, and the point procedure of the render mode.
void __glPickPointProcs(GLContextRecord* ctx);
// The line segment procedure of the render mode.
void __glPickLineProc(GLContextRecord* ctx);
// The standard path's triangle procedure, by render mode, polygon modes, offset and facing.
void __glPickTriangleProc(GLContextRecord* ctx);
// The pixel transfer identity flags and the pixel-path hooks.
void __glPickPixelProcs(GLContextRecord* ctx);

// The pipeline stages of the path in use, after the renderers.
void __glPickPipeline(GLContextRecord* ctx);
void __glPickStagesHost(GLContextRecord* ctx);
void __glPickStagesVindo(GLContextRecord* ctx);
// The lighting-need and lighting stages and the batch lighting procedure.
void __glPickLightingProcs(GLContextRecord* ctx);

// The procedure pickers: every choice that depends on the GL state, made when the state changes.
#pragma once

struct GLContextRecord;

void __glInstallPickers(GLContextRecord* ctx);

// The standard path's triangle procedure, by render mode, polygon modes, offset and facing.
void __glPickTriangleProc(GLContextRecord* ctx);
// The line segment procedure of the render mode.
void __glPickLineProc(GLContextRecord* ctx);
// The buffer bases of the draw buffer.
void __glPickBufferBases(GLContextRecord* ctx);

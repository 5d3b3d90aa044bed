// Fragment, buffer, polygon, point and line state.
#pragma once

struct GLContextRecord;

// The derived words of the line width, as glLineWidth leaves them.
void __glDeriveLineWidthState(GLContextRecord* ctx);

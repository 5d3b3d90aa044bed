// Feedback, selection and the render mode.
#pragma once

struct GLContextRecord;
struct VertexRecord;

// At the first make-current.
void __glResetFeedback(GLContextRecord* ctx);
void __glInitSelectState(GLContextRecord* ctx);

// One value into the feedback buffer, and one vertex in the layout of the feedback type.
void __glFeedbackWrite(GLContextRecord* ctx, float value);
void __glFeedbackVertex(GLContextRecord* ctx, VertexRecord* v);
// The items of glBitmap, glDrawPixels and glCopyPixels in feedback mode, at the raster position.
void __glFeedbackBitmap(GLContextRecord* ctx, VertexRecord* v);
void __glFeedbackDrawPixel(GLContextRecord* ctx, VertexRecord* v);
void __glFeedbackCopyPixel(GLContextRecord* ctx, VertexRecord* v);

// A hit at a window z: opens a record or widens the open one's depth range.
void __glRecordHit(GLContextRecord* ctx, float z);

// The point, line and triangle procedures of GL_FEEDBACK and GL_SELECT.
void __glFeedbackPoint(GLContextRecord* ctx, VertexRecord* record);
void __glSelectPoint(GLContextRecord* ctx, VertexRecord* record);
void __glFeedbackLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __glSelectLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __glFeedbackTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);
void __glSelectTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);

// Feedback, selection and the render mode.
#pragma once

struct GLContextRecord;
struct VertexRecord;

void __glResetFeedback(GLContextRecord* ctx);
void __glInitSelectState(GLContextRecord* ctx);

// The point, line and triangle procedures of GL_FEEDBACK and GL_SELECT.
void __glFeedbackPoint(GLContextRecord* ctx, VertexRecord* record);
void __glSelectPoint(GLContextRecord* ctx, VertexRecord* record);
void __glFeedbackLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __glSelectLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __glFeedbackTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);
void __glSelectTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);

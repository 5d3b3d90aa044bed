// Feedback, selection and the render mode.
#pragma once

struct GLContextRecord;

void __glResetFeedback(GLContextRecord* ctx);
void __glInitSelectState(GLContextRecord* ctx);

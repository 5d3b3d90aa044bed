// The submits of the coprocessor path in GL_SELECT and GL_FEEDBACK: the kernel runs the
// sub-buffer and has the coprocessor write its selection or feedback words into the
// application's buffer. Which submit a context uses is its own choice; other contexts keep
// theirs.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct KernelLinkBlock;

enum class SubmitMode { Render, Select, Feedback };

// Installs the context's submit procedures for a render mode: the platform's own two submit
// slots for GL_RENDER.
void __ZIRCAChooseSubmitProcs(GLContextRecord* ctx, SubmitMode mode);

int32_t __ZIRCAOrbexSubmitSelect(GLContextRecord* ctx, KernelLinkBlock* link);
int32_t __ZIRCAOrbexSubmitSelectWithTexture(GLContextRecord* ctx, KernelLinkBlock* link,
                                            uint32_t textureHandle, uint32_t flag);
int32_t __ZIRCAOrbexSubmitFeedback(GLContextRecord* ctx, KernelLinkBlock* link);
int32_t __ZIRCAOrbexSubmitFeedbackWithTexture(GLContextRecord* ctx, KernelLinkBlock* link,
                                              uint32_t textureHandle, uint32_t flag);

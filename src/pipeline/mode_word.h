// The mode word: the summary of the rendering state that validation compares.
#pragma once

struct GLContextRecord;

void __glComputeModeWord(GLContextRecord* ctx);

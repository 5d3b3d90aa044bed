// Evaluators.
#pragma once

struct GLContextRecord;

void __glFreeEvaluatorState(GLContextRecord* ctx);

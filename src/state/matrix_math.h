// Matrix and vector maths.
#pragma once

// The reciprocal-square-root table, built once at start-up.
void __glBuildRsqrtTable();

// out = in / |in|, three components; the second takes the absolute value of each first.
void __glNormalize(const float* in, float* out);
void __glNormalizeAbs(const float* in, float* out);

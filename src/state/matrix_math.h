// Matrix and vector maths.
#pragma once

// The reciprocal-square-root table, built once at start-up.
void __glBuildRsqrtTable();

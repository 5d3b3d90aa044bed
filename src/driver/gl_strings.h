// The vendor, renderer, version and extension strings of a context.
#pragma once

struct GLContextRecord;

// Fills the context's four strings; runs once, at the first make-current.
void __glBuildContextStrings(GLContextRecord* ctx);

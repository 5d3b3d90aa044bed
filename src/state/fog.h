// Fog.
#pragma once

struct GLContextRecord;

void __glInitFogState(GLContextRecord* ctx);

// The ten pixel maps of a context.
#pragma once

struct GLContextRecord;

void __glFreePixelMaps(GLContextRecord* ctx);

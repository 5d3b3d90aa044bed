// The coprocessor's light blocks and materials: the writers of a light's parts, its upload, the
// material packets that the call and the list compiler share, and the 11-bit power code.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// A spot exponent or shininess as the coprocessor takes it: 16 times the value, truncated;
// 2047 from 128 on.
uint32_t __ZIRCAOrbexShininessCode(float value);

// The position, spot and attenuation parts of light i (each ends with the light's control word).
void __ZIRCAOrbexWriteLightPosition(GLContextRecord* ctx, int32_t i);
void __ZIRCAOrbexWriteLightSpot(GLContextRecord* ctx, int32_t i);
void __ZIRCAOrbexWriteLightAttenuation(GLContextRecord* ctx, int32_t i);
// All of light i; nothing for i of 16 or more.
void __ZIRCAOrbexUploadLight(GLContextRecord* ctx, int32_t i);

// The words of a material call for the face or faces named, into out (at most 16 words); 0 for
// a shininess outside 0..128, the colour indexes and bad names, else 1 (with no words for a
// face that is none of the three).
int32_t __ZIRCAOrbexBuildMaterialPackets(GLenum face, GLenum pname, const GLfloat* params,
                                         uint32_t* out, uint32_t* count);

// Texture name spaces: the table of texture names that one context owns or several share, and
// the runs of names in use.
#pragma once

#include <cstdint>

#include "driver/space_lock.h"

struct GLContextRecord;
struct TextureObject;

inline constexpr uint32_t textureBucketCount = 1021;

// One run of used texture names.
struct TextureNameRange {
    TextureNameRange* next;
    uint32_t first;
    uint32_t count;
};

struct TextureHashNode {
    uint32_t name;
    TextureHashNode* next;
    TextureObject* object;
};

using TextureLockProc = SpaceLockProc;

struct TextureNamespace {
    TextureHashNode** table;       // textureBucketCount chain heads, null until the first object
    TextureNameRange* usedRanges;  // sorted; non-null while names exist
    int32_t refCount;              // contexts using the space
    // The critical section while private, the process-wide mutex once shared.
    TextureLockProc lock;
    TextureLockProc unlock;
};

// Holds a name space's lock for a scope.
using TextureLock = SpaceLock;

TextureNamespace* __glNewTextureNamespace(GLContextRecord* ctx);
// One more reference on the context's name space, locked by the process-wide mutex from then on;
// null when the context has none.
TextureNamespace* __glShareTextureNamespace(GLContextRecord* ctx);
// Drops the context's reference to its name space; the last owner frees it.
void __glReleaseTextureNamespace(GLContextRecord* ctx);
// Deletes the names of a range from the current context's name space, or from a given one's.
void __glDeleteTextureRange(uint32_t first, int32_t count);
void __glDeleteTextureRangeInContext(uint32_t first, int32_t count, GLContextRecord* ctx);

// The object of a name with one more reference, or null; the caller gives the reference back
// with __glReleaseTextureObject.
TextureObject* __glLookupTextureObject(GLContextRecord* ctx, uint32_t name);
// Gives back one reference to a named object; the last one frees it.
void __glReleaseTextureObject(GLContextRecord* ctx, TextureObject* object);
// Enters a new object under its name unless another context entered one first; returns the
// object that the name now has, with a reference for the caller (the new one, or the other).
TextureObject* __glEnterTextureObject(GLContextRecord* ctx, uint32_t name, TextureObject* object);
// Frees an object that nothing refers to any more, with its images and its board handle or host
// pages.
void __glFreeTextureObject(GLContextRecord* ctx, TextureObject* object);

// Context fields of lighting: the lights, the light model, the two materials and colour material
// as the GL calls leave them, and the values derived from them for the lighting procedures.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;
struct LightDerived;
struct MaterialState;
struct MaterialProducts;

inline constexpr int32_t maxLights = 16;

struct LightModelState {
    float ambient[4];
    uint8_t localViewer;
    uint8_t twoSided;
    uint32_t colorControl;  // only the coprocessor path sets and reads it
};

struct MaterialState {
    float ambient[4];
    float diffuse[4];  // its alpha becomes the lit alpha
    float specular[4];
    float emission[4];
    float shininess;
    // The colour indexes in this order, not in the order of the GL call.
    float ambientIndex;
    float specularIndex;
    float diffuseIndex;
    // This face's SSE copy: ambient, diffuse, specular red, green, blue, each four times; null
    // without SSE.
    float* sseCopy;
};

struct LightState {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];          // as the application passed it
    float eyePosition[4];       // position through the modelview current at the call
    float eyeSpotDirection[4];  // the spot direction carried into eye space as a plane
    float spotExponent;
    float spotCutoff;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};

// A power table: value[k] = (t + k (1 - t) / 255) ^ exponent.
struct SpecularPowerTable {
    uint32_t referenceCount;
    float threshold;
    float scale;
    float exponent;
    float values[256];
};

struct SpecularTableEntry {
    float exponent;
    SpecularPowerTable* table;
};

// The tables of a context by exponent, sorted ascending; capacity entries follow the header.
struct SpecularTableCache {
    int32_t count;
    int32_t capacity;
    SpecularTableEntry entries[1];
};

// (ctx, vertex, colour or accumulators, light, material, products, normal)
using LightContribProc = void (*)(GLContextRecord* ctx, VertexRecord* vertex, float* colour,
                                  LightDerived* light, const MaterialState* material,
                                  const MaterialProducts* products, const float* normal);
// Lights one face (1 front, 2 back) of one record.
using VertexLightProc = void (*)(GLContextRecord* ctx, int32_t face, VertexRecord* vertex);

// Kind bits of a light, ORed into lightKindMask.
namespace LightKind {
inline constexpr uint32_t Positional = 0x01;
inline constexpr uint32_t Linear = 0x02;
inline constexpr uint32_t Quadratic = 0x04;
inline constexpr uint32_t Spot = 0x08;
inline constexpr uint32_t ScaledConstant = 0x10;
}  // namespace LightKind

struct LightDerived {
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float k0, k1, k2;
    float spotExponentCached;  // -1.0 until the first fetch
    float ambientProduct[3];   // with the front material, while colour material is off
    float diffuseProduct[3];
    float specularProduct[3];
    float* sseCopy;
    float eyePosition[4];
    float spotDirection[3];  // normalised, eye space
    float cosCutoff;
    float invK0;  // 1 / k0, or 1.0 when k0 is 0
    uint8_t noSpot;
    uint32_t kindBits;
    float halfVector[3];  // directional light, infinite viewer
    float direction[3];
    float objPosition[4];
    float objSpotDirection[3];
    float objDirection[3];
    float objEye[4];
    float objViewDirection[3];
    float objHalfVector[3];
    float specularLuminance, diffuseLuminance;
    LightDerived* next;  // the next enabled light of lower index
    const float* spotTableValues;
    float spotThreshold;
    float spotScale;
    SpecularPowerTable* spotTable;
    LightContribProc contribProc;
};

struct MaterialProducts {
    float sceneColor[3];
    float specularProduct[3];  // with one enabled light
    float diffuseProduct[3];
    float ambientTerm[3];
    float* sseCopy;
    float shininessCached;  // -1.0 until the first fetch
    const float* shininessValues;
    float shininessThreshold;
    float shininessScale;  // 256.0 when there is no table
    SpecularPowerTable* shininessTable;
    float diffuseAlpha;
};

struct LightingFields {
    // The lighting attribute group (with the shade model of the state record).
    uint32_t colorMaterialFace;
    uint32_t colorMaterialMode;
    LightModelState lightModel;
    MaterialState frontMaterial;
    MaterialState backMaterial;
    LightState lightStates[maxLights];

    uint32_t colorMaterialKey;  // face << 16 | mode
    VertexLightProc vertexLightProc;
    uint32_t sseLightingStale;  // 1: front products' SSE copy stale; 4: front material's

    // Derived values.
    LightDerived lightDerived[maxLights];
    LightDerived* enabledLights;  // the highest enabled light; the list runs downwards
    uint32_t enabledLightCount;
    uint32_t lightKindMask;
    uint8_t singleInfiniteLight;
    uint8_t greyLighting;
    MaterialProducts frontProducts;
    MaterialProducts backProducts;
    SpecularTableCache* specularTableCache;
    // The local viewer's eye vector of the last eye position seen.
    float viewerCacheKey[4];
    float viewerCacheValue[3];
};

// Fog blended on the host, for boards whose chip fog cannot be used: the colour sent is already
// mixed with the fog colour by the vertex's fog weight (1 unfogged).
#pragma once

// Weights outside 0 .. 1 are taken as the nearest end; one that is not a number as 0.
inline float clampFogWeight(float f)
{
    if (!(f >= 0.0f))
        return 0.0f;
    if (f > 1.0f)
        return 1.0f;
    return f;
}

// One colour component: f x c + (1 - f) x the fog colour's component, with f already clamped.
inline float hostFogBlend(float f, float component, float fogComponent)
{
    return f * component + (1.0f - f) * fogComponent;
}

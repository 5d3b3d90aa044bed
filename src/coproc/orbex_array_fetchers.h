// The fetchers that fill the coprocessor's vertex records from client arrays: one member per
// element type, component count, conversion and index width, so that no loop tests any of them.
#pragma once

#include <cstdint>

#include "context/coproc.h"
#include "gl/types.h"

// Components of vertex and texture-coordinate arrays keep their values; those of normal and
// colour arrays are normalised.
enum class OrbexFetchConversion { Plain, Normalised };

// The four members that serve an array of the type and size, or all null when none does.
OrbexFetcherSet __ZIRCAOrbexPickFetchers(GLenum type, int32_t size,
                                         OrbexFetchConversion conversion);
// The four members installed for the edge-flag array, which no draw calls.
OrbexFetcherSet __ZIRCAOrbexEdgeFlagFetchers();

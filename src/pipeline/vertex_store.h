// The per-format vertex procedures: one store procedure per vertex format and coordinate count,
// which puts one vertex with the current attributes into the batch, one fill procedure per format,
// which adds the current attributes to a run of records whose positions were written elsewhere,
// and the selection of the format from the GL state.
#pragma once

#include <array>
#include <cstdint>

#include "context/pipeline.h"

struct GLContextRecord;

// Bits of the vertex format: the current attributes that each record copies.
namespace VertexFormat {
inline constexpr uint32_t Color = 1;
inline constexpr uint32_t Normal = 2;
inline constexpr uint32_t FacetNormal = 4;
inline constexpr uint32_t Unit0 = 8;
inline constexpr uint32_t Unit1 = 16;
inline constexpr uint32_t Count = 32;
}  // namespace VertexFormat

// Indexed by the vertex format.
extern const std::array<VertexProc, VertexFormat::Count> vertexStoreTable2;
extern const std::array<VertexProc, VertexFormat::Count> vertexStoreTable3;
extern const std::array<VertexProc, VertexFormat::Count> vertexStoreTable4;
extern const std::array<VertexFillProc, VertexFormat::Count> vertexFillTable;

// Recomputes vertexFormat, storeProcs and the derived flags; the next glBegin installs them.
void __glSelectVertexProcs(GLContextRecord* ctx);

// Context fields of the evaluators: the eighteen Bezier maps with their control points, the
// three grids, and the Bernstein bases of the last parameter evaluated.
#pragma once

#include <cstdint>

inline constexpr int32_t evalMapCount = 9;  // per dimension: colour .. vertex 4
inline constexpr int32_t maxEvalOrder = 30;
inline constexpr int32_t meshCacheRecords = 1024;

struct EvalMap1Record {
    int32_t components;
    int32_t order;
    float uStart, uEnd;
    float* points;  // order x components floats, point after point
};

struct EvalMap2Record {
    int32_t components;
    int32_t uOrder, vOrder;
    float uStart, uEnd;
    float vStart, vEnd;
    float* points;  // point (i, j) at ((i x vOrder) + j) x components
};

struct EvalGridRecord {
    float start, end;
    int32_t n;
};

namespace BasisKind {
inline constexpr uint32_t WithDerivatives = 1;
inline constexpr uint32_t ValuesOnly = 2;
}  // namespace BasisKind

// The basis of one parameter; reused while the parameter and the order stay the same.
struct EvalBasisCache {
    float values[maxEvalOrder];
    float derivatives[maxEvalOrder];
    float t;
    int32_t order;  // 0 until the first evaluation
    uint32_t kind;  // BasisKind
};

// What one evaluated grid point produced, so that the next strip can replay it.
namespace MeshPointHas {
inline constexpr uint32_t Color = 1;
inline constexpr uint32_t Normal = 2;
inline constexpr uint32_t TexCoord = 4;
inline constexpr uint32_t Vertex3 = 8;
inline constexpr uint32_t Vertex4 = 16;
}  // namespace MeshPointHas

struct EvalMeshPoint {
    uint32_t flags;  // MeshPointHas
    float color[4];
    float normal[4];
    float texCoord[4];
    float vertex[4];
};

struct EvaluatorState {
    EvalMap1Record map1[evalMapCount];
    EvalMap2Record map2[evalMapCount];
    // The grid words travel with GL_EVAL_BIT.
    EvalGridRecord grid1;
    EvalGridRecord grid2u;
    EvalGridRecord grid2v;
    // The bases are per context, so threads that evaluate at once share nothing.
    EvalBasisCache uBasis;
    EvalBasisCache vBasis;
    // The second column of the strip being drawn, by position in the strip.
    EvalMeshPoint meshCache[meshCacheRecords];
};

// The walk of the evaluator meshes over their grids, shared by the host path and the
// coprocessor path. A sink evaluates and issues grid points, replays points it kept in the row
// cache, and opens and closes primitives; the walk decides the order, which points each strip
// evaluates and which it takes from the cache.
#pragma once

#include <cstdint>

#include "context/state_eval.h"
#include "gl/enums.h"

// The grid value of index i: i steps of (end - start) / n from start, except that i = n gives
// exactly the end. The step is rounded to float first, so both paths step by the same float.
inline float __glGridParameter(const EvalGridRecord& grid, int64_t i)
{
    if (i == grid.n)
        return grid.end;
    const float step = static_cast<float>((static_cast<double>(grid.end) - grid.start) / grid.n);
    return static_cast<float>(static_cast<double>(i) * step + grid.start);
}

// Sink:
//   void begin(GLenum mode); void end();
//   void evaluate(float u, float v, EvalMeshPoint* record);  // record may be null
//   void replay(const EvalMeshPoint& record);
// Indices are counted in 64 bits, so that loops to the integer limits end.
template <typename Sink>
struct EvalMesh2Walk {
    Sink& sink;
    const EvalGridRecord& u;
    const EvalGridRecord& v;
    EvalMeshPoint* cache;  // meshCacheRecords records
    int64_t ia, ib, ja, jb;

    void evaluate(int64_t i, int64_t j, int64_t position = -1)
    {
        EvalMeshPoint* record =
            position >= 0 && position < meshCacheRecords ? &cache[position] : nullptr;
        sink.evaluate(__glGridParameter(u, i), __glGridParameter(v, j), record);
    }
    // (u_i, v_j) from the cache when a previous row kept it there, else evaluated.
    void give(int64_t i, int64_t j, int64_t position, bool kept)
    {
        if (kept && position >= 0 && position < meshCacheRecords)
            sink.replay(cache[position]);
        else
            evaluate(i, j);
    }

    void points()
    {
        sink.begin(GL_POINTS);
        for (int64_t i = ia; i <= ib; ++i)
            for (int64_t j = ja; j <= jb; ++j)
                evaluate(i, j);
        sink.end();
    }

    // One quad strip per column pair, j descending; the second column is kept for the next.
    void fill()
    {
        for (int64_t i = ia; i < ib; ++i) {
            sink.begin(GL_QUAD_STRIP);
            for (int64_t j = jb; j >= ja; --j) {
                const int64_t position = jb - j;
                give(i, j, position, i > ia);
                evaluate(i + 1, j, position);
            }
            sink.end();
        }
    }

    // One line strip per cell, then the last column. Rows that no earlier row filled (the first
    // row, and a mesh of one column) are evaluated.
    void lines()
    {
        for (int64_t i = ia; i < ib; ++i) {
            const bool kept = i > ia;
            for (int64_t j = ja; j <= jb; ++j) {
                const int64_t position = j - ja;
                sink.begin(GL_LINE_STRIP);
                if (j != jb)
                    give(i, j + 1, position + 1, kept);
                give(i, j, position, kept);
                evaluate(i + 1, j, position);
                sink.end();
            }
        }
        sink.begin(GL_LINE_STRIP);
        for (int64_t j = jb; j >= ja; --j)
            give(ib, j, j - ja, ib > ia);
        sink.end();
    }
};

template <typename Sink>
void __glWalkEvalMesh2(Sink& sink, GLenum mode, const EvalGridRecord& u, const EvalGridRecord& v,
                       EvalMeshPoint* cache, int64_t ia, int64_t ib, int64_t ja, int64_t jb)
{
    EvalMesh2Walk<Sink> walk{sink, u, v, cache, ia, ib, ja, jb};
    if (mode == GL_POINT)
        walk.points();
    else if (mode == GL_FILL)
        walk.fill();
    else
        walk.lines();
}

// The triangle stripper: a queue of up to four complete triangles, each knowing how it is joined
// to the one before it, from which the output primitives are decided one triangle at a time.
#include "lists/triangle_stripper.h"

#include <cstring>

namespace {

// Input triangles are queued and turned into output primitives. Each completed triangle is
// compared with the one queued before it, and the edge they share is recorded as indices into
// both. Each step first hands out what an earlier decision left due: a Begin, then vertices, then
// an End. When nothing is due, it uses the recorded joins to choose how the triangle at the head
// continues. The slots form a ring of record pointers, so a finished triangle's record becomes
// free again without copying. Init must come first, and a held vertex must stay readable until it
// is handed out or relocated.
constexpr uint32_t modeNone = 2;
constexpr uint32_t modeTriangles = 3;
constexpr uint32_t modeFan = 4;
constexpr uint32_t modeStrip = 5;

StripperTriangle& at(TriangleStripper* s, uint32_t k) { return *s->slots[k]; }

bool same(const TriangleStripper* s, const uint32_t* a, const uint32_t* b)
{
    // Strips and fans reuse vertex pointers, which makes the first test a cheap hit. Otherwise bit
    // patterns are compared, so floats 0.0 and -0.0 count as different.
    return a == b || memcmp(a, b, 4 * size_t{s->vertexWords}) == 0;
}

void unjoin(StripperTriangle& t) { t.e0 = t.e1 = t.p0 = t.p1 = -1; }

// The triangle at k is joined through the same edge by which the one before it is joined to its
// own predecessor: the chain would double back.
bool __glStripperEdgeRepeats(TriangleStripper* s, uint32_t k)
{
    const StripperTriangle& t = at(s, k);
    const StripperTriangle& u = at(s, k - 1);
    // Joined edges run in opposite directions in the two triangles, so the same edge shows up with
    // its ends crossed. Two unjoined triangles would also match, as -1 equals -1, so callers test
    // shared first.
    return t.p0 == u.e1 && t.p1 == u.e0;
}

// Walks the joins from k down to 1 with the strip's alternation; the index in T(0) of the vertex
// that T(1) takes first, or -1.
int32_t stripChain(TriangleStripper* s, uint32_t k, uint32_t r, bool checkFirst)
{
    int32_t w = -1;
    for (uint32_t j = k; j >= 1; --j) {
        const StripperTriangle& t = at(s, j);
        const StripperTriangle& u = at(s, j - 1);
        if (t.shared == 0 || __glStripperEdgeRepeats(s, j))
            return -1;
        w = r == 0 ? t.p0 : t.p1;
        // w must be the vertex of u that lies off the edge to u's own predecessor, the one u adds
        // to the strip. Without checkFirst the head's own join is ignored, as if a new strip began
        // there.
        if ((j > 1 || checkFirst) && (w == u.e0 || w == u.e1))
            return -1;
        r = 1 - r;
    }
    return w;
}

}  // namespace

int32_t __glStripperStripChain(TriangleStripper* s, uint32_t k)
{
    // r flips once per join, so it equals parity when the walk reaches T(1). With parity 1 and k 3
    // it starts at 1, then goes 0, 1.
    return stripChain(s, k, (s->parity + k - 1) % 2, true);
}

int32_t __glStripperLooseStripChain(TriangleStripper* s, uint32_t k)
{
    // Here r is 0 at T(1), the phase of a newly begun strip, whatever has been output so far.
    return stripChain(s, k, (k - 1) % 2, false);
}

int32_t __glStripperFanChain(TriangleStripper* s, uint32_t k)
{
    for (uint32_t j = k; j >= 1; --j) {
        // The vertex at p0 is the hub. Refusing both a repeated edge and p1 on the predecessor's
        // e1 leaves p0 equal to that triangle's e0, so the hub stays the same along the chain.
        const StripperTriangle& t = at(s, j);
        if (t.shared == 0 || __glStripperEdgeRepeats(s, j) || t.p1 == at(s, j - 1).e1)
            return -1;
    }
    return at(s, 1).p1;
}

void __glStripperInit(TriangleStripper* s, uint32_t vertexWords)
{
    s->vertexWords = vertexWords;
    s->mode = modeNone;
    s->state = modeNone;
    s->triangleCount = s->vertexCount = s->pending = s->toEmit = s->changed = s->parity = 0;
    s->cursor = 0;
    for (uint32_t i = 0; i < 5; ++i) {
        s->records[i] = {};
        unjoin(s->records[i]);
        s->slots[i] = &s->records[i];
    }
}

void __glStripperSetMode(TriangleStripper* s, uint32_t mode) { s->mode = mode; }

void __glStripperEndPrimitive(TriangleStripper* s)
{
    // Queued triangles and their joins stay, so an output strip can run on across input
    // primitives. Vertices of an incomplete triangle are forgotten.
    s->mode = modeNone;
    s->triangleCount = 0;
    s->vertexCount = 0;
}

uint32_t __glStripperAddVertex(TriangleStripper* s, const uint32_t* x)
{
    // Refused before anything is stored, so the same vertex can be offered again after stepping.
    if (s->pending == 4)
        return 0;
    StripperTriangle& t = at(s, s->pending);
    t.v[s->vertexCount++] = x;
    if (s->vertexCount < 3)
        return 1;

    t.shared = 0;
    unjoin(t);
    StripperTriangle& next = at(s, s->pending + 1);
    if (s->mode == modeFan) {
        s->vertexCount = 2;
        next.v[0] = t.v[0];
        next.v[1] = t.v[2];
    } else if (s->mode == modeStrip) {
        s->vertexCount = 2;
        // Odd triangles of a strip are stored with their winding corrected. For vertices 0 to 4
        // the queue gets (0,1,2), (2,1,3) and (2,3,4).
        if (s->triangleCount % 2 == 0) {
            next.v[0] = t.v[2];
            next.v[1] = t.v[1];
        } else {
            next.v[0] = t.v[0];
            next.v[1] = t.v[2];
        }
    } else {
        s->vertexCount = 0;
    }
    // Counted before the degenerate test, so a dropped triangle still advances the strip's
    // alternation.
    s->triangleCount += 1;
    s->pending += 1;
    const uint32_t k = s->pending - 1;

    const bool degenerate =
        same(s, t.v[0], t.v[1]) || same(s, t.v[1], t.v[2]) || same(s, t.v[2], t.v[0]);
    if (!degenerate) {
        if (k == 0)
            return 1;
        const StripperTriangle& u = at(s, k - 1);
        bool matched[3] = {};
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 3; ++j) {
                if (matched[j] || !same(s, u.v[i], t.v[j]))
                    continue;
                matched[j] = true;
                t.shared += 1;
                if (t.shared == 1) {
                    t.p0 = i;
                    t.e0 = j;
                } else if (t.shared == 2) {
                    // Keeps e1 one past e0. For u = ABC and t = CBD, B matches first with p0 = e0
                    // = 1. C then matches at j = 0, so the pairs swap: p0 = 2, e0 = 0, p1 = e1 =
                    // 1.
                    if (j == (t.e0 + 1) % 3) {
                        t.p1 = i;
                        t.e1 = j;
                    } else {
                        t.p1 = t.p0;
                        t.e1 = t.e0;
                        t.p0 = i;
                        t.e0 = j;
                    }
                }
                break;
            }
        }
        // The previous triangle must run along the edge the other way, which means consistent
        // winding. In the example above, 2 = (1 + 1) mod 3, so the two are joined.
        if (t.shared == 2 && t.p0 == (t.p1 + 1) % 3)
            return 1;
        if (t.shared != 3 || t.p1 != (t.p0 + 1) % 3) {
            t.shared = 0;
            unjoin(t);
            return 1;
        }
        // The previous triangle again, in the same winding: dropped like a degenerate one.
    }
    // The filling goes on in the dropped triangle's record, with the prepared continuation.
    s->pending -= 1;
    t.v[0] = next.v[0];
    t.v[1] = next.v[1];
    return 1;
}

void __glStripperRelocate(TriangleStripper* s)
{
    // Gathered first and then stored, so that no cell is overwritten while a vertex still to be
    // copied reads from it, whatever cells the held pointers refer to.
    uint32_t copies[15][stripperMaxVertexWords];
    const size_t bytes = 4 * size_t{s->vertexWords};
    for (uint32_t pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i <= s->pending && i < 5; ++i) {
            StripperTriangle& t = at(s, i);
            // The triangle being filled has valid pointers only up to vertexCount; the rest may be
            // stale.
            const uint32_t held = i < s->pending ? 3 : s->vertexCount;
            for (uint32_t j = 0; j < held; ++j) {
                const uint32_t cell = 3 * i + j;
                if (pass == 0) {
                    memcpy(copies[cell], t.v[j], bytes);
                } else {
                    memcpy(s->storage[cell], copies[cell], bytes);
                    t.v[j] = s->storage[cell];
                }
            }
        }
    }
}

void __glStripperDecide(TriangleStripper* s, uint32_t c, int32_t w, int32_t r)
{
    // c matters only as zero or not: one call releases at most the head triangle, and the rest are
    // decided again later.
    if (c >= 1) {
        const StripperTriangle& first = at(s, 0);
        int32_t i;
        // An unjoined head opens its primitive with all three vertices, ending on w: w = 2 gives
        // 0, 1, 2, and so does w = -1. A joined head adds just the vertex off its shared edge, so
        // e0 = 2 gives 4 mod 3 = 1.
        if (first.e0 == -1) {
            s->toEmit = 3;
            i = w + 1;
        } else {
            s->toEmit = 1;
            i = w == -1 ? first.e0 + 2 : w;
        }
        s->cursor = static_cast<uint32_t>(i) % 3;
        s->parity = 1 - s->parity;
    }
    if (r >= 0) {
        // r is the queue position, before the head leaves, of the triangle that starts the next
        // primitive. Without its join it will hand out three vertices.
        unjoin(at(s, static_cast<uint32_t>(r)));
        s->state = modeNone;
        s->changed = 1;
        s->parity = 0;
    }
}

uint32_t __glStripperEmit(TriangleStripper* s, const uint32_t** out)
{
    // A Begin goes out before any vertex, while an End waits below until toEmit is 0, so the last
    // triangle still lands inside its primitive.
    if (s->changed && s->state != modeNone) {
        s->changed = 0;
        return s->state;
    }
    if (s->toEmit == 0) {
        if (s->changed && s->state == modeNone) {
            s->changed = 0;
            return 2;
        }
        return 1;
    }
    *out = at(s, 0).v[s->cursor];
    s->cursor = (s->cursor + 1) % 3;
    if (--s->toEmit == 0) {
        StripperTriangle* oldest = s->slots[0];
        for (uint32_t i = 0; i < 4; ++i)
            s->slots[i] = s->slots[i + 1];
        // The freed record goes to the back, and a partly filled triangle moves forward with the
        // queue, staying at position pending.
        s->slots[4] = oldest;
        s->pending -= 1;
    }
    return 0;
}

uint32_t __glStripperStep(TriangleStripper* s, const uint32_t** out)
{
    const uint32_t first = __glStripperEmit(s, out);
    if (first != 1)
        return first;
    const uint32_t n = s->pending;
    switch (s->state) {
    case modeNone:
        if (n == 1) {
            s->state = modeTriangles;
            s->changed = 1;
        } else if (n >= 2) {
            s->state = modeTriangles;
            // The longest chain from the head wins, and a strip is preferred to a fan of equal
            // length.
            for (uint32_t c = n; c >= 2; --c) {
                if (__glStripperStripChain(s, c - 1) >= 0) {
                    s->state = modeStrip;
                    break;
                }
                if (__glStripperFanChain(s, c - 1) >= 0) {
                    s->state = modeFan;
                    break;
                }
            }
            s->changed = 1;
        }
        break;
    case modeTriangles: {
        // A join to the next triangle closes the separate triangles without output, so the head
        // can open a strip or fan instead.
        const int32_t w = n >= 2 ? __glStripperStripChain(s, 1) : -1;
        if (w >= 0)
            __glStripperDecide(s, 0, w, 0);
        else if (n >= 1)
            __glStripperDecide(s, n, -1, -1);
        else
            __glStripperDecide(s, 0, -1, 0);
        break;
    }
    case modeFan: {
        // With four triangles queued that would all form one new strip, the fan is given up before
        // the head is handed out.
        const int32_t loose = n > 3 ? __glStripperLooseStripChain(s, n - 1) : -1;
        if (loose >= 0) {
            __glStripperDecide(s, 0, loose, 0);
        } else if (n <= 1) {
            __glStripperDecide(s, n, -1, static_cast<int32_t>(n));
        } else {
            uint32_t c = n;
            for (; c > 1; --c) {
                const int32_t w = __glStripperFanChain(s, c - 1);
                if (w >= 0) {
                    __glStripperDecide(s, c, w, -1);
                    break;
                }
            }
            if (c == 1)
                __glStripperDecide(s, 1, -1, 1);
        }
        break;
    }
    case modeStrip:
        // With at most one triangle queued the strip ends, so stepping before the queue is full
        // can cut strips short.
        if (n <= 1) {
            __glStripperDecide(s, n, -1, static_cast<int32_t>(n));
        } else {
            uint32_t c = n;
            for (; c > 1; --c) {
                int32_t w = __glStripperStripChain(s, c - 1);
                if (w >= 0) {
                    __glStripperDecide(s, c, w, -1);
                    break;
                }
                // Tried at each length before going shorter, so a longer chain in a restarted
                // strip beats a shorter continuation of this one.
                w = __glStripperLooseStripChain(s, c - 1);
                if (w >= 0) {
                    __glStripperDecide(s, 0, w, 0);
                    break;
                }
            }
            // No chain was found, as a break leaves c above 1. The head finishes this strip and
            // the triangle behind it starts afresh.
            if (c == 1)
                __glStripperDecide(s, 1, -1, 1);
        }
        break;
    default:
        break;
    }
    return __glStripperEmit(s, out);
}

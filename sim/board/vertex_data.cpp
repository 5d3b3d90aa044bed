// Vertex data of the newer core: the rasteriser assembles whole vertices from the words of the
// vertex-data register and sets up the primitives itself. Each word lands in the register that the
// target list names for its format bit; a vertex is complete when the count register's number of
// words has arrived. The colour is the vertex's own colour words, or else the constant colour as
// it stands when the vertex completes; the fog weight applies when the vertex carries one. The
// texture coordinates of both units are their registers as they stand, so a unit the format
// leaves out keeps the values it was last given. A write to the render word inside a primitive
// does not end it; a primitive start drops a vertex left incomplete. A line drawn while the
// render word has its restart bit starts the line stipple pattern afresh.
#include <bit>
#include <string>

#include "board/failure.h"
#include "board/model.h"

namespace {

float asFloat(uint32_t word) { return std::bit_cast<float>(word); }

uint32_t wordsPerVertex(const BoardContext& c) { return c.regs[breg::VertexWordCount] & 31; }

// The register that word `word` of a vertex lands in, or breg::Count when the format has fewer
// words.
uint32_t targetOf(const BoardContext& c, uint32_t word)
{
    uint32_t bits = c.regs[breg::VertexWordBits];
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if (!(bits >> bit & 1))
            continue;
        if (word == 0)
            return c.regs[breg::VertexWordTargets + bit];
        --word;
    }
    return breg::Count;
}

// Which registers the format fills.
bool formatFills(const BoardContext& c, uint32_t target)
{
    for (uint32_t bit = 0; bit < 32; ++bit)
        if ((c.regs[breg::VertexWordBits] >> bit & 1) &&
            c.regs[breg::VertexWordTargets + bit] == target)
            return true;
    return false;
}

BoardVertex completedVertex(const BoardContext& c)
{
    const uint32_t* r = c.regs.data();
    BoardVertex v{};
    v.x = asFloat(r[breg::VertexX]);
    v.y = asFloat(r[breg::VertexX + 1]);
    v.z = formatFills(c, breg::VertexX + 2) ? asFloat(r[breg::VertexX + 2]) : 0.0;
    v.fog = formatFills(c, breg::VertexFog) ? asFloat(r[breg::VertexFog]) : 1.0;
    if (formatFills(c, breg::VertexRed)) {
        for (int k = 0; k < 3; ++k)
            v.colour[k] = asFloat(r[breg::VertexRed + k]);
        v.colour[3] = formatFills(c, breg::VertexRed + 3) ? asFloat(r[breg::VertexRed + 3]) : 1.0;
    } else {
        v.packed = true;
        v.packedColour = r[breg::ConstantColour];
    }
    for (int k = 0; k < 3; ++k) {
        v.tex[0][k] = asFloat(r[breg::VertexTexture0 + k]);
        v.tex[1][k] = asFloat(r[breg::VertexTexture1 + k]);
    }
    return v;
}

// The class bits of the render word must name the kind of primitive being assembled.
bool classMatches(uint32_t kind, uint32_t renderWord)
{
    const uint32_t cls = renderWord >> brender::KindShift & 3;
    switch (kind) {
    case breg::StartLines:
    case breg::StartLineStrip:
        return cls == 0;
    case breg::StartPoints:
        return cls == 2;
    default:
        return cls == brender::KindArea;
    }
}

void draw(BoardContext& c, const BoardVertex& v)
{
    VertexStream& s = c.vertexData;
    const uint32_t renderWord = c.regs[breg::VertexRenderWord];
    const uint32_t n = s.count;  // this vertex is number n - 1 of the primitive
    bool triangle = false, line = false;
    BoardVertex a{}, b{};
    switch (s.kind) {
    case breg::StartTriangles:
        triangle = n % 3 == 0;
        a = s.beforePrevious, b = s.previous;
        break;
    case breg::StartStrip:
        triangle = n >= 3;
        a = s.beforePrevious, b = s.previous;
        break;
    case breg::StartFan:
    case breg::StartPolygon:
        triangle = n >= 3;
        a = s.first, b = s.previous;
        break;
    case breg::StartLines:
        line = n % 2 == 0;
        a = s.previous;
        break;
    case breg::StartLineStrip:
        line = n >= 2;
        a = s.previous;
        break;
    default:
        break;
    }
    const bool point = s.kind == breg::StartPoints;
    if (!triangle && !line && !point)
        return;
    if (!classMatches(s.kind, renderWord)) {
        simFail("vertex data: primitive " + std::to_string(s.kind) + " drawn with render word " +
                std::to_string(renderWord) + ", whose class is another");
        return;
    }
    // Vertices carry their colours; without their own the constant colour stands for them.
    const VertexColours rule = v.packed || !(c.regs[breg::ShadeSource] & 2)
                                   ? VertexColours::Last
                                   : VertexColours::Interpolated;
    const uint32_t command = renderWord | (formatFills(c, breg::VertexFog) ? brender::Fog : 0);
    boardLogPrimitive(c, s.kind, renderWord, nullptr);
    if (triangle) {
        boardDrawTriangle(c, command, a, b, v, rule);
    } else if (line) {
        if (renderWord & brender::LineStippleRestart)
            c.lineStippleCounter = 0;
        boardDrawLine(c, command, a, v, rule);
    } else {
        boardDrawPoint(c, command, v, rule);
    }
}

}  // namespace

void boardStartVertexPrimitive(BoardContext& c, uint32_t tag)
{
    c.vertexData = {};
    c.vertexData.kind = tag;
}

void boardVertexWord(BoardContext& c, uint32_t value)
{
    VertexStream& s = c.vertexData;
    const uint32_t words = wordsPerVertex(c);
    const uint32_t formatWords = static_cast<uint32_t>(std::popcount(c.regs[breg::VertexWordBits]));
    if (s.kind == 0 || words == 0 || words != formatWords) {
        simFail("vertex data: a word " +
                std::string(s.kind == 0 ? "before any primitive start"
                                        : "with " + std::to_string(formatWords) +
                                              " format bits and a vertex size of " +
                                              std::to_string(words)));
        return;
    }
    const uint32_t target = targetOf(c, s.word);
    if (target < breg::Count && target != breg::VertexWords)
        boardWriteRegister(&c, target, value);
    if (++s.word < words)
        return;
    s.word = 0;
    const BoardVertex v = completedVertex(c);
    ++s.count;
    if (s.count == 1)
        s.first = v;
    draw(c, v);
    s.beforePrevious = s.previous;
    s.previous = v;
}

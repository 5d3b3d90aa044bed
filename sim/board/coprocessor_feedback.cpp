// What the coprocessor returns instead of pixels: feedback values and selection hits, kept until
// the feedback or selection submit collects them; the jobs it runs at the raster position (the
// bitmap, the pixel tokens, the move); and the state blocks it writes back on request.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/coprocessor.h"
#include "board/model.h"

namespace {

// Feedback values and selection records share one list of 32-bit words, which grows until
// boardCoprocessorCollect copies it out and empties it. The vertex pipeline writes a token and
// then its vertices, or widens the open hit, which a names command later turns into a record. A
// job starts in coprocessorJob, takes its bitmap through coprocessorBitmapWord and runs once no
// words are outstanding, using the raster position the pipeline stored. boardCoprocessorBlock only
// reads that state and the registers.
bool polygonCounts = false;

// Stores the bits of the value as a float, so token 0x0701 goes back as 1793.0, not as an integer.
void put(CoprocessorState& s, double value)
{
    s.returned.push_back(std::bit_cast<uint32_t>(static_cast<float>(value)));
}

bool indexMode(const BoardContext& c) { return c.regs[breg::ColourIndexMode] & 2; }

// 0 draws, 1 records hits, 2 returns feedback.
uint32_t renderMode(const BoardContext& c) { return c.regs[creg::Primitive] >> 14 & 3; }

// A record is the name count as an integer, the two depths as floats, then the names from the
// bottom of the stack. Names 5 and 9 hit between 0.25 and 0.5 give 2, 0.25, 0.5, 5, 9.
void closeHit(BoardContext& c)
{
    CoprocessorState& s = c.coprocessor;
    if (!s.hit)
        return;
    s.returned.push_back(static_cast<uint32_t>(s.names.size()));
    put(s, s.hitMin);
    put(s, s.hitMax);
    s.returned.insert(s.returned.end(), s.names.begin(), s.names.end());
    s.hit = false;
    // An inverted range, so that the next hit's depths replace both ends.
    s.hitMin = 1;
    s.hitMax = 0;
}

}  // namespace

void coprocessorFeedbackToken(BoardContext& c, uint32_t token)
{
    CoprocessorState& s = c.coprocessor;
    put(s, token);
    // The pipeline returns filled polygons as triangles, so the count is always 3.
    if (token == 0x0703 && polygonCounts)
        put(s, 3);
}

void coprocessorFeedbackVertex(BoardContext& c, const double window[4], const double colour[4],
                               const double tex[4])
{
    CoprocessorState& s = c.coprocessor;
    // Type 0 returns x and y, 1 adds z, 2 the colour, 3 the texture coordinate and 4 also w,
    // straight after z. Type 4 with a four-part colour is 12 values.
    const uint32_t type = c.regs[creg::Primitive] >> 16 & 7;
    // Window x and y as the driver placed them, before the bias.
    put(s, window[0] - coprocessorFloat(c, creg::BiasX));
    put(s, window[1] - coprocessorFloat(c, creg::BiasY));
    if (type >= 1)
        put(s, window[2]);
    if (type == 4)
        put(s, window[3]);
    if (type >= 2) {
        if (indexMode(c)) {
            put(s, colour[0] * 255.0);
        } else {
            for (int k = 0; k < 4; ++k)
                put(s, colour[k]);
        }
    }
    if (type >= 3)
        for (int k = 0; k < 4; ++k)
            put(s, tex[k]);
}

void coprocessorPassThrough(BoardContext& c, uint32_t value)
{
    if (renderMode(c) != 2)
        return;
    put(c.coprocessor, 0x0700);
    // Pushed bit for bit, unlike the token, which put converts to a float.
    c.coprocessor.returned.push_back(value);
}

void coprocessorSelectHit(BoardContext& c, double minZ, double maxZ)
{
    CoprocessorState& s = c.coprocessor;
    s.hitMin = std::min(s.hitMin, minZ);
    s.hitMax = std::max(s.hitMax, maxZ);
    s.hit = true;
}

void coprocessorNames(BoardContext& c, uint32_t tag, uint32_t value)
{
    CoprocessorState& s = c.coprocessor;
    // Must come before the stack changes: the record has to carry the names in force when the
    // primitives hit.
    closeHit(c);
    switch (tag) {
    case creg::NamesInit:
        s.names.clear();
        break;
    case creg::NamesPush:
        s.names.push_back(value);
        break;
    case creg::NamesPop:
        if (!s.names.empty())
            s.names.pop_back();
        break;
    case creg::NamesLoad:
        if (!s.names.empty())
            s.names.back() = value;
        break;
    default:  // the close before the hits are collected
        break;
    }
}

void coprocessorJob(BoardContext& c, uint32_t token)
{
    CoprocessorState& s = c.coprocessor;
    s.bitmap.clear();
    s.bitmapWordsLeft = 0;
    if (token == 4) {
        const double w = coprocessorFloat(c, creg::JobWidth),
                     h = coprocessorFloat(c, creg::JobHeight);
        const double pixels = w > 0 && h > 0 ? std::floor(w) * std::floor(h) : 0;
        // Bits are packed with no padding between rows: 40 by 3 is 120 pixels, (120 + 31) / 32
        // truncates to 4 words.
        s.bitmapWordsLeft = static_cast<uint32_t>(std::min((pixels + 31) / 32, 1e7));
        if (s.bitmapWordsLeft)
            return;
    }
    // With no words to wait for, the job runs at once and the 0 is not stored.
    coprocessorBitmapWord(c, 0);
}

void coprocessorBitmapWord(BoardContext& c, uint32_t word)
{
    CoprocessorState& s = c.coprocessor;
    if (s.bitmapWordsLeft) {
        s.bitmap.push_back(word);
        if (--s.bitmapWordsLeft)
            return;
    }
    // The job is complete: its token, its pixels, then the move.
    const uint32_t token = c.regs[creg::JobToken];
    // An invalid raster position drops the move as well as the output.
    if (!s.rasterValid)
        return;
    const double window[4] = {s.raster[0], s.raster[1], s.raster[2], s.raster[3]};
    if (renderMode(c) == 2 && token != 0) {
        // Indexed by job token: 1 is draw pixels, 2 copy pixels, 4 bitmap. Token 3 returns nothing
        // but still moves the position.
        const uint32_t tokens[5] = {0, 0x0705, 0x0706, 0, 0x0704};
        if (token < 5 && tokens[token]) {
            coprocessorFeedbackToken(c, tokens[token]);
            coprocessorFeedbackVertex(c, window, s.rasterColour, s.rasterTex);
        }
    } else if (renderMode(c) == 0 && token == 4) {
        const int w = static_cast<int>(coprocessorFloat(c, creg::JobWidth));
        const int h = static_cast<int>(coprocessorFloat(c, creg::JobHeight));
        // Rounds to the nearest whole pixel: 10.3 with an origin of -2 gives 8, and the first
        // column is drawn at centre 8.5.
        const double x0 = std::floor(s.raster[0] + coprocessorFloat(c, creg::BitmapOriginX) + 0.5);
        const double y0 = std::floor(s.raster[1] + coprocessorFloat(c, creg::BitmapOriginY) + 0.5);
        BoardVertex v{};
        v.z = s.raster[2];
        v.fog = coprocessorFogWeight(c, s.rasterDistance);
        for (int k = 0; k < 4; ++k)
            v.colour[k] = s.rasterColour[k];
        uint32_t command = brender::KindPoint << brender::KindShift;
        if (c.regs[creg::Primitive] & 2)
            command |= brender::Fog;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // Lowest bit first, running on across rows: at width 40, row 1, column 3 is bit
                // 43, which is bit 11 of word 1.
                const uint64_t bit = static_cast<uint64_t>(row) * static_cast<uint64_t>(w) +
                                     static_cast<uint64_t>(col);
                if (bit / 32 >= s.bitmap.size() || !(s.bitmap[bit / 32] >> (bit % 32) & 1))
                    continue;
                v.x = x0 + col + 0.5;
                v.y = y0 + row + 0.5;
                boardDrawPoint(c, command, v, VertexColours::Interpolated);
            }
    }
    // Follows the drawing, so this bitmap uses the old position; it happens in every render mode.
    s.raster[0] += coprocessorFloat(c, creg::BitmapMoveX);
    s.raster[1] += coprocessorFloat(c, creg::BitmapMoveY);
    s.bitmap.clear();
}

bool boardCoprocessorBlock(const BoardContext* context, uint32_t block, uint32_t out[48])
{
    if (!context || (block != 192 && block != 8))
        return false;
    const BoardContext& c = *context;
    const CoprocessorState& s = c.coprocessor;
    // Words not assigned below read as zero. A refused block number leaves the output untouched.
    std::fill(out, out + 48, 0u);
    auto f = [](double v) { return std::bit_cast<uint32_t>(static_cast<float>(v)); };
    if (block == 192) {
        out[8] = s.edge ? 32 : 0;
        for (int k = 0; k < 3; ++k)
            out[9 + k] = f(s.normal[k]);
        for (int k = 0; k < 4; ++k) {
            out[12 + k] = f(s.tex[k]);
            out[16 + k] = f(s.colour[k]);
            out[25 + k] = f(s.rasterTex[k]);
            out[35 + k] = f(s.rasterColour[k]);
        }
        out[20] = f(s.raster[0] + 8192.0);
        out[21] = f(s.raster[1] + 8192.0);
        out[22] = f(s.raster[2]);
        out[23] = f(s.rasterDistance);
        out[24] = f(s.raster[3]);
        out[29] = f(s.rasterIndex);
        out[30] = s.rasterValid ? 1 : 0;
        return true;
    }
    const uint32_t* r = c.regs.data();
    const uint32_t front = creg::FrontMaterial, back = creg::BackMaterial;
    // Both shininess fields, 11 bits each in sixteenths: back 2.0 and front 1.0 give 32 | 16 << 11
    // = 32800.
    out[8] = (r[back + 13] & 0x7ff) | (r[front + 13] & 0x7ff) << 11;
    for (int face = 0; face < 2; ++face) {
        const uint32_t base = face ? back : front;
        // Front fills words 9 to 21, back 22 to 34. Diffuse alpha sits between diffuse and
        // specular in the registers but goes last here.
        uint32_t* o = out + (face ? 22 : 9);
        for (int k = 0; k < 3; ++k) {
            o[k] = r[base + k];           // ambient
            o[3 + k] = r[base + 3 + k];   // diffuse
            o[6 + k] = r[base + 7 + k];   // specular
            o[9 + k] = r[base + 10 + k];  // emission
        }
        o[12] = r[base + 6];  // diffuse alpha
    }
    return true;
}

// Empties the list even when room is short or out is null, so words beyond room are gone and full
// is the only sign of it. A hit still open is not included until a names command closes it.
uint32_t boardCoprocessorCollect(BoardContext* context, uint32_t* out, uint32_t room, bool* full)
{
    if (!context)
        return 0;
    CoprocessorState& s = context->coprocessor;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.returned.size(), room));
    if (out)
        std::copy(s.returned.begin(), s.returned.begin() + n, out);
    if (full)
        *full = s.returned.size() > room;
    s.returned.clear();
    return n;
}

// One setting for all contexts; it affects only tokens written afterwards.
void boardSetFeedbackPolygonCounts(bool on) { polygonCounts = on; }

uint32_t boardCoprocessorRenderMode(const BoardContext* context)
{
    return context ? renderMode(*context) : 0;
}

// The coprocessor's register decoder: which register writes carry current values, issue vertices
// and raster positions, open and close primitives, or load the current-state block. A write to
// the x register of a vertex or raster position issues it; the short forms default z to 0 and w
// to 1; colours and texture coordinates take their missing components from the GL defaults.
#include <algorithm>
#include <bit>

#include "board/coprocessor.h"
#include "board/model.h"

namespace {

// Reinterprets the bits of the word as a float; a numeric conversion would give a wrong value.
// Widening to double is exact.
double asFloat(uint32_t word) { return std::bit_cast<float>(word); }

// Colour registers and Restore set the current colour through here, so that the material
// parameters tied to it by colour material follow at once.
void setColour(BoardContext& c, double r, double g, double b, double a)
{
    CoprocessorState& s = c.coprocessor;
    s.colour[0] = r, s.colour[1] = g, s.colour[2] = b, s.colour[3] = a;
    coprocessorApplyColourMaterial(c);
}

// Red is in the lowest byte. For example 0x00FF8000 without alpha gives red 0, green 128 / 255
// (about 0.502), blue 1 and alpha 1.
void setColourBytes(BoardContext& c, uint32_t word, bool alpha)
{
    setColour(c, (word & 0xff) / 255.0, (word >> 8 & 0xff) / 255.0, (word >> 16 & 0xff) / 255.0,
              alpha ? (word >> 24) / 255.0 : 1.0);
}

void setTex(BoardContext& c, double s0, double t, double r, double q)
{
    double* tex = c.coprocessor.tex;
    tex[0] = s0, tex[1] = t, tex[2] = r, tex[3] = q;
}

// One word of the current-state block, by its word number (8 .. 38).
void stateWord(BoardContext& c, uint32_t word, uint32_t value)
{
    // Flags are taken from the raw word and the other values from its float reading. Words 31 to
    // 34 match no branch and are dropped, but the port still counts them, so the raster colour
    // lands at 35.
    CoprocessorState& s = c.coprocessor;
    const double f = asFloat(value);
    if (word == 8)
        s.edge = value >> 5 & 1;
    else if (word >= 9 && word <= 11)
        s.normal[word - 9] = f;
    else if (word >= 12 && word <= 15)
        s.tex[word - 12] = f;
    else if (word >= 16 && word <= 19)
        s.colour[word - 16] = f;
    else if (word == 20 || word == 21)
        // The block holds window coordinates plus 8192; the rasteriser's have the bias applied.
        s.raster[word - 20] = f - 8192.0;
    else if (word == 22)
        s.raster[2] = f;
    else if (word == 23)
        s.rasterDistance = f;
    else if (word == 24)
        s.raster[3] = f;
    else if (word >= 25 && word <= 28)
        s.rasterTex[word - 25] = f;
    else if (word == 29)
        s.rasterIndex = f;
    else if (word == 30)
        s.rasterValid = value != 0;
    else if (word >= 35 && word <= 38)
        s.rasterColour[word - 35] = f;
}

// The vertex is processed with the current normal, colour and texture coordinate as they stand
// now, so a later change to them does not reach it. The result then goes to primitive assembly.
void vertex(BoardContext& c, double x, double y, double z, double w)
{
    const double object[4] = {x, y, z, w};
    coprocessorVertex(c, coprocessorProcess(c, object));
}

void rasterPosition(BoardContext& c, double x, double y, double z, double w)
{
    const double object[4] = {x, y, z, w};
    coprocessorRasterPosition(c, object);
}

// Tells whether a tag belongs to the coprocessor.
bool coprocessorTag(const CoprocessorState& s, uint32_t tag)
{
    // Register 13 is shared with the rasteriser, so it is claimed only while a bitmap job still
    // expects words.
    if (tag == creg::BitmapPort)
        return s.bitmapWordsLeft != 0;
    return (tag >= creg::StateSelect && tag <= creg::StatePort) || tag == creg::PassThrough ||
           (tag >= creg::BiasX && tag <= creg::JobToken) ||
           (tag >= creg::NormalZ && tag <= creg::JumpCount);
}

}  // namespace

// Starts a context with default current values, no open primitive and empty feedback and selection
// lists.
void coprocessorReset(BoardContext& c)
{
    c.coprocessor = CoprocessorState{};
    const uint32_t flags = boardRecordWord(16);
    // Set after the state is replaced, since the fresh state has present false. While it is false,
    // coprocessorWrite leaves each tag to the rasteriser.
    c.coprocessor.present = (flags & 0x20) != 0;
    // Fog density, linear scale and end, polygon offset factor and units before the driver
    // sends any of them.
    c.regs[creg::FogDensity] = std::bit_cast<uint32_t>(1.0f);
    c.regs[creg::FogScale] = std::bit_cast<uint32_t>(1.001f);
    c.regs[creg::FogEnd] = std::bit_cast<uint32_t>(1.0f);
    c.regs[creg::OffsetFactor] = 0;
    c.regs[creg::OffsetUnits] = 0;
}

// Copies the current colour into the material registers, where it stays after colour material is
// turned off. A control word of 0x25, for example, has bit 0 on, face 2 and parameter 4: ambient
// and diffuse of both faces.
void coprocessorApplyColourMaterial(BoardContext& c)
{
    const uint32_t control = c.regs[creg::ColourMaterial];
    if (!(control & 1))
        return;
    const uint32_t face = control >> 1 & 3, parameter = control >> 3 & 7;
    const double* colour = c.coprocessor.colour;
    auto put = [&](uint32_t base, uint32_t offset, int n) {
        for (int k = 0; k < n; ++k)
            c.regs[base + offset + k] = std::bit_cast<uint32_t>(static_cast<float>(colour[k]));
    };
    for (uint32_t base : {creg::FrontMaterial, creg::BackMaterial}) {
        // Face 0 drives the front only and face 1 the back only; 2 and 3 pass both tests and drive
        // both.
        if ((base == creg::FrontMaterial && face == 1) || (base == creg::BackMaterial && face == 0))
            continue;
        // The offsets follow the material layout: ambient at 0, diffuse at 3, specular at 7,
        // emission at 10. Only diffuse has an alpha, so it takes four components; for the front
        // face that is registers 1299 to 1302.
        switch (parameter) {
        case 0:
            put(base, 10, 3);
            break;
        case 1:
            put(base, 0, 3);
            break;
        case 2:
            put(base, 3, 4);
            break;
        case 3:
            put(base, 7, 3);
            break;
        case 4:
            put(base, 0, 3);
            put(base, 3, 4);
            break;
        default:
            break;
        }
    }
}

// Returns true when the tag is the coprocessor's, even if nothing more happens. It does not store
// the value itself: the handlers read their other components, and the colour material control,
// from regs, so the words must already be there when this runs.
bool coprocessorWrite(BoardContext& c, uint32_t tag, uint32_t value)
{
    CoprocessorState& s = c.coprocessor;
    if (!s.present || !coprocessorTag(s, tag))
        return false;
    const uint32_t* r = c.regs.data();
    switch (tag) {
    // Components arrive in descending order with x last, so the write of x finds z and y in the
    // two registers before it.
    case creg::NormalX:
        s.normal[0] = asFloat(value);
        s.normal[1] = asFloat(r[creg::NormalX - 1]);
        s.normal[2] = asFloat(r[creg::NormalZ]);
        break;
    case creg::ColourRed3:
        setColour(c, asFloat(value), asFloat(r[creg::ColourRed3 - 1]),
                  asFloat(r[creg::ColourRed3 - 2]), 1.0);
        break;
    // Both colour forms share the green and blue registers 0x305 and 0x304. They are addressed
    // from ColourRed3 because the register just below ColourRed4 is ColourRed3 itself.
    case creg::ColourRed4:
        setColour(c, asFloat(value), asFloat(r[creg::ColourRed3 - 1]),
                  asFloat(r[creg::ColourRed3 - 2]), asFloat(r[creg::ColourAlpha]));
        break;
    case creg::PackedColour3:
        setColourBytes(c, value, false);
        break;
    case creg::PackedColour4:
        setColourBytes(c, value, true);
        break;
    case creg::TexS2:
        setTex(c, asFloat(value), asFloat(r[creg::TexT2]), 0, 1);
        break;
    // Going down from s at 0x318 come t, r and q, the last at 0x315.
    case creg::TexS4:
        setTex(c, asFloat(value), asFloat(r[creg::TexS4 - 1]), asFloat(r[creg::TexS4 - 2]),
               asFloat(r[creg::TexQ4]));
        break;
    case creg::TexS1:
        setTex(c, asFloat(value), 0, 0, 1);
        break;
    case creg::EdgeFlag:
        s.edge = value != 0;
        break;
    case creg::VertexX2:
        vertex(c, asFloat(value), asFloat(r[creg::VertexY]), 0, 1);
        break;
    case creg::VertexX3:
        vertex(c, asFloat(value), asFloat(r[creg::VertexY]), asFloat(r[creg::VertexZ]), 1);
        break;
    case creg::VertexX4:
        vertex(c, asFloat(value), asFloat(r[creg::VertexY]), asFloat(r[creg::VertexZ]),
               asFloat(r[creg::VertexW]));
        break;
    case creg::RasterX2:
        rasterPosition(c, asFloat(value), asFloat(r[creg::RasterY]), 0, 1);
        break;
    case creg::RasterX3:
        rasterPosition(c, asFloat(value), asFloat(r[creg::RasterY]), asFloat(r[creg::RasterZ]), 1);
        break;
    case creg::RasterX4:
        rasterPosition(c, asFloat(value), asFloat(r[creg::RasterY]), asFloat(r[creg::RasterZ]),
                       asFloat(r[creg::RasterW]));
        break;
    case creg::Begin:
        coprocessorBegin(c, value);
        break;
    case creg::End:
        coprocessorEnd(c);
        break;
    // There is a single saved set, so a second save replaces the first.
    case creg::Save:
        std::copy(s.normal, s.normal + 3, s.savedNormal);
        std::copy(s.colour, s.colour + 4, s.savedColour);
        std::copy(s.tex, s.tex + 4, s.savedTex);
        s.savedEdge = s.edge;
        break;
    case creg::Restore:
        std::copy(s.savedNormal, s.savedNormal + 3, s.normal);
        std::copy(s.savedTex, s.savedTex + 4, s.tex);
        s.edge = s.savedEdge;
        // The colour goes back through setColour, not a plain copy, so that the material registers
        // it drives are restored with it.
        setColour(c, s.savedColour[0], s.savedColour[1], s.savedColour[2], s.savedColour[3]);
        break;
    // Turning colour material on takes effect at once with the current colour, without waiting for
    // the next colour write.
    case creg::ColourMaterial:
        coprocessorApplyColourMaterial(c);
        break;
    case creg::PassThrough:
        coprocessorPassThrough(c, value);
        break;
    case creg::SelectClose:
    case creg::NamesInit:
    case creg::NamesPush:
    case creg::NamesPop:
    case creg::NamesLoad:
        coprocessorNames(c, tag, value);
        break;
    case creg::JobToken:
        coprocessorJob(c, value);
        break;
    case creg::BitmapPort:
        coprocessorBitmapWord(c, value);
        break;
    // Writing the count takes the jump, so the address must have been written first. The flag is
    // raised after boardRunJump returns, so it stands for the pair after the jump whatever the run
    // did to it.
    case creg::JumpCount:
        boardRunJump(c, r[creg::JumpAddress], value);
        s.afterJump = true;
        break;
    case creg::StateSelect:
        // Both blocks end at word 38: 192 starts at word 8 with 31 words, and any other value
        // starts at word 20 with 19.
        s.portWord = value == 192 ? 8 : 20;
        s.portLeft = value == 192 ? 31 : 19;
        break;
    case creg::StatePort:
        // Words past the end of the block are ignored until StateSelect is written again.
        if (s.portLeft) {
            stateWord(c, s.portWord++, value);
            --s.portLeft;
        }
        break;
    // Matrices, lights, the viewport and similar registers need no action here. Returning true
    // still keeps the rasteriser from acting on them.
    default:
        break;
    }
    return true;
}

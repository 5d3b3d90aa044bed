// Recorded packet words replayed as the coprocessor immediate calls that wrote them. While the
// host decomposes primitives, raw words would bypass it; the calls go through it as an
// application's own would.
#include "lists/packet_replay.h"

#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_stream.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "lists/list_namespace.h"
#include "lists/packet_segments.h"
#include "platform/current_context.h"

using namespace orbex;

namespace {

// Material headers, front and back (group 0x51 front, 0x52 back).
constexpr uint32_t FrontMaterialGroup = 0x51, BackMaterialGroup = 0x52;
constexpr uint32_t AmbientMask = 0x7, DiffuseMask = 0x78, SpecularMask = 0x380,
                   EmissionMask = 0x1C00, AmbientDiffuseMask = 0x7F;
constexpr uint32_t FrontShininess = 1309, BackShininess = 1325;
static_assert(groupHeader(FrontMaterialGroup, AmbientMask) == 0x78510);
static_assert(groupHeader(BackMaterialGroup, DiffuseMask) == 0x788520);
static_assert(groupHeader(FrontMaterialGroup, SpecularMask) == 0x3808510);
static_assert(groupHeader(BackMaterialGroup, EmissionMask) == 0x1C008520);
static_assert(groupHeader(FrontMaterialGroup, AmbientDiffuseMask) == 0x7F8510);

float f(uint32_t w) { return std::bit_cast<float>(w); }

// Whether the segment has its words, asked under the space's lock: another context sharing the
// list may be installing them.
bool hasWords(ListNamespace* space, const ListPacketSegment* s)
{
    const SpaceLock held(space);
    return s->words != nullptr;
}

// Restores a registered segment's words from the driver and keeps them with the segment.
// Contexts sharing the list may do this at once: the first to install its copy wins.
bool restoreWords(GLContextRecord* ctx, ListPacketSegment* s)
{
    ListNamespace* space = ctx->lists.listNamespace;
    if (hasWords(space, s))
        return true;
    if (s->wordsUsed == 0)
        return false;
    auto* words = static_cast<uint32_t*>(__glAlloc(ctx, s->wordsUsed * 4));
    if (words == nullptr)
        return false;
    const uint32_t* fetched = __ZIRCAOrbexFetchSegmentWords(ctx, s);
    if (fetched == nullptr) {
        __glFree(ctx, words);
        return false;
    }
    std::memcpy(words, fetched, s->wordsUsed * 4);
    bool first;
    {
        const SpaceLock held(space);
        first = s->words == nullptr;
        if (first)
            s->words = words;
    }
    if (!first)
        __glFree(ctx, words);
    return true;
}

// A material colour of three values: its alpha is the one the material has now.
void materialColour3(GLContextRecord* ctx, GLenum face, GLenum pname, const uint32_t* v)
{
    const MaterialState& m =
        face == GL_FRONT ? ctx->state.lighting.frontMaterial : ctx->state.lighting.backMaterial;
    const float* present = pname == GL_AMBIENT    ? m.ambient
                           : pname == GL_SPECULAR ? m.specular
                                                  : m.emission;
    const float colour[4] = {f(v[0]), f(v[1]), f(v[2]), present[3]};
    glMaterialfv_Orbex(face, pname, colour);
}

void materialColour4(GLenum face, GLenum pname, const uint32_t* v)
{
    const float colour[4] = {f(v[0]), f(v[1]), f(v[2]), f(v[3])};
    glMaterialfv_Orbex(face, pname, colour);
}

// The words of the packet whose header is p[0]: a header of no recorded form is one word.
uint32_t packetWords(uint32_t header)
{
    switch (header) {
    case vertexHeader(Vertex2Mask):
    case vertexHeader(Vertex3Mask):
    case vertexHeader(Vertex4Mask):
    case vertexHeader(Color3Mask):
    case vertexHeader(Color4Mask):
    case vertexHeader(NormalMask):
    case vertexHeader(TexCoord2Mask):
    case attributeHeader(TexCoord4Mask):
        return 1 + static_cast<uint32_t>(std::popcount(header >> 16));
    case PackedColor3:
    case PackedColor4:
    case TexCoord1:
    case Begin:
    case End:
    case EdgeFlag:
    case FrontShininess:
    case BackShininess:
        return 2;
    default:
        break;
    }
    const uint32_t low = header & 0xFFFFu;
    const uint32_t mask = header >> 16;
    const bool material =
        low == groupHeader(FrontMaterialGroup, 0) || low == groupHeader(BackMaterialGroup, 0);
    if (material && (mask == AmbientMask || mask == DiffuseMask || mask == SpecularMask ||
                     mask == EmissionMask || mask == AmbientDiffuseMask))
        return 1 + static_cast<uint32_t>(std::popcount(mask));
    return 1;
}

// Replays one packet whose header is p[0] and whose values follow; the words it took, 1 for a
// header it does not know (only that word is skipped), 0 when its values pass the run's end.
uint32_t replayPacket(GLContextRecord* ctx, const uint32_t* p, uint32_t left)
{
    const uint32_t header = p[0];
    const uint32_t words = packetWords(header);
    if (words == 1)
        return 1;
    if (words > left)
        return 0;
    switch (header) {
    case vertexHeader(Vertex3Mask):
        glVertex3f_Orbex(f(p[3]), f(p[2]), f(p[1]));
        return words;
    case vertexHeader(Vertex2Mask):
        glVertex2f_Orbex(f(p[2]), f(p[1]));
        return words;
    case vertexHeader(Vertex4Mask):
        glVertex4f_Orbex(f(p[4]), f(p[3]), f(p[2]), f(p[1]));
        return words;
    case vertexHeader(Color3Mask):
        glColor3f_Orbex(f(p[3]), f(p[2]), f(p[1]));
        return words;
    case vertexHeader(Color4Mask):
        glColor4f_Orbex(f(p[4]), f(p[3]), f(p[2]), f(p[1]));
        return words;
    case PackedColor3:
    case PackedColor4: {
        const GLubyte bytes[4] = {static_cast<GLubyte>(p[1]), static_cast<GLubyte>(p[1] >> 8),
                                  static_cast<GLubyte>(p[1] >> 16),
                                  static_cast<GLubyte>(p[1] >> 24)};
        if (header == PackedColor3)
            glColor3ubv_Orbex(bytes);
        else
            glColor4ubv_Orbex(bytes);
        return words;
    }
    case vertexHeader(NormalMask):
        glNormal3f_Orbex(f(p[3]), f(p[2]), f(p[1]));
        return words;
    case TexCoord1:
        glTexCoord1f_Orbex(f(p[1]));
        return words;
    case vertexHeader(TexCoord2Mask):
        glTexCoord2f_Orbex(f(p[2]), f(p[1]));
        return words;
    case attributeHeader(TexCoord4Mask):
        glTexCoord4f_Orbex(f(p[4]), f(p[3]), f(p[2]), f(p[1]));
        return words;
    case Begin:
        glBegin_Orbex((p[1] >> 28) - 1);
        return words;
    case End:
        glEnd_Orbex();
        return words;
    case EdgeFlag:
        glEdgeFlag_Orbex(static_cast<GLboolean>(p[1] & 0xFF));
        return words;
    case FrontShininess:
    case BackShininess: {
        const float shininess = static_cast<float>(p[1]) * 0.0625f;
        glMaterialfv_Orbex(header == FrontShininess ? GL_FRONT : GL_BACK, GL_SHININESS, &shininess);
        return words;
    }
    default:
        break;
    }
    // What is left is a material packet. The low half of a group header is its flag and group
    // number; the mask is above it.
    const GLenum face =
        (header & 0xFFFFu) == groupHeader(FrontMaterialGroup, 0) ? GL_FRONT : GL_BACK;
    switch (header >> 16) {
    case AmbientMask:
        materialColour3(ctx, face, GL_AMBIENT, p + 1);
        break;
    case DiffuseMask:
        materialColour4(face, GL_DIFFUSE, p + 1);
        break;
    case SpecularMask:
        materialColour3(ctx, face, GL_SPECULAR, p + 1);
        break;
    case EmissionMask:
        materialColour3(ctx, face, GL_EMISSION, p + 1);
        break;
    default:  // ambient, then diffuse
        materialColour3(ctx, face, GL_AMBIENT, p + 1);
        materialColour4(face, GL_DIFFUSE, p + 4);
        break;
    }
    return words;
}

}  // namespace

int32_t __ZIRCAOrbexRunPrimitiveState(GLContextRecord* ctx, ListPacketSegment* s, uint32_t first,
                                      uint32_t count)
{
    if (s == nullptr || count < 2 || !restoreWords(ctx, s))
        return -1;
    const uint32_t* p = s->words + first;
    uint32_t left = count;
    int32_t state = -1;
    while (left >= 2) {
        const uint32_t used = packetWords(p[0]);
        if (used > left)
            break;
        if (p[0] == Begin)
            state = 1;
        else if (p[0] == End)
            state = 0;
        p += used;
        left -= used;
    }
    return state;
}

uint32_t __ZIRCAOrbexReplayPackets(GLContextRecord* ctx, ListPacketSegment* s, uint32_t first,
                                   uint32_t count)
{
    if (s == nullptr || !restoreWords(ctx, s))
        return 1;
    if (count < 2)
        return 1;
    const uint32_t* p = s->words + first;
    uint32_t left = count;
    // A last word on its own is not read.
    while (left >= 2) {
        const uint32_t used = replayPacket(ctx, p, left);
        if (used == 0)
            break;
        p += used;
        left -= used;
    }
    return 1;
}

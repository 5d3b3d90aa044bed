// The vertex-level recorders of the coprocessor compile table. They never open an op record:
// their words extend the open run of the list's current packet segment, and the next op record
// closes it. In GL_COMPILE_AND_EXECUTE each recorded command is also performed through the
// coprocessor immediate entry point, and a command that could not be recorded is not performed.
#include "lists/orbex_vertex_recorders.h"

#include <cstring>

#include "context/context.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_lighting.h"
#include "coproc/orbex_stream.h"
#include "gl/enums.h"
#include "lists/list_namespace.h"
#include "lists/packet_segments.h"
#include "lists/record_writer.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"

using namespace orbex;

namespace {

// The context while a list is being compiled, else null.
GLContextRecord* compiling()
{
    // Every recorder starts here and does nothing on null, so a call without a context or outside
    // list compilation leaves no trace.
    GLContextRecord* ctx = liveContext();
    return ctx != nullptr && ctx->lists.listCompiling != nullptr ? ctx : nullptr;
}

ListPacketSegment* current(GLContextRecord* ctx)
{
    // Dereferences listCompiling unchecked, so call it only after compiling() has returned a
    // context. The head of packetSegments is the segment being written.
    return ctx->lists.listCompiling->packetSegments;
}

// Word position + 1 of a packet of the current segment, as the last-attribute references keep it.
uint32_t reference(const ListPacketSegment* s, const uint32_t* packet)
{
    // The packet must lie in this segment's words. Adding 1 keeps a real reference from ever being
    // 0: a packet at word 0 gives 1, one at word 12 gives 13.
    return static_cast<uint32_t>(packet - s->words) + 1;
}

// Stores the values last component first, the order the packets use. A vertex (x, y, z) becomes
// the words z, y, x, and replay reads them back as p[3], p[2], p[1]. The float bits are copied
// unchanged.
void putReversed(uint32_t* at, const float* v, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        std::memcpy(at + i, &v[n - 1 - i], sizeof(float));
}

// Indexed by component count. Entries 0 and 1 are fillers, as a vertex has at least two
// components; the index is not checked.
constexpr uint32_t vertexHeaders[5] = {0, 0, vertexHeader(Vertex2Mask), vertexHeader(Vertex3Mask),
                                       vertexHeader(Vertex4Mask)};
// Content bits under the same index as vertexHeaders, so the two arrays must change together.
constexpr uint32_t vertexBits[5] = {0, 0, ListContent::Vertex2, ListContent::Vertex3,
                                    ListContent::Vertex4};

// The three- and four-float colours and the one-, two- and four-value texture coordinates.
struct PacketForm {
    uint32_t header;
    // Values that follow the header, which can exceed the components passed in. The reservation is
    // 1 + values words.
    uint32_t values;
    uint32_t bit;
};
// Only entries 3 and 4 are usable; an empty entry would give a zero header with no values.
constexpr PacketForm colorForms[5] = {{},
                                      {},
                                      {},
                                      {vertexHeader(Color3Mask), 3, ListContent::Color3},
                                      {vertexHeader(Color4Mask), 4, ListContent::Color4}};
// Entry 3 repeats entry 4 because three components are stored as four.
constexpr PacketForm texCoordForms[5] = {
    {},
    {TexCoord1, 1, ListContent::TexCoord1},
    {vertexHeader(TexCoord2Mask), 2, ListContent::TexCoord2},
    {attributeHeader(TexCoord4Mask), 4, ListContent::TexCoord4},
    {attributeHeader(TexCoord4Mask), 4, ListContent::TexCoord4}};
// The mask fills the upper 16 bits with one bit per value, and replay derives the packet length
// from it: 0x30008300 has mask 0x3000, two bits, so the packet is 1 + 2 = 3 words.
static_assert(vertexHeader(Vertex2Mask) == 0x30008300 && vertexHeader(Color3Mask) == 0x708300);
static_assert(vertexHeader(TexCoord2Mask) == 0x3008300 && vertexHeader(NormalMask) == 0x78300);

}  // namespace

// Writes one header and n reversed values, then updates the segment's content bits and box and the
// list's vertex count. n must be 2 to 4.
void __ZIRCAOrbexRecordVertex(const float* v, uint32_t n)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 1 + n);
    if (w == nullptr)
        return;
    ListObject* list = ctx->lists.listCompiling;
    // Fetched after the reservation, so that it is the segment holding w.
    ListPacketSegment* s = current(ctx);
    w[0] = vertexHeaders[n];
    putReversed(w + 1, v, n);
    s->contentFlags |= vertexBits[n];
    // A two-component vertex counts as z = 0. A four-component one leaves the box untouched and
    // shows only through its content bit.
    if (n == 2)
        __ZIRCAOrbexGrowSegmentBox(s, v[0], v[1], 0.0f);
    else if (n == 3)
        __ZIRCAOrbexGrowSegmentBox(s, v[0], v[1], v[2]);
    // Counts vertices since the last glBegin, which resets it; glEnd folds it into the list's
    // totals.
    list->primitiveVertexCount += 1;
    if (!__glListExecutes(ctx))
        return;
    if (n == 2)
        glVertex2f_Orbex(v[0], v[1]);
    else if (n == 3)
        glVertex3f_Orbex(v[0], v[1], v[2]);
    else
        glVertex4f_Orbex(v[0], v[1], v[2], v[3]);
}

// n must be 3 or 4. Three-component colours keep their own shorter packet without an alpha word.
void __ZIRCAOrbexRecordColor(const float* v, uint32_t n)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    const PacketForm& form = colorForms[n];
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 1 + form.values);
    if (w == nullptr)
        return;
    ListPacketSegment* s = current(ctx);
    w[0] = form.header;
    putReversed(w + 1, v, n);
    s->contentFlags |= form.bit;
    // A later colour overwrites this, so the segment ends up referring to its last one, whether
    // float or packed.
    s->lastColor = reference(s, w);
    if (!__glListExecutes(ctx))
        return;
    if (n == 3)
        glColor3f_Orbex(v[0], v[1], v[2]);
    else
        glColor4f_Orbex(v[0], v[1], v[2], v[3]);
}

void __ZIRCAOrbexRecordColorBytes(uint32_t packed)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 2);
    if (w == nullptr)
        return;
    ListPacketSegment* s = current(ctx);
    w[0] = PackedColor4;
    w[1] = packed;
    s->contentFlags |= ListContent::PackedColor;
    s->lastColor = reference(s, w);
    if (__glListExecutes(ctx)) {
        // Unpacks with shifts, red from the low byte, so the result does not depend on the
        // machine's byte order. 0xFF302010 gives 16, 32, 48, 255.
        const GLubyte bytes[4] = {static_cast<GLubyte>(packed), static_cast<GLubyte>(packed >> 8),
                                  static_cast<GLubyte>(packed >> 16),
                                  static_cast<GLubyte>(packed >> 24)};
        glColor4ubv_Orbex(bytes);
    }
}

// Reads exactly three floats. The packet is a header and three values, hence the four words
// reserved.
void __ZIRCAOrbexRecordNormal(const float* v)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 4);
    if (w == nullptr)
        return;
    ListPacketSegment* s = current(ctx);
    w[0] = vertexHeader(NormalMask);
    putReversed(w + 1, v, 3);
    s->contentFlags |= ListContent::Normal;
    s->lastNormal = reference(s, w);
    if (__glListExecutes(ctx))
        glNormal3f_Orbex(v[0], v[1], v[2]);
}

void __ZIRCAOrbexRecordTexCoord(const float* v, uint32_t n)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    // Size the packet by form.values, not n: for n = 3 it needs five words, a header and four
    // values.
    const PacketForm& form = texCoordForms[n];
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 1 + form.values);
    if (w == nullptr)
        return;
    ListPacketSegment* s = current(ctx);
    // Three components travel as four, with q = 1.
    const float full[4] = {v[0], n > 1 ? v[1] : 0.0f, n > 2 ? v[2] : 0.0f, n > 3 ? v[3] : 1.0f};
    w[0] = form.header;
    putReversed(w + 1, full, form.values);
    s->contentFlags |= form.bit;
    s->lastTexCoord = reference(s, w);
    if (!__glListExecutes(ctx))
        return;
    // Three components take the last branch with q = 1, matching the packet that was stored.
    if (n == 1)
        glTexCoord1f_Orbex(full[0]);
    else if (n == 2)
        glTexCoord2f_Orbex(full[0], full[1]);
    else
        glTexCoord4f_Orbex(full[0], full[1], full[2], full[3]);
}

void STDCALL glEdgeFlag_OrbexCompile(GLboolean flag)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 2);
    if (w == nullptr)
        return;
    if (__glListExecutes(ctx))
        glEdgeFlag_Orbex(flag);
    w[0] = EdgeFlag;
    // The GLboolean is widened as it is; replay takes it back from the low byte.
    w[1] = flag;
    current(ctx)->contentFlags |= ListContent::EdgeFlag;
    // The list's last edge flag, which the list leaves behind also when it is skipped.
    ListObject* list = ctx->lists.listCompiling;
    list->lastEdgeFlagPacket = 1;
    list->finalEdgeFlag = flag;
}

void STDCALL glEdgeFlagv_OrbexCompile(const GLboolean* flag) { glEdgeFlag_OrbexCompile(*flag); }

void STDCALL glBegin_OrbexCompile(GLenum mode)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    // Refused at once, as the host compile table refuses it.
    if (mode > GL_POLYGON) {
        // Nothing has been reserved yet, so a refused mode leaves the segment, flags and vertex
        // count as they were.
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 2);
    if (w == nullptr)
        return;
    if (__glListExecutes(ctx))
        glBegin_Orbex(mode);
    ListObject* list = ctx->lists.listCompiling;
    // The command keeps the primitive bits in force while compiling.
    w[0] = Begin;
    // Replay recovers the mode as the top four bits minus 1, so GL_TRIANGLES (4) is held there as
    // 5.
    w[1] = beginCommand(mode, ctx->pipe.primitiveCommandBits);
    const uint32_t opened = ListContent::PrimitiveOpen | ListContent::BeginRecorded;
    // The mode bit goes to the segment only, while the open and begin bits go to both segment and
    // list.
    current(ctx)->contentFlags |= ListContent::mode(mode) | opened;
    list->contentFlags |= opened;
    list->primitiveVertexCount = 0;
}

void STDCALL glEnd_OrbexCompile()
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, 2);
    if (w == nullptr)
        return;
    if (__glListExecutes(ctx))
        glEnd_Orbex();
    ListObject* list = ctx->lists.listCompiling;
    ListPacketSegment* s = current(ctx);
    w[0] = End;
    // The second word carries no operand, but replay counts glEnd as a two-word packet.
    w[1] = 0;
    s->contentFlags &= ~ListContent::PrimitiveOpen;
    list->contentFlags &= ~ListContent::PrimitiveOpen;
    // Segment and list are tested separately: a segment without its own glBegin is marked even if
    // the list recorded one in an earlier segment.
    if (!(s->contentFlags & ListContent::BeginRecorded))
        s->contentFlags |= ListContent::EndWithoutBegin;
    if (!(list->contentFlags & ListContent::BeginRecorded))
        list->contentFlags |= ListContent::EndWithoutBegin;
    // Primitives of 4 and then 6 vertices raise the maximum to 6 and add 10 to the total.
    if (list->primitiveVertexCount > list->maxPrimitiveVertices)
        list->maxPrimitiveVertices = list->primitiveVertexCount;
    list->primitiveVertexTotal += list->primitiveVertexCount;
}

void STDCALL glMaterialfv_OrbexCompile(GLenum face, GLenum pname, const GLfloat* params)
{
    GLContextRecord* ctx = compiling();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glMaterialfv_Orbex(face, pname, params);
    // Built in a local buffer first, because the reservation needs the word count and only the
    // builder knows it. If the builder refuses the arguments, no segment words are taken.
    uint32_t words[100];
    uint32_t count = 0;
    if (!__ZIRCAOrbexBuildMaterialPackets(face, pname, params, words, &count))
        return;
    uint32_t* w = __ZIRCAOrbexReservePackets(ctx, count);
    if (w == nullptr)
        return;
    std::memcpy(w, words, count * sizeof(uint32_t));
    current(ctx)->contentFlags |= ListContent::Material;
}

// The vertex-data emitters of the chip types with the shared core (10, 12, 13). The rasteriser
// there takes whole window-space vertices and sets up triangles, lines and points itself: a
// primitive-start register opens a primitive, and one hold packet to the vertex-data register
// carries the words of all its vertices. Which words a vertex carries is the vertex format, one
// bit per word in ascending order; the render procedures keep the format registers equal to the
// emitter they call.
//
// The family is one template over texture units, fog, depth, colour form and stipple: 64 plain
// members and a stipple copy of the 48 whose colour is flat or float. The format word, the words
// per vertex and every word count follow from the form, so no two can disagree.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "context/context.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "setup/polygon_packets.h"

// The data words of a vertex, one bit each in the vertex format; the words go out in this order.
namespace VertexDataBit {
// Texture coordinates hold the lowest bits, so they lead the vertex. The bit order here and the
// order of writes in putVertex have to agree, since the format word says only which words are
// present, not where they stand.
inline constexpr uint32_t S0 = 0x0001, T0 = 0x0002, Q0 = 0x0004;
inline constexpr uint32_t S1 = 0x0008, T1 = 0x0010, Q1 = 0x0020;
// Float colour, one word per channel, taken from color[0] to color[3] in this order. A
// three-channel form leaves out A and moves everything behind it up by one word.
inline constexpr uint32_t R = 0x0040, G = 0x0080, B = 0x0100, A = 0x0200;
// Takes the place of the float channels, never joins them: a form has one colour kind. Bit 0x0400,
// between A and this one, has no name here and no computed format sets it.
inline constexpr uint32_t Packed = 0x0800;  // one colour word, in framebuffer order
inline constexpr uint32_t F = 0x1000;
// X and Y are in every format; Z joins them only in the depth forms. As the highest bits they
// close the vertex, right after the fog word.
inline constexpr uint32_t X = 0x2000, Y = 0x4000, Z = 0x8000;
// The masks below add a whole group at once. A textured unit always brings three words, so Q goes
// out even where it is not needed for perspective.
inline constexpr uint32_t Unit0 = S0 | T0 | Q0;
inline constexpr uint32_t Unit1 = S1 | T1 | Q1;
inline constexpr uint32_t Rgb = R | G | B;
inline constexpr uint32_t Rgba = Rgb | A;
}  // namespace VertexDataBit

// In the order of the format table: its index is texture * 16 + (fog * 2 + depth) * 4 + colour.
enum class EmitTexture : uint8_t { None, T0, T1, T01 };
// The numeric values matter twice: they are the low two bits of the table index and the subscript
// into colourBits in format(). Flat adds no word to the vertex; its colour goes to the
// constant-colour register instead.
enum class EmitColour : uint8_t { Flat, Packed, Rgb, Rgba };

// One member of the family as a compile-time value. It is used as a template argument, so its
// fields must stay public and of types allowed there. The field order is also fixed by use:
// emitterFormAt and the named members below fill it by position, so a field put in the middle
// would shift their arguments.
struct EmitterForm {
    EmitTexture texture = EmitTexture::None;
    bool fog = false;
    bool depth = false;
    EmitColour colour = EmitColour::Rgb;
    // Line strips and loops under an active stipple: the first segment of every call starts the
    // pattern afresh, the others carry it on.
    bool stipple = false;

    // Units are tested one at a time because T01 counts for both; a comparison with T0 alone would
    // lose the first unit's words in the two-unit forms.
    constexpr bool unit0() const
    {
        return texture == EmitTexture::T0 || texture == EmitTexture::T01;
    }
    constexpr bool unit1() const
    {
        return texture == EmitTexture::T1 || texture == EmitTexture::T01;
    }
    constexpr bool textured() const { return texture != EmitTexture::None; }
    constexpr bool flat() const { return colour == EmitColour::Flat; }

    // Stipple has no part in the result, so a stipple copy runs under the same format as its plain
    // member. Example: T0 with depth and Rgb gives 0x6000 | 0x8000 | 0x0007 | 0x01C0 = 0xE1C7.
    constexpr uint32_t format() const
    {
        using namespace VertexDataBit;
        // Subscripted by EmitColour, so the entries follow its order: Flat, Packed, Rgb, Rgba.
        constexpr uint32_t colourBits[4] = {0, Packed, Rgb, Rgba};
        return X | Y | (depth ? Z : 0) | (fog ? F : 0) | (unit0() ? Unit0 : 0) |
               (unit1() ? Unit1 : 0) | colourBits[static_cast<int>(colour)];
    }
    // Counting the bits is enough because every bit stands for exactly one word: 0xE1C7 has nine
    // bits set, hence nine words per vertex. emit sizes its reservation and its packet headers
    // from this number.
    constexpr uint32_t words() const { return static_cast<uint32_t>(std::popcount(format())); }
    // The inverse of emitterFormAt, apart from stipple, which has a table of its own rather than
    // an index bit. T0 with depth and Rgb gives 1 * 16 + (0 + 1) * 4 + 2 = 22.
    constexpr uint32_t tableIndex() const
    {
        return static_cast<uint32_t>(texture) * 16 + ((fog ? 2u : 0u) + (depth ? 1u : 0u)) * 4 +
               static_cast<uint32_t>(colour);
    }
    // Only the flat and float-colour members have stipple copies.
    constexpr bool hasStippleCopy() const { return colour != EmitColour::Packed; }
};

// Four texture choices times fog on or off, depth on or off and four colour forms: 4 * 2 * 2 * 4.
inline constexpr int32_t vertexFormatCount = 64;

// Splits a table index, which must be below 64, back into its parts. For 43: 43 / 16 = 2 is T1, 43
// / 8 = 5 is odd so fog is on, 43 / 4 = 10 is even so depth is off, and 43 & 3 = 3 is Rgba.
constexpr EmitterForm emitterFormAt(uint32_t index, bool stipple = false)
{
    return {static_cast<EmitTexture>(index / 16), (index / 8 & 1) != 0, (index / 4 & 1) != 0,
            static_cast<EmitColour>(index & 3), stipple};
}

// The register-side view of a table entry, computed from the same form that the emitter at that
// index is built from. Index 22 yields nine words and 0xE1C7.
constexpr VertexDataFormat vertexDataFormatAt(uint32_t index)
{
    const EmitterForm f = emitterFormAt(index);
    return {f.words(), f.format()};
}

namespace vertexdata {

// The rasteriser drops the words beyond the bits the format names, so a slip here would draw
// garbage: tie the computed table to a few of its rows.
static_assert(vertexDataFormatAt(0).format == 0x6000 && vertexDataFormatAt(0).words == 2);
// 13 = (2 + 1) * 4 + 1: no texture, fog, depth, packed colour. The five words are colour, fog, X,
// Y and Z.
static_assert(vertexDataFormatAt(13).format == 0xF800 && vertexDataFormatAt(13).words == 5);
// 34 = 2 * 16 + 2: the second unit alone with Rgb, which shows that T1 sets 0x0038 and not the
// first unit's bits. Three coordinates, three channels, X and Y make eight.
static_assert(vertexDataFormatAt(34).format == 0x61F8 && vertexDataFormatAt(34).words == 8);
// The last and longest row: six coordinates, four channels, fog and X, Y, Z. Only the packed bit
// and the unnamed 0x0400 are clear.
static_assert(vertexDataFormatAt(63).format == 0xF3FF && vertexDataFormatAt(63).words == 14);
// Checks that splitting an index and joining it again agree; 43 has a part that is not zero in
// texture, fog and colour.
static_assert(emitterFormAt(43).tableIndex() == 43);

// The texture form as the shared coordinate writer takes it, fixed for the whole call.
template <TextureCoordForm Form, bool Affine>
constexpr SetupCallState textureForm()
{
    // Value-initialised first, so the fields not set below have defined values, which a constant
    // expression needs.
    SetupCallState s{};
    s.texForm = Form;
    s.affine = Affine;
    return s;
}

// The words of one vertex in format order. The texture form is a template argument, so that the
// chip-type and affine tests stand outside the vertex loop.
template <EmitterForm F, TextureCoordForm Form, bool Affine>
inline void putVertex(PacketWriter& out, GLContextRecord* ctx, const VertexRecord& v)
{
    // A compile-time constant, so the coordinate writer can be specialised for the form when it is
    // inlined. One state serves both units, which therefore always share the same form.
    static constexpr SetupCallState texture = textureForm<Form, Affine>();
    if constexpr (F.unit0())
        putTextureCoords(out, texture, 0, v);
    // For T01 this comes after the first unit's three words; for T1 it is the start of the vertex,
    // and nothing marks the place of the absent unit.
    if constexpr (F.unit1())
        putTextureCoords(out, texture, 1, v);
    const float* c = v.color;
    // Chosen at compile time. A flat form matches neither branch and writes nothing here, in step
    // with the zero in colourBits.
    if constexpr (F.colour == EmitColour::Rgb || F.colour == EmitColour::Rgba) {
        out.putFloat(c[0]);
        out.putFloat(c[1]);
        out.putFloat(c[2]);
        if constexpr (F.colour == EmitColour::Rgba)
            out.putFloat(c[3]);
    } else if constexpr (F.colour == EmitColour::Packed) {
        // The only use of ctx in this function: the packer is called through the context once per
        // vertex, and its one result is the single word that the Packed bit stands for.
        out.put(ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
    }
    if constexpr (F.fog)
        out.putFloat(v.fog);
    // Window coordinates go out as stored, with no offset or scaling applied here. With them the
    // count of words written has to reach F.words(), or every later vertex in the packet would be
    // read out of place.
    out.putFloat(v.window[0]);
    out.putFloat(v.window[1]);
    if constexpr (F.depth)
        out.putFloat(v.window[2]);
}

// Vertices from..to - 1 of a call: vertex 0 is `first`, vertex i > 0 the record i - 1 places
// after `next`.
template <EmitterForm F, TextureCoordForm Form, bool Affine>
inline void putVertices(PacketWriter& out, GLContextRecord* ctx, const VertexRecord* first,
                        const VertexRecord* next, int32_t from, int32_t to)
{
    // Vertex 0 is handled apart because `first` need not lie directly before `next` in memory, as
    // with the hub of a fan. Setting `from` to 1 makes the loop below start at `next` itself.
    if (from == 0) {
        putVertex<F, Form, Affine>(out, ctx, *first);
        from = 1;
    }
    // Vertex i is at next + (i - 1), so from = 2 and to = 5 visits next[1], next[2] and next[3].
    // With from = 0 and to = 1 the range is empty and `next` is not read.
    for (const VertexRecord* v = next + (from - 1); v < next + (to - 1); ++v)
        putVertex<F, Form, Affine>(out, ctx, *v);
}

// The hold packet's header for `words` data words.
inline uint32_t dataHeader(uint32_t words) { return holdHeader(tagOf(Reg::VertexData), words); }

// A flat member's one colour stands for the whole call: the first vertex's.
template <EmitterForm F>
inline void putFlatColour(PacketWriter& out, GLContextRecord* ctx, const VertexRecord& first)
{
    // Other colour forms compile to nothing. For a flat form the register write takes two words,
    // header and value, which emit accounts for as flatWords.
    if constexpr (F.flat()) {
        const float* c = first.color;
        out.put(Reg::ConstantColor, ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
    }
}

// Writes one primitive: reserve, optional constant colour, primitive start, then vertex data. The
// reservation is worked out in advance, so any word added to or taken from the body must be
// matched in the sum passed to reserveData.
template <EmitterForm F, TextureCoordForm Form, bool Affine>
void emit(GLContextRecord* ctx, VertexRecord* first, VertexRecord* next, int32_t n)
{
    constexpr uint32_t k = F.words();
    // Header and value of the constant colour, zero when the vertices carry their own.
    constexpr uint32_t flatWords = F.flat() ? 2 : 0;
    const uint32_t data = static_cast<uint32_t>(n) * k;
    // Read from the context and not passed in, so it must already name the wanted primitive type
    // when an emitter is called.
    const uint32_t kind = ctx->pipe.v3kxPrimitiveKind;
    if constexpr (!F.stipple) {
        // The 3 is the primitive start, header and value, plus the header of the data packet. A
        // flat member with depth and n = 3 has k = 3, so it reserves 9 + 3 + 2 = 14 words.
        PacketWriter out = reserveData(ctx, data + 3 + flatWords);
        putFlatColour<F>(out, ctx, *first);
        // The primitive type is in the register chosen, not in the value, which is zero. It has to
        // come before the data, since it opens the primitive that the vertices belong to.
        out.put(kind, 0u);
        out.put(dataHeader(data));
        putVertices<F, Form, Affine>(out, ctx, first, next, 0, n);
    } else {
        // The first segment goes out with the restart bit set, the rest with it clear; the second
        // packet continues the same strip, with no new primitive start.
        const bool more = n > 2;
        RegisterShadow* shadow = ctx->shadow.registerShadow;
        // The 5 is the render-control write (2), the primitive start (2) and one data header; a
        // second packet adds another render-control write and header, 3 more. Flat with depth and
        // n = 4: 12 + 5 + 2 + 3 = 22 words.
        PacketWriter out = reserveData(ctx, data + 5 + flatWords + (more ? 3 : 0));
        // Changed in the shadow and then sent from it, so that the other render-control bits keep
        // their values and the shadow goes on matching what was written.
        shadow->renderControl |= RenderControlBits::restartStipple;
        out.put(Reg::RenderControl, shadow->renderControl);
        putFlatColour<F>(out, ctx, *first);
        out.put(kind, 0u);
        // Two vertices make exactly the first segment, which is why the stipple copies need n to
        // be at least 2: the count here is fixed and does not look at n.
        out.put(dataHeader(2 * k));
        putVertices<F, Form, Affine>(out, ctx, first, next, 0, 2);
        if (more) {
            // Has to be sent between the two data packets. Ahead of the first it would cancel the
            // restart; left out, the later segments would be drawn with the restart bit still set.
            shadow->renderControl &= ~RenderControlBits::restartStipple;
            out.put(Reg::RenderControl, shadow->renderControl);
            // What remains after the first segment, (n - 2) * k words. With n = 4 and k = 3 that
            // is 6, and the vertices are next[1] and next[2].
            out.put(dataHeader(data - 2 * k));
            putVertices<F, Form, Affine>(out, ctx, first, next, 2, n);
        }
    }
}

}  // namespace vertexdata

// One primitive of n vertices (at least 1; at least 2 for the stipple copies). Chip type 12
// takes s / q, t / q and q / w (or s, t and 1 / w where q is 1); the others take s, t, q as
// stored in an affine batch and each times 1 / w otherwise.
template <EmitterForm F>
void __ZIRCAV3KXEmit(GLContextRecord* ctx, VertexRecord* first, VertexRecord* next, int32_t n)
{
    using vertexdata::emit;
    // Picks the coordinate form once per call, so the vertex loop has no such test. Untextured
    // members skip both checks and build only one version of emit, while a textured member builds
    // three.
    if constexpr (F.textured()) {
        // Tested before the affine flag: this chip type takes the divided form for affine and
        // perspective batches alike.
        if (ctx->life.chipType == ChipVestrane4)
            return emit<F, TextureCoordForm::Divided, false>(ctx, first, next, n);
        if (ctx->pipe.compositeIsAffine == 0)
            return emit<F, TextureCoordForm::Plain, false>(ctx, first, next, n);
    }
    // Reached by textured members in an affine batch and by all untextured ones. For the latter
    // the form and affine arguments have no effect, as putVertex writes no coordinates.
    emit<F, TextureCoordForm::Plain, true>(ctx, first, next, n);
}

namespace vertexdata {

template <size_t... I>
constexpr std::array<VertexEmitProc, vertexFormatCount> plainMembers(std::index_sequence<I...>)
{
    return {&__ZIRCAV3KXEmit<emitterFormAt(I)>...};
}
// The choice is made with if constexpr, so for a packed form the stipple version is never
// instantiated; the table gets a null in its place.
template <size_t I>
constexpr VertexEmitProc stippleMember()
{
    if constexpr (emitterFormAt(I).hasStippleCopy())
        return &__ZIRCAV3KXEmit<emitterFormAt(I, true)>;
    else
        return nullptr;
}
// Keeps the nulls and does not close the gaps, so that one index serves both tables.
template <size_t... I>
constexpr std::array<VertexEmitProc, vertexFormatCount> stippleMembers(std::index_sequence<I...>)
{
    return {stippleMember<I>()...};
}

}  // namespace vertexdata

// The members by format-table index, and their stipple copies (null for the packed members).
inline constexpr std::array<VertexEmitProc, vertexFormatCount> v3kxEmitters =
    vertexdata::plainMembers(std::make_index_sequence<vertexFormatCount>());
// Sixteen entries are null, those whose index has 1 in its low two bits: 1, 5, 9 and so on up to
// 61. A caller that indexes this table must not end up on one of them.
inline constexpr std::array<VertexEmitProc, vertexFormatCount> v3kxStippleEmitters =
    vertexdata::stippleMembers(std::make_index_sequence<vertexFormatCount>());

// Chooses the emitters and vertex-data formats from the texture units, alpha, fog, depth test and
// line stipple; run at every renderer re-pick before the other choices.
void __ZIRCAV3KXPickEmitters(GLContextRecord* ctx);

// The members by name: colour form, texture units, then fog, depth and stipple.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Flat}>;
// The fifth initialiser is the stipple flag. These names are references to the same functions the
// tables point to, so this one is entry 0 of v3kxStippleEmitters.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Flat, true}>;
// Packed members have no stipple name, so each group of one texture, fog and depth choice has
// seven names and not eight.
inline constexpr auto& __ZIRCAV3KXEmit_Packed_NoTex =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, false, EmitColour::Rgba, true}>;
// Depth adds 4 to the index: this is 4, format 0xE000, with X, Y and Z as the three words.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_NoTex_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, false, true, EmitColour::Rgba, true}>;
// Fog adds 8 to the index: this is 8, format 0x7000. It has three words like the depth member
// above, but they are fog, X and Y, so the two formats cannot stand in for each other.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_NoTex_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, false, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_NoTex_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Flat, true}>;
// Index 13, the row checked above as 0xF800 with five words.
inline constexpr auto& __ZIRCAV3KXEmit_Packed_NoTex_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_NoTex_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_NoTex_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::None, true, true, EmitColour::Rgba, true}>;
// The first-unit members start at index 16. This one has format 0x6007 and five words: S, T, Q, X
// and Y.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T0 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, false, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T0_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, false, true, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T0_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, false, EmitColour::Rgba, true}>;
// Index 28, format 0xF007, seven words: three coordinates, fog, X, Y and Z.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T0_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T0_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T0_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T0_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T0, true, true, EmitColour::Rgba, true}>;
// The second-unit members start at index 32. Format 0x6038 has five words, as many as the
// first-unit form 0x6007; only the format tells the rasteriser which unit the coordinates are for.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T1 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, false, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T1_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, false, true, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T1_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Rgb, true}>;
// Index 43, the form used in the round-trip check above: format 0x73F8 with ten words.
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, false, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T1_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T1_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T1_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T1_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T1, true, true, EmitColour::Rgba, true}>;
// The two-unit members start at index 48. Format 0x603F has eight words, the first unit's three
// coordinates ahead of the second's.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T01 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01 =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, false, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T01_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, false, true, EmitColour::Rgba, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T01_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Fog =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Rgba}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Fog_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, false, EmitColour::Rgba, true}>;
// Index 60, format 0xF03F, ten words per vertex, with the colour sent once ahead of the primitive.
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Flat}>;
inline constexpr auto& __ZIRCAV3KXEmit_Flat_T01_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Flat, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_Packed_T01_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Packed}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Rgb}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGB_T01_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Rgb, true}>;
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Fog_Depth =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Rgba}>;
// The longest member, 14 words per vertex at index 63. With n = 3 it reserves 42 + 5 + 3 = 50
// words and sends data packets of 28 and 14.
inline constexpr auto& __ZIRCAV3KXEmit_RGBA_T01_Fog_Depth_Stipple =
    __ZIRCAV3KXEmit<EmitterForm{EmitTexture::T01, true, true, EmitColour::Rgba, true}>;

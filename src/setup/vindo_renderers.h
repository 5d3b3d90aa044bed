// The set-up engine's renderers: one member per role and state row. The role is the primitive
// (Triangle, TriangleStrip, QuadStrip, Quads, Polygon, TriangleFan, Triangles, LineSegment, Lines,
// LineStrip); the tokens after it name the texture units (T0, T1, T01), the colour form (Smooth,
// SmoothAlpha, Flat, Index, IndexFlat), the fog (Fog on the chip, HostFog on the host) and a
// special form (XY: no depth; NoFastFill).
#pragma once

#include <cstdint>

#include "setup/line_segment.h"
#include "setup/line_strip.h"
#include "setup/lines.h"
#include "setup/polygon_fan.h"
#include "setup/quad_list.h"
#include "setup/single_triangle.h"
#include "setup/triangle_list.h"
#include "setup/triangle_strip.h"

// Gives fixed names to instances of the set-up role templates, one name per role and vertex
// format. Each name is a constexpr reference to a template instance, so a call through it runs the
// template with the packet mask, word counts and draw command that its VertexFormat yields. Names
// of one role share a signature and can replace one another. Across roles the signatures differ:
// Triangle takes three records and a set-up, while Triangles, Quads and the triangle and quad
// strips take a first record and a count. The NoFastFill triangle is the exception, an ordinary
// function with its own body.
struct GLContextRecord;
struct VertexRecord;
struct TriangleSetup;

// The same declaration stands in single_triangle.h, and the parameter types must stay identical,
// or this one would declare a separate overload. Its format equals that of
// __ZIRCAVindoTriangle_Flat, so a template argument could not tell the two apart; they differ only
// in the fast-fill mode held at zero around the call.
void __ZIRCAVindoTriangle_Flat_NoFastFill(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                          VertexRecord* c, TriangleSetup* setup);

// The members of the polygon roles built as templates over their vertex format: each name is
// the instance of its row.
inline constexpr auto& __ZIRCAVindoTriangle_SmoothAlpha_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
// One triangle of this row takes 29 words. A vertex packet is a header, four colour words, the fog
// weight and X, Y, Z, which makes 9; three of them and the two-word draw command give 3 * 9 + 2.
// Ten triangles ask for 290 words in one call.
inline constexpr auto& __ZIRCAVindoTriangles_SmoothAlpha_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
// The braces name only units, colour and fog, so depth keeps its default of true and Z is sent.
// The mask is then 0x1DE0, seven bits, and mainWords() adds the header for 8 words a vertex.
inline constexpr auto& __ZIRCAVindoTriangle_SmoothAlpha =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
// Binding a reference needs the function itself, so each source that includes this header
// instantiates the template body. An error in a role template, or a format it cannot take,
// therefore shows up at compile time even where no one calls the name.
inline constexpr auto& __ZIRCAVindoTriangles_SmoothAlpha =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
// The fog weight costs what alpha costs, so this row and SmoothAlpha both send 8 words a vertex.
// The packets are still not interchangeable: the mask is 0x1EE0 here and 0x1DE0 there, and
// command() yields 0x14041 here and 0x10041 there.
inline constexpr auto& __ZIRCAVindoTriangle_Smooth_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_Smooth_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
// The mask is 0x1CE0, and slotHeader(0x23, 0x1CE0) puts it in the high half to give 0x1CE08230 as
// the header for slot V0. Seven words a vertex follow from it: the header, three colours and three
// coordinates.
inline constexpr auto& __ZIRCAVindoTriangle_Smooth =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
// No vertex is shared between triangles, even when neighbours repeat a position, so the cost is
// always 3 * 7 + 2 = 23 words each. A count of zero leaves the loop at once and draws nothing.
inline constexpr auto& __ZIRCAVindoTriangles_Smooth =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
// A flat single triangle reads its colour through ctx->pipe.provokingVertex, so that pointer must
// be set before the call; the order of a, b and c does not choose the colour. clipTriangle sets it
// from the descriptor before it calls the clipper.
inline constexpr auto& __ZIRCAVindoTriangle_Flat_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
// The list form ignores provokingVertex and takes the colour of the third record of each triangle.
// Three vertices of 5 words, the two-word colour and the two-word command come to 19 words a
// triangle.
inline constexpr auto& __ZIRCAVindoTriangles_Flat_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
// Untextured and without chip fog, this format passes fastFillCommand(), so the context's
// fast-fill mode can affect its command. Where that must not happen, the NoFastFill function is
// the one to call.
inline constexpr auto& __ZIRCAVindoTriangle_Flat =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
// The vertices carry a header and X, Y, Z only. A triangle is 3 * 4 + 2 + 2 = 16 words, against 23
// for Smooth, because one colour register write replaces nine colour words.
inline constexpr auto& __ZIRCAVindoTriangles_Flat =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
// IndexFlat counts as flat(), so the rules of Flat hold here too: the value comes from the
// provoking vertex, goes through a register, and takes two words. Only the form of the value
// differs, one packed index.
inline constexpr auto& __ZIRCAVindoTriangle_IndexFlat_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_IndexFlat_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_IndexFlat =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_IndexFlat =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
// Index is not flat(), although it sends a single colour word. The index travels in the R place of
// each vertex, the mask is 0x1E20 with fog, and provokingVertex is never read.
inline constexpr auto& __ZIRCAVindoTriangle_Index_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_Index_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_Index =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
// A triangle takes 3 * 5 + 2 = 17 words, one more than the 16 of IndexFlat, since three index
// words in the packets stand where the flat form has a two-word register write.
inline constexpr auto& __ZIRCAVindoTriangles_Index =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
// Host fog overrides the colour form in colourMask(): all four of R, G, B and A are sent, so a
// vertex takes 8 words where plain Smooth takes 7. The command carries no chip-fog bit, as the
// colours are already blended when they leave the host.
inline constexpr auto& __ZIRCAVindoTriangle_Smooth_HostFog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Host}>;
inline constexpr auto& __ZIRCAVindoTriangles_Smooth_HostFog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Host}>;
// One colour blended by three fog weights gives three different colours, so it cannot go through
// the flat colour register. flatColourWords() is therefore zero, the colours travel in the
// packets, and the call is bracketed by 8 extra words that make the chip interpolate them.
inline constexpr auto& __ZIRCAVindoTriangle_Flat_HostFog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
// The 8 bracket words belong to the call and not to the triangle. Ten triangles in one run take 10
// * 26 + 8 = 268 words, while ten runs of one triangle would take 340.
inline constexpr auto& __ZIRCAVindoTriangles_Flat_HostFog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
// For T0, lodBitsSent() is zero and the read of setup->lodFlags is compiled out. The set-up
// pointer is thus not used by the T0 and untextured single triangles, though the shared signature
// still has it.
inline constexpr auto& __ZIRCAVindoTriangle_T0_Flat =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
// S, T and Q join the main packet and make it 7 words with mask 0x1C07. A triangle is then 3 * 7 +
// 2 + 2 = 25 words.
inline constexpr auto& __ZIRCAVindoTriangles_T0_Flat =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
// Texture and chip fog each set their own bit in the command: 0x10041 with 0x2000 and 0x4000 added
// gives 0x16041.
inline constexpr auto& __ZIRCAVindoTriangle_T0_Flat_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T0_Flat_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
// The single and list forms do not test textureReplacesColour as the strip of this format does, so
// the four colour words go out with each vertex, 11 words in all, even under a texture that hides
// them.
inline constexpr auto& __ZIRCAVindoTriangle_T0_SmoothAlpha =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T0_SmoothAlpha =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T0_SmoothAlpha_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T0_SmoothAlpha_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_T0_Smooth =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T0_Smooth =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T0_Smooth_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
// Fog here and alpha in the fog-free SmoothAlpha row each add one word to the same 10, so both
// list rows take 3 * 11 + 2 = 35 words a triangle.
inline constexpr auto& __ZIRCAVindoTriangles_T0_Smooth_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
// The coordinates of unit 1 do not enter the main packet. Its mask stays 0x1C00, as for an
// untextured flat vertex, and vertexWords() adds a separate 4-word packet for the slot, 8 words
// together. The command still has the textured bit.
inline constexpr auto& __ZIRCAVindoTriangle_T1_Flat =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
// The list form has no set-up parameter and sends no level of detail, so its size is fixed at 3 *
// 8 + 2 + 2 = 28 words a triangle. The single form can add two words for the level of unit 1.
inline constexpr auto& __ZIRCAVindoTriangles_T1_Flat =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T1_Flat_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T1_Flat_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
// lodBitsSent() is 2 for T1, so only the flag of unit 1 counts. With lodFlags of 3 the masked
// value is 2, one bit is set, and the reservation is 3 * 12 + 2 + 2 = 40 words; with lodFlags of 1
// it stays at 38.
inline constexpr auto& __ZIRCAVindoTriangle_T1_SmoothAlpha =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T1_SmoothAlpha =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T1_SmoothAlpha_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T1_SmoothAlpha_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_T1_Smooth =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T1_Smooth =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T1_Smooth_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T1_Smooth_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
// With both units on, both level flags count. lodFlags of 3 makes the size 37 + 4 = 41 words. The
// levels are written after the vertices and before the draw command, so they are in place when
// this triangle is drawn.
inline constexpr auto& __ZIRCAVindoTriangle_T01_Flat =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T01_Flat =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T01_Flat_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
// Unit 0 adds three words to the main packet and unit 1 a packet of four, so a flat fogged vertex
// grows from 5 words to 12. The list triangle takes 3 * 12 + 2 + 2 = 40.
inline constexpr auto& __ZIRCAVindoTriangles_T01_Flat_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_T01_SmoothAlpha =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T01_SmoothAlpha =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
// The widest vertex of this header: a main packet of 12 words and 4 more for unit 1. The triangle
// is 3 * 16 + 2 = 50 words, and up to 54 when both levels of detail are sent.
inline constexpr auto& __ZIRCAVindoTriangle_T01_SmoothAlpha_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T01_SmoothAlpha_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangle_T01_Smooth =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangles_T01_Smooth =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangle_T01_Smooth_Fog =
    __ZIRCAVindoTriangle<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangles_T01_Smooth_Fog =
    __ZIRCAVindoTriangles<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
// A strip pays for three vertices once and then for one vertex and a command per triangle, here
// 11n - 4 words for n records. Ten records draw eight triangles in 106 words, where the list form
// would need 232.
inline constexpr auto& __ZIRCAVindoTriangleStrip_SmoothAlpha_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha,
                                           FogForm::Chip}>;
// This format is one of the two that alternates() accepts. StripParity is toggled before each
// command after the first, so with a plain command the sequence runs 0x10041, 0x90041, 0x10041.
// Each call starts afresh without the toggle.
inline constexpr auto& __ZIRCAVindoTriangleStrip_SmoothAlpha =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha,
                                           FogForm::None}>;
// The tests for grey packets and for alternating commands compare the whole format. Chip fog makes
// this one differ from strip::smooth, so it gets neither, and ten records always take 10 * 8 + 8 *
// 2 = 96 words.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Smooth_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
// With lighting on, grey lighting set and 8 red bits, the call first scans the run for a record
// whose R, G and B differ. If none does, it goes to the grey member: 7n words in place of 9n - 4,
// so 70 and not 86 for ten records. One coloured record keeps the whole run here.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Smooth =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
// The colour register is written again for each triangle, so a triangle after the first costs a
// 5-word vertex, two colour words and two command words. Ten records come to 9 * 10 - 8 = 82
// words.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Flat_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
// Five records fill slots 0, 1, 2, 0, 1 and draw three triangles, coloured by records 2, 3 and 4.
// The count must be at least three: the first three records are read without a test, and the loop
// from first + 3 ends only when it meets first + count.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Flat =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
// The packed index follows the same path as a flat colour: it is taken from the record that
// completes each triangle and sent before that triangle's command.
inline constexpr auto& __ZIRCAVindoTriangleStrip_IndexFlat_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::IndexFlat,
                                           FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_IndexFlat = __ZIRCAVindoTriangleStrip<VertexFormat{
    TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_Index_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
// The packet mask is 0x1C20, the same as that of the grey strip. The difference lies around the
// packets: the grey form switches the colour format before the run and restores it afterwards,
// four words that an index strip does not need, so this one takes 7n - 4.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Index =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
// Each vertex keeps its own blended colour for as long as it stays in a slot, so nothing is sent
// twice. Only the flat host-fog strip has to refresh the slots it keeps.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Smooth_HostFog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Host}>;
// The flat colour changes with each completing record, so the two kept slots need new colours,
// each blended by the fog weight of the record it holds. When record 3 enters slot 0, slot 1 still
// holds record 1 and slot 2 record 2. A later triangle costs 8 + 2 * 5 + 2 = 20 words, and ten
// records take 26 + 7 * 20 = 166 besides the bracket.
inline constexpr auto& __ZIRCAVindoTriangleStrip_Flat_HostFog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_Flat =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_Flat_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
// When textureReplacesColour is set, the whole call goes to the AlphaOnly member, which drops R, G
// and B from each vertex: ten records shrink from 126 words to 96. Alpha is kept in the packet.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_SmoothAlpha =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha,
                                           FogForm::None}>;
// The hand-over above is tied to the fog-free format. With chip fog the full 12-word vertex is
// sent whatever textureReplacesColour says, and ten records take 136 words.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_SmoothAlpha_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha,
                                           FogForm::Chip}>;
// Here textureReplacesColour sends the call to the NoColour member, 86 words instead of 116 for
// ten records. The flag is read once at the start, so it has to be true of the whole run.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_Smooth =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_Smooth_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
// The strip walk sends no levels of detail, for unit 1 or for both units; that is left to the
// single-triangle role. The count is 12n - 8 words for n records.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_Flat =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_Flat_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
// No hand-over exists for T1 or T01 formats. Their strips send the full colour even when
// textureReplacesColour is set, which makes 12 words a vertex here.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_SmoothAlpha =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha,
                                           FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_SmoothAlpha_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha,
                                           FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_Smooth =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T1_Smooth_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_Flat =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_Flat_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_SmoothAlpha =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha,
                                           FogForm::None}>;
// The saving of a strip is largest for the widest vertex. Ten records take 10 * 16 + 8 * 2 = 176
// words, while the same eight triangles as a list take 400.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_SmoothAlpha_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha,
                                           FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_Smooth =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleStrip_T01_Smooth_Fog =
    __ZIRCAVindoTriangleStrip<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
// The strip renderers that three members hand a whole call to; they fill no slot.
inline constexpr auto& __ZIRCAVindoTriangleStrip_PackedColour =
    __ZIRCAVindoTriangleStrip<strip::grey>;
// This format matches none of the hand-over tests, so the call goes straight to the walk and
// cannot be passed on again. The mask is 0x1C07 as for T0 Flat, but flat() is false, so no colour
// register is written either.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_NoColour =
    __ZIRCAVindoTriangleStrip<strip::t0NoColour>;
// The mask is 0x1D07: alpha sits alone between the texture words and X, Y, Z. A vertex takes 8
// words, and n records take 10n - 4.
inline constexpr auto& __ZIRCAVindoTriangleStrip_T0_AlphaOnly =
    __ZIRCAVindoTriangleStrip<strip::t0AlphaOnly>;
// The members of the quad-strip, quad-list, polygon and fan roles.
inline constexpr auto& __ZIRCAVindoQuadStrip_Flat_Fog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
// The colour record is found by setting the lowest bit of the completing record's index in
// ctx->pipe.vertexBuffer. Records 2 and 3 both take the colour of record 3, and records 4 and 5
// that of record 5. The first pointer must therefore point into that buffer and not at a copy.
inline constexpr auto& __ZIRCAVindoQuadStrip_Flat =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
// Only flat formats may be named for this role, since the template asserts F.flat(). A smooth row
// added here would stop the build; smooth quad strips use the triangle-strip names.
inline constexpr auto& __ZIRCAVindoQuadStrip_IndexFlat_Fog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuadStrip_IndexFlat =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
// Both triangles of a quad share a colour, yet the kept slots are sent anew for each triangle
// after the first, as in the triangle strip. Four records take 26 + 20 = 46 words and the 8 of the
// bracket.
inline constexpr auto& __ZIRCAVindoQuadStrip_Flat_HostFog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
// The word count is the strip's own, since the two roles differ only in the colour record. Four
// records make 4 * 7 + 2 * 4 = 36 words, with the quad's colour sent twice.
inline constexpr auto& __ZIRCAVindoQuadStrip_T0_Flat =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuadStrip_T0_Flat_Fog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
// A run may stop in the middle of a quad. Records 0 to 4 end with a triangle completed by record
// 4, whose colour is read from record 5, so that record must already hold its colour although its
// position is not sent.
inline constexpr auto& __ZIRCAVindoQuadStrip_T1_Flat =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuadStrip_T1_Flat_Fog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuadStrip_T01_Flat =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuadStrip_T01_Flat_Fog =
    __ZIRCAVindoQuadStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
// A quad costs four vertices and two commands, 4 * 9 + 2 * 2 = 40 words. The same two triangles in
// the list role would take 58, since two corners would be sent twice.
inline constexpr auto& __ZIRCAVindoQuads_SmoothAlpha_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
// The number of quads is count >> 2. With 11 records two quads are drawn from the first eight, 2 *
// 36 = 72 words are reserved, and the last three records are left alone.
inline constexpr auto& __ZIRCAVindoQuads_SmoothAlpha =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_Smooth_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
// The slots hold corners 0, 1, 2 for the first command and 0, 3, 2 for the second. Unlike the
// Smooth strip, this row never looks for grey records and does not toggle the parity bit, so a
// quad is always 4 * 7 + 4 = 32 words.
inline constexpr auto& __ZIRCAVindoQuads_Smooth =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
// The colour goes out once per quad, after the first three vertices and before the first command.
// That gives 4 * 5 + 2 + 4 = 26 words; putting it after the command would draw the first triangle
// in the previous quad's colour.
inline constexpr auto& __ZIRCAVindoQuads_Flat_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_Flat =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_IndexFlat_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_IndexFlat =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_Index_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
// Each corner brings its own index in R, so the quad is 4 * 5 + 4 = 24 words and no register is
// written.
inline constexpr auto& __ZIRCAVindoQuads_Index =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_Smooth_HostFog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Host}>;
// All four corners blend the fourth record's colour, each by its own fog weight. Slots V0 and V2
// already hold the right blend for the second triangle, so nothing is sent again as it is in the
// strip. A quad is 36 words, and the 8 bracket words come once per call.
inline constexpr auto& __ZIRCAVindoQuads_Flat_HostFog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
inline constexpr auto& __ZIRCAVindoQuads_T0_Flat =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T0_Flat_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
// Quads have no smaller member for a texture that replaces the colour: the template goes straight
// to its loop, and a quad is 4 * 11 + 4 = 48 words whatever textureReplacesColour says.
inline constexpr auto& __ZIRCAVindoQuads_T0_SmoothAlpha =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T0_SmoothAlpha_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T0_Smooth =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T0_Smooth_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
// The second packet of each vertex adds 4 words, so the 22 words of an untextured flat quad become
// 38.
inline constexpr auto& __ZIRCAVindoQuads_T1_Flat =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T1_Flat_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T1_SmoothAlpha =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T1_SmoothAlpha_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T1_Smooth =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T1_Smooth_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T01_Flat =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T01_Flat_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T01_SmoothAlpha =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
// The largest quad: four 16-word vertices and two commands, 68 words. The reservation covers all
// the quads of the run at once, so 100 quads ask for 6800 words.
inline constexpr auto& __ZIRCAVindoQuads_T01_SmoothAlpha_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoQuads_T01_Smooth =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoQuads_T01_Smooth_Fog =
    __ZIRCAVindoQuads<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
// The Polygon names cover the same thirty formats as Triangle, Triangles, TriangleStrip and Quads.
// A format added to one of these roles needs a name in the others too wherever rows are chosen
// across roles.
inline constexpr auto& __ZIRCAVindoPolygon_SmoothAlpha_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_SmoothAlpha =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_Smooth_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_Smooth =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_Flat_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_Flat =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
// As a flat form, the packed index keeps the vertex packet free of colour: X, Y, Z and the fog
// weight with the header make 5 words, and flatColourWords() counts 2 for the register.
inline constexpr auto& __ZIRCAVindoPolygon_IndexFlat_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_IndexFlat =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_Index_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_Index =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_Smooth_HostFog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Host}>;
// hostFogBracket() is true only for Flat with host fog, so of all the Polygon formats this is the
// only one whose callWords() is 8; for the others it is zero.
inline constexpr auto& __ZIRCAVindoPolygon_Flat_HostFog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_Flat =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_Flat_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_SmoothAlpha =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_SmoothAlpha_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_Smooth =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T0_Smooth_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
// Unit 1 alone leaves the main mask at 0x1C00. Code that tests the mask for texture bits would
// take this vertex for an untextured one; textured() is the test that covers both units.
inline constexpr auto& __ZIRCAVindoPolygon_T1_Flat =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T1_Flat_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T1_SmoothAlpha =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T1_SmoothAlpha_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T1_Smooth =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T1_Smooth_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_Flat =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_Flat_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_SmoothAlpha =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_SmoothAlpha_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_Smooth =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoPolygon_T01_Smooth_Fog =
    __ZIRCAVindoPolygon<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
// The fan names hold flat forms only, Flat and IndexFlat, in the same eleven formats as the quad
// strips. No smooth or per-vertex index format has a fan name here.
inline constexpr auto& __ZIRCAVindoTriangleFan_Flat_Fog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_Flat =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_IndexFlat_Fog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_IndexFlat =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::None, ColourForm::IndexFlat, FogForm::None}>;
// The one host-fog fan. Its vertices carry blended R, G, B and A, 8 words each, against 4 for the
// fog-free Flat row, which leaves the colour to the register.
inline constexpr auto& __ZIRCAVindoTriangleFan_Flat_HostFog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Host}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_T0_Flat =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_T0_Flat_Fog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_T1_Flat =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_T1_Flat_Fog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoTriangleFan_T01_Flat =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
// The fogged flat vertex with both units has a main packet of 8 words with mask 0x1E07, and the 4
// words of unit 1 bring it to 12.
inline constexpr auto& __ZIRCAVindoTriangleFan_T01_Flat_Fog =
    __ZIRCAVindoTriangleFan<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;

// The members of the line roles, the same way.
inline constexpr auto& __ZIRCAVindoLineSegment_Smooth =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
// The line names run through Smooth, SmoothAlpha, Flat and, without texture, Index, each with and
// without chip fog. There is no IndexFlat and no host-fog line, so a table shared with the polygon
// roles has no line member for those rows.
inline constexpr auto& __ZIRCAVindoLineSegment_Smooth_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
// The reference is a constant expression and cannot be bound again, so the name can serve as an
// initialiser in a constant table of renderers and stands for the same function in every source.
inline constexpr auto& __ZIRCAVindoLineSegment_SmoothAlpha = __ZIRCAVindoLineSegment<VertexFormat{
    TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_SmoothAlpha_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha,
                                         FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_Flat =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_Flat_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
// The only indexed lines are the Index ones, which send the index with each vertex: mask 0x1C20
// and 5 words.
inline constexpr auto& __ZIRCAVindoLineSegment_Index =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_Index_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_Smooth =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_Smooth_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_SmoothAlpha =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_SmoothAlpha_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_Flat =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T0_Flat_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
// Unit 1 costs one word more per vertex than unit 0, because its coordinates need a packet header
// of their own. This format takes 11 words a vertex and T0 Smooth takes 10.
inline constexpr auto& __ZIRCAVindoLineSegment_T1_Smooth =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T1_Smooth_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T1_SmoothAlpha =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T1_SmoothAlpha_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T1_Flat =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T1_Flat_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_Smooth =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_Smooth_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_SmoothAlpha =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha,
                                         FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_SmoothAlpha_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha,
                                         FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_Flat =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineSegment_T01_Flat_Fog =
    __ZIRCAVindoLineSegment<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
// The Lines names repeat the 26 formats of LineSegment in the same order, so equal suffixes mean
// equal vertex packets in both roles.
inline constexpr auto& __ZIRCAVindoLines_Smooth =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_Smooth_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_SmoothAlpha =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_SmoothAlpha_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_Flat =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_Flat_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_Index =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_Index_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T0_Smooth =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T0_Smooth_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T0_SmoothAlpha =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T0_SmoothAlpha_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
// flat() depends on the colour form alone, not on the role, so flatColourWords() counts two words
// here just as it does for the flat triangles.
inline constexpr auto& __ZIRCAVindoLines_T0_Flat =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T0_Flat_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T1_Smooth =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T1_Smooth_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T1_SmoothAlpha =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T1_SmoothAlpha_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T1_Flat =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T1_Flat_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T01_Smooth =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T01_Smooth_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
// The values in the braces are matched by position: units, colour, fog, then depth. The first
// three are separate scoped enums, so exchanging two of them does not compile, but a wrong value
// of the right enum does, and only the name shows it.
inline constexpr auto& __ZIRCAVindoLines_T01_SmoothAlpha =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T01_SmoothAlpha_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLines_T01_Flat =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLines_T01_Flat_Fog =
    __ZIRCAVindoLines<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
// The line strip has the 26 formats of the other line roles and three more without depth, which
// stand last.
inline constexpr auto& __ZIRCAVindoLineStrip_Smooth =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_Smooth_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_SmoothAlpha =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_SmoothAlpha_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_Flat =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_Flat_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_Index =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_Index_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Index, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_Smooth =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_Smooth_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_SmoothAlpha =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_SmoothAlpha_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_Flat =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T0_Flat_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T0, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_Smooth =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_Smooth_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_SmoothAlpha =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_SmoothAlpha_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_Flat =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T1_Flat_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T1, ColourForm::Flat, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T01_Smooth =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T01_Smooth_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::Smooth, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T01_SmoothAlpha =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::None}>;
// The widest line vertex: 12 words in the main packet and 4 for unit 1, as in the polygon roles
// with the same format.
inline constexpr auto& __ZIRCAVindoLineStrip_T01_SmoothAlpha_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::SmoothAlpha, FogForm::Chip}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T01_Flat =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::None}>;
inline constexpr auto& __ZIRCAVindoLineStrip_T01_Flat_Fog =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::T01, ColourForm::Flat, FogForm::Chip}>;
// The fourth value sets depth to false, which takes Z out of the mask: 0x0CE0 in place of 0x1CE0,
// and 6 words a vertex in place of 7. As depth is part of the template argument, this is a
// separate instance from the plain Smooth strip.
inline constexpr auto& __ZIRCAVindoLineStrip_Smooth_XY = __ZIRCAVindoLineStrip<VertexFormat{
    TextureUnits::None, ColourForm::Smooth, FogForm::None, false}>;
// Alpha stays while Z goes, so the mask is 0x0DE0 and a vertex takes 7 words. That equals the
// count of Smooth with depth, but the words have other meanings, so only the mask tells the
// packets apart.
inline constexpr auto& __ZIRCAVindoLineStrip_SmoothAlpha_XY = __ZIRCAVindoLineStrip<VertexFormat{
    TextureUnits::None, ColourForm::SmoothAlpha, FogForm::None, false}>;
// The smallest vertex of all: a header, X and Y, with mask 0x0C00. The colour goes through the
// register as in the other fog-free flat rows. The depthless formats exist only without texture
// and fog.
inline constexpr auto& __ZIRCAVindoLineStrip_Flat_XY =
    __ZIRCAVindoLineStrip<VertexFormat{TextureUnits::None, ColourForm::Flat, FogForm::None, false}>;

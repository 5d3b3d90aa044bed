// The vertex-level entries of the coprocessor compile table: glBegin, glEnd, every form of
// glVertex, glColor, glNormal3, glTexCoord and glEdgeFlag, and glMaterialfv. Each writes the
// packet words the coprocessor immediate call would write into the list's current packet
// segment, and keeps the segment's content bits, box and last attributes. The typed forms are
// one template per command family over the component count and type; they convert as the
// immediate calls convert and hand the floats to one recorder per family.
#pragma once

#include <cstdint>

#include "gl/proc_table.h"
#include "gl/types.h"
#include "pipeline/attribute_convert.h"
#include "platform/abi.h"

// The family recorders, with converted values: n components of a vertex (2 to 4), a colour (3
// or 4), a texture coordinate (1 to 4); a colour of unsigned bytes packed red in bits 0-7 to
// alpha in bits 24-31.
void __ZIRCAOrbexRecordVertex(const float* v, uint32_t n);
// Expects components already normalised; the recorder stores them unchanged.
void __ZIRCAOrbexRecordColor(const float* v, uint32_t n);
// Takes one word, so byte colours need a two-word packet where four floats need five.
void __ZIRCAOrbexRecordColorBytes(uint32_t packed);
// Has no count, as a normal is always three floats.
void __ZIRCAOrbexRecordNormal(const float* v);
// Reads only the n floats passed and fills the missing ones itself, so a caller may hand over an
// array of exactly n.
void __ZIRCAOrbexRecordTexCoord(const float* v, uint32_t n);

void STDCALL glBegin_OrbexCompile(GLenum mode);
void STDCALL glEnd_OrbexCompile();
void STDCALL glEdgeFlag_OrbexCompile(GLboolean flag);
// Reads one flag through the pointer and forwards it to glEdgeFlag_OrbexCompile, even when no list
// is being compiled.
void STDCALL glEdgeFlagv_OrbexCompile(const GLboolean* flag);
void STDCALL glMaterialfv_OrbexCompile(GLenum face, GLenum pname, const GLfloat* params);

namespace orbex_recorders {

// The vector forms of Vertex, TexCoord, Color and Normal read client memory through this one
// function, so a change to how it is read belongs here. ColorBytes indexes its pointer directly.
template <typename T>
T element(const T* v, int i)
{
    return loadClient(v, i);
}

// Vertex entry points for one component type. The members are static, so they have no this pointer
// and their addresses fit the table's plain function slots. Coordinates go through valueToFloat,
// not the normalising conversion colours use, because OpenGL takes integer coordinates at face
// value: a GLshort 3 means 3.0.
template <typename T>
struct Vertex {
    static void STDCALL v2(T x, T y)
    {
        const float f[2] = {valueToFloat(x), valueToFloat(y)};
        __ZIRCAOrbexRecordVertex(f, 2);
    }
    // The array length and the count passed on must agree, since the recorder reads that many
    // floats and picks the packet form from the count.
    static void STDCALL v3(T x, T y, T z)
    {
        const float f[3] = {valueToFloat(x), valueToFloat(y), valueToFloat(z)};
        __ZIRCAOrbexRecordVertex(f, 3);
    }
    static void STDCALL v4(T x, T y, T z, T w)
    {
        const float f[4] = {valueToFloat(x), valueToFloat(y), valueToFloat(z), valueToFloat(w)};
        __ZIRCAOrbexRecordVertex(f, 4);
    }
    // N fixes both how many client elements are read and which packet is recorded, so glVertex3sv
    // reads three shorts and no more. Doubles are narrowed to float here, before anything is
    // stored.
    template <int N>
    static void STDCALL vector(const T* v)
    {
        float f[N];
        for (int i = 0; i < N; ++i)
            f[i] = valueToFloat(element(v, i));
        __ZIRCAOrbexRecordVertex(f, N);
    }
};

// Has the same shape as Vertex, but counts start at 1. Integer texture coordinates are taken at
// face value too.
template <typename T>
struct TexCoord {
    static void STDCALL t1(T s)
    {
        const float f[1] = {valueToFloat(s)};
        __ZIRCAOrbexRecordTexCoord(f, 1);
    }
    static void STDCALL t2(T s, T t)
    {
        const float f[2] = {valueToFloat(s), valueToFloat(t)};
        __ZIRCAOrbexRecordTexCoord(f, 2);
    }
    // Passes three values; the recorder adds q. glTexCoord3f(0.5, 0.25, 2) is stored after its
    // header as 1, 2, 0.25, 0.5.
    static void STDCALL t3(T s, T t, T r)
    {
        const float f[3] = {valueToFloat(s), valueToFloat(t), valueToFloat(r)};
        __ZIRCAOrbexRecordTexCoord(f, 3);
    }
    static void STDCALL t4(T s, T t, T r, T q)
    {
        const float f[4] = {valueToFloat(s), valueToFloat(t), valueToFloat(r), valueToFloat(q)};
        __ZIRCAOrbexRecordTexCoord(f, 4);
    }
    template <int N>
    static void STDCALL vector(const T* v)
    {
        float f[N];
        for (int i = 0; i < N; ++i)
            f[i] = valueToFloat(element(v, i));
        __ZIRCAOrbexRecordTexCoord(f, N);
    }
};

// Float colours for the component types other than unsigned byte. Integers are normalised, as
// OpenGL maps the largest value of a type to 1.0.
template <typename T>
struct Color {
    // No alpha is added: the recorder has a three-value form, unlike ColorBytes, where three
    // components are filled up to four.
    static void STDCALL c3(T r, T g, T b)
    {
        const float f[3] = {normalisedToFloat(r), normalisedToFloat(g), normalisedToFloat(b)};
        __ZIRCAOrbexRecordColor(f, 3);
    }
    static void STDCALL c4(T r, T g, T b, T a)
    {
        const float f[4] = {normalisedToFloat(r), normalisedToFloat(g), normalisedToFloat(b),
                            normalisedToFloat(a)};
        __ZIRCAOrbexRecordColor(f, 4);
    }
    template <int N>
    static void STDCALL vector(const T* v)
    {
        float f[N];
        for (int i = 0; i < N; ++i)
            f[i] = normalisedToFloat(element(v, i));
        __ZIRCAOrbexRecordColor(f, N);
    }
};

// Unsigned-byte colours travel packed, alpha 255 for three components.
struct ColorBytes {
    // Red ends up in bits 0-7, so pack(16, 32, 48, 255) is 0xFF302010. Widening to uint32_t comes
    // before the shift because a GLubyte would promote to int, and 255 << 24 does not fit a signed
    // 32-bit int.
    static uint32_t pack(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
    {
        return uint32_t{a} << 24 | uint32_t{b} << 16 | uint32_t{g} << 8 | r;
    }
    static void STDCALL c3(GLubyte r, GLubyte g, GLubyte b)
    {
        __ZIRCAOrbexRecordColorBytes(pack(r, g, b, 255));
    }
    static void STDCALL c4(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
    {
        __ZIRCAOrbexRecordColorBytes(pack(r, g, b, a));
    }
    // Reads three bytes only; v[3] may lie outside the caller's array, so alpha is the constant
    // 255.
    static void STDCALL v3(const GLubyte* v)
    {
        __ZIRCAOrbexRecordColorBytes(pack(v[0], v[1], v[2], 255));
    }
    static void STDCALL v4(const GLubyte* v)
    {
        __ZIRCAOrbexRecordColorBytes(pack(v[0], v[1], v[2], v[3]));
    }
};

// Normals have three components in every form, so vector needs no size parameter. Components are
// normalised like colours, not taken at face value like coordinates.
template <typename T>
struct Normal {
    static void STDCALL n3(T x, T y, T z)
    {
        const float f[3] = {normalisedToFloat(x), normalisedToFloat(y), normalisedToFloat(z)};
        __ZIRCAOrbexRecordNormal(f);
    }
    static void STDCALL vector(const T* v)
    {
        const float f[3] = {normalisedToFloat(element(v, 0)), normalisedToFloat(element(v, 1)),
                            normalisedToFloat(element(v, 2))};
        __ZIRCAOrbexRecordNormal(f);
    }
};

}  // namespace orbex_recorders

// Puts the recorders into the vertex-level slots of the coprocessor compile table.
constexpr void __ZIRCAOrbexVertexRecorderSlots(ClientProcEntries& e)
{
    using namespace orbex_recorders;
    // Being constexpr, the function can fill a table at compile time. It assigns only the
    // vertex-level slots; the other slots of e keep what the caller put there.
    e.glBegin = &glBegin_OrbexCompile;
    e.glEnd = &glEnd_OrbexCompile;
    e.glEdgeFlag = &glEdgeFlag_OrbexCompile;
    e.glEdgeFlagv = &glEdgeFlagv_OrbexCompile;
    e.glMaterialfv = &glMaterialfv_OrbexCompile;

    // The suffix gives the template argument: s is GLshort, i GLint, f GLfloat, d GLdouble. A v
    // after it selects vector with the component count. The compiler checks the signature, so a
    // wrong type is caught, but two slots of equal signature could be swapped unnoticed.
    e.glVertex2s = &Vertex<GLshort>::v2;
    e.glVertex2i = &Vertex<GLint>::v2;
    e.glVertex2f = &Vertex<GLfloat>::v2;
    e.glVertex2d = &Vertex<GLdouble>::v2;
    // The pointer forms for 2, 3 and 4 components share one signature per type, so the number in
    // angle brackets must be checked against the slot name by eye.
    e.glVertex2sv = &Vertex<GLshort>::vector<2>;
    e.glVertex2iv = &Vertex<GLint>::vector<2>;
    e.glVertex2fv = &Vertex<GLfloat>::vector<2>;
    e.glVertex2dv = &Vertex<GLdouble>::vector<2>;
    e.glVertex3s = &Vertex<GLshort>::v3;
    e.glVertex3i = &Vertex<GLint>::v3;
    e.glVertex3f = &Vertex<GLfloat>::v3;
    e.glVertex3d = &Vertex<GLdouble>::v3;
    e.glVertex3sv = &Vertex<GLshort>::vector<3>;
    e.glVertex3iv = &Vertex<GLint>::vector<3>;
    e.glVertex3fv = &Vertex<GLfloat>::vector<3>;
    e.glVertex3dv = &Vertex<GLdouble>::vector<3>;
    e.glVertex4s = &Vertex<GLshort>::v4;
    e.glVertex4i = &Vertex<GLint>::v4;
    e.glVertex4f = &Vertex<GLfloat>::v4;
    e.glVertex4d = &Vertex<GLdouble>::v4;
    e.glVertex4sv = &Vertex<GLshort>::vector<4>;
    e.glVertex4iv = &Vertex<GLint>::vector<4>;
    e.glVertex4fv = &Vertex<GLfloat>::vector<4>;
    e.glVertex4dv = &Vertex<GLdouble>::vector<4>;

    // Here b is signed GLbyte, and us and ui are the unsigned types; all of these are recorded as
    // floats.
    e.glColor3b = &Color<GLbyte>::c3;
    e.glColor3s = &Color<GLshort>::c3;
    e.glColor3i = &Color<GLint>::c3;
    e.glColor3us = &Color<GLushort>::c3;
    e.glColor3ui = &Color<GLuint>::c3;
    e.glColor3f = &Color<GLfloat>::c3;
    e.glColor3d = &Color<GLdouble>::c3;
    e.glColor3bv = &Color<GLbyte>::vector<3>;
    e.glColor3sv = &Color<GLshort>::vector<3>;
    e.glColor3iv = &Color<GLint>::vector<3>;
    e.glColor3usv = &Color<GLushort>::vector<3>;
    e.glColor3uiv = &Color<GLuint>::vector<3>;
    e.glColor3fv = &Color<GLfloat>::vector<3>;
    e.glColor3dv = &Color<GLdouble>::vector<3>;
    e.glColor4b = &Color<GLbyte>::c4;
    e.glColor4s = &Color<GLshort>::c4;
    e.glColor4i = &Color<GLint>::c4;
    e.glColor4us = &Color<GLushort>::c4;
    e.glColor4ui = &Color<GLuint>::c4;
    e.glColor4f = &Color<GLfloat>::c4;
    e.glColor4d = &Color<GLdouble>::c4;
    e.glColor4bv = &Color<GLbyte>::vector<4>;
    e.glColor4sv = &Color<GLshort>::vector<4>;
    e.glColor4iv = &Color<GLint>::vector<4>;
    e.glColor4usv = &Color<GLushort>::vector<4>;
    e.glColor4uiv = &Color<GLuint>::vector<4>;
    e.glColor4fv = &Color<GLfloat>::vector<4>;
    e.glColor4dv = &Color<GLdouble>::vector<4>;
    // Unsigned bytes use the packed form instead of Color<GLubyte>, so they never pass through
    // float conversion while recording.
    e.glColor3ub = &ColorBytes::c3;
    e.glColor3ubv = &ColorBytes::v3;
    e.glColor4ub = &ColorBytes::c4;
    e.glColor4ubv = &ColorBytes::v4;

    // OpenGL has no unsigned normal types, so five component types cover the family.
    e.glNormal3b = &Normal<GLbyte>::n3;
    e.glNormal3s = &Normal<GLshort>::n3;
    e.glNormal3i = &Normal<GLint>::n3;
    e.glNormal3f = &Normal<GLfloat>::n3;
    e.glNormal3d = &Normal<GLdouble>::n3;
    e.glNormal3bv = &Normal<GLbyte>::vector;
    e.glNormal3sv = &Normal<GLshort>::vector;
    e.glNormal3iv = &Normal<GLint>::vector;
    e.glNormal3fv = &Normal<GLfloat>::vector;
    e.glNormal3dv = &Normal<GLdouble>::vector;

    // Each type fills eight slots, a value and a pointer form for one to four components.
    e.glTexCoord1s = &TexCoord<GLshort>::t1;
    e.glTexCoord1i = &TexCoord<GLint>::t1;
    e.glTexCoord1f = &TexCoord<GLfloat>::t1;
    e.glTexCoord1d = &TexCoord<GLdouble>::t1;
    e.glTexCoord1sv = &TexCoord<GLshort>::vector<1>;
    e.glTexCoord1iv = &TexCoord<GLint>::vector<1>;
    e.glTexCoord1fv = &TexCoord<GLfloat>::vector<1>;
    e.glTexCoord1dv = &TexCoord<GLdouble>::vector<1>;
    e.glTexCoord2s = &TexCoord<GLshort>::t2;
    e.glTexCoord2i = &TexCoord<GLint>::t2;
    e.glTexCoord2f = &TexCoord<GLfloat>::t2;
    e.glTexCoord2d = &TexCoord<GLdouble>::t2;
    e.glTexCoord2sv = &TexCoord<GLshort>::vector<2>;
    e.glTexCoord2iv = &TexCoord<GLint>::vector<2>;
    e.glTexCoord2fv = &TexCoord<GLfloat>::vector<2>;
    e.glTexCoord2dv = &TexCoord<GLdouble>::vector<2>;
    // The three-component slots record the same packet form as the four-component ones below.
    e.glTexCoord3s = &TexCoord<GLshort>::t3;
    e.glTexCoord3i = &TexCoord<GLint>::t3;
    e.glTexCoord3f = &TexCoord<GLfloat>::t3;
    e.glTexCoord3d = &TexCoord<GLdouble>::t3;
    e.glTexCoord3sv = &TexCoord<GLshort>::vector<3>;
    e.glTexCoord3iv = &TexCoord<GLint>::vector<3>;
    e.glTexCoord3fv = &TexCoord<GLfloat>::vector<3>;
    e.glTexCoord3dv = &TexCoord<GLdouble>::vector<3>;
    e.glTexCoord4s = &TexCoord<GLshort>::t4;
    e.glTexCoord4i = &TexCoord<GLint>::t4;
    e.glTexCoord4f = &TexCoord<GLfloat>::t4;
    e.glTexCoord4d = &TexCoord<GLdouble>::t4;
    e.glTexCoord4sv = &TexCoord<GLshort>::vector<4>;
    e.glTexCoord4iv = &TexCoord<GLint>::vector<4>;
    e.glTexCoord4fv = &TexCoord<GLfloat>::vector<4>;
    e.glTexCoord4dv = &TexCoord<GLdouble>::vector<4>;
}

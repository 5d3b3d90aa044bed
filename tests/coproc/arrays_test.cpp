// Vertex arrays on a board with the geometry coprocessor: the pointer calls, glArrayElement,
// glDrawArrays and glDrawElements, as words in the submitted sub-buffers.
#include <algorithm>
#include <bit>
#include <cstring>

#include "coproc/orbex_words.h"
#include "kit/kit.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

// Both helpers below look at the first 690 in the log and nothing later. A test that checks a
// second draw therefore has to call finish and simClearKernelLogs in between, or it reads the
// first draw again.
class OrbexArrays : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = "K3+orbex";
        return s;
    }
    void SetUp() override
    {
        // The base set-up has to come first. The finish and clear after it empty the logs, so the
        // words a test finds come from its own calls.
        GLTest::SetUp();
        finish();
        simClearKernelLogs();
    }
    // The words between the first Begin command and its End tag, both left out.
    static Words inside()
    {
        Words w = stream();
        auto begin = std::find(w.begin(), w.end(), 690u);
        if (begin == w.end() || begin + 2 > w.end())
            return {};
        // The 690 is followed by one argument word, hence the step of two. The match on 691 is by
        // value, and if none follows, the rest of the stream is returned.
        auto end = std::find(begin + 2, w.end(), 691u);
        return Words(begin + 2, end);
    }
    // The word after the first 690, or 0 when there is none. In the values expected here its top
    // hex digit is the primitive mode plus one: GL_POINTS (0) gives 0x10016103 and GL_TRIANGLES
    // (4) gives 0x50016103.
    static uint32_t beginWord()
    {
        Words w = stream();
        auto begin = std::find(w.begin(), w.end(), 690u);
        return begin + 1 < w.end() ? begin[1] : 0;
    }
};

// Signed bytes convert as (2c + 1) / 255, so -128, 0 and 127 become -1, 1/255 and 1, while the
// shorts of a vertex keep their plain values. The normal comes before the vertex in the record,
// each with its last component first.
TEST_F(OrbexArrays, ByteNormalAndShortVertexFillOneRecord)
{
    const GLbyte normal[3] = {-128, 0, 127};
    const GLshort vertex[3] = {1, 2, 3};
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glNormalPointer(GL_BYTE, 0, normal);
    glVertexPointer(3, GL_SHORT, 0, vertex);
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(beginWord(), 0x10016103u);
    EXPECT_EQ(inside(), (Words{0x58078300, bits(1.0f), bits(1.0f / 255.0f), bits(-1.0f), bits(3.0f),
                               bits(2.0f), bits(1.0f)}));
}

// Each array type and size converts as its immediate call does and lands reversed in its part of
// the record.
TEST_F(OrbexArrays, EveryConversionLandsReversedInTheRecord)
{
    const GLfloat v3[3] = {1.0f, 2.0f, 3.0f};
    const GLubyte ub[4] = {255, 0, 0, 255};
    // Signed colours convert as (2c + 1) over the divisor, so 0 becomes a tiny positive number and
    // -1 the same number negated.
    const GLint bigInt[4] = {2147483647, 0, -1, 0};
    const GLushort us[3] = {65535, 0, 32768};
    // The double 0.1 is rounded to a float on its way into the record, which is why the expected
    // word is bits(0.1f).
    const GLdouble d2[2] = {0.1, -7.5};
    const GLfloat t2[2] = {0.25f, 0.75f};
    const GLint i4[4] = {4, 3, 2, 1};
    // A case's function only sets pointers and switches on its extra arrays; the loop below
    // enables the vertex array and draws. The header word differs with the arrays in use and with
    // their sizes, so it is part of each expected record.
    struct Case {
        const char* what;
        std::function<void()> arrays;
        Words record;
    };
    // With this divisor the largest int comes out near 1.0000005, a few float steps above 1. A
    // clamp would turn it into exactly 1.0 and fail the case.
    const float intMax = static_cast<float>(4294967295.0 / 4294965000.0);
    const float minusOne = static_cast<float>(-1.0 / 4294965000.0);
    const Case cases[] = {
        {"unsigned byte colour",
         [&] {
             glEnableClientState(GL_COLOR_ARRAY);
             glColorPointer(4, GL_UNSIGNED_BYTE, 0, ub);
             glVertexPointer(3, GL_FLOAT, 0, v3);
         },
         {0x58b88300, bits(1.0f), bits(0.0f), bits(0.0f), bits(1.0f), bits(3.0f), bits(2.0f),
          bits(1.0f)}},
        {"int colour, not clamped",
         [&] {
             glEnableClientState(GL_COLOR_ARRAY);
             glColorPointer(4, GL_INT, 0, bigInt);
             glVertexPointer(3, GL_FLOAT, 0, v3);
         },
         {0x58b88300, bits(static_cast<float>(1.0 / 4294965000.0)), bits(minusOne),
          bits(static_cast<float>(1.0 / 4294965000.0)), bits(intMax), bits(3.0f), bits(2.0f),
          bits(1.0f)}},
        {"unsigned short colour of three",
         [&] {
             glEnableClientState(GL_COLOR_ARRAY);
             // Three components put three colour words in the record under a header of their own;
             // no alpha is filled in.
             glColorPointer(3, GL_UNSIGNED_SHORT, 0, us);
             glVertexPointer(3, GL_FLOAT, 0, v3);
         },
         {0x58708300, bits(static_cast<float>(32768.0 / 65535.0)), bits(0.0f), bits(1.0f),
          bits(3.0f), bits(2.0f), bits(1.0f)}},
        {"double vertex of two",
         [&] { glVertexPointer(2, GL_DOUBLE, 0, d2); },
         {0x30008300, bits(-7.5f), bits(0.1f)}},
        {"int vertex of four, plain",
         [&] { glVertexPointer(4, GL_INT, 0, i4); },
         {0x9c008300, bits(1.0f), bits(2.0f), bits(3.0f), bits(4.0f)}},
        {"two-component texture coordinates",
         [&] {
             glEnableClientState(GL_TEXTURE_COORD_ARRAY);
             glTexCoordPointer(2, GL_FLOAT, 0, t2);
             glVertexPointer(3, GL_FLOAT, 0, v3);
         },
         {0x5b008300, bits(0.75f), bits(0.25f), bits(3.0f), bits(2.0f), bits(1.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional arrays of the case before must be off again, since the vertex-only cases
        // expect records without colour or texture words.
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        c.arrays();
        // Drops the previous case's draw from the log, because inside() would otherwise return
        // that one.
        finish();
        simClearKernelLogs();
        glDrawArrays(GL_POINTS, 0, 1);
        EXPECT_EQ(inside(), c.record);
    }
}

TEST_F(OrbexArrays, StrideZeroReadsPackedElementsAndAStrideSkips)
{
    const GLfloat packed[6] = {1, 2, 3, 4, 5, 6};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, packed);
    glDrawArrays(GL_LINES, 0, 2);
    EXPECT_EQ(inside(), (Words{0x58008300, bits(3), bits(2), bits(1), 0x58008300, bits(6), bits(5),
                               bits(4)}));
    finish();
    simClearKernelLogs();
    // A stride of 12 bytes with two floats per element reads (1, 2) and (4, 5), stepping over 3
    // and 6. Packed reading would step 8 bytes and give (3, 4) as the second vertex.
    glVertexPointer(2, GL_FLOAT, 12, packed);
    glDrawArrays(GL_LINES, 0, 2);
    EXPECT_EQ(inside(), (Words{0x30008300, bits(2), bits(1), 0x30008300, bits(5), bits(4)}));
}

TEST_F(OrbexArrays, IndexedDrawsReadEachIndexWidth)
{
    const GLfloat v[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    // Indices 2, 0, 2 pick the vertices 3, 1, 3, and the repeated index sends its vertex a second
    // time. Reading the wider indices at too small a width would show: the 16-bit ones taken as
    // bytes start 2, 0, 0.
    const Words want = {0x58008300, bits(3), bits(3),    bits(3), 0x58008300, bits(1),
                        bits(1),    bits(1), 0x58008300, bits(3), bits(3),    bits(3)};
    const GLubyte i8[3] = {2, 0, 2};
    const GLushort i16[3] = {2, 0, 2};
    const GLuint i32[3] = {2, 0, 2};
    const std::pair<GLenum, const void*> forms[] = {
        {GL_UNSIGNED_BYTE, i8}, {GL_UNSIGNED_SHORT, i16}, {GL_UNSIGNED_INT, i32}};
    for (const auto& [type, indices] : forms) {
        SCOPED_TRACE(type);
        finish();
        simClearKernelLogs();
        glDrawElements(GL_TRIANGLES, 3, type, indices);
        EXPECT_EQ(beginWord(), 0x50016103u);
        EXPECT_EQ(inside(), want);
    }
}

TEST_F(OrbexArrays, CountZeroSendsBeginAndEndOnly)
{
    const GLfloat v[3] = {1, 2, 3};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glDrawArrays(GL_TRIANGLES, 0, 0);
    // inside() is also empty when no 690 was sent at all, so it is this check that proves the
    // Begin went out.
    EXPECT_EQ(beginWord(), 0x50016103u);
    EXPECT_EQ(inside(), Words{});
}

TEST_F(OrbexArrays, RefusedDrawsAndPointersChangeNothing)
{
    const GLfloat v[3] = {1, 2, 3};
    // The refused pointer calls pass this array, so its 7, 8, 9 would show in the last draw if one
    // of them had been accepted.
    const GLshort s[3] = {7, 8, 9};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glDrawArrays(GL_POLYGON + 1, 0, 1);
    // The error is read after each call because GL holds on to a recorded error until it is
    // fetched; a leftover one would hide the next.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glDrawArrays(GL_POINTS, 0, -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    const GLubyte i8[1] = {0};
    glDrawElements(GL_POINTS, 1, GL_BYTE, i8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glVertexPointer(5, GL_SHORT, 0, s);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glVertexPointer(3, GL_UNSIGNED_BYTE, 0, s);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glVertexPointer(3, GL_SHORT, -4, s);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    {
        // This count has to come before the valid draw below, which sends a 690 of its own.
        const Words sent = stream();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 690u), 0);
    }
    // The float array is still the one drawn.
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(inside(), (Words{0x58008300, bits(3), bits(2), bits(1)}));
}

// A bad index type is refused before the vertex array is looked at, in every mode of the call:
// with the vertex array off, glDrawElements of GL_FLOAT indices still records GL_INVALID_ENUM
// (once), and no list op is recorded.
TEST_F(OrbexArrays, BadIndexTypeIsRefusedBeforeTheVertexArrayTest)
{
    const GLuint indices[1] = {0};
    // Zero stands for a call outside any list. In the two list modes the error is due while the
    // list is being compiled, not at the replay.
    for (const GLenum listMode : {GLenum(0), GLenum(GL_COMPILE), GLenum(GL_COMPILE_AND_EXECUTE)}) {
        if (listMode != 0)
            glNewList(1, listMode);
        glDrawElements(GL_POINTS, 1, GL_FLOAT, indices);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << listMode;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << listMode;
        if (listMode != 0) {
            glEndList();
            glEnableClientState(GL_VERTEX_ARRAY);  // the replay would draw a recorded op
            const GLfloat v[3] = {1, 2, 3};
            glVertexPointer(3, GL_FLOAT, 0, v);
            glCallList(1);
            // The array goes off again so that the next mode also starts without it, and before v,
            // which its pointer refers to, goes out of scope.
            glDisableClientState(GL_VERTEX_ARRAY);
        }
    }
    const Words sent = stream();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 690u), 0);
}

// An array switched on before it ever had a pointer has nothing to fetch with; it is left out.
TEST_F(OrbexArrays, ArrayEnabledBeforeAnyPointerIsLeftOut)
{
    const GLfloat v[3] = {1, 2, 3};
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glDrawArrays(GL_POINTS, 0, 1);
    // The header is that of a plain three-float vertex: the enabled colour, normal and edge-flag
    // arrays leave no trace in it.
    EXPECT_EQ(inside(), (Words{0x58008300, bits(3), bits(2), bits(1)}));
    finish();
    simClearKernelLogs();
    // These two calls are checked only for raising no error; their words are not compared.
    glArrayElement(0);
    const GLubyte i8[1] = {0};
    glDrawElements(GL_POINTS, 1, GL_UNSIGNED_BYTE, i8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two-component coordinates fit into the vertex's record, but three-component ones go out as a
// packet ahead of each vertex, with the fourth component filled in as 1 and the order reversed: 1,
// 0.125, 0.25, 0.5. An edge flag likewise goes ahead of its vertex, as 692 and the flag's value.
TEST_F(OrbexArrays, ThreeComponentTexCoordsAndEdgeFlagsGoElementByElement)
{
    const GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    const GLfloat t[6] = {0.5f, 0.25f, 0.125f, 1, 2, 3};
    const GLboolean e[2] = {0, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glTexCoordPointer(3, GL_FLOAT, 0, t);
    glDrawArrays(GL_LINES, 0, 2);
    EXPECT_EQ(inside(), (Words{0x01e08310, bits(1), bits(0.125f), bits(0.25f), bits(0.5f),
                               0x58008300, bits(3), bits(2), bits(1), 0x01e08310, bits(1), bits(3),
                               bits(2), bits(1), 0x58008300, bits(6), bits(5), bits(4)}));
    finish();
    simClearKernelLogs();
    // With the texture array off, the edge flags alone are what makes the second draw go element
    // by element.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEdgeFlagPointer(0, e);
    glDrawArrays(GL_LINES, 0, 2);
    EXPECT_EQ(inside(), (Words{692, 0, 0x58008300, bits(3), bits(2), bits(1), 692, 1, 0x58008300,
                               bits(6), bits(5), bits(4)}));
}

TEST_F(OrbexArrays, ArrayElementSendsEachArrayThroughItsCall)
{
    const GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    const GLubyte c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c);
    glBegin(GL_POINTS);
    glArrayElement(1);
    glEnd();
    // Element 1 has the colour bytes 5, 6, 7, 8, sent packed in one word with the first byte
    // lowest, not as the four floats a glDrawArrays record holds. The colour precedes the vertex
    // because the vertex call takes the current colour.
    EXPECT_EQ(inside(), (Words{788, 0x08070605, 0x58008300, bits(6), bits(5), bits(4)}));
}

TEST_F(OrbexArrays, InterleavedArraysWithANegativeStrideChangeNothing)
{
    const GLfloat v[3] = {1, 2, 3};
    // Two texture, three normal and three vertex floats, eight in all. The accepted call below
    // sends them as normal, texture, vertex, each part reversed.
    const GLfloat block[8] = {0.5f, 0.25f, 0, 0, 1, 7, 8, 9};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glInterleavedArrays(GL_T2F_N3F_V3F, -8, block);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    // glInterleavedArrays both enables arrays and sets pointers, so a refusal must leave the
    // enables alone as well as the vertex pointer drawn next.
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(inside(), (Words{0x58008300, bits(3), bits(2), bits(1)}));
    finish();
    simClearKernelLogs();
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, block);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(inside(), (Words{0x5b078300, bits(1), bits(0), bits(0), bits(0.25f), bits(0.5f),
                               bits(9), bits(8), bits(7)}));
}

// The draws must follow the restored pointer's format and stride, not the one set after the push.
TEST_F(OrbexArrays, PoppedClientArraysDrawInTheirOwnFormat)
{
    const GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    // A pointer left over from after the push would draw nines; a leftover format of two shorts
    // would change the header word.
    const GLshort s[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glVertexPointer(2, GL_SHORT, 0, s);
    glPopClientAttrib();
    glDrawArrays(GL_LINES, 0, 2);
    EXPECT_EQ(inside(), (Words{0x58008300, bits(3), bits(2), bits(1), 0x58008300, bits(6), bits(5),
                               bits(4)}));
}

// Many indexed vertices cross several sub-buffers; no record is cut in two and none is lost.
TEST_F(OrbexArrays, LongIndexedDrawArrivesWholeAndInOrder)
{
    // At four words a record this makes 80000 words. The indices run backwards, so the k-th record
    // must carry x = 19999 - k, and a lost, doubled or swapped record shows at its place.
    constexpr int count = 20000;
    std::vector<GLfloat> v(3 * count);
    std::vector<GLuint> indices(count);
    for (int i = 0; i < count; ++i) {
        v[3 * i] = static_cast<float>(i);
        v[3 * i + 1] = 1.0f;
        v[3 * i + 2] = 2.0f;
        indices[i] = static_cast<GLuint>(count - 1 - i);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glDrawElements(GL_POINTS, count, GL_UNSIGNED_INT, indices.data());
    // Without this the last, partly filled sub-buffer might not be among the submits yet.
    finish();
    size_t submits = 0;
    for (const KernelSubmit& s : simKernelSubmits()) {
        // Counting from the back, the distance to the last header is the number of words after it,
        // and a whole record needs three. No coordinate used here has the header's bit pattern, so
        // the match cannot hit data.
        auto last = std::find(s.words.rbegin(), s.words.rend(), 0x58008300u);
        if (last == s.words.rend())
            continue;
        ++submits;
        EXPECT_GE(last - s.words.rbegin(), 3) << "a record is cut at the end of a sub-buffer";
    }
    // Only submits that hold records are counted. With just one of them the draw would never have
    // crossed a boundary and the check above would prove nothing.
    EXPECT_GT(submits, 1u);
    // A new sub-buffer may open with state words of its own; the records are what counts.
    const Words w = inside();
    std::vector<uint32_t> xs;
    for (size_t k = 0; k < w.size();) {
        if (w[k] == 0x58008300u && k + 3 < w.size()) {
            // x is the last word of a reversed record. Other words are stepped over singly until
            // the next header, which skips state words without knowing their length.
            xs.push_back(w[k + 3]);
            k += 4;
        } else {
            ++k;
        }
    }
    // Stops the test on a wrong count, before the loop below indexes xs up to count.
    ASSERT_EQ(xs.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(xs[i], bits(static_cast<float>(count - 1 - i))) << i;
}

}  // namespace

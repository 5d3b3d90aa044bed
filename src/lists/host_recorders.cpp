// The recorders of the host compile table: each turns one GL call into one op record of the list
// being compiled and, in GL_COMPILE_AND_EXECUTE, performs the call through the host immediate
// entry point first. Colour, normal and vertex doubles are stored as floats; runs of float matrix
// commands fold into one matrix record; vertices grow the list's box and the commands that make
// the box unusable say so. The table itself is the immediate one with the recorders put in.
#include <cstring>
#include <utility>

#include "context/context.h"
#include "coproc/orbex_arrays.h"
#include "coproc/orbex_entry_points.h"
#include "driver/proc_tables.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "lists/compile_entry_points.h"
#include "lists/array_ops.h"
#include "lists/image_ops.h"
#include "lists/list_box.h"
#include "lists/list_execute.h"
#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/orbex_op_handlers.h"
#include "lists/orbex_vertex_recorders.h"
#include "lists/record_args.h"
#include "lists/record_writer.h"
#include "pipeline/mode_word.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"
#include "texture/texture_params.h"

namespace {

// The largest record written without a reservation of its own: the free margin behind every
// record holds it and a pad.
constexpr uint32_t largestUnreservedRecord = 52;
// Bounds the argument bytes of one record. The 64 bytes held back leave room to add the op word
// and a pad word, so the sum still fits when it is cast to int32_t for the space functions.
constexpr int32_t largestRecord = INT32_MAX - 64;

}  // namespace

// The first step of a recorder: it gives the context when there is a list to record into and null
// when there is none. On null the recorders return without performing or recording the call. It
// runs before any byte of the new record is written, so a recorder calls it once, ahead of
// everything else.
GLContextRecord* __glBeginRecording()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->lists.listCompiling == nullptr)
        return nullptr;
    __glBeginListRecord(ctx);
    // The list is looked up again because the call above can leave none being compiled. Callers
    // rely on this: multiplyMatrix, for one, clears boxValid through listCompiling without a null
    // test of its own.
    return ctx->lists.listCompiling != nullptr ? ctx : nullptr;
}

// Tells whether a call is to be performed as well as recorded. It looks at the mode alone and not
// at whether a list is open, so recorders ask it only after __glBeginRecording has given them a
// context.
bool __glListExecutes(GLContextRecord* ctx)
{
    return ctx->lists.listMode == GL_COMPILE_AND_EXECUTE;
}

// Prepares a record and returns the place of its first argument, just behind the op word, or null
// when nothing can be written. The record is not yet part of the list: the caller fills in the
// arguments and then takes the space with the same argBytes. Callers pass argBytes already rounded
// up to whole words, which keeps the op words word-aligned.
uint8_t* __glOpenListRecord(GLContextRecord* ctx, uint32_t op, uint64_t argBytes, bool boxOff,
                            bool reserve)
{
    ListFields& l = ctx->lists;
    if (l.listCompiling == nullptr)
        return nullptr;
    // The size is tested while it is still 64 bits wide, ahead of the narrowing casts below. A
    // record that is too large sets GL_OUT_OF_MEMORY on the context at once and leaves both the
    // list and its box as they were.
    if (argBytes > uint64_t{largestRecord}) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    // The box is switched off before space is asked for, so it stays off even when the reservation
    // below fails and the command is not recorded.
    if (boxOff)
        l.listCompiling->boxValid = 0;
    const bool aligned = listOpCatalogue[op].aligned != 0;
    // The op word takes 4 bytes: a vertex of three floats has 12 argument bytes and makes a record
    // of 16.
    const uint32_t record = 4 + static_cast<uint32_t>(argBytes);
    // Small records of fixed size live off the margin that the record before them left. Six
    // doubles make 4 + 48 = 52 bytes and just pass without a reservation, while a matrix of 16
    // floats makes 68 and asks for its own. Callers whose length depends on the arguments pass
    // reserve. The 4 bytes added to the request are for the pad below.
    if (reserve || record > largestUnreservedRecord) {
        if (__glReserveListSpace(ctx, static_cast<int32_t>(record + 4)) == nullptr)
            return nullptr;
    }
    // An aligned op needs its arguments, not its op word, on an 8-byte boundary, so the op word
    // must sit 4 bytes past one. With the write pointer at an address ending in 0x10, the
    // arguments would start at 0x14; a pad at 0x10 moves the op word to 0x14 and the arguments to
    // 0x18.
    if (aligned && (reinterpret_cast<uintptr_t>(l.listWritePointer) & 7) == 0) {
        uint8_t* pad = l.listWritePointer;
        writeArg<uint32_t>(pad, ListOp::Pad);
        // With the pad in place the last matrix is no longer the newest record, so nothing may be
        // folded into it any more.
        l.listFoldMatrix = 0;
        // The pad is taken as a record in its own right, which moves the write pointer to where
        // the op word belongs.
        __glTakeSpaceInList(ctx, 4);
    }
    // The write pointer is read only here because the reservation and the pad can both change it;
    // a copy taken earlier could be stale.
    uint8_t* at = l.listWritePointer;
    writeArg<uint32_t>(at, op);
    return at;
}

// Makes an opened record part of the list. It also ends a run of foldable matrices: the record
// added now is the newest one, and a later matrix folded into an older record would take effect
// ahead of it. argBytes must be the value given to __glOpenListRecord, since the next record
// starts where this count ends.
void __glCommitListRecord(GLContextRecord* ctx, uint32_t argBytes)
{
    ctx->lists.listFoldMatrix = 0;
    __glTakeSpaceInList(ctx, static_cast<int32_t>(4 + argBytes));
}

// The usual ending for a record that has nothing to add to the box: commit it, then ask for the
// margin that the next small record will count on. The order matters, because the reservation may
// close the list and the record has to be in it by then.
void __glCloseListRecord(GLContextRecord* ctx, uint32_t argBytes)
{
    __glCommitListRecord(ctx, argBytes);
    __glReserveListSpace(ctx, listRecordMargin);
}

namespace {

// What a command does to the box of the list, chosen for each table row at compile time. Off takes
// effect in __glOpenListRecord, before the record is written; Grow takes effect in closeRecord,
// once the record is committed.
enum class Box : uint8_t {
    Keep,  // the box is not touched
    Off,   // the command makes the box unusable
    Grow,  // a vertex of two or three coordinates: the box takes it in
};

// The cast is written out because closeRecord uses the results in a braced initialiser, where an
// implicit conversion from GLint or GLshort to float would be rejected as narrowing.
template <typename T>
float coordinate(T v)
{
    return static_cast<float>(v);
}

// Commits the record and keeps the free margin; a vertex of two or three coordinates goes into
// the box in between. The reservation may close the list when the block cannot grow, and the
// vertex is in the list by then, so the box that the closing completes must hold it.
template <Box B, typename... T>
void closeRecord(GLContextRecord* ctx, uint32_t argBytes, T... coords)
{
    __glCommitListRecord(ctx, argBytes);
    if constexpr (B == Box::Grow) {
        // Two coordinates give {x, y, 0, 0} and three give {x, y, z, 0}. Four would be one
        // initialiser too many for the array, so a four-coordinate vertex cannot be given
        // Box::Grow by mistake: it does not compile.
        const float v[4] = {coordinate(coords)..., 0.0f};
        __glGrowListBox(ctx->lists.listCompiling, v[0], v[1], sizeof...(T) == 3 ? v[2] : 0.0f);
    }
    __glReserveListSpace(ctx, listRecordMargin);
}

// The arguments in call order, at their own widths.
template <uint32_t Op, auto Entry, Box B = Box::Keep>
struct Plain;
// Takes the argument types from the signature of the entry point, so the recorder has exactly the
// parameters of the GL command and can go straight into its table slot. A command without
// arguments, such as glInitNames, gives a record that is just the op word.
template <uint32_t Op, typename... A, void(STDCALL* Entry)(A...), Box B>
struct Plain<Op, Entry, B> {
    // Arguments are packed at their own widths and only the total is rounded up: the three bytes
    // of glColor3ub take 4, the three shorts of glColor3s take 8. The asserts stop the build when
    // the total differs from the size in the catalogue or the op is not of fixed size.
    static constexpr uint32_t bytes = roundToWord(packedArgBytes<A...>());
    static_assert(listOpCatalogue[Op].size == ListArgSize::Fixed);
    static_assert(bytes == listOpCatalogue[Op].bytes);
    static void STDCALL entry(A... a)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        // The call is performed before the record is opened, so it still takes effect when there
        // turns out to be no space for the record.
        if (__glListExecutes(ctx))
            Entry(a...);
        uint8_t* at = __glOpenListRecord(ctx, Op, bytes, B == Box::Off);
        if (at == nullptr)
            return;
        (writeArg(at, a), ...);
        // All the arguments are handed over whatever they are, but closeRecord looks at them only
        // for Box::Grow, where they are the coordinates of a vertex.
        closeRecord<B>(ctx, bytes, a...);
    }
};

// Writes the elements in index order. Since at is taken by reference it ends up behind the last
// element, so callers can go on writing: Corners adds a second point, and the clip plane recorders
// add the plane name.
template <typename T, size_t... I>
void writeValues(uint8_t*& at, const T* v, std::index_sequence<I...>)
{
    (writeArg(at, readArg<T>(reinterpret_cast<const uint8_t*>(v + I))), ...);
}

// The vector form: the same record as the scalar form.
template <uint32_t Op, int N, typename T, auto Entry, Box B = Box::Keep>
struct Vec {
    // Three GLubyte values give 4 bytes, the same as the scalar form in Plain, and the assert
    // holds both to one catalogue size. That is what lets the two forms share an op. The 16
    // doubles of a matrix give 128 bytes, which makes __glOpenListRecord reserve space.
    static constexpr uint32_t bytes = roundToWord(N * sizeof(T));
    static_assert(bytes == listOpCatalogue[Op].bytes);
    // Spreads the array into separate arguments, because closeRecord tells two coordinates from
    // three by counting them. The elements are read from the caller's array a second time here,
    // after the record has been filled in.
    template <size_t... I>
    static void close(GLContextRecord* ctx, const T* v, std::index_sequence<I...>)
    {
        closeRecord<B>(ctx, bytes, readArg<T>(reinterpret_cast<const uint8_t*>(v + I))...);
    }
    static void STDCALL entry(const T* v)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        if (__glListExecutes(ctx))
            Entry(v);
        uint8_t* at = __glOpenListRecord(ctx, Op, bytes, B == Box::Off);
        if (at == nullptr)
            return;
        writeValues(at, v, std::make_index_sequence<N>{});
        close(ctx, v, std::make_index_sequence<N>{});
    }
};

// The rectangles' vector form: two corners.
template <uint32_t Op, typename T, auto Entry>
struct Corners {
    // Two corners of two values each: 8 bytes for shorts, 32 for doubles. These sizes are whole
    // words already, so no rounding is needed.
    static_assert(listOpCatalogue[Op].bytes == 4 * sizeof(T));
    static void STDCALL entry(const T* v1, const T* v2)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        if (__glListExecutes(ctx))
            Entry(v1, v2);
        uint8_t* at = __glOpenListRecord(ctx, Op, 4 * sizeof(T), false);
        if (at == nullptr)
            return;
        // The first corner followed by the second gives x1, y1, x2, y2, the argument order of the
        // scalar rectangle, so the scalar recorder and this one produce the same record under one
        // op.
        writeValues(at, v1, std::make_index_sequence<2>{});
        writeValues(at, v2, std::make_index_sequence<2>{});
        __glCloseListRecord(ctx, 4 * sizeof(T));
    }
};

// Colours, normals and vertices given in double: stored as floats under the float op, and
// performed through the float entry point with the same narrowed values.
template <uint32_t Op, int N, auto FloatEntry, Box B>
struct Narrowed {
    // The size is that of N floats although the command was given doubles: glVertex3d takes 24
    // bytes of arguments and is stored in 12.
    static_assert(listOpCatalogue[Op].bytes == 4 * N);
    // Turns the float array back into separate arguments, since the float entry point is the
    // scalar form.
    template <size_t... I>
    static void perform(const float* f, std::index_sequence<I...>)
    {
        FloatEntry(f[I]...);
    }
    // Shared by the scalar and vector forms. It reads exactly N doubles from v, narrows them once,
    // and uses that one float array for the immediate call, the record and the box, so the three
    // cannot disagree in rounding.
    static void record(const GLdouble* v)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        // Narrowing happens ahead of the immediate call so that drawing while compiling gives the
        // same values as running the list later.
        float f[N];
        for (int i = 0; i < N; ++i)
            f[i] = static_cast<float>(readArg<GLdouble>(reinterpret_cast<const uint8_t*>(v + i)));
        if (__glListExecutes(ctx))
            perform(f, std::make_index_sequence<N>{});
        uint8_t* at = __glOpenListRecord(ctx, Op, 4 * N, B == Box::Off);
        if (at == nullptr)
            return;
        // The floats already have the layout of the float op, so they are copied in one piece of 4
        // * N bytes.
        memcpy(at, f, sizeof f);
        // Two or three values are passed on as possible coordinates; closeRecord ignores them for
        // colours and normals, whose box setting is Keep. Four values are not passed, as neither a
        // colour nor a four-coordinate vertex adds a point to the box.
        if constexpr (N == 2)
            closeRecord<B>(ctx, 4 * N, f[0], f[1]);
        else if constexpr (N == 3)
            closeRecord<B>(ctx, 4 * N, f[0], f[1], f[2]);
        else
            closeRecord<B>(ctx, 4 * N);
    }
    // The scalar forms gather their arguments into an array and hand it to record. Since record
    // reads N elements, a table row must pair scalar2 with N = 2, scalar3 with N = 3 and scalar4
    // with N = 4; with a larger N it would read past the end of v.
    static void STDCALL scalar2(GLdouble a, GLdouble b)
    {
        const GLdouble v[] = {a, b};
        record(v);
    }
    static void STDCALL scalar3(GLdouble a, GLdouble b, GLdouble c)
    {
        const GLdouble v[] = {a, b, c};
        record(v);
    }
    static void STDCALL scalar4(GLdouble a, GLdouble b, GLdouble c, GLdouble d)
    {
        const GLdouble v[] = {a, b, c, d};
        record(v);
    }
    static void STDCALL vector(const GLdouble* v) { record(v); }
};

// The vector parameter commands: the values that the counter gives for the pname, behind the
// leading words; a pname it does not know is recorded as the error it gives.
template <int Words, typename T>
void recordCounted(GLContextRecord* ctx, uint32_t op, const uint32_t (&head)[2], int32_t count,
                   const T* values, bool boxOff)
{
    // A negative count is a GL error code with its sign turned, so -GL_INVALID_ENUM becomes
    // GL_INVALID_ENUM here. This return comes before the record is opened, so values is not read
    // and the box is not touched.
    if (count < 0) {
        __glRecordListError(static_cast<GLenum>(-count));
        return;
    }
    // Taken in 64 bits: a pixel map's size can pass 2^32 bytes, which no record holds.
    const uint64_t bytes = 4 * Words + uint64_t(count) * sizeof(T);
    // The length depends on the call, so space is always reserved. Three GLushort values behind
    // two words make 8 + 6 = 14 bytes, rounded to 16. A map of 2^30 floats comes to 2^32 + 8
    // bytes, which 32 bits would cut down to 8; kept in 64 bits it is refused by
    // __glOpenListRecord.
    uint8_t* at = __glOpenListRecord(ctx, op, roundToWord(bytes), boxOff, true);
    if (at == nullptr)
        return;
    // head always has two elements so that one signature serves both shapes; with Words = 1 the
    // second is a filler and is not written.
    for (int i = 0; i < Words; ++i)
        writeArg(at, head[i]);
    // Only the real bytes of the values are copied, 6 of the 8 in the example of three GLushort
    // values, so the source is not read past its end. A count of 0 skips the copy, since memcpy
    // must not be given a null pointer even for no bytes; the record then holds the leading words
    // alone.
    if (count > 0)
        memcpy(at, values, static_cast<size_t>(bytes) - 4 * Words);
    // The size committed is the rounded one that was opened, not the bare byte count, so the next
    // record starts on a word.
    __glCloseListRecord(ctx, static_cast<uint32_t>(roundToWord(bytes)));
}

// Declared without a body: the two specialisations below are picked by the signature of the entry
// point, one for commands with a pname alone and one for those with a target, face, light or
// coordinate in front of it.
template <uint32_t Op, auto Entry, int32_t (*Counter)(GLenum)>
struct Counted;
// The form with one leading word, as in glFogfv. The counter turns the pname into a number of
// values, or into a negated error code that recordCounted sorts out.
template <uint32_t Op, typename T, void(STDCALL* Entry)(GLenum, const T*),
          int32_t (*Counter)(GLenum)>
struct Counted<Op, Entry, Counter> {
    static void STDCALL entry(GLenum pname, const T* values)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        // The immediate call comes first here as well, with the caller's own pointer. A pname that
        // is not valid is thus handled by the immediate entry point now and by recordCounted for
        // the list.
        if (__glListExecutes(ctx))
            Entry(pname, values);
        recordCounted<1>(ctx, Op, {pname, 0}, Counter(pname), values, false);
    }
};
// The form with two leading words, as in glLightfv. Only pname decides how many values follow;
// first is stored as given and is not checked here.
template <uint32_t Op, typename T, void(STDCALL* Entry)(GLenum, GLenum, const T*),
          int32_t (*Counter)(GLenum)>
struct Counted<Op, Entry, Counter> {
    static void STDCALL entry(GLenum first, GLenum pname, const T* values)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        if (__glListExecutes(ctx))
            Entry(first, pname, values);
        recordCounted<2>(ctx, Op, {first, pname}, Counter(pname), values, false);
    }
};

// The pixel maps: as many values as the size says; a negative size is the error.
template <uint32_t Op, typename T, auto Entry>
struct PixelMap {
    // The size argument itself is the count, so no counter is needed. The map name is stored
    // without a check.
    static void STDCALL entry(GLenum map, GLsizei size, const T* values)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        if (__glListExecutes(ctx))
            Entry(map, size, values);
        // A negative size is turned into the negated error code that recordCounted expects. For -5
        // the count becomes -GL_INVALID_VALUE, and the size cast to unsigned in the next line is
        // never written, because recordCounted returns first.
        const int32_t count = size < 0 ? -static_cast<int32_t>(GL_INVALID_VALUE) : size;
        // The box is given up for a pixel map, but only when a record is opened: a negative size
        // leaves it as it was.
        recordCounted<2>(ctx, Op, {map, static_cast<uint32_t>(size)}, count, values, true);
    }
};

}  // namespace

// ---- Records whose doubles go first ----

namespace {

// The record does not follow the call order: the equation goes in front of the plane name.
// Whatever reads this op must use the same layout, and glClipPlane_OrbexCompile writes it too.
void STDCALL glClipPlane_Compile(GLenum plane, const GLdouble* equation)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glClipPlane(plane, equation);
    // Four doubles and one word: 32 + 4 = 36 bytes. The clip plane also makes the box unusable on
    // the host path.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::ClipPlane, 36, true);
    if (at == nullptr)
        return;
    // The arguments of an aligned op start on an 8-byte boundary, so putting the doubles first
    // puts each of them on one without gaps in the record.
    writeValues(at, equation, std::make_index_sequence<4>{});
    writeArg(at, plane);
    __glCloseListRecord(ctx, 36);
}

void STDCALL glTexGend_Compile(GLenum coord, GLenum pname, GLdouble param)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glTexGend(coord, pname, param);
    // One double and two words: 8 + 4 + 4 = 16 bytes.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::TexGend, 16, false);
    if (at == nullptr)
        return;
    // param is the last argument of the call but the first in the record, so that the double sits
    // on the boundary where the arguments begin.
    writeArg(at, param);
    writeArg(at, coord);
    writeArg(at, pname);
    __glCloseListRecord(ctx, 16);
}

void STDCALL glTexGendv_Compile(GLenum coord, GLenum pname, const GLdouble* params)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glTexGendv(coord, pname, params);
    // Here the doubles can follow the names: coord and pname take 8 bytes together, so values
    // behind them keep the alignment that the start of the arguments has.
    recordCounted<2>(ctx, ListOp::TexGendv, {coord, pname}, __glTexGenParamCount(pname), params,
                     false);
}

void STDCALL glMapGrid1d_Compile(GLint un, GLdouble u1, GLdouble u2)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glMapGrid1d(un, u1, u2);
    // Two doubles and a word: 16 + 4 = 20 bytes. In call order un would come first and push both
    // doubles 4 bytes off their boundary.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::MapGrid1d, 20, true);
    if (at == nullptr)
        return;
    writeArg(at, u1);
    writeArg(at, u2);
    writeArg(at, un);
    __glCloseListRecord(ctx, 20);
}

void STDCALL glMapGrid2d_Compile(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1,
                                 GLdouble v2)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glMapGrid2d(un, u1, u2, vn, v1, v2);
    // Four doubles and two words: 32 + 8 = 40 bytes. With the op word that is 44, still below the
    // limit for a record without its own reservation.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::MapGrid2d, 40, true);
    if (at == nullptr)
        return;
    // The limits of both directions are written first and the two counts after them, so un and u1,
    // neighbours in the call, lie 32 bytes apart in the record.
    writeArg(at, u1);
    writeArg(at, u2);
    writeArg(at, v1);
    writeArg(at, v2);
    writeArg(at, un);
    writeArg(at, vn);
    __glCloseListRecord(ctx, 40);
}

// ---- Lists inside lists ----

void STDCALL glCallLists_Compile(GLsizei n, GLenum type, const GLvoid* lists)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glCallLists(n, type, lists);
    // The size comes from n and type alone; a negative result is an error code with its sign
    // turned, as with the parameter counters.
    const int32_t bytes = __glCallListsArgBytes(n, type);
    // Lack of memory is reported to the application at once, since it concerns the compiling
    // itself. The other errors belong to the command and go through __glRecordListError instead.
    if (bytes == -static_cast<int32_t>(GL_OUT_OF_MEMORY)) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    if (bytes < 0) {
        __glRecordListError(static_cast<GLenum>(-bytes));
        return;
    }
    // Two words for n and type, then the names rounded up as a block. Three one-byte names take 4
    // bytes, so the arguments are 12 bytes and the record 16.
    const uint32_t argBytes = 8 + roundToWord(static_cast<uint32_t>(bytes));
    // The box is switched off because what the called lists draw or transform is not known while
    // this one is compiled. Space is reserved because the length varies with n.
    uint8_t* at = __glOpenListRecord(ctx, ListOp::CallLists, argBytes, true, true);
    if (at == nullptr)
        return;
    writeArg(at, n);
    writeArg(at, type);
    // The names are copied in the width the caller used, so the stored type is needed to read them
    // back. With no names the pointer is not touched.
    if (bytes > 0)
        memcpy(at, lists, static_cast<size_t>(bytes));
    __glCloseListRecord(ctx, argBytes);
}

// ---- Capabilities ----

// The client-array capabilities act at once: a list cannot hold the client state.
constexpr GLenum firstClientCapability = 0x8074;
// Both ends of the range count as client capabilities; the host and the coprocessor recorder of
// glEnable test against the same pair.
constexpr GLenum lastClientCapability = 0x8093;

void STDCALL glEnable_Compile(GLenum cap)
{
    // These capabilities are switched on even in GL_COMPILE, where nothing else would be
    // performed, and no record is made. The test stands ahead of __glBeginRecording, so the list
    // being compiled is not touched at all.
    if (cap >= firstClientCapability && cap <= lastClientCapability) {
        glEnable(cap);
        return;
    }
    // Every other capability takes the ordinary path, which records it and performs it if the mode
    // asks for that.
    Plain<ListOp::Enable, &glEnable>::entry(cap);
}

// ---- Matrices ----

// Writes a float matrix record that later float matrix commands may fold into.
void writeFoldableMatrix(GLContextRecord* ctx, uint32_t op, const float* m, bool boxOff = true)
{
    // Sixteen floats are 64 bytes, 68 with the op word, so this always reserves space. When that
    // fails the fold state is left alone.
    uint8_t* at = __glOpenListRecord(ctx, op, 64, boxOff);
    if (at == nullptr)
        return;
    ListFields& l = ctx->lists;
    memcpy(at, m, 64);
    // The place of the matrix values, not of the op word, counted from the start of the records:
    // for a first record without a pad it is 4. An offset is kept rather than a pointer, since it
    // stays right if the block moves when the list grows.
    const uint32_t offset = static_cast<uint32_t>(at - listRecords(l.listCompiling->data));
    // Space is taken directly rather than through __glCommitListRecord, which would clear the fold
    // mark.
    __glTakeSpaceInList(ctx, 68);
    // From here on a float multiplication may be merged into this record, until a pad or another
    // committed record clears the mark.
    l.listFoldMatrix = 1;
    l.listFoldOffset = offset;
    // The margin is asked for last, with the record and its fold offset complete, because this
    // call may close the list.
    __glReserveListSpace(ctx, listRecordMargin);
}

// A load does not fold into the record before it; it starts a new record that can be folded into.
// A load of A followed by a multiplication by B is therefore kept as a single load of their
// product, still under the LoadMatrixf op.
void STDCALL glLoadMatrixf_Compile(const GLfloat* m)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glLoadMatrixf(m);
    float copy[16];
    memcpy(copy, m, sizeof copy);
    writeFoldableMatrix(ctx, ListOp::LoadMatrixf, copy);
}

// glMultMatrixf, glRotatef, glScalef and glTranslatef: performed here as the product with m, and
// folded into the newest record when that is a float matrix.
void multiplyMatrix(GLContextRecord* ctx, const float* m)
{
    // The live matrix is updated here without going through the entry point of the command. This
    // works alike for all the callers, because each has already reduced its arguments to one
    // matrix.
    if (__glListExecutes(ctx)) {
        // Vertices still waiting in an open batch were given under the old matrix. They are
        // flushed before the product is formed, or they would be transformed by the new one.
        if (ctx->pipe.batchOpen) {
            __glFlushVertexBatch(ctx, 0);
            ctx->pipe.batchOpen = 0;
        }
        __glMultCurrentMatrix(ctx, m);
    }
    ListFields& l = ctx->lists;
    // Cleared here and not left to __glOpenListRecord, because the folding branch below returns
    // without opening a record.
    l.listCompiling->boxValid = 0;
    // The newest record is a float matrix, so m is multiplied into it and the list does not grow.
    // A run of glTranslatef, glRotatef and glScalef thus takes one record of 68 bytes instead of
    // three with 204 together.
    if (l.listFoldMatrix == 1) {
        float* stored =
            reinterpret_cast<float*>(listRecords(l.listCompiling->data) + l.listFoldOffset);
        float a[16];
        memcpy(a, stored, sizeof a);
        // The order of the operands matters, since matrix products do not commute: m has to act as
        // the later of the two commands. The result goes to the local copy and is then stored over
        // the old values; op and offset stay the same, so further commands can fold again.
        __glMultMatrixInPlace(m, a, a);
        memcpy(stored, a, sizeof a);
        return;
    }
    // Nothing to fold into: the matrix gets a record of its own, which becomes the target for the
    // next one.
    writeFoldableMatrix(ctx, ListOp::MultMatrixf, m);
}

void STDCALL glMultMatrixf_Compile(const GLfloat* m)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // One copy serves both the live product and the recorded one, so the two start from identical
    // values.
    float copy[16];
    memcpy(copy, m, sizeof copy);
    multiplyMatrix(ctx, copy);
}

// glRotatef, glScalef and glTranslatef in a list build their matrix and hand it to the path's
// multiply, which records it (and on the coprocessor path applies it as well).
template <void (*Multiply)(GLContextRecord*, const float*)>
struct MatrixRecorders {
    // The call is turned into a matrix while compiling, so the list holds no trace of the angle
    // and axis. Multiply then treats it like a glMultMatrixf, which is what allows rotations,
    // scalings and translations to fold into one another.
    static void STDCALL rotate(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        float m[16];
        __glMakeRotationMatrix(ctx, m, angle, x, y, z);
        Multiply(ctx, m);
    }
    // Like rotate, this does nothing without an open list, and both the live effect and the record
    // are left to Multiply.
    static void STDCALL scale(GLfloat x, GLfloat y, GLfloat z)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        float m[16];
        __glMakeScaleMatrix(m, x, y, z);
        Multiply(ctx, m);
    }
    // Repeated translations fold to one matrix: moving by (1, 0, 0) and then by (2, 0, 0) is
    // stored as a single move by (3, 0, 0).
    static void STDCALL translate(GLfloat x, GLfloat y, GLfloat z)
    {
        GLContextRecord* ctx = __glBeginRecording();
        if (ctx == nullptr)
            return;
        float m[16];
        __glMakeTranslationMatrix(m, x, y, z);
        Multiply(ctx, m);
    }
};

using namespace ListOp;

// clang-format off
constexpr ClientProcEntries hostCompileEntries = [] {
    // The table starts out as the immediate entry points, in the order of the command list, which
    // therefore has to match the member order of ClientProcEntries. A command that gets no
    // assignment below keeps its immediate entry point and acts at once while a list is being
    // compiled.
    ClientProcEntries e = {
#define QUIRNDAL_IMMEDIATE_ROW(ret, name, params, args) &name,
        QUIRNDAL_GL_COMMANDS(QUIRNDAL_IMMEDIATE_ROW)
#undef QUIRNDAL_IMMEDIATE_ROW
    };
    // The contents of the called list are not known at this point, so the box cannot be trusted to
    // cover them.
    e.glCallList = &Plain<ListOp::CallList, &glCallList, Box::Off>::entry;
    e.glCallLists = &glCallLists_Compile;
    e.glListBase = &Plain<ListOp::ListBase, &glListBase>::entry;
    e.glBegin = &glBegin_Compile;
    e.glEnd = &glEnd_Compile;
    // A single GLboolean is stored in a full word; the scalar and vector forms share the op, as
    // they do throughout the table.
    e.glEdgeFlag = &Plain<ListOp::EdgeFlag, &glEdgeFlag>::entry;
    e.glEdgeFlagv = &Vec<ListOp::EdgeFlag, 1, GLboolean, &glEdgeFlagv>::entry;
    // Colours leave the box alone. The integer types are stored as given, each under its own op.
    e.glColor3b = &Plain<ListOp::Color3b, &glColor3b, Box::Keep>::entry;
    e.glColor3bv = &Vec<ListOp::Color3b, 3, GLbyte, &glColor3bv, Box::Keep>::entry;
    // Both double forms are recorded as Color3f and performed through glColor3f, so no double
    // colour op appears in a list.
    e.glColor3d = &Narrowed<ListOp::Color3f, 3, &glColor3f, Box::Keep>::scalar3;
    e.glColor3dv = &Narrowed<ListOp::Color3f, 3, &glColor3f, Box::Keep>::vector;
    e.glColor3f = &Plain<ListOp::Color3f, &glColor3f, Box::Keep>::entry;
    e.glColor3fv = &Vec<ListOp::Color3f, 3, GLfloat, &glColor3fv, Box::Keep>::entry;
    e.glColor3i = &Plain<ListOp::Color3i, &glColor3i, Box::Keep>::entry;
    e.glColor3iv = &Vec<ListOp::Color3i, 3, GLint, &glColor3iv, Box::Keep>::entry;
    e.glColor3s = &Plain<ListOp::Color3s, &glColor3s, Box::Keep>::entry;
    e.glColor3sv = &Vec<ListOp::Color3s, 3, GLshort, &glColor3sv, Box::Keep>::entry;
    e.glColor3ub = &Plain<ListOp::Color3ub, &glColor3ub, Box::Keep>::entry;
    e.glColor3ubv = &Vec<ListOp::Color3ub, 3, GLubyte, &glColor3ubv, Box::Keep>::entry;
    e.glColor3ui = &Plain<ListOp::Color3ui, &glColor3ui, Box::Keep>::entry;
    e.glColor3uiv = &Vec<ListOp::Color3ui, 3, GLuint, &glColor3uiv, Box::Keep>::entry;
    e.glColor3us = &Plain<ListOp::Color3us, &glColor3us, Box::Keep>::entry;
    e.glColor3usv = &Vec<ListOp::Color3us, 3, GLushort, &glColor3usv, Box::Keep>::entry;
    e.glColor4b = &Plain<ListOp::Color4b, &glColor4b, Box::Keep>::entry;
    e.glColor4bv = &Vec<ListOp::Color4b, 4, GLbyte, &glColor4bv, Box::Keep>::entry;
    e.glColor4d = &Narrowed<ListOp::Color4f, 4, &glColor4f, Box::Keep>::scalar4;
    e.glColor4dv = &Narrowed<ListOp::Color4f, 4, &glColor4f, Box::Keep>::vector;
    e.glColor4f = &Plain<ListOp::Color4f, &glColor4f, Box::Keep>::entry;
    e.glColor4fv = &Vec<ListOp::Color4f, 4, GLfloat, &glColor4fv, Box::Keep>::entry;
    e.glColor4i = &Plain<ListOp::Color4i, &glColor4i, Box::Keep>::entry;
    e.glColor4iv = &Vec<ListOp::Color4i, 4, GLint, &glColor4iv, Box::Keep>::entry;
    e.glColor4s = &Plain<ListOp::Color4s, &glColor4s, Box::Keep>::entry;
    e.glColor4sv = &Vec<ListOp::Color4s, 4, GLshort, &glColor4sv, Box::Keep>::entry;
    e.glColor4ub = &Plain<ListOp::Color4ub, &glColor4ub, Box::Keep>::entry;
    e.glColor4ubv = &Vec<ListOp::Color4ub, 4, GLubyte, &glColor4ubv, Box::Keep>::entry;
    e.glColor4ui = &Plain<ListOp::Color4ui, &glColor4ui, Box::Keep>::entry;
    e.glColor4uiv = &Vec<ListOp::Color4ui, 4, GLuint, &glColor4uiv, Box::Keep>::entry;
    e.glColor4us = &Plain<ListOp::Color4us, &glColor4us, Box::Keep>::entry;
    e.glColor4usv = &Vec<ListOp::Color4us, 4, GLushort, &glColor4usv, Box::Keep>::entry;
    // Unlike colours, normals and vertices, an index given in double is not narrowed: it has its
    // own op and keeps its 8 bytes. The raster positions and texture coordinates below follow the
    // same rule.
    e.glIndexd = &Plain<ListOp::Indexd, &glIndexd, Box::Keep>::entry;
    e.glIndexdv = &Vec<ListOp::Indexd, 1, GLdouble, &glIndexdv, Box::Keep>::entry;
    e.glIndexf = &Plain<ListOp::Indexf, &glIndexf, Box::Keep>::entry;
    e.glIndexfv = &Vec<ListOp::Indexf, 1, GLfloat, &glIndexfv, Box::Keep>::entry;
    e.glIndexi = &Plain<ListOp::Indexi, &glIndexi, Box::Keep>::entry;
    e.glIndexiv = &Vec<ListOp::Indexi, 1, GLint, &glIndexiv, Box::Keep>::entry;
    e.glIndexs = &Plain<ListOp::Indexs, &glIndexs, Box::Keep>::entry;
    e.glIndexsv = &Vec<ListOp::Indexs, 1, GLshort, &glIndexsv, Box::Keep>::entry;
    e.glNormal3b = &Plain<ListOp::Normal3b, &glNormal3b, Box::Keep>::entry;
    e.glNormal3bv = &Vec<ListOp::Normal3b, 3, GLbyte, &glNormal3bv, Box::Keep>::entry;
    // Double normals follow the double colours: narrowed once and stored under the float op.
    e.glNormal3d = &Narrowed<ListOp::Normal3f, 3, &glNormal3f, Box::Keep>::scalar3;
    e.glNormal3dv = &Narrowed<ListOp::Normal3f, 3, &glNormal3f, Box::Keep>::vector;
    e.glNormal3f = &Plain<ListOp::Normal3f, &glNormal3f, Box::Keep>::entry;
    e.glNormal3fv = &Vec<ListOp::Normal3f, 3, GLfloat, &glNormal3fv, Box::Keep>::entry;
    e.glNormal3i = &Plain<ListOp::Normal3i, &glNormal3i, Box::Keep>::entry;
    e.glNormal3iv = &Vec<ListOp::Normal3i, 3, GLint, &glNormal3iv, Box::Keep>::entry;
    e.glNormal3s = &Plain<ListOp::Normal3s, &glNormal3s, Box::Keep>::entry;
    e.glNormal3sv = &Vec<ListOp::Normal3s, 3, GLshort, &glNormal3sv, Box::Keep>::entry;
    // A raster position is not a vertex of a primitive, and its recorders leave the box as it is.
    e.glRasterPos2d = &Plain<ListOp::RasterPos2d, &glRasterPos2d, Box::Keep>::entry;
    e.glRasterPos2dv = &Vec<ListOp::RasterPos2d, 2, GLdouble, &glRasterPos2dv, Box::Keep>::entry;
    e.glRasterPos2f = &Plain<ListOp::RasterPos2f, &glRasterPos2f, Box::Keep>::entry;
    e.glRasterPos2fv = &Vec<ListOp::RasterPos2f, 2, GLfloat, &glRasterPos2fv, Box::Keep>::entry;
    e.glRasterPos2i = &Plain<ListOp::RasterPos2i, &glRasterPos2i, Box::Keep>::entry;
    e.glRasterPos2iv = &Vec<ListOp::RasterPos2i, 2, GLint, &glRasterPos2iv, Box::Keep>::entry;
    e.glRasterPos2s = &Plain<ListOp::RasterPos2s, &glRasterPos2s, Box::Keep>::entry;
    e.glRasterPos2sv = &Vec<ListOp::RasterPos2s, 2, GLshort, &glRasterPos2sv, Box::Keep>::entry;
    e.glRasterPos3d = &Plain<ListOp::RasterPos3d, &glRasterPos3d, Box::Keep>::entry;
    e.glRasterPos3dv = &Vec<ListOp::RasterPos3d, 3, GLdouble, &glRasterPos3dv, Box::Keep>::entry;
    e.glRasterPos3f = &Plain<ListOp::RasterPos3f, &glRasterPos3f, Box::Keep>::entry;
    e.glRasterPos3fv = &Vec<ListOp::RasterPos3f, 3, GLfloat, &glRasterPos3fv, Box::Keep>::entry;
    e.glRasterPos3i = &Plain<ListOp::RasterPos3i, &glRasterPos3i, Box::Keep>::entry;
    e.glRasterPos3iv = &Vec<ListOp::RasterPos3i, 3, GLint, &glRasterPos3iv, Box::Keep>::entry;
    e.glRasterPos3s = &Plain<ListOp::RasterPos3s, &glRasterPos3s, Box::Keep>::entry;
    e.glRasterPos3sv = &Vec<ListOp::RasterPos3s, 3, GLshort, &glRasterPos3sv, Box::Keep>::entry;
    e.glRasterPos4d = &Plain<ListOp::RasterPos4d, &glRasterPos4d, Box::Keep>::entry;
    e.glRasterPos4dv = &Vec<ListOp::RasterPos4d, 4, GLdouble, &glRasterPos4dv, Box::Keep>::entry;
    e.glRasterPos4f = &Plain<ListOp::RasterPos4f, &glRasterPos4f, Box::Keep>::entry;
    e.glRasterPos4fv = &Vec<ListOp::RasterPos4f, 4, GLfloat, &glRasterPos4fv, Box::Keep>::entry;
    e.glRasterPos4i = &Plain<ListOp::RasterPos4i, &glRasterPos4i, Box::Keep>::entry;
    e.glRasterPos4iv = &Vec<ListOp::RasterPos4i, 4, GLint, &glRasterPos4iv, Box::Keep>::entry;
    e.glRasterPos4s = &Plain<ListOp::RasterPos4s, &glRasterPos4s, Box::Keep>::entry;
    e.glRasterPos4sv = &Vec<ListOp::RasterPos4s, 4, GLshort, &glRasterPos4sv, Box::Keep>::entry;
    e.glTexCoord1d = &Plain<ListOp::TexCoord1d, &glTexCoord1d, Box::Keep>::entry;
    e.glTexCoord1dv = &Vec<ListOp::TexCoord1d, 1, GLdouble, &glTexCoord1dv, Box::Keep>::entry;
    e.glTexCoord1f = &Plain<ListOp::TexCoord1f, &glTexCoord1f, Box::Keep>::entry;
    e.glTexCoord1fv = &Vec<ListOp::TexCoord1f, 1, GLfloat, &glTexCoord1fv, Box::Keep>::entry;
    e.glTexCoord1i = &Plain<ListOp::TexCoord1i, &glTexCoord1i, Box::Keep>::entry;
    e.glTexCoord1iv = &Vec<ListOp::TexCoord1i, 1, GLint, &glTexCoord1iv, Box::Keep>::entry;
    e.glTexCoord1s = &Plain<ListOp::TexCoord1s, &glTexCoord1s, Box::Keep>::entry;
    e.glTexCoord1sv = &Vec<ListOp::TexCoord1s, 1, GLshort, &glTexCoord1sv, Box::Keep>::entry;
    e.glTexCoord2d = &Plain<ListOp::TexCoord2d, &glTexCoord2d, Box::Keep>::entry;
    e.glTexCoord2dv = &Vec<ListOp::TexCoord2d, 2, GLdouble, &glTexCoord2dv, Box::Keep>::entry;
    e.glTexCoord2f = &Plain<ListOp::TexCoord2f, &glTexCoord2f, Box::Keep>::entry;
    e.glTexCoord2fv = &Vec<ListOp::TexCoord2f, 2, GLfloat, &glTexCoord2fv, Box::Keep>::entry;
    e.glTexCoord2i = &Plain<ListOp::TexCoord2i, &glTexCoord2i, Box::Keep>::entry;
    e.glTexCoord2iv = &Vec<ListOp::TexCoord2i, 2, GLint, &glTexCoord2iv, Box::Keep>::entry;
    e.glTexCoord2s = &Plain<ListOp::TexCoord2s, &glTexCoord2s, Box::Keep>::entry;
    e.glTexCoord2sv = &Vec<ListOp::TexCoord2s, 2, GLshort, &glTexCoord2sv, Box::Keep>::entry;
    e.glTexCoord3d = &Plain<ListOp::TexCoord3d, &glTexCoord3d, Box::Keep>::entry;
    e.glTexCoord3dv = &Vec<ListOp::TexCoord3d, 3, GLdouble, &glTexCoord3dv, Box::Keep>::entry;
    e.glTexCoord3f = &Plain<ListOp::TexCoord3f, &glTexCoord3f, Box::Keep>::entry;
    e.glTexCoord3fv = &Vec<ListOp::TexCoord3f, 3, GLfloat, &glTexCoord3fv, Box::Keep>::entry;
    e.glTexCoord3i = &Plain<ListOp::TexCoord3i, &glTexCoord3i, Box::Keep>::entry;
    e.glTexCoord3iv = &Vec<ListOp::TexCoord3i, 3, GLint, &glTexCoord3iv, Box::Keep>::entry;
    e.glTexCoord3s = &Plain<ListOp::TexCoord3s, &glTexCoord3s, Box::Keep>::entry;
    e.glTexCoord3sv = &Vec<ListOp::TexCoord3s, 3, GLshort, &glTexCoord3sv, Box::Keep>::entry;
    e.glTexCoord4d = &Plain<ListOp::TexCoord4d, &glTexCoord4d, Box::Keep>::entry;
    e.glTexCoord4dv = &Vec<ListOp::TexCoord4d, 4, GLdouble, &glTexCoord4dv, Box::Keep>::entry;
    e.glTexCoord4f = &Plain<ListOp::TexCoord4f, &glTexCoord4f, Box::Keep>::entry;
    e.glTexCoord4fv = &Vec<ListOp::TexCoord4f, 4, GLfloat, &glTexCoord4fv, Box::Keep>::entry;
    e.glTexCoord4i = &Plain<ListOp::TexCoord4i, &glTexCoord4i, Box::Keep>::entry;
    e.glTexCoord4iv = &Vec<ListOp::TexCoord4i, 4, GLint, &glTexCoord4iv, Box::Keep>::entry;
    e.glTexCoord4s = &Plain<ListOp::TexCoord4s, &glTexCoord4s, Box::Keep>::entry;
    e.glTexCoord4sv = &Vec<ListOp::TexCoord4s, 4, GLshort, &glTexCoord4sv, Box::Keep>::entry;
    // Two-coordinate vertices enter the box with z = 0, so glVertex2d(3, 4) adds the point (3, 4,
    // 0). The double forms hand over the narrowed values, which are the ones that will be drawn.
    e.glVertex2d = &Narrowed<ListOp::Vertex2f, 2, &glVertex2f, Box::Grow>::scalar2;
    e.glVertex2dv = &Narrowed<ListOp::Vertex2f, 2, &glVertex2f, Box::Grow>::vector;
    e.glVertex2f = &Plain<ListOp::Vertex2f, &glVertex2f, Box::Grow>::entry;
    e.glVertex2fv = &Vec<ListOp::Vertex2f, 2, GLfloat, &glVertex2fv, Box::Grow>::entry;
    e.glVertex2i = &Plain<ListOp::Vertex2i, &glVertex2i, Box::Grow>::entry;
    e.glVertex2iv = &Vec<ListOp::Vertex2i, 2, GLint, &glVertex2iv, Box::Grow>::entry;
    // Integer coordinates stay integers in the record and are converted to float only for the box.
    e.glVertex2s = &Plain<ListOp::Vertex2s, &glVertex2s, Box::Grow>::entry;
    e.glVertex2sv = &Vec<ListOp::Vertex2s, 2, GLshort, &glVertex2sv, Box::Grow>::entry;
    e.glVertex3d = &Narrowed<ListOp::Vertex3f, 3, &glVertex3f, Box::Grow>::scalar3;
    e.glVertex3dv = &Narrowed<ListOp::Vertex3f, 3, &glVertex3f, Box::Grow>::vector;
    e.glVertex3f = &Plain<ListOp::Vertex3f, &glVertex3f, Box::Grow>::entry;
    e.glVertex3fv = &Vec<ListOp::Vertex3f, 3, GLfloat, &glVertex3fv, Box::Grow>::entry;
    e.glVertex3i = &Plain<ListOp::Vertex3i, &glVertex3i, Box::Grow>::entry;
    e.glVertex3iv = &Vec<ListOp::Vertex3i, 3, GLint, &glVertex3iv, Box::Grow>::entry;
    e.glVertex3s = &Plain<ListOp::Vertex3s, &glVertex3s, Box::Grow>::entry;
    e.glVertex3sv = &Vec<ListOp::Vertex3s, 3, GLshort, &glVertex3sv, Box::Grow>::entry;
    // A fourth coordinate scales the other three, so x, y and z alone do not say where the point
    // lies; the whole box is given up instead.
    e.glVertex4d = &Narrowed<ListOp::Vertex4f, 4, &glVertex4f, Box::Off>::scalar4;
    e.glVertex4dv = &Narrowed<ListOp::Vertex4f, 4, &glVertex4f, Box::Off>::vector;
    e.glVertex4f = &Plain<ListOp::Vertex4f, &glVertex4f, Box::Off>::entry;
    e.glVertex4fv = &Vec<ListOp::Vertex4f, 4, GLfloat, &glVertex4fv, Box::Off>::entry;
    e.glVertex4i = &Plain<ListOp::Vertex4i, &glVertex4i, Box::Off>::entry;
    e.glVertex4iv = &Vec<ListOp::Vertex4i, 4, GLint, &glVertex4iv, Box::Off>::entry;
    e.glVertex4s = &Plain<ListOp::Vertex4s, &glVertex4s, Box::Off>::entry;
    e.glVertex4sv = &Vec<ListOp::Vertex4s, 4, GLshort, &glVertex4sv, Box::Off>::entry;
    // Evaluated points depend on the maps in force when the list runs, so their positions cannot
    // be added to the box while compiling.
    e.glEvalCoord1d = &Plain<ListOp::EvalCoord1d, &glEvalCoord1d, Box::Off>::entry;
    e.glEvalCoord1dv = &Vec<ListOp::EvalCoord1d, 1, GLdouble, &glEvalCoord1dv, Box::Off>::entry;
    e.glEvalCoord1f = &Plain<ListOp::EvalCoord1f, &glEvalCoord1f, Box::Off>::entry;
    e.glEvalCoord1fv = &Vec<ListOp::EvalCoord1f, 1, GLfloat, &glEvalCoord1fv, Box::Off>::entry;
    e.glEvalCoord2d = &Plain<ListOp::EvalCoord2d, &glEvalCoord2d, Box::Off>::entry;
    e.glEvalCoord2dv = &Vec<ListOp::EvalCoord2d, 2, GLdouble, &glEvalCoord2dv, Box::Off>::entry;
    e.glEvalCoord2f = &Plain<ListOp::EvalCoord2f, &glEvalCoord2f, Box::Off>::entry;
    e.glEvalCoord2fv = &Vec<ListOp::EvalCoord2f, 2, GLfloat, &glEvalCoord2fv, Box::Off>::entry;
    e.glRectd = &Plain<ListOp::Rectd, &glRectd>::entry;
    e.glRectdv = &Corners<ListOp::Rectd, GLdouble, &glRectdv>::entry;
    e.glRectf = &Plain<ListOp::Rectf, &glRectf>::entry;
    e.glRectfv = &Corners<ListOp::Rectf, GLfloat, &glRectfv>::entry;
    e.glRecti = &Plain<ListOp::Recti, &glRecti>::entry;
    e.glRectiv = &Corners<ListOp::Recti, GLint, &glRectiv>::entry;
    e.glRects = &Plain<ListOp::Rects, &glRects>::entry;
    e.glRectsv = &Corners<ListOp::Rects, GLshort, &glRectsv>::entry;
    e.glClipPlane = &glClipPlane_Compile;
    e.glColorMaterial = &Plain<ColorMaterial, &glColorMaterial>::entry;
    e.glCullFace = &Plain<CullFace, &glCullFace>::entry;
    e.glFogf = &Plain<Fogf, &glFogf>::entry;
    // The scalar parameter commands have a fixed size and use Plain; the vector forms need a
    // counter, because the number of values depends on the pname.
    e.glFogfv = &Counted<Fogfv, &glFogfv, &__glFogParamCount>::entry;
    e.glFogi = &Plain<Fogi, &glFogi>::entry;
    // Fog and lights use a separate counter for the integer form, while the light model, material,
    // texture and texture generation rows use one counter for both. Keep the pairs when adding a
    // row.
    e.glFogiv = &Counted<Fogiv, &glFogiv, &__glFogParamCountInt>::entry;
    e.glFrontFace = &Plain<FrontFace, &glFrontFace>::entry;
    e.glHint = &Plain<Hint, &glHint>::entry;
    e.glLightf = &Plain<Lightf, &glLightf>::entry;
    e.glLightfv = &Counted<Lightfv, &glLightfv, &__glLightParamCount>::entry;
    e.glLighti = &Plain<Lighti, &glLighti>::entry;
    e.glLightiv = &Counted<Lightiv, &glLightiv, &__glLightParamCountInt>::entry;
    e.glLightModelf = &Plain<LightModelf, &glLightModelf>::entry;
    e.glLightModelfv = &Counted<LightModelfv, &glLightModelfv, &__glLightModelParamCount>::entry;
    e.glLightModeli = &Plain<LightModeli, &glLightModeli>::entry;
    e.glLightModeliv = &Counted<LightModeliv, &glLightModeliv, &__glLightModelParamCount>::entry;
    e.glLineStipple = &Plain<LineStipple, &glLineStipple>::entry;
    e.glLineWidth = &Plain<LineWidth, &glLineWidth>::entry;
    e.glMaterialf = &Plain<Materialf, &glMaterialf>::entry;
    e.glMaterialfv = &Counted<Materialfv, &glMaterialfv, &__glMaterialParamCount>::entry;
    e.glMateriali = &Plain<Materiali, &glMateriali>::entry;
    e.glMaterialiv = &Counted<Materialiv, &glMaterialiv, &__glMaterialParamCount>::entry;
    e.glPointSize = &Plain<PointSize, &glPointSize>::entry;
    e.glPolygonMode = &Plain<PolygonMode, &glPolygonMode>::entry;
    e.glScissor = &Plain<Scissor, &glScissor, Box::Off>::entry;
    e.glShadeModel = &Plain<ShadeModel, &glShadeModel>::entry;
    e.glTexParameterf = &Plain<TexParameterf, &glTexParameterf>::entry;
    e.glTexParameterfv = &Counted<TexParameterfv, &glTexParameterfv, &__glTexParameterParamCount>::entry;
    e.glTexParameteri = &Plain<TexParameteri, &glTexParameteri>::entry;
    e.glTexParameteriv = &Counted<TexParameteriv, &glTexParameteriv, &__glTexParameterParamCount>::entry;
    e.glTexEnvf = &Plain<TexEnvf, &glTexEnvf>::entry;
    e.glTexEnvfv = &Counted<TexEnvfv, &glTexEnvfv, &__glTexEnvParamCount>::entry;
    e.glTexEnvi = &Plain<TexEnvi, &glTexEnvi>::entry;
    e.glTexEnviv = &Counted<TexEnviv, &glTexEnviv, &__glTexEnvParamCount>::entry;
    e.glTexGend = &glTexGend_Compile;
    e.glTexGendv = &glTexGendv_Compile;
    e.glTexGenf = &Plain<TexGenf, &glTexGenf>::entry;
    e.glTexGenfv = &Counted<TexGenfv, &glTexGenfv, &__glTexGenParamCount>::entry;
    e.glTexGeni = &Plain<TexGeni, &glTexGeni>::entry;
    e.glTexGeniv = &Counted<TexGeniv, &glTexGeniv, &__glTexGenParamCount>::entry;
    e.glInitNames = &Plain<InitNames, &glInitNames>::entry;
    e.glLoadName = &Plain<LoadName, &glLoadName>::entry;
    e.glPassThrough = &Plain<PassThrough, &glPassThrough, Box::Off>::entry;
    e.glPopName = &Plain<PopName, &glPopName>::entry;
    e.glPushName = &Plain<PushName, &glPushName>::entry;
    e.glDrawBuffer = &Plain<DrawBuffer, &glDrawBuffer>::entry;
    e.glClear = &Plain<Clear, &glClear>::entry;
    e.glClearAccum = &Plain<ClearAccum, &glClearAccum>::entry;
    e.glClearIndex = &Plain<ClearIndex, &glClearIndex>::entry;
    e.glClearColor = &Plain<ClearColor, &glClearColor>::entry;
    e.glClearStencil = &Plain<ClearStencil, &glClearStencil>::entry;
    e.glClearDepth = &Plain<ClearDepth, &glClearDepth>::entry;
    e.glStencilMask = &Plain<StencilMask, &glStencilMask>::entry;
    e.glColorMask = &Plain<ColorMask, &glColorMask>::entry;
    e.glDepthMask = &Plain<DepthMask, &glDepthMask>::entry;
    e.glIndexMask = &Plain<IndexMask, &glIndexMask>::entry;
    e.glAccum = &Plain<Accum, &glAccum>::entry;
    e.glDisable = &Plain<Disable, &glDisable>::entry;
    // Needs its own recorder because of the client-array capabilities, which must not end up in a
    // list.
    e.glEnable = &glEnable_Compile;
    // Restoring attributes can change state that the box depends on, whereas the push in the next
    // row only saves it and keeps the box.
    e.glPopAttrib = &Plain<PopAttrib, &glPopAttrib, Box::Off>::entry;
    e.glPushAttrib = &Plain<PushAttrib, &glPushAttrib>::entry;
    // The double grids have hand-written recorders because their doubles go in front of the
    // counts; the float grids have no such need and use Plain.
    e.glMapGrid1d = &glMapGrid1d_Compile;
    e.glMapGrid1f = &Plain<MapGrid1f, &glMapGrid1f, Box::Off>::entry;
    e.glMapGrid2d = &glMapGrid2d_Compile;
    e.glMapGrid2f = &Plain<MapGrid2f, &glMapGrid2f, Box::Off>::entry;
    e.glEvalMesh1 = &Plain<EvalMesh1, &glEvalMesh1, Box::Off>::entry;
    e.glEvalPoint1 = &Plain<EvalPoint1, &glEvalPoint1, Box::Off>::entry;
    e.glEvalMesh2 = &Plain<EvalMesh2, &glEvalMesh2, Box::Off>::entry;
    e.glEvalPoint2 = &Plain<EvalPoint2, &glEvalPoint2, Box::Off>::entry;
    e.glAlphaFunc = &Plain<AlphaFunc, &glAlphaFunc>::entry;
    e.glBlendFunc = &Plain<BlendFunc, &glBlendFunc>::entry;
    e.glLogicOp = &Plain<LogicOp, &glLogicOp>::entry;
    e.glStencilFunc = &Plain<StencilFunc, &glStencilFunc>::entry;
    e.glStencilOp = &Plain<StencilOp, &glStencilOp>::entry;
    e.glDepthFunc = &Plain<DepthFunc, &glDepthFunc>::entry;
    e.glPixelZoom = &Plain<PixelZoom, &glPixelZoom>::entry;
    e.glPixelTransferf = &Plain<PixelTransferf, &glPixelTransferf>::entry;
    e.glPixelTransferi = &Plain<PixelTransferi, &glPixelTransferi>::entry;
    // The element type sets the copied size, so it has to match the op: 256 entries take 1024
    // bytes as GLfloat but 512 as GLushort, in both cases with 8 bytes of leading words.
    e.glPixelMapfv = &PixelMap<PixelMapfv, GLfloat, &glPixelMapfv>::entry;
    e.glPixelMapuiv = &PixelMap<PixelMapuiv, GLuint, &glPixelMapuiv>::entry;
    e.glPixelMapusv = &PixelMap<PixelMapusv, GLushort, &glPixelMapusv>::entry;
    e.glReadBuffer = &Plain<ReadBuffer, &glReadBuffer>::entry;
    e.glCopyPixels = &Plain<CopyPixels, &glCopyPixels>::entry;
    e.glDepthRange = &Plain<DepthRange, &glDepthRange, Box::Off>::entry;
    // From here on, commands that change how vertices are placed switch the box off, since
    // coordinates before and after them can no longer share one box.
    e.glFrustum = &Plain<Frustum, &glFrustum, Box::Off>::entry;
    e.glLoadIdentity = &Plain<LoadIdentity, &glLoadIdentity, Box::Off>::entry;
    e.glLoadMatrixf = &glLoadMatrixf_Compile;
    // Double matrices keep their 16 doubles under their own op and do not take part in folding.
    // Committing one ends a run of float matrices.
    e.glLoadMatrixd = &Vec<LoadMatrixd, 16, GLdouble, &glLoadMatrixd, Box::Off>::entry;
    e.glMatrixMode = &Plain<MatrixMode, &glMatrixMode, Box::Off>::entry;
    e.glMultMatrixf = &glMultMatrixf_Compile;
    e.glMultMatrixd = &Vec<MultMatrixd, 16, GLdouble, &glMultMatrixd, Box::Off>::entry;
    e.glOrtho = &Plain<Ortho, &glOrtho, Box::Off>::entry;
    e.glPopMatrix = &Plain<PopMatrix, &glPopMatrix, Box::Off>::entry;
    // A push copies the current matrix without changing it, so the box stays usable; the pop above
    // can bring back a different matrix and switches it off.
    e.glPushMatrix = &Plain<PushMatrix, &glPushMatrix>::entry;
    // The double forms of rotate, scale and translate are recorded with their arguments under ops
    // of their own. Only the float forms are turned into matrices and folded, so replacing one by
    // the other changes what the list contains.
    e.glRotated = &Plain<Rotated, &glRotated, Box::Off>::entry;
    e.glRotatef = &MatrixRecorders<multiplyMatrix>::rotate;
    e.glScaled = &Plain<Scaled, &glScaled, Box::Off>::entry;
    e.glScalef = &MatrixRecorders<multiplyMatrix>::scale;
    e.glTranslated = &Plain<Translated, &glTranslated, Box::Off>::entry;
    e.glTranslatef = &MatrixRecorders<multiplyMatrix>::translate;
    e.glViewport = &Plain<Viewport, &glViewport, Box::Off>::entry;
    e.glIndexub = &Plain<Indexub, &glIndexub>::entry;
    e.glIndexubv = &Vec<Indexub, 1, GLubyte, &glIndexubv>::entry;
    e.glPolygonOffset = &glPolygonOffset_Compile;
    e.glBitmap = &glBitmap_Compile;
    e.glPolygonStipple = &glPolygonStipple_Compile;
    e.glMap1f = &glMap1f_Compile;
    e.glMap1d = &glMap1d_Compile;
    e.glMap2f = &glMap2f_Compile;
    e.glMap2d = &glMap2d_Compile;
    e.glBindTexture = &glBindTexture_Compile;
    e.glPrioritizeTextures = &glPrioritizeTextures_Compile;
    e.glDrawPixels = &glDrawPixels_Compile;
    e.glCopyTexImage1D = &glCopyTexImage1D_Compile;
    e.glCopyTexImage2D = &glCopyTexImage2D_Compile;
    e.glCopyTexSubImage1D = &glCopyTexSubImage1D_Compile;
    e.glCopyTexSubImage2D = &glCopyTexSubImage2D_Compile;
    e.glTexSubImage1D = &glTexSubImage1D_Compile;
    e.glTexSubImage2D = &glTexSubImage2D_Compile;
    e.glTexImage1D = &glTexImage1D_Compile;
    e.glTexImage2D = &glTexImage2D_Compile;
    e.glArrayElement = &glArrayElement_Compile;
    e.glDrawArrays = &glDrawArrays_Compile;
    e.glDrawElements = &glDrawElements_Compile;
    return e;
}();
// clang-format on

}  // namespace

// A named function around the Plain recorder, which lives in the unnamed namespace; this one has
// external linkage and also fills the slot in the host table.
void STDCALL glPolygonOffset_Compile(GLfloat factor, GLfloat units)
{
    Plain<ListOp::PolygonOffset, &glPolygonOffset>::entry(factor, units);
}

void STDCALL glBindTexture_Compile(GLenum target, GLuint texture)
{
    Plain<ListOp::BindTexture, &glBindTexture>::entry(target, texture);
}

// constinit makes the table ready before any code runs, so it can be used without regard to the
// start-up order of other files. It is not const, unlike the entries it is copied from.
constinit ClientProcTable hostCompileTable = {fullEntryCount, hostCompileEntries};

// ---- The coprocessor compile table ----
// Its state recorders write the records of their host twins; in GL_COMPILE_AND_EXECUTE they
// perform the call through the coprocessor immediate table, and they leave the host list box
// alone, since coprocessor lists get their boxes from their packet words.

namespace {

// Writes the record of glClipPlane_Compile byte for byte, with two differences around it: the call
// goes through the coprocessor table, and boxOff is false.
void STDCALL glClipPlane_OrbexCompile(GLenum plane, const GLdouble* equation)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        orbexImmediateTable.entries.glClipPlane(plane, equation);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::ClipPlane, 36, false);
    if (at == nullptr)
        return;
    writeValues(at, equation, std::make_index_sequence<4>{});
    writeArg(at, plane);
    __glCloseListRecord(ctx, 36);
}

void STDCALL glTexGend_OrbexCompile(GLenum coord, GLenum pname, GLdouble param)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        orbexImmediateTable.entries.glTexGend(coord, pname, param);
    uint8_t* at = __glOpenListRecord(ctx, ListOp::TexGend, 16, false);
    if (at == nullptr)
        return;
    // The double goes first here too; the layout has to stay equal to that of glTexGend_Compile,
    // as both write the same op.
    writeArg(at, param);
    writeArg(at, coord);
    writeArg(at, pname);
    __glCloseListRecord(ctx, 16);
}

void STDCALL glTexGendv_OrbexCompile(GLenum coord, GLenum pname, const GLdouble* params)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        orbexImmediateTable.entries.glTexGendv(coord, pname, params);
    // The same counter and leading words as on the host side, so both paths accept the same pnames
    // and write the same record.
    recordCounted<2>(ctx, ListOp::TexGendv, {coord, pname}, __glTexGenParamCount(pname), params,
                     false);
}

void STDCALL glEnable_OrbexCompile(GLenum cap)
{
    // The client-array capabilities are performed at once on this path too, but through the
    // coprocessor table.
    if (cap >= firstClientCapability && cap <= lastClientCapability) {
        orbexImmediateTable.entries.glEnable(cap);
        return;
    }
    // Plain needs its entry point as a template argument, and that has to be a constant address.
    // OrbexEntry supplies such a function for a slot, where the pointer stored in the table would
    // not do.
    Plain<ListOp::Enable, &OrbexEntry<&ClientProcEntries::glEnable>::call>::entry(cap);
}

void STDCALL glLoadMatrixf_OrbexCompile(const GLfloat* m)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        orbexImmediateTable.entries.glLoadMatrixf(m);
    float copy[16];
    memcpy(copy, m, sizeof copy);
    // The record can be folded into just as on the host path; only the box is left untouched.
    writeFoldableMatrix(ctx, ListOp::LoadMatrixf, copy, false);
}

// Folds m into the newest float matrix record, or starts one.
void foldMatrixOrbex(GLContextRecord* ctx, const float* m)
{
    ListFields& l = ctx->lists;
    // The same folding as in multiplyMatrix, but with neither the live product nor the box:
    // callers have dealt with the live matrix before they come here.
    if (l.listFoldMatrix == 1) {
        float* stored =
            reinterpret_cast<float*>(listRecords(l.listCompiling->data) + l.listFoldOffset);
        float a[16];
        memcpy(a, stored, sizeof a);
        __glMultMatrixInPlace(m, a, a);
        memcpy(stored, a, sizeof a);
        return;
    }
    writeFoldableMatrix(ctx, ListOp::MultMatrixf, m, false);
}

void STDCALL glMultMatrixf_OrbexCompile(const GLfloat* m)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // The coprocessor entry point has now applied the matrix, so the copy goes to foldMatrixOrbex
    // and not to applyMatrixOrbex, which would apply it a second time.
    if (__glListExecutes(ctx))
        orbexImmediateTable.entries.glMultMatrixf(m);
    float copy[16];
    memcpy(copy, m, sizeof copy);
    foldMatrixOrbex(ctx, copy);
}

// The float rotation, scaling and translation apply their matrix here and ask for the
// coprocessor's matrices to be sent again, as the coprocessor's own entry points do.
void applyMatrixOrbex(GLContextRecord* ctx, const float* m)
{
    // There is no immediate call for these three commands, since MatrixRecorders hands over only
    // the finished matrix; the live product is therefore formed here.
    if (__glListExecutes(ctx)) {
        __glMultCurrentMatrix(ctx, m);
        // The product above changes the matrix on the host side only. The bit asks for the upload
        // and is added with an OR, so requests already pending in the mode word are kept.
        ctx->pipe.modeWord |= ModeBit::MatrixUploadRequest;
    }
    foldMatrixOrbex(ctx, m);
}

}  // namespace

void STDCALL glPolygonOffset_OrbexCompile(GLfloat factor, GLfloat units)
{
    // Same op and layout as glPolygonOffset_Compile; only the function performed in
    // GL_COMPILE_AND_EXECUTE differs.
    Plain<ListOp::PolygonOffset, &OrbexEntry<&ClientProcEntries::glPolygonOffset>::call>::entry(
        factor, units);
}

namespace {

// Every slot starts as the coprocessor immediate entry point: the commands that are never
// compiled act at once through it; the vertex-level commands record packet words.
// clang-format off
constexpr ClientProcEntries orbexCompileEntries = [] {
    using E = ClientProcEntries;
    // As in the host table, the rows come in command order and so must match the members of
    // ClientProcEntries.
    ClientProcEntries e = {
#define QUIRNDAL_ORBEX_ROW(ret, name, params, args) &OrbexEntry<&E::name>::call,
        QUIRNDAL_GL_COMMANDS(QUIRNDAL_ORBEX_ROW)
#undef QUIRNDAL_ORBEX_ROW
    };
    // These rows use the host ops with the coprocessor entry points. Their box setting is Keep
    // throughout, even where the host row says Off.
    e.glIndexd = &Plain<ListOp::Indexd, &OrbexEntry<&E::glIndexd>::call, Box::Keep>::entry;
    e.glIndexdv = &Vec<ListOp::Indexd, 1, GLdouble, &OrbexEntry<&E::glIndexdv>::call, Box::Keep>::entry;
    e.glIndexf = &Plain<ListOp::Indexf, &OrbexEntry<&E::glIndexf>::call, Box::Keep>::entry;
    e.glIndexfv = &Vec<ListOp::Indexf, 1, GLfloat, &OrbexEntry<&E::glIndexfv>::call, Box::Keep>::entry;
    e.glIndexi = &Plain<ListOp::Indexi, &OrbexEntry<&E::glIndexi>::call, Box::Keep>::entry;
    e.glIndexiv = &Vec<ListOp::Indexi, 1, GLint, &OrbexEntry<&E::glIndexiv>::call, Box::Keep>::entry;
    e.glIndexs = &Plain<ListOp::Indexs, &OrbexEntry<&E::glIndexs>::call, Box::Keep>::entry;
    e.glIndexsv = &Vec<ListOp::Indexs, 1, GLshort, &OrbexEntry<&E::glIndexsv>::call, Box::Keep>::entry;
    e.glIndexub = &Plain<Indexub, &OrbexEntry<&E::glIndexub>::call>::entry;
    e.glIndexubv = &Vec<Indexub, 1, GLubyte, &OrbexEntry<&E::glIndexubv>::call>::entry;
    e.glRasterPos2d = &Plain<ListOp::RasterPos2d, &OrbexEntry<&E::glRasterPos2d>::call, Box::Keep>::entry;
    e.glRasterPos2dv = &Vec<ListOp::RasterPos2d, 2, GLdouble, &OrbexEntry<&E::glRasterPos2dv>::call, Box::Keep>::entry;
    e.glRasterPos2f = &Plain<ListOp::RasterPos2f, &OrbexEntry<&E::glRasterPos2f>::call, Box::Keep>::entry;
    e.glRasterPos2fv = &Vec<ListOp::RasterPos2f, 2, GLfloat, &OrbexEntry<&E::glRasterPos2fv>::call, Box::Keep>::entry;
    e.glRasterPos2i = &Plain<ListOp::RasterPos2i, &OrbexEntry<&E::glRasterPos2i>::call, Box::Keep>::entry;
    e.glRasterPos2iv = &Vec<ListOp::RasterPos2i, 2, GLint, &OrbexEntry<&E::glRasterPos2iv>::call, Box::Keep>::entry;
    e.glRasterPos2s = &Plain<ListOp::RasterPos2s, &OrbexEntry<&E::glRasterPos2s>::call, Box::Keep>::entry;
    e.glRasterPos2sv = &Vec<ListOp::RasterPos2s, 2, GLshort, &OrbexEntry<&E::glRasterPos2sv>::call, Box::Keep>::entry;
    e.glRasterPos3d = &Plain<ListOp::RasterPos3d, &OrbexEntry<&E::glRasterPos3d>::call, Box::Keep>::entry;
    e.glRasterPos3dv = &Vec<ListOp::RasterPos3d, 3, GLdouble, &OrbexEntry<&E::glRasterPos3dv>::call, Box::Keep>::entry;
    e.glRasterPos3f = &Plain<ListOp::RasterPos3f, &OrbexEntry<&E::glRasterPos3f>::call, Box::Keep>::entry;
    e.glRasterPos3fv = &Vec<ListOp::RasterPos3f, 3, GLfloat, &OrbexEntry<&E::glRasterPos3fv>::call, Box::Keep>::entry;
    e.glRasterPos3i = &Plain<ListOp::RasterPos3i, &OrbexEntry<&E::glRasterPos3i>::call, Box::Keep>::entry;
    e.glRasterPos3iv = &Vec<ListOp::RasterPos3i, 3, GLint, &OrbexEntry<&E::glRasterPos3iv>::call, Box::Keep>::entry;
    e.glRasterPos3s = &Plain<ListOp::RasterPos3s, &OrbexEntry<&E::glRasterPos3s>::call, Box::Keep>::entry;
    e.glRasterPos3sv = &Vec<ListOp::RasterPos3s, 3, GLshort, &OrbexEntry<&E::glRasterPos3sv>::call, Box::Keep>::entry;
    e.glRasterPos4d = &Plain<ListOp::RasterPos4d, &OrbexEntry<&E::glRasterPos4d>::call, Box::Keep>::entry;
    e.glRasterPos4dv = &Vec<ListOp::RasterPos4d, 4, GLdouble, &OrbexEntry<&E::glRasterPos4dv>::call, Box::Keep>::entry;
    e.glRasterPos4f = &Plain<ListOp::RasterPos4f, &OrbexEntry<&E::glRasterPos4f>::call, Box::Keep>::entry;
    e.glRasterPos4fv = &Vec<ListOp::RasterPos4f, 4, GLfloat, &OrbexEntry<&E::glRasterPos4fv>::call, Box::Keep>::entry;
    e.glRasterPos4i = &Plain<ListOp::RasterPos4i, &OrbexEntry<&E::glRasterPos4i>::call, Box::Keep>::entry;
    e.glRasterPos4iv = &Vec<ListOp::RasterPos4i, 4, GLint, &OrbexEntry<&E::glRasterPos4iv>::call, Box::Keep>::entry;
    e.glRasterPos4s = &Plain<ListOp::RasterPos4s, &OrbexEntry<&E::glRasterPos4s>::call, Box::Keep>::entry;
    e.glRasterPos4sv = &Vec<ListOp::RasterPos4s, 4, GLshort, &OrbexEntry<&E::glRasterPos4sv>::call, Box::Keep>::entry;
    e.glRectd = &Plain<ListOp::Rectd, &OrbexEntry<&E::glRectd>::call>::entry;
    e.glRectdv = &Corners<ListOp::Rectd, GLdouble, &OrbexEntry<&E::glRectdv>::call>::entry;
    e.glRectf = &Plain<ListOp::Rectf, &OrbexEntry<&E::glRectf>::call>::entry;
    e.glRectfv = &Corners<ListOp::Rectf, GLfloat, &OrbexEntry<&E::glRectfv>::call>::entry;
    e.glRecti = &Plain<ListOp::Recti, &OrbexEntry<&E::glRecti>::call>::entry;
    e.glRectiv = &Corners<ListOp::Recti, GLint, &OrbexEntry<&E::glRectiv>::call>::entry;
    e.glRects = &Plain<ListOp::Rects, &OrbexEntry<&E::glRects>::call>::entry;
    e.glRectsv = &Corners<ListOp::Rects, GLshort, &OrbexEntry<&E::glRectsv>::call>::entry;
    e.glFogf = &Plain<Fogf, &OrbexEntry<&E::glFogf>::call>::entry;
    e.glFogfv = &Counted<Fogfv, &OrbexEntry<&E::glFogfv>::call, &__glFogParamCount>::entry;
    e.glFogi = &Plain<Fogi, &OrbexEntry<&E::glFogi>::call>::entry;
    e.glFogiv = &Counted<Fogiv, &OrbexEntry<&E::glFogiv>::call, &__glFogParamCountInt>::entry;
    // Here the difference from the host table shows: projection, matrix, viewport and depth range
    // commands switch the host box off there and keep it here.
    e.glFrustum = &Plain<Frustum, &OrbexEntry<&E::glFrustum>::call, Box::Keep>::entry;
    e.glLoadIdentity = &Plain<LoadIdentity, &OrbexEntry<&E::glLoadIdentity>::call, Box::Keep>::entry;
    e.glLoadMatrixf = &glLoadMatrixf_OrbexCompile;
    e.glLoadMatrixd = &Vec<LoadMatrixd, 16, GLdouble, &OrbexEntry<&E::glLoadMatrixd>::call, Box::Keep>::entry;
    e.glMultMatrixf = &glMultMatrixf_OrbexCompile;
    e.glMultMatrixd = &Vec<MultMatrixd, 16, GLdouble, &OrbexEntry<&E::glMultMatrixd>::call, Box::Keep>::entry;
    e.glOrtho = &Plain<Ortho, &OrbexEntry<&E::glOrtho>::call, Box::Keep>::entry;
    e.glPopMatrix = &Plain<PopMatrix, &OrbexEntry<&E::glPopMatrix>::call, Box::Keep>::entry;
    e.glPushMatrix = &Plain<PushMatrix, &OrbexEntry<&E::glPushMatrix>::call>::entry;
    e.glViewport = &Plain<Viewport, &OrbexEntry<&E::glViewport>::call, Box::Keep>::entry;
    e.glDepthRange = &Plain<DepthRange, &OrbexEntry<&E::glDepthRange>::call, Box::Keep>::entry;
    e.glScaled = &Plain<Scaled, &OrbexEntry<&E::glScaled>::call, Box::Keep>::entry;
    // The float forms share MatrixRecorders with the host and differ only in the multiply step, so
    // runs of them fold in coprocessor lists too.
    e.glScalef = &MatrixRecorders<applyMatrixOrbex>::scale;
    e.glRotated = &Plain<Rotated, &OrbexEntry<&E::glRotated>::call, Box::Keep>::entry;
    e.glRotatef = &MatrixRecorders<applyMatrixOrbex>::rotate;
    e.glTranslated = &Plain<Translated, &OrbexEntry<&E::glTranslated>::call, Box::Keep>::entry;
    e.glTranslatef = &MatrixRecorders<applyMatrixOrbex>::translate;
    e.glCullFace = &Plain<CullFace, &OrbexEntry<&E::glCullFace>::call>::entry;
    e.glFrontFace = &Plain<FrontFace, &OrbexEntry<&E::glFrontFace>::call>::entry;
    e.glPolygonMode = &Plain<PolygonMode, &OrbexEntry<&E::glPolygonMode>::call>::entry;
    e.glPointSize = &Plain<PointSize, &OrbexEntry<&E::glPointSize>::call>::entry;
    e.glDisable = &Plain<Disable, &OrbexEntry<&E::glDisable>::call>::entry;
    e.glEnable = &glEnable_OrbexCompile;
    e.glHint = &Plain<Hint, &OrbexEntry<&E::glHint>::call>::entry;
    e.glLightf = &Plain<Lightf, &OrbexEntry<&E::glLightf>::call>::entry;
    e.glLightfv = &Counted<Lightfv, &OrbexEntry<&E::glLightfv>::call, &__glLightParamCount>::entry;
    e.glLighti = &Plain<Lighti, &OrbexEntry<&E::glLighti>::call>::entry;
    e.glLightiv = &Counted<Lightiv, &OrbexEntry<&E::glLightiv>::call, &__glLightParamCountInt>::entry;
    e.glLightModelf = &Plain<LightModelf, &OrbexEntry<&E::glLightModelf>::call>::entry;
    e.glLightModelfv = &Counted<LightModelfv, &OrbexEntry<&E::glLightModelfv>::call, &__glLightModelParamCount>::entry;
    e.glLightModeli = &Plain<LightModeli, &OrbexEntry<&E::glLightModeli>::call>::entry;
    e.glLightModeliv = &Counted<LightModeliv, &OrbexEntry<&E::glLightModeliv>::call, &__glLightModelParamCount>::entry;
    e.glMaterialf = &Plain<Materialf, &OrbexEntry<&E::glMaterialf>::call>::entry;
    e.glMateriali = &Plain<Materiali, &OrbexEntry<&E::glMateriali>::call>::entry;
    e.glMaterialiv = &Counted<Materialiv, &OrbexEntry<&E::glMaterialiv>::call, &__glMaterialParamCount>::entry;
    e.glShadeModel = &Plain<ShadeModel, &OrbexEntry<&E::glShadeModel>::call>::entry;
    e.glColorMaterial = &Plain<ColorMaterial, &OrbexEntry<&E::glColorMaterial>::call>::entry;
    e.glTexGend = &glTexGend_OrbexCompile;
    e.glTexGendv = &glTexGendv_OrbexCompile;
    e.glTexGenf = &Plain<TexGenf, &OrbexEntry<&E::glTexGenf>::call>::entry;
    e.glTexGenfv = &Counted<TexGenfv, &OrbexEntry<&E::glTexGenfv>::call, &__glTexGenParamCount>::entry;
    e.glTexGeni = &Plain<TexGeni, &OrbexEntry<&E::glTexGeni>::call>::entry;
    e.glTexGeniv = &Counted<TexGeniv, &OrbexEntry<&E::glTexGeniv>::call, &__glTexGenParamCount>::entry;
    e.glPolygonOffset = &glPolygonOffset_OrbexCompile;
    // This needs its own recorder rather than the host one, because glClipPlane_Compile performs
    // the host call and switches the box off.
    e.glClipPlane = &glClipPlane_OrbexCompile;
    e.glLineStipple = &Plain<LineStipple, &OrbexEntry<&E::glLineStipple>::call>::entry;
    e.glLineWidth = &Plain<LineWidth, &OrbexEntry<&E::glLineWidth>::call>::entry;
    e.glInitNames = &Plain<InitNames, &OrbexEntry<&E::glInitNames>::call>::entry;
    e.glLoadName = &Plain<LoadName, &OrbexEntry<&E::glLoadName>::call>::entry;
    e.glPassThrough = &Plain<PassThrough, &OrbexEntry<&E::glPassThrough>::call, Box::Keep>::entry;
    e.glPopName = &Plain<PopName, &OrbexEntry<&E::glPopName>::call>::entry;
    e.glPushName = &Plain<PushName, &OrbexEntry<&E::glPushName>::call>::entry;
    e.glEvalMesh1 = &Plain<EvalMesh1, &OrbexEntry<&E::glEvalMesh1>::call, Box::Keep>::entry;
    e.glEvalMesh2 = &Plain<EvalMesh2, &OrbexEntry<&E::glEvalMesh2>::call, Box::Keep>::entry;
    // From here on the slots hold the host recorders themselves. In GL_COMPILE_AND_EXECUTE they
    // call the host immediate entry points, and those marked Off, such as glCallList and
    // glScissor, still clear boxValid.
    e.glCallList = hostCompileEntries.glCallList;
    e.glCallLists = hostCompileEntries.glCallLists;
    e.glListBase = hostCompileEntries.glListBase;
    e.glScissor = hostCompileEntries.glScissor;
    e.glTexParameterf = hostCompileEntries.glTexParameterf;
    e.glTexParameterfv = hostCompileEntries.glTexParameterfv;
    e.glTexParameteri = hostCompileEntries.glTexParameteri;
    e.glTexParameteriv = hostCompileEntries.glTexParameteriv;
    e.glTexEnvf = hostCompileEntries.glTexEnvf;
    e.glTexEnvfv = hostCompileEntries.glTexEnvfv;
    e.glTexEnvi = hostCompileEntries.glTexEnvi;
    e.glTexEnviv = hostCompileEntries.glTexEnviv;
    e.glDrawBuffer = hostCompileEntries.glDrawBuffer;
    e.glClear = hostCompileEntries.glClear;
    e.glClearAccum = hostCompileEntries.glClearAccum;
    e.glClearIndex = hostCompileEntries.glClearIndex;
    e.glClearColor = hostCompileEntries.glClearColor;
    e.glClearStencil = hostCompileEntries.glClearStencil;
    e.glClearDepth = hostCompileEntries.glClearDepth;
    e.glStencilMask = hostCompileEntries.glStencilMask;
    e.glColorMask = hostCompileEntries.glColorMask;
    e.glDepthMask = hostCompileEntries.glDepthMask;
    e.glIndexMask = hostCompileEntries.glIndexMask;
    e.glAccum = hostCompileEntries.glAccum;
    e.glPopAttrib = hostCompileEntries.glPopAttrib;
    e.glPushAttrib = hostCompileEntries.glPushAttrib;
    e.glMapGrid1d = hostCompileEntries.glMapGrid1d;
    e.glMapGrid1f = hostCompileEntries.glMapGrid1f;
    e.glMapGrid2d = hostCompileEntries.glMapGrid2d;
    e.glMapGrid2f = hostCompileEntries.glMapGrid2f;
    // Evaluator coordinates are shared with the host as well, whereas the two mesh commands above
    // have recorders that perform the coprocessor call.
    e.glEvalCoord1d = hostCompileEntries.glEvalCoord1d;
    e.glEvalCoord1dv = hostCompileEntries.glEvalCoord1dv;
    e.glEvalCoord1f = hostCompileEntries.glEvalCoord1f;
    e.glEvalCoord1fv = hostCompileEntries.glEvalCoord1fv;
    e.glEvalCoord2d = hostCompileEntries.glEvalCoord2d;
    e.glEvalCoord2dv = hostCompileEntries.glEvalCoord2dv;
    e.glEvalCoord2f = hostCompileEntries.glEvalCoord2f;
    e.glEvalCoord2fv = hostCompileEntries.glEvalCoord2fv;
    e.glEvalPoint1 = hostCompileEntries.glEvalPoint1;
    e.glEvalPoint2 = hostCompileEntries.glEvalPoint2;
    e.glAlphaFunc = hostCompileEntries.glAlphaFunc;
    e.glBlendFunc = hostCompileEntries.glBlendFunc;
    e.glLogicOp = hostCompileEntries.glLogicOp;
    e.glStencilFunc = hostCompileEntries.glStencilFunc;
    e.glStencilOp = hostCompileEntries.glStencilOp;
    e.glDepthFunc = hostCompileEntries.glDepthFunc;
    e.glPixelZoom = hostCompileEntries.glPixelZoom;
    e.glPixelTransferf = hostCompileEntries.glPixelTransferf;
    e.glPixelTransferi = hostCompileEntries.glPixelTransferi;
    e.glPixelMapfv = hostCompileEntries.glPixelMapfv;
    e.glPixelMapuiv = hostCompileEntries.glPixelMapuiv;
    e.glPixelMapusv = hostCompileEntries.glPixelMapusv;
    e.glReadBuffer = hostCompileEntries.glReadBuffer;
    e.glCopyPixels = hostCompileEntries.glCopyPixels;
    e.glMatrixMode = hostCompileEntries.glMatrixMode;
    e.glBitmap = hostCompileEntries.glBitmap;
    e.glPolygonStipple = hostCompileEntries.glPolygonStipple;
    e.glMap1d = hostCompileEntries.glMap1d;
    e.glMap1f = hostCompileEntries.glMap1f;
    e.glMap2d = hostCompileEntries.glMap2d;
    e.glMap2f = hostCompileEntries.glMap2f;
    e.glTexImage1D = hostCompileEntries.glTexImage1D;
    e.glTexImage2D = hostCompileEntries.glTexImage2D;
    e.glTexSubImage1D = hostCompileEntries.glTexSubImage1D;
    e.glTexSubImage2D = hostCompileEntries.glTexSubImage2D;
    e.glCopyTexImage1D = hostCompileEntries.glCopyTexImage1D;
    e.glCopyTexImage2D = hostCompileEntries.glCopyTexImage2D;
    e.glCopyTexSubImage1D = hostCompileEntries.glCopyTexSubImage1D;
    e.glCopyTexSubImage2D = hostCompileEntries.glCopyTexSubImage2D;
    e.glDrawPixels = hostCompileEntries.glDrawPixels;
    e.glBindTexture = hostCompileEntries.glBindTexture;
    e.glPrioritizeTextures = hostCompileEntries.glPrioritizeTextures;
    // The array commands have recorders of their own for this path and are not taken from the host
    // table.
    e.glArrayElement = &glArrayElement_OrbexCompile;
    e.glDrawArrays = &glDrawArrays_OrbexCompile;
    e.glDrawElements = &glDrawElements_OrbexCompile;
    // Fills in the vertex-level recorders. It stands last so that its slots win over the immediate
    // entries and any assignment above, and it has to be usable in a constant expression, because
    // the whole table is built at compile time.
    __ZIRCAOrbexVertexRecorderSlots(e);
    return e;
}();
// clang-format on

}  // namespace

// Has the same entry count and layout as the host table, so either can serve as the client's
// table; the slots alone decide which path a command takes.
constinit ClientProcTable orbexCompileTable = {fullEntryCount, orbexCompileEntries};

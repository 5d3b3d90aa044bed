// The pixel store, transfer, zoom, map and read-buffer calls: what they store, what they refuse,
// and the flush before and the re-pick after a change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_maps.h"
#include "stand_ins.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One row per setter call. The calls are stored as functions because the table is built before any
// test runs, when no context is current; each lambda must run only after a PixelUnit has made one
// current.
struct StoreCase {
    const char* name;
    std::function<void()> call;
    std::function<int32_t(const PixelState&)> field;
    int32_t expected;  // the field afterwards
    GLenum error;
};

std::ostream& operator<<(std::ostream& os, const StoreCase& c) { return os << c.name; }

// Refused rows expect the default (alignment 4, row length 0, zoom 1), which shows that a bad
// value leaves the field alone. Floats given to integer fields are rounded before the range check:
// -0.4 becomes 0 and is accepted, -0.6 becomes -1 and is refused. Halves go away from zero, 2.5 to
// 3 and -1.5 to -2. Flags are not rounded, since 0.25 sets one.
const StoreCase storeCases[] = {
    {"AlignmentFloatRounds", [] { glPixelStoref(GL_UNPACK_ALIGNMENT, 3.6f); },
     [](const PixelState& p) { return p.unpack.alignment; }, 4, GL_NO_ERROR},
    {"AlignmentThreeRefused", [] { glPixelStorei(GL_PACK_ALIGNMENT, 3); },
     [](const PixelState& p) { return p.pack.alignment; }, 4, GL_INVALID_VALUE},
    {"AlignmentEight", [] { glPixelStorei(GL_PACK_ALIGNMENT, 8); },
     [](const PixelState& p) { return p.pack.alignment; }, 8, GL_NO_ERROR},
    {"RowLengthSmallNegativeRoundsToZero", [] { glPixelStoref(GL_UNPACK_ROW_LENGTH, -0.4f); },
     [](const PixelState& p) { return p.unpack.rowLength; }, 0, GL_NO_ERROR},
    {"RowLengthNegativeRefused", [] { glPixelStoref(GL_UNPACK_ROW_LENGTH, -0.6f); },
     [](const PixelState& p) { return p.unpack.rowLength; }, 0, GL_INVALID_VALUE},
    {"SkipRows", [] { glPixelStorei(GL_PACK_SKIP_ROWS, 7); },
     [](const PixelState& p) { return p.pack.skipRows; }, 7, GL_NO_ERROR},
    {"SkipPixelsRoundsHalfUp", [] { glPixelStoref(GL_UNPACK_SKIP_PIXELS, 2.5f); },
     [](const PixelState& p) { return p.unpack.skipPixels; }, 3, GL_NO_ERROR},
    {"SkipPixelsNegativeRefused", [] { glPixelStorei(GL_UNPACK_SKIP_PIXELS, -1); },
     [](const PixelState& p) { return p.unpack.skipPixels; }, 0, GL_INVALID_VALUE},
    {"SwapBytesQuarterSets", [] { glPixelStoref(GL_PACK_SWAP_BYTES, 0.25f); },
     [](const PixelState& p) { return int32_t(p.pack.swapBytes); }, 1, GL_NO_ERROR},
    {"LsbFirstInteger", [] { glPixelStorei(GL_UNPACK_LSB_FIRST, 5); },
     [](const PixelState& p) { return int32_t(p.unpack.lsbFirst); }, 1, GL_NO_ERROR},
    {"NameBetweenUnpackAndPack", [] { glPixelStorei(0x0CF6, 1); },
     [](const PixelState& p) { return p.unpack.alignment; }, 4, GL_INVALID_ENUM},
    {"IndexShiftFloatRoundsAwayFromZero", [] { glPixelTransferf(GL_INDEX_SHIFT, -1.5f); },
     [](const PixelState& p) { return p.indexShift; }, -2, GL_NO_ERROR},
    {"IndexOffsetInteger", [] { glPixelTransferi(GL_INDEX_OFFSET, -9); },
     [](const PixelState& p) { return p.indexOffset; }, -9, GL_NO_ERROR},
    {"MapStencilFloat", [] { glPixelTransferf(GL_MAP_STENCIL, 0.5f); },
     [](const PixelState& p) { return int32_t(p.mapStencil); }, 1, GL_NO_ERROR},
    {"ZoomIsNoTransferName", [] { glPixelTransferi(GL_ZOOM_X, 2); },
     [](const PixelState& p) { return int32_t(p.zoomX); }, 1, GL_INVALID_ENUM},
};

class PixelStoreCall : public testing::TestWithParam<StoreCase> {};

TEST_P(PixelStoreCall, StoresOrRefuses)
{
    // Has to come first, because its constructor makes the context current and empties the call
    // log.
    PixelUnit unit;
    // Gives the setter pending primitives, so that a flush can show up in the log.
    unit.openBatch();
    GetParam().call();
    EXPECT_EQ(GetParam().field(unit.pixel()), GetParam().expected);
    EXPECT_EQ(glGetError(), GetParam().error);
    // Pending primitives are drawn first in every case; only an accepted value re-picks.
    if (GetParam().error == GL_NO_ERROR)
        EXPECT_THAT(standIns.calls, ElementsAre("flush", "pickAll"));
    else
        EXPECT_THAT(standIns.calls, ElementsAre("flush"));
}

// GoogleTest takes only letters, digits and underscores in a test name and needs each to be
// unique, so a new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, PixelStoreCall, testing::ValuesIn(storeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two records of the read buffer exist: the pixel state holds the resolved buffer, GL_BACK_LEFT,
// while the context state holds the name as an application gives it, GL_BACK. Both have to agree
// from the start.
TEST(PixelState, DefaultsFollowTheFormat)
{
    PixelUnit doubled(false, true);
    const PixelState& p = doubled.pixel();
    EXPECT_EQ(p.unpack.alignment, 4);
    EXPECT_EQ(p.pack.alignment, 4);
    EXPECT_EQ(p.redScale, 1.0f);
    EXPECT_EQ(p.depthBias, 0.0f);
    EXPECT_EQ(p.zoomY, 1.0f);
    EXPECT_EQ(p.readBuffer, GL_BACK_LEFT);
    EXPECT_EQ(doubled.ctx()->state.readBuffer, uint32_t(GL_BACK));
    for (const PixelMap& m : p.pixelMaps) {
        // Each map starts with one zero entry. ASSERT_EQ ends the test on a wrong size, so entry 0
        // is read only when it exists.
        ASSERT_EQ(m.size, 1);
        EXPECT_EQ(__glPixelMapIndexEntry(m, 0), 0);
    }
}

TEST(PixelState, SingleBufferedReadsTheFront)
{
    PixelUnit single(false, false);
    EXPECT_EQ(single.pixel().readBuffer, GL_FRONT_LEFT);
    EXPECT_EQ(single.ctx()->state.readBuffer, uint32_t(GL_FRONT));
}

TEST(PixelState, ScalesAndBiasesTakeIntegersAsFloats)
{
    PixelUnit unit;
    glPixelTransferi(GL_GREEN_SCALE, 3);
    glPixelTransferf(GL_DEPTH_BIAS, -0.25f);
    glPixelTransferf(GL_ALPHA_SCALE, -7.5f);  // no range check
    EXPECT_EQ(unit.pixel().greenScale, 3.0f);
    EXPECT_EQ(unit.pixel().depthBias, -0.25f);
    EXPECT_EQ(unit.pixel().alphaScale, -7.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(PixelState, SettersDoNothingInsideBeginEnd)
{
    PixelUnit unit;
    unit.ctx()->pipe.insideBeginEnd = 1;
    // An alignment of 3 is refused with GL_INVALID_VALUE elsewhere, so the missing error at the
    // end shows that the glBegin test comes before the value check.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 3);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 9);
    glPixelTransferi(GL_INDEX_SHIFT, 2);
    glPixelZoom(2.0f, 2.0f);
    // Size 3 is valid for this map, so a setter that went on would read through the null pointer.
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 3, nullptr);
    glReadBuffer(GL_NONE);
    // Cleared before glGetError, which OpenGL does not allow between glBegin and glEnd.
    unit.ctx()->pipe.insideBeginEnd = 0;
    EXPECT_EQ(unit.pixel().unpack.rowLength, 0);
    EXPECT_EQ(unit.pixel().indexShift, 0);
    EXPECT_EQ(unit.pixel().zoomX, 1.0f);
    // Maps are indexed by their distance from GL_PIXEL_MAP_I_TO_I, which makes GL_PIXEL_MAP_R_TO_R
    // number 6. Its size of 1 is the default.
    EXPECT_EQ(unit.pixel().pixelMaps[6].size, 1);
    EXPECT_THAT(standIns.calls, IsEmpty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(PixelState, ZoomToTheSameFactorsNeitherFlushesNorRepicks)
{
    PixelUnit unit;
    unit.openBatch();
    glPixelZoom(1.0f, 1.0f);
    EXPECT_THAT(standIns.calls, IsEmpty());
    glPixelZoom(-1.0f, 0.0f);  // zero and negative factors are accepted
    // The order matters: the batch is drawn under the old factors before the procedures are picked
    // again for the new ones.
    EXPECT_THAT(standIns.calls, ElementsAre("flush", "pickAll"));
    EXPECT_EQ(unit.pixel().zoomX, -1.0f);
    EXPECT_EQ(unit.pixel().zoomY, 0.0f);
}

TEST(PixelState, TransferIdentityFollowsEveryField)
{
    PixelUnit unit;
    PixelTransferState t = __glPixelTransferState(unit.ctx());
    EXPECT_TRUE(t.colorIdentity && t.indexIdentity && t.depthIdentity && t.stencilIdentity);

    glPixelTransferf(GL_BLUE_BIAS, 0.5f);
    t = __glPixelTransferState(unit.ctx());
    EXPECT_FALSE(t.colorIdentity);
    EXPECT_TRUE(t.indexIdentity && t.depthIdentity && t.stencilIdentity);

    // Setting the bias back to 0.0 makes colour an identity again: the flag follows the current
    // values and not whether a setter was ever called.
    glPixelTransferf(GL_BLUE_BIAS, 0.0f);
    glPixelTransferi(GL_MAP_STENCIL, 1);
    t = __glPixelTransferState(unit.ctx());
    EXPECT_TRUE(t.colorIdentity && t.indexIdentity && t.depthIdentity);
    EXPECT_FALSE(t.stencilIdentity);

    glPixelTransferi(GL_MAP_STENCIL, 0);
    // Stencil values share the index shift and offset, so an offset of 1 ends both identities,
    // even with GL_MAP_STENCIL off.
    glPixelTransferi(GL_INDEX_OFFSET, 1);
    glPixelTransferf(GL_DEPTH_SCALE, 2.0f);
    glPixelZoom(3.0f, 4.0f);
    t = __glPixelTransferState(unit.ctx());
    EXPECT_TRUE(t.colorIdentity);
    EXPECT_FALSE(t.indexIdentity || t.stencilIdentity || t.depthIdentity);
    EXPECT_EQ(t.zoomX, 3.0f);
    EXPECT_EQ(t.zoomY, 4.0f);

    glPixelTransferi(GL_INDEX_OFFSET, 0);
    // GL_MAP_COLOR alone ends two identities, colour and index, because index pixels go through
    // maps under the same switch.
    glPixelTransferi(GL_MAP_COLOR, 1);
    t = __glPixelTransferState(unit.ctx());
    EXPECT_FALSE(t.colorIdentity || t.indexIdentity);
}

// ---- Pixel maps --------------------------------------------------------------------------

std::vector<int32_t> indexEntries(PixelUnit& unit, GLenum map)
{
    // The enum values run on from GL_PIXEL_MAP_I_TO_I, so the difference is the array index. There
    // is no range check; the caller must pass a real map name.
    const PixelMap& m = unit.pixel().pixelMaps[map - GL_PIXEL_MAP_I_TO_I];
    std::vector<int32_t> out;
    out.reserve(size_t(m.size));
    for (int32_t i = 0; i < m.size; ++i)
        out.push_back(__glPixelMapIndexEntry(m, i));
    return out;
}

std::vector<float> colorEntries(PixelUnit& unit, GLenum map)
{
    // Same indexing as in indexEntries, but for the maps whose entries are floats: all except
    // I_TO_I and S_TO_S.
    const PixelMap& m = unit.pixel().pixelMaps[map - GL_PIXEL_MAP_I_TO_I];
    std::vector<float> out;
    out.reserve(size_t(m.size));
    for (int32_t i = 0; i < m.size; ++i)
        out.push_back(__glPixelMapColorEntry(m, i));
    return out;
}

TEST(PixelMaps, IndexMapsNeedPowerOfTwoSizesColourMapsDoNot)
{
    PixelUnit unit;
    const float three[3] = {0.25f, 0.5f, 0.75f};
    // An index is wrapped to the map's size by a mask when it is looked up, so I_TO_R needs a
    // power of two, which 3 is not.
    glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 3, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_I_TO_R), ElementsAre(0.0f));
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 3, three);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_R_TO_R), ElementsAre(0.25f, 0.5f, 0.75f));
    glPixelMapfv(GL_PIXEL_MAP_S_TO_S, -2, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelMapfv(GL_PIXEL_MAP_A_TO_A + 1, 1, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

TEST(PixelMaps, EntriesConvertByForm)
{
    PixelUnit unit;
    // The index map results fit adding 0.5 and cutting towards zero: 1.5 gives 2.0 and so 2, -1.7
    // gives -1.2 and so -1. Rounding to nearest would give -2.
    const float halves[2] = {1.5f, -1.7f};
    glPixelMapfv(GL_PIXEL_MAP_I_TO_I, 2, halves);
    EXPECT_THAT(indexEntries(unit, GL_PIXEL_MAP_I_TO_I), ElementsAre(2, -1));

    const GLushort full[1] = {65535};
    glPixelMapusv(GL_PIXEL_MAP_A_TO_A, 1, full);
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_A_TO_A), ElementsAre(1.0f));

    // Colour maps scale unsigned integers by a factor that puts the largest one slightly above
    // 1.0, about 1.0000005, and the map keeps that. The expected values are therefore computed in
    // double and narrowed, as ElementsAre compares exactly.
    const GLuint words[2] = {0xFFFFFFFFu, 0x80000000u};
    glPixelMapuiv(GL_PIXEL_MAP_G_TO_G, 2, words);
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_G_TO_G),
                ElementsAre(float(4294967295.0 * 2.3283076812034557e-10),
                            float(2147483648.0 * 2.3283076812034557e-10)));
    glPixelMapuiv(GL_PIXEL_MAP_S_TO_S, 2, words);
    EXPECT_THAT(indexEntries(unit, GL_PIXEL_MAP_S_TO_S), ElementsAre(-1, INT32_MIN));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(PixelMaps, SizeZeroGivesTheDefaultEntryBack)
{
    PixelUnit unit;
    const float values[4] = {1, 2, 3, 4};
    glPixelMapfv(GL_PIXEL_MAP_I_TO_B, 4, values);
    ASSERT_EQ(unit.pixel().pixelMaps[4].size, 4);
    glPixelMapfv(GL_PIXEL_MAP_I_TO_B, 0, nullptr);
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_I_TO_B), ElementsAre(0.0f));
    // One block per map is left, so the four-entry block was freed when the single default entry
    // took its place. The count includes the blocks from the PixelUnit constructor.
    EXPECT_EQ(standIns.liveBlocks, int(pixelMapCount));
}

TEST(PixelMaps, AMapWhoseBlockCannotBeHadKeepsItsEntries)
{
    PixelUnit unit;
    const float values[2] = {0.5f, 0.25f};
    glPixelMapfv(GL_PIXEL_MAP_B_TO_B, 2, values);
    // Makes only the next allocation fail. The new block must be obtained before the old one is
    // given up, or the two entries would be lost here.
    standIns.failAllocations = 1;
    const float more[4] = {1, 1, 1, 1};
    glPixelMapfv(GL_PIXEL_MAP_B_TO_B, 4, more);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_B_TO_B), ElementsAre(0.5f, 0.25f));
    standIns.failAllocations = 1;
    glPixelMapfv(GL_PIXEL_MAP_B_TO_B, 0, nullptr);
    EXPECT_THAT(colorEntries(unit, GL_PIXEL_MAP_B_TO_B), ElementsAre(0.5f, 0.25f));
}

TEST(PixelMaps, ASizeThatCannotBeHeldIsOutOfMemory)
{
    PixelUnit unit;
    // 2^30 entries of 4 bytes: 4 GiB, which no 32-bit block size holds.
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 1 << 30, nullptr);
    // The byte count wraps to 0 in a uint32_t, and the test allocator returns null for 0 bytes
    // without recording anything. The error must therefore come from the map code's own size
    // check.
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_EQ(unit.pixel().pixelMaps[6].size, 1);
}

TEST(PixelMaps, QueriesSeeTheEntriesAsStored)
{
    PixelUnit unit;
    const GLuint indices[2] = {0x12345u, 7u};
    glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 2, indices);
    EXPECT_EQ(__glPixelMapSize(unit.ctx(), GL_PIXEL_MAP_I_TO_I), 2);
    int32_t stored[2];
    memcpy(stored, __glPixelMapValues(unit.ctx(), GL_PIXEL_MAP_I_TO_I), sizeof(stored));
    EXPECT_THAT(stored, ElementsAre(0x12345, 7));
    EXPECT_EQ(__glPixelMapSize(unit.ctx(), GL_PIXEL_MAP_A_TO_A + 1), 0);
    EXPECT_EQ(__glPixelMapValues(unit.ctx(), GL_PIXEL_MAP_I_TO_I - 1), nullptr);
}

TEST(PixelState, QueriesReadEveryStoreAndTransferValue)
{
    PixelUnit unit;
    glPixelStorei(GL_PACK_SKIP_PIXELS, 6);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
    glPixelTransferf(GL_ALPHA_BIAS, 0.5f);
    glPixelTransferi(GL_INDEX_SHIFT, -3);
    glPixelZoom(2.0f, 3.0f);
    const std::pair<GLenum, float> values[] = {
        {GL_PACK_SKIP_PIXELS, 6.0f}, {GL_UNPACK_LSB_FIRST, 1.0f}, {GL_UNPACK_ALIGNMENT, 4.0f},
        {GL_PACK_ROW_LENGTH, 0.0f},  {GL_ALPHA_BIAS, 0.5f},       {GL_INDEX_SHIFT, -3.0f},
        {GL_ZOOM_X, 2.0f},           {GL_ZOOM_Y, 3.0f},           {GL_RED_SCALE, 1.0f},
        {GL_MAP_COLOR, 0.0f},
    };
    for (const auto& [pname, value] : values)
        EXPECT_EQ(__glPixelQueryValue(unit.ctx(), pname), value) << std::hex << pname;
}

TEST(PixelState, TheAttributeGroupsRestoreWhatTheySaved)
{
    PixelUnit unit;
    glPixelTransferf(GL_DEPTH_SCALE, 4.0f);
    glPixelTransferi(GL_MAP_STENCIL, 1);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 12);
    PixelModeSave mode{};
    PixelStoreSave store{};
    __glSavePixelMode(unit.ctx(), &mode);
    __glSavePixelStore(unit.ctx(), &store);
    // The saved fields are changed before the restore; otherwise the checks would pass on leftover
    // values.
    glPixelTransferf(GL_DEPTH_SCALE, 1.0f);
    glPixelTransferi(GL_MAP_STENCIL, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    standIns.calls.clear();
    __glRestorePixelMode(unit.ctx(), &mode);
    __glRestorePixelStore(unit.ctx(), &store);
    EXPECT_EQ(unit.pixel().depthScale, 4.0f);
    EXPECT_EQ(unit.pixel().mapStencil, 1);
    EXPECT_EQ(unit.pixel().readBuffer, GL_FRONT_LEFT);
    EXPECT_EQ(unit.ctx()->state.readBuffer, uint32_t(GL_FRONT));
    EXPECT_EQ(unit.pixel().unpack.rowLength, 12);
    EXPECT_THAT(standIns.calls, ElementsAre("pickAll"));
}

// ---- The read buffer ---------------------------------------------------------------------

struct ReadBufferCase {
    const char* name;
    bool doubleBuffered, stereo;
    uint32_t aux;
    GLenum mode;
    GLenum error;
    GLenum resolved;  // when accepted
};

std::ostream& operator<<(std::ostream& os, const ReadBufferCase& c) { return os << c.name; }

// A valid name whose buffer the context lacks gives GL_INVALID_OPERATION: back needs double
// buffering, right needs stereo, and back right needs both. GL_FRONT_AND_BACK and GL_NONE give
// GL_INVALID_ENUM, the first even with both present. The 0 in refused rows is never compared.
const ReadBufferCase readBufferCases[] = {
    {"FrontAlways", false, false, 0, GL_FRONT, GL_NO_ERROR, GL_FRONT_LEFT},
    {"LeftIsFrontLeftEvenDoubleBuffered", true, false, 0, GL_LEFT, GL_NO_ERROR, GL_FRONT_LEFT},
    {"BackSingleBuffered", false, false, 0, GL_BACK, GL_INVALID_OPERATION, 0},
    {"BackDoubleBuffered", true, false, 0, GL_BACK, GL_NO_ERROR, GL_BACK_LEFT},
    {"RightWithoutStereo", true, false, 0, GL_RIGHT, GL_INVALID_OPERATION, 0},
    {"RightStereo", false, true, 0, GL_RIGHT, GL_NO_ERROR, GL_FRONT_RIGHT},
    {"BackRightNeedsBoth", false, true, 0, GL_BACK_RIGHT, GL_INVALID_OPERATION, 0},
    {"BackRight", true, true, 0, GL_BACK_RIGHT, GL_NO_ERROR, GL_BACK_RIGHT},
    {"FrontAndBack", true, true, 0, GL_FRONT_AND_BACK, GL_INVALID_ENUM, 0},
    {"None", true, false, 0, GL_NONE, GL_INVALID_ENUM, 0},
    {"AuxPresent", false, false, 2, GL_AUX0 + 1, GL_NO_ERROR, GL_AUX0 + 1},
    {"AuxMissing", false, false, 2, GL_AUX0 + 2, GL_INVALID_OPERATION, 0},
};

class ReadBufferCall : public testing::TestWithParam<ReadBufferCase> {};

TEST_P(ReadBufferCall, ResolvesOrRefuses)
{
    const ReadBufferCase& c = GetParam();
    PixelUnit unit(false, c.doubleBuffered);
    unit.ctx()->life.stereo = c.stereo;
    unit.ctx()->life.auxBufferCount = c.aux;
    // The default depends on double buffering, GL_BACK_LEFT or GL_FRONT_LEFT, so a refused call is
    // compared with what was there and not with a constant.
    const int32_t before = unit.pixel().readBuffer;
    glReadBuffer(c.mode);
    EXPECT_EQ(glGetError(), c.error);
    if (c.error == GL_NO_ERROR) {
        EXPECT_EQ(unit.pixel().readBuffer, int32_t(c.resolved));
        EXPECT_EQ(unit.ctx()->state.readBuffer, c.mode);
        // Unlike glPixelZoom, a call that names the buffer already selected still re-picks: the
        // FrontAlways row asks for the single-buffered default.
        EXPECT_THAT(standIns.calls, ElementsAre("pickAll"));
    } else {
        EXPECT_EQ(unit.pixel().readBuffer, before);
        EXPECT_THAT(standIns.calls, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBufferCall, testing::ValuesIn(readBufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

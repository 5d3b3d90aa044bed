// How registry values, environment switches and board flags become the option words.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "driver/option_rules.h"

namespace {

// Registry values and environment variables as one reading sees them.
struct FakeSource {
    // Keyed by the value's name alone: where a value lies in the registry plays no part in these
    // rules.
    std::map<std::string, uint32_t> values;
    std::map<std::string, std::string> environment;

    // Reports a missing value apart from a stored zero: both put 0 in *out, but the result is
    // false only for the missing one. The rules depend on this: OpenGL.OrbexPresent stored as 0
    // switches the coprocessor off, while no value leaves it to the board flag.
    bool value(const char* name, uint32_t* out)
    {
        auto it = values.find(name);
        *out = it == values.end() ? 0 : it->second;
        return it != values.end();
    }
    // Gives three answers, since an absent variable and one with an unaccepted text have different
    // effects: for USE_TARVOS_SIM the first leaves the earlier word and the second clears it. An
    // empty text counts as Other.
    EnvSwitch env(const char* name)
    {
        auto it = environment.find(name);
        if (it == environment.end())
            return EnvSwitch::Absent;
        // Two exact spellings are accepted; "True", "1" and "yes" all give Other.
        return it->second == "TRUE" || it->second == "true" ? EnvSwitch::Set : EnvSwitch::Other;
    }
};

using Word = uint32_t DriverOptions::*;
using O = DriverOptions;

// One reading: the chip type, board flags and platform it runs on, what the source holds, and the
// words to check afterwards. The members are filled by position, so a new one in the middle would
// shift each row below.
struct Case {
    // Used as the test name in the table, where it must be unique and made of letters, digits or
    // underscores. Cases that are merely passed to readOnce leave it empty.
    const char* name;
    int32_t chip;
    uint32_t boardFlags;
    bool win9x;
    std::map<std::string, uint32_t> values;
    std::map<std::string, std::string> environment;
    // Pairs of a pointer to a member of DriverOptions and its value. Words that are not listed are
    // not checked, so a case says nothing about its side effects on others.
    std::vector<std::pair<Word, uint32_t>> expected;
};

// Prints the name instead of the bytes of the maps and vectors.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The words a load starts from, worked out once: a default argument may not call the
// consteval reader directly on every compiler.
constexpr DriverOptions loadOptions = option_rules::optionsAtLoad();

// Runs one reading on its own copy of the start words and returns the result, so the caller's
// words stay untouched. Handing the result of one call to the next as start plays two context
// creations in a row; without a start the reading begins from the words at load. The expected list
// of the case is not looked at here.
DriverOptions readOnce(const Case& c, DriverOptions start = loadOptions)
{
    FakeSource source{c.values, c.environment};
    option_rules::deriveOptions(start, c.boardFlags, c.chip, c.win9x, source);
    return start;
}

class OptionReading : public testing::TestWithParam<Case> {};

TEST_P(OptionReading, GivesTheWords)
{
    const DriverOptions o = readOnce(GetParam());
    // The member pointer picks the word to compare. A mismatch shows the two numbers but not which
    // word it was, which matters for a case with several pairs.
    for (const auto& [word, value] : GetParam().expected)
        EXPECT_EQ(o.*word, value);
}

// Bits of Case::boardFlags. The tests that run a whole machine set 0x20 in board record word 16
// for the same purpose.
constexpr uint32_t setupEngineFlag = 0x08;
constexpr uint32_t coprocessorFlag = 0x20;

// Most rows use chip type 2 with no flags, where the set-up engine is off, and change one input.
// The largest compression value, 0xFFFFFFFF, must be capped at 4 like 7 is; taken as a signed
// number it would be -1 and slip under the cap. PageFlipDisablesLod stores 0 for LOD management
// and still expects 1, because the page flip value overrules it. In BoardOptionBits, 0x1000 gives
// 1 and 0x400 gives 2, together 3, while 0x80 and 0x100 each fill a word of their own with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionReading,
    testing::Values(
        Case{"CompressionCappedAtFour",
             2,
             0,
             false,
             {{"OpenGL.TextureCompression", 7}},
             {},
             {{&O::textureCompression, 4}}},
        Case{"CompressionLargestValueCapped",
             2,
             0,
             false,
             {{"OpenGL.TextureCompression", 0xFFFFFFFFu}},
             {},
             {{&O::textureCompression, 4}}},
        Case{"CompressionBelowCapKept",
             2,
             0,
             false,
             {{"OpenGL.TextureCompression", 3}},
             {},
             {{&O::textureCompression, 3}}},
        Case{"CompressionAbsentIsZero", 2, 0, false, {}, {}, {{&O::textureCompression, 0}}},
        Case{"PerspectiveOneIsNicest",
             2,
             0,
             false,
             {{"OpenGL.PerspectiveCorrection", 1}},
             {},
             {{&O::perspectiveHintOverride, 0x1102}}},
        Case{"PerspectiveTwoIsFastest",
             2,
             0,
             false,
             {{"OpenGL.PerspectiveCorrection", 2}},
             {},
             {{&O::perspectiveHintOverride, 0x1101}}},
        Case{"PerspectiveThreeIsZero",
             2,
             0,
             false,
             {{"OpenGL.PerspectiveCorrection", 3}},
             {},
             {{&O::perspectiveHintOverride, 0}}},
        Case{"PerspectiveAbsentIsNicest",
             2,
             0,
             false,
             {},
             {},
             {{&O::perspectiveHintOverride, 0x1102}}},
        // The simulator switch: only the exact texts turn it on, any other text turns it off.
        Case{"SimulatorUpperCaseOn",
             2,
             0,
             false,
             {},
             {{"USE_TARVOS_SIM", "TRUE"}},
             {{&O::setupEngineSimulation, 1}, {&O::setupEngineInUse, 1}}},
        Case{"SimulatorLowerCaseOn",
             2,
             0,
             false,
             {},
             {{"USE_TARVOS_SIM", "true"}},
             {{&O::setupEngineSimulation, 1}, {&O::setupEngineInUse, 1}}},
        Case{"SetupEngineFromBoardFlag",
             2,
             setupEngineFlag,
             false,
             {},
             {},
             {{&O::setupEngineInUse, 1}, {&O::orbexPresent, 0}}},
        Case{"SetupEngineByChipType", 7, 0, false, {}, {}, {{&O::setupEngineInUse, 1}}},
        Case{"NoSetupEngineOnBareK3", 6, 0, false, {}, {}, {{&O::setupEngineInUse, 0}}},
        Case{"DisableVindoOnNewerCore",
             10,
             0,
             false,
             {{"OpenGL.DisableVindo", 1}},
             {},
             {{&O::setupEngineInUse, 0}}},
        Case{"CoprocessorBoard",
             2,
             coprocessorFlag,
             false,
             {},
             {},
             {{&O::orbexPresent, 1}, {&O::setupEngineInUse, 1}, {&O::v3DisableHostIn, 0}}},
        Case{"CoprocessorSwitchedOff",
             2,
             coprocessorFlag,
             false,
             {{"OpenGL.OrbexPresent", 0}},
             {},
             {{&O::orbexPresent, 0}, {&O::setupEngineInUse, 1}, {&O::v3DisableHostIn, 1}}},
        // Normalisation is read only while the set-up engine is in use; absent means on.
        Case{"NormaliseAbsentIsOn", 10, 0, false, {}, {}, {{&O::tarvosNormalise, 1}}},
        Case{"NormaliseOtherTextOff",
             10,
             0,
             false,
             {},
             {{"TARVOS_NORMALISE", "no"}},
             {{&O::tarvosNormalise, 0}}},
        Case{"BypassIgnoredOnWin9x",
             2,
             0,
             true,
             {{"V2EnableBypassPatch", 1}, {"V2EnableBypassDma", 1}},
             {},
             {{&O::v2EnableBypassPatch, 0}, {&O::v2EnableBypassDma, 0}}},
        Case{"BypassDefaultOnNt",
             2,
             0,
             false,
             {},
             {},
             {{&O::v2EnableBypassPatch, 1}, {&O::v2EnableBypassDma, 1}}},
        Case{"BypassReadOnNt",
             2,
             0,
             false,
             {{"V2EnableBypassDma", 0}},
             {},
             {{&O::v2EnableBypassPatch, 1}, {&O::v2EnableBypassDma, 0}}},
        Case{"PageFlipDisablesLod",
             2,
             0,
             false,
             {{"DoubleBuffer.DisablePageFlip", 1}, {"OpenGL.DisableLODManagement", 0}},
             {},
             {{&O::disablePageFlip, 1}, {&O::disableLODManagement, 1}}},
        Case{"CachePolicyOnlyOnNewerCore",
             2,
             0,
             false,
             {{"OpenGL.V3KXTextureCachePolicy", 5}},
             {},
             {{&O::v3kxTextureCachePolicy, 25}}},
        Case{"CachePolicyReadOnVestrane4",
             12,
             0,
             false,
             {{"OpenGL.V3KXTextureCachePolicy", 5}},
             {},
             {{&O::v3kxTextureCachePolicy, 5}}},
        Case{"MipMapsK2Name",
             2,
             0,
             false,
             {{"OpenGL.DisableMipMaps", 1}, {"OpenGL.K3DisableMipMaps", 0}},
             {},
             {{&O::disableMipMaps, 1}}},
        Case{"MipMapsK3Name",
             6,
             0,
             false,
             {{"OpenGL.DisableMipMaps", 1}, {"OpenGL.K3DisableMipMaps", 0}},
             {},
             {{&O::disableMipMaps, 0}}},
        Case{"MipMapsForcedOnValueChips", 4, 0, false, {}, {}, {{&O::disableMipMaps, 1}}},
        Case{"TextureBiasDefaultOnHostV3KX", 10, 0, false, {}, {}, {{&O::enableTextureBias, 1}}},
        Case{"TextureBiasOffWithCoprocessor",
             10,
             coprocessorFlag,
             false,
             {},
             {},
             {{&O::enableTextureBias, 0}}},
        Case{"TextureBiasValueReplaces",
             10,
             0,
             false,
             {{"OpenGL.EnableTextureBias", 0}},
             {},
             {{&O::enableTextureBias, 0}}},
        Case{"TextureBiasOffOnOtherChips", 12, 0, false, {}, {}, {{&O::enableTextureBias, 0}}},
        // A switch wins over its value; without it the value counts, zero when absent.
        Case{"HiQualitySwitchWins",
             2,
             0,
             false,
             {{"OpenGL.UseHiQualityTexture", 0}},
             {{"ZIRCA_HI_QUALITY_TEXTURE", "TRUE"}},
             {{&O::hiQualityTexture, 1}}},
        Case{"HiQualityValue",
             2,
             0,
             false,
             {{"OpenGL.UseHiQualityTexture", 5}},
             {{"ZIRCA_HI_QUALITY_TEXTURE", "yes"}},
             {{&O::hiQualityTexture, 5}}},
        Case{"FastClearSwitch",
             2,
             0,
             false,
             {},
             {{"ZIRCA_DONT_USE_FCP", "true"}},
             {{&O::fastClearOption, 1}}},
        Case{"StandardPipeSwitch",
             2,
             0,
             false,
             {},
             {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}},
             {{&O::useStandardGeometryPipe, 1}}},
        Case{"BoardOptionBits",
             2,
             0x1000 | 0x400 | 0x80 | 0x100,
             false,
             {},
             {},
             {{&O::boardOptionBits, 3}, {&O::boardOption80, 1}, {&O::boardOption100, 1}}},
        Case{"SupportSwitches",
             2,
             0,
             false,
             {{"OpenGL.SupportSoftimage351", 1}, {"OpenGL.SupportCatia", 2}},
             {},
             {{&O::supportSoftimage351, 1}, {&O::supportCatia, 2}, {&O::supportSoftimage, 0}}},
        Case{"BoundingVolumeValues",
             2,
             0,
             false,
             {{"OpenGL.BVPad", 32}, {"OpenGL.BVOC", 1}},
             {},
             {{&O::bvPad, 32}, {&O::bvOC, 1}, {&O::bvCompile, 1}, {&O::bvGranularity1, 4}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// These are the words before any source is read, and readings that find nothing rely on them: the
// cache policy of 25, for instance, is what CachePolicyOnlyOnNewerCore still finds after its
// reading.
TEST(OptionsAtLoad, HoldTheDefaultsAndZeroElsewhere)
{
    const DriverOptions o = option_rules::optionsAtLoad();
    EXPECT_EQ(o.bvCompile, 1u);
    EXPECT_EQ(o.bvPad, 16u);
    EXPECT_EQ(o.bvGranularity0, 16u);
    EXPECT_EQ(o.bvGranularity1, 4u);
    EXPECT_EQ(o.bvCull, 1u);
    EXPECT_EQ(o.bvFC, 1u);
    // The one bounding volume word in this list that starts at zero.
    EXPECT_EQ(o.bvOC, 0u);
    EXPECT_EQ(o.v3kxTextureCachePolicy, 25u);
    // Both bypass words start on, yet a reading on Windows 95/98 turns them off, as
    // BypassIgnoredOnWin9x shows.
    EXPECT_EQ(o.v2EnableBypassPatch, 1u);
    EXPECT_EQ(o.v2EnableBypassDma, 1u);
    EXPECT_EQ(o.orbexPresent, 0u);
    EXPECT_EQ(o.disableHW, 0u);
    EXPECT_EQ(o.textureCompression, 0u);
}

// A value read at one creation stays for the next one unless its rule says otherwise.
TEST(OptionsAcrossReadings, KeptWordsKeepAndZeroWordsClear)
{
    // Puts something other than the load value in each word that is checked below, so that a kept
    // word can be told from one that was reset.
    Case first{"",
               2,
               0x1000,
               false,
               {{"OpenGL.BVPad", 7}, {"OpenGL.SaveFrame", 1}, {"OpenGL.DisableHW", 1}},
               {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}, {"USE_TARVOS_SIM", "TRUE"}},
               {}};
    // Same chip type, but no flags, values or variables: whatever is still set after this reading
    // was carried over.
    Case second{"", 2, 0, false, {}, {}, {}};
    // The inner reading runs first, and its words are the start of the outer one.
    const DriverOptions o = readOnce(second, readOnce(first));
    // 7 and not the 16 from load: a missing value leaves this word as it was.
    EXPECT_EQ(o.bvPad, 7u);
    EXPECT_EQ(o.disableHW, 1u);
    // The contrast to bvPad and disableHW: for this word a missing value means zero, so frame
    // dumps stop unless the value is there at the next creation as well.
    EXPECT_EQ(o.saveFrame, 0u);
    EXPECT_EQ(o.useStandardGeometryPipe, 1u);
    EXPECT_EQ(o.setupEngineSimulation, 1u);  // an absent switch leaves it
    // Chip type 2 without the engine flag would give 0 here, so the 1 comes from the simulation
    // word that was kept.
    EXPECT_EQ(o.setupEngineInUse, 1u);
    EXPECT_EQ(o.boardOptionBits, 1u);  // never cleared
}

// Texts other than the two accepted ones turn a three-way switch off; on "True" a board without
// the engine flag does not use the set-up engine.
TEST(OptionsAcrossReadings, SimulatorSwitchWithOtherTextTurnsOff)
{
    DriverOptions start = option_rules::optionsAtLoad();
    // Stands for an earlier creation that found the switch on; starting from 0, the test could not
    // show that the text turns it off.
    start.setupEngineSimulation = 1;
    const DriverOptions o =
        readOnce({"", 2, 0, false, {}, {{"USE_TARVOS_SIM", "True"}}, {}}, start);
    EXPECT_EQ(o.setupEngineSimulation, 0u);
    // The word follows the simulation word back to 0 within the same reading, since neither the
    // chip type nor a flag asks for the engine.
    EXPECT_EQ(o.setupEngineInUse, 0u);
}

TEST(OptionsAcrossReadings, NormaliseIsNotReadWithoutTheSetupEngine)
{
    DriverOptions start = option_rules::optionsAtLoad();
    // Must be 1 at the start: the text "no" would make it 0 if it were read, as
    // NormaliseOtherTextOff shows on chip type 10.
    start.tarvosNormalise = 1;
    const DriverOptions o =
        readOnce({"", 2, 0, false, {}, {{"TARVOS_NORMALISE", "no"}}, {}}, start);
    // Checks the condition the test rests on; with the engine in use the next line would expect
    // something else.
    EXPECT_EQ(o.setupEngineInUse, 0u);
    EXPECT_EQ(o.tarvosNormalise, 1u);
}

TEST(OptionsAcrossReadings, ChipTypeOneLeavesMipMapsAsTheyWere)
{
    // Both names are stored as 0, so whichever of them the rule might read for this chip type, the
    // word would drop to 0.
    Case k1{"", 1, 0, false, {{"OpenGL.DisableMipMaps", 0}, {"OpenGL.K3DisableMipMaps", 0}},
            {}, {}};
    DriverOptions start = option_rules::optionsAtLoad();
    // The opposite of both stored values, which makes an untouched word visible.
    start.disableMipMaps = 1;
    EXPECT_EQ(readOnce(k1, start).disableMipMaps, 1u);
}

// Arguments are the width, 16 or 32, and the board option word. With the option on, the results
// fit rounding up to a multiple of 128 for 16 and of 64 for 32.
TEST(AlignedFrameBufferWidth, RoundsOnlyWithBoardOption80)
{
    // 1000 cannot tell the two steps apart, because 1024 is a multiple of both 128 and 64.
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1000, 16, 1), 1024u);
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1000, 32, 1), 1024u);
    // 1090 lies just above 1088, which is 17 * 64, so it goes up to 18 * 64 = 1152. That is also 9
    // * 128, hence the same result for 16 on the next line.
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1090, 32, 1), 1152u);
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1090, 16, 1), 1152u);
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1100, 16, 1), 1152u);
    // Here the steps part: 1160 is above 1152, so 16 gives 10 * 128 = 1280, while 32 stops at 19 *
    // 64 = 1216.
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1160, 16, 1), 1280u);
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1160, 32, 1), 1216u);
    // With the option word 0 the width comes back unchanged, though it is a multiple of neither
    // step.
    EXPECT_EQ(option_rules::alignedFrameBufferWidth(1160, 16, 0), 1160u);
}

}  // namespace

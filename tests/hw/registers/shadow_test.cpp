// The register shadow: its set-up per chip family, the derivation from the GL state and the
// words of the upload.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/options.h"
#include "gl/enums.h"
#include "hw/register_shadow.h"
#include "machine.h"

namespace {

using S = RegisterShadow;

TEST(WidthSplit, ThreeTermsReachTheWidth)
{
    struct Case {
        uint32_t width, a, b, c;
    };
    // Codes are log2(term) - 4: 32 -> 1, 128 -> 3, 256 -> 4, 512 -> 5.
    const Case cases[] = {{640, 4, 4, 3}, {800, 5, 4, 1}, {1024, 5, 4, 4}, {1280, 5, 5, 4},
                          {0, 0, 0, 0},   {32, 1, 0, 0},  {33, 1, 1, 0}};
    for (const Case& c : cases) {
        const WidthTerms t = __ZIRCASplitWidth3(c.width);
        EXPECT_EQ(t.code[0], c.a) << c.width;
        EXPECT_EQ(t.code[1], c.b) << c.width;
        EXPECT_EQ(t.code[2], c.c) << c.width;
    }
}

TEST(WidthSplit, FourTermsMatchTheRoundedWidthExactly)
{
    struct Case {
        uint32_t width, a, b, c, d;
    };
    const Case cases[] = {
        {640, 4, 0, 3, 4},
        {1024, 4, 4, 4, 4},
        {1152, 5, 0, 3, 5},
        {1600, 5, 2, 5, 5},
        {620, 4, 0, 3, 4},  // rounded up to 640 first
        // 992 (31 x 32) has no four-term split; it takes 1024, the next width that has one.
        {992, 4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        const WidthTerms t = __ZIRCASplitWidth4(c.width);
        EXPECT_EQ(t.code[0], c.a) << c.width;
        EXPECT_EQ(t.code[1], c.b) << c.width;
        EXPECT_EQ(t.code[2], c.c) << c.width;
        EXPECT_EQ(t.code[3], c.d) << c.width;
    }
}

// One expectation on a shadow word after the first make-current.
struct WordCase {
    const char* name;
    int32_t chip;
    PixelFormatChoice format;
    uint32_t S::*word;
    uint32_t mask;
    uint32_t expected;
};

PixelFormatChoice depth16() { return {.depthBits = 16, .stencilBits = 0, .stencilShift = 16}; }
PixelFormatChoice single() { return {.doubleBuffered = false}; }
PixelFormatChoice rgb565() { return {.red = 5, .green = 6, .blue = 5, .colorBits = 16}; }
PixelFormatChoice rgb332() { return {.red = 3, .green = 3, .blue = 2, .colorBits = 8}; }

const WordCase wordCases[] = {
    // Depth width codes: word 76 bits 0-1 and word 63 bits 7-8, 11-14.
    {"K2 16-bit depth layout", ChipK2, depth16(), &S::depthStencilLayout, 0x3, 0},
    {"K2 16-bit depth mode", ChipK2, depth16(), &S::depthMode, 0x7980, (1u << 12) | (1u << 13)},
    {"K2 24-bit depth layout", ChipK2, {}, &S::depthStencilLayout, 0x3, 1},
    {"K2 24-bit depth mode", ChipK2, {}, &S::depthMode, 0x7980, (1u << 7) | (1u << 14)},
    {"Vestrane 16-bit depth layout", ChipVestrane, depth16(), &S::depthStencilLayout, 0xf, 0},
    {"Vestrane 24-bit with stencil", ChipVestrane, {}, &S::depthStencilLayout, 0xf, 0xf},
    // The GL defaults: depth LESS (1), writes on, test off; the newer core's bits 9 and 10.
    {"depth function and mask", ChipK3, {}, &S::depthMode, 0x7f, (1u << 4) | 2u},
    {"newer core depth mode", ChipV3KX, {}, &S::depthMode, 0x67f, (1u << 9) | (1u << 4) | 2u},
    // General mode: bits 18 and 26, bit 5 without the set-up engine.
    {"general mode", ChipK1, {}, &S::generalMode, 0xffffffff, (1u << 18) | (1u << 26) | (1u << 5)},
    // Write-mask registers: bits 0, 4, 24-27 and 13 (double) or 12 (single).
    {"buffer enables double", ChipK2, {}, &S::bufferEnables, 0xffffffff, 0x0f002011},
    {"buffer enables single", ChipK2, single(), &S::bufferEnables, 0xffffffff, 0x0f001011},
    // Colour format: the newer core's code 3 for 5-6-5, bit 10, dither from the GL default, bit 0.
    {"newer 565 format", ChipV3KX, rgb565(), &S::colorFormat, 0xffffffff,
     (3u << 2) | (1u << 10) | 3u},
    // The older 5-6-5 code 1 with bit 16; 3-3-2 clears bit 10.
    {"older 565 format", ChipK2, rgb565(), &S::colorFormat, 0xffffffff,
     (1u << 16) | (1u << 2) | (1u << 10) | 3u},
    {"older 332 format", ChipK2, rgb332(), &S::colorFormat, 0xffffffff, (5u << 2) | 3u},
    // The 1024-pixel framebuffer as three partial widths (codes 5, 4, 4), bit 16 set.
    {"width products",
     ChipK2,
     {},
     &S::widthProducts,
     0xffffffff,
     5u | (4u << 3) | (4u << 6) | (1u << 16)},
    {"read width copy",
     ChipK2,
     {},
     &S::readWidth,
     0x1ff | (1u << 18),
     5u | (4u << 3) | (4u << 6) | (1u << 18)},
    // The texture cache policy default 25: bits 0 and 6, and 24 in bits 1-5 and 7-11.
    {"cache policy",
     ChipV3KX,
     {},
     &S::textureCachePolicy,
     0xffffffff,
     1u | (1u << 6) | (24u << 1) | (24u << 7)},
    {"newer block defaults", ChipK5, {}, &S::v3kxPerspectiveTexture, 0xffffffff, 0x16002a},
    {"texture select", ChipK5, {}, &S::textureSelect, 0xffffffff, 7},
    {"newer read layout", ChipV3KX, {}, &S::opaque1715, 0xffffffff, 0x303},
    // Set-up engine mode: family bits, depth code, bits 10, 13, 19, and 11 without Catia support.
    {"setup mode type 4",
     ChipVestrane,
     {},
     &S::setupEngineMode,
     0xffffffff,
     2u | (2u << 2) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 19)},
    {"setup mode type 12", ChipVestrane4, depth16(), &S::setupEngineExtra747, 0xffffffff, 0x101c3},
    // Flat or smooth: smooth is 3.
    {"shading", ChipK2, {}, &S::shading, 0x3, 3},
    // Window words.
    {"clip extent", ChipK1, {}, &S::clipExtent, 0xffffffff, 0x7ff07ff},
    {"clear control", ChipK1, {}, &S::clearControl, 0xffffffff, 1u << 2},
    // Stencil mode: function ALWAYS (7), stencil width code on the newer core.
    {"stencil mode newer", ChipV3KX, {}, &S::stencilMode, 0x7ffff, (7u << 10) | (8u << 15)},
    {"stencil data", ChipK2, {}, &S::stencilData, 0xffffffff, (0xffu << 8) | (0xffu << 16)},
    // The alpha map words of types 4 and 7.
    {"alpha map high", ChipVestrane2, {}, &S::alphaRangeHigh, 0xffffffff, 0xffffff},
    {"alpha map 206", ChipVestrane2, {}, &S::opaque206, 0xffffffff, 0x2000a},
    {"raster mode", ChipK3, {}, &S::rasterMode0, 0xffffffff, 0x155ca00},
};

TEST(ShadowSetUp, WordsPerChipFamily)
{
    for (const WordCase& c : wordCases) {
        RegisterMachine m(c.chip, c.format);
        m.makeCurrentFirstTime();
        EXPECT_EQ(m.shadow().*c.word & c.mask, c.expected) << c.name;
    }
}

TEST(ShadowSetUp, BoardFlag10AndOptionsReachTheGeneralModeWord)
{
    RegisterMachine m(ChipK5);
    m.board().boardFlags = 0x10;
    m.ctx()->config.boardRegisterBits = 5;
    driverOptions.forceSuspendReads = 1;
    driverOptions.setupEngineInUse = 1;
    m.makeCurrentFirstTime();
    EXPECT_EQ(m.shadow().generalMode,
              (1u << 17) | (5u << 20) | (1u << 18) | (1u << 26) | (1u << 27));
    EXPECT_EQ(m.shadow().readControl & 1u, 0u);
    EXPECT_EQ(m.lastValue(31), m.shadow().readControl);
}

TEST(ShadowSetUp, NewerCoreSendsItsInitialRegisterList)
{
    RegisterMachine m(ChipVestrane4);
    __ZIRCAInitRegisterShadow(m.ctx());
    const std::vector<RegisterWrite> w = m.writes();
    ASSERT_EQ(w.size(), 2u + 3u + 3u + 32u);
    EXPECT_EQ(w[0].tag, 1524u);
    EXPECT_EQ(w[1].tag, 1525u);
    EXPECT_EQ(w[2].tag, 656u);
    EXPECT_EQ(w[5].tag, 1779u);
    EXPECT_EQ(w[5].value, 0x2a0u);
    EXPECT_EQ(w[7].tag, 1780u);
    EXPECT_EQ(w[7].value, 0x10000u);
    const uint32_t list[17] = {560, 561, 562, 512, 513, 514, 565, 566, 567,
                               568, 574, 253, 569, 570, 571, 572, 573};
    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(w[8 + i].tag, 1792u + i);
        EXPECT_EQ(w[8 + i].value, i < 17 ? list[i] : 0u);
    }
}

// The upload's register order, by family, after the blend register.
std::vector<uint32_t> uploadTags(int32_t chip, bool setupEngine = false)
{
    RegisterMachine m(chip);
    driverOptions.setupEngineInUse = setupEngine;
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    __ZIRCADeriveRegisters(m.ctx());
    m.forget();
    __ZIRCAUploadRegisterShadow(m.ctx());
    std::vector<uint32_t> tags = m.tags();
    // The derivation sends the polygon stipple; the upload sends none.
    return tags;
}

const std::vector<uint32_t> olderCommon = {384, 385, 386, 387, 339, 343, 261, 259, 257, 336, 281,
                                           280, 308, 309, 316, 306, 307, 305, 273, 272, 274, 256,
                                           211, 212, 210, 253, 252, 52,  54,  53,  20};

TEST(ShadowUpload, TypeOneSendsOnlyBlendAndTheCommonBlock)
{
    std::vector<uint32_t> expected{258};
    expected.insert(expected.end(), olderCommon.begin(), olderCommon.end());
    expected.push_back(304);
    EXPECT_EQ(uploadTags(ChipK1), expected);
}

TEST(ShadowUpload, EachFamilyAddsItsOwnGroup)
{
    std::vector<uint32_t> k3{258, 264, 144, 145, 112, 24, 156};
    k3.insert(k3.end(), olderCommon.begin(), olderCommon.end());
    k3.push_back(304);
    EXPECT_EQ(uploadTags(ChipK3), k3);

    std::vector<uint32_t> v2{258, 480, 206, 177, 178, 112, 13, 152};
    v2.insert(v2.end(), olderCommon.begin(), olderCommon.end());
    v2.push_back(608);
    v2.push_back(304);
    EXPECT_EQ(uploadTags(ChipVestrane2, true), v2);

    std::vector<uint32_t> v4{1524, 1525, 264,  24,   1647, 112,  122,  138,  139, 1639, 1640, 137,
                             1641, 1642, 1664, 1665, 1670, 176,  1669, 1557, 156, 149,  159,  1632,
                             1633, 1635, 1634, 1636, 1637, 1638, 208,  209,  384, 385,  386,  387,
                             339,  343,  261,  259,  257,  1504, 1500, 281,  280, 308,  309,  316,
                             306,  307,  305,  273,  1700, 1696, 1715, 256,  211, 212,  210,  253,
                             252,  52,   54,   53,   20,   608,  304,  618,  747};
    EXPECT_EQ(uploadTags(ChipVestrane4, true), v4);
}

TEST(ShadowUpload, ValuesAreTheShadowWords)
{
    RegisterMachine m(ChipV3KX);
    m.makeCurrentFirstTime();
    EXPECT_EQ(m.lastValue(1647), 32u);
    EXPECT_EQ(m.lastValue(1670), m.shadow().textureCachePolicy);
    EXPECT_EQ(m.lastValue(281), m.shadow().v3kxDepthStencilLayout);
    EXPECT_EQ(m.lastValue(273), m.shadow().v3kxReadLayout);
    EXPECT_EQ(m.lastValue(308), m.shadow().depthMode);
    EXPECT_EQ(m.lastValue(259), m.shadow().colorFormat);
}

TEST(ShadowUpload, DirectRegisterAccessSendsBlendBeforeAnyWord)
{
    RegisterMachine m(ChipK2);
    m.ctx()->life.registerAccessMode = 4;
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    __ZIRCADeriveRegisters(m.ctx());
    m.forget();
    __ZIRCAUploadRegisterShadow(m.ctx());
    ASSERT_FALSE(m.calls().empty());
    EXPECT_EQ(m.calls()[0].what, "registerDirect");
    EXPECT_EQ(m.calls()[0].streamPosition, 0u);
    EXPECT_EQ(m.calls()[0].args, std::vector<uint32_t>{m.shadow().blendMode});
    const std::vector<uint32_t> tags = m.tags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 258u), 0);
}

TEST(ShadowDerivation, FollowsTheGLState)
{
    RegisterMachine m(ChipK2, {.alpha = 8});
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    auto& st = m.ctx()->state;
    st.enables.depthTest = 1;
    st.depthFunc = GL_GEQUAL;
    st.enables.alphaTest = 1;
    st.alphaFunc = GL_GREATER;
    st.alphaRef = 0.5f;
    st.enables.blend = 1;
    st.blendSrcFactor = GL_SRC_ALPHA;
    st.blendDstFactor = GL_ONE_MINUS_SRC_ALPHA;
    st.enables.logicOp = 1;
    st.logicOpMode = GL_XOR;
    st.enables.fog = 1;
    st.enables.lineStipple = 1;
    st.lineStippleFactor = 3;
    st.lineStipplePattern = 0xf0f0;
    st.shadeModel = GL_FLAT;
    st.clearStencilValue = 0x5a;
    __ZIRCADeriveRegisters(m.ctx());
    const RegisterShadow& s = m.shadow();
    EXPECT_EQ(s.depthMode & 0x73, (6u << 4) | 3u);                 // GEQUAL, writes, test
    EXPECT_EQ(s.alphaTest & 0xfff, (127u << 4) | (4u << 1) | 1u);  // 0.5 x 255 truncated
    EXPECT_EQ(s.blendMode & 0xff, (5u << 5) | (4u << 1) | 1u);
    EXPECT_EQ(s.blendMode & (1u << 12), 0u);      // the format has alpha
    EXPECT_EQ(s.logicOp & 0x3f, (6u << 1) | 1u);  // XOR is 0x1506
    EXPECT_EQ(s.fogMode & 3u, 1u);
    EXPECT_EQ(s.lineStippleMode, 1u | (2u << 1) | (0xf0f0u << 10));
    EXPECT_EQ(s.shading & 3u, 0u);  // flat on type 2
    EXPECT_EQ(s.stencilClear & 0xff, 0x5au);
    EXPECT_EQ(s.stencilData >> 24, 0x5au);
    // The clear depth is taken unscaled here: 1.0 gives 1.
    EXPECT_EQ(s.depthClear, 1u);
    // The constant colour is the current colour packed: white.
    EXPECT_EQ(s.constantColor, 0xffffffffu);
}

TEST(ShadowDerivation, FlatShadingUsesTheColourUnitOnTheNewerCore)
{
    RegisterMachine m(ChipK5);
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    m.ctx()->state.shadeModel = GL_FLAT;
    __ZIRCADeriveRegisters(m.ctx());
    EXPECT_EQ(m.shadow().shading & 3u, 1u);
}

TEST(ShadowDerivation, SetupEngineModeWordFollowsTheEnablesOnType7)
{
    RegisterMachine m(ChipVestrane2);
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    auto& st = m.ctx()->state;
    st.enables.fog = 1;
    st.enables.cullFace = 1;
    st.enables.textureUnits[1].texturingOn = 1;
    st.shadeModel = GL_FLAT;
    // The mode word says nothing of texturing here: the enables decide.
    m.ctx()->pipe.modeWord = 0;
    __ZIRCADeriveRegisters(m.ctx());
    // Fog bit 4, cull bit 17 and unit 1 bit 26; flat (bit 6), no depth test (7), no unit 0 (5).
    EXPECT_EQ(m.shadow().setupEngineMode &
                  ((1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 17) | (1u << 26)),
              (1u << 4) | (1u << 17) | (1u << 26));
}

TEST(ShadowDerivation, PolygonStippleIsSentWithTheDerivation)
{
    RegisterMachine m(ChipK1);
    __ZIRCAInitRegisterShadow(m.ctx());
    m.fillGLDefaults();
    for (uint32_t i = 0; i < 32; ++i)
        m.ctx()->state.packedStipple[i] = 0x01010101u * i;
    m.forget();
    __ZIRCADeriveRegisters(m.ctx());
    const std::vector<uint32_t> words = m.words();
    ASSERT_EQ(words.size(), 33u);
    EXPECT_EQ(words[0], 0x1f4040u);
    EXPECT_EQ(words[32], 0x01010101u * 31);
}

}  // namespace

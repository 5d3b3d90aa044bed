// Context fields of the register shadow and the words derived from it.
//
// The chip's registers cannot be read back cheaply, so each context keeps the value it last sent
// to every register it uses. The words keep the order in which the pixel paths and the kernel
// side refer to them ("word 138"); the register that a word feeds is noted beside it. Words not
// named are unused. The meaning of the bits is in hw/registers.h.
#pragma once

#include <cstddef>
#include <cstdint>

struct RegisterShadow {
    uint32_t stippleRestart;  //   0  no register: the stipple restart bit
    uint32_t generalMode;     //   1  20
    uint32_t lineStipple32;   //   2  13 (types 4, 7)
    uint32_t unused3;
    uint32_t pixelSize;  //   4  24 (types 2, 6, 10, 12, 13)
    uint32_t unused5[2];
    uint32_t opaque48;  //   7  48
    uint32_t unused8[2];
    uint32_t polygonStippleMode;   //  10  52
    uint32_t lineStippleMode;      //  11  53
    uint32_t opaque54;             //  12  54
    uint32_t wideLineStippleMode;  //  13  55
    uint32_t unused14[12];
    uint32_t constantColor;           //  26  253
    uint32_t shading;                 //  27  252
    uint32_t rasterMode0;             //  28  144 (types 2, 6)
    uint32_t rasterMode1;             //  29  145 (types 2, 6)
    uint32_t levelAddress[12];        //  30  160 .. 171 (older chips, newer core unit 0)
    uint32_t vestraneTextureAddress;  //  42  176 (types 4, 7)
    uint32_t textureIndexMode;        //  43  207 (types 4, 7)
    uint32_t unused44[2];
    uint32_t textureApplication;  //  46  208 (older chips)
    uint32_t textureMode;         //  47  156 (type 6)
    uint32_t fogStart;            //  48  212
    uint32_t unused49[2];
    uint32_t fogColor;    //  51  211
    uint32_t fogMode;     //  52  210
    uint32_t alphaTest;   //  53  256
    uint32_t readLayout;  //  54  273 (older chips)
    uint32_t readWidth;   //  55  272 (older chips)
    uint32_t readExtra;   //  56  274 (older chips)
    uint32_t unused57;
    uint32_t writeMode;  //  58  304
    uint32_t unused59;
    uint32_t stencilData;   //  60  306
    uint32_t stencilMode;   //  61  305
    uint32_t stencilClear;  //  62  307
    uint32_t depthMode;     //  63  308
    uint32_t depthClear;    //  64  309
    uint32_t unused65[10];
    uint32_t depthClearCopy;      //  75  316
    uint32_t depthStencilLayout;  //  76  281 (older chips)
    uint32_t framebufferLayout;   //  77  280
    uint32_t widthProducts;       //  78  336 (older chips)
    uint32_t unused79;
    uint32_t opaque337;  //  80  337
    uint32_t unused81;
    uint32_t antialiasMode;    //  82  257
    uint32_t blendMode;        //  83  258 (older chips)
    uint32_t colorFormat;      //  84  259
    uint32_t logicOp;          //  85  261
    uint32_t writeMask;        //  86  no register: the colour or index write mask
    uint32_t kernelWriteMask;  //  87  no register: the mask handed to the kernel driver
    uint32_t opaque339;        //  88  339
    uint32_t bufferEnables;    //  89  343
    uint32_t fillWord;         //  90  345
    uint32_t windowControl;    //  91  384
    uint32_t clipExtent;       //  92  386
    uint32_t clipOrigin;       //  93  387
    uint32_t unused94[2];
    uint32_t clearControl;            //  96  385
    uint32_t opaqueWord97;            //  97  no register
    uint32_t v3kxReadLayout;          //  98  273 (newer core)
    uint32_t colorAddress;            //  99  1700
    uint32_t depthAddress;            // 100  1696
    uint32_t opaque1715;              // 101  1715
    uint32_t v3kxDepthStencilLayout;  // 102  281 (newer core)
    uint32_t readBufferSelect;        // 103  1504
    uint32_t localBufferControl;      // 104  1500
    uint32_t unused105;
    uint32_t colorBlend;  // 106  1524
    uint32_t alphaBlend;  // 107  1525
    uint32_t unused108;
    // The newer core's block, words 109 .. 156.
    uint32_t v3kxPerspectiveTexture;  // 109  112
    uint32_t opaque122;               // 110  122
    uint32_t opaque138;               // 111  138
    uint32_t opaque139;               // 112  139
    uint32_t textureStage1639;        // 113  1639
    uint32_t textureStage1640;        // 114  1640
    uint32_t opaque137;               // 115  137
    uint32_t opaque1641;              // 116  1641
    uint32_t opaque1642;              // 117  1642
    uint32_t textureMemory1664;       // 118  1664
    uint32_t textureMemory1665;       // 119  1665
    uint32_t textureCachePolicy;      // 120  1670
    // Newer core: unit 0's level width words of levels 1 .. 11; level 0's is word 135.
    uint32_t levelWidthWords0[11];  // 121  177 .. 187
    uint32_t unused132[3];
    uint32_t opaque176;         // 135  176 (newer core: unit 0's level 0 width word)
    uint32_t opaque1669;        // 136  1669
    uint32_t opaque1557;        // 137  1557
    uint32_t texturePageRange;  // 138  1646
    uint32_t unused139;
    uint32_t textureSelect;    // 140  1643
    uint32_t v3kxTextureMode;  // 141  156
    uint32_t opaque149;        // 142  149
    uint32_t opaque159;        // 143  159
    uint32_t unused144[4];
    uint32_t textureStage1632;        // 148  1632
    uint32_t textureStage1633;        // 149  1633
    uint32_t textureStage1635;        // 150  1635
    uint32_t textureStage1634;        // 151  1634
    uint32_t textureStage1636;        // 152  1636
    uint32_t textureStage1637;        // 153  1637
    uint32_t textureStage1638;        // 154  1638
    uint32_t v3kxTextureApplication;  // 155  208
    uint32_t opaque209;               // 156  209
    uint32_t vertexSize;              // 157  1779
    uint32_t vertexFormat;            // 158  1778
    uint32_t renderControl;           // 159  1780
    uint32_t readControl;             // 160  31 (type 13)
    uint32_t alphaTestEnableCopy;     // 161  264 (types 2, 6, 10, 12, 13)
    uint32_t perspectiveTexture;      // 162  112 (types 2, 6)
    uint32_t unit1LevelAddress[4];    // 163  172 .. 175 (newer core)
    uint32_t v3kxIndexMode;           // 167  1647
    uint32_t lodArea0;                // 168  616
    uint32_t lodArea1;                // 169  617
    uint32_t levelWidthWords1[4];     // 170  188 .. 191 (newer core, unit 1's)
    uint32_t unused174[2];
    uint32_t alphaRangeMode;       // 176  480 (types 4, 7)
    uint32_t alphaRangeHigh;       // 177  481
    uint32_t alphaRangeLow;        // 178  482
    uint32_t opaque206;            // 179  206
    uint32_t opaque177;            // 180  177
    uint32_t opaque178;            // 181  178
    uint32_t perspective;          // 182  112 (types 4, 7)
    uint32_t setupEngineMode;      // 183  608
    uint32_t setupEngineExtra618;  // 184  618 (types 10, 12)
    uint32_t setupEngineExtra747;  // 185  747 (type 12)
    uint32_t orbex[32];            // 186 .. 217: the geometry coprocessor's registers
};

// The pixel paths and the kernel side name some words by number; keep those where they are.
static_assert(offsetof(RegisterShadow, constantColor) == 26 * 4);
static_assert(offsetof(RegisterShadow, bufferEnables) == 89 * 4);
static_assert(offsetof(RegisterShadow, clearControl) == 96 * 4);
static_assert(offsetof(RegisterShadow, texturePageRange) == 138 * 4);
static_assert(offsetof(RegisterShadow, textureSelect) == 140 * 4);
static_assert(offsetof(RegisterShadow, opaque209) == 156 * 4);
static_assert(offsetof(RegisterShadow, setupEngineMode) == 183 * 4);
static_assert(offsetof(RegisterShadow, orbex) == 186 * 4);
static_assert(sizeof(RegisterShadow) == 218 * 4);

struct ShadowFields {
    RegisterShadow* registerShadow;  // allocated zero-filled with the context
    uint32_t previousClearWord;      // type 7: the colour word of the last colour clear
    uint8_t clearWordRemembered;     // type 7: previousClearWord holds a clear's word
    uint8_t wholeWindowClip;         // the kernel's clip rectangle is the whole window
};

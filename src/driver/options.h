// The driver's options: process-wide words read from the board's registry key, a few
// environment switches and the flags of the board record. They are read again at every context
// creation, so a value read for one context holds for all of them until the next creation.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Every word is unsigned 32-bit; the reader compares and stores them word by word.
struct DriverOptions {
    // Set-up engine, coprocessor and simulator.
    uint32_t v3DisableHostIn;
    uint32_t setupEngineSimulation;
    uint32_t setupEngineInUse;
    uint32_t orbexPresent;
    uint32_t tarvosNormalise;

    // Board options, only ever set.
    uint32_t boardOptionBits;  // bit 0 from board flag 0x1000, bit 1 from 0x400
    uint32_t boardOption80;
    uint32_t boardOption100;

    // Textures and lists.
    uint32_t disableListTextureSwitch;
    uint32_t v2EnableBypassPatch;
    uint32_t v2EnableBypassDma;
    uint32_t forceTrueColorTexturesTo16bit;
    uint32_t preserveTrueColorTextures;
    uint32_t v3kxEnableTexturePatch;
    uint32_t v3kxTextureCachePolicy;
    uint32_t textureCompression;  // halvings of each texture image, at most 4

    // Paths and quality.
    uint32_t useStandardGeometryPipe;
    uint32_t hiQualityTexture;
    uint32_t fastClearOption;  // non-zero removes the fast-clear field from the depth/stencil word
    uint32_t drawLineEndPoints;
    uint32_t enableDirectAccess;
    uint32_t disableMipMaps;
    uint32_t forceNearestFilter;
    uint32_t invertHVCFormat;
    uint32_t vindoNoDraw;
    uint32_t perspectiveHintOverride;  // a hint mode, or 0 for the GL default

    // Application support.
    uint32_t supportSoftimage;
    uint32_t supportSoftimage351;
    uint32_t supportProDesigner;
    uint32_t supportProEngineer;
    uint32_t supportUnigraphics;
    uint32_t supportCatia;
    uint32_t supportESPRi;

    // Debugging and tuning.
    uint32_t forceNestedDma;
    uint32_t disableTrianglePacket;
    uint32_t saveFrame;
    uint32_t forceSuspendReads;
    uint32_t disableLODManagement;
    uint32_t disablePageFlip;
    uint32_t showBBoxes;
    uint32_t disableAltCoreClock;
    uint32_t disableOrbexPrefetch;
    uint32_t enableTextureBias;

    // Bounding volumes of display lists.
    uint32_t bvCompile;
    uint32_t bvPad;
    uint32_t bvGranularity0;
    uint32_t bvGranularity1;
    uint32_t bvCull;
    uint32_t bvFC;
    uint32_t bvOC;

    // Read last.
    uint32_t disableHW;  // no command buffer is ever submitted
    uint32_t disable3DNow;
    uint32_t disableSSE;
    uint32_t disableModelSpaceLighting;

    // Read once, at start-up.
    uint32_t disableDmaFlushes;
};

extern DriverOptions driverOptions;

// Reads every option for a context being created and applies the board flags to it.
void __wglReadOptions(GLContextRecord* ctx);

// Opens the option key at start-up and reads the one value that is read only then.
void __wglOpenOptionKey();

// An environment switch is on only when its text is exactly "TRUE" or "true".
enum class EnvSwitch { Absent, Set, Other };
EnvSwitch __wglReadEnvSwitch(const char* variable);

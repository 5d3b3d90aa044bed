// The byte layouts that pass between the driver and the kernel display driver: the escape packet
// and its command numbers, the replies, the DMA shared header and run table, the escape trace
// block, and the procedure table of the Windows 95/98 sibling library. The simulated kernel
// includes this header, so it holds layouts and names only, no driver logic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"

struct KernelLinkBlock;

// The escape through which every command packet goes, and the one that names the registry key on
// Windows 95/98.
inline constexpr int kEscapeZircaCommand = 0x1100;
inline constexpr int kEscapeRegistryKeyName = 10006;

// Command numbers, word 0 of a packet. Names say what the driver uses them for; the ones nothing
// calls say only their number.
enum class EscapeCommand : uint32_t {
    SubmitBuffer = 0x64,  // 100: run the submitted sub-buffer
    ReadFramebufferSpan = 0x67,
    UpdateClipState = 0x68,
    SetClipRectangle = 0x69,
    FastClearRect = 0x6c,
    QueryBoardRecord = 0x6d,
    Opaque6E = 0x6e,
    BindDrawable = 0x6f,
    CreateContext = 0x70,
    DestroyContext = 0x71,
    AttachOwnSection = 0x72,
    WaitForIdle = 0x73,
    SubmitWriteMask = 0x74,
    SelectDrawBuffer = 0x75,
    WriteRegisterDirect = 0x76,
    CopyFramebufferRect = 0x77,
    KernelCopyPixels = 0x78,
    DescribeLayerPlane = 0x7a,
    SetLayerPaletteEntries = 0x7b,
    GetLayerPaletteEntries = 0x7c,
    RealizeLayerPalette = 0x7d,
    SwapLayerBuffers = 0x7e,
    CreateLayerContext = 0x7f,
    FastClear = 0x80,
    CreateTextureHandle = 0x82,
    Opaque83 = 0x83,
    LoadTextureLevelInline = 0x84,
    DeleteTextureHandle = 0x85,
    SelectTextureHandle = 0x86,
    DumpTextureMap = 0x87,
    Opaque88 = 0x88,
    SetTextureQuality = 0x8a,
    LoadTextureColors = 0x8b,
    SubmitPairedBuffer = 0x8c,  // 140: a sub-buffer of run kind 777
    LoadTextureLevelInlineChecked = 0x8d,
    SubmitBufferWithTexture = 0x8e,  // 142
    SubmitPairedBufferWithTexture = 0x8f,
    LoadTextureLevel = 0x90,
    LoadTextureSubImage = 0x92,
    ReadFramebufferRect = 0x95,
    MapDmaBuffer = 0x97,
    UnmapDmaBuffer = 0x98,
    AddSwapHintRect = 0xa1,
    BindDrawableWithCode = 0xa2,
    NewBufferRegion = 0xa3,
    DeleteBufferRegion = 0xa4,
    ReadBufferRegion = 0xa5,
    DrawBufferRegion = 0xa6,
    SubmitRegister304 = 0xa7,
    OpaqueA8 = 0xa8,
    FastClearWindow = 0xa9,
    BlitService = 0xaa,
    TexturePageService = 0xab,
    OrbexSegmentService = 0xac,
    QueryBackBufferValid = 0xad,
    OrbexSubmitSelect = 0x12c,    // 300
    OrbexSubmitFeedback = 0x12d,  // 301
    OrbexRequestStateReadback = 0x12e,
    LockBuffer = 0x12f,
    UnlockBuffer = 0x130,
    SetCoreClock = 0x131,
    DisableOrbex = 0x132,
};

// The escape packet: six header words, then the command's arguments. Words 2 to 4 carry nothing;
// word 5 is the kernel context handle (or what the command puts there instead). The size handed
// to the escape is 24 bytes plus 4 per argument word; the longest fixed packet has 31 words.
inline constexpr uint32_t kEscapeHeaderWords = 6;
inline constexpr uint32_t kEscapeMaxArgumentWords = 25;

struct EscapePacket {
    uint32_t command;    // an EscapeCommand
    uint32_t onContext;  // 1 for commands on a context, else 0
    uint32_t unused[3];
    uint32_t handle;  // kernelContextHandle, or the command's own word 5
    uint32_t args[kEscapeMaxArgumentWords];
};
static_assert(sizeof(EscapePacket) == 124);
static_assert(offsetof(EscapePacket, handle) == 20);
static_assert(offsetof(EscapePacket, args) == 24);

inline constexpr uint32_t escapePacketBytes(uint32_t argumentWords)
{
    return 4 * (kEscapeHeaderWords + argumentWords);
}

// The board query alone sends words 0 to 4; its reply is the 144-byte board record.
inline constexpr uint32_t kBoardQueryPacketBytes = 20;
inline constexpr uint32_t kBoardRecordBytes = 144;

// Attach (CreateContext, CreateLayerContext): the reply lands on the link block's fields from
// kernelContextHandle on, in this order.
struct AttachReply {
    uint32_t kernelContextHandle;
    uint32_t kernelRegisterAccess;
    uint32_t dmaKind;  // 50 or 51
    uint32_t dmaSize;  // bytes, header included
    uint32_t dmaMapArgument;
    uint32_t dmaKernelSubBuffers;
};
static_assert(sizeof(AttachReply) == 24);

struct BindReply {
    uint32_t word[2];
};  // BindDrawable: discarded
struct BindWithCodeReply {
    uint32_t word[3];
};  // word 1 is the drawable code
static_assert(sizeof(BindReply) == 8 && sizeof(BindWithCodeReply) == 12);

// MapDmaBuffer reply: word 0 is the mapped address as an address word (platform/address_word.h).
struct MapReply {
    uint32_t mappedAddress;
    uint32_t unused;
};
static_assert(sizeof(MapReply) == 8);

// Layer-plane description reply, and the slot-35 packet head before its palette entries.
inline constexpr uint32_t kLayerPlaneDescriptorBytes = 32;
inline constexpr uint32_t kSetLayerPaletteHeadBytes = 32;  // words 0..7, entries from word 8

// Coprocessor selection and feedback submit reply.
struct OrbexSubmitReply {
    uint32_t wordsReturned;
    uint32_t bufferFull;
};
static_assert(sizeof(OrbexSubmitReply) == 8);

// LockBuffer reply.
struct LockBufferReply {
    uint32_t deviceAddress;
    uint32_t lockedLength;
};
static_assert(sizeof(LockBufferReply) == 8);

// Caller-built packets of fixed size, and their reply sizes.
inline constexpr uint32_t kTextureCommand88Bytes = 124;
inline constexpr uint32_t kBlitServiceBytes = 64;
inline constexpr uint32_t kBlitServiceReplyBytes = 4;
inline constexpr uint32_t kTexturePageServiceBytes = 52;
inline constexpr uint32_t kTexturePageServiceReplyBytes = 20;
inline constexpr uint32_t kSegmentServiceBytes = 44;
inline constexpr uint32_t kSegmentServiceReplyBytes = 16;
inline constexpr uint32_t kDumpTextureMapReplyBytes = 584;

// Request codes in word 6 of the caller-built service packets.
enum class TexturePageRequest : uint32_t {
    Map = 1,
    Unmap = 2,
    Resize = 5,
    Query = 8,
    Lock = 10,
    Unlock = 11,
};
enum class SegmentRequest : uint32_t {
    Register = 1,
    Release = 2,
    Fetch = 7,
    Commit = 8,
};

// The ten download words of a texture level, in the order the level load sends them (words 10 to
// 19 of the level packets).
struct TextureLevelDownloadWords {
    uint32_t widthWithBorder;
    uint32_t heightWithBorder;
    uint32_t innerWidth;
    uint32_t innerHeight;
    uint32_t floatWidth;  // the float's bits
    uint32_t floatHeight;
    uint32_t log2Width;
    uint32_t log2Height;
    uint32_t border;
    uint32_t components;
};
static_assert(sizeof(TextureLevelDownloadWords) == 40);

// LoadTextureLevel (0x90): 84 bytes.
struct LoadTextureLevelPacket {
    uint32_t command, onContext, unused[3], handle;
    uint32_t a, b, c, d;                 // words 6 to 9
    TextureLevelDownloadWords download;  // words 10 to 19
    uint32_t e;                          // word 20
};
static_assert(sizeof(LoadTextureLevelPacket) == 84);

// The inline level loads (0x84, 0x8d) have the same head and the data words from word 21 on.
inline constexpr uint32_t kInlineLevelHeadBytes = 84;

// LoadTextureSubImage (0x92): 120 bytes; words after the register 272 shadow stay 0.
struct LoadSubImagePacket {
    uint32_t command, onContext, unused[3], handle;
    uint32_t memoryHandle;  // word 6
    uint32_t components;
    uint32_t dimension;
    uint32_t topLevel;
    uint32_t levelNumber;
    uint32_t x, y, width, height;
    uint32_t mipmapComplete;
    uint32_t zero;
    uint32_t texelBuffer;  // an address word; word 17
    uint32_t log2Width;    // word 18
    uint32_t log2Height;
    uint32_t register272;  // word 20
    uint32_t rest[9];
};
static_assert(sizeof(LoadSubImagePacket) == 120);
static_assert(offsetof(LoadSubImagePacket, texelBuffer) == 17 * 4);

// The DMA memory: this header, then the run table of 16-bit run lengths, then the sub-buffers.
struct DmaSharedHeader {
    uint32_t opaque0;          // 3, written at carving
    uint32_t runCount;         // runs of the submitted sub-buffer (0 when unsegmented)
    uint32_t runKind;          // its first run's kind (0 when unsegmented)
    uint32_t opaque3;          // 8, written at carving
    uint32_t wordCount;        // command words of the submitted sub-buffer
    uint32_t subBufferOffset;  // its offset from the start of the memory, in words
    uint32_t unused6;
    uint32_t queueDepth;  // written by the kernel: sub-buffers still waiting
};
static_assert(sizeof(DmaSharedHeader) == 32);

inline constexpr uint32_t kDmaHeaderBytes = 32;
inline constexpr uint16_t kRunKindState = 888;   // register words
inline constexpr uint16_t kRunKindData = 999;    // vertex data
inline constexpr uint16_t kRunKindPaired = 777;  // pairs of entries: register words, kernel block

// The DMA device, opened by name and driven with two control codes (8-byte inputs).
inline constexpr const char kDmaDeviceName[] = "\\\\.\\ZircaDMA";
inline constexpr uint32_t kDmaControlMap = 0xDA512000u;    // in: 0, map argument; out: address
inline constexpr uint32_t kDmaControlUnmap = 0xDA512004u;  // in: address, map argument
struct DmaDeviceRequest {
    uint32_t word0;
    uint32_t mapArgument;
};
static_assert(sizeof(DmaDeviceRequest) == 8);

// The escape trace: a block of shared memory and two semaphores that an outside reader creates.
inline constexpr const char kTraceMappingName[] = "ZTraceShm";
inline constexpr const char kTraceReaderReadyName[] = "ZTraceSemP";
inline constexpr const char kTraceRecordDoneName[] = "ZTraceSemC";
inline constexpr uint32_t kTracePacketBytes = 4080;
inline constexpr uint32_t kTraceDmaWords = 16384;

struct EscapeTraceBlock {
    uint32_t capture;  // reader: non-zero asks for records
    uint32_t sequence;
    uint32_t ticks;                     // milliseconds the call took
    uint32_t dmaWordCount;              // words copied below, sub-buffer submits only
    uint8_t packet[kTracePacketBytes];  // the packet's command is at byte 16; -1 ends the trace
    uint32_t dmaWords[kTraceDmaWords];
};
static_assert(sizeof(EscapeTraceBlock) == 0x11000);
static_assert(offsetof(EscapeTraceBlock, packet) == 16);
static_assert(offsetof(EscapeTraceBlock, dmaWords) == 4096);

// The Windows 95/98 sibling library: its name, its two exports, and the table "wglZIRCA". Every
// entry takes the device context first and uses the Windows calling convention. The version entry
// must answer exactly kSiblingVersion.
inline constexpr const char kSiblingLibraryName[] = "V3K4OGLX.DLL";
inline constexpr const char kSiblingTableName[] = "wglZIRCA";
inline constexpr const char kSiblingReInitName[] = "ExtReInitialiseExtension";
inline constexpr uint32_t kSiblingVersion = 0x00010000u;
inline constexpr uint32_t kSiblingTableEntries = 38;

using SiblingReInitProc = int(STDCALL*)(void* process, uint32_t flag);
using SiblingDescribePixelFormat = int(STDCALL*)(void* dc, int format, uint32_t bytes, void* out);
using SiblingSetPixelFormat = int(STDCALL*)(void* dc, int format);
using SiblingSwapBuffers = int(STDCALL*)(void* dc);
using SiblingVersion = uint32_t(STDCALL*)();
using SiblingPacket = int(STDCALL*)(void* dc, const void* packet);
using SiblingPacketReply = int(STDCALL*)(void* dc, const void* packet, void* reply);
using SiblingSizedPacket = int(STDCALL*)(void* dc, uint32_t bytes, const void* packet);
using SiblingSizedPacketReply = int(STDCALL*)(void* dc, uint32_t bytes, const void* packet,
                                              void* reply);
// Attach: the entry writes the attach reply and the mapped DMA memory into the link block.
using SiblingAttach = int(STDCALL*)(void* dc, const void* packet, KernelLinkBlock* link);
// Submit: the sub-buffer is the one the DMA shared header names.
using SiblingSubmit = int(STDCALL*)(void* dc, KernelLinkBlock* link);
using SiblingSubmitWithTexture = int(STDCALL*)(void* dc, KernelLinkBlock* link, const void* packet);
using SiblingBoardQuery = int(STDCALL*)(void* dc, void* boardRecord);

struct SiblingTable {
    SiblingDescribePixelFormat describePixelFormat;         // 0
    SiblingSetPixelFormat setPixelFormat;                   // 1
    SiblingSwapBuffers swapBuffers;                         // 2
    SiblingVersion version;                                 // 3
    SiblingAttach createKernelContext;                      // 4: packet 0x70
    void* unused5;                                          // 5
    SiblingPacket destroyKernelContext;                     // 6: 0x71
    SiblingPacketReply bindDrawable;                        // 7: 0x6f, 8-byte reply
    SiblingPacketReply bindDrawableWithCode;                // 8: 0xa2, 12-byte reply
    SiblingPacket kernelCommand6E;                          // 9
    SiblingSubmit sendDMABuffer;                            // 10
    SiblingBoardQuery queryBoardRecord;                     // 11
    SiblingPacket fastClear;                                // 12: 0x80
    SiblingPacket fastClearRect;                            // 13: 0x6c
    SiblingPacket submitAndSync;                            // 14: 0x74
    SiblingPacket setClipRectangle;                         // 15: 0x69
    SiblingPacket readFramebufferSpan;                      // 16: 0x67
    void* unused17;                                         // 17
    SiblingPacket selectDrawBuffer;                         // 18: 0x75
    SiblingPacket updateClipState;                          // 19: 0x68
    SiblingPacket waitForIdle;                              // 20: 0x73
    SiblingPacket createTextureHandle;                      // 21: 0x82
    SiblingPacket setTextureQuality;                        // 22: 0x8a
    SiblingPacket deleteTextureHandle;                      // 23: 0x85
    SiblingPacket selectTextureHandle;                      // 24: 0x86
    SiblingPacket textureCommand83;                         // 25: 0x83
    SiblingPacket loadTextureColors;                        // 26: 0x8b
    SiblingSizedPacket loadTextureLevelInline;              // 27: 0x84
    SiblingSizedPacketReply loadTextureLevelInlineChecked;  // 28: 0x8d
    SiblingPacket kernelCopyPixels;                         // 29: 0x78
    SiblingPacket copyFramebufferRect;                      // 30: 0x77
    SiblingSizedPacketReply loadTextureLevel;               // 31: 0x90
    SiblingSizedPacket loadTextureSubImage;                 // 32: 0x92
    SiblingSubmitWithTexture sendDMABufferWithTexture;      // 33
    SiblingPacket addSwapHintRect;                          // 34: 0xa1
    SiblingPacketReply texturePageService;                  // 35: 0xab
    SiblingPacket readFramebufferRect;                      // 36: 0x95
    SiblingPacketReply blitService;                         // 37: 0xaa
};
static_assert(sizeof(SiblingTable) == kSiblingTableEntries * sizeof(void*));
static_assert(offsetof(SiblingTable, blitService) == 37 * sizeof(void*));

// The named boards, in one table, and the board record each reports.
#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/model.h"
#include "hw/hardware_ids.h"

namespace {

using namespace HardwareId;

// Board flags as the kernel reports them.
constexpr uint32_t LocalWidthValid = 0x04;
constexpr uint32_t SetupEngine = 0x08;
constexpr uint32_t RegisterAdjust = 0x10;
// coprocessorReset tests this same bit in record word 16 to decide whether the coprocessor is
// present.
constexpr uint32_t Coprocessor = 0x20;

// The three combinations below carry LocalWidthValid, so a table row built from one of them keeps
// that bit whatever else it adds.
constexpr uint32_t Bare = LocalWidthValid;
constexpr uint32_t Setup = LocalWidthValid | SetupEngine;
constexpr uint32_t Orbex = LocalWidthValid | Coprocessor;

// VESTRANE3 and K4 share chip type 10 and the same vendor and device ids, so the subsystem ids
// have to tell them apart. This value only needs to differ from makerVendor.
constexpr uint32_t otherSubsystemVendor = makerVendor + 1;  // a board built by another maker

// Each row gives name, chip type, vendor, device, subsystem vendor, subsystem device, flags and
// description. Names must stay unique because boardFind returns the first match. Row order matters
// too: defaultBoard is an index, and 4 is now K2+setup, so a row inserted above it moves the
// default.
constexpr BoardSpec boards[] = {
    {"K1", 1, makerVendor, deviceK1, makerVendor, 0, Bare, "ZIRCA K1"},
    {"K1+setup", 1, makerVendor, deviceK1, makerVendor, 0, Setup,
     "ZIRCA K1 with the set-up engine"},
    {"K1+orbex", 1, makerVendor, deviceK1, makerVendor, 0, Orbex, "ZIRCA K1 with the coprocessor"},
    {"K2", 2, makerVendor, deviceK2, makerVendor, 0, Bare, "ZIRCA K2"},
    {"K2+setup", 2, makerVendor, deviceK2, makerVendor, 0, Setup,
     "ZIRCA K2 with the set-up engine"},
    {"K2+orbex", 2, makerVendor, deviceK2, makerVendor, 0, Orbex, "ZIRCA K2 with the coprocessor"},
    {"K2+flag10", 2, makerVendor, deviceK2, makerVendor, 0, Bare | RegisterAdjust,
     "ZIRCA K2 with register adjustment and split stipple (flag 0x10)"},
    {"K2+setup+flag10", 2, makerVendor, deviceK2, makerVendor, 0, Setup | RegisterAdjust,
     "ZIRCA K2 with the set-up engine and flag 0x10"},
    {"VESTRANE", 4, makerVendor, 4, makerVendor, 0, Bare, "VESTRANE, device 4 (host fog)"},
    {"VESTRANE+setup", 4, makerVendor, 4, makerVendor, 0, Setup,
     "VESTRANE, device 4, with the set-up engine"},
    {"VESTRANE-alt", 4, valueChipVendor, valueChipDevice, valueChipVendor, 0, Bare,
     "VESTRANE under the value-chip vendor (chip fog)"},
    {"VESTRANE-alt+setup", 4, valueChipVendor, valueChipDevice, valueChipVendor, 0, Setup,
     "VESTRANE under the value-chip vendor, with the set-up engine"},
    {"VESTRANE+orbex", 4, makerVendor, 4, makerVendor, 0, Orbex,
     "VESTRANE, device 4, with the coprocessor"},
    {"K3", 6, makerVendor, deviceK3, makerVendor, 0, Bare, "ZIRCA K3"},
    {"K3+setup", 6, makerVendor, deviceK3, makerVendor, 0, Setup,
     "ZIRCA K3 with the set-up engine"},
    {"K3+orbex", 6, makerVendor, deviceK3, makerVendor, 0, Orbex, "ZIRCA K3 with the coprocessor"},
    {"VESTRANE2", 7, makerVendor, 7, makerVendor, 0, Bare, "VESTRANE2, device 7"},
    {"VESTRANE2/9", 7, makerVendor, makerValueChip2Device, makerVendor, 0, Bare,
     "VESTRANE2 reported as device 9"},
    {"VESTRANE2-alt", 7, valueChipVendor, valueChip2Device, valueChipVendor, 0, Bare,
     "VESTRANE2 under the value-chip vendor"},
    {"VESTRANE2+orbex", 7, makerVendor, 7, makerVendor, 0, Orbex,
     "VESTRANE2, device 7, with the coprocessor"},
    {"VESTRANE3", 10, makerVendor, deviceV3KX, otherSubsystemVendor, 0x0001, Bare,
     "VESTRANE3 (shared core, another maker's board)"},
    {"K4", 10, makerVendor, deviceV3KX, makerVendor, professionalK4Subsystems[0], Bare,
     "ZIRCA K4 (shared core, professional board)"},
    {"K4+orbex", 10, makerVendor, deviceV3KX, makerVendor, professionalK4Subsystems[1], Orbex,
     "ZIRCA K4 with the coprocessor"},
    {"VESTRANE4", 12, makerVendor, deviceVestrane4, makerVendor, 0, Bare, "VESTRANE4"},
    {"VESTRANE4+orbex", 12, makerVendor, deviceVestrane4, makerVendor, 0, Orbex,
     "VESTRANE4 with the coprocessor"},
    {"K5", 13, makerVendor, deviceK5, makerVendor, 0, Bare, "ZIRCA K5"},
    {"K5+orbex", 13, makerVendor, deviceK5, makerVendor, 0, Orbex, "ZIRCA K5 with the coprocessor"},
};

// The default board: the first one with the set-up engine of the professional family.
constexpr int defaultBoard = 4;

// Index into boards, valid from start-up, so a record can be read before boardSelect is ever
// called.
int selected = defaultBoard;
BoardRecordImage overrides{};
// A separate mask lets a test override a word with 0 and still have it count as set. With 64 bits
// it can serve at most 64 record words.
uint64_t overridden = 0;  // bit per word of `overrides` that a test set

bool isValueChip(int chipType) { return chipType == 4 || chipType == 7; }

// Builds the record a board reports before any override is laid over it.
BoardRecordImage recordOf(const BoardSpec& board)
{
    // Value initialisation zeroes the record, so a word not assigned below reads as 0.
    BoardRecordImage r{};
    r[0] = board.vendorId;
    r[1] = board.deviceId;
    r[2] = 0;  // the word the chip type 1 colour fast clear reads; harmless with 32-bit pixels
    r[3] = board.subsystemVendorId;
    r[4] = board.subsystemDeviceId;
    r[9] = 0;                                       // capabilities word
    r[10] = isValueChip(board.chipType) ? 16 : 32;  // local-buffer (depth/stencil) word width
    r[11] = 32;                                     // colour bits per framebuffer pixel
    r[14] = 1280;                                   // framebuffer width in pixels
    r[16] = board.flags;
    r[19] = 0;              // largest texture side code: 2048
    // The shifts run left to right: 8 << 20 is 8388608 bytes, and >> 2 turns that into 2097152
    // four-byte words.
    r[21] = 8u << 20 >> 2;  // texture memory: 8 MiB in words
    r[22] = 1024u * 1024u;  // largest texture image / 4
    return r;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const BoardSpec> boardList() { return boards; }

std::string boardNames()
{
    std::string names;
    for (const BoardSpec& board : boards) {
        if (!names.empty())
            names += ", ";
        names += board.name;
    }
    return names;
}

// The match is exact and case-sensitive. The result points into the static table, or is null for
// an unknown name, and the caller must not free it.
const BoardSpec* boardFind(std::string_view name)
{
    for (const BoardSpec& board : boards)
        if (name == board.name)
            return &board;
    return nullptr;
}

// Switches the model to another board. An unknown name leaves the selection, the overrides and the
// model as they were, and fills error when the caller passed one.
bool boardSelect(std::string_view name, std::string* error)
{
    const BoardSpec* board = boardFind(name);
    if (!board) {
        if (error)
            *error = "unknown board \"" + std::string(name) + "\"; the boards are: " + boardNames();
        return false;
    }
    // The subtraction gives the row index, which holds only because boardFind returns a pointer
    // into this same array.
    selected = static_cast<int>(board - boards);
    // Overrides belong to the board they were set on, so they go before the model is reset. A
    // reset step that reads the record, as coprocessorReset does, then sees the new board's own
    // words.
    overrides = {};
    overridden = 0;
    boardResetModel();
    return true;
}

const BoardSpec& boardSelected() { return boards[selected]; }

// The record is rebuilt on each call from the selected row, with the overridden words replaced
// last so that they win.
BoardRecordImage boardRecord()
{
    BoardRecordImage r = recordOf(boards[selected]);
    for (int i = 0; i < BoardRecordWords; ++i)
        if (overridden >> i & 1)
            r[i] = overrides[i];
    return r;
}

// Overrides one word until the next successful boardSelect. The model is not reset here, so state
// taken from the record earlier, such as the coprocessor's present flag, keeps its value until the
// next reset. A word out of range is ignored.
void boardSetRecordWord(int word, uint32_t value)
{
    if (word < 0 || word >= BoardRecordWords)
        return;
    overrides[word] = value;
    // The 64-bit one is needed because shifting a plain int by 32 or more is undefined.
    overridden |= uint64_t{1} << word;
}

// An index out of range gives 0, which a caller cannot tell from a word that really holds 0.
uint32_t boardRecordWord(int word)
{
    if (word < 0 || word >= BoardRecordWords)
        return 0;
    return boardRecord()[word];
}

// PCI identifiers that the driver compares with the board record. They come with the hardware;
// the values here are invented placeholders, kept in this one header so that the driver and the
// simulated boards agree on them and a real set can replace them in one place.
#pragma once

#include <cstdint>

namespace HardwareId {

// The maker's own PCI vendor identifier (placeholder).
inline constexpr uint32_t makerVendor = 0x1D7A;

// The vendor under which the first two value chips are also reported (given with the hardware
// description, not a placeholder).
inline constexpr uint32_t valueChipVendor = 0x104C;

// Device identifiers of the two value chips as reported under valueChipVendor (placeholders).
inline constexpr uint32_t valueChipDevice = 0x0A41;   // becomes chip type 4
inline constexpr uint32_t valueChip2Device = 0x0A42;  // becomes chip type 7

// Under the maker's own vendor, device 9 is the second value chip (chip type 7).
inline constexpr uint32_t makerValueChip2Device = 9;

// The other boards report their chip type as the device identifier.
inline constexpr uint32_t deviceK1 = 1;
inline constexpr uint32_t deviceK2 = 2;
inline constexpr uint32_t deviceK3 = 6;
inline constexpr uint32_t deviceV3KX = 10;  // VESTRANE3 or K4
inline constexpr uint32_t deviceVestrane4 = 12;
inline constexpr uint32_t deviceK5 = 13;

// Subsystem device identifiers that mark a professional K4 board among chip type 10 boards whose
// subsystem vendor is makerVendor (placeholders).
inline constexpr uint32_t professionalK4Subsystems[8] = {
    0x0100, 0x0101, 0x0102, 0x0103, 0x0110, 0x0111, 0x0112, 0x0113,
};

}  // namespace HardwareId

// The records that cross the boundary between the DLL and the simulated machine: system service
// records, packets, the board record, the link block and the proc table. Both compilers must lay
// them out alike; the trial DLL reports this table as the Windows compiler sees it, the 32-bit
// tests compare it with their own. A double or a 64-bit integer inside one of them is aligned to
// 8 bytes by the Windows compiler and to 4 by the Linux one, which shows in the alignment.
#pragma once

#include "context/link.h"
#include "gl/proc_table.h"
#include "hw/board_record.h"
#include "hw/escape_packets.h"
#include "platform/win32_gdi.h"
#include "platform/win32_kernel.h"
#include "platform/win32_window.h"

struct LayoutRow {
    const char* name;
    unsigned size;
    unsigned align;
};

template <class T>
constexpr LayoutRow layoutOf(const char* name)
{
    return {name, unsigned(sizeof(T)), unsigned(alignof(T))};
}

inline constexpr LayoutRow boundaryLayouts[] = {
    layoutOf<PIXELFORMATDESCRIPTOR>("PIXELFORMATDESCRIPTOR"),
    layoutOf<LAYERPLANEDESCRIPTOR>("LAYERPLANEDESCRIPTOR"),
    layoutOf<OsVersionInfo>("OsVersionInfo"),
    layoutOf<SystemInfo>("SystemInfo"),
    layoutOf<SecurityAttributes>("SecurityAttributes"),
    layoutOf<CriticalSection>("CriticalSection"),
    layoutOf<WinPoint>("WinPoint"),
    layoutOf<WinRect>("WinRect"),
    layoutOf<WindowPlacement>("WindowPlacement"),
    layoutOf<CallWndProcMessage>("CallWndProcMessage"),
    layoutOf<EscapePacket>("EscapePacket"),
    layoutOf<AttachReply>("AttachReply"),
    layoutOf<BindReply>("BindReply"),
    layoutOf<BindWithCodeReply>("BindWithCodeReply"),
    layoutOf<MapReply>("MapReply"),
    layoutOf<OrbexSubmitReply>("OrbexSubmitReply"),
    layoutOf<LockBufferReply>("LockBufferReply"),
    layoutOf<TextureLevelDownloadWords>("TextureLevelDownloadWords"),
    layoutOf<LoadTextureLevelPacket>("LoadTextureLevelPacket"),
    layoutOf<LoadSubImagePacket>("LoadSubImagePacket"),
    layoutOf<DmaSharedHeader>("DmaSharedHeader"),
    layoutOf<DmaDeviceRequest>("DmaDeviceRequest"),
    layoutOf<EscapeTraceBlock>("EscapeTraceBlock"),
    layoutOf<SiblingTable>("SiblingTable"),
    layoutOf<BoardRecord>("BoardRecord"),
    layoutOf<KernelLinkBlock>("KernelLinkBlock"),
    layoutOf<ClientProcTable>("ClientProcTable"),
};

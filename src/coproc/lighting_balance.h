// The balance that moves lighting between the geometry coprocessor and the host as the DMA
// queue fills and drains.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Called at the end of every submit that sent a sub-buffer, with the queue depth it reported.
void __ZIRCAOrbexBalanceLighting(GLContextRecord* ctx, int32_t queueDepth);

// The balance has moved lighting to the host; and giving it back to the coprocessor.
bool __ZIRCAOrbexLightingOnHost(GLContextRecord* ctx);
void __ZIRCAOrbexLightingToCoprocessor(GLContextRecord* ctx);

// Lights the caught vertex (hostVertex) on the host into hostLitColor, and sends it lit.
void __ZIRCAOrbexLightHostVertex(GLContextRecord* ctx);
void __ZIRCAOrbexEmitHostVertex(GLContextRecord* ctx);

// Arm, disarm and refresh the balance as the modelview's object-space lighting flag changes.
void __ZIRCAOrbexCheckLightingBalance(GLContextRecord* ctx);
void __ZIRCAOrbexDisarmLightingBalance(GLContextRecord* ctx);
void __ZIRCAOrbexHostLightingChanged(GLContextRecord* ctx);
// After lighting or a light was switched off: disarms an armed balance when lighting is off or
// fewer than two lights are on.
void __ZIRCAOrbexRecheckLightingBalance(GLContextRecord* ctx);
// After a pop or a copy restored lighting or enable state: arms the balance when it is disarmed,
// else disarms it when the restored state breaks any condition of arming; then brings the host
// lighting state up to date.
void __ZIRCAOrbexRestoredLightingBalance(GLContextRecord* ctx);

// Held around words that bypass the host catchers (array batches, rectangles, raster positions,
// list packets): lighting that runs on the host comes back to the coprocessor first, and no
// submit inside moves it to the host again until the words are written.
class OrbexCoprocessorLighting {
public:
    explicit OrbexCoprocessorLighting(GLContextRecord* ctx);
    ~OrbexCoprocessorLighting();
    OrbexCoprocessorLighting(const OrbexCoprocessorLighting&) = delete;
    OrbexCoprocessorLighting& operator=(const OrbexCoprocessorLighting&) = delete;

private:
    GLContextRecord* ctx_;
};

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
// After the lighting group was restored: arms the balance when it is disarmed, else checks again
// whether the restored state still allows it.
void __ZIRCAOrbexRecheckLightingBalance(GLContextRecord* ctx);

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

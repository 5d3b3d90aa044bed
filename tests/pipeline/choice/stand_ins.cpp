// What the mode word, validation, the pickers and the renderer choice call outside their files:
// the driver's process-wide words, and the few driver procedures they use, kept as simple as
// the tests need. The procedures of other parts are in other_parts.cpp.
#include "choice_fixture.h"

#include "driver/options.h"
#include "driver/startup.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "hw/register_writers.h"
#include "lists/list_state.h"
#include "texture/texture_state.h"
#include "pipeline/immediate_mode.h"
#include "pipeline/vertex_store.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"

constinit DriverOptions driverOptions = {};
constinit BOOL isWin9x = FALSE;
constinit BOOL cpuHasSSE = FALSE;

ChoiceLog choiceLog;

bool __ZIRCAIsTrivialByteMask(uint32_t mask)
{
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t b = (mask >> (8 * i)) & 0xff;
        if (b != 0 && b != 0xff)
            return false;
    }
    return true;
}
void __ZIRCAWriteRegister304(GLContextRecord* ctx)
{
    PacketWriter out = reserveData(ctx, 2);
    out.put(304u, ctx->shadow.registerShadow->writeMode);
}
void __ZIRCASubmitDMA(GLContextRecord*) { ++choiceLog.submits; }
int32_t __ZIRCASetCoreClock(KernelLinkBlock*, uint32_t mode)
{
    choiceLog.clockModes.push_back(mode);
    return 1;
}
void __glColorProcRGBA(GLContextRecord*) {}
void __glComputeFogFactor(GLContextRecord*, float*, float) {}
void __glComputeScissorBox(GLContextRecord*) {}
void __glNormalize(const float*, float*) {}
void __glNormalizeAbs(const float*, float*) {}
void __glSelectVertexProcs(GLContextRecord*) { ++choiceLog.vertexProcSelections; }
void __glTransformPoint4Identity(float*, const float*, const MatrixRecord*) {}
uint32_t __glMaxListVertexCount(const GLContextRecord*) { return choiceLog.listVertexCount; }
LightingChoice __glLightingChoice(const GLContextRecord*) { return choiceLog.lighting; }
bool __glLightModelTwoSided(const GLContextRecord*) { return choiceLog.twoSided; }

// One texture object stands for whatever the active unit has bound.
namespace {
alignas(8) unsigned char boundTexture[8];
}
TextureObject* __glLookupBoundTexObject(GLContextRecord*, uint32_t)
{
    return choiceLog.textureBound ? reinterpret_cast<TextureObject*>(boundTexture) : nullptr;
}
uint32_t __glTextureDownloadState(const TextureObject*) { return choiceLog.downloadState; }
void __glTextureFilters(const TextureObject*, uint32_t* minFilter, uint32_t* magFilter)
{
    *minFilter = choiceLog.minFilter;
    *magFilter = choiceLog.magFilter;
}
void __ZIRCAReloadTextureRegisters(GLContextRecord*) { ++choiceLog.textureReloads; }
void __glRestoreTextureInUse(GLContextRecord*) {}

// Drawing a bounding-volume tree: the walk that culls subtrees against the view frustum and,
// optionally, by an occlusion test on the board, and sends the runs of the leaves it keeps, runs
// that follow one another in a segment as one send.
#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_stream.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/escape_transport.h"
#include "hw/hardware_interface.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "lists/list_namespace.h"
#include "lists/op_catalogue.h"
#include "lists/packet_segments.h"
#include "lists/volume_tree.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/address_word.h"
#include "state/matrix.h"

namespace {

// Only nodes of this weight are worth the two submits and the wait of an occlusion test.
constexpr uint32_t occlusionLightest = 200;
constexpr uint32_t occlusionHeaviest = 300;
constexpr uint32_t occlusionWords = 108;

void sendPendingNormal(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (!o.normalPending)
        return;
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(orbex::vertexHeader(orbex::NormalMask));
    orbex::putReversed(out, ctx->pipe.currentNormal, 3);
    o.normalPending = 0;
}

// The sign bit of the single-precision value, so that -0.0 counts as negative.
bool negative(double v) { return std::bit_cast<uint32_t>(static_cast<float>(v)) >> 31 != 0; }

// One vertex of the occlusion box: L takes the minimum, H the maximum of each packet word.
void putCorner(PacketWriter& out, const VolumeNode* node, const char* pick)
{
    out.put(orbex::vertexHeader(orbex::Vertex3Mask));
    for (int k = 0; k < 3; ++k)
        out.putFloat(pick[k] == 'L' ? node->boxMin[k] : node->boxMax[k]);
}

// Two fans that close on their second vertex cover the six faces of the box.
constexpr const char* firstFan[8] = {"LLL", "LHL", "HHL", "HLL", "HLH", "LLH", "LHH", "LHL"};
constexpr const char* secondFan[8] = {"HHH", "HLH", "HLL", "HHL", "LHL", "LHH", "LLH", "HLH"};
constexpr uint32_t fanBegin = 0x70010000;

void putFan(PacketWriter& out, const VolumeNode* node, const char* const (&corners)[8])
{
    out.put(orbex::Begin, fanBegin);
    for (const char* corner : corners)
        putCorner(out, node, corner);
    out.put(orbex::End, 0);
}

// The occlusion test's submit: the kernel runs the sub-buffer and answers in the context's two
// words. An escape that fails counts as visible; the words it carried are lost as on any other
// refused submit.
int32_t occlusionSubmit(GLContextRecord* ctx, KernelLinkBlock* link)
{
    uint32_t* answer = ctx->lists.occlusionResult;
    CommandPacket packet = contextPacket(link, EscapeCommand::OrbexSubmitFeedback);
    packet.arg(addressToWord(answer)).arg(2);
    OrbexSubmitReply reply{};
    const int32_t result =
        sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), &reply, sizeof reply, ctx);
    __ZIRCANoteRefusedSubmit(ctx, result);
    if (result <= 0) {
        answer[0] = 1;
        return 1;
    }
    return 0;
}

static_assert(listOpCatalogue[ListOp::BoundingVolume].bytes == sizeof(ListOpBoundingVolumeArgs));

}  // namespace

int32_t __ZIRCAOcclusionSubmit(GLContextRecord* ctx, KernelLinkBlock* link)
{
    return occlusionSubmit(ctx, link);
}

int32_t __ZIRCAOcclusionSubmitAlt(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t, uint32_t)
{
    return occlusionSubmit(ctx, link);
}

uint32_t ListExecBoundingVolume(GLContextRecord* ctx, uint8_t* args)
{
    ListOpBoundingVolumeArgs record;
    memcpy(&record, args, sizeof record);
    ListFields& l = ctx->lists;
    l.volumeVariant = 0;
    l.volumeCullMatrix = ctx->state.matrices.currentModelview->composite.matrix;

    PipelineFields& p = ctx->pipe;
    uint32_t wanted = p.modeWord;
    if (__ZIRCAOrbexListMayDrawFlat(ctx, l.listExecuting))
        wanted &= ~ModeBit::Gouraud;
    if (wanted != p.validModeWord)
        __glValidateState(ctx, &wanted);
    const GLEnableFlags& e = ctx->state.enables;
    if ((e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn) &&
        ctx->state.matrices.currentModelview->inverseState != 1)
        __glMatrixChanged(ctx);
    // The list's own normals follow the one the application set before it.
    sendPendingNormal(ctx);

    VolumeRun run{};
    __glDrawVolumeTree(ctx, record.top, record.top->tree->cullMode, &run);
    __ZIRCAReplayVolumeNode(ctx, &run);
    return sizeof record;
}

void __glDrawVolumeTree(GLContextRecord* ctx, VolumeNode* node, uint32_t cull, VolumeRun* run)
{
    const uint32_t variant = ctx->lists.volumeVariant;
    for (; node != nullptr; node = node->next[variant]) {
        const VolumeTree* tree = node->tree;
        uint32_t r = 0;
        if (cull != 0) {
            const uint32_t f = tree->frustumCull ? __glCullVolumeFrustum(ctx, node) : 0;
            if (f == 2) {
                r = 2;
            } else {
                const uint32_t o = tree->occlusionCull ? __ZIRCATestVolumeOcclusion(ctx, node) : 0;
                r = o == 2 ? 2 : (f | o);
            }
        }
        if (r == 2)
            continue;
        if (VolumeNode* child = node->child[variant]) {
            // A subtree wholly inside (r = 0) is drawn without further tests.
            __glDrawVolumeTree(ctx, child, r, run);
            continue;
        }
        if (run->segment == node->runSegment && run->first + run->count == node->runFirst) {
            run->count += node->runCount;
            continue;
        }
        __ZIRCAReplayVolumeNode(ctx, run);
        *run = {node->runSegment, node->runFirst, node->runCount};
    }
}

void __ZIRCAReplayVolumeNode(GLContextRecord* ctx, VolumeRun* run)
{
    if (run->segment != nullptr && run->count != 0)
        __ZIRCAOrbexSendPacketRun(ctx, run->segment, run->first, run->count);
}

uint32_t __glCullVolumeFrustum(GLContextRecord* ctx, const VolumeNode* node)
{
    const float* m = ctx->lists.volumeCullMatrix;
    uint32_t all = 0x3f;
    uint32_t any = 0;
    for (uint32_t corner = 0; corner < 8; ++corner) {
        // The box holds the packet words z, y, x.
        const double x = (corner & 1 ? node->boxMax : node->boxMin)[2];
        const double y = (corner & 2 ? node->boxMax : node->boxMin)[1];
        const double z = (corner & 4 ? node->boxMax : node->boxMin)[0];
        double clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = static_cast<float>(m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]);
        const double w = clip[3];
        uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (negative(w + clip[axis]))
                code |= 1u << (2 * axis);
            if (negative(w - clip[axis]))
                code |= 2u << (2 * axis);
        }
        all &= code;
        any |= code;
    }
    if (all != 0)
        return 2;
    return any != 0 ? 1 : 0;
}

uint32_t __ZIRCATestVolumeOcclusion(GLContextRecord* ctx, const VolumeNode* node)
{
    if (node->weight < occlusionLightest || node->weight > occlusionHeaviest)
        return 1;
    CommandBuffer& dma = ctx->dma;
    __ZIRCASubmitDMA(ctx);
    dma.dmaRunKind = dma.dmaLastRunKind = 0;
    {
        const RegisterShadow& shadow = *ctx->shadow.registerShadow;
        PacketWriter out = reserveInline(ctx, occlusionWords);
        out.put(Reg::WindowControl, 0);
        out.put(Reg::ClipExtent, 0);
        out.put(Reg::ClipOrigin, 0x7FFF7FFF);
        out.put(Reg::ClearControl, 5);
        out.put(Reg::Opaque388, 0);
        out.put(Reg::FramebufferLayout, shadow.framebufferLayout & ~1u);
        out.put(Reg::BufferEnables, shadow.bufferEnables & ~1u);
        out.put(Reg::Opaque1362, 0xFFFFFF0F);
        out.put(Reg::Opaque1363, 80);
        putFan(out, node, firstFan);
        putFan(out, node, secondFan);
        out.put(Reg::Opaque1362, 0xFFFFFF0F);
        out.put(Reg::Opaque1363, 160);
        out.put(Reg::FramebufferLayout, shadow.framebufferLayout);
        out.put(Reg::BufferEnables, shadow.bufferEnables);
        out.put(Reg::WindowControl, 0x6000);
        out.put(Reg::Opaque497, 0);
        out.put(Reg::Opaque391, 0);
        out.put(Reg::WindowControl, 0xCF000);
        out.put(Reg::ClearControl, shadow.clearControl);
    }
    // The answer starts as "visible": a submit that never reaches the kernel hides nothing.
    ctx->lists.occlusionResult[0] = 1;
    const DmaSendProc send = dma.sendBufferProc;
    const DmaSendWithTextureProc sendWithTexture = dma.sendBufferWithTextureProc;
    dma.sendBufferProc = __ZIRCAOcclusionSubmit;
    dma.sendBufferWithTextureProc = __ZIRCAOcclusionSubmitAlt;
    __ZIRCASubmitDMA(ctx);
    dma.dmaRunKind = dma.dmaLastRunKind = 0;
    dma.sendBufferProc = send;
    dma.sendBufferWithTextureProc = sendWithTexture;
    return ctx->lists.occlusionResult[0] == 0 ? 2 : 1;
}

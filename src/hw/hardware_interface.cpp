// The hardware interface slots. Each builds its packet once; where the sibling library serves the
// slot on Windows 95/98 the same packet goes to its entry (for the trace), and the slot applies
// that platform's result rule.
#include "hw/hardware_interface.h"

#include <cstddef>
#include <cstring>

#include "driver/error_log.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/escape_transport.h"
#include "hw/kernel_attach.h"
#include "hw/sibling_library.h"
#include "platform/address_word.h"
#include "platform/float_convert.h"
#include "platform/win32.h"
#include "texture/kernel_services.h"

// Zero until __wglBuildHardwareInterface fills it. Constant initialisation means it is valid
// before dynamic initialisers run, though its slots are still null then.
constinit HardwareInterfaceTable hardwareInterfaceTable{};
// Null means that none has been chosen: sendEscape then uses ExtEscape, and the table builder puts
// in its platform's default. A routine installed beforehand is kept by both.
constinit EscapeProc escapeProc = nullptr;

namespace {

// A copy of benchmarkThreads taken when the table is built. Later changes to that option do not
// affect attaches until the table is built again.
constinit bool attachForBenchmark = false;

}  // namespace

// Reports success but writes nothing to the reply buffer, so a caller that cleared its reply
// beforehand reads zeros.
int STDCALL __ZIRCAEscapeStub(HDC, int, int, const char*, int, char*) { return 1; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
GLContextRecord* __ZIRCAContextOfLink(KernelLinkBlock* link)
{
    return reinterpret_cast<GLContextRecord*>(reinterpret_cast<char*>(link) -
                                              offsetof(GLContextRecord, link));
}
#pragma GCC diagnostic pop

// The single point where this driver's escapes leave for the system. Only buffer submits name a
// submitter, and only those are handed to an active trace; other commands pass null and go
// straight to the escape routine.
int32_t sendEscape(HDC dc, const void* packet, uint32_t bytes, void* reply, uint32_t replyBytes,
                   GLContextRecord* submitter)
{
    const char* in = static_cast<const char*>(packet);
    char* out = static_cast<char*>(reply);
    if (submitter != nullptr && __ZTraceIsActive())
        return __ZTraceEscapeSubmit(submitter, dc, kEscapeZircaCommand, static_cast<int>(bytes), in,
                                    static_cast<int>(replyBytes), out);
    // Falls back to ExtEscape so that an escape sent before the table is built still has somewhere
    // to go.
    EscapeProc proc = escapeProc != nullptr ? escapeProc : ExtEscape;
    return proc(dc, kEscapeZircaCommand, static_cast<int>(bytes), in, static_cast<int>(replyBytes),
                out);
}

namespace {

// Uses the link's device context and names no submitter, so packets sent this way are not recorded
// as buffer submits.
int32_t sendPacket(const KernelLinkBlock* link, const CommandPacket& packet, void* reply = nullptr,
                   uint32_t replyBytes = 0)
{
    return sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), reply, replyBytes);
}

// Sends a packet either way: to the sibling entry that takes (device context, packet), or as an
// escape; both give the raw result. The table is read once, and the loader has checked that
// every entry the driver calls is present.
template <typename Entry>
int32_t sendOrForward(const KernelLinkBlock* link, const CommandPacket& packet,
                      Entry SiblingTable::*entry)
{
    // The packet and its size come first, for the trace; the entry and its own arguments follow.
    // The entry gets link->escapeDC itself, while the escape route asks escapeDCOf for its device
    // context.
    if (const SiblingTable* sibling = siblingTable())
        return forwardCall(packet.data(), packet.bytes(), nullptr, sibling->*entry, link->escapeDC,
                           packet.data());
    return sendPacket(link, packet);
}

// Submit-and-switch: the shared header describes what was reserved since the caller's submit,
// the command goes out through send, and the next sub-buffer is taken.
template <typename Send>
int32_t submitAndSwitch(KernelLinkBlock* link, Send send)
{
    // The link must be the one inside a context, as the command buffer is reached by stepping back
    // from it.
    GLContextRecord* ctx = __ZIRCAContextOfLink(link);
    CommandBuffer& dma = ctx->dma;
    DmaSharedHeader* header = dmaHeader(link);
    // The header must be complete before send, because the command packet says nothing about the
    // buffer: run count, run kind, word count and sub-buffer offset are read from here.
    header->runCount = dma.dmaRunCount;
    header->runKind = dma.dmaRunKind;
    header->wordCount = dma.dmaWordsUsed;
    header->subBufferOffset = dma.dmaSubBufferOffsets[dma.dmaSubBufferIndex];
    // The result is kept while the sub-buffer is switched. The switch happens on a refused command
    // too, so callers continue in a new sub-buffer either way.
    int32_t result = send();
    __ZIRCASwitchSubBuffer(ctx);
    return result;
}

// A submit-and-switch command that either transport carries.
template <typename Entry>
int32_t submitAndSwitch(KernelLinkBlock* link, const CommandPacket& packet,
                        Entry SiblingTable::*entry)
{
    // Capturing by reference is sound here since the lambda is called before this function
    // returns.
    return submitAndSwitch(link, [&] { return sendOrForward(link, packet, entry); });
}

// A submit-and-switch command the sibling library has no entry for: only the escape carries it,
// and Windows 95/98 puts a stub in its slot.
int32_t submitAndSwitchByEscape(KernelLinkBlock* link, const CommandPacket& packet)
{
    return submitAndSwitch(link, [&] { return sendPacket(link, packet); });
}

// The escape wrappers that answer 1 or 0; the library's entries give their own result instead.
int32_t escapeResultAsOne(int32_t result)
{
    return siblingTable() != nullptr ? result : positiveAsOne(result);
}

// With DMA flushes switched off and no trace to record them, submits send nothing.
bool submitsSuppressed() { return driverOptions.disableDmaFlushes && !__ZTraceIsActive(); }

// --- 0 to 7: attach, bind, submit, board ------------------------------------------------------

int32_t __ZIRCACreateKernelContext(KernelLinkBlock* link, int32_t layerPlane)
{
    // Attaches the link to the kernel and marks it attached on success. The sibling library
    // receives the link itself, whereas the escape returns its answer in a reply that is copied
    // into the link here.
    int32_t result;
    if (const SiblingTable* sibling = siblingTable()) {
        // The library's attach takes the short packet: the handle word and the 10 only.
        CommandPacket packet = CommandPacket(EscapeCommand::CreateContext, 1, 1).arg(10);
        result = forwardCall(packet.data(), packet.bytes(), nullptr, sibling->createKernelContext,
                             link->escapeDC, packet.data(), link);
    } else {
        // The benchmark setting replaces the usual 10 with -2, for main-plane contexts only; a
        // layer context always sends 10.
        uint32_t spread = attachForBenchmark ? static_cast<uint32_t>(-2) : 10u;
        // Both forms end in the same argument 2. The layer form is a different command and puts
        // the signed plane number first, so it is one word longer.
        CommandPacket packet =
            layerPlane == 0 ? CommandPacket(EscapeCommand::CreateContext, 1, 1).arg(spread).arg(2)
                            : CommandPacket(EscapeCommand::CreateLayerContext, 1, 1)
                                  .argSigned(layerPlane)
                                  .arg(10)
                                  .arg(2);
        AttachReply reply{};
        // The reply is copied over the link from kernelContextHandle onwards, for the whole size
        // of AttachReply. The fields after the handle must therefore keep the order and size of
        // that structure. A failed attach leaves them as they were.
        result = positiveAsOne(sendPacket(link, packet, &reply, sizeof reply));
        if (result)
            std::memcpy(&link->kernelContextHandle, &reply, sizeof reply);
    }
    // Tests for a positive result because the sibling's raw value arrives here unconverted; a
    // negative value must not count as attached.
    if (result > 0)
        link->kernelAttached = 1;
    return result;
}

// Both transports fill a reply, but only the sibling route copies its first word into
// kernelRegisterAccess. The reply starts at zero, so an entry that writes nothing leaves that
// field at 0.
int32_t __ZIRCABindDrawable(KernelLinkBlock* link)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::BindDrawable);
    BindReply reply{};
    if (const SiblingTable* sibling = siblingTable()) {
        int32_t result = forwardCall(packet.data(), packet.bytes(), nullptr, sibling->bindDrawable,
                                     link->escapeDC, packet.data(), &reply);
        link->kernelRegisterAccess = reply.word[0];
        return result;
    }
    return sendPacket(link, packet, &reply, sizeof reply);
}

// Works like __ZIRCABindDrawable, and also takes the drawable code from the second reply word.
// That word is used with either transport, but only on success, so a failed bind keeps the
// previous code.
int32_t __ZIRCABindDrawableWithCode(GLContextRecord* ctx, KernelLinkBlock* link)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::BindDrawableWithCode);
    BindWithCodeReply reply{};
    int32_t result;
    if (const SiblingTable* sibling = siblingTable()) {
        result = forwardCall(packet.data(), packet.bytes(), nullptr, sibling->bindDrawableWithCode,
                             link->escapeDC, packet.data(), &reply);
        link->kernelRegisterAccess = reply.word[0];
    } else {
        result = sendPacket(link, packet, &reply, sizeof reply);
    }
    if (result > 0)
        ctx->life.drawableCode = reply.word[1];
    return result;
}

int32_t __ZIRCAKernelCommand6E(GLContextRecord*, KernelLinkBlock* link)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::Opaque6E);
    return sendOrForward(link, packet, &SiblingTable::kernelCommand6E);
}

// The queue depth the kernel left in the shared header, when it is one the driver can use.
int32_t queueDepthOf(GLContextRecord* ctx, KernelLinkBlock* link)
{
    // The depth is usable from 0 up to two less than the number of sub-buffers. With 8
    // sub-buffers, 0 to 6 are returned as they are, while 7 or a negative number gives 0.
    int32_t depth = static_cast<int32_t>(dmaHeader(link)->queueDepth);
    int32_t most = static_cast<int32_t>(ctx->dma.dmaSubBufferCount) - 2;
    return depth >= 0 && depth <= most ? depth : 0;
}

// The return value is no success flag. The sibling route gives 1 for a refused submit and 0 for an
// accepted one; the escape route gives the queue depth from the shared header. Unlike
// submitAndSwitch, this neither fills that header nor takes the next sub-buffer, so the caller has
// to do both.
int32_t __ZIRCASendDMABuffer(GLContextRecord* ctx, KernelLinkBlock* link)
{
    // Tested before a packet is built. A trace that is running lifts the suppression, so that it
    // still has submits to record.
    if (submitsSuppressed())
        return 1;
    EscapeCommand command = ctx->dma.dmaRunKind == kRunKindPaired
                                ? EscapeCommand::SubmitPairedBuffer
                                : EscapeCommand::SubmitBuffer;
    CommandPacket packet = contextPacket(link, command);
    if (const SiblingTable* sibling = siblingTable()) {
        // The entry takes only the device context and the link. The packet is passed along for the
        // trace.
        int32_t result = forwardCall(packet.data(), packet.bytes(), ctx, sibling->sendDMABuffer,
                                     link->escapeDC, link);
        // Each submit result goes through here, so that a refusal marks the state as lost even
        // when the caller ignores the return value.
        __ZIRCANoteRefusedSubmit(ctx, result);
        return result <= 0 ? 1 : 0;
    }
    // The context is named as submitter so that an active trace can record the buffer with the
    // command.
    __ZIRCANoteRefusedSubmit(
        ctx, sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), nullptr, 0, ctx));
    return queueDepthOf(ctx, link);
}

// Submits the buffer together with a texture handle. As with the plain submit, 1 means refused and
// 0 accepted, here for both transports.
int32_t __ZIRCASendDMABufferWithTexture(GLContextRecord* ctx, KernelLinkBlock* link,
                                        uint32_t textureHandle, uint32_t flag)
{
    if (submitsSuppressed())
        return 1;
    int32_t chip = ctx->life.chipType;
    EscapeCommand command = EscapeCommand::SubmitBufferWithTexture;
    // A paired run has a texture form only on K2, K3 and the V3KX core. Other chips get the plain
    // paired command, which carries neither the handle nor the flag.
    if (ctx->dma.dmaRunKind == kRunKindPaired)
        command = (chip == ChipK2 || chip == ChipK3 || isV3KXCore(chip))
                      ? EscapeCommand::SubmitPairedBufferWithTexture
                      : EscapeCommand::SubmitPairedBuffer;
    CommandPacket packet = contextPacket(link, command);
    if (command == EscapeCommand::SubmitPairedBuffer) {
        // Arguments start at word 6, so three of them bring the packet to nine words, the size of
        // the commands that do carry a texture.
        packet.argCount = 3;  // carries no arguments but keeps the nine-word size
    } else {
        // The receiver gets the current readWidth from the shadow, so the shadow must be up to
        // date before the submit.
        packet.arg(textureHandle).arg(ctx->shadow.registerShadow->readWidth).arg(flag);
    }
    int32_t result;
    if (const SiblingTable* sibling = siblingTable())
        result = forwardCall(packet.data(), packet.bytes(), ctx, sibling->sendDMABufferWithTexture,
                             link->escapeDC, link, packet.data());
    else
        result = sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), nullptr, 0, ctx);
    __ZIRCANoteRefusedSubmit(ctx, result);
    return result <= 0 ? 1 : 0;
}

// Needs no context or link, so it can run before either exists: it borrows the screen's device
// context and puts 0 where the context handle goes.
int32_t __ZIRCAQueryBoardRecord(BoardRecord* boardRecord)
{
    HDC screen = GetDC(nullptr);
    CommandPacket packet(EscapeCommand::QueryBoardRecord, 0, 0);
    // The record is received in a local buffer and copied out only on success, so a failed query
    // leaves the caller's record unchanged.
    uint8_t reply[kBoardRecordBytes] = {};
    int32_t result;
    if (const SiblingTable* sibling = siblingTable()) {
        result =
            forwardCall(packet.data(), kBoardQueryPacketBytes, nullptr, sibling->queryBoardRecord,
                        static_cast<void*>(screen), static_cast<void*>(reply));
    } else {
        result = sendEscape(screen, packet.data(), kBoardQueryPacketBytes, reply, sizeof reply);
    }
    // A device context from GetDC has to be released. This is done before the result is looked at,
    // so the failure path releases it too.
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    result = positiveAsOne(result);
    if (result)
        std::memcpy(boardRecord, reply, sizeof reply);
    return result;
}

// --- 8 to 19: clears, clip, read-back, draw buffer, registers ---------------------------------

int32_t __ZIRCAFastClear(KernelLinkBlock* link, uint32_t a, uint32_t b)
{
    // The two arguments and the zero fill words 6 to 8. Raising argCount to 7 makes the packet 6 +
    // 7 = 13 words long without giving the rest a value.
    CommandPacket packet = contextPacket(link, EscapeCommand::FastClear);
    packet.arg(a).arg(b).arg(0);
    packet.argCount = 7;  // a thirteen-word packet; words 9 to 12 are not used
    return submitAndSwitch(link, packet, &SiblingTable::fastClear);
}

int32_t __ZIRCAFastClearRect(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                             uint32_t e)
{
    // Five arguments after the six header words make eleven. Like the other fast clear it submits
    // the reserved words with the command, so state packets written before the call travel along
    // with it.
    CommandPacket packet = contextPacket(link, EscapeCommand::FastClearRect);
    packet.arg(a).arg(b).arg(c).arg(d).arg(e);
    return submitAndSwitch(link, packet, &SiblingTable::fastClearRect);
}

int32_t __ZIRCASubmitCommandA8(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c,
                               uint32_t d, uint32_t e, uint32_t f)
{
    // Has no sibling entry. On Windows 95/98 its slot holds a stub that returns 0 and submits
    // nothing.
    CommandPacket packet = contextPacket(link, EscapeCommand::OpaqueA8);
    packet.arg(a).arg(b).arg(c).arg(d).arg(e).arg(f);
    return submitAndSwitchByEscape(link, packet);
}

int32_t __ZIRCASetClipRectangle(KernelLinkBlock* link, int32_t left, int32_t top, int32_t right,
                                int32_t bottom)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::SetClipRectangle);
    packet.argSigned(left).argSigned(top).argSigned(right).argSigned(bottom);
    return sendOrForward(link, packet, &SiblingTable::setClipRectangle);
}

// The result of the transport is dropped and 1 returned, so a caller cannot tell from it whether
// the read took place.
int32_t __ZIRCAReadFramebufferSpan(KernelLinkBlock* link, GLContextRecord*, int32_t x, int32_t y,
                                   uint32_t width, uint32_t rows, uint32_t bufferCode,
                                   uint32_t readMode)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::ReadFramebufferSpan);
    packet.argSigned(x).argSigned(y).arg(width).arg(rows).arg(bufferCode).arg(4).arg(readMode);
    sendOrForward(link, packet, &SiblingTable::readFramebufferSpan);
    return 1;
}

// The pixels do not come back as an escape reply. The destination's address travels in the packet
// as one 32-bit word, so the memory must stay valid and large enough for the call. The result is
// dropped here as well.
int32_t __ZIRCAReadFramebufferRect(KernelLinkBlock* link, GLContextRecord*, int32_t x, int32_t y,
                                   uint32_t width, uint32_t height, uint32_t rowLength,
                                   uint32_t bufferCode, void* destination, uint32_t conversion)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::ReadFramebufferRect);
    packet.argSigned(x)
        .argSigned(y)
        .arg(width)
        .arg(height)
        .arg(rowLength)
        .arg(bufferCode)
        .arg(4)
        .arg(addressToWord(destination))
        .arg(conversion);
    sendOrForward(link, packet, &SiblingTable::readFramebufferRect);
    return 1;
}

// The kernel's buffer code for a GL draw buffer; -1 for an enum it does not take.
int32_t drawBufferCode(uint32_t buffer)
{
    // Left and right are not told apart. Front is 1, back is 2, and 3 means both: GL_LEFT
    // therefore gives 3, as it names the front left and the back left buffer.
    switch (buffer) {
    case GL_NONE:
        return 0;
    case GL_FRONT_LEFT:
    case GL_FRONT_RIGHT:
    case GL_FRONT:
        return 1;
    case GL_BACK_LEFT:
    case GL_BACK_RIGHT:
    case GL_BACK:
        return 2;
    case GL_LEFT:
    case GL_RIGHT:
    case GL_FRONT_AND_BACK:
        return 3;
    default:
        return -1;
    }
}

int32_t __ZIRCASelectDrawBuffer(KernelLinkBlock* link, uint32_t buffer)
{
    int32_t code = drawBufferCode(buffer);
    // An enum with no code is refused with 0 before a packet is built, so the kernel's current
    // selection stays as it was.
    if (code < 0)
        return 0;
    CommandPacket packet = contextPacket(link, EscapeCommand::SelectDrawBuffer);
    packet.argSigned(code);
    return sendOrForward(link, packet, &SiblingTable::selectDrawBuffer);
}

int32_t __ZIRCAWriteRegisterDirect(KernelLinkBlock* link, uint32_t value)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::WriteRegisterDirect);
    packet.arg(value);
    return sendPacket(link, packet);
}

int32_t __ZIRCASubmitAndSync(KernelLinkBlock* link, uint32_t writeMask)
{
    // The mask travels in the packet, while the words reserved so far are submitted with the
    // command; the caller continues in the next sub-buffer.
    CommandPacket packet = contextPacket(link, EscapeCommand::SubmitWriteMask);
    packet.arg(writeMask);
    return submitAndSwitch(link, packet, &SiblingTable::submitAndSync);
}

int32_t __ZIRCAUpdateClipState(KernelLinkBlock* link, uint32_t value)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::UpdateClipState);
    packet.arg(value);
    return sendOrForward(link, packet, &SiblingTable::updateClipState);
}

int32_t __ZIRCAWaitForIdle(KernelLinkBlock* link)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::WaitForIdle);
    return sendOrForward(link, packet, &SiblingTable::waitForIdle);
}

// --- 20 to 33: textures and pixel copies ------------------------------------------------------

// The texture handle commands; the sibling library receives them with word 1 clear.
CommandPacket texturePacket(const KernelLinkBlock* link, EscapeCommand command)
{
    // The transport has to be known when the packet is built, not only when it is sent, as word 1
    // depends on it. The context handle goes in word 5 either way.
    return CommandPacket(command, siblingTable() != nullptr ? 0 : 1, link->kernelContextHandle);
}

int32_t __ZIRCACreateTextureHandle(GLContextRecord*, KernelLinkBlock* link)
{
    // The raw result is returned, not 1 or 0, in contrast to selecting a handle below.
    CommandPacket packet = texturePacket(link, EscapeCommand::CreateTextureHandle);
    return sendOrForward(link, packet, &SiblingTable::createTextureHandle);
}

int32_t __ZIRCASetTextureQuality(GLContextRecord*, KernelLinkBlock* link, uint32_t quality)
{
    CommandPacket packet = texturePacket(link, EscapeCommand::SetTextureQuality);
    packet.arg(quality);
    return sendOrForward(link, packet, &SiblingTable::setTextureQuality);
}

int32_t __ZIRCADeleteTextureHandle(GLContextRecord*, KernelLinkBlock* link, uint32_t handle)
{
    CommandPacket packet = texturePacket(link, EscapeCommand::DeleteTextureHandle);
    packet.arg(handle);
    return sendOrForward(link, packet, &SiblingTable::deleteTextureHandle);
}

int32_t __ZIRCASelectTextureHandle(GLContextRecord*, KernelLinkBlock* link, uint32_t handle)
{
    CommandPacket packet = texturePacket(link, EscapeCommand::SelectTextureHandle);
    packet.arg(handle);
    // Through the escape the result is reduced to 1 or 0; from the sibling library it comes back
    // as it is.
    return escapeResultAsOne(sendOrForward(link, packet, &SiblingTable::selectTextureHandle));
}

// Fills the header words of a caller-built packet.
void fillHeader(uint32_t* packet, EscapeCommand command, uint32_t onContext, uint32_t word5)
{
    // Words 2 to 4 are not written, so they go out with whatever the caller's buffer holds. The
    // arguments from word 6 on are the caller's as well.
    packet[0] = static_cast<uint32_t>(command);
    packet[1] = onContext;
    packet[5] = word5;
}

// The caller's array must be at least kTextureCommand88Bytes long, as that many bytes are sent
// whatever it has filled in. Words 0, 1 and 5 are overwritten.
int32_t __ZIRCATextureCommand88(GLContextRecord*, KernelLinkBlock* link, uint32_t* packet)
{
    fillHeader(packet, EscapeCommand::Opaque88, 1, link->kernelContextHandle);
    return positiveAsOne(sendEscape(escapeDCOf(link), packet, kTextureCommand88Bytes, nullptr, 0));
}

int32_t __ZIRCATextureCommand83(GLContextRecord*, KernelLinkBlock* link, uint32_t a, uint32_t b,
                                uint32_t c)
{
    CommandPacket packet = texturePacket(link, EscapeCommand::Opaque83);
    packet.arg(a).arg(b).arg(c);
    return escapeResultAsOne(sendOrForward(link, packet, &SiblingTable::textureCommand83));
}

// A border colour as one word: each component times 255, truncated, red in the low byte.
uint32_t packBorderColor(const float color[4])
{
    // Components outside 0 to 1 are held to the byte range so that they cannot spill into the
    // neighbouring byte. The colour (1, 0.5, 0, 1) gives bytes 255, 127, 0 and 255, which makes
    // 0xff007fff.
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        const float scaled = color[i] * 255.0f;
        word |= saturateToByte(scaled) << (8 * i);
    }
    return word;
}

int32_t __ZIRCALoadTextureColors(GLContextRecord* ctx, KernelLinkBlock* link)
{
    // Both copies start at zero and both are sent, five words each, so the packet has a fixed size
    // of ten arguments. A copy that is not filled goes out as zeros.
    TextureParameterCopy copies[2] = {};
    __glActiveUnitParameterCopies(ctx, copies);
    CommandPacket packet = contextPacket(link, EscapeCommand::LoadTextureColors);
    for (const TextureParameterCopy& copy : copies)
        packet.arg(copy.wrapS)
            .arg(copy.wrapT)
            .arg(copy.minFilter)
            .arg(copy.magFilter)
            .arg(packBorderColor(copy.borderColor));
    return escapeResultAsOne(sendOrForward(link, packet, &SiblingTable::loadTextureColors));
}

// Words 0 to 20 of the level loads, in the caller's buffer.
void fillLevelHead(uint32_t* buffer, EscapeCommand command, uint32_t onContext,
                   const KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                   const TextureLevelDownloadWords* level, uint32_t word20)
{
    // The head is built in a zeroed structure and then copied over the start of the buffer. Header
    // words not set here therefore go out as 0, and the caller's word array is not accessed
    // through another type.
    LoadTextureLevelPacket head{};
    head.command = static_cast<uint32_t>(command);
    head.onContext = onContext;
    head.handle = link->kernelContextHandle;
    head.a = a;
    head.b = b;
    head.c = c;
    head.d = d;
    head.download = *level;
    head.e = word20;
    std::memcpy(buffer, &head, sizeof head);
}

int32_t __ZIRCALoadTextureLevelInline(GLContextRecord*, KernelLinkBlock* link, uint32_t a,
                                      uint32_t b, uint32_t c, uint32_t d,
                                      const TextureLevelDownloadWords* level, uint32_t dataWords,
                                      uint32_t* buffer)
{
    const SiblingTable* sibling = siblingTable();
    // Overwrites only the start of the buffer. The data words must already stand behind the head,
    // since nothing here writes them and the size below counts them in.
    fillLevelHead(buffer, EscapeCommand::LoadTextureLevelInline, sibling ? 0 : 1, link, a, b, c, d,
                  level, 0);
    // The size has to cover head and data together, as both travel in one buffer: 256 data words
    // add 1024 bytes to the head.
    uint32_t bytes = kInlineLevelHeadBytes + 4 * dataWords;
    // Unlike most slots, this one turns the sibling's result into 1 or 0 as well.
    if (sibling)
        return positiveAsOne(forwardCall(buffer, bytes, nullptr, sibling->loadTextureLevelInline,
                                         link->escapeDC, bytes, static_cast<const void*>(buffer)));
    return positiveAsOne(sendEscape(escapeDCOf(link), buffer, bytes, nullptr, 0));
}

// Does the same as the inline load above and also brings back a handle for the level. The handle
// is set to 0 on failure, so the caller never reads a stale one.
int32_t __ZIRCALoadTextureLevelInlineChecked(GLContextRecord*, KernelLinkBlock* link, uint32_t a,
                                             uint32_t b, uint32_t c, uint32_t d,
                                             const TextureLevelDownloadWords* level,
                                             uint32_t dataWords, uint32_t* buffer,
                                             uint32_t* levelHandle)
{
    const SiblingTable* sibling = siblingTable();
    fillLevelHead(buffer, EscapeCommand::LoadTextureLevelInlineChecked, sibling ? 0 : 1, link, a, b,
                  c, d, level, 0);
    uint32_t bytes = kInlineLevelHeadBytes + 4 * dataWords;
    // Starts at zero, so a transport that succeeds without writing a reply gives handle 0.
    uint32_t reply = 0;
    int32_t result =
        sibling ? forwardCall(buffer, bytes, nullptr, sibling->loadTextureLevelInlineChecked,
                              link->escapeDC, bytes, static_cast<const void*>(buffer),
                              static_cast<void*>(&reply))
                : sendEscape(escapeDCOf(link), buffer, bytes, &reply, sizeof reply);
    *levelHandle = result > 0 ? reply : 0;
    return escapeResultAsOne(result);
}

int32_t __ZIRCALoadTextureLevel(GLContextRecord*, KernelLinkBlock* link, uint32_t a, uint32_t b,
                                uint32_t c, uint32_t d, const TextureLevelDownloadWords* level,
                                uint32_t* levelHandle, uint32_t e)
{
    const SiblingTable* sibling = siblingTable();
    // An array of words of the structure's exact size, as no data follows the head here. Word 20,
    // which the inline loads set to 0, carries e.
    uint32_t packet[sizeof(LoadTextureLevelPacket) / 4];
    // Word 1 is 1 on both transports, whereas the inline loads clear it for the sibling library.
    fillLevelHead(packet, EscapeCommand::LoadTextureLevel, 1, link, a, b, c, d, level, e);
    uint32_t reply = 0;
    int32_t result =
        sibling ? forwardCall(packet, sizeof packet, nullptr, sibling->loadTextureLevel,
                              link->escapeDC, static_cast<uint32_t>(sizeof packet),
                              static_cast<const void*>(packet), static_cast<void*>(&reply))
                : sendEscape(escapeDCOf(link), packet, sizeof packet, &reply, sizeof reply);
    *levelHandle = result > 0 ? reply : 0;
    // Returned raw for both transports, so callers should test for a positive value rather than
    // for 1.
    return result;
}

// The caller fills in the image fields, and this adds the header, the current readWidth and zeros
// for the trailing words. The structure is changed in place, so anything the caller kept in those
// fields is lost.
int32_t __ZIRCALoadTextureSubImage(GLContextRecord* ctx, KernelLinkBlock* link,
                                   LoadSubImagePacket* packet)
{
    packet->command = static_cast<uint32_t>(EscapeCommand::LoadTextureSubImage);
    packet->onContext = 1;
    packet->handle = link->kernelContextHandle;
    packet->register272 = ctx->shadow.registerShadow->readWidth;
    for (uint32_t& word : packet->rest)
        word = 0;
    if (const SiblingTable* sibling = siblingTable())
        return forwardCall(packet, sizeof *packet, nullptr, sibling->loadTextureSubImage,
                           link->escapeDC, static_cast<uint32_t>(sizeof *packet),
                           static_cast<const void*>(packet));
    return sendEscape(escapeDCOf(link), packet, sizeof *packet, nullptr, 0);
}

int32_t __ZIRCADumpTextureMap(GLContextRecord*, KernelLinkBlock* link, uint32_t a)
{
    CommandPacket packet(EscapeCommand::DumpTextureMap, 0, link->kernelContextHandle);
    packet.arg(a);
    // The buffer is one byte longer than the size given to the kernel. That last byte stays zero,
    // so the text always has an end even when the reply fills its whole space.
    char reply[kDumpTextureMapReplyBytes + 1] = {};
    int32_t result = sendPacket(link, packet, reply, kDumpTextureMapReplyBytes);
    // Both the command and its result are logged before the result is tested, so a failed dump
    // leaves a trace in the log too.
    __wglLogMessageCode("Texture map dump, command", static_cast<int32_t>(packet.words.command));
    __wglLogMessageCode("Texture map dump, result", result);
    if (result <= 0)
        return 0;
    __wglLogMessage("******* Driver Texture Map *****");
    // The reply is text, one line after the other.
    char* line = reply;
    for (char* p = reply;; ++p) {
        if (*p == '\n' || *p == '\0') {
            // The end has to be noted before the character is replaced by a terminator, otherwise
            // a newline would look like the end of the text.
            bool end = *p == '\0';
            *p = '\0';
            // Empty lines are skipped: the reply "A\n\nB" logs A and B only.
            if (*line != '\0')
                __wglLogMessage(line);
            if (end)
                break;
            line = p + 1;
        }
    }
    return result;
}

int32_t __ZIRCACopyFramebufferRect(KernelLinkBlock* link, GLContextRecord*, int32_t x, int32_t y,
                                   uint32_t width, uint32_t height, int32_t destX, int32_t destY,
                                   uint32_t sourceCode, uint32_t destCode)
{
    // The mode depends on whether source and destination codes are equal and whether the source is
    // 3. From 1 to 1 gives 4, from 3 to 3 gives 3, from 3 to 1 gives 1, and from 1 to 2 gives 2.
    uint32_t mode =
        sourceCode == destCode ? (sourceCode == 3 ? 3u : 4u) : (sourceCode == 3 ? 1u : 2u);
    CommandPacket packet = contextPacket(link, EscapeCommand::CopyFramebufferRect);
    packet.argSigned(x).argSigned(y).arg(width).arg(height).argSigned(destX).argSigned(destY).arg(
        mode);
    // The result is dropped and 1 returned, as for the framebuffer reads.
    sendOrForward(link, packet, &SiblingTable::copyFramebufferRect);
    return 1;
}

// The current colour as the chip takes it: through the colour packer, or the index packer in
// colour-index mode.
uint32_t packedCurrentColor(GLContextRecord* ctx)
{
    // The packers are called through the context's procedure table, so the word follows whichever
    // packer is installed there.
    if (ctx->life.colorIndexMode)
        return ctx->procs.packIndexProc(ctx->state.currentIndex);
    const float* c = ctx->state.currentColor;
    return ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
}

int32_t __ZIRCAKernelCopyPixels(GLContextRecord* ctx, KernelLinkBlock* link, int32_t x, int32_t y,
                                int32_t destX, int32_t destY, uint32_t width, uint32_t height,
                                uint32_t type)
{
    const RegisterShadow* s = ctx->shadow.registerShadow;
    // Any type other than depth or stencil is treated as a colour copy and gets 3.
    uint32_t typeCode = type == GL_DEPTH ? 2u : type == GL_STENCIL ? 1u : 3u;
    CommandPacket packet = contextPacket(link, EscapeCommand::KernelCopyPixels);
    packet.argSigned(x)
        .argSigned(y)
        .argSigned(destX)
        .argSigned(destY)
        .arg(width)
        .arg(height)
        .arg(s->depthClear)
        .arg(packedCurrentColor(ctx))
        .arg(typeCode);
    // The shadow words travel in the packet behind the nine arguments above, in words 15 to 30.
    // The receiver knows them by position only, so neither their order nor their number may
    // change. They are read from the shadow, which must be current at this point.
    const uint32_t registers[] = {
        s->shading,     s->depthClear,    s->depthMode,         s->constantColor,
        s->stencilMode, s->bufferEnables, s->widthProducts,     s->opaque48,
        s->alphaTest,   s->writeMode,     s->framebufferLayout, s->readWidth,
        s->colorFormat, s->readExtra,     s->opaque337,         s->blendMode,
    };
    for (uint32_t word : registers)
        packet.arg(word);
    return sendOrForward(link, packet, &SiblingTable::kernelCopyPixels);
}

// --- 34 to 47: layer planes, swap hints, buffer regions, services -----------------------------

int32_t __ZIRCADescribeLayerPlane(HDC dc, int32_t pixelFormat, int32_t plane, void* descriptor)
{
    // The layer-plane commands work on a device context and have no kernel context, so word 5
    // carries the pixel format where others carry the handle.
    CommandPacket packet(EscapeCommand::DescribeLayerPlane, 0, static_cast<uint32_t>(pixelFormat));
    packet.argSigned(plane);
    uint8_t reply[kLayerPlaneDescriptorBytes] = {};
    int32_t result =
        positiveAsOne(sendEscape(dc, packet.data(), packet.bytes(), reply, sizeof reply));
    // Copied only on success, so the caller's descriptor keeps its contents when the query fails.
    if (result)
        std::memcpy(descriptor, reply, sizeof reply);
    return result;
}

// A palette count whose packet or reply size cannot be formed is refused.
bool paletteCountUsable(int32_t count)
{
    // The limit keeps head plus entries within a signed 32-bit size, because sendEscape passes
    // sizes on as int. A negative count is refused before the cast could turn it into a huge one.
    return count >= 0 &&
           static_cast<uint32_t>(count) <= (0x7fffffffu - kSetLayerPaletteHeadBytes) / 4;
}

int32_t __ZIRCASetLayerPaletteEntries(HDC dc, int32_t pixelFormat, int32_t plane, int32_t count,
                                      const uint32_t* entries)
{
    // Must come before the size is computed, since the multiplication by 4 could otherwise wrap
    // round and allocate too little.
    if (!paletteCountUsable(count))
        return 0;
    uint32_t bytes = kSetLayerPaletteHeadBytes + 4 * static_cast<uint32_t>(count);
    // The packet varies in length, so it is allocated rather than built as a CommandPacket. Zeroed
    // memory leaves words 2 to 4 at 0.
    uint32_t* packet = static_cast<uint32_t*>(__wglAllocZero(bytes));
    if (packet == nullptr)
        return 0;
    packet[0] = static_cast<uint32_t>(EscapeCommand::SetLayerPaletteEntries);
    packet[1] = 1;
    packet[5] = static_cast<uint32_t>(pixelFormat);
    packet[6] = static_cast<uint32_t>(plane);
    packet[7] = static_cast<uint32_t>(count);
    // With a count of 0 the copy is skipped, so entries may then be null and only the head is
    // sent.
    if (count > 0)
        std::memcpy(packet + 8, entries, 4 * static_cast<uint32_t>(count));
    int32_t result = positiveAsOne(sendEscape(dc, packet, bytes, nullptr, 0));
    // Freed before returning whatever the escape answered; the refusals above return before there
    // is anything to free.
    __wglFree(packet);
    return result;
}

int32_t __ZIRCAGetLayerPaletteEntries(HDC dc, int32_t pixelFormat, int32_t plane, int32_t count,
                                      uint32_t* entries)
{
    if (!paletteCountUsable(count))
        return 0;
    CommandPacket packet(EscapeCommand::GetLayerPaletteEntries, 1,
                         static_cast<uint32_t>(pixelFormat));
    packet.argSigned(plane).argSigned(count);
    // The caller's array is itself the reply buffer, with no copy in between, so it must have room
    // for count entries.
    return positiveAsOne(
        sendEscape(dc, packet.data(), packet.bytes(), entries, 4 * static_cast<uint32_t>(count)));
}

int32_t __ZIRCARealizeLayerPalette(HDC dc, int32_t pixelFormat, int32_t plane)
{
    CommandPacket packet(EscapeCommand::RealizeLayerPalette, 1, static_cast<uint32_t>(pixelFormat));
    packet.argSigned(plane);
    return positiveAsOne(sendEscape(dc, packet.data(), packet.bytes(), nullptr, 0));
}

int32_t __ZIRCASwapLayerBuffers(HDC dc, uint32_t planeMask)
{
    // The plane mask takes word 5 and there are no arguments, so the packet is just its six header
    // words.
    CommandPacket packet(EscapeCommand::SwapLayerBuffers, 1, planeMask);
    return positiveAsOne(sendEscape(dc, packet.data(), packet.bytes(), nullptr, 0));
}

int32_t __ZIRCAAddSwapHintRect(KernelLinkBlock* link, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    // x stands where the context handle would.
    CommandPacket packet(EscapeCommand::AddSwapHintRect, 1, static_cast<uint32_t>(x));
    packet.argSigned(y).argSigned(width).argSigned(height);
    // The library's result is dropped and 1 returned, while the escape route returns what the
    // kernel answered.
    if (const SiblingTable* sibling = siblingTable()) {
        forwardCall(packet.data(), packet.bytes(), nullptr, sibling->addSwapHintRect,
                    link->escapeDC, packet.data());
        return 1;
    }
    return sendPacket(link, packet);
}

int32_t __ZIRCANewBufferRegion(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t* regionOut)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::NewBufferRegion);
    packet.arg(a).arg(b);
    uint32_t reply = 0;
    int32_t result = sendPacket(link, packet, &reply, sizeof reply);
    // A result of 0 leaves the caller's variable as it was, so it should be set beforehand if it
    // is read regardless of the result.
    if (result != 0)
        *regionOut = reply;
    return result;
}

int32_t __ZIRCADeleteBufferRegion(KernelLinkBlock* link, uint32_t region)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::DeleteBufferRegion);
    packet.arg(region);
    return sendPacket(link, packet);
}

int32_t __ZIRCAReadBufferRegion(KernelLinkBlock* link, uint32_t region, int32_t x, int32_t y,
                                int32_t width, int32_t height)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::ReadBufferRegion);
    packet.arg(region).argSigned(x).argSigned(y).argSigned(width).argSigned(height);
    return sendPacket(link, packet);
}

int32_t __ZIRCADrawBufferRegion(KernelLinkBlock* link, uint32_t region, int32_t x, int32_t y,
                                int32_t width, int32_t height, int32_t destX, int32_t destY)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::DrawBufferRegion);
    packet.arg(region)
        .argSigned(x)
        .argSigned(y)
        .argSigned(width)
        .argSigned(height)
        .argSigned(destX)
        .argSigned(destY);
    return sendPacket(link, packet);
}

// Submits the reserved words with the value, like the fast clears. On Windows 95/98 the slot holds
// a stub that returns 1 without submitting or switching sub-buffers.
int32_t __ZIRCASubmitRegister304(KernelLinkBlock* link, uint32_t value)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::SubmitRegister304);
    packet.arg(value);
    return submitAndSwitchByEscape(link, packet);
}

int32_t __ZIRCABlitService(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply)
{
    KernelLinkBlock* link = &ctx->link;
    // The library gets the caller's packet as it stands, without the header words, and is called
    // directly rather than through forwardCall.
    if (const SiblingTable* sibling = siblingTable())
        return sibling->blitService(link->escapeDC, packet, reply);
    fillHeader(packet, EscapeCommand::BlitService, 1, link->kernelContextHandle);
    // The sizes are fixed by the command, so the caller's packet and reply arrays must be at least
    // kBlitServiceBytes and kBlitServiceReplyBytes long.
    return sendEscape(escapeDCOf(link), packet, kBlitServiceBytes, reply, kBlitServiceReplyBytes);
}

int32_t __ZIRCATexturePageService(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply)
{
    KernelLinkBlock* link = &ctx->link;
    // Follows the same rule as the blit service: the header is filled in only when the packet goes
    // out as an escape.
    if (const SiblingTable* sibling = siblingTable())
        return sibling->texturePageService(link->escapeDC, packet, reply);
    fillHeader(packet, EscapeCommand::TexturePageService, 1, link->kernelContextHandle);
    return sendEscape(escapeDCOf(link), packet, kTexturePageServiceBytes, reply,
                      kTexturePageServiceReplyBytes);
}

int32_t __ZIRCAQueryBackBufferValid(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c,
                                    uint32_t d)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::QueryBackBufferValid);
    packet.arg(a).arg(b).arg(c).arg(d);
    uint32_t reply = 0;
    int32_t result = sendPacket(link, packet, &reply, sizeof reply);
    // A result of 0 has two meanings, a failed query or an answer of 0, and both tell the caller
    // not to rely on the back buffer.
    return result != 0 ? static_cast<int32_t>(reply) : 0;
}

// --- The stubs of Windows 95/98 ------------------------------------------------------------

int32_t __ZIRCASubmitCommandA8_Stub(KernelLinkBlock*, uint32_t, uint32_t, uint32_t, uint32_t,
                                    uint32_t, uint32_t)
{
    return 0;
}
// Slots 16, 41 and 44 share the buffer-region switch of this platform: always on.
int32_t bufferRegionEnabledStub(KernelLinkBlock*, uint32_t) { return 1; }
int32_t textureCommand88Stub(GLContextRecord*, KernelLinkBlock*, uint32_t*) { return 0; }
// Answers 1 without writing to the log, so success here does not mean that a map was dumped.
int32_t __ZIRCADumpTextureMap_Stub(GLContextRecord*, KernelLinkBlock*, uint32_t) { return 1; }
int32_t __ZIRCADescribeLayerPlane_Stub(HDC, int32_t, int32_t, void*) { return 0; }
int32_t setLayerPaletteStub(HDC, int32_t, int32_t, int32_t, const uint32_t*) { return 0; }
int32_t getLayerPaletteStub(HDC, int32_t, int32_t, int32_t, uint32_t*) { return 0; }
int32_t realizeLayerPaletteStub(HDC, int32_t, int32_t) { return 0; }
int32_t swapLayerBuffersStub(HDC, uint32_t) { return 0; }
// No region handle comes back on this platform, so no region is made.
int32_t __ZIRCANewBufferRegion_Stub(KernelLinkBlock*, uint32_t, uint32_t, uint32_t*) { return 0; }
// The region stubs that read and draw answer 1 although nothing is copied. The stub for a new
// region returns 0 and leaves its output untouched.
int32_t __ZIRCAReadBufferRegion_Stub(KernelLinkBlock*, uint32_t, int32_t, int32_t, int32_t, int32_t)
{
    return 1;
}
int32_t drawBufferRegionStub(KernelLinkBlock*, uint32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t)
{
    return 1;
}
int32_t queryBackBufferValidStub(KernelLinkBlock*, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 0;
}

// The slots used on every platform. The wrappers defined above pick their transport when they are
// called, by asking for the sibling table, so the same pointers serve both systems.
void fillCommonSlots(HardwareInterfaceTable& t)
{
    t.createKernelContext = __ZIRCACreateKernelContext;
    t.unmapDmaBuffer = __ZIRCAUnmapDmaBuffer;
    t.bindDrawable = __ZIRCABindDrawable;
    t.bindDrawableWithCode = __ZIRCABindDrawableWithCode;
    t.kernelCommand6E = __ZIRCAKernelCommand6E;
    t.sendDMABuffer = __ZIRCASendDMABuffer;
    t.sendDMABufferWithTexture = __ZIRCASendDMABufferWithTexture;
    t.queryBoardRecord = __ZIRCAQueryBoardRecord;
    t.fastClear = __ZIRCAFastClear;
    t.fastClearRect = __ZIRCAFastClearRect;
    t.setClipRectangle = __ZIRCASetClipRectangle;
    t.readFramebufferSpan = __ZIRCAReadFramebufferSpan;
    t.readFramebufferRect = __ZIRCAReadFramebufferRect;
    t.selectDrawBuffer = __ZIRCASelectDrawBuffer;
    t.submitAndSync = __ZIRCASubmitAndSync;
    t.updateClipState = __ZIRCAUpdateClipState;
    t.waitForIdle = __ZIRCAWaitForIdle;
    t.createTextureHandle = __ZIRCACreateTextureHandle;
    t.setTextureQuality = __ZIRCASetTextureQuality;
    t.deleteTextureHandle = __ZIRCADeleteTextureHandle;
    t.selectTextureHandle = __ZIRCASelectTextureHandle;
    t.textureCommand83 = __ZIRCATextureCommand83;
    t.loadTextureColors = __ZIRCALoadTextureColors;
    t.loadTextureLevelInline = __ZIRCALoadTextureLevelInline;
    t.loadTextureLevelInlineChecked = __ZIRCALoadTextureLevelInlineChecked;
    t.loadTextureLevel = __ZIRCALoadTextureLevel;
    t.loadTextureSubImage = __ZIRCALoadTextureSubImage;
    t.copyFramebufferRect = __ZIRCACopyFramebufferRect;
    t.kernelCopyPixels = __ZIRCAKernelCopyPixels;
    t.addSwapHintRect = __ZIRCAAddSwapHintRect;
    t.blitService = __ZIRCABlitService;
    t.texturePageService = __ZIRCATexturePageService;
}

// Covers exactly the slots that fillSiblingStubs covers. A slot added to one needs its counterpart
// in the other, or it stays null on one platform, since the table is zeroed first.
void fillEscapeOnlySlots(HardwareInterfaceTable& t)
{
    t.submitCommandA8 = __ZIRCASubmitCommandA8;
    t.writeRegisterDirect = __ZIRCAWriteRegisterDirect;
    t.textureCommand88 = __ZIRCATextureCommand88;
    t.dumpTextureMap = __ZIRCADumpTextureMap;
    t.describeLayerPlane = __ZIRCADescribeLayerPlane;
    t.setLayerPaletteEntries = __ZIRCASetLayerPaletteEntries;
    t.getLayerPaletteEntries = __ZIRCAGetLayerPaletteEntries;
    t.realizeLayerPalette = __ZIRCARealizeLayerPalette;
    t.swapLayerBuffers = __ZIRCASwapLayerBuffers;
    t.newBufferRegion = __ZIRCANewBufferRegion;
    t.deleteBufferRegion = __ZIRCADeleteBufferRegion;
    t.readBufferRegion = __ZIRCAReadBufferRegion;
    t.drawBufferRegion = __ZIRCADrawBufferRegion;
    t.submitRegister304 = __ZIRCASubmitRegister304;
    t.queryBackBufferValid = __ZIRCAQueryBackBufferValid;
}

void fillSiblingStubs(HardwareInterfaceTable& t)
{
    t.submitCommandA8 = __ZIRCASubmitCommandA8_Stub;
    // One function fits these three slots because they share a signature: a link and one word. It
    // answers 1 and does nothing.
    t.writeRegisterDirect = bufferRegionEnabledStub;
    t.deleteBufferRegion = bufferRegionEnabledStub;
    t.submitRegister304 = bufferRegionEnabledStub;
    t.textureCommand88 = textureCommand88Stub;
    t.dumpTextureMap = __ZIRCADumpTextureMap_Stub;
    t.describeLayerPlane = __ZIRCADescribeLayerPlane_Stub;
    t.setLayerPaletteEntries = setLayerPaletteStub;
    t.getLayerPaletteEntries = getLayerPaletteStub;
    t.realizeLayerPalette = realizeLayerPaletteStub;
    t.swapLayerBuffers = swapLayerBuffersStub;
    t.newBufferRegion = __ZIRCANewBufferRegion_Stub;
    t.readBufferRegion = __ZIRCAReadBufferRegion_Stub;
    t.drawBufferRegion = drawBufferRegionStub;
    t.queryBackBufferValid = queryBackBufferValidStub;
}

}  // namespace

// Zero counts as refused, like a negative result. The flag is only ever set here; a later submit
// that succeeds does not clear it.
void __ZIRCANoteRefusedSubmit(GLContextRecord* ctx, int32_t result)
{
    if (result <= 0)
        ctx->dma.dmaStateLost = true;
}

// Chooses the platform's slots and must run before a slot is called. It starts from an empty
// table, so it can be run again without keeping entries from an earlier choice.
BOOL __wglBuildHardwareInterface()
{
    __wglOpenOptionKey();  // the one option read only at start-up: DMA flushes switched off
    attachForBenchmark = benchmarkThreads != FALSE;
    hardwareInterfaceTable = HardwareInterfaceTable{};
    // On the other systems nothing has to be loaded, so this branch cannot fail.
    if (!isWin9x) {
        if (escapeProc == nullptr)
            escapeProc = ExtEscape;
        fillCommonSlots(hardwareInterfaceTable);
        fillEscapeOnlySlots(hardwareInterfaceTable);
        return TRUE;
    }
    // With the stub in place, the escapes that have no sibling entry, such as those at the end of
    // the file, are answered with 1 and do not reach the system.
    if (escapeProc == nullptr)
        escapeProc = __ZIRCAEscapeStub;
    // The library is loaded before any slot is filled. If that fails the table stays null
    // throughout, and the caller must not use it after FALSE.
    if (!__wglLoadSiblingLibrary())
        return FALSE;
    fillCommonSlots(hardwareInterfaceTable);
    fillSiblingStubs(hardwareInterfaceTable);
    return TRUE;
}

// --- Escapes outside the table --------------------------------------------------------------

void __ZIRCAFastClearWindow(GLContextRecord* ctx, uint32_t a, uint32_t b, uint32_t c)
{
    // Sent directly, with no look at the sibling table and no result for the caller. It does not
    // fill the shared header or switch sub-buffers, in contrast to the fast clears in the table.
    CommandPacket packet = contextPacket(&ctx->link, EscapeCommand::FastClearWindow);
    packet.arg(a).arg(b).arg(c);
    sendPacket(&ctx->link, packet);
}

int32_t __ZIRCAOrbexRequestStateReadback(GLContextRecord*, KernelLinkBlock* link, uint32_t what)
{
    // The value returned is the raw answer to the request. No reply buffer is passed, so the state
    // itself does not come back through this call.
    CommandPacket packet = contextPacket(link, EscapeCommand::OrbexRequestStateReadback);
    packet.arg(what);
    return sendPacket(link, packet);
}

int32_t __ZIRCASetCoreClock(KernelLinkBlock* link, uint32_t clockMode)
{
    CommandPacket packet = contextPacket(link, EscapeCommand::SetCoreClock);
    // The clock mode is the second argument, in word 7; the zero before it holds word 6 and cannot
    // be left out.
    packet.arg(0).arg(clockMode);
    return sendPacket(link, packet);
}

void __ZIRCADisableOrbex(GLContextRecord* ctx, uint32_t value)
{
    // The result is not passed on, so a caller cannot learn from this call whether the command was
    // accepted.
    CommandPacket packet = contextPacket(&ctx->link, EscapeCommand::DisableOrbex);
    packet.arg(value);
    sendPacket(&ctx->link, packet);
}

int32_t __ZIRCAOrbexSegmentService(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply)
{
    KernelLinkBlock* link = &ctx->link;
    // Fills words 0, 1 and 5 of the caller's packet whichever platform it runs on, as this command
    // has no sibling route. The arrays must have the fixed sizes sent below.
    fillHeader(packet, EscapeCommand::OrbexSegmentService, 1, link->kernelContextHandle);
    return sendEscape(escapeDCOf(link), packet, kSegmentServiceBytes, reply,
                      kSegmentServiceReplyBytes);
}

// What the coprocessor is sent again when an attribute group comes back (a pop, a copy between
// contexts): the polygon offset and the texture-generation planes live in coprocessor registers
// outside the control words, so the upload of the words does not carry them.
#include <bit>
#include <cstdint>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "gl/enums.h"

namespace {

constexpr uint32_t OffsetFactor = 889;
constexpr uint32_t OffsetUnits = 890;
constexpr uint32_t PlaneGroupBase = 0x8360;

}  // namespace

void __ZIRCAOrbexWritePolygonOffset(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    // The units in steps of the integer depth range, as the offset call sends them.
    const uint32_t largest = ctx->life.depthDesc.depthMaxInteger;
    double units = static_cast<double>(s.polygonOffsetUnits) * 3.0 /
                   static_cast<double>(largest != 0 ? largest : 1);
    if (ctx->life.depthBits == 32)
        units *= 256.0;
    const float factor =
        driverOptions.supportCatia ? s.polygonOffsetFactor + 0.3f : s.polygonOffsetFactor;
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OffsetFactor, std::bit_cast<uint32_t>(factor));
    out.put(OffsetUnits, std::bit_cast<uint32_t>(static_cast<float>(units)));
}

void __ZIRCAOrbexWriteTexGenPlanes(GLContextRecord* ctx)
{
    const TextureUnitAttribs* a = ctx->tex.activeUnitAttribs;
    if (a == nullptr)
        return;
    // One plane per coordinate: the one its mode uses, when it uses one.
    for (uint32_t k = 0; k < 4; ++k) {
        const TexGenCoord& g = a->texGen[k];
        const float* plane = g.mode == GL_EYE_LINEAR      ? g.eyePlane
                             : g.mode == GL_OBJECT_LINEAR ? g.objectPlane
                                                          : nullptr;
        if (plane == nullptr)
            continue;
        PacketWriter out = reserveOrbex(ctx, 5);
        out.put(((0x1111u << k) << 16) | PlaneGroupBase);
        for (int i = 0; i < 4; ++i)
            out.putFloat(plane[i]);
    }
}

// A context with just what the set-up engine renderers read, a command buffer that records every
// reservation, and vertex records built by hand. A test calls a renderer and reads the words.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "context/context.h"
#include "gl/enums.h"
#include "hw/pixel_formats.h"
#include "raster/color_pack.h"
#include "setup/vindo_renderers.h"

// What the stand-ins below saw; one instance, reset by each fixture.
struct SetupStandIns {
    std::vector<uint32_t> reservations;
    bool moveOnNextReserve = false;  // the next reservation submits and starts a new sub-buffer
    uint32_t* movedTo = nullptr;
    float scaleS[2] = {0, 0}, scaleT[2] = {0, 0};
    bool twoSided = false;
    struct Clipped {
        PrimitiveDescriptor* triangle;
        VertexRecord* provoking;
        uint8_t facing;
        uint32_t clipOr;
    };
    std::vector<Clipped> clipped;
    // Segments handed to the line clipper, and the stipple request each found.
    struct ClippedLine {
        VertexRecord* from;
        VertexRecord* to;
        bool restartPending;
    };
    std::vector<ClippedLine> clippedLines;
};
extern SetupStandIns setupStandIns;

inline float wordFloat(uint32_t w) { return std::bit_cast<float>(w); }
inline uint32_t floatWord(float f) { return std::bit_cast<uint32_t>(f); }

class SetupTest : public testing::Test {
protected:
    void SetUp() override
    {
        setupStandIns = {};
        ctx = std::make_unique<GLContextRecord>();
        shadow = std::make_unique<RegisterShadow>();
        ctx->shadow.registerShadow = shadow.get();
        ctx->life.chipType = ChipVestrane;
        ctx->life.rgbaMode = 1;
        ctx->dma.dmaReserveData = reserve;
        ctx->dma.dmaWritePointer = buffer.data();
        ctx->procs.packColorProc = __ZIRCAPackColorRGBA;
        ctx->procs.packIndexProc = __ZIRCAPackIndex8;
        ctx->pipe.compositeIsAffine = 1;
        ctx->pipe.vertexBuffer = records;
        ctx->pipe.primitiveDescriptors = descriptors;
        ctx->pipe.triangleSetups = setups;
        for (int i = 0; i < 40; ++i) {
            VertexRecord& v = records[i];
            v.window[0] = 4.0f + i;
            v.window[1] = 8.0f + 2 * i;
            v.window[2] = 0.25f;
            v.invW = 1.0f;
            for (int k = 0; k < 4; ++k) {
                v.frontColor[k] = 0.125f * (k + 1);
                v.backColor[k] = 0.5f + 0.0625f * k;
            }
            v.frontColor[0] = 0.01f * i;  // each record a red of its own
            v.color = v.frontColor;
            v.fog = 1.0f;
            for (int u = 0; u < 2; ++u) {
                v.texCoord[u][0] = 0.5f + u;
                v.texCoord[u][1] = 0.25f + u;
                v.texCoord[u][3] = 1.0f;
            }
        }
    }

    static uint32_t reserve(GLContextRecord* c, uint32_t words)
    {
        setupStandIns.reservations.push_back(words);
        if (!setupStandIns.moveOnNextReserve)
            return 0;
        setupStandIns.moveOnNextReserve = false;
        c->dma.dmaWritePointer = setupStandIns.movedTo;
        return 1;
    }

    // The words written since the start of the buffer.
    std::vector<uint32_t> words() const
    {
        return std::vector<uint32_t>(buffer.data(),
                                     static_cast<const uint32_t*>(ctx->dma.dmaWritePointer));
    }
    // The list and single-triangle members of a row.
    struct Members {
        TriangleProc triangleProc;
        BatchRunProc triangleBatchProc;
    };
    template <VertexFormat F>
    static Members row()
    {
        return {&__ZIRCAVindoTriangle<F>, &__ZIRCAVindoTriangles<F>};
    }
    // The words of one vertex packet: X, Y, Z of a record.
    std::vector<uint32_t> xyz(const VertexRecord& v) const
    {
        return {floatWord(v.window[0]), floatWord(v.window[1]), floatWord(v.window[2])};
    }

    std::unique_ptr<GLContextRecord> ctx;
    std::unique_ptr<RegisterShadow> shadow;
    std::array<uint32_t, 4096> buffer{};
    VertexRecord records[40]{};
    PrimitiveDescriptor descriptors[38]{};
    TriangleSetup setups[38]{};
};

namespace fmt {
using enum TextureUnits;
using enum ColourForm;
inline constexpr VertexFormat smooth{None, Smooth, FogForm::None};
inline constexpr VertexFormat flat{None, Flat, FogForm::None};
inline constexpr VertexFormat flatHostFog{None, Flat, FogForm::Host};
inline constexpr VertexFormat smoothHostFog{None, Smooth, FogForm::Host};
}  // namespace fmt

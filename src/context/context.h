// The per-context record. Each subsystem keeps its fields in a header of its own under context/;
// this file only assembles them. Data only: no function lives here.
#pragma once

#include "context/life.h"
#include "context/config.h"
#include "context/link.h"
#include "context/dma.h"
#include "context/shadow.h"
#include "context/procs.h"
#include "context/state.h"
#include "context/pipeline.h"
#include "context/raster.h"
#include "context/setup.h"
#include "context/coproc.h"
#include "context/lists.h"
#include "context/texture.h"
#include "context/pixel.h"

struct GLContextRecord {
    ContextLife life;         // list links, handle, threads, window, pixel format
    ContextConfig config;     // options per context, chip type, strings
    KernelLinkBlock link;     // handed to the kernel driver and the sibling library
    CommandBuffer dma;        // DMA command buffer bookkeeping
    ShadowFields shadow;      // register shadow and its derived words
    ProcedureSlots procs;     // procedure slots chosen by make-current and validation
    GLStateFields state;      // the GL state machine
    PipelineFields pipe;      // host vertex pipeline
    RasterFields raster;      // host primitive set-up and emitters
    SetupEngineFields setup;  // set-up engine renderers
    CoprocFields orbex;       // geometry coprocessor path
    ListFields lists;         // display lists
    TextureFields tex;        // texture objects and units
    PixelFields pixel;        // pixel store, transfer, maps, accumulation
};

// What the matrix code calls outside itself, recorded for the tests, and a context to run it on.
#pragma once

#include <cstdint>
#include <memory>

#include "context/context.h"

struct StandInLog {
    uint32_t lastError;
    int errors;
    int modelSpaceLightingSetups;
    int balanceChecks;
    int balanceDisarms;
    int windowClipUpdates;
    int batchFlushes;
    int matrixUploads;
    int spanTests;
};

extern StandInLog standIns;

// A context with its matrix stacks, after the transform defaults: a 640 x 480 drawable with a
// depth scale of 1, current on the calling thread.
class MatrixContext {
public:
    MatrixContext();
    ~MatrixContext();
    GLContextRecord* operator->() { return ctx.get(); }
    GLContextRecord* get() { return ctx.get(); }
    MatrixStateFields& m() { return ctx->state.matrices; }

private:
    std::unique_ptr<GLContextRecord> ctx;
};

// Processor and option switches the analysis reads, restored after each test.
struct ProcessorSwitches {
    bool threeDNow = false;
    bool sse = false;
    bool orbex = false;
    bool disableModelSpaceLighting = false;
};
void setSwitches(const ProcessorSwitches& s);

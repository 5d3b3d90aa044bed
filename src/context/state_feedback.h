// Context fields of feedback and selection: the application's two buffers with their write
// positions, the open hit record and the name stack.
#pragma once

#include <cstdint>

inline constexpr int32_t nameStackDepth = 64;

struct FeedbackSelectState {
    float* feedbackBuffer;  // null until glFeedbackBuffer
    float* feedbackWritePointer;
    int32_t feedbackSize;      // in values
    uint32_t feedbackType;     // GL_2D .. GL_4D_COLOR_TEXTURE
    uint8_t feedbackOverflow;  // a value did not fit; nothing more is written

    uint32_t* selectBuffer;  // null until glSelectBuffer
    uint32_t* selectWritePointer;
    int32_t selectSize;       // in words
    uint8_t selectOverflow;   // a hit record did not fit
    uint32_t hitCount;        // hit records begun since the mode was entered
    uint32_t* openHitRecord;  // the minimum-depth word of the open record
    uint8_t hitOpen;          // the open record takes further hits

    uint32_t nameStack[nameStackDepth];
    uint32_t* nameStackPointer;  // the next free entry; nameStack when empty
};

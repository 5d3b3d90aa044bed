// Context fields of the geometry coprocessor path.
#pragma once

#include <cstdint>

struct CoprocFields {
    // Attributes given inside glBegin/glEnd whose writes to the coprocessor were deferred.
    uint32_t pendingAttributeBits;
    // Selection and feedback on the coprocessor: the kernel has the coprocessor write its words
    // into the application's buffer at these positions, taking at most the words left.
    uint32_t* selectWritePointer;
    uint32_t selectWordsLeft;
    uint8_t selectOverflow;  // the application's selection buffer is full
    uint32_t* feedbackWritePointer;
    uint32_t feedbackWordsLeft;
    uint8_t feedbackOverflow;  // the application's feedback buffer is full
};

// Copying a vertex record: every word, then the copy's colour pointer aimed at its own front
// colour, so that the copy never draws with the colour of the record it came from.
#pragma once

#include <cstring>

#include "context/vertex_record.h"

inline void __glCopyVertex(VertexRecord* destination, const VertexRecord* source)
{
    if (destination != source)
        std::memcpy(destination, source, sizeof *destination);
    destination->color = destination->frontColor;
}

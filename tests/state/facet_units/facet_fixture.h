// A context of the facet-normal procedures' own, with recorders behind the renderer slots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "context/context.h"

struct FacetStandIns {
    int listRecordsBegun = 0;
    int32_t listBytesTaken = 0;
    int32_t listMargin = 0;
    int inverseUpdates = 0;
    bool twoSided = false;
    int pointSetups = 0;
    int lineSetups = 0;
    float offset = 0.0f;
};
extern FacetStandIns facetStandIns;

// The boundary records as the Windows compiler lays them out, for the 32-bit tests to compare.
#include "build/boundary_layouts.h"

extern "C" __attribute__((stdcall)) const LayoutRow* TrialLayouts(unsigned* count)
{
    *count = sizeof boundaryLayouts / sizeof boundaryLayouts[0];
    return boundaryLayouts;
}

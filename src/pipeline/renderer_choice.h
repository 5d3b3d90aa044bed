// The renderer choice: the procedures that turn assembled primitives into register packets, looked
// up from the state bits that select among the host set-ups, the vertex-data emitters and the set-up
// engine's renderers. Made when the mode word asks for a re-pick; ends with the stage choice.
#pragma once

struct GLContextRecord;

void __glPickRenderProcs(GLContextRecord* ctx);
// The set-up engine's part: the row of the state and its members for every role.
void __ZIRCAVindoPickRenderers(GLContextRecord* ctx);
// The host line segment procedure.
void __glPickLineSegmentProc(GLContextRecord* ctx);

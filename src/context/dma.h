// Context fields of DMA command buffer bookkeeping.
#pragma once

struct CommandBuffer {
};

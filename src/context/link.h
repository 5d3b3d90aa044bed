// Context fields of the block handed to the kernel driver and the sibling library.
#pragma once

struct KernelLinkBlock {
};

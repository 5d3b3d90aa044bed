// Context fields of list links, handle, owning thread, window and pixel format of a context.
#pragma once

struct ContextLife {
};

// Context fields of pixel store, transfer and map state, and the accumulation buffer.
#pragma once

struct PixelFields {
};

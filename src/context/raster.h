// Context fields of host primitive set-up and the chip-specific emitters.
#pragma once

struct RasterFields {};

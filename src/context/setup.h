// Context fields of the set-up engine line and polygon renderers.
#pragma once

struct SetupEngineFields {};

// Context fields of the register shadow and the words derived from it.
#pragma once

struct ShadowFields {
};

// Context fields of texture objects and texture units.
#pragma once

struct TextureFields {
};

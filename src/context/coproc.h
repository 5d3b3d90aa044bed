// Context fields of the geometry coprocessor path.
#pragma once

struct CoprocFields {
};

// Context fields of the GL state machine.
#pragma once

struct GLStateFields {
};

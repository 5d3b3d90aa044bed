// Context fields of display lists.
#pragma once

struct ListFields {
};

// The GL defaults, strings and procedure slots that a context gets at its first make-current.
#pragma once

struct GLContextRecord;

void __glInitContextDefaults(GLContextRecord* ctx);

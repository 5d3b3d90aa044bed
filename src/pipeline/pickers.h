// The procedure pickers: every choice that depends on the GL state, made when the state changes.
#pragma once

struct GLContextRecord;

void __glInstallPickers(GLContextRecord* ctx);

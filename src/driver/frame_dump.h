// The frame dump of the "OpenGL.SaveFrame" option: glFinish writes the window's colour buffer
// into Frame0.bmp, Frame1.bmp, ... in the current directory.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// TRUE when the file was written completely.
BOOL __wglSaveFrame(int32_t width, int32_t height);

// The Windows 95/98 sibling library that owns the kernel interface there.
#pragma once

// Loads the library and checks its table and version; FALSE leaves nothing loaded.
bool __wglLoadSiblingLibrary();

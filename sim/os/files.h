// The files that the driver writes (its log "OGL_ERR", frame dumps) are kept in memory, by name,
// for the test to read. Names are compared without regard to case; a relative name is in the
// current directory.
#pragma once

#include <string>
#include <vector>

bool simFileExists(const std::string& name);
std::string simFileContents(const std::string& name);  // empty when the file does not exist
std::vector<std::string> simFileNames();
// Writes a copy of the file to the host's file system; false when it does not exist or cannot
// be written.
bool simSaveFileToHost(const std::string& name, const std::string& hostPath);

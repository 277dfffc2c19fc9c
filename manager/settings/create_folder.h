// Creating a folder together with the missing folders above it.
#pragma once

#include <string>

// Creates the folder `path` and every missing folder above it; true when the folder exists afterwards.
bool CreateFolderPath(const std::string& path);

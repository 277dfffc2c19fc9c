// The system's part of a safe save, one source per system: a stream's bytes put on disk, and a replace that is on disk when it returns.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>

// Hands the stream's buffer to the system and has the system write the file's data to the disk.
std::error_code FlushStreamToDisk(std::FILE* file);

// Renames `replacement` to `target`, overwriting it, and returns once the rename is on disk.
std::error_code ReplaceFileOnDisk(const std::string& replacement, const std::string& target);

// The safe save on Windows: FlushFileBuffers on the stream's handle and MoveFileExA writing through.
#include "manager/library/safe_save_system.h"

#include <cerrno>
#include <cstdint>

#include <io.h>

#include <windows.h>

namespace {

// GetLastError numbers belong to the system category; errno values, as in FlushStreamToDisk, to
// the generic one.
std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

} // namespace

std::error_code FlushStreamToDisk(std::FILE* file)
{
    // First the runtime's own buffer: FlushFileBuffers reaches only what the system has already
    // been given.
    if (std::fflush(file) != 0) return {errno, std::generic_category()};
    const intptr_t handle = ::_get_osfhandle(::_fileno(file));
    if (handle == -1) return {ERROR_INVALID_HANDLE, std::system_category()};
    if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(handle))) return LastError();
    return {};
}

std::error_code ReplaceFileOnDisk(const std::string& replacement, const std::string& target)
{
    // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever `target` already exists.
    if (!::MoveFileExA(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    return {};
}

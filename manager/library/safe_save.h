// Saving a whole file so that a failure or a crash at any step leaves the old or the new content whole, with the old kept as a backup or, for files that need none, without.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// How a file operation ended: no error, or the system's error with a sentence for the user.
struct [[nodiscard]] TFileOutcome {
    std::error_code Error;
    std::string Message;

    bool Succeeded() const { return !Error; }
};

// The file-system steps of a save and of reading a saved file; a test puts its own behind them.
class TSaveFileSystem {
public:
    virtual ~TSaveFileSystem() = default;

    // Every byte of the file; none when there is no file (`error` clear) or it cannot be read (`error` set).
    virtual std::optional<std::string> ReadWhole(const std::string& path, std::error_code& error) = 0;
    // Creates or empties the file and writes the bytes; they are on disk when it returns.
    virtual std::error_code WriteToDisk(const std::string& path, std::string_view bytes) = 0;
    // Puts `replacement` in the place of `target` in one rename, overwriting it; on disk when it returns.
    virtual std::error_code ReplaceOnDisk(const std::string& replacement, const std::string& target) = 0;
    // Removes the file if there is one.
    virtual void Remove(const std::string& path) = 0;
};

// The system's file system.
class TDiskFileSystem final : public TSaveFileSystem {
public:
    std::optional<std::string> ReadWhole(const std::string& path, std::error_code& error) override;
    std::error_code WriteToDisk(const std::string& path, std::string_view bytes) override;
    std::error_code ReplaceOnDisk(const std::string& replacement, const std::string& target) override;
    void Remove(const std::string& path) override;
};

// The file beside `path` that holds the content it had before the last save.
std::string BackupPathOf(const std::string& path);

// Makes `bytes` the content of `path`: they go to a temporary file beside it first; the previous
// content, when there is one, replaces the backup (through a temporary file of its own); then the
// temporary file replaces `path`. Each file is whole on disk before it is renamed, so at every step
// `path` holds the old or the new content and the backup the one before the old or the old. On failure
// the temporary files are removed and the outcome names the file and the system's reason.
TFileOutcome SaveFileSafely(const std::string& path, std::string_view bytes, TSaveFileSystem& files);

// Makes `bytes` the content of `path` without a backup: a temporary file beside it, whole on disk, then
// one rename over it. On failure the temporary file is removed, `path` keeps its old content and the
// outcome names the file and the system's reason.
TFileOutcome ReplaceFileWhole(const std::string& path, std::string_view bytes, TSaveFileSystem& files);

// Saving a whole file through a temporary file and a rename, with the previous content kept as the backup or without; the system's file system.
#include "manager/library/safe_save.h"

#include <cerrno>
#include <utility>

#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/library/safe_save_system.h"

namespace {

// Beside the target, so the rename stays within one folder. A save of "macros.dat" uses
// "macros.dat.tmp" and, for the backup, "macros.dat.bak.tmp", which do not collide. The name is
// fixed, so two saves of one path must not overlap.
std::string TemporaryPathOf(const std::string& path) { return path + ".tmp"; }

// The error of a failed stream call: the runtime's error number, or a plain input/output error
// when the runtime set none.
std::error_code StreamError()
{
    // Callers set errno to 0 before the stream call, since a successful call need not clear it and
    // an older error would be reported here.
    if (errno != 0) return {errno, std::generic_category()};
    return std::make_error_code(std::errc::io_error);
}

// `path` is the file the user wanted saved, `stepPath` the one the step failed on. Untranslated, a
// failed write reads: Could not save "macros.dat": writing "macros.dat.tmp" failed: and the
// system's reason.
TFileOutcome Failure(const std::string& path, std::string_view step, const std::string& stepPath,
                     std::error_code error)
{
    std::string message = Tr("Could not save") + " \"" + path + "\": " + Tr(step) + " \"" + stepPath + "\" " +
                          Tr("failed:") + " " + error.message() + ".";
    return {error, std::move(message)};
}

// Puts the file's present content, if there is any, in the place of its backup.
TFileOutcome ReplaceBackup(const std::string& path, TSaveFileSystem& files)
{
    std::error_code error;
    const std::optional<std::string> previous = files.ReadWhole(path, error);
    // Checked before the missing content, because an unreadable file also gives none; taking it
    // for a first save would replace it without a backup.
    if (error) return Failure(path, TrText("reading"), path, error);
    if (!previous) return {};
    const std::string backup = BackupPathOf(path);
    const std::string temporary = TemporaryPathOf(backup);
    // The old content is copied, not renamed away, so `path` exists throughout. A write that fails
    // here leaves the earlier backup untouched.
    if ((error = files.WriteToDisk(temporary, *previous))) {
        files.Remove(temporary);
        return Failure(path, TrText("writing"), temporary, error);
    }
    if ((error = files.ReplaceOnDisk(temporary, backup))) {
        files.Remove(temporary);
        return Failure(path, TrText("replacing"), backup, error);
    }
    return {};
}

TFileOutcome WriteTemporary(const std::string& path, const std::string& temporary, std::string_view bytes,
                            TSaveFileSystem& files)
{
    if (const std::error_code error = files.WriteToDisk(temporary, bytes)) {
        // A failed write may leave part of the file behind, for instance on a full disk.
        files.Remove(temporary);
        return Failure(path, TrText("writing"), temporary, error);
    }
    return {};
}

TFileOutcome PutInPlace(const std::string& path, const std::string& temporary, TSaveFileSystem& files)
{
    if (const std::error_code error = files.ReplaceOnDisk(temporary, path)) {
        files.Remove(temporary);
        return Failure(path, TrText("replacing"), path, error);
    }
    return {};
}

} // namespace

std::string BackupPathOf(const std::string& path) { return path + ".bak"; }

TFileOutcome SaveFileSafely(const std::string& path, std::string_view bytes, TSaveFileSystem& files)
{
    // The new content is written first: a full disk then fails the save before anything is replaced.
    const std::string temporary = TemporaryPathOf(path);
    if (TFileOutcome written = WriteTemporary(path, temporary, bytes, files); !written.Succeeded()) return written;
    // `path` still has its old content here, so giving up only means removing the new temporary
    // file.
    if (TFileOutcome backup = ReplaceBackup(path, files); !backup.Succeeded()) {
        files.Remove(temporary);
        return backup;
    }
    // If this last step fails, the backup has already been replaced and holds the same content as
    // `path`.
    return PutInPlace(path, temporary, files);
}

TFileOutcome ReplaceFileWhole(const std::string& path, std::string_view bytes, TSaveFileSystem& files)
{
    const std::string temporary = TemporaryPathOf(path);
    if (TFileOutcome written = WriteTemporary(path, temporary, bytes, files); !written.Succeeded()) return written;
    return PutInPlace(path, temporary, files);
}

std::optional<std::string> TDiskFileSystem::ReadWhole(const std::string& path, std::error_code& error)
{
    // A clear error with no bytes means there is no file; a stale error from the caller would turn
    // that into a failure.
    error.clear();
    if (!FileExists(path)) return std::nullopt;
    // Binary mode, here and in WriteToDisk, keeps CR LF as it is; text mode on Windows would
    // translate line ends.
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return std::nullopt;
    errno = 0;
    std::optional<std::string> bytes = ReadWholeStream(file.get());
    if (!bytes) error = StreamError();
    return bytes;
}

std::error_code TDiskFileSystem::WriteToDisk(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "wb", error);
    if (!file) return error;
    errno = 0;
    if (!WriteToStream(file.get(), bytes)) return StreamError();
    // Needs the stream still open, so it comes before the close.
    if ((error = FlushStreamToDisk(file.get()))) return error;
    errno = 0;
    // A close can fail too and is part of the result; errno is cleared again because the flush may
    // have left a value.
    if (!CloseFileStream(file)) return StreamError();
    return {};
}

std::error_code TDiskFileSystem::ReplaceOnDisk(const std::string& replacement, const std::string& target)
{
    return ReplaceFileOnDisk(replacement, target);
}

void TDiskFileSystem::Remove(const std::string& path) { RemoveFile(path); }

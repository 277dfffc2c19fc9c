// The safe save on POSIX: fsync of the file, rename(2) and fsync of its folder.
#include "manager/library/safe_save_system.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "interpreter/file_access.h"

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// An open descriptor, closed with its owner.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : descriptor_(descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

// The folder's entry for the renamed file on disk. A file system that cannot sync a folder still
// renamed the file, so this is done as well as the system allows and reports nothing.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = FolderOfFile(path);
    const TDescriptor descriptor(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (descriptor.Get() >= 0) ::fsync(descriptor.Get());
}

} // namespace

std::error_code FlushStreamToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) return LastError();
    return {};
}

std::error_code ReplaceFileOnDisk(const std::string& replacement, const std::string& target)
{
    if (const std::error_code error = RenameReplacing(replacement, target)) return error;
    SyncFolderOf(target);
    return {};
}

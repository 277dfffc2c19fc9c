// File system seam on POSIX: stat, open with O_EXCL, stdio streams, rename(2), unlink.
#include "interpreter/file_access.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Call it directly after the failing system call, before another call can change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Gives names such as ~kvx0a1b2c3d.tmp. Uniqueness is not checked here; CreateTemporaryFileIn
// finds out when it creates the file.
std::string FreshName(std::mt19937& random)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Both bounds are included, matching the 36 characters of kDigits; the array's closing NUL at
    // index 36 must not be picked.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string name = "~kvx";
    for (int i = 0; i < 8; ++i) name += kDigits[pick(random)];
    return name + ".tmp";
}

} // namespace

bool FileExists(const std::string& path)
{
    // stat follows symbolic links, so a link counts as what it points to and a dangling one as
    // nothing.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string FolderOfFile(const std::string& path)
{
    // "a/b.txt" gives "a/", "/b.txt" gives "/" and "b.txt" gives an empty string.
    const auto separator = path.rfind('/');
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string CreateTemporaryFileIn(const std::string& folder, std::error_code& error)
{
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    std::mt19937 random(std::random_device{}());
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string path = prefix + FreshName(random);
        // Mode 0666 under the umask, as for any file the program creates.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            error.clear();
            return path;
        }
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would repeat for each name. After 100 taken names the reported error is EEXIST.
        if (errno != EEXIST) break;
    }
    error = LastError();
    return {};
}

std::error_code RenameReplacing(const std::string& replacement, const std::string& target)
{
    // rename works only within one file system, so the replacement is best created in the target's
    // own folder.
    if (std::rename(replacement.c_str(), target.c_str()) != 0) return LastError();
    return {};
}

// unlink removes a symbolic link itself, not the file it points to.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// "*" stands for any run of characters, "?" for one; everything else for itself.
bool MatchesWildcard(std::string_view mask, std::string_view name)
{
    size_t m = 0;
    size_t n = 0;
    // Place of the latest star in the mask; npos until one is met.
    size_t starAt = std::string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starAt = m++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch, let the latest star swallow one more character and try again after
            // it. For "*ab" against "aab", the first try matches "a" and fails on the second "a";
            // the star then takes one character and "ab" matches.
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Mask left over here means that the name was too short.
    return m == mask.size();
}

} // namespace

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSearchFindsAny(const std::string& pathOrMask)
{
    const size_t separator = pathOrMask.rfind('/');
    const std::string mask = separator == std::string::npos ? pathOrMask : pathOrMask.substr(separator + 1);
    // A path that ends in a separator names no entry to search for.
    if (mask.empty()) return false;
    // Without wildcards a single stat answers the question, and folders count as found too.
    if (mask.find_first_of("*?") == std::string::npos) {
        struct stat info {};
        return ::stat(pathOrMask.c_str(), &info) == 0;
    }
    // Wildcards are honoured in the last component only; the folder part is opened literally.
    // Names are compared with letter case counting, unlike the extension in FilesWrittenIn.
    const std::string folder = separator == std::string::npos ? std::string(".") : pathOrMask.substr(0, separator + 1);
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.c_str()));
    if (!directory) return false;
    while (const dirent* entry = ::readdir(directory.get()))
        if (MatchesWildcard(mask, entry->d_name)) return true;
    return false;
}

std::optional<TDateTimeParts> FileLastWriteLocalTime(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
    std::tm local {};
    if (!::localtime_r(&info.st_mtim.tv_sec, &local)) return std::nullopt;
    // tm counts years from 1900 and months from 0, hence the additions; the weekday stays as tm
    // has it, 0 for Sunday. Nanoseconds are cut to milliseconds, so 999999999 gives 999.
    return TDateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000), local.tm_wday};
}

std::vector<TFileWritten> FilesWrittenIn(const std::string& folder, std::string_view extension)
{
    std::vector<TFileWritten> files;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    // A folder that cannot be opened looks the same to the caller as one without matching files.
    if (!listing) return files;
    const auto endsWith = [extension](std::string_view name) {
        if (name.size() < extension.size()) return false;
        const std::string_view tail = name.substr(name.size() - extension.size());
        // The casts matter because toupper is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        for (size_t i = 0; i < tail.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(tail[i])) != std::toupper(static_cast<unsigned char>(extension[i])))
                return false;
        return true;
    };
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (!endsWith(name)) continue;
        const std::string path = folder.empty() ? std::string(name) : folder + "/" + std::string(name);
        // Skips folders whose names match and files that vanished since the listing began. The
        // result keeps the order of readdir, which is not sorted.
        if (const std::optional<TDateTimeParts> written = FileLastWriteLocalTime(path))
            files.push_back({std::string(name), *written});
    }
    return files;
}

TFileStream OpenFileStream(const std::string& path, const char* mode, std::error_code& error)
{
    TFileStream file(std::fopen(path.c_str(), mode));
    if (!file) {
        error = {errno, std::system_category()};
        return file;
    }
    error.clear();
    return file;
}

std::optional<uint64_t> FileStreamSize(std::FILE* file)
{
    // Asks about the open descriptor, so the answer holds even if the path was renamed meanwhile.
    // Bytes still in the stream's buffer are not counted.
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || info.st_size < 0) return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

std::string FullPathName(const std::string& path)
{
    if (path.empty() || path.front() == '/') return path;
    std::string folder(4096, '\0');
    // Fails when the folder's path and its NUL exceed the buffer; the relative path is then
    // returned unchanged.
    if (::getcwd(folder.data(), folder.size()) == nullptr) return path;
    // Cuts off the unused NULs, which would otherwise stay in the middle of the joined path.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder + "/" + path;
}

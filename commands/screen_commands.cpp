// The screen commands' rules that need no Windows header: the sample count, WaitScreenImage's argument, the kind of capture file and the save through a replacement file.
#include "commands/screen_commands.h"

#include <system_error>

#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace screen_commands {

namespace {

// A new file beside the target that takes the target's place on Commit and is removed otherwise.
class TReplacementFile {
public:
    explicit TReplacementFile(const std::string& target) : target_(target)
    {
        std::error_code error;
        path_ = CreateTemporaryFileIn(FolderOfFile(target), error);
    }
    ~TReplacementFile()
    {
        if (!path_.empty()) RemoveFile(path_);
    }
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    bool Commit()
    {
        if (RenameReplacing(path_, target_)) return false;
        path_.clear();
        return true;
    }

private:
    std::string target_;
    std::string path_;
};

} // namespace

int32_t ScanPixelCount(const std::string& resolvedSetting)
{
    if (resolvedSetting == "%FIP_SCANPIXELS%") return kDefaultScanPixels;
    return StrToIntOrZero(resolvedSetting);
}

TWaitImageArguments SplitWaitImageArgument(const std::string& argument)
{
    const size_t comma = argument.find(',');
    if (comma == std::string::npos) return {argument, "0"};
    return {argument.substr(0, comma), argument.substr(comma + 1)};
}

TCaptureFileKind CaptureFileKindOf(const std::string& fileName)
{
    const std::string upper = UpperCase(fileName);
    if (upper.find(".BMP") != std::string::npos) return TCaptureFileKind::Bitmap;
    if (upper.find(".JPG") != std::string::npos) return TCaptureFileKind::Jpeg;
    return TCaptureFileKind::None;
}

bool SaveFileReplacing(const std::string& target, const std::string& bytes)
{
    if (!NamesAPath(target)) return false;
    TReplacementFile replacement(target);
    if (!replacement.Made()) return false;
    if (!WriteWholeFile(replacement.Path(), bytes)) return false;
    return replacement.Commit();
}

} // namespace screen_commands

// The file commands over the file system seam: AppendFile, FileDate and FileTime: two files joined through a file beside the target, a file's last write.
#include "commands/file_commands.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/errors.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace file_commands {

namespace {

constexpr size_t kCopyChunk = size_t{64} << 10;

bool IsExistingFile(const std::string& path) { return NamesAPath(path) && FileExists(path); }

// Appends every byte of the file `path` to `out`; returns how many.
uint64_t CopyInto(std::FILE* out, const std::string& path)
{
    std::error_code error;
    const TFileStream in = OpenFileStream(path, "rb", error);
    if (!in) throw EFOpenError(path, error.message());
    std::vector<char> chunk(kCopyChunk);
    uint64_t copied = 0;
    for (size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0;) {
        if (std::fwrite(chunk.data(), 1, read, out) != read) throw EWriteError();
        copied += read;
    }
    if (std::ferror(in.get())) throw EReadError();
    return copied;
}

// A new file beside the target that takes the target's place on Commit and is removed otherwise,
// so the inputs (the target among them) stay whole until the joined bytes are all written.
class TReplacementFile {
public:
    explicit TReplacementFile(const std::string& target) : target_(target)
    {
        std::error_code error;
        path_ = CreateTemporaryFileIn(FolderOfFile(target), error);
        if (path_.empty()) throw EFCreateError(target, error.message());
    }
    ~TReplacementFile()
    {
        if (!path_.empty()) RemoveFile(path_);
    }
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    const std::string& Path() const { return path_; }
    void Commit()
    {
        if (const std::error_code error = RenameReplacing(path_, target_)) throw EFCreateError(target_, error.message());
        path_.clear();
    }

private:
    std::string target_;
    std::string path_;
};

// The last write of an existing file (no folder, no mask) in local time; none otherwise.
std::optional<TDateTimeParts> LastWriteOf(const std::string& path)
{
    if (!IsExistingFile(path) || path.find_first_of("*?") != std::string::npos) return std::nullopt;
    return FileLastWriteLocalTime(path);
}

// FileDate and FileTime: file and result variable; the last write written by `format`.
template <typename Format>
void WriteLastWrite(TRunContext& ctx, const std::string& argument, Format format)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    const std::optional<TDateTimeParts> written = LastWriteOf(ctx.Resolve(pieces[0]));
    SetResult(ctx, pieces[1], written ? format(*written) : std::string(kFileNotFoundResult));
}

std::string ThreeFields(const char* pattern, int32_t a, int32_t b, int32_t c)
{
    char text[40];
    std::snprintf(text, sizeof(text), pattern, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    return text;
}

} // namespace

int64_t JoinFiles(const std::string& first, const std::string& second, const std::string& target)
{
    if (!IsExistingFile(first) || !IsExistingFile(second)) return -1;
    if (!NamesAPath(target)) throw EFCreateError(target);
    TReplacementFile replacement(target);
    uint64_t size = 0;
    {
        std::error_code error;
        TFileStream out = OpenFileStream(replacement.Path(), "wb", error);
        if (!out) throw EFCreateError(target, error.message());
        size = CopyInto(out.get(), first);
        size += CopyInto(out.get(), second);
        if (std::fclose(out.release()) != 0) throw EWriteError();
    }
    replacement.Commit();
    return static_cast<int64_t>(size);
}

void AppendFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    // Each rest is resolved as a whole before it is cut, so one variable may hold several arguments.
    const TArgumentCut firstCut = CutFirstPiece(argument);
    const std::string first = ctx.Resolve(firstCut.Piece);
    const TArgumentCut secondCut = CutFirstPiece(ctx.Resolve(firstCut.Rest));
    const std::string second = ctx.Resolve(secondCut.Piece);
    const TArgumentCut targetCut = CutFirstPiece(ctx.Resolve(secondCut.Rest));
    const std::string target = ctx.Resolve(targetCut.Piece);
    SetResult(ctx, targetCut.Rest, IntToStr(JoinFiles(first, second, target)));
}

void FileDate(TRunContext& ctx, const std::string& argument, int32_t)
{
    WriteLastWrite(ctx, argument, [](const TDateTimeParts& when) {
        return ThreeFields("%04d%02d%02d", when.Year, when.Month, when.Day);
    });
}

void FileTime(TRunContext& ctx, const std::string& argument, int32_t)
{
    WriteLastWrite(ctx, argument, [](const TDateTimeParts& when) {
        return ThreeFields("%02d%02d%02d", when.Hour, when.Minute, when.Second);
    });
}

} // namespace file_commands

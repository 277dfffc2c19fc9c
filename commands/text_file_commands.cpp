// WriteLn, ReadLn and ReadFile over the C runtime's streams: bytes in and out unchanged.
#include "commands/text_file_commands.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/errors.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace text_file_commands {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kReadChunk = size_t{64} << 10;

// Reads the lines of a stream one after the other; a line ends at CR LF, LF or a lone CR.
class TLineReader {
public:
    explicit TLineReader(std::FILE* file) : file_(file), buffer_(kReadChunk) {}

    // The next line, without its end, into `line`; false when the file has no more lines.
    bool Next(std::string& line)
    {
        line.clear();
        if (lineFeedMayFollow_) {
            lineFeedMayFollow_ = false;
            if (Available() && buffer_[position_] == '\n') ++position_;
        }
        if (!Available()) return false;
        for (;;) {
            const auto start = buffer_.begin() + static_cast<std::ptrdiff_t>(position_);
            const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(filled_);
            const auto stop = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
            line.append(start, stop);
            position_ = static_cast<size_t>(stop - buffer_.begin());
            if (stop != end) {
                lineFeedMayFollow_ = *stop == '\r';
                ++position_;
                return true;
            }
            if (!Available()) return true;  // the last line, without a line end
        }
    }

private:
    bool Available()
    {
        if (position_ < filled_) return true;
        position_ = 0;
        filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (filled_ == 0 && std::ferror(file_)) throw EReadError();
        return filled_ > 0;
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    size_t position_ = 0;
    size_t filled_ = 0;
    bool lineFeedMayFollow_ = false;
};

// The strict whole-number reading of a line number; none when the text is no number of 32 bits.
std::optional<int32_t> LineNumberOf(std::string_view text)
{
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

// Line `lineNumber` of the stream, "##EOF##" when the file ends before it; a stop ends the reading
// at the line read last. A number below 1 reads no line and gives an empty text.
std::string ReadLineNumber(TRunContext& ctx, std::FILE* file, int32_t lineNumber)
{
    TLineReader reader(file);
    std::string line;
    for (int32_t read = 0; read < lineNumber && !ctx.StopSeen(); ++read)
        if (!reader.Next(line)) return kEndOfFileResult;
    return line;
}

void WriteBytes(std::FILE* file, std::string_view bytes)
{
    if (!WriteToStream(file, bytes)) throw EWriteError();
}

// Every byte of an existing file.
std::string ReadWholeFile(const std::string& path)
{
    std::error_code error;
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) throw EFOpenError(path, error.message());
    std::optional<std::string> bytes = ReadWholeStream(file.get());
    if (!bytes) throw EReadError();
    return std::move(*bytes);
}

} // namespace

void WriteLn(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut fileCut = CutFirstPiece(argument);
    const std::string path = ctx.Resolve(fileCut.Piece);
    const TArgumentCut rest = CutFirstPiece(ctx.Resolve(fileCut.Rest));
    const std::string& resultVariable = rest.Piece;
    const std::string text = ctx.Resolve(rest.Rest);
    const bool withLineEnd = !SettingIsOn(ctx, "WLN_NOCRLF");

    std::error_code error;
    TFileStream file = OpenFileStream(path, "ab", error);
    if (!file) {
        SetResult(ctx, resultVariable, IntToStr(error.value()));
        return;
    }
    WriteBytes(file.get(), text);
    if (withLineEnd) WriteBytes(file.get(), kLineEnd);
    // Closing flushes: a failure there is a failed write.
    if (!CloseFileStream(file)) throw EWriteError();
    SetResult(ctx, resultVariable, "0");
}

void ReadLn(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut fileCut = CutFirstPiece(argument);
    const std::string path = ctx.Resolve(fileCut.Piece);
    const TArgumentCut rest = CutFirstPiece(ctx.Resolve(fileCut.Rest));
    const std::optional<int32_t> lineNumber = LineNumberOf(ctx.Resolve(rest.Piece));
    const std::string& resultVariable = rest.Rest;

    if (!lineNumber || !FileExists(path)) {
        SetResult(ctx, resultVariable, kNoFileResult);
        return;
    }
    std::error_code error;
    const TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) {
        SetResult(ctx, resultVariable, kOpenErrorPrefix + IntToStr(error.value()));
        return;
    }
    SetResult(ctx, resultVariable, ReadLineNumber(ctx, file.get(), *lineNumber));
}

void ReadFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string path = ctx.Resolve(cut.Piece);
    const std::string& resultVariable = cut.Rest;
    SetResult(ctx, resultVariable, FileExists(path) ? ReadWholeFile(path) : std::string(kNoFileResult));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("WLN", WriteLn);
    dispatcher.Bind("RLN", ReadLn);
    dispatcher.Bind("RFL", ReadFile);
}

} // namespace text_file_commands

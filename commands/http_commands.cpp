// The HTTP command's parts that need no network: cutting the line, the URL's credentials, form pairs,
// the posted files' content types and the run log's text.
#include "commands/http_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "commands/command_pattern.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace http_commands {
namespace {

// Does the text work of the HTTP command, without touching the network. A request line is cut into
// a fixed row of nine pieces, whose positions both the request itself and its log text rely on.
// The log path resolves those pieces, takes the credentials out of the URL to mask the password,
// and joins the line again. The form splitter serves both post data and the list of files to post.
constexpr size_t kFixedPieces = 5;
constexpr size_t kMostPieces = 9;
constexpr size_t kUrlPiece = 0;
constexpr size_t kResultPiece = 4;
constexpr size_t kProxyPasswordPiece = 8;

}  // namespace

TUrlCredentials TakeUrlCredentials(std::string_view url)
{
    TUrlCredentials taken{std::string(url), {}, {}, false};
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return taken;
    const size_t hostStart = scheme + 3;
    // Stopping at the first "/", "?" or "#" keeps an "@" in a path or query from being taken for
    // the end of credentials.
    const size_t authorityEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    // The last "@" counts, so a password may itself contain one.
    const size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart) return taken;
    const std::string_view userInfo = url.substr(hostStart, at - hostStart);
    const size_t colon = userInfo.find(':');
    if (colon == std::string_view::npos) return taken;
    taken.User = std::string(userInfo.substr(0, colon));
    taken.Password = std::string(userInfo.substr(colon + 1));
    taken.Url = std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
    taken.Found = true;
    return taken;
}

// "a=1&&b=2=3&c" gives a with "1", b with "2=3" and c with an empty value.
std::vector<TFormPair> SplitFormPairs(std::string_view text)
{
    std::vector<TFormPair> pairs;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) pairs.push_back({std::string(pair), {}});
        else pairs.push_back({std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1))});
    }
    return pairs;
}

std::string ContentTypeOfFile(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypes = {{
        {".txt", "text/plain"}, {".htm", "text/html"}, {".html", "text/html"}, {".xml", "text/xml"},
        {".csv", "text/csv"}, {".css", "text/css"}, {".json", "application/json"}, {".pdf", "application/pdf"},
        {".zip", "application/zip"}, {".gif", "image/gif"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".png", "image/png"}, {".bmp", "image/bmp"}, {".ico", "image/x-icon"}}};
    // Searching for separators along with the dot means a dot in a folder name, as in "a.b/file",
    // is not read as an extension.
    const size_t dot = path.find_last_of(".\\/");
    if (dot == std::string_view::npos || path[dot] != '.') return "application/octet-stream";
    std::string extension(path.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [known, type] : kTypes)
        if (known == extension) return std::string(type);
    return "application/octet-stream";
}

std::vector<std::string> CutRequestPieces(std::string_view argument)
{
    const size_t commas = static_cast<size_t>(std::count(argument.begin(), argument.end(), ','));
    // Two commas still ask for five pieces, and twelve ask for no more than nine.
    std::vector<std::string> pieces = SplitArguments(argument, std::clamp(commas + 1, kFixedPieces, kMostPieces));
    // Callers index pieces 0 to 8 without checking, so short lines are padded with empty strings.
    pieces.resize(kMostPieces);
    return pieces;
}

std::string LoggedRequestLine(TRunContext& ctx, const std::string& line)
{
    const size_t close = line.find('>');
    if (close == std::string::npos) return TrimLeft(ctx.Resolve(line));
    const std::string argument = line.substr(close + 1);
    const size_t written = std::min(kMostPieces, static_cast<size_t>(std::count(argument.begin(), argument.end(), ',')) + 1);
    std::vector<std::string> pieces = CutRequestPieces(argument);
    // The result piece names a variable, so it is logged as written instead of being replaced by
    // its value.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i != kResultPiece) pieces[i] = ctx.Resolve(pieces[i]);
    // Taken after resolving, so a password that arrives through a variable is masked too.
    const TUrlCredentials credentials = TakeUrlCredentials(pieces[kUrlPiece]);
    if (credentials.Found) {
        const std::string_view url = pieces[kUrlPiece];
        const size_t scheme = url.find("://") + 3;
        pieces[kUrlPiece] = std::string(url.substr(0, scheme)) + credentials.User + ":***@" +
                            credentials.Url.substr(scheme);
    }
    if (!pieces[kProxyPasswordPiece].empty()) pieces[kProxyPasswordPiece] = "***";
    std::string logged = TrimLeft(ctx.Resolve(line.substr(0, close + 1)));
    // Padding beyond the fifth piece is logged only as far as the line had pieces; "u,f" still
    // shows five.
    for (size_t i = 0; i < std::max(written, kFixedPieces); ++i) logged += (i ? "," : "") + pieces[i];
    return logged;
}

}  // namespace http_commands

// The FTP commands' rules that need no Windows header: names and paths, the status window's lines,
// the result text and the run log's form of a line.
#include "commands/ftp_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "commands/command_pattern.h"
#include "desktop/transfer_status.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "net/local_file_names.h"

namespace ftp_commands {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The cast is required: toupper is undefined for negative values other than EOF, and a plain char
// above 127 may be negative.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A "*" in the mask does not reach this test, as MatchesFrom looks for it first.
bool MatchesOne(char maskCharacter, char nameCharacter)
{
    return maskCharacter == '?' || Upper(maskCharacter) == Upper(nameCharacter);
}

// Walks name and mask once; on a mismatch the last "*" takes one more character and the walk goes on from
// there, so a mask of many stars costs at most name times mask steps.
bool MatchesFrom(std::string_view name, std::string_view mask)
{
    size_t at = 0;
    size_t maskAt = 0;
    // npos means no star has been met yet, so a mismatch is final. Afterwards starTakesUpTo is the
    // first position of the name that the latest star does not cover.
    size_t starAt = std::string_view::npos;
    size_t starTakesUpTo = 0;
    while (at < name.size()) {
        // The star is tested before the single characters; otherwise a "*" in the name would use
        // it up as an ordinary letter.
        if (maskAt < mask.size() && mask[maskAt] == '*') {
            starAt = maskAt++;
            starTakesUpTo = at;
        } else if (maskAt < mask.size() && MatchesOne(mask[maskAt], name[at])) {
            ++at;
            ++maskAt;
        } else if (starAt != std::string_view::npos) {
            // Goes back to just after the star and lets it cover one more character. With "abcb"
            // and "*b", the "b" at 1 matches but leaves "cb" over, so the star grows to "ab", then
            // "abc", and the last "b" ends the match.
            maskAt = starAt + 1;
            at = ++starTakesUpTo;
        } else {
            return false;
        }
    }
    while (maskAt < mask.size() && mask[maskAt] == '*') ++maskAt;
    // The name is used up, so only stars may be left in the mask: "abc" matches "abc**" but not
    // "abc?", which still wants a character.
    return maskAt == mask.size();
}

// The lines of a listing, each without its CR LF or LF; empty lines are left out.
std::vector<std::string> ListLinesOf(std::string_view listing)
{
    std::vector<std::string> lines;
    while (!listing.empty()) {
        const size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        // Without a last LF `end` is npos, and npos + 1 would wrap to 0 and remove nothing, so the
        // loop would never end. In that case the whole rest is dropped instead.
        listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
        // The CR goes before the test for emptiness, so a line of CR LF alone counts as empty.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

bool IsBinaryMode(const std::string& mode) { return mode == "I" || mode == "i"; }

bool IsNameListMode(const std::string& mode) { return mode == "L" || mode == "l"; }

std::string HostFolderOf(const std::string& remote)
{
    std::string path = remote;
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t last = path.rfind('/');
    // An empty result stands for the log-in folder; FTPGetFile then changes no folder at all.
    if (last == std::string::npos) return {};
    std::string folder = path.substr(0, last);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // Nothing left means the path began with its only slashes, so the folder is the root:
    // "//c.txt" gives "/", while "a//c.txt" gives "a".
    return folder.empty() ? "/" : folder;
}

std::string LastPathPart(const std::string& path)
{
    // The search runs from the end, and base() of the place found is the character after the
    // separator. Without a separator it is the start, so the whole path is returned; "a/b/" gives
    // an empty name.
    const auto last = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    return std::string(last.base(), path.end());
}

bool IsSkippedListLine(const std::string& line)
{
    return line.find("..") != std::string::npos || line.find("./") != std::string::npos;
}

std::string HostFileOf(const std::string& hostFolder, const std::string& name)
{
    // The root already ends with its slash; the general case would give "//name". An empty folder
    // leaves the name relative to the log-in folder.
    if (hostFolder == "/") return "/" + name;
    if (!hostFolder.empty()) return hostFolder + "/" + name;
    return name;
}

bool IsSafeLocalName(const std::string& name) { return IsSafeLocalFileName(name); }

std::vector<std::string> NamesToGet(std::string_view listing, const std::string& remote)
{
    const std::string mask = LastPathPart(remote);
    const bool masked = HasWildcards(mask);
    std::vector<std::string> names;
    for (const std::string& line : ListLinesOf(listing)) {
        // Tested on the whole line, before the cut to the last part would remove the "../" it
        // looks for.
        if (IsSkippedListLine(line)) continue;
        std::string name = LastPathPart(line);
        // Without a wildcard nothing is filtered, because ListNamesToGet has then already asked
        // the server for that one path.
        if (masked && !MatchesMask(name, mask)) continue;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> MatchingListLines(std::string_view listing, const std::string& mask)
{
    std::vector<std::string> lines = ListLinesOf(listing);
    // Only the test uses the last part; the lines themselves stay whole, with the folder a server
    // may have put in front.
    std::erase_if(lines, [&](const std::string& line) { return !MatchesMask(LastPathPart(line), mask); });
    return lines;
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool MatchesMask(const std::string& name, const std::string& mask) { return MatchesFrom(name, mask); }

std::string PutLocalFileOf(const std::string& localArgument, const std::string& name)
{
    const size_t last = localArgument.find_last_of("\\/:");
    if (last == std::string::npos) return name;
    // The separator is kept: "C:\out\*.txt" and "a.txt" give "C:\out\a.txt", and "C:*.txt" gives
    // "C:a.txt".
    return localArgument.substr(0, last + 1) + name;
}

std::string PutHostFileOf(const std::string& remotePath, const std::string& name)
{
    // The test for emptiness must come first, as back() on an empty string is undefined.
    if (!remotePath.empty() && std::string_view("/\\:").find(remotePath.back()) != std::string_view::npos)
        return remotePath + name;
    return remotePath;
}

std::string MaskedLine(const std::string& line)
{
    if (!line.starts_with("> PASS")) return line;
    // Seven is the length of "> PASS " with its blank, so "> PASS abc", ten characters, gets three
    // stars. The comparison keeps the unsigned subtraction from wrapping on a bare "> PASS".
    return "> PASS " + std::string(line.size() > 7 ? line.size() - 7 : 0, '*');
}

// substr throws when its start lies past the end, so short lines are answered with an empty code.
std::string ReplyCodeOf(const std::string& line) { return line.size() > 2 ? line.substr(2, 3) : std::string(); }

std::string TextInParentheses(const std::string& line)
{
    const size_t open = line.find('(');
    if (open == std::string::npos) return {};
    const size_t close = line.find(')', open + 1);
    if (close == std::string::npos) return {};
    // "150 Opening a.txt (1234 bytes)" gives "1234 bytes". The first ")" closes the text, so
    // "(a(b)c)" gives "a(b".
    return line.substr(open + 1, close - open - 1);
}

std::string ProgressText(int64_t bytes, const std::string& sizeText)
{
    if (!sizeText.empty()) return "Receiving " + std::to_string(bytes) + " of " + sizeText;
    return "Transmitted " + std::to_string(bytes) + " bytes";
}

void TStatusFeed::Display(const std::string& line)
{
    if (window_ && window_->Exists()) window_->SetText(MaskedLine(line));
    // Read from the line whether or not a window is shown. A 150 reply without parentheses empties
    // the text, and Progress goes back to the "Transmitted" form instead of showing the size of an
    // earlier file.
    if (ReplyCodeOf(line) == "150") sizeText_ = TextInParentheses(line);
}

void TStatusFeed::Progress(int64_t bytes)
{
    if (window_ && window_->Exists()) window_->SetText(ProgressText(bytes, sizeText_));
}

std::string ResultText(const std::string& errorMessage) { return errorMessage.empty() ? kSuccess : errorMessage; }

std::string BatchResultText(const std::string& errorMessage, size_t chosen)
{
    // The error goes first: a failed log-in chooses no file either and would otherwise read as "No
    // files found".
    if (errorMessage.empty() && chosen == 0) return kNothingMatched;
    return ResultText(errorMessage);
}

std::string RefusedNamesText(const std::vector<std::string>& names)
{
    std::string text = "Refused unsafe local file name";
    text += names.size() > 1 ? "s: " : ": ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        // Control characters become "?", so a line break in a server's name cannot split the
        // result text. Without the cast, letters above 127 could be negative and would be replaced
        // as well.
        for (const char c : names[i]) text += static_cast<unsigned char>(c) < 32 ? '?' : c;
    }
    return text;
}

std::string LoggedLine(TRunContext& ctx, const std::string& line)
{
    const size_t close = line.find('>');
    if (close == std::string::npos) return TrimLeft(ctx.Resolve(line));
    const std::string word = TrimLeft(ctx.Resolve(line.substr(0, close + 1)));
    // Cut as the commands cut it, so the piece a command takes as the password is the one masked.
    const std::vector<std::string> pieces = SplitArguments(std::string_view(line).substr(close + 1), 4);
    // The password piece is never resolved here, so its value does not enter the text:
    // "FTPDelFile>h,u,secret,21" reads "FTPDelFile>h,u,***,21". The other pieces are resolved
    // after the cut, so a comma in a value cannot shift the masked place.
    return word + ctx.Resolve(pieces[0]) + "," + ctx.Resolve(pieces[1]) + ",***," + ctx.Resolve(pieces[3]);
}

}  // namespace ftp_commands

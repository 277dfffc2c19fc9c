// The FTP command family: FTPGetFile, FTPPutFile, FTPGetDirList and the four remote file commands
// (FTPDelFile, FTPRemoveDir, FTPMakeDir, FTPRenameFile), with the status window that shows the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CommandDispatcher;
class TransferStatusWindow;
struct TRunContext;

namespace ftp_commands {

inline constexpr const char* kResultVariable = "FTP_RESULT";
inline constexpr const char* kSuccess = "Success";
// FTP_RESULT of a get, put or masked listing whose mask or listing chose no file.
inline constexpr const char* kNothingMatched = "No files found";
inline constexpr const char* kStatusCaption = "FTP Status";
// The client's time-out when FTP_TIMEOUT is not set.
inline constexpr long kDefaultTimeoutSeconds = 15;

// ---- Rules of names and paths ----

// "I" in any letter case: binary; anything else ASCII.
bool IsBinaryMode(const std::string& mode);
// "L" in any letter case: a name list; anything else the full listing.
bool IsNameListMode(const std::string& mode);
// The folder part of a remote path, "/" and "\" alike, written with "/": "a\b/c.txt" gives "a/b",
// "/c.txt" gives "/", "c.txt" gives "".
std::string HostFolderOf(const std::string& remote);
// The part of a path after its last "/" or "\".
std::string LastPathPart(const std::string& path);
// A name-list line that is not fetched: one holding ".." or "./".
bool IsSkippedListLine(const std::string& line);
// The remote file of a listed name in `hostFolder`.
std::string HostFileOf(const std::string& hostFolder, const std::string& name);
// Whether a server's name may name a file in a local folder: no folder parts, not made of dots and
// blanks alone ("." and ".." among them), no reserved or control characters, no device name (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9 and COM or LPT with a superscript 1-3, with or without an extension, any case).
bool IsSafeLocalName(const std::string& name);
// The names a get fetches from the text of a name list: its lines (CR LF or LF, empty ones left out)
// without those holding ".." or "./", each reduced to its last part, and the mask applied when the last
// part of `remote` holds one.
std::vector<std::string> NamesToGet(std::string_view listing, const std::string& remote);
// The lines of a listing (CR LF or LF, empty ones left out) whose last part matches `mask`.
std::vector<std::string> MatchingListLines(std::string_view listing, const std::string& mask);
// Whether a name holds the wildcards * or ?.
bool HasWildcards(const std::string& name);
// Whether `name` matches `mask` (* any run, ? one character), letters of any case alike.
bool MatchesMask(const std::string& name, const std::string& mask);
// The local file of a stored entry: the local argument's folder (up to its last "\", "/" or ":") and the
// entry's name; a bare mask gives the name alone (in the current folder).
std::string PutLocalFileOf(const std::string& localArgument, const std::string& name);
// The remote file of a stored entry: the remote path followed by the name when it ends with "/",
// "\" or ":", else the remote path itself.
std::string PutHostFileOf(const std::string& remotePath, const std::string& name);

// ---- The status window's lines ----

// "> PASS secret" reads "> PASS " and one "*" for every character after its first seven.
std::string MaskedLine(const std::string& line);
// The three characters from the third position of a session-log line ("< 221 ..." gives "221").
std::string ReplyCodeOf(const std::string& line);
// What stands between the first "(" and the next ")"; empty without them.
std::string TextInParentheses(const std::string& line);
// "Receiving n of size" with a size text, else "Transmitted n bytes".
std::string ProgressText(int64_t bytes, const std::string& sizeText);

// Feeds a command's session log and byte counts to the status window (none: FTP_STATUS "0"),
// keeping the size text of the last "150" reply.
class TStatusFeed {
public:
    explicit TStatusFeed(TransferStatusWindow* window) : window_(window) {}
    void Display(const std::string& line);
    void Progress(int64_t bytes);
    void ClearSizeText() { sizeText_.clear(); }

private:
    TransferStatusWindow* window_;
    std::string sizeText_;
};

// ---- Results and the run log ----

// FTP_RESULT of an error message: "Success" when it is empty.
std::string ResultText(const std::string& errorMessage);
// FTP_RESULT of a command that moves or lists the files its mask chose: the last request's error, else
// "No files found" when `chosen` is 0, else "Success".
std::string BatchResultText(const std::string& errorMessage, size_t chosen);
// The result of a get that refused names from the server for a local folder.
std::string RefusedNamesText(const std::vector<std::string>& names);
// A line of an FTP command as the run log shows it: resolved, its password piece (the third) "***".
std::string LoggedLine(TRunContext& ctx, const std::string& line);

// ---- The commands (Windows) ----

void FTPGetFile(TRunContext& ctx, const std::string& argument, int32_t extra);
void FTPPutFile(TRunContext& ctx, const std::string& argument, int32_t extra);
void FTPGetDirList(TRunContext& ctx, const std::string& argument, int32_t extra);
// The four remote file commands; `operation` 0 delete, 1 remove folder, 2 make folder, 3 rename.
void FTPFileCommand(TRunContext& ctx, const std::string& argument, int32_t operation);
void FTPDelFile(TRunContext& ctx, const std::string& argument, int32_t extra);
void FTPRemoveDir(TRunContext& ctx, const std::string& argument, int32_t extra);
void FTPMakeDir(TRunContext& ctx, const std::string& argument, int32_t extra);
void FTPRenameFile(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds FGF, FPF, FGD, FDF, FRD, FMD, FRF and their log text.
void Bind(CommandDispatcher& dispatcher);

}  // namespace ftp_commands

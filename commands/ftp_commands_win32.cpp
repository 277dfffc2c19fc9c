// The FTP commands over the FTP session, with the status window while they run, and their bindings.
#include "commands/ftp_commands.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "commands/transfer_pump.h"
#include "desktop/desktop_services.h"
#include "desktop/file_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/script_text.h"
#include "net/ftp_session.h"

namespace ftp_commands {

namespace {

// The four pieces every command starts with, resolved.
struct TLoginPieces {
    // The fields follow the order of the command's arguments, because LoginOf fills them by
    // position. The session's own settings take the port before the user, so the two lists must
    // not be mixed up.
    std::string Host;
    std::string User;
    std::string Password;
    std::string Port;
};

std::vector<std::string> ResolvedPieces(TRunContext& ctx, const std::string& argument, size_t count)
{
    std::vector<std::string> pieces = SplitArguments(argument, count);
    // Resolved only after the cut, so a comma in a variable's value, a password for instance,
    // stays inside its piece and does not shift the ones behind it.
    for (std::string& piece : pieces) piece = ctx.Resolve(piece);
    return pieces;
}

TLoginPieces LoginOf(const std::vector<std::string>& pieces) { return {pieces[0], pieces[1], pieces[2], pieces[3]}; }

// FTP_TIMEOUT in whole seconds when it is set to a number above 0; else the client's own bound.
long RequestTimeout(TRunContext& ctx)
{
    const int64_t seconds = WholeSecondsTimeout(ReadSetting(ctx, "FTP_TIMEOUT"));
    // A value of 0 or less falls back to 15 seconds, so a request always has a positive bound.
    return seconds > 0 ? static_cast<long>(seconds) : kDefaultTimeoutSeconds;
}

// One command's session: the settings read, the status window shown when wanted and released when the
// command ends, whatever way it ends.
class TCommandSession {
public:
    // Wires the parts together: the session reports each log line and byte count to the two
    // callbacks, which pass them to the feed and so to the window. Nothing is connected here; the
    // commands start that themselves, after the window is up.
    TCommandSession(TRunContext& ctx, const TLoginPieces& login)
        : window_(StatusWindowOf(ctx)), feed_(window_),
          session_({login.Host, login.Port, login.User, login.Password, SettingIsOn(ctx, "FTP_PASSIVE"), RequestTimeout(ctx)},
                   {[this](const std::string& line) { feed_.Display(line); }, [this](int64_t bytes) { feed_.Progress(bytes); }},
                   TransferPumpOf(ctx))
    {
        if (window_) window_->Show(kStatusCaption);
    }
    ~TCommandSession()
    {
        // Released, not deleted: the window belongs to the desktop services and is only borrowed
        // for the command.
        if (window_) window_->Release();
    }
    // The session's callbacks hold the address of this object, and a copy would also release the
    // window a second time, so it must stay where it was made.
    TCommandSession(const TCommandSession&) = delete;
    TCommandSession& operator=(const TCommandSession&) = delete;

    TFtpSession& Ftp() { return session_; }
    TStatusFeed& Feed() { return feed_; }

private:
    static TransferStatusWindow* StatusWindowOf(TRunContext& ctx)
    {
        // Only the exact value "0" switches the window off. The null pointer then travels on to
        // the feed, which checks it before each use.
        if (ReadSetting(ctx, "FTP_STATUS") == "0") return nullptr;
        return &DesktopOf(ctx).TransferStatus();
    }

    // The order of these members matters, as they are built in it: the feed takes the window, and
    // the session's callbacks use the feed. They are destroyed in reverse, so the feed outlives
    // the session that calls it.
    TransferStatusWindow* window_;
    TStatusFeed feed_;
    TFtpSession session_;
};

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // The invalid value has all its bits set, so it has to be ruled out first, or a missing path
    // would pass the folder test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The bytes of a file, whole.
std::string FileText(const std::string& file)
{
    // Binary mode leaves the line ends as received, and ListLinesOf removes them. A file that
    // cannot be opened reads as empty text, which gives no names.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary file of a name list, deleted when the command is done with it.
class TTemporaryFile {
public:
    // Takes over a path and owns the file behind it from then on. Copying is forbidden because the
    // first copy to end would delete the file under the other.
    explicit TTemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TTemporaryFile() { ::DeleteFileA(path_.c_str()); }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The names a get fetches: the name list of the remote file, or of its folder filtered by its mask.
bool ListNamesToGet(TFtpSession& ftp, const std::string& hostFolder, const std::string& remote, const std::string& listFile)
{
    const std::string name = LastPathPart(remote);
    // For a mask only the folder is listed and the mask is not sent; NamesToGet applies it to the
    // lines afterwards. A plain name goes to the server as it is.
    if (HasWildcards(name)) return ftp.ListInto(hostFolder == "/" ? "/" : hostFolder, "", listFile, true);
    return ftp.ListInto("", remote, listFile, true);
}

// A listing of the files a mask chooses: the name list of the mask's folder, matched here (many servers
// expand no wildcards), and for a full listing each chosen file listed on its own. Gives FTP_RESULT.
std::string ListMatchesInto(TRunContext& ctx, TFtpSession& ftp, const std::string& remote, const std::string& localFile,
                            bool namesOnly)
{
    const std::string folder = HostFolderOf(remote);
    std::string names;
    // Leaves before the local file is written, so a failed name list does not replace an earlier
    // listing.
    if (!ftp.ListText(folder, names, true)) return ResultText(ftp.ErrorMessage());
    const std::vector<std::string> chosen = MatchingListLines(names, LastPathPart(remote));
    std::string listing;
    for (const std::string& line : chosen) {
        if (namesOnly) {
            listing += line + "\r\n";
            continue;
        }
        std::string entry;
        // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole line is the name;
        // "pub/a.txt" gives "a.txt". HostFileOf then puts the asked folder in front, whatever form
        // the server listed.
        if (ftp.ListText(HostFileOf(folder, line.substr(line.rfind('/') + 1)), entry, false)) listing += entry;
        // A stop ends only the requests; the entries gathered so far are still written below.
        if (ctx.StopSeen()) break;
    }
    // Written even when nothing matched, which leaves an empty listing file. A failed write is
    // reported ahead of any error of the session.
    if (!WriteWholeFile(localFile, listing)) return "Cannot create the file " + localFile;
    return BatchResultText(ftp.ErrorMessage(), chosen.size());
}

}  // namespace

void FTPGetFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The pieces after the log-in four are the local target, the remote path or mask, and the
    // transfer mode.
    const std::vector<std::string> pieces = ResolvedPieces(ctx, argument, 7);
    const std::string& local = pieces[4];
    std::string remote = pieces[5];
    std::replace(remote.begin(), remote.end(), '\\', '/');
    TCommandSession command(ctx, LoginOf(pieces));
    TFtpSession& ftp = command.Ftp();
    command.Feed().ClearSizeText();
    std::vector<std::string> refused;
    size_t chosen = 0;
    if (ftp.Connect()) {
        // Lives until the end of this block, so the list file is there while its names are read
        // and is deleted before the result is set.
        const TTemporaryFile listFile(DesktopOf(ctx).NewTemporaryFile());
        const std::string hostFolder = HostFolderOf(remote);
        // An empty folder part means the log-in folder, where the session already is. When the
        // change fails, neither the list nor any file is asked for.
        const bool inFolder = hostFolder.empty() || ftp.ChangeDirectory(hostFolder);
        if (inFolder && ListNamesToGet(ftp, hostFolder, remote, listFile.Path())) {
            const bool toFolder = IsExistingFolder(local);
            ftp.SetBinary(IsBinaryMode(pieces[6]));
            const std::vector<std::string> names = NamesToGet(FileText(listFile.Path()), remote);
            chosen = names.size();
            for (const std::string& name : names) {
                // A name from the server becomes part of a local path only when the target is a
                // folder, so it is checked only then. A refused name is kept for the result and
                // the loop goes on with the next one.
                if (toFolder && !IsSafeLocalName(name)) {
                    refused.push_back(name);
                    continue;
                }
                ftp.Retrieve(HostFileOf(hostFolder, name), toFolder ? local + name : local);
                if (ctx.StopSeen()) break;
            }
        }
    }
    const std::string error = ftp.ErrorMessage();
    // An error of the session outranks the refused names, and these outrank the count. Refused
    // names are part of `chosen`, so a get that refused everything does not read as "No files
    // found".
    SetResult(ctx, kResultVariable, error.empty() && !refused.empty() ? RefusedNamesText(refused) : BatchResultText(error, chosen));
    // After a stop no further request is sent; the session simply ends with `command`. The result
    // was set before, so it does not depend on how Quit goes.
    if (!ctx.StopSeen()) ftp.Quit();
}

void FTPPutFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = ResolvedPieces(ctx, argument, 7);
    const std::string& local = pieces[4];
    std::string remote = Trim(pieces[5]);
    // The slash makes PutHostFileOf append each entry's name, so "a.txt" goes to "/a.txt" when no
    // remote path is given.
    if (remote.empty()) remote = "/";
    TCommandSession command(ctx, LoginOf(pieces));
    TFtpSession& ftp = command.Ftp();
    size_t chosen = 0;
    if (ftp.Connect()) {
        ftp.SetBinary(IsBinaryMode(pieces[6]));
        ForEachFoundEntry(local, [&](const WIN32_FIND_DATAA& entry) {
            if (IsFolderEntry(entry) || IsDotEntry(entry)) return true;
            // Counted before the transfer, so `chosen` tells what the mask found, not what
            // arrived; a failed transfer shows through the error message.
            ++chosen;
            ftp.Store(PutLocalFileOf(local, entry.cFileName), PutHostFileOf(remote, entry.cFileName));
            // False ends the search, so a stop takes effect between two files.
            return !ctx.StopSeen();
        });
    }
    SetResult(ctx, kResultVariable, BatchResultText(ftp.ErrorMessage(), chosen));
    if (!ctx.StopSeen()) ftp.Quit();
}

void FTPGetDirList(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = ResolvedPieces(ctx, argument, 7);
    TCommandSession command(ctx, LoginOf(pieces));
    TFtpSession& ftp = command.Ftp();
    command.Feed().ClearSizeText();
    const std::string& remote = pieces[5];
    const bool namesOnly = IsNameListMode(pieces[6]);
    if (HasWildcards(LastPathPart(remote))) {
        // The result text comes from ListMatchesInto, since only there is it known whether the
        // mask chose anything and whether the local file could be written.
        SetResult(ctx, kResultVariable, ListMatchesInto(ctx, ftp, remote, pieces[4], namesOnly));
    } else {
        // A folder, a file or nothing (the log-in folder): the server lists what it names.
        ftp.ListInto("", remote, pieces[4], namesOnly);
        SetResult(ctx, kResultVariable, ResultText(ftp.ErrorMessage()));
    }
    if (!ctx.StopSeen()) ftp.Quit();
}

void FTPFileCommand(TRunContext& ctx, const std::string& argument, int32_t operation)
{
    // Five pieces end with the remote name; a sixth, the new name of a rename, follows a fifth comma.
    const bool withNewName = std::count(argument.begin(), argument.end(), ',') >= 5;
    std::vector<std::string> pieces = ResolvedPieces(ctx, argument, withNewName ? 6 : 5);
    // Makes pieces[5] exist, empty when no new name was given. It has to come before the reference
    // to pieces[4] is taken, because growing the vector may move its strings.
    pieces.resize(6);
    const std::string& hostFile = pieces[4];
    TCommandSession command(ctx, LoginOf(pieces));
    TFtpSession& ftp = command.Ftp();
    switch (operation) {
    case 0: ftp.Delete(hostFile); break;
    case 1: ftp.RemoveDirectory(hostFile); break;
    case 2: ftp.MakeDirectory(hostFile); break;
    // Whatever is not 0, 1 or 2 is a rename, the only operation that uses the sixth piece.
    default: ftp.Rename(hostFile, pieces[5]); break;
    }
    SetResult(ctx, kResultVariable, ResultText(ftp.ErrorMessage()));
    if (!ctx.StopSeen()) ftp.Quit();
}

// These four give the shared routine the form the dispatcher binds; each ignores its own third
// argument and passes a fixed operation number instead.
void FTPDelFile(TRunContext& ctx, const std::string& argument, int32_t) { FTPFileCommand(ctx, argument, 0); }
void FTPRemoveDir(TRunContext& ctx, const std::string& argument, int32_t) { FTPFileCommand(ctx, argument, 1); }
void FTPMakeDir(TRunContext& ctx, const std::string& argument, int32_t) { FTPFileCommand(ctx, argument, 2); }
void FTPRenameFile(TRunContext& ctx, const std::string& argument, int32_t) { FTPFileCommand(ctx, argument, 3); }

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("FGF", FTPGetFile);
    dispatcher.Bind("FPF", FTPPutFile);
    dispatcher.Bind("FGD", FTPGetDirList);
    dispatcher.Bind("FDF", FTPDelFile);
    dispatcher.Bind("FRD", FTPRemoveDir);
    dispatcher.Bind("FMD", FTPMakeDir);
    dispatcher.Bind("FRF", FTPRenameFile);
    // Every code bound above gets the masking log text too. A new command that takes a password
    // needs its code in this list as well, or its line is not given the masked form.
    for (const char* code : {"FGF", "FPF", "FGD", "FDF", "FRD", "FMD", "FRF"}) dispatcher.BindLogText(code, LoggedLine);
}

}  // namespace ftp_commands

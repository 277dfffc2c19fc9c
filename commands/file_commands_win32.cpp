// The file commands over Windows: the current folder and new folders; MoveFile, RenameFile, CopyFile and DeleteFile through the desktop's shell file operation; CountFiles, FileSize and GetFileList over the system's file search.
#include "commands/file_commands.h"

#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "desktop/file_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/translation.h"

namespace file_commands {

namespace {

// The attribute a volume label entry carries.
constexpr DWORD kVolumeLabelAttribute = 0x8;

// The TShellFileOp call a command ends in. Move is not final: RunShellCommand turns it into a
// rename while MF_RENAME is on.
enum class TShellCommand { Move, Rename, Copy };

// The three shell commands: source and destination cut at the last comma, both resolved.
void RunShellCommand(TRunContext& ctx, const std::string& argument, const char* command, TShellCommand kind)
{
    // Checked on the raw argument, before anything is resolved, so a comma that stands only inside
    // a variable's value does not count as the second parameter.
    if (argument.find(',') == std::string::npos) {
        ReportCommandError(ctx, std::string("Error - ") + command + " has Missing Parameter.");
        return;
    }
    // The raw text is cut first and each half resolved afterwards, so commas in a variable's value
    // never move the cut. For "a,b.txt,D:\x" the source is "a,b.txt" and the destination "D:\x".
    const TArgumentCut cut = CutAtLastComma(argument);
    const std::string source = ctx.Resolve(cut.Piece);
    const std::string destination = ctx.Resolve(cut.Rest);
    TShellFileOp& shell = DesktopOf(ctx).ShellFileOperation();
    // Set on every run because the object is borrowed from the desktop services, so a choice made
    // by an earlier command does not carry over. It applies to move and rename as well as to copy.
    shell.RenameOnCollision = !SettingIsOn(ctx, "CF_OVERWRITE");
    shell.AddFile(source);
    switch (kind) {
    case TShellCommand::Move:
        if (SettingIsOn(ctx, "MF_RENAME"))
            shell.RenameTo(destination);
        else
            shell.MoveTo(destination);
        break;
    case TShellCommand::Rename: shell.RenameTo(destination); break;
    case TShellCommand::Copy: shell.CopyTo(destination); break;
    }
}

bool EndsWithSeparator(const std::string& path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

} // namespace

void ChangeDirectory(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string folder = ctx.Resolve(argument);
    // NamesAPath comes first, so the file system is asked only about text that passed it.
    if (NamesAPath(folder) && DirectoryExists(folder)) {
        ::SetCurrentDirectoryA(folder.c_str());
        return;
    }
    // Only the fixed words are translated; the folder appears as resolved, which shows the user
    // what a variable really held.
    ReportCommandError(ctx, Tr("Directory") + " " + folder + " " + Tr("Does Not Exist."), TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort);
}

void CreateDir(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The whole argument is one path, so a comma in it belongs to the folder's name.
    const std::string folder = ctx.Resolve(argument);
    if (NamesAPath(folder)) ::CreateDirectoryA(folder.c_str(), nullptr);
}

void DeleteFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    TShellFileOp& shell = DesktopOf(ctx).ShellFileOperation();
    // The path has to be added before DeleteFiles runs, as that call takes no path of its own.
    shell.AddFile(ctx.Resolve(argument));
    shell.DeleteFiles();
}

void MoveFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    RunShellCommand(ctx, argument, "MoveFile", TShellCommand::Move);
}

void RenameFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    RunShellCommand(ctx, argument, "RenameFile", TShellCommand::Rename);
}

void CopyFile(TRunContext& ctx, const std::string& argument, int32_t)
{
    RunShellCommand(ctx, argument, "CopyFile", TShellCommand::Copy);
}

// Works in two passes: the first counts the files that match, the second looks at every entry to
// find the subfolders. One pass would not do, since a pattern such as "*.txt" hides the folders
// whose own names do not match it.
int64_t CountFilesIn(TRunContext& ctx, const std::string& folder, const std::string& pattern, bool recurse)
{
    int64_t count = 0;
    ForEachFoundEntry(folder + pattern, [&](const WIN32_FIND_DATAA& entry) {
        // One test rules out both kinds: a plain file with attribute 0x20 gives 0 against 0x18 and
        // counts, a folder with 0x10 does not.
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | kVolumeLabelAttribute)) == 0) ++count;
        return true;
    });
    if (!recurse) return count;
    ForEachFoundEntry(folder + "*.*", [&](const WIN32_FIND_DATAA& entry) {
        if (ctx.StopSeen()) return false;
        // A link to a folder may lead back up the tree: it is not followed.
        if (!IsFolderEntry(entry) || IsDotEntry(entry) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return true;
        // The added backslash keeps the rule that `folder` ends with one, because the pattern is
        // appended to it directly. The dot entries had to be skipped above, or the walk would
        // enter the same folder again without end.
        count += CountFilesIn(ctx, folder + entry.cFileName + "\\", pattern, recurse);
        return true;
    });
    return count;
}

void CountFiles(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string mask = ctx.Resolve(pieces[0]);
    const bool recurse = ctx.Resolve(pieces[2]) == "1";
    std::string folder = FolderOfFile(mask);
    // What follows the folder part is the pattern: "C:\logs\" with "*.txt" after it searches that
    // folder, and a mask that ends with its folder leaves the pattern empty, which becomes "*.*"
    // below.
    std::string pattern = mask.substr(folder.size());
    // Must come before the separator is added: an empty folder would otherwise turn into "\" and
    // the search would run in the drive's root.
    if (folder.empty()) folder = ctx.Host.CurrentDirectory();
    if (!EndsWithSeparator(folder)) folder += '\\';
    if (pattern.empty()) pattern = "*.*";
    SetResult(ctx, pieces[1], IntToStr(CountFilesIn(ctx, folder, pattern, recurse)));
}

void FileSize(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    std::string size = kFileNotFoundResult;
    ForEachFoundEntry(ctx.Resolve(pieces[0]), [&](const WIN32_FIND_DATAA& entry) {
        // The size comes in two 32-bit halves. The high one is widened before the shift, since
        // shifting a 32-bit value by 32 is undefined; high 1 and low 5 give 4294967301.
        size = IntToStr(static_cast<int64_t>((uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow));
        // False ends the search, so the first entry found decides the size.
        return false;
    });
    SetResult(ctx, pieces[1], size);
}

std::string ListFiles(const std::string& mask, const std::string& separator, bool folders)
{
    std::vector<std::string> names;
    ForEachFoundEntry(mask, [&](const WIN32_FIND_DATAA& entry) {
        // The dot entries are folders themselves, so only the folder branch has to leave them out.
        const bool kept = folders ? IsFolderEntry(entry) && !IsDotEntry(entry) : !IsFolderEntry(entry);
        if (kept) names.emplace_back(entry.cFileName);
        return true;
    });
    // Names in the mask's folder; a mask without one lists names relative to the current folder.
    const std::string folder = FolderOfFile(mask);
    std::string list;
    // Names are gathered in search order and written backwards: a, b, c found with ";" give
    // "c;b;a". The separator goes in front of each name but the first one written.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name != names.rbegin()) list += separator;
        list += folder + *name;
    }
    return list;
}

void GetFileList(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut maskCut = CutFirstPiece(argument);
    const std::string mask = ctx.Resolve(maskCut.Piece);
    std::string variable = maskCut.Rest;
    std::string separator = ";";
    // The separator counts as given only when the raw rest holds another comma. The cut is at the
    // first one, so "V,," names the variable V and makes the separator a comma; "V," makes it
    // empty.
    if (maskCut.Rest.find(',') != std::string::npos) {
        TArgumentCut separatorCut = CutFirstPiece(maskCut.Rest);
        variable = std::move(separatorCut.Piece);
        separator = ctx.Resolve(separatorCut.Rest);
    }
    SetResult(ctx, variable, ListFiles(mask, separator, SettingIsOn(ctx, "GFL_TYPE")));
}

// FDT, FTM and APP need no Windows header themselves but are bound here too, so one call registers
// the whole family.
void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("CHA", ChangeDirectory);
    dispatcher.Bind("CRE", CreateDir);
    dispatcher.Bind("DEL", DeleteFile);
    dispatcher.Bind("MOV", MoveFile);
    dispatcher.Bind("REN", RenameFile);
    dispatcher.Bind("COP", CopyFile);
    dispatcher.Bind("COU", CountFiles);
    dispatcher.Bind("FSZ", FileSize);
    dispatcher.Bind("FDT", FileDate);
    dispatcher.Bind("FTM", FileTime);
    dispatcher.Bind("GFL", GetFileList);
    dispatcher.Bind("APP", AppendFile);
}

} // namespace file_commands

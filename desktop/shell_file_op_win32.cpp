// The shell's file operation over a sorted list of full source paths, with rename on collision worked out before the shell runs.
#include "desktop/shell_file_op.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "desktop/file_search.h"
#include "interpreter/file_access.h"

namespace {

using TPathSet = std::set<std::string, TPathLess>;

// The highest number tried for a free "name - Copy (n)" before the source is left out.
constexpr int kMaxCopyNumber = 9999;

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Where the last component of `path` begins.
size_t NameStart(const std::string& path)
{
    for (size_t end = path.size(); end > 0; --end)
        if (IsSeparator(path[end - 1])) return end;
    return 0;
}

bool HasWildcard(const std::string& path) { return path.find_first_of("*?", NameStart(path)) != std::string::npos; }

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Each source made full, once, in sorted order; empty paths and paths holding a NUL are left out
// (in the shell's list either would end the list or split a path in two).
std::vector<std::string> FullSourcePaths(const TPathSet& sources)
{
    TPathSet full;
    for (const std::string& source : sources)
        if (!source.empty() && !HoldsNul(source)) full.insert(FullPathName(source));
    return {full.begin(), full.end()};
}

// The shell's list form: each path followed by a NUL, and one more NUL at the end.
std::string ShellList(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        list += '\0';
    }
    list += '\0';
    return list;
}

// The entries a wildcard path matches, as full paths ("." and ".." and, with `filesOnly`, folders left out).
std::vector<std::string> MatchesOf(const std::string& mask, bool filesOnly)
{
    std::vector<std::string> matches;
    const std::string folder = mask.substr(0, NameStart(mask));
    ForEachFoundEntry(mask, [&](const WIN32_FIND_DATAA& found) {
        if (!IsDotEntry(found) && !(filesOnly && IsFolderEntry(found))) matches.push_back(folder + found.cFileName);
        return true;
    });
    return matches;
}

// Every source one by one: a wildcard path becomes its matches.
std::vector<std::string> ExpandedSources(const std::vector<std::string>& sources, bool filesOnly)
{
    std::vector<std::string> expanded;
    for (const std::string& source : sources) {
        if (!HasWildcard(source)) {
            expanded.push_back(source);
            continue;
        }
        for (std::string& match : MatchesOf(source, filesOnly)) expanded.push_back(std::move(match));
    }
    return expanded;
}

// "name - Copy.ext", then "name - Copy (2).ext" and so on: the first that is neither on disk nor
// taken; empty when none is free. A folder's name has no extension.
std::string FreeNameFor(const std::string& target, bool isFolder, const TPathSet& taken)
{
    const size_t nameStart = NameStart(target);
    const std::string name = target.substr(nameStart);
    const size_t dot = isFolder ? std::string::npos : name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = target.substr(0, nameStart) + (hasExtension ? name.substr(0, dot) : name) + " - Copy";
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    for (int number = 1; number <= kMaxCopyNumber; ++number) {
        const std::string candidate =
            stem + (number == 1 ? std::string() : " (" + std::to_string(number) + ")") + extension;
        if (!PathExists(candidate) && taken.count(candidate) == 0) return candidate;
    }
    return {};
}

struct TShellPairs {
    std::vector<std::string> From;
    std::vector<std::string> To;
};

bool IsExistingFile(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Explicit source and target pairs, wildcards expanded; none when the sources go to the shell as
// they are (several sources onto a name that is no folder: the shell makes the folder or refuses).
// A copy or move of a wildcard onto a missing name goes into a folder of that name, made here,
// however many entries the wildcard matches (nothing when it cannot be made).
// A move or rename onto the source itself is left out. With `renameOnCollision` no target exists:
// a colliding one, or a copy onto itself, gets a free name.
std::optional<TShellPairs> ExplicitPairs(const std::vector<std::string>& sources, const std::string& destination,
                                         TShellOperation operation, bool filesOnly, bool renameOnCollision)
{
    if (destination.empty()) return std::nullopt;
    const std::vector<std::string> expanded = ExpandedSources(sources, filesOnly);
    bool intoFolder = operation != TShellOperation::Rename && IsFolder(destination);
    const bool wildcard = std::any_of(sources.begin(), sources.end(), HasWildcard);
    if (operation != TShellOperation::Rename && wildcard && !expanded.empty() && !PathExists(destination)) {
        if (::SHCreateDirectoryExA(nullptr, destination.c_str(), nullptr) != ERROR_SUCCESS) return TShellPairs{};
        intoFolder = true;
    }
    if (!intoFolder && expanded.size() > 1) return std::nullopt;
    const std::string folder = IsSeparator(destination.back()) ? destination : destination + "\\";

    TShellPairs pairs;
    TPathSet taken;
    for (const std::string& source : expanded) {
        std::string target = intoFolder ? folder + source.substr(NameStart(source)) : destination;
        const bool ontoItself = SameText(source, target);
        if (ontoItself && operation != TShellOperation::Copy) continue;
        if (renameOnCollision && (ontoItself || PathExists(target) || taken.count(target) != 0)) {
            target = FreeNameFor(target, IsFolder(source), taken);
            if (target.empty()) continue;
        }
        taken.insert(target);
        pairs.From.push_back(source);
        pairs.To.push_back(std::move(target));
    }
    return pairs;
}

UINT ShellFunctionOf(TShellOperation operation)
{
    switch (operation) {
    case TShellOperation::Copy: return FO_COPY;
    case TShellOperation::Move: return FO_MOVE;
    case TShellOperation::Rename: return FO_RENAME;
    case TShellOperation::Delete: break;
    }
    return FO_DELETE;
}

// Runs the shell's operation; true when the user aborted some part of it.
bool RunShellOperation(UINT function, const std::vector<std::string>& from, const std::vector<std::string>* to,
                       FILEOP_FLAGS flags, const std::string& progressTitle)
{
    const std::string fromList = ShellList(from);
    const std::string toList = to ? ShellList(*to) : std::string();
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = nullptr;
    operation.wFunc = function;
    operation.pFrom = fromList.c_str();
    operation.pTo = to ? toList.c_str() : nullptr;
    operation.fFlags = flags;
    operation.hNameMappings = nullptr;
    operation.lpszProgressTitle = progressTitle.empty() ? nullptr : progressTitle.c_str();
    ::SHFileOperationA(&operation);
    return operation.fAnyOperationsAborted != FALSE;
}

} // namespace

void TShellFileOp::AddFile(const std::string& path) { files_.insert(path); }

void TShellFileOp::CopyTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Copy);
}

void TShellFileOp::MoveTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Move);
}

void TShellFileOp::RenameTo(const std::string& destination)
{
    destination_ = destination;
    Execute(TShellOperation::Rename);
}

bool TShellFileOp::DeleteFiles() { return Execute(TShellOperation::Delete); }

bool TShellFileOp::Execute(TShellOperation operation)
{
    // The list is emptied whatever the outcome.
    const std::vector<std::string> sources = FullSourcePaths(std::exchange(files_, {}));
    const std::string destination = std::exchange(destination_, {});
    if (sources.empty()) return false;

    // No owner window and no undo: deleted files do not go to the recycle bin.
    FILEOP_FLAGS flags = 0;
    if (FilesOnly) flags |= FOF_FILESONLY;
    if (NoConfirmation) flags |= FOF_NOCONFIRMATION;
    if (!Animate) flags |= FOF_SILENT;
    if (!ProgressTitle.empty()) flags |= FOF_SIMPLEPROGRESS;
    const UINT function = ShellFunctionOf(operation);
    if (operation == TShellOperation::Delete) return RunShellOperation(function, sources, nullptr, flags, ProgressTitle);

    // A NUL would cut the destination short: the operation would land elsewhere.
    if (HoldsNul(destination)) return false;
    if (AutoMakeDir) flags |= FOF_NOCONFIRMMKDIR;
    if (RenameOnCollision) flags |= FOF_RENAMEONCOLLISION;
    const std::vector<std::string> target{destination.empty() ? destination : FullPathName(destination)};
    // Some shells ignore rename on collision, and some move nothing for a wildcard: they get
    // explicit pairs.
    if (const std::optional<TShellPairs> pairs =
            ExplicitPairs(sources, target.front(), operation, FilesOnly, RenameOnCollision)) {
        if (pairs->From.empty()) return false;
        // Some shells refuse to rename onto an existing file; a move within the folder replaces it.
        const bool replacing = operation == TShellOperation::Rename && IsExistingFile(pairs->To.front());
        return RunShellOperation(replacing ? FO_MOVE : function, pairs->From, &pairs->To, flags | FOF_MULTIDESTFILES,
                                 ProgressTitle);
    }
    return RunShellOperation(function, sources, &target, flags, ProgressTitle);
}

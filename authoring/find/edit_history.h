// TEdPersistent: the find and replace histories in the data folder's history file, its sections read and written as the dialogs close.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/safe_save.h"

inline constexpr char kFindHistoryHeader[] = "[FindHistory]";
inline constexpr char kReplaceHistoryHeader[] = "[ReplaceHistory]";
// Entries a section keeps.
inline constexpr size_t kHistoryEntries = 20;

// ---- The file's lines (pure rules).
// A section is its header line, its entries and one empty line; it ends at its first empty line or at
// the end of the lines. Headers compare with letter case not counting.

// The entries of the section under the first line equal to `header`, at most kHistoryEntries; none
// when the header is missing.
std::vector<std::string> HistorySection(const std::vector<std::string>& lines, std::string_view header);
// The section removed (its header, its entries and the empty line that ended it; every copy of it, when the
// file holds it twice) and written anew at the end:
// the header, the first kHistoryEntries entries and an empty line. Each entry is cut at its first line
// break; an entry that is then empty or reads as a section header is left out, since it would end or
// split the section when read back. Every other line stays as it is.
void SetHistorySection(std::vector<std::string>& lines, std::string_view header,
                       const std::vector<std::string>& entries);
// A dialog's entries, then those of the file's section that it lacks (what the other dialog stored meanwhile):
// each cut at its first line break, the empty ones and the repeats left out.
std::vector<std::string> MergedHistory(const std::vector<std::string>& ours, const std::vector<std::string>& stored);
// The file's lines (they end at CR, LF or CR LF) and back (each ended by CR LF).
std::vector<std::string> HistoryLines(std::string_view fileText);
std::string HistoryFileText(const std::vector<std::string>& lines);

// ---- The history file.
// Each dialog holds one for its lifetime. Every save reads the file again, changes its one section and
// writes the whole file back (a temporary file, then one replace), so two dialogs that save in turn keep
// each other's sections, and a failed write leaves the file as it was.
class TEdPersistent {
public:
    // Reads the file when it exists; otherwise writes the empty list, creating an empty file.
    TEdPersistent(std::string path, TSaveFileSystem& files);

    const std::string& Path() const { return path_; }
    // Reads the file again (a dialog shown anew sees what the other stored); the lines stay when it
    // cannot be read.
    void Reload();
    // The outcome of reading or creating the file at construction.
    const TFileOutcome& Opened() const { return opened_; }

    std::vector<std::string> GetSection(std::string_view header) const;
    // Reads the file again, replaces the section and writes the file. On failure the file is unchanged.
    TFileOutcome SetSection(std::string_view header, const std::vector<std::string>& entries);
    // As SetSection, with the entries merged before the section's entries in the file now (MergedHistory).
    TFileOutcome MergeSection(std::string_view header, const std::vector<std::string>& entries);
    // Writes the lines held now.
    TFileOutcome SaveHistory();

    std::vector<std::string> GetFindHistory() const { return GetSection(kFindHistoryHeader); }
    std::vector<std::string> GetReplaceHistory() const { return GetSection(kReplaceHistoryHeader); }
    TFileOutcome SetFindHistory(const std::vector<std::string>& entries)
    {
        return SetSection(kFindHistoryHeader, entries);
    }
    TFileOutcome SetReplaceHistory(const std::vector<std::string>& entries)
    {
        return SetSection(kReplaceHistoryHeader, entries);
    }

private:
    // The file's lines now; none when there is no file. A file that cannot be read gives the failure.
    TFileOutcome Read(std::vector<std::string>& lines) const;

    std::string path_;
    TSaveFileSystem& files_;
    std::vector<std::string> lines_;
    TFileOutcome opened_;
};

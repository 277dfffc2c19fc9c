// TEdPersistent: the history file's sections found, replaced and written back whole, read again at every save.
#include "authoring/find/edit_history.h"

#include <algorithm>

#include "manager/library/text_lines.h"

namespace {

// Finds, replaces and merges the named sections of a list of text lines, and keeps such a list in
// step with one file on disk. The free functions work on lines alone, while the class reads bytes,
// turns them into lines, lets those functions change one section and writes the whole list back. A
// save starts from a fresh read, so the lines held in memory serve the getters and are not the
// base of the next change.
bool SameHeader(std::string_view line, std::string_view header)
{
    // The sizes are compared first because std::equal takes no end for the second range. Only A to
    // Z are folded, whatever the locale; other bytes must match exactly.
    return line.size() == header.size() && std::equal(line.begin(), line.end(), header.begin(), [](char a, char b) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

bool IsHeader(std::string_view line)
{
    return SameHeader(line, kFindHistoryHeader) || SameHeader(line, kReplaceHistoryHeader);
}

std::vector<std::string>::const_iterator FindHeader(const std::vector<std::string>& lines, std::string_view header)
{
    return std::find_if(lines.begin(), lines.end(), [header](const std::string& line) { return SameHeader(line, header); });
}

// Without a line break find_first_of gives npos and the whole entry is kept; "ab\r\ncd" gives
// "ab", and an entry that starts with a break gives an empty string.
std::string FirstLine(std::string_view entry) { return std::string(entry.substr(0, entry.find_first_of("\r\n"))); }

TFileOutcome ReadFailure(const std::string& path, std::error_code error)
{
    return {error, "Could not read \"" + path + "\": " + error.message()};
}

} // namespace

std::vector<std::string> HistorySection(const std::vector<std::string>& lines, std::string_view header)
{
    std::vector<std::string> entries;
    const auto found = FindHeader(lines, header);
    if (found == lines.end()) return entries;
    // Only an empty line, the end or the limit stops the reading; another header does not.
    for (auto line = found + 1; line != lines.end() && !line->empty() && entries.size() < kHistoryEntries; ++line)
        entries.push_back(*line);
    return entries;
}

void SetHistorySection(std::vector<std::string>& lines, std::string_view header,
                       const std::vector<std::string>& entries)
{
    // Every copy of the section goes: one left behind would be read in place of the one written.
    for (auto found = FindHeader(lines, header); found != lines.end(); found = FindHeader(lines, header)) {
        // The erase invalidates the iterators, so the loop searches again from the first line.
        auto end = std::find_if(found + 1, lines.cend(), [](const std::string& line) { return line.empty(); });
        if (end != lines.cend()) ++end;
        lines.erase(found, end);
    }
    lines.emplace_back(header);
    size_t kept = 0;
    for (const std::string& entry : entries) {
        // Only stored entries count: with two left out among the first 22, the 22nd still gets in.
        if (kept == kHistoryEntries) break;
        std::string line = FirstLine(entry);
        if (line.empty() || IsHeader(line)) continue;
        lines.push_back(std::move(line));
        ++kept;
    }
    lines.emplace_back();
}

std::vector<std::string> MergedHistory(const std::vector<std::string>& ours, const std::vector<std::string>& stored)
{
    std::vector<std::string> merged;
    for (const std::vector<std::string>* entries : {&ours, &stored})
        for (const std::string& entry : *entries) {
            std::string line = FirstLine(entry);
            // Compared after the cut and with letter case counting, so "Foo" and "foo" both stay.
            // No limit applies here; SetHistorySection later drops the stored entries at the end
            // first.
            if (line.empty() || std::find(merged.begin(), merged.end(), line) != merged.end()) continue;
            merged.push_back(std::move(line));
        }
    return merged;
}

std::vector<std::string> HistoryLines(std::string_view fileText)
{
    const std::vector<std::string_view> views = SplitTextLines(fileText);
    return {views.begin(), views.end()};
}

std::string HistoryFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

TEdPersistent::TEdPersistent(std::string path, TSaveFileSystem& files) : path_(std::move(path)), files_(files)
{
    std::error_code error;
    const std::optional<std::string> bytes = files_.ReadWhole(path_, error);
    // No bytes and no error means that there is no file yet; lines_ is still empty then, so the
    // save creates an empty one.
    if (bytes) lines_ = HistoryLines(*bytes);
    else if (error) opened_ = ReadFailure(path_, error);
    else opened_ = SaveHistory();
}

void TEdPersistent::Reload()
{
    std::vector<std::string> lines;
    // Read into a local list, so a failure leaves lines_ alone; a missing file counts as success
    // and empties it.
    if (Read(lines).Succeeded()) lines_ = std::move(lines);
}

std::vector<std::string> TEdPersistent::GetSection(std::string_view header) const
{
    return HistorySection(lines_, header);
}

TFileOutcome TEdPersistent::Read(std::vector<std::string>& lines) const
{
    std::error_code error;
    const std::optional<std::string> bytes = files_.ReadWhole(path_, error);
    if (error) return ReadFailure(path_, error);
    lines = bytes ? HistoryLines(*bytes) : std::vector<std::string>{};
    return {};
}

TFileOutcome TEdPersistent::SetSection(std::string_view header, const std::vector<std::string>& entries)
{
    std::vector<std::string> lines;
    if (TFileOutcome read = Read(lines); !read.Succeeded()) return read;
    SetHistorySection(lines, header, entries);
    // Taken over before the write: if that fails, the getters still return the new entries.
    lines_ = std::move(lines);
    return SaveHistory();
}

TFileOutcome TEdPersistent::MergeSection(std::string_view header, const std::vector<std::string>& entries)
{
    std::vector<std::string> lines;
    if (TFileOutcome read = Read(lines); !read.Succeeded()) return read;
    // The merged list is a copy, complete before SetHistorySection erases the section it came
    // from.
    SetHistorySection(lines, header, MergedHistory(entries, HistorySection(lines, header)));
    lines_ = std::move(lines);
    return SaveHistory();
}

// Writes without reading first, so the callers that change a section must have refreshed lines_.
TFileOutcome TEdPersistent::SaveHistory() { return ReplaceFileWhole(path_, HistoryFileText(lines_), files_); }

// Any text read as the editor's history file: the sections read are within bounds, a section written back reads
// as what was written (first lines, no empty or header lines, at most twenty), writing it again changes nothing,
// and the other lines of the file stay in their order.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/find/edit_history.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/manager/library/memory_file_system.h"

namespace {

const std::string kPath = "EdData.dat";

bool LooksLikeHeader(const std::string& line)
{
    return !HistorySection({line, "x"}, kFindHistoryHeader).empty() ||
           !HistorySection({line, "x"}, kReplaceHistoryHeader).empty();
}

void CheckSectionRead(const std::vector<std::string>& entries)
{
    FuzzCheck(entries.size() <= kHistoryEntries, "a section gives at most twenty entries");
    for (const std::string& entry : entries) {
        FuzzCheck(!entry.empty(), "an entry is never empty");
        FuzzCheck(entry.find_first_of("\r\n") == std::string::npos, "an entry is one line");
    }
}

// What a section written with `entries` reads back as.
std::vector<std::string> Kept(const std::vector<std::string>& entries)
{
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        std::string line = entry.substr(0, entry.find_first_of("\r\n"));
        if (line.empty() || LooksLikeHeader(line)) continue;
        if (kept.size() < kHistoryEntries) kept.push_back(std::move(line));
    }
    return kept;
}

// `part` is `whole` with some lines taken out, the others in their order.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    size_t at = 0;
    for (const std::string& line : whole)
        if (at < part.size() && line == part[at]) ++at;
    return at == part.size();
}

void CheckWrite(TMemoryFileSystem& files, std::string_view header, const std::vector<std::string>& entries)
{
    TEdPersistent history(kPath, files);
    const std::vector<std::string> before = HistoryLines(files.Files[kPath]);
    FuzzCheck(history.SetSection(header, entries).Succeeded(), "the history is written");
    const std::vector<std::string> written = HistoryLines(files.Files[kPath]);
    FuzzCheck(history.GetSection(header) == Kept(entries), "a section reads back as written");
    FuzzCheck(TEdPersistent(kPath, files).GetSection(header) == Kept(entries), "the file reads back as written");
    // The file is its other lines, in their order, then the section.
    const std::vector<std::string> kept = Kept(entries);
    FuzzCheck(written.size() >= kept.size() + 2, "the section has its header and its end");
    const auto section = written.end() - static_cast<std::ptrdiff_t>(kept.size() + 2);
    FuzzCheck(*section == header && written.back().empty(), "the section comes last");
    FuzzCheck(std::equal(kept.begin(), kept.end(), section + 1), "the section holds the entries");
    const std::vector<std::string> others(written.begin(), section);
    FuzzCheck(IsSubsequence(others, before), "the other lines stay in their order");
    const auto own = std::find_if(before.begin(), before.end(), [header](const std::string& line) {
        return !HistorySection({line, "x"}, header).empty();
    });
    const auto ahead = static_cast<size_t>(own - before.begin());
    FuzzCheck(others.size() >= ahead && std::equal(before.begin(), own, others.begin()),
              "the lines before the section stay where they were");
    FuzzCheck(history.SetSection(header, history.GetSection(header)).Succeeded(), "the history is written again");
    FuzzCheck(HistoryLines(files.Files[kPath]) == written, "writing a section again changes nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    TMemoryFileSystem files;
    files.Files[kPath] = std::string(text);
    const TEdPersistent history(kPath, files);
    CheckSectionRead(history.GetFindHistory());
    CheckSectionRead(history.GetReplaceHistory());
    // The file's own lines as entries too: headers, empty lines and line breaks among them.
    std::vector<std::string> entries(HistoryLines(text));
    entries.emplace_back(text);
    CheckWrite(files, kFindHistoryHeader, entries);
    CheckWrite(files, kReplaceHistoryHeader, history.GetFindHistory());
    CheckSectionRead(TEdPersistent(kPath, files).GetFindHistory());
    return 0;
}

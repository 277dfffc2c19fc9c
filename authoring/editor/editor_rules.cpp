// The script editor's rules that need no window.
#include "authoring/editor/editor_rules.h"

#include <algorithm>
#include <cctype>

#include "authoring/editor/editor_ids.h"
#include "interpreter/translation.h"

namespace {

constexpr char kLineBreak[] = "\r\n";

bool IsFolderSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The length of the line break at `at` (0 when none starts there).
size_t BreakLength(std::string_view text, size_t at)
{
    // The check lets a caller ask at the very end of the text, as TrimWebPageBlanks does after the
    // last line, and get 0 instead of reading past it.
    if (at >= text.size()) return 0;
    // CR LF counts as one break of two characters; taken as two breaks, it would put an empty line
    // between "a" and "b" in "a\r\nb".
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a signed char can hold. The work is done byte by byte.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string FilterEntry(std::string_view name, std::string_view pattern)
{
    // The pattern goes in twice: in the brackets for the user to read, and after the "|" for the
    // dialog to filter by.
    return Tr(name) + " (" + std::string(pattern) + ")|" + std::string(pattern);
}

} // namespace

std::string BackupBase(const std::string& path)
{
    size_t nameStart = path.size();
    while (nameStart > 0 && !IsFolderSeparator(path[nameStart - 1])) --nameStart;
    const size_t dot = path.find_last_of('.');
    // The last dot counts only when it stands in the file name. In "C:\a.b\x" the dot is at 4 and
    // the name starts at 7, so the path is returned whole.
    if (dot == std::string::npos || dot < nameStart) return path;
    return path.substr(0, dot);
}

std::vector<TBackupStep> BackupRotationPlan(const std::string& path)
{
    using TKind = TBackupStep::TKind;
    const std::string base = BackupBase(path);
    // The oldest copy goes first so that each move finds its target free; run the other way round,
    // .001 would land on .002 before that had been moved on. The last step copies rather than
    // moves, so the file itself stays in place.
    return {
        {TKind::Delete, base + ".003", {}},
        {TKind::Move, base + ".002", base + ".003"},
        {TKind::Move, base + ".001", base + ".002"},
        {TKind::Copy, path, base + ".001"},
    };
}

// The views point into the caller's text, so that text must outlive them. There is at least one
// line in the result, even for an empty text.
std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t breakLength = BreakLength(text, at);
        if (breakLength == 0) {
            ++at;
            continue;
        }
        lines.push_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    // What follows the last break is a line too, possibly an empty one: "a\r\n" gives "a" and "".
    lines.push_back(text.substr(start));
    return lines;
}

bool HasLineLongerThanLimit(std::string_view text)
{
    const std::vector<std::string_view> lines = TextLines(text);
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return line.size() > kLongLine; });
}

bool HasLineOfLimitLength(const std::vector<std::string>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.size() == kLongLine; });
}

// The first pass decides whether the rule applies, the second builds the result. "ab \r\nc \n"
// becomes "ab\r\nc\n", while "ab \r\nc" gives none because "c" has no blank at its end.
std::optional<std::string> TrimWebPageBlanks(std::string_view text)
{
    const std::vector<std::string_view> lines = TextLines(text);
    bool anyLine = false;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        if (line.back() != ' ') return std::nullopt;
        anyLine = true;
    }
    // An empty text, or one made of line breaks alone, has nothing to trim.
    if (!anyLine) return std::nullopt;
    std::string trimmed;
    trimmed.reserve(text.size());
    size_t at = 0;
    for (const std::string_view line : lines) {
        // Only one blank goes: a line ending in two keeps the first of them.
        trimmed.append(line.empty() ? line : line.substr(0, line.size() - 1));
        at += line.size();
        // The lines come without their breaks, so `at` follows the position in the original text
        // and each break is copied from there. This keeps mixed CR LF, CR and LF endings as they
        // were.
        const size_t breakLength = BreakLength(text, at);
        trimmed.append(text.substr(at, breakLength));
        at += breakLength;
    }
    return trimmed;
}

TTrimmedLines RemoveTrailingSpaces(std::vector<std::string> lines, TCaretPlace caret)
{
    // The comparison is made on unsigned values; where char is signed, bytes from 128 up would
    // otherwise count as negative and be cut off as blanks.
    for (std::string& line : lines) {
        size_t end = line.size();
        while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= 32) --end;
        line.resize(end);
    }
    // A caret line outside the text leaves the caret untouched. Otherwise column 5 on "ab   "
    // becomes 2, and column 1 stays 1.
    if (caret.Line >= 0 && static_cast<size_t>(caret.Line) < lines.size())
        caret.Column = std::min<int32_t>(caret.Column, static_cast<int32_t>(lines[static_cast<size_t>(caret.Line)].size()));
    return {std::move(lines), caret};
}

std::string BlockCommented(std::string_view selection)
{
    return std::string("/*") + kLineBreak + std::string(selection) + kLineBreak + "*/";
}

std::string HelpKeyword(std::string_view line, int32_t column)
{
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
        size_t end = first;
        while (end < line.size() && isWord(line[end])) ++end;
        // The name counts only with ">" directly after it, and then wins wherever the caret
        // stands: "  ABC>x" gives "ABC" even with the caret on x.
        if (end > first && end < line.size() && line[end] == '>') return std::string(line.substr(first, end - first));
    }
    // A negative column is taken as 0 and one past the end as the line's length, so the two loops
    // below start inside the line. They grow the word both ways from the caret: in "foo bar",
    // column 3 still gives "foo" and column 4 gives "bar".
    size_t start = std::min(static_cast<size_t>(std::max(column, 0)), line.size());
    size_t end = start;
    while (start > 0 && isWord(line[start - 1])) --start;
    while (end < line.size() && isWord(line[end])) ++end;
    return std::string(line.substr(start, end - start));
}

std::string EditorCaption(std::string_view nameOrPath)
{
    return Tr(EditorText::Caption) + EditorText::CaptionSeparator + std::string(nameOrPath);
}

std::string CaretPanelText(TCaretPlace caret)
{
    return std::to_string(caret.Line + 1) + "," + std::to_string(caret.Column);
}

std::string SaveReminderText(const std::optional<std::string>& backupPath)
{
    std::string text = Tr(EditorText::ReminderOpened) + kLineBreak + Tr(EditorText::ReminderSavedBack) + kLineBreak +
                       Tr(EditorText::ReminderClickOk) + kLineBreak;
    if (!backupPath) return text + Tr(EditorText::ReminderPlain);
    return text + Tr(EditorText::ReminderWithBackup) + kLineBreak + *backupPath;
}

std::string SaveFailedText() { return Tr(EditorText::SaveFailed) + kLineBreak + Tr(EditorText::SaveFailedHint); }

std::string SaveAsFilter()
{
    return FilterEntry(EditorText::ScriptFiles, "*.scp") + "|" + FilterEntry(EditorText::TextFiles, "*.txt") + "|" +
           FilterEntry(EditorText::RichTextFiles, "*.rtf") + "|" + FilterEntry(EditorText::KolvexFiles, "*.kvx") + "|" +
           FilterEntry(EditorText::MacroFiles, "*.MACRO");
}

std::string OpenFilter()
{
    return FilterEntry(EditorText::ScriptFiles, "*.scp") + "|" + FilterEntry(EditorText::KolvexFiles, "*.kvx") + "|" +
           FilterEntry(EditorText::MacroFiles, "*.MACRO") + "|" + FilterEntry(EditorText::TextFiles, "*.txt") + "|" +
           FilterEntry(EditorText::AllFiles, "*.*");
}

std::string BitmapFilter()
{
    return FilterEntry(EditorText::BitmapFiles, "*.bmp") + "|" + FilterEntry(EditorText::AllFiles, "*.*");
}

std::string CannotImportPictureText(std::string_view path, std::string_view reason)
{
    return Tr("Cannot import") + " \"" + std::string(path) + "\" " + Tr("as bitmap data:") + " " + std::string(reason) + ".";
}

bool IsRichTextPath(std::string_view path) { return Lowered(path).ends_with(".rtf"); }

bool SettingIsOne(std::string_view text) { return text == "1"; }

std::optional<bool> BooleanText(std::string_view text)
{
    // Only letter case is evened out; blanks are not trimmed, so " 1" gives none.
    const std::string lowered = Lowered(text);
    if (lowered == "-1" || lowered == "1" || lowered == "true") return true;
    if (lowered == "0" || lowered == "false") return false;
    return std::nullopt;
}

bool IsEditorOnlyStart(const std::vector<std::string>& parameters)
{
    return !parameters.empty() && parameters.front() == "-EDITOR";
}

std::optional<std::string> EditorStartFile(const std::vector<std::string>& parameters)
{
    if (!IsEditorOnlyStart(parameters) || parameters.size() < 2) return std::nullopt;
    // A path with blanks may arrive split over several parameters: "C:\my" and "file.scp" are put
    // together again as "C:\my file.scp".
    std::string path = parameters[1];
    for (size_t i = 2; i < parameters.size(); ++i) path += " " + parameters[i];
    return path;
}

std::vector<std::string> FavoritesOf(std::string_view fileText)
{
    std::vector<std::string> favorites;
    // Duplicates are kept, and so is each command's spelling; the empty line TextLines gives after
    // a final break is dropped here.
    for (const std::string_view line : TextLines(fileText)) {
        std::string command = Trimmed(line);
        if (!command.empty()) favorites.push_back(std::move(command));
    }
    return favorites;
}

std::string WithFavoriteAdded(std::string_view fileText, std::string_view command)
{
    std::string text(fileText);
    // Without this break the command would run on from an unfinished last line: "a" with "b" added
    // must give "a\r\nb\r\n". An empty text gets none, so the file does not begin with a blank
    // line.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += kLineBreak;
    return text + std::string(command) + kLineBreak;
}

// Deleting a favourite writes the file through this from the sorted list in memory, so the file
// then takes on the palette's order and loses its blank lines.
std::string FavoritesText(const std::vector<std::string>& favorites)
{
    std::string text;
    for (const std::string& favorite : favorites) text += favorite + kLineBreak;
    return text;
}

std::vector<std::string> SortedFavorites(std::vector<std::string> favorites)
{
    // popLocDelClick turns a palette row into an index of this list, so the rows must be shown in
    // exactly the order returned here.
    std::stable_sort(favorites.begin(), favorites.end(),
                     [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    return favorites;
}

bool PaneSettingShows(std::string_view text) { return text != kPaneHidden; }

// Splitter2Moved stores the dragged width even when it is 0 or less, hence the test: 120 stays
// 120, while 0 or -3 gives 249.
int ShownPaneWidth(int splitter) { return splitter > 0 ? splitter : kBuilderPaneWidth; }

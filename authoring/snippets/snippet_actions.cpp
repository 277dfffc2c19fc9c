// TSnippetActions: each action reads "snippets.ini" afresh, changes it and writes it whole, and keeps the tree it shows in step.
#include "authoring/snippets/snippet_actions.h"

#include <algorithm>
#include <utility>

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/library/ini_text.h"
#include "manager/library/text_lines.h"

namespace {

// Shows the sections of an ini file as categories and their keys as snippets, each key's value
// naming a text file in one folder. An action starts from the current item, whose indices point
// into the tree. Those that change the ini ask the user first, read it after the last answer,
// change that copy and write it back. Only when the write succeeds is the tree changed or read
// again and the listener told. Steps that can renumber the tree also drop the current item, since
// its indices would then point elsewhere.
constexpr std::string_view kLineEnd = "\r\n";

std::string ReadFailure(const std::string& path, const std::error_code& error)
{
    return Tr("Could not read") + " \"" + path + "\": " + error.message() + ".";
}

// A file's lines as the snippet text window shows them: joined by CR LF.
std::string MemoTextOf(std::string_view fileText)
{
    const std::vector<std::string_view> lines = SplitTextLines(fileText);
    std::string text;
    // The line end goes between lines only: lines "a" and "b" give "a", CR LF, "b", where
    // LinesText would also end "b" with CR LF.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text.append(kLineEnd);
        text.append(lines[i]);
    }
    return text;
}

// Text as lines each ended by CR LF: the snippet files' form, and what an insert gets.
std::string LinesText(std::string_view text)
{
    std::string lines;
    for (const std::string_view line : SplitTextLines(text)) lines.append(line).append(kLineEnd);
    return lines;
}

bool HoldsName(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [name](const std::string& known) { return SameText(known, name); });
}

} // namespace

// Keys are fetched while the section name is still intact, because the name is then moved into the
// tree. A section without keys still becomes a category.
TSnippetTree SnippetTreeOf(std::string_view iniText)
{
    const TIniText ini(iniText);
    TSnippetTree tree;
    for (std::string& name : ini.SectionNames()) {
        std::vector<std::string> snippets = ini.KeyNames(name);
        tree.push_back({std::move(name), std::move(snippets)});
    }
    return tree;
}

// Holds one of three outcomes: Error set when the read failed; no error and Exists false when
// there is no file, with Ini left empty; Exists true when Ini holds the file's text.
struct TSnippetActions::TIniRead {
    TIniText Ini;
    bool Exists = false;
    std::error_code Error;
};

// The services hold references to the files, the clock and the prompts, so those must outlive this
// object.
TSnippetActions::TSnippetActions(std::string dataFolder, TSnippetServices services)
    : dataFolder_(std::move(dataFolder)), services_(std::move(services))
{
}

std::string TSnippetActions::IniPath() const { return FileInFolder(dataFolder_, kSnippetsIniName); }

std::string TSnippetActions::SnippetsFolder() const { return FileInFolder(dataFolder_, kSnippetsFolderName); }

void TSnippetActions::SetCurrent(std::optional<TSnippetItem> item)
{
    // No item passes both checks and clears the selection. The category is checked first because
    // the next line indexes the tree with it.
    if (item && item->Category >= tree_.size()) return;
    if (item && item->Snippet && *item->Snippet >= tree_[item->Category].Snippets.size()) return;
    current_ = item;
}

std::string TSnippetActions::NameOf(const TSnippetItem& item) const
{
    // The checked at() throws std::out_of_range for an item the tree does not hold.
    const TSnippetCategory& category = tree_.at(item.Category);
    return item.Snippet ? category.Snippets.at(*item.Snippet) : category.Name;
}

// Shows no message itself, so that MenuState can use it quietly; actions pass the result to
// ReportedUnreadable.
TSnippetActions::TIniRead TSnippetActions::ReadIni() const
{
    TIniRead read;
    std::optional<std::string> text = services_.Files.ReadWhole(IniPath(), read.Error);
    if (read.Error || !text) return read;
    read.Ini = TIniText(*text);
    read.Exists = true;
    return read;
}

bool TSnippetActions::ReportedUnreadable(const TIniRead& read)
{
    if (read.Error) services_.Prompts.ShowError(ReadFailure(IniPath(), read.Error));
    return static_cast<bool>(read.Error);
}

// On false the message has been shown, and callers return before they touch the tree.
bool TSnippetActions::WriteIni(const std::string& text)
{
    const TFileOutcome outcome = ReplaceFileWhole(IniPath(), text, services_.Files);
    if (!outcome.Succeeded()) services_.Prompts.ShowError(outcome.Message);
    return outcome.Succeeded();
}

std::optional<std::string> TSnippetActions::SnippetFilePath(const TIniText& ini, const std::string& category,
                                                            const std::string& snippet) const
{
    const std::optional<std::string> fileName = ini.Value(category, snippet);
    // A value such as "..\a.txt" is refused for its backslash, so a path made here stays inside
    // the snippets folder, for reading as for removing.
    if (!fileName || !IsBareSnippetFileName(*fileName)) return std::nullopt;
    return FileInFolder(SnippetsFolder(), *fileName);
}

std::optional<std::string> TSnippetActions::ReadSnippetFile(const std::optional<std::string>& path)
{
    if (!path) {
        services_.Prompts.ShowError(SnippetTexts::kFileMissing);
        return std::nullopt;
    }
    std::error_code error;
    std::optional<std::string> text = services_.Files.ReadWhole(*path, error);
    if (error) services_.Prompts.ShowError(ReadFailure(*path, error));
    else if (!text) services_.Prompts.ShowError(SnippetTexts::kFileMissing);
    return text;
}

bool TSnippetActions::WriteSnippetFile(const std::string& path, const std::string& memoText)
{
    const TFileOutcome outcome = ReplaceFileWhole(path, LinesText(memoText), services_.Files);
    if (!outcome.Succeeded()) services_.Prompts.ShowError(outcome.Message);
    return outcome.Succeeded();
}

// Cancel and a blank answer end without a message. Otherwise the trimmed name is judged: " loop "
// becomes "loop", while "a=b" is refused with the reason.
std::optional<std::string> TSnippetActions::UsableName(const std::optional<std::string>& answer)
{
    if (!answer) return std::nullopt;
    std::string name = Trim(*answer);
    if (name.empty()) return std::nullopt;
    if (const std::optional<std::string> problem = SnippetNameProblem(name)) {
        services_.Prompts.ShowInformation(*problem);
        return std::nullopt;
    }
    return name;
}

bool TSnippetActions::ReadTree()
{
    const TIniRead read = ReadIni();
    // On either failure the tree keeps its former content.
    if (ReportedUnreadable(read) || !read.Exists) return false;
    tree_ = SnippetTreeOf(read.Ini.Text());
    return true;
}

void TSnippetActions::Load()
{
    if (!ReadTree()) return;
    current_.reset();
    Changed();
}

// The result of the read is ignored on purpose of order: the selection is dropped and the listener
// told even when the old tree stays.
void TSnippetActions::Rebuild()
{
    ReadTree();
    current_.reset();
    Changed();
}

void TSnippetActions::Changed()
{
    // The callback may be unset, and calling an empty std::function throws.
    if (OnTreeChanged) OnTreeChanged();
}

TSnippetMenuState TSnippetActions::MenuState() const
{
    TSnippetMenuState state;
    if (tree_.empty() || !current_) return state;
    const TSnippetCategory& category = tree_[current_->Category];
    // With a category selected, Delete is offered only while the tree shows it empty;
    // DeleteCategory checks the file as well.
    if (!current_->Snippet) {
        state.NewSnippet = true;
        state.Delete = category.Snippets.empty();
        return state;
    }
    state.Insert = state.Edit = state.Delete = state.MoveShown = true;
    // Targets come from the file as it is now, not from the tree. With sections A, B and C and a
    // snippet of B, they are A and C. A failed read leaves the list empty.
    for (std::string& name : ReadIni().Ini.SectionNames())
        if (!SameText(name, category.Name)) state.MoveTargets.push_back(std::move(name));
    return state;
}

void TSnippetActions::Insert()
{
    if (!current_ || !current_->Snippet) return;
    const TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    if (!read.Exists) return;
    const std::optional<std::string> text =
        ReadSnippetFile(SnippetFilePath(read.Ini, tree_[current_->Category].Name, NameOf(*current_)));
    if (text && services_.InsertText) services_.InsertText(LinesText(*text));
}

// A missing ini is no obstacle: the new section goes into an empty text, and the write makes the
// file.
void TSnippetActions::NewCategory()
{
    const std::optional<std::string> name = UsableName(services_.Prompts.AskForText(
        {Tr(SnippetTexts::kNewCategoryCaption), Tr(SnippetTexts::kNewCategoryPrompt), ""}));
    if (!name) return;
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    // A name the tree shows, or a section of the file, whatever the letter case: the file would
    // read the two as one.
    const bool shown = std::any_of(tree_.begin(), tree_.end(), [&](const TSnippetCategory& category) {
        return SameText(category.Name, *name) || HoldsName(category.Snippets, *name);
    });
    if (shown || read.Ini.HasSection(*name))
        return services_.Prompts.ShowInformation(Tr("Section") + " " + *name + " " + Tr("already exists."));
    read.Ini.AddSection(*name);
    if (!WriteIni(read.Ini.Text())) return;
    // Appending shifts no index, so the current item stays valid and is kept.
    tree_.push_back({*name, {}});
    Changed();
}

void TSnippetActions::NewSnippet()
{
    if (!current_) return;
    // The new snippet joins the current item's category, whether that item is the category itself
    // or one of its snippets.
    const size_t category = current_->Category;
    const std::string categoryName = tree_[category].Name;
    const std::optional<std::string> name = UsableName(
        services_.Prompts.AskForText({Tr(SnippetTexts::kNewSnippetCaption), Tr(SnippetTexts::kNewSnippetPrompt), ""}));
    if (!name) return;
    // The ini is asked as well as the tree, so a key added to the file since the tree was built
    // counts as taken before the text window opens.
    if (HoldsName(tree_[category].Snippets, *name) || ReadIni().Ini.Value(categoryName, *name))
        return services_.Prompts.ShowInformation(Tr("Snippet") + " " + *name + " " + Tr("already exists."));
    const std::optional<std::string> text = services_.Prompts.EditNewSnippet(*name);
    if (!text) return;

    const std::string folder = SnippetsFolder();
    if (const std::error_code error = services_.Files.MakeFolder(folder))
        return services_.Prompts.ShowError(Tr("Could not make the folder") + " \"" + folder + "\": " + error.message() + ".");
    // The folder exists by now, and each candidate name is looked up inside it until one is free.
    const std::string fileName = NewSnippetFileName(
        services_.Clock, [&](const std::string& taken) { return services_.Files.FileExists(FileInFolder(folder, taken)); });
    const std::string path = FileInFolder(folder, fileName);
    // The text file is written before the ini, so a failure here leaves no entry that points to a
    // file never made.
    if (!WriteSnippetFile(path, *text)) return;
    // The file is only kept once the ini names it.
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return services_.Files.Remove(path);
    read.Ini.SetValue(categoryName, *name, fileName);
    if (!WriteIni(read.Ini.Text())) return services_.Files.Remove(path);
    tree_[category].Snippets.push_back(*name);
    Changed();
}

void TSnippetActions::Edit()
{
    if (!current_ || !current_->Snippet) return;
    const std::string category = tree_[current_->Category].Name;
    const std::string snippet = NameOf(*current_);
    const TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    // A snippet with no entry or an empty value ends quietly; a value that is not a bare file name
    // goes on and gets the missing-file message.
    if (read.Ini.Value(category, snippet).value_or("").empty()) return;
    const std::optional<std::string> path = SnippetFilePath(read.Ini, category, snippet);
    const std::optional<std::string> fileText = ReadSnippetFile(path);
    if (!fileText) return;
    const std::optional<std::string> text = services_.Prompts.EditSnippet(snippet, MemoTextOf(*fileText));
    // The path can be dereferenced because ReadSnippetFile gives a text only when there was a
    // path. The ini and the tree stay as they are, so no change is announced.
    if (text) WriteSnippetFile(*path, *text);
}

void TSnippetActions::Rename()
{
    if (!current_) return;
    // The item is passed as a reference into current_, so the callee must not use it once current_
    // has been reset.
    if (current_->Snippet) RenameSnippet(*current_);
    else RenameCategory(*current_);
}

void TSnippetActions::RenameSnippet(const TSnippetItem& item)
{
    const std::string category = tree_[item.Category].Name;
    const std::string old = NameOf(item);
    const std::optional<std::string> answer =
        services_.Prompts.AskForText({Tr(SnippetTexts::kRenameSnippetCaption), Tr(SnippetTexts::kRenamePrompt), old});
    if (!answer || *answer == old) return;
    const std::optional<std::string> name = UsableName(answer);
    // Compared again after trimming: "loop " typed over "loop" is no change.
    if (!name || *name == old) return;
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    // Another letter case of the old name is the same key: that rename goes through.
    const std::vector<std::string> keys = read.Ini.KeyNames(category);
    if (!SameText(*name, old) && HoldsName(keys, *name))
        return services_.Prompts.ShowInformation(Tr("Snippet") + " " + *name + " " + Tr("already exists."));
    const std::optional<std::string> fileName = read.Ini.Value(category, old);
    if (fileName) {
        // Erasing comes before setting: from "Loop" to "loop" both names are one key, and the
        // other order would erase the entry just set.
        read.Ini.EraseKey(category, old);
        read.Ini.SetValue(category, *name, *fileName);
        if (!WriteIni(read.Ini.Text())) return;
    }
    Rebuild();
}

void TSnippetActions::RenameCategory(const TSnippetItem& item)
{
    const std::string old = NameOf(item);
    const std::optional<std::string> answer =
        services_.Prompts.AskForText({Tr(SnippetTexts::kRenameCategoryCaption), Tr(SnippetTexts::kRenamePrompt), old});
    if (!answer || *answer == old) return;
    const std::optional<std::string> name = UsableName(answer);
    if (!name || *name == old) return;
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    if (!SameText(*name, old) && read.Ini.HasSection(*name))
        return services_.Prompts.ShowInformation(Tr("Category") + " " + *name + " " + Tr("already exists."));
    // Keys and file names are collected before the section is erased, as they could not be read
    // afterwards. The snippet files themselves are not touched.
    std::vector<std::pair<std::string, std::string>> snippets;
    for (std::string& key : read.Ini.KeyNames(old)) {
        std::string fileName = read.Ini.Value(old, key).value_or("");
        snippets.emplace_back(std::move(key), std::move(fileName));
    }
    // The old section goes first: a new name that differs only in letter case is the same section.
    read.Ini.EraseSection(old);
    // Added explicitly so that a category without snippets survives its renaming.
    read.Ini.AddSection(*name);
    for (const auto& [key, fileName] : snippets) read.Ini.SetValue(*name, key, fileName);
    if (!WriteIni(read.Ini.Text())) return;
    Rebuild();
}

void TSnippetActions::MoveTo(const std::string& target)
{
    if (!current_ || !current_->Snippet) return;
    const std::string category = tree_[current_->Category].Name;
    const std::string snippet = NameOf(*current_);
    // Without this, the check below would find the snippet in its own category and report it as
    // already existing.
    if (SameText(target, category)) return;
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    if (read.Ini.Value(target, snippet))
        return services_.Prompts.ShowInformation(Tr("An item called") + " " + snippet + " " + Tr("already exists in") + " " + target);
    // Only the entry moves; the text file stays, as all categories share one folder. If the entry
    // has gone from the ini, the tree is just read again.
    if (const std::optional<std::string> fileName = read.Ini.Value(category, snippet)) {
        read.Ini.SetValue(target, snippet, *fileName);
        read.Ini.EraseKey(category, snippet);
        if (!WriteIni(read.Ini.Text())) return;
    }
    Rebuild();
}

void TSnippetActions::Delete()
{
    if (!current_) return;
    if (current_->Snippet) DeleteSnippet(*current_);
    else DeleteCategory(*current_);
}

void TSnippetActions::DeleteSnippet(const TSnippetItem& item)
{
    const std::string category = tree_[item.Category].Name;
    const std::string snippet = NameOf(item);
    // The question comes before the read, so the ini is not held in memory while the box is open.
    if (!services_.Prompts.AskYesNo(Tr("Delete snippet") + " " + snippet + "?")) return;
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    if (read.Ini.Value(category, snippet)) {
        // The path is worked out while the key still exists, since it comes from the key's value.
        // Without a bare file name the entry goes but no file is removed.
        const std::optional<std::string> path = SnippetFilePath(read.Ini, category, snippet);
        // The key goes first: a failed write leaves the snippet whole.
        read.Ini.EraseKey(category, snippet);
        if (!WriteIni(read.Ini.Text())) return;
        if (path) services_.Files.Remove(*path);
    }
    std::vector<std::string>& snippets = tree_[item.Category].Snippets;
    // The erase must precede the reset below, because item refers into current_. The row goes even
    // when the ini no longer had the key.
    snippets.erase(snippets.begin() + static_cast<std::ptrdiff_t>(*item.Snippet));
    current_.reset();
    Changed();
}

void TSnippetActions::DeleteCategory(const TSnippetItem& item)
{
    const std::string category = NameOf(item);
    TIniRead read = ReadIni();
    if (ReportedUnreadable(read)) return;
    // Both views must be empty: a key added to the file since the tree was built also blocks the
    // deletion.
    if (!tree_[item.Category].Snippets.empty() || !read.Ini.KeyNames(category).empty())
        return services_.Prompts.ShowInformation(Tr(SnippetTexts::kCategoryNotEmpty));
    if (read.Ini.HasSection(category)) {
        read.Ini.EraseSection(category);
        if (!WriteIni(read.Ini.Text())) return;
    }
    // Later categories move down one index, so the selection is dropped afterwards, once item is
    // no longer needed.
    tree_.erase(tree_.begin() + static_cast<std::ptrdiff_t>(item.Category));
    current_.reset();
    Changed();
}

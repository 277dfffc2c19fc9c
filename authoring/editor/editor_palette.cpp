// TfrmEditor: the command palette of its builder pane with the user's favourites (the file "favorites" of the data folder, always written whole), the palette's popup menu, the code builder's insertion, and the pane shown, hidden and dragged away.
#include "authoring/editor/editor_window.h"

#include "interpreter/translation.h"
#include "manager/code_builder/code_builder.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/command_palette.h"
#include "manager/command_defs/quick_help.h"
#include "manager/library/folder_paths.h"
#include "manager/library/safe_save.h"
#include "manager/settings/settings_store.h"

namespace {

// The code builder opens this far right of and below the memo's top-left corner.
constexpr int kBuilderOffset = 20;

// The items of popLocator by position.
namespace LocatorItem {
constexpr size_t Insert = 0;
constexpr size_t Favorite = 1;
constexpr size_t Help = 2;
constexpr size_t Delete = 4;
} // namespace LocatorItem

} // namespace

void TfrmEditor::MakePalette(HWND page)
{
    tvCommands = std::make_unique<TCommandLocator>(page, EditorControl::CommandLocator, RECT{0, 0, 10, 10});
    tvCommands->OnCommand = [this](const std::string& command) { tvCommandsDblClick(command); };
    tvCommands->OnRightClick = [this](POINT client) {
        POINT screen = client;
        ::ClientToScreen(tvCommands->Tree().Handle(), &screen);
        popLocatorPopup(screen);
    };
    popLocator.Add({.Caption = EditorText::popLocIns, .OnClick = [this] { popLocInsClick(); }});
    popLocator.Add({.Caption = EditorText::popLocFav, .OnClick = [this] { popLocFavClick(); }});
    popLocator.Add({.Caption = EditorText::popLocHelp, .OnClick = [this] { popLocHelpClick(); }});
    popLocator.Add({.Caption = "-"});
    popLocator.Add({.Caption = EditorText::popLocDel, .OnClick = [this] { popLocDelClick(); }});
}

void TfrmEditor::ShowPalette(std::optional<size_t> select)
{
    THeaderTree& tree = tvCommands->Tree();
    std::vector<size_t> open;
    for (size_t item = 0; item < tree.Count(); ++item)
        if (tree.Depth(item) == 0 && tree.Expanded(item)) open.push_back(item);

    const TCommandDefinitions& definitions = Definitions();
    std::vector<TPaletteRow> rows = PaletteRows(definitions);
    favoritesRoot_ = rows.size();
    rows.push_back({.Text = kFavoritesCategory, .Depth = 0, .Hint = {}});
    for (const std::string& favorite : favorites_)
        rows.push_back({.Text = favorite, .Depth = 1, .Hint = definitions.ReadString(favorite, "Description")});
    tvCommands->SetRows(rows);

    // The categories before Favorites never move, nor does Favorites itself.
    for (const size_t item : open)
        if (item < tree.Count()) tree.Expand(item);
    if (!select || *select >= tree.Count()) return;
    tree.SelectQuietly(*select);
    tvCommands->SetCurrentItem(select);
}

bool TfrmEditor::IsFavorite(size_t item) const { return tvCommands->Tree().Parent(item) == favoritesRoot_; }

std::string TfrmEditor::FavoritesPath() const { return FileInFolder(services_.DataFolder, kFavoritesFileName); }

void TfrmEditor::LoadFavorites()
{
    TDiskFileSystem files;
    std::error_code error;
    const std::optional<std::string> text = files.ReadWhole(FavoritesPath(), error);
    favorites_ = SortedFavorites(FavoritesOf(text.value_or(std::string())));
    // Shown anew: every category, Favorites too, collapsed.
    tvCommands->SetRows({});
    ShowPalette(std::nullopt);
}

void TfrmEditor::tvCommandsDblClick(const std::string& command)
{
    if (command == EditorText::DialogCommand) {
        actions_.Execute(Id(TEditorAction::DialogDesigner));
        return;
    }
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const RECT memo = Editor.Bounds();
    const std::string line = dialog_.CodeBuilder().Build(command, window.left + memo.left + kBuilderOffset,
                                                         window.top + memo.top + kBuilderOffset, {});
    if (!line.empty()) InsertEditorLine(line);
}

void TfrmEditor::popLocatorPopup(POINT screen)
{
    const std::optional<size_t> current = tvCommands->CurrentItem();
    const bool command = current && tvCommands->IsCommand(*current);
    popLocator.Item(LocatorItem::Insert).Enabled = command;
    popLocator.Item(LocatorItem::Favorite).Enabled = command;
    popLocator.Item(LocatorItem::Help).Enabled = command;
    popLocator.Item(LocatorItem::Delete).Enabled = command && IsFavorite(*current);
    popLocator.Popup(Handle(), screen);
}

void TfrmEditor::popLocInsClick()
{
    const std::optional<size_t> current = tvCommands->CurrentItem();
    if (current && tvCommands->IsCommand(*current)) tvCommandsDblClick(tvCommands->Text(*current));
}

void TfrmEditor::popLocFavClick()
{
    const std::optional<size_t> current = tvCommands->CurrentItem();
    if (!current || !tvCommands->IsCommand(*current)) return;
    const std::string command = tvCommands->Text(*current);
    TDiskFileSystem files;
    std::error_code error;
    const std::optional<std::string> before = files.ReadWhole(FavoritesPath(), error);
    if (error) {
        // A file that cannot be read is not written over: its favourites would be lost.
        Ask(Tr("Cannot read the favorites file") + " \"" + FavoritesPath() + "\": " + error.message(), TMessageKind::Error,
            {TDialogButton::Ok}, std::nullopt);
        return;
    }
    const std::string after = WithFavoriteAdded(before.value_or(std::string()), command);
    if (!WriteFavorites(after)) return;
    favorites_ = SortedFavorites(FavoritesOf(after));
    // The command stays selected where it was, unless it was a favourite, whose row may have moved.
    ShowPalette(IsFavorite(*current) ? std::nullopt : current);
}

void TfrmEditor::popLocDelClick()
{
    const std::optional<size_t> current = tvCommands->CurrentItem();
    if (!current || !tvCommands->IsCommand(*current) || !IsFavorite(*current)) return;
    const size_t position = *current - favoritesRoot_ - 1;
    if (position >= favorites_.size()) return;
    std::vector<std::string> rest = favorites_;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(position));
    if (!WriteFavorites(FavoritesText(rest))) return;
    favorites_ = std::move(rest);
    ShowPalette(std::nullopt);
}

bool TfrmEditor::WriteFavorites(const std::string& text)
{
    TDiskFileSystem files;
    const TFileOutcome outcome = ReplaceFileWhole(FavoritesPath(), text, files);
    if (outcome.Succeeded()) return true;
    Ask(outcome.Message, TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
    return false;
}

void TfrmEditor::popLocHelpClick()
{
    const std::optional<size_t> current = tvCommands->CurrentItem();
    if (!current || !tvCommands->IsCommand(*current)) return;
    // A palette text holds no ">": the strip's rule leaves it as it is, but for PRESS and RELEASE.
    ShowCommandHelp(StripHelpTopic(tvCommands->Text(*current)));
}

void TfrmEditor::tbShowCommandsClick() { ShowBuilderPane(!paneShown_); }

void TfrmEditor::ShowBuilderPane(bool shown)
{
    paneShown_ = shown;
    if (shown) split_ = ShownPaneWidth(split_);
    Check(TEditorAction::ShowBuilderPane, shown);
    LayOut();
    services_.Settings.WriteSetting(EditorSetting::ShowBuilderPane, shown ? kPaneShown : kPaneHidden);
}

// The splitter dragged: to the window's left edge it hides the pane; out again it shows it.
void TfrmEditor::Splitter2Moved(int width)
{
    split_ = width;
    if (width <= 0 && paneShown_) return ShowBuilderPane(false);
    if (width > 0 && !paneShown_) return ShowBuilderPane(true);
    LayOut();
}

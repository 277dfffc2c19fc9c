// TMacroList: refills, sorting, column settings, font, views, command state, mouse and drag on the macro list, and the search result.
#include "manager/main_window/macro_list_win32.h"

#include "interpreter/file_access.h"
#include "interpreter/script_text.h"
#include "manager/main_window/command_state.h"
#include "manager/settings/data_folder.h"
#include "manager/groups/group_tree.h"
#include "manager/main_window/macro_list_sort.h"
#include "manager/main_window/text_search.h"
#include "ui/font_dialog.h"
#include "ui/wait_cursor.h"

namespace {

constexpr int kStatusPanelGroup = 2;
constexpr std::string_view kScriptExtension = ".scp";
// The class library's colours with the top bit set name a system colour by its index.
constexpr uint32_t kSystemColorFlag = 0x80000000u;


COLORREF ColorOf(int32_t stored)
{
    const auto value = static_cast<uint32_t>(stored);
    if (value & kSystemColorFlag) return ::GetSysColor(static_cast<int>(value & 0xFF));
    return static_cast<COLORREF>(value & 0xFFFFFF);
}

TFontChoice ChoiceOf(const TListFontSetting& font)
{
    return {.Name = font.Name,
            .PointSize = font.Size,
            .Color = ColorOf(font.Color),
            .Bold = font.Bold,
            .Italic = font.Italic,
            .Underline = font.Underline,
            .StrikeOut = font.StrikeOut};
}

TListFontSetting SettingOf(const TFontChoice& choice)
{
    return {.Name = choice.Name,
            .Size = choice.PointSize,
            .Color = static_cast<int32_t>(choice.Color),
            .Bold = choice.Bold,
            .Italic = choice.Italic,
            .Underline = choice.Underline,
            .StrikeOut = choice.StrikeOut};
}

TListFontSetting CaptionFontSetting() { return SettingOf(CaptionFontChoice()); }

bool OnlyLeftButtonHeld()
{
    const auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    return down(VK_LBUTTON) && !down(VK_RBUTTON) && !down(VK_MBUTTON) && !down(VK_SHIFT) && !down(VK_CONTROL) &&
           !down(VK_MENU);
}

} // namespace

TMacroList::TMacroList(TMainWindow& window, TServices services)
    : window_(window), services_(std::move(services)), font_(CaptionFontSetting())
{
    WireList();
}

void TMacroList::WireList()
{
    TListView& list = window_.List();
    list.OnSelectionChanged = [this] { SelectionChanged(); };
    list.OnColumnClick = [this](int tag) { SortMacroList(tag, true); };
    // The header has put the new order in place by now, so the refill sees it.
    list.OnColumnsReordered = [this] { RefreshMacroList(services_.CurrentGroup()); };
    list.OnDoubleClick = [this] {
        if (!dragging_ && OnOpenProperties) OnOpenProperties();
    };
    list.OnKeyDown = [this](UINT key) {
        if (key == VK_RETURN && !dragging_ && OnOpenProperties) OnOpenProperties();
    };
    list.OnMouseDown = [this](TMouseButton, POINT, TModifierKeys) { mouseDown_ = true; };
    list.OnMouseUp = [this](TMouseButton, POINT, TModifierKeys) { mouseDown_ = false; };
    list.OnRightClick = [this](POINT client) { RightClicked(client); };
    list.OnBeginDrag = [this] { BeginDrag(); };
}

// ---- TMacroListView ------------------------------------------------------------------------------

void TMacroList::Refresh()
{
    // A search result stays until the search ends.
    if (searchShowing_) return;
    RefreshMacroList(services_.CurrentGroup());
}

// ---- TGroupView ----------------------------------------------------------------------------------

void TMacroList::ShowTree(const TGroupTree& tree)
{
    std::vector<TTreeNodeSpec> nodes;
    nodes.reserve(tree.Count());
    for (size_t i = 0; i < tree.Count(); ++i)
        nodes.push_back({tree.Text(i), static_cast<int>(tree.Node(i).Depth)});
    TTreeView& control = window_.Tree();
    control.SetNodes(nodes);
    control.ExpandAll();
}

void TMacroList::ShowSelected(size_t node)
{
    if (node < window_.Tree().Count()) window_.Tree().SelectQuietly(node);
}

void TMacroList::ExpandNode(size_t node)
{
    if (node < window_.Tree().Count()) window_.Tree().Expand(node);
}

void TMacroList::EnableGroupCommands(bool enabled)
{
    window_.Enable(TMainAction::DeleteGroup, enabled);
    window_.Enable(TMainAction::GroupProps, enabled);
}

void TMacroList::ShowStatus(const std::string& currentGroup)
{
    if (searchShowing_ || !OnStatus) return;
    OnStatus(currentGroup);
}

size_t TMacroList::ListedMacroCount() const { return static_cast<size_t>(window_.List().RowCount()); }

void TMacroList::EndSearch()
{
    // A new group is about to be shown: the search result goes without a refill of its own.
    if (!searchShowing_ && !resultListed_) return;
    searchShowing_ = false;
    ++searchEnds_;
    window_.SearchText().SetText("");
    window_.SetSearchButton(false);
}

// ---- Refill and sort -----------------------------------------------------------------------------

std::optional<TDateTimeParts> TMacroList::ScriptWritten(const std::string& groupFolder, const std::string& name)
{
    auto folder = scriptTimes_.find(groupFolder);
    if (folder == scriptTimes_.end()) {
        std::map<std::string, TDateTimeParts> times;
        for (TFileWritten& file : FilesWrittenIn(groupFolder, kScriptExtension))
            times.emplace(UpperCase(file.Name), file.Written);
        folder = scriptTimes_.emplace(groupFolder, std::move(times)).first;
    }
    const auto found = folder->second.find(UpperCase(name + std::string(kScriptExtension)));
    if (found == folder->second.end()) return std::nullopt;
    return found->second;
}

void TMacroList::AddMacroListItem(const TSchedFields& record, const std::string& groupFolder)
{
    rows_.push_back(BuildMacroRow(record, ScriptWritten(groupFolder, record.Name), services_.DateText));
    const TMacroRow& row = rows_.back();
    window_.List().AddRow(std::vector<std::string>(row.Cells.begin(), row.Cells.end()), static_cast<int>(row.Icon),
                          static_cast<LPARAM>(rows_.size() - 1));
}

void TMacroList::RefreshMacroList(const std::string& group)
{
    TListView& list = window_.List();
    std::optional<std::string> remembered;
    if (group == services_.CurrentGroup()) remembered = SelectedName();
    {
        const TListUpdate update(list);
        list.Clear();
        rows_.clear();
        scriptTimes_.clear();
        const TMacroTable& table = services_.Table;
        const bool all = group == kAllMacrosGroup;
        for (int32_t i = 0; i < table.Count(); ++i) {
            const TSchedFields record = table.ReadMacroRecord(i);
            if (!all && record.Group != group) continue;
            AddMacroListItem(record, services_.GroupFolder(record.Group));
        }
        shownGroup_ = group;
        resultListed_ = false;
        ResortMacroList();
    }
    if (list.RowCount() == 0) SelectionChanged();
    if (!remembered) return;
    const std::optional<int> row = list.FindRowByCaption(*remembered);
    if (!row) return;
    list.SelectOnly(*row);
    list.EnsureVisible(*row);
}

void TMacroList::ResortMacroList()
{
    const TListUpdate update(window_.List());
    ApplyListFont();
    TSettingsStore& settings = services_.Settings;
    sort_.Reverse = MyStrToInt(settings.ReadSetting("SortAscend")) == 1;
    SortMacroList(MyStrToInt(settings.ReadSetting("SortCol")), false);
    for (int tag = 0; tag < static_cast<int>(std::size(kSortActions)); ++tag)
        window_.Check(kSortActions[tag], tag == sort_.Column);
}

void TMacroList::SortMacroList(int tag, bool byUser)
{
    tag = NormalSortTag(tag);
    if (byUser)
        sort_ = SortClicked(sort_, tag);
    else
        sort_.Column = tag;
    {
        const TWaitCursor wait;
        window_.List().Sort([this](LPARAM first, LPARAM second) {
            return CompareMacroRows(rows_.at(static_cast<size_t>(first)), rows_.at(static_cast<size_t>(second)),
                                    sort_);
        });
    }
    if (!byUser) return;
    services_.Settings.WriteSetting("SortCol", std::to_string(sort_.Column));
    services_.Settings.WriteSetting("SortAscend", sort_.Reverse ? "1" : "0");
    for (int each = 0; each < static_cast<int>(std::size(kSortActions)); ++each)
        window_.Check(kSortActions[each], each == sort_.Column);
}

// ---- Columns -------------------------------------------------------------------------------------

void TMacroList::SetColWidths()
{
    const TMacroListSettings stored = ReadMacroListSettings(services_.Settings);
    TListView& list = window_.List();
    for (int position = 0; position < static_cast<int>(kMacroColumnCount); ++position)
        list.SetWidthAtPosition(position, stored.Widths[static_cast<size_t>(position)]);
}

void TMacroList::LoadColPositions()
{
    const TMacroListSettings stored = ReadMacroListSettings(services_.Settings);
    const std::array<int, kMacroColumnCount> order = ColumnOrderOf(stored.Positions);
    TListView& list = window_.List();
    for (int position = 0; position < static_cast<int>(kMacroColumnCount); ++position)
        list.MoveTagToPosition(order[static_cast<size_t>(position)], position);
    // The widths are kept by place: they go to the columns once these stand where they stood at the end.
    SetColWidths();
}

void TMacroList::SaveColumns()
{
    TListView& list = window_.List();
    TSettingsStore& settings = services_.Settings;
    for (int position = 0; position < list.ColumnCount(); ++position)
        settings.WriteSetting("Col" + std::to_string(position), std::to_string(list.WidthAtPosition(position)));
    for (int tag = 0; tag < list.ColumnCount(); ++tag)
        settings.WriteSetting("Column" + std::to_string(tag), std::to_string(list.PositionOfTag(tag).value_or(tag)));
}

// ---- Selection -----------------------------------------------------------------------------------

void TMacroList::SelectionChanged()
{
    const TListView& list = window_.List();
    const size_t selected = static_cast<size_t>(list.SelectedCount());
    bool hasLogFile = false;
    if (const std::optional<std::string> name = SelectedName()) {
        const int32_t index = services_.Table.FindMacro(*name);
        if (index >= 0) hasLogFile = !services_.Table.ReadMacroRecord(index).LogFile.empty();
    }
    const TMacroCommandState state = MacroCommandsFor(selected, hasLogFile, services_.RunUnderWay());
    window_.Enable(TMainAction::EditScript, state.EditScript);
    window_.Enable(TMainAction::MacroProperties, state.MacroProperties);
    window_.Enable(TMainAction::Rename, state.Rename);
    window_.Enable(TMainAction::Remove, state.RemoveFromGroup);
    window_.Enable(TMainAction::Delete, state.Delete);
    window_.Enable(TMainAction::RunNow, state.RunNow);
    window_.Enable(TMainAction::ViewLogFile, state.ViewLogFile);
    window_.Enable(TMainAction::CreateExe, state.CreateExe);
    window_.Enable(TMainAction::Desktop, state.DesktopShortcut);
    window_.EnableScheduleSwitch(state.ScheduleEnabled);
}

std::vector<TListedMacro> TMacroList::SelectedMacros() const
{
    const TListView& list = window_.List();
    std::vector<TListedMacro> macros;
    for (const int row : list.SelectedRows())
        macros.push_back({list.Cell(row, kMacroColumn), list.Cell(row, kGroupColumn)});
    return macros;
}

std::optional<std::string> TMacroList::SelectedName() const
{
    const std::optional<int> row = window_.List().FirstSelected();
    if (!row) return std::nullopt;
    return window_.List().Cell(*row, kMacroColumn);
}

void TMacroList::SetSelectedCaption(const std::string& caption)
{
    const std::optional<int> row = window_.List().FirstSelected();
    if (row) window_.List().SetCell(*row, kMacroColumn, caption);
}

void TMacroList::RemoveMacros(const std::vector<std::string>& names)
{
    TListView& list = window_.List();
    for (const std::string& name : names)
        if (const std::optional<int> row = list.FindRowByCaption(name)) list.RemoveRow(*row);
    SelectionChanged();
}

void TMacroList::SelectAll() { window_.List().SelectAll(); }

// ---- Mouse ---------------------------------------------------------------------------------------

void TMacroList::RightClicked(POINT client)
{
    const std::optional<std::string> name = SelectedName();
    if (!name) return;
    const int32_t index = services_.Table.FindMacro(*name);
    const bool scheduleOn = index < 0 || services_.Table.ReadMacroRecord(index).ScheduleEnabled != "0";
    POINT screen = client;
    ::ClientToScreen(window_.List().Handle(), &screen);
    window_.PopupMacroMenu(screen, scheduleOn);
}

void TMacroList::BeginDrag()
{
    if (!mouseDown_ || !OnlyLeftButtonHeld()) return;
    TListView& list = window_.List();
    std::vector<std::string> names;
    for (const TListedMacro& macro : SelectedMacros()) names.push_back(macro.Name);
    list.SetRowSelect(false);
    dragging_ = true;
    list.TrackDrag([this, &names](POINT screen) {
        if (OnDropOnGroup) OnDropOnGroup(window_.Tree().NodeAtScreenPoint(screen), names);
    });
    dragging_ = false;
    mouseDown_ = false;
    list.SetRowSelect(true);
}

// ---- The View menu -------------------------------------------------------------------------------

void TMacroList::ApplyViewSettings()
{
    const TMacroListSettings stored = ReadMacroListSettings(services_.Settings);
    SetGridLines(stored.GridLines);
    window_.Check(TMainAction::GridLines, stored.GridLines);
    window_.ShowToolbar(stored.Toolbar1Visible);
    window_.SetLargeButtons(stored.LargeButtons);
    if (stored.ListStyle) SetListStyle(true);
    if (stored.SearchBarShown) window_.ShowSearchBar(*stored.SearchBarShown);
}

void TMacroList::ApplyListFont()
{
    const TListFontSetting wanted =
        ReadListFont(services_.Settings, CaptionFontSetting()).value_or(CaptionFontSetting());
    if (wanted == font_ && fontApplied_) return;
    font_ = wanted;
    fontApplied_ = true;
    const TFontChoice choice = ChoiceOf(font_);
    window_.List().SetFont(CreateFontFor(choice));
    window_.List().SetTextColor(choice.Color);
    window_.Tree().SetFont(CreateFontFor(choice));
}

void TMacroList::ChooseListFont()
{
    const std::optional<TFontChoice> chosen = ChooseFontDialog(window_.Handle(), ChoiceOf(font_));
    if (!chosen) return;
    WriteListFont(services_.Settings, SettingOf(*chosen));
    const TListUpdate update(window_.List());
    ApplyListFont();
}

void TMacroList::SetGridLines(bool on)
{
    TListView& list = window_.List();
    // The first time in a run, off and on again so that the list paints them.
    if (on && !gridLinesRedrawn_) {
        list.SetGridLines(false);
        gridLinesRedrawn_ = true;
    }
    list.SetGridLines(on);
}

void TMacroList::ToggleGridLines()
{
    const bool on = !window_.Checked(TMainAction::GridLines);
    window_.Check(TMainAction::GridLines, on);
    SetGridLines(on);
    services_.Settings.WriteSetting("GridLines", on ? "1" : "0");
}

void TMacroList::SetListStyle(bool listStyle)
{
    const TMainMenuItem item = listStyle ? TMainMenuItem::List : TMainMenuItem::Details;
    if (window_.MenuItemChecked(item)) return;
    window_.List().SetViewStyle(listStyle ? TListViewStyle::List : TListViewStyle::Report);
    window_.CheckMenuItem(TMainMenuItem::List, listStyle);
    window_.CheckMenuItem(TMainMenuItem::Details, !listStyle);
    services_.Settings.WriteSetting("ViewStyle", listStyle ? "2" : "1");
}

// ---- The search ----------------------------------------------------------------------------------

void TMacroList::SearchClicked()
{
    if (searching_) return;
    if (!searchShowing_) {
        Search();
        return;
    }
    EndSearch();
    RefreshMacroList(services_.CurrentGroup());
}

void TMacroList::CloseSearch()
{
    const bool listed = resultListed_;
    EndSearch();
    if (listed) RefreshMacroList(services_.CurrentGroup());
}

void TMacroList::SearchTextChanged()
{
    if (!searchShowing_) return;
    // The result stays on show until the next search or the end of this one.
    searchShowing_ = false;
    window_.SetSearchButton(false);
}

void TMacroList::Search()
{
    window_.SetSearchButton(true);
    searchShowing_ = true;
    resultListed_ = true;
    searching_ = true;
    const unsigned ends = searchEnds_;
    const std::string text = window_.SearchText().Text();
    TListView& list = window_.List();
    const TWaitCursor wait;
    const TListUpdate update(list);
    list.Clear();
    rows_.clear();
    const auto report = [this](size_t found) {
        window_.SetStatusText(kStatusPanelGroup, "Found: " + std::to_string(found));
    };
    report(0);
    const TSearchResult result =
        SearchMacros(services_.Table, text, services_.GroupFolder, services_.ProcessMessages, report);
    searching_ = false;
    // A group shown meanwhile ended the search: its rows stay.
    if (searchEnds_ != ends) return;
    list.Clear();
    rows_.clear();
    scriptTimes_.clear();
    for (const TSchedFields& record : result.Found) AddMacroListItem(record, services_.GroupFolder(record.Group));
    report(result.Found.size());
    SelectionChanged();
}

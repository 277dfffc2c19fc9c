// TMacroList: refills, sorting, column settings, font, views, command state, mouse and drag on the macro list, and the search result; the list shows the rows held here.
#include "manager/main_window/macro_list_win32.h"

#include "interpreter/file_access.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/main_window/command_state.h"
#include "manager/settings/data_folder.h"
#include "manager/groups/group_tree.h"
#include "manager/main_window/macro_list_sort.h"
#include "manager/main_window/text_search.h"
#include "ui/font_dialog.h"
#include "ui/wait_cursor.h"

namespace {

// Backs the macro list with rows held in memory: rows_ holds what the last refill or search built,
// and shown_ says which of them stand in the list and in what order. A refill clears both, builds
// rows from the table records, shows them in built order and then sorts, while a search fills the
// same vectors from its result. Sorting and removing change shown_ alone. Events of the control
// come in through callbacks wired at construction, and the command state follows from the
// selection. Three flags keep apart a marked search, a result still listed and a search still
// running.
constexpr int kStatusPanelGroup = 2;
constexpr std::string_view kScriptExtension = ".scp";
// The class library's colours with the top bit set name a system colour by its index.
constexpr uint32_t kSystemColorFlag = 0x80000000u;


// A stored -2147483640 is 0x80000008, so the top bit is set and system colour 8 is looked up; a
// stored 0x0000FF has it clear and is used as the colour itself.
COLORREF ColorOf(int32_t stored)
{
    const auto value = static_cast<uint32_t>(stored);
    if (value & kSystemColorFlag) return ::GetSysColor(static_cast<int>(value & 0xFF));
    return static_cast<COLORREF>(value & 0xFFFFFF);
}

// A system colour is turned into its present value here, so a setting made back from the choice by
// SettingOf holds a plain colour and no longer the system index.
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
    // The high bit of GetKeyState means down, as of the last message this thread took from its
    // queue, which fits the message being handled.
    const auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    return down(VK_LBUTTON) && !down(VK_RBUTTON) && !down(VK_MBUTTON) && !down(VK_SHIFT) && !down(VK_CONTROL) &&
           !down(VK_MENU);
}

} // namespace

// The lambda for the marks uses folderMarks_, which the class declares before scriptTimes_ and so
// is built first; keep that order. font_ starts as the caption font without having been set on a
// control, which is why fontApplied_ starts false.
TMacroList::TMacroList(TMainWindow& window, TServices services)
    : window_(window),
      services_(std::move(services)),
      scriptTimes_({.Mark = [this](const std::string& folder) { return folderMarks_.Mark(folder); },
                    .List = [](const std::string& folder) { return FilesWrittenIn(folder, kScriptExtension); }}),
      font_(CaptionFontSetting())
{
    WireList();
}

// The list reads its rows through the pointer WireList gave it, so the pointer is taken back
// before rows_ and shown_ are destroyed.
TMacroList::~TMacroList() { window_.List().SetRows(nullptr); }

void TMacroList::WireList()
{
    TListView& list = window_.List();
    list.SetRows(this);
    list.OnSelectionChanged = [this] { SelectionChanged(); };
    list.OnColumnClick = [this](int tag) { SortMacroList(tag, true); };
    // The header has put the new order in place by now, so the refill sees it.
    list.OnColumnsReordered = [this] { RefreshMacroList(services_.CurrentGroup()); };
    // dragging_ is true for as long as BeginDrag tracks the mouse; a double click or an Enter that
    // arrives then opens nothing.
    list.OnDoubleClick = [this] {
        if (!dragging_ && OnOpenProperties) OnOpenProperties();
    };
    list.OnKeyDown = [this](UINT key) {
        if (key == VK_RETURN && !dragging_ && OnOpenProperties) OnOpenProperties();
    };
    // BeginDrag starts only after a press seen here, whichever button it was; the check for the
    // left button alone is made there.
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
    // After an edit of the search text the mark is off, so a refresh then does replace a result
    // that is still listed.
    RefreshMacroList(services_.CurrentGroup());
}

// ---- TGroupView ----------------------------------------------------------------------------------

void TMacroList::ShowTree(const TGroupTree& tree)
{
    std::vector<TTreeNodeSpec> nodes;
    nodes.reserve(tree.Count());
    // The nodes go over in the tree's own order, with the depth alone giving the nesting;
    // ShowSelected and ExpandNode use the same indexes for the control.
    for (size_t i = 0; i < tree.Count(); ++i)
        nodes.push_back({tree.Text(i), static_cast<int>(tree.Node(i).Depth)});
    TTreeView& control = window_.Tree();
    control.SetNodes(nodes);
    control.ExpandAll();
}

void TMacroList::ShowSelected(size_t node)
{
    // An index past the control's nodes is ignored, so a call for a tree not yet shown does
    // nothing.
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
    // While the search mark is on, the panel belongs to the count of macros found that Search
    // writes there.
    if (searchShowing_ || !OnStatus) return;
    OnStatus(currentGroup);
}

// Counts the rows on show: those RemoveMacros took away no longer count, though rows_ still holds
// them, and during a search these are the rows found.
size_t TMacroList::ListedMacroCount() const { return shown_.size(); }

void TMacroList::EndSearch()
{
    // A new group is about to be shown: the search result goes without a refill of its own.
    if (!searchShowing_ && !resultListed_) return;
    // The mark goes off before the text is emptied, so that if SetText reports a change,
    // SearchTextChanged returns at once. resultListed_ stays set, since the rows are still there
    // until the next refill.
    searchShowing_ = false;
    // A search still running compares this count with the one it took at its start and drops its
    // result when they differ.
    ++searchEnds_;
    window_.SearchText().SetText("");
    window_.SetSearchButton(false);
}

// ---- Refill and sort -----------------------------------------------------------------------------

// ---- TListRows ----------------------------------------------------------------------------------

const TMacroRow* TMacroList::ShownRow(size_t row) const
{
    // The pointer holds only until rows_ is next changed. A row past the end gives null, which the
    // callers turn into an empty text, a default icon or no macro.
    return row < shown_.size() ? &rows_[shown_[row]] : nullptr;
}

std::string TMacroList::CellText(size_t row, int tag) const
{
    const TMacroRow* shown = ShownRow(row);
    return shown ? MacroCellText(*shown, tag, services_.DateText) : std::string();
}

int TMacroList::RowImage(size_t row) const
{
    const TMacroRow* shown = ShownRow(row);
    return static_cast<int>(shown ? shown->Icon : TMacroIcon::NotScheduled);
}

std::optional<int> TMacroList::FindShownRow(const std::string& caption) const
{
    // Gives the place in the list, not the index in rows_: with shown_ {4, 7} and the caption in
    // rows_[7] the answer is 1. The comparison is case-sensitive and the first match wins.
    for (size_t row = 0; row < shown_.size(); ++row)
        if (rows_[shown_[row]].Cells[kMacroColumn] == caption) return static_cast<int>(row);
    return std::nullopt;
}

// ---- Refill and sort -----------------------------------------------------------------------------

void TMacroList::AddMacroListItem(const TSchedFields& record, const std::string& groupFolder)
{
    // The time is that of the script file in the macro's group folder. Both callers run
    // scriptTimes_.BeginRefill() before their first row.
    rows_.push_back(BuildMacroRow(record, scriptTimes_.Written(groupFolder, record.Name + std::string(kScriptExtension))));
}

void TMacroList::ShowBuiltRows()
{
    // Starts from the plain order, so three rows give {0, 1, 2}; a sort afterwards rearranges
    // these indexes.
    shown_.resize(rows_.size());
    for (size_t row = 0; row < shown_.size(); ++row) shown_[row] = row;
    window_.List().ShowRows(static_cast<int>(shown_.size()));
}

void TMacroList::RefreshMacroList(const std::string& group)
{
    TListView& list = window_.List();
    std::optional<std::string> remembered;
    // Has to be read before the rows are cleared, because SelectedName looks the caption up
    // through shown_. For a group other than the current one nothing is remembered.
    if (group == services_.CurrentGroup()) remembered = SelectedName();
    // No update of the list around the refill: the control holds only the count, which changes once, and
    // nothing paints or is read before the refill returns to the messages (the list hands out no text of
    // a row that is gone meanwhile). Turning the redraw on again would cost more than the refill.
    {
        rows_.clear();
        shown_.clear();
        scriptTimes_.BeginRefill();
        const TMacroTable& table = services_.Table;
        const bool all = group == kAllMacrosGroup;
        // Keeps the folder of each group met, so that 200 macros in three groups ask GroupFolder
        // three times and not 200 times.
        std::map<std::string, std::string> folders;
        for (int32_t i = 0; i < table.Count(); ++i) {
            const TSchedFields record = table.ReadMacroRecord(i);
            if (!all && record.Group != group) continue;
            auto folder = folders.find(record.Group);
            if (folder == folders.end()) folder = folders.emplace(record.Group, services_.GroupFolder(record.Group)).first;
            AddMacroListItem(record, folder->second);
        }
        ShowBuiltRows();
        shownGroup_ = group;
        resultListed_ = false;
        // Comes after ShowBuiltRows, since the sort hands the list one new place for each row it
        // already shows.
        ResortMacroList();
    }
    // With no row to select below, the command state is brought up to date here.
    if (shown_.empty()) SelectionChanged();
    if (!remembered) return;
    const std::optional<int> row = FindShownRow(*remembered);
    if (!row) return;
    list.SelectOnly(*row);
    list.EnsureVisible(*row);
}

void TMacroList::ResortMacroList()
{
    ApplyListFont();
    TSettingsStore& settings = services_.Settings;
    // A stored "1" means the reversed order, whatever the setting's name suggests. It is read
    // before the sort, because SortMacroList takes only the column from its argument when the call
    // is not the user's.
    sort_.Reverse = MyStrToInt(settings.ReadSetting("SortAscend")) == 1;
    SortMacroList(MyStrToInt(settings.ReadSetting("SortCol")), false);
    for (int tag = 0; tag < static_cast<int>(std::size(kSortActions)); ++tag)
        window_.Check(kSortActions[tag], tag == sort_.Column);
}

void TMacroList::SortMacroList(int tag, bool byUser)
{
    // Brought into range first, so that a tag such as 12 becomes 0 and the comparison with the
    // sorted column, the stored value and the menu marks all use the same number.
    tag = NormalSortTag(tag);
    // Sorted by 2 in plain order, a click on 2 gives 2 reversed, and a click on 5 after that gives
    // 5, still reversed.
    if (byUser)
        sort_ = SortClicked(sort_, tag);
    else
        sort_.Column = tag;
    {
        const TWaitCursor wait;
        // The rows shown are sorted among themselves: those a drop or a delete took away stay away.
        const std::vector<size_t> order = SortedShownOrder(rows_, shown_, sort_);
        // The two vectors run opposite ways: placeOf takes an old place to its new one, sorted
        // takes a new place to an index of rows_. With shown_ {4, 7, 9} and order {2, 0, 1},
        // placeOf is {1, 2, 0} and sorted is {9, 4, 7}.
        std::vector<int> placeOf(shown_.size());
        std::vector<size_t> sorted(shown_.size());
        for (size_t place = 0; place < order.size(); ++place) {
            placeOf[order[place]] = static_cast<int>(place);
            sorted[place] = shown_[order[place]];
        }
        // Put in place before the list reorders, so that a cell it asks for from then on comes
        // from the new order.
        shown_ = std::move(sorted);
        window_.List().ReorderRows(placeOf);
    }
    // The other sorts take their state from the settings, so there is nothing to store, and
    // ResortMacroList sets the menu marks itself.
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
    // Two sets of keys with different indexes: "Col" counts places and holds widths, "Column"
    // counts tags and holds places. If tag 3 stands first, its width goes to "Col0" and "Column3"
    // gets "0".
    for (int position = 0; position < list.ColumnCount(); ++position)
        settings.WriteSetting("Col" + std::to_string(position), std::to_string(list.WidthAtPosition(position)));
    // A tag for which the list knows no place is stored at the place of its own number.
    for (int tag = 0; tag < list.ColumnCount(); ++tag)
        settings.WriteSetting("Column" + std::to_string(tag), std::to_string(list.PositionOfTag(tag).value_or(tag)));
}

// ---- Selection -----------------------------------------------------------------------------------

void TMacroList::SelectionChanged()
{
    const TListView& list = window_.List();
    const size_t selected = static_cast<size_t>(list.SelectedCount());
    bool hasLogFile = false;
    // The log file is that of the first selected macro only; with no selection, or a macro the
    // table no longer has, it counts as none. How many rows are selected goes to MacroCommandsFor
    // separately.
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
    std::vector<TListedMacro> macros;
    for (const int row : window_.List().SelectedRows())
        if (const TMacroRow* shown = ShownRow(static_cast<size_t>(row)))
            macros.push_back({shown->Cells[kMacroColumn], shown->Cells[kGroupColumn]});
    return macros;
}

std::optional<std::string> TMacroList::SelectedName() const
{
    const std::optional<int> row = window_.List().FirstSelected();
    const TMacroRow* shown = row ? ShownRow(static_cast<size_t>(*row)) : nullptr;
    if (!shown) return std::nullopt;
    return shown->Cells[kMacroColumn];
}

void TMacroList::SetSelectedCaption(const std::string& caption)
{
    const std::optional<int> row = window_.List().FirstSelected();
    if (!row || static_cast<size_t>(*row) >= shown_.size()) return;
    TMacroRow& renamed = rows_[shown_[static_cast<size_t>(*row)]];
    renamed.Cells[kMacroColumn] = caption;
    // The sort compares this upper-cased key, so it must change along with the caption. The row
    // keeps its place until the next sort, and the table is not touched here.
    renamed.Keys.Name = UpperCase(caption);
    window_.List().RedrawRow(*row);
}

void TMacroList::SelectMacro(const std::string& name)
{
    TListView& list = window_.List();
    if (const std::optional<int> row = FindShownRow(name)) {
        list.SelectOnly(*row);
        list.EnsureVisible(*row);
    } else {
        // SelectedRows is asked once before the loop, and each row it gave is then deselected.
        for (const int selected : list.SelectedRows()) list.Select(selected, false);
    }
    SelectionChanged();
}

void TMacroList::RemoveMacros(const std::vector<std::string>& names)
{
    TListView& list = window_.List();
    for (const std::string& name : names) {
        // Looked up anew for each name, because a removal moves the later rows up: once row 2 is
        // gone, the old row 3 is row 2.
        const std::optional<int> row = FindShownRow(name);
        if (!row) continue;
        // Only the index goes. Erasing from rows_ as well would shift its later rows and leave the
        // other indexes in shown_ pointing at the wrong macros.
        shown_.erase(shown_.begin() + *row);
        list.RemoveRow(*row);
    }
    SelectionChanged();
}

void TMacroList::SelectAll() { window_.List().SelectAll(); }

// ---- Mouse ---------------------------------------------------------------------------------------

void TMacroList::RightClicked(POINT client)
{
    const std::optional<std::string> name = SelectedName();
    if (!name) return;
    const int32_t index = services_.Table.FindMacro(*name);
    // The schedule counts as on unless the record says "0", and also for a macro the table does
    // not have.
    const bool scheduleOn = index < 0 || services_.Table.ReadMacroRecord(index).ScheduleEnabled != "0";
    POINT screen = client;
    ::ClientToScreen(window_.List().Handle(), &screen);
    window_.PopupMacroMenu(screen, scheduleOn);
}

void TMacroList::BeginDrag()
{
    if (!mouseDown_ || !OnlyLeftButtonHeld()) return;
    TListView& list = window_.List();
    // Copied before tracking starts, so the drop gets the names as they were when the drag began,
    // whatever happens to the list meanwhile.
    std::vector<std::string> names;
    for (const TListedMacro& macro : SelectedMacros()) names.push_back(macro.Name);
    list.SetRowSelect(false);
    dragging_ = true;
    // The callback borrows names from this function, so it may run only while TrackDrag has not
    // returned.
    list.TrackDrag([this, &names](POINT screen) {
        if (OnDropOnGroup) OnDropOnGroup(window_.Tree().NodeAtScreenPoint(screen), names);
    });
    dragging_ = false;
    // Cleared here as well, so that the next drag needs a new press even if this release did not
    // come through OnMouseUp.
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
    // Without the list style the view is left as it stands; likewise the search bar when no
    // setting for it is stored.
    if (stored.ListStyle) SetListStyle(true);
    if (stored.SearchBarShown) window_.ShowSearchBar(*stored.SearchBarShown);
}

void TMacroList::ApplyListFont()
{
    const TListFontSetting wanted =
        ReadListFont(services_.Settings, CaptionFontSetting()).value_or(CaptionFontSetting());
    // Every refill comes through here, so an unchanged font is not created again. Equality alone
    // would skip the first call when the caption font is wanted, as font_ already holds it;
    // fontApplied_ lets that one through.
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
    // Stored first, because ApplyListFont takes the font from the settings and not from the
    // dialog's choice.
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
    // The menu mark serves as the record of the present style, so asking for the style already
    // marked neither touches the list nor writes the setting.
    if (window_.MenuItemChecked(item)) return;
    window_.List().SetViewStyle(listStyle ? TListViewStyle::List : TListViewStyle::Report);
    window_.CheckMenuItem(TMainMenuItem::List, listStyle);
    window_.CheckMenuItem(TMainMenuItem::Details, !listStyle);
    services_.Settings.WriteSetting("ViewStyle", listStyle ? "2" : "1");
}

// ---- The search ----------------------------------------------------------------------------------

void TMacroList::SearchClicked()
{
    // Search lets queued messages run, so the button can be clicked again in the middle of one;
    // that click is ignored.
    if (searching_) return;
    if (!searchShowing_) {
        Search();
        return;
    }
    EndSearch();
    // EndSearch leaves the found rows in the list, so the refill has to follow it.
    RefreshMacroList(services_.CurrentGroup());
}

void TMacroList::CloseSearch()
{
    // May also be called while a search runs: the refill then shows the group, and Search drops
    // its result on seeing that the count of ends has changed.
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
    // Taken before any message can run; a later EndSearch raises the count and so shows up in the
    // comparison after the search.
    const unsigned ends = searchEnds_;
    const std::string text = window_.SearchText().Text();
    TListView& list = window_.List();
    const TWaitCursor wait;
    const TListUpdate update(list);
    // Rows and count go to nothing together, so that the list has no old rows to ask for while
    // messages run during the search.
    rows_.clear();
    shown_.clear();
    list.ShowRows(0);
    const auto report = [this](size_t found) {
        window_.SetStatusText(kStatusPanelGroup, Tr("Found") + ": " + std::to_string(found));
    };
    report(0);
    const TSearchResult result =
        SearchMacros(services_.Table, text, services_.GroupFolder, services_.ProcessMessages, report);
    searching_ = false;
    // A group shown meanwhile ended the search: its rows stay.
    if (searchEnds_ != ends) return;
    scriptTimes_.BeginRefill();
    for (const TSchedFields& record : result.Found) AddMacroListItem(record, services_.GroupFolder(record.Group));
    // No sort follows: the result stands in the order it was found until a column is clicked.
    ShowBuiltRows();
    report(result.Found.size());
    SelectionChanged();
}

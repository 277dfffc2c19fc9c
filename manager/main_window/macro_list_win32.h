// TMacroList: the main window's macro list and group tree as the table and the groups see them: refills from the table, sorting, the columns' settings, the list's font and views, the commands' state, the mouse on the list, and the search result.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "manager/groups/group_services.h"
#include "manager/main_window/folder_marks_win32.h"
#include "manager/main_window/macro_actions.h"
#include "manager/main_window/macro_list_rows.h"
#include "manager/main_window/macro_list_settings.h"
#include "manager/library/macro_table.h"
#include "manager/main_window/main_window.h"
#include "manager/main_window/macro_list_sort.h"
#include "manager/main_window/script_times.h"
#include "manager/settings/settings_store.h"
#include "ui/list_view.h"

class TMacroList final : public TMacroListView, public TGroupView, public TListRows {
public:
    struct TServices {
        TMacroTable& Table;
        TSettingsStore& Settings;
        // The folder of a group path's macros (the data folder for none).
        std::function<std::string(const std::string& groupPath)> GroupFolder;
        // The selected group's path, or "All Macros".
        std::function<std::string()> CurrentGroup;
        // A run started from the main window is under way.
        std::function<bool()> RunUnderWay;
        TDateTimeText DateText;
        // Lets queued messages run (between the blocks of a search).
        std::function<void()> ProcessMessages;
    };

    TMacroList(TMainWindow& window, TServices services);
    ~TMacroList() override;
    TMacroList(const TMacroList&) = delete;
    TMacroList& operator=(const TMacroList&) = delete;

    // ---- TMacroListView: the table's rewrites refresh the list, but never over a search result.
    std::string ShownGroup() const override { return shownGroup_; }
    void Refresh() override;

    // ---- TGroupView.
    void ShowTree(const TGroupTree& tree) override;
    void ShowSelected(size_t node) override;
    void ExpandNode(size_t node) override;
    void EnableGroupCommands(bool enabled) override;
    void FillMacroList(const std::string& currentGroup) override { RefreshMacroList(currentGroup); }
    void ShowStatus(const std::string& currentGroup) override;
    size_t ListedMacroCount() const override;
    void EndSearch() override;

    // ---- TListRows: the rows shown, in the list's order.
    std::string CellText(size_t row, int tag) const override;
    int RowImage(size_t row) const override;

    // ---- The list.
    // Refills the list with the macros of the group path ("All Macros": every macro), keeping the
    // selected macro selected when the group stays the same.
    void RefreshMacroList(const std::string& group);
    // Applies the list font and the sort settings.
    void ResortMacroList();
    // Sorts by a column tag; by the user, a second click on the sorted column reverses the order and
    // the sort is stored.
    void SortMacroList(int tag, bool byUser);
    // The column widths by place, and the column order (then the widths again, for the columns in
    // their places), from the settings. The rows are the caller's to fill.
    void SetColWidths();
    void LoadColPositions();
    // Stores the column widths and order.
    void SaveColumns();
    // The commands' state from the selection.
    void SelectionChanged();

    std::vector<TListedMacro> SelectedMacros() const;
    // The first selected row's caption; none without a selection.
    std::optional<std::string> SelectedName() const;
    void SetSelectedCaption(const std::string& caption);
    // The row whose caption is `name` selected alone and scrolled into view; no row selected when
    // none has it.
    void SelectMacro(const std::string& name);
    void RemoveMacros(const std::vector<std::string>& names);
    void SelectAll();

    // ---- The View menu.
    void ApplyViewSettings();
    void ChooseListFont();
    void ToggleGridLines();
    void SetListStyle(bool listStyle);

    // ---- The search bar.
    void SearchClicked();
    void SearchTextChanged();
    bool SearchShowing() const { return searchShowing_; }
    // The search bar closed: the search ends, and a result still listed (its text edited since or
    // not) gives way to the current group.
    void CloseSearch();

    // Double click or Enter on a row: the macro's properties.
    std::function<void()> OnOpenProperties;
    // Rows dropped on the group tree's node (none: on no node).
    std::function<void(std::optional<size_t> node, const std::vector<std::string>& names)> OnDropOnGroup;
    // Status panel 2's text for the group shown (the running macros may replace it).
    std::function<void(const std::string& currentGroup)> OnStatus;

private:
    void AddMacroListItem(const TSchedFields& record, const std::string& groupFolder);
    // The rows built are shown in the order they were built, none selected.
    void ShowBuiltRows();
    const TMacroRow* ShownRow(size_t row) const;
    std::optional<int> FindShownRow(const std::string& caption) const;
    void Search();
    void ApplyListFont();
    void SetGridLines(bool on);
    void WireList();
    void RightClicked(POINT client);
    void BeginDrag();

    TMainWindow& window_;
    TServices services_;
    // The rows built by the last refill or search, and the rows shown: the list's row r is rows_[shown_[r]].
    std::vector<TMacroRow> rows_;
    std::vector<size_t> shown_;
    TFolderMarks folderMarks_;
    TScriptTimes scriptTimes_;
    std::string shownGroup_{kAllMacrosGroup};
    TSortState sort_;
    TListFontSetting font_;
    bool gridLinesRedrawn_ = false;
    bool mouseDown_ = false;
    bool dragging_ = false;
    bool fontApplied_ = false;
    // The search-active mark: the button reads "X".
    bool searchShowing_ = false;
    // The list holds a search's rows, until the next refill; an edit of the search text clears the
    // mark but leaves the rows.
    bool resultListed_ = false;
    bool searching_ = false;
    // Counts the ends of searches, so that a search whose pumps saw its end shows no result.
    unsigned searchEnds_ = 0;
};

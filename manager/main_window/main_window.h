// TMainWindow: the contents of the main window: its actions, menu bar, tool bars, search bar, group tree, macro list, splitter and status bar, and their layout.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "manager/main_window/main_form.h"
#include "ui/actions.h"
#include "ui/edit.h"
#include "ui/image_list.h"
#include "ui/list_view.h"
#include "ui/menu_bar.h"
#include "ui/splitter.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/tree_view.h"

// The commands of the main window, in the order the action list holds them.
enum class TMainAction {
    NewMacro, MacroProperties, EditScript, ImportMacros, Hide, Exit,
    Delete, Remove, Rename, SelectAll,
    NewGroup, DeleteGroup, GroupProps,
    ByName, ByTime, ByDays, ByRepeat, ByHotKey, ByGroup, ByModified, ByLog,
    Font, GridLines, LargeButtons,
    CreateExe, ViewLogFile, Desktop, SysWindows, Options,
    RunNow, Record, Break,
    Contents, CheckUpdate, SupportForums, About,
    // The search bar's button ("Go", or "X" while a result shows) and its close box.
    Search, CloseSearch,
    Count
};
inline constexpr size_t kMainActionCount = static_cast<size_t>(TMainAction::Count);
// The eight Sort items, by the tag of the column they sort by.
inline constexpr TMainAction kSortActions[] = {TMainAction::ByName, TMainAction::ByTime, TMainAction::ByDays,
                                               TMainAction::ByRepeat, TMainAction::ByHotKey, TMainAction::ByGroup,
                                               TMainAction::ByModified, TMainAction::ByLog};

// Menu items that are no action's: the two views and the two bars.
enum class TMainMenuItem { List, Details, Toolbar, SearchBar };

class TMainWindow {
public:
    // The handlers of the actions and of the menu items that are no action's.
    struct THandlers {
        std::array<std::function<void()>, kMainActionCount> Actions;
        std::function<void(TMainMenuItem)> MenuItem;
        // The list popup's "Schedule Enabled", told whether it showed its check mark.
        std::function<void(bool wasChecked)> ScheduleSwitch;
        // Any change of the search text.
        std::function<void()> SearchTextChanged;
    };

    TMainWindow(TTavrixMainForm& form, THandlers handlers);
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    TActionList& Actions() { return actions_; }
    int Id(TMainAction action) const { return static_cast<int>(action); }
    void Enable(TMainAction action, bool enabled) { actions_.SetEnabled(Id(action), enabled); }
    void Check(TMainAction action, bool checked) { actions_.SetChecked(Id(action), checked); }
    bool Checked(TMainAction action) const { return actions_.Checked(Id(action)); }
    void Execute(TMainAction action) { actions_.Execute(Id(action)); }

    void CheckMenuItem(TMainMenuItem item, bool checked);
    bool MenuItemChecked(TMainMenuItem item) const;

    TListView& List() { return *list_; }
    TTreeView& Tree() { return *tree_; }
    TEdit& SearchText() { return *searchText_; }
    TStatusBar& Status() { return *status_; }
    HWND Handle() const { return form_.Handle(); }
    // A status panel's text, kept by the form.
    void SetStatusText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }

    // The second tool bar: shown or not, with captions ("large buttons") or pictures only.
    void ShowToolbar(bool shown);
    bool ToolbarShown() const { return atbFile_->Visible(); }
    void SetLargeButtons(bool large);
    // The search bar above the group tree.
    void ShowSearchBar(bool shown);
    bool SearchBarShown() const { return searchShown_; }
    // The search button: "Go" with its picture, or "X" while a result shows.
    void SetSearchButton(bool resultShown);
    // The group pane's width (the splitter's place).
    int SplitWidth() const { return split_; }
    void SetSplitWidth(int width);

    // The popup menus of the list and the tree, at a screen point; the list's "Schedule Enabled" item
    // shows `scheduleChecked`.
    void PopupMacroMenu(POINT screen, bool scheduleChecked);
    void EnableScheduleSwitch(bool enabled) { scheduleSwitchEnabled_ = enabled; }
    void PopupGroupMenu(POINT screen);

    void Layout();

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void AddActions();
    std::vector<TMenuBarItem> MenuItems();
    void CreateControls();
    int MenuItemId(TMainMenuItem item) const;

    TTavrixMainForm& form_;
    THandlers handlers_;
    TActionList actions_;
    std::unique_ptr<TMenuBar> menuBar_;
    TUniqueHandle<TImageListHandleTraits> toolPictures_;
    TImageList rowImages_;
    TImageList groupImages_;
    std::unique_ptr<TToolBar> runBar_;
    std::unique_ptr<TToolBar> atbFile_;
    std::unique_ptr<TToolBar> searchBar_;
    std::unique_ptr<TEdit> searchText_;
    std::unique_ptr<TTreeView> tree_;
    std::unique_ptr<TSplitter> splitter_;
    std::unique_ptr<TListView> list_;
    std::unique_ptr<TStatusBar> status_;
    bool searchShown_ = false;
    bool scheduleSwitchEnabled_ = false;
    // The group pane's width, kept while the window has no size to lay it out in.
    int split_ = 150;
};

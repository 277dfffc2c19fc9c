// TMainWindow: the main window's actions and menus, its controls, their messages and their layout.
#include "manager/main_window/main_window.h"

#include <algorithm>

#include "interpreter/translation.h"
#include "manager/main_window/macro_list_rows.h"
#include "manager/main_window/main_window_pictures.h"
#include "manager/main_window/toolbar_pictures.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/popup_menu.h"

namespace {

// Builds the contents of the main window inside a form and keeps them laid out. The action list is
// the centre: menus, tool bars and popups refer to actions by number, and executing one runs the
// handler given to the constructor. The constructor adds the actions first, then the controls that
// refer to them, and only then hooks itself to the form, so messages arrive when the controls
// exist. After that a size change leads to Layout, and notifications and commands go to the
// control that claims them. The splitter's callback, SetSplitWidth and Layout share the group
// pane's width in split_.
constexpr WORD kRunBarFirstId = 0x2000;
// The first ids of the bars lie 0x100 apart, so ids counted up from them have room for 256 entries
// a bar before they would run into the next one; this bar has 14 entries, separators included.
constexpr WORD kFileBarFirstId = 0x2100;
constexpr WORD kSearchBarFirstId = 0x2200;
constexpr int kListId = 0x3001;
constexpr int kTreeId = 0x3002;
constexpr int kSearchTextId = 0x3003;
constexpr int kSplitterThickness = 4;
// A splitter pushed to the window's left edge comes back this far from it.
constexpr int kSplitterComeBack = 30;
constexpr int kSearchTextMinWidth = 40;

// One row of the action table. The ampersand in Caption marks the access key, an empty Shortcut or
// Hint means there is none, and an Image of -1 stands for no picture.
struct TActionSpec {
    TMainAction Action;
    const char* Caption;
    const char* Shortcut;
    const char* Hint;
    int Image;
};

// Every action in the order of TMainAction.
constexpr TActionSpec kActionSpecs[] = {
    {TMainAction::NewMacro, "&New Macro", "Ctrl+N", "New Macro", ToolbarPicture::New},
    {TMainAction::MacroProperties, "&Macro Properties", "Ctrl+M", "Macro Properties", ToolbarPicture::Properties},
    {TMainAction::EditScript, "Edit &Script", "Ctrl+S", "Edit Script", ToolbarPicture::Edit},
    {TMainAction::ImportMacros, "&Import Macros ...", "", "", -1},
    {TMainAction::Hide, "&Hide", "Ctrl+F4", "", -1},
    {TMainAction::Exit, "E&xit", "", "", -1},
    {TMainAction::Delete, "&Delete", "Ctrl+X", "Delete", ToolbarPicture::Delete},
    {TMainAction::Remove, "Re&move from Group", "", "", -1},
    {TMainAction::Rename, "&Rename", "F2", "", -1},
    {TMainAction::SelectAll, "Select &All", "Ctrl+A", "", -1},
    {TMainAction::NewGroup, "&New Group", "Ctrl+Alt+G", "New Group", ToolbarPicture::NewGroup},
    {TMainAction::DeleteGroup, "&Delete Group", "", "Delete Group", ToolbarPicture::DeleteGroup},
    {TMainAction::GroupProps, "Group &Properties", "Ctrl+G", "Group Properties", ToolbarPicture::GroupProperties},
    {TMainAction::ByName, "By &Name", "", "", -1},
    {TMainAction::ByTime, "By &Time", "", "", -1},
    {TMainAction::ByDays, "By &Days", "", "", -1},
    {TMainAction::ByRepeat, "By &Repeat", "", "", -1},
    {TMainAction::ByHotKey, "By &Hotkey", "", "", -1},
    {TMainAction::ByGroup, "By &Group", "", "", -1},
    {TMainAction::ByModified, "By &Modified", "", "", -1},
    {TMainAction::ByLog, "By &Log File", "", "", -1},
    {TMainAction::Font, "&Font", "", "", -1},
    {TMainAction::GridLines, "&Grid Lines", "", "", -1},
    {TMainAction::LargeButtons, "Large &Buttons", "", "", -1},
    {TMainAction::CreateExe, "Create &Exe", "", "Create Exe", ToolbarPicture::Compile},
    {TMainAction::ViewLogFile, "&View Log File", "", "View Logfile", ToolbarPicture::LogFile},
    {TMainAction::Desktop, "Des&ktop Shortcut", "", "Create Shortcut", ToolbarPicture::Shortcut},
    {TMainAction::SysWindows, "View System &Windows", "", "", -1},
    {TMainAction::Options, "&Options", "", "", -1},
    {TMainAction::RunNow, "R&un Now", "Ctrl+R", "Run Now", ToolbarPicture::RunNow},
    {TMainAction::Record, "R&ecord", "", "Record", ToolbarPicture::Record},
    {TMainAction::Break, "&Stop", "Ctrl+B", "Stop", ToolbarPicture::Stop},
    {TMainAction::Contents, "&Contents", "", "Help", ToolbarPicture::Help},
    {TMainAction::CheckUpdate, "Check for &Update...", "", "", -1},
    {TMainAction::SupportForums, "Support &Forums...", "", "", -1},
    {TMainAction::About, "&About", "", "", -1},
    {TMainAction::Search, "Go", "", "", ToolbarPicture::SearchGo},
    {TMainAction::CloseSearch, "", "", "Close", ToolbarPicture::SearchClear},
};
// Only the number of rows is checked here. Their order matters as well, because AddActions takes
// the handler for row i from handlers_.Actions[i], so a new action needs the same place in the
// enum and in the table.
static_assert(std::size(kActionSpecs) == kMainActionCount, "one spec per action");

// One side of the rectangle rather than its area: {0, 0, 800, 600} gives 600 when height is true
// and 800 when it is false.
int Area(const RECT& rect, bool height) { return height ? rect.bottom - rect.top : rect.right - rect.left; }

// A placeholder for creating controls; Layout gives them their real places once the form has a
// size.
RECT NoBounds() { return RECT{0, 0, 10, 10}; }

} // namespace

TMainWindow::TMainWindow(TTavrixMainForm& form, THandlers handlers)
    : form_(form), handlers_(std::move(handlers)), rowImages_(MacroRowImages()), groupImages_(GroupImages())
{
    AddActions();
    CreateControls();
    TranslateForm(form_);
    // The form keeps this closure and the next one with a bare pointer to this object, so the
    // object has to live as long as the form can still call them.
    form_.OnContentsMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return HandleMessage(message, wParam, lParam, result);
    };
    form_.OnStatusText = [this](int panel, const std::string& text) { status_->SetText(panel, text); };
    // Texts set on the form before OnStatusText was connected have not reached the status bar, so
    // they are copied over once.
    for (int panel = 0; panel < 3; ++panel) status_->SetText(panel, form_.StatusText(panel));
    Layout();
}

void TMainWindow::AddActions()
{
    // Add is given no number, so the actions are numbered by the order of the calls. Id() casts
    // the enum value to that number, which holds only while the loop runs in enum order.
    for (size_t i = 0; i < kMainActionCount; ++i) {
        const TActionSpec& spec = kActionSpecs[i];
        // The closure below owns a copy of the handler, so a later change of handlers_.Actions
        // would not reach the action. An empty handler makes the action do nothing.
        std::function<void()> handler = handlers_.Actions[i];
        actions_.Add({.Caption = spec.Caption,
                      .Shortcut = spec.Shortcut,
                      .Hint = spec.Hint,
                      .ImageIndex = spec.Image,
                      .OnExecute = [handler] {
                          if (handler) handler();
                      }});
    }
    Enable(TMainAction::Exit, false);
    Enable(TMainAction::Break, false);
    // Matches SetGridLines(true) on the new list in CreateControls; the mark and the list have to
    // start out alike.
    Check(TMainAction::GridLines, true);
}

std::vector<TMenuBarItem> TMainWindow::MenuItems()
{
    const auto item = [this](TMainAction action) { return TMenuBarItem{.ActionId = Id(action)}; };
    const TMenuBarItem separator{.Separator = true};
    // An item without an action: it carries its own caption, click handler and first check mark.
    // The marks passed below agree with the starting state, which is details view, tool bar shown
    // and search bar hidden.
    const auto own = [this](const char* caption, TMainMenuItem which, bool checked) {
        return TMenuBarItem{.Caption = caption,
                            .OnClick = [this, which] {
                                if (handlers_.MenuItem) handlers_.MenuItem(which);
                            },
                            .Checked = checked};
    };
    TMenuBarItem sort{.Caption = "&Sort"};
    // The items follow kSortActions, whose index is also the column tag used for sorting, so menu
    // order and column tags change together.
    for (const TMainAction action : kSortActions) sort.Items.push_back(item(action));
    return {
        {.Caption = "&File",
         .Items = {item(TMainAction::NewMacro), item(TMainAction::MacroProperties), item(TMainAction::EditScript),
                   separator, item(TMainAction::ImportMacros), separator, item(TMainAction::Hide), separator,
                   item(TMainAction::Exit)}},
        {.Caption = "&Edit",
         .Items = {item(TMainAction::Delete), item(TMainAction::Remove), item(TMainAction::Rename), separator,
                   item(TMainAction::SelectAll)}},
        {.Caption = "&Groups",
         .Items = {item(TMainAction::NewGroup), item(TMainAction::DeleteGroup), item(TMainAction::GroupProps)}},
        {.Caption = "&View",
         .Items = {sort, item(TMainAction::Font), item(TMainAction::GridLines), separator,
                   own("&List", TMainMenuItem::List, false), own("&Details", TMainMenuItem::Details, true), separator,
                   item(TMainAction::LargeButtons), own("&Toolbar", TMainMenuItem::Toolbar, true),
                   own("S&earch Bar", TMainMenuItem::SearchBar, false)}},
        {.Caption = "&Tools",
         .Items = {item(TMainAction::CreateExe), separator, item(TMainAction::ViewLogFile), item(TMainAction::Desktop),
                   separator, item(TMainAction::SysWindows), separator, item(TMainAction::Options)}},
        {.Caption = "&Run", .Items = {item(TMainAction::RunNow), item(TMainAction::Record), item(TMainAction::Break)}},
        {.Caption = "&Help",
         .Items = {item(TMainAction::Contents), separator, item(TMainAction::CheckUpdate),
                   item(TMainAction::SupportForums), separator, item(TMainAction::About)}},
    };
}

void TMainWindow::CreateControls()
{
    const HWND parent = form_.Handle();
    menuBar_ = std::make_unique<TMenuBar>(actions_, MenuItems());
    menuBar_->Attach(parent);
    // The pictures have to exist before the bars, which receive the bare handle. toolPictures_ is
    // also declared ahead of the bars in the class, so it is destroyed after them.
    toolPictures_ = CreateToolbarPictures();

    const auto button = [this](TMainAction action, const char* caption) {
        return TToolButton{.Caption = caption, .ActionId = Id(action)};
    };
    const TToolButton separator{.Separator = true};
    runBar_ = std::make_unique<TToolBar>(
        parent, actions_,
        std::vector<TToolButton>{button(TMainAction::RunNow, "Run Now"), button(TMainAction::Break, "Stop"),
                                 button(TMainAction::Record, "Record")},
        toolPictures_.Get(), kRunBarFirstId);
    runBar_->SetTextBesideImage(true);
    atbFile_ = std::make_unique<TToolBar>(
        parent, actions_,
        std::vector<TToolButton>{button(TMainAction::NewMacro, "New"), button(TMainAction::MacroProperties, "Properties"),
                                 button(TMainAction::EditScript, "Edit"), button(TMainAction::Delete, "Delete"),
                                 separator, button(TMainAction::NewGroup, "New Group"),
                                 button(TMainAction::DeleteGroup, "Del Group"),
                                 button(TMainAction::GroupProps, "Group Props"), separator,
                                 button(TMainAction::ViewLogFile, "Log File"), button(TMainAction::Desktop, "Shortcut"),
                                 button(TMainAction::CreateExe, "Compile"), separator,
                                 button(TMainAction::Contents, "Help")},
        toolPictures_.Get(), kFileBarFirstId);
    // The window's first size is narrower than the bar: what does not fit waits on its chevron.
    atbFile_->UseChevron();

    searchText_ = std::make_unique<TEdit>(parent, kSearchTextId, NoBounds(), nullptr);
    ::SendMessageA(searchText_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                   FALSE);
    searchBar_ = std::make_unique<TToolBar>(
        parent, actions_,
        std::vector<TToolButton>{{.Caption = "Go", .ActionId = Id(TMainAction::Search)},
                                 {.Caption = "", .Hint = "Close", .ActionId = Id(TMainAction::CloseSearch)}},
        toolPictures_.Get(), kSearchBarFirstId);
    searchBar_->SetTextBesideImage(true);
    ::ShowWindow(searchText_->Handle(), SW_HIDE);
    // Text and bar start hidden, in step with searchShown_ being false and the unchecked Search
    // Bar item; ShowSearchBar changes all of them together.
    searchBar_->SetVisible(false);

    tree_ = std::make_unique<TTreeView>(parent, kTreeId, NoBounds());
    tree_->SetIndent(19);
    tree_->SetImageList(groupImages_.Handle());
    tree_->SetNodeImages(GroupImage::ClosedFolder, GroupImage::OpenFolder);

    // The starting position equals the initial value of split_. MinLeft is 0, so the splitter can
    // be pushed right to the left edge, a case Layout then handles.
    splitter_ = std::make_unique<TSplitter>(TSplitterParams{.Parent = parent,
                                                            .Position = 150,
                                                            .Thickness = kSplitterThickness,
                                                            .MinLeft = 0,
                                                            .MinRight = 30});
    // Layout places the splitter from split_, so the new width must be stored first or the
    // splitter would jump back to its old place.
    splitter_->OnMoved = [this](int width) {
        split_ = width;
        Layout();
    };

    list_ = std::make_unique<TListView>(parent, kListId, NoBounds());
    list_->SetMultiSelect(true);
    list_->SetRowSelect(true);
    list_->SetGridLines(true);
    list_->SetHeaderDragDrop(true);
    // Small and large icons come from the same image list. rowImages_ is declared before list_, so
    // it outlives the control that uses its handle.
    list_->SetSmallImages(rowImages_.Handle());
    list_->SetLargeImages(rowImages_.Handle());
    // Each column is registered with its index in kMacroColumns as its tag. Since the header
    // allows dragging, a column's shown place can differ from that index, and code should go by
    // the tag.
    for (size_t tag = 0; tag < kMacroColumnCount; ++tag)
        list_->AddColumn(Tr(kMacroColumns[tag].Caption), kMacroColumns[tag].DefaultWidth,
                         static_cast<int>(tag));

    status_ = std::make_unique<TStatusBar>(parent);
    // Three panels, the same number as the constructor's loop and the form's statusTexts_ count
    // on.
    status_->SetPanels({150, 75, -1});
}

// Finds the item by its path of captions, written without ampersands. When a caption in MenuItems
// changes, the path here has to change with it. A value outside the enum gives -1.
int TMainWindow::MenuItemId(TMainMenuItem item) const
{
    switch (item) {
    case TMainMenuItem::List: return menuBar_->Find({"View", "List"});
    case TMainMenuItem::Details: return menuBar_->Find({"View", "Details"});
    case TMainMenuItem::Toolbar: return menuBar_->Find({"View", "Toolbar"});
    case TMainMenuItem::SearchBar: return menuBar_->Find({"View", "Search Bar"});
    }
    return -1;
}

void TMainWindow::CheckMenuItem(TMainMenuItem item, bool checked) { menuBar_->SetItemChecked(MenuItemId(item), checked); }

bool TMainWindow::MenuItemChecked(TMainMenuItem item) const { return menuBar_->ItemChecked(MenuItemId(item)); }

// Visibility has to change before Layout runs, because Layout asks the bar itself whether it takes
// up a row. The setting is not stored here; that is left to the caller.
void TMainWindow::ShowToolbar(bool shown)
{
    atbFile_->SetVisible(shown);
    CheckMenuItem(TMainMenuItem::Toolbar, shown);
    Layout();
}

// Captions can change the bar's height, so everything below it is laid out again.
void TMainWindow::SetLargeButtons(bool large)
{
    atbFile_->SetShowCaptions(large);
    Check(TMainAction::LargeButtons, large);
    Layout();
}

void TMainWindow::ShowSearchBar(bool shown)
{
    // Layout goes by this flag and not by the visibility of the windows, so it is set before
    // Layout is called.
    searchShown_ = shown;
    searchBar_->SetVisible(shown);
    ::ShowWindow(searchText_->Handle(), shown ? SW_SHOW : SW_HIDE);
    CheckMenuItem(TMainMenuItem::SearchBar, shown);
    Layout();
}

void TMainWindow::SetSearchButton(bool resultShown)
{
    actions_.SetCaption(Id(TMainAction::Search), resultShown ? "X" : "Go");
    // Index 0 is the Go button, the first entry of searchBar_ in CreateControls. Another button
    // put before it would get the picture instead.
    searchBar_->SetButtonImage(0, resultShown ? ToolbarPicture::SearchClear : ToolbarPicture::SearchGo);
    Layout();
}

void TMainWindow::SetSplitWidth(int width)
{
    split_ = width;
    Layout();
}

// The menu is built anew for each call, so captions, shortcuts and enabled states are those the
// actions have at that moment. "Schedule Enabled" belongs to no action; its state comes from the
// argument and from scheduleSwitchEnabled_.
void TMainWindow::PopupMacroMenu(POINT screen, bool scheduleChecked)
{
    TPopupMenu menu;
    const auto add = [this, &menu](TMainAction action) {
        const TAction& entry = actions_.Action(Id(action));
        menu.Add({.Caption = entry.Caption,
                  .ShortcutText = actions_.ShortcutText(Id(action)),
                  .OnClick = [this, action] { Execute(action); },
                  .Enabled = entry.Enabled});
    };
    add(TMainAction::RunNow);
    add(TMainAction::MacroProperties);
    add(TMainAction::EditScript);
    menu.Add({.Caption = "-"});
    add(TMainAction::Delete);
    add(TMainAction::Rename);
    menu.Add({.Caption = "-"});
    add(TMainAction::Desktop);
    menu.Add({.Caption = "Schedule &Enabled",
              .OnClick =
                  [this, scheduleChecked] {
                      if (handlers_.ScheduleSwitch) handlers_.ScheduleSwitch(scheduleChecked);
                  },
              .Enabled = scheduleSwitchEnabled_,
              .Checked = scheduleChecked});
    menu.Popup(form_.Handle(), screen);
}

// Built like the list's popup, but made up of group actions only.
void TMainWindow::PopupGroupMenu(POINT screen)
{
    TPopupMenu menu;
    for (const TMainAction action : {TMainAction::NewGroup, TMainAction::DeleteGroup, TMainAction::GroupProps}) {
        const TAction& entry = actions_.Action(Id(action));
        menu.Add({.Caption = entry.Caption,
                  .ShortcutText = actions_.ShortcutText(Id(action)),
                  .OnClick = [this, action] { Execute(action); },
                  .Enabled = entry.Enabled});
    }
    menu.Popup(form_.Handle(), screen);
}

// Works from the top down: the bars take their height off the client area, the status bar takes
// the bottom, and the group pane, splitter and list share what is left. The steps depend on each
// other, since top and split_ must be final before the panes are placed.
void TMainWindow::Layout()
{
    RECT client{};
    ::GetClientRect(form_.Handle(), &client);
    // A window shrunk to nothing (started in the tray) keeps its layout, the splitter's place included.
    if (client.right <= 0 || client.bottom <= 0) return;
    const int width = Area(client, false);
    int top = 0;
    runBar_->SetBounds(0, top, width);
    top += runBar_->Height();
    if (atbFile_->Visible()) {
        atbFile_->SetBounds(0, top, width);
        top += atbFile_->Height();
    }
    status_->Resize();
    // Never above top, so a very low window gives the panes height 0 and not a negative one: with
    // top 90, a client height of 100 and a status bar of 20, bottom is max(90, 80) = 90.
    const int bottom = std::max(top, Area(client, true) - status_->Height());
    splitter_->SetPosition(split_);
    splitter_->Layout(top, bottom - top);
    // A splitter pushed to the left edge comes back a little.
    if (splitter_->Position() <= 0) splitter_->SetPosition(kSplitterComeBack);
    // Read back from the splitter, so that split_ holds the place it really has, including the
    // step back from the edge.
    split_ = splitter_->Position();
    const int split = split_;

    int treeTop = top;
    if (searchShown_) {
        const int barHeight = searchBar_->Height();
        SIZE buttons{};
        ::SendMessageA(searchBar_->Handle(), TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&buttons));
        // The buttons get their natural width only if the text keeps kSearchTextMinWidth. With a
        // split of 150 and buttons of 80 the bar is 80 wide and the text 70; with buttons of 130
        // the bar is cut to 110 and the text gets 40. Below a split of 40 the bar has width 0 and
        // the text takes the whole pane.
        const int barWidth = std::min<int>(buttons.cx, std::max(0, split - kSearchTextMinWidth));
        RECT edit{};
        ::GetWindowRect(searchText_->Handle(), &edit);
        // The text is at most as high as the bar and is centred in it: a bar of 28 and a menu
        // height of 20 give a text of 24, placed 2 below top.
        const int editHeight = std::min(barHeight, ::GetSystemMetrics(SM_CYMENU) + 4);
        ::MoveWindow(searchText_->Handle(), 0, top + (barHeight - editHeight) / 2, std::max(0, split - barWidth),
                     editHeight, TRUE);
        searchBar_->SetBounds(split - barWidth, top, barWidth);
        treeTop += barHeight;
    }
    ::MoveWindow(tree_->Handle(), 0, treeTop, split, std::max(0, bottom - treeTop), TRUE);
    // The list starts right after the splitter: a client width of 600, a split of 150 and a
    // thickness of 4 give a list at 154 that is 446 wide.
    const int listLeft = split + splitter_->Thickness();
    ::MoveWindow(list_->Handle(), listLeft, top, std::max(0, width - listLeft), bottom - top, TRUE);
}

// Returns true only when a control has dealt with the message, and result then holds the answer;
// on false the form goes on with its own handling.
bool TMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        Layout();
        // Not claimed, although the layout is done, so the form still sees its own size message.
        return false;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header) return false;
        // The list is asked first, and the tree only if the list did not claim the notification.
        return list_->HandleNotify(*header, result) || tree_->HandleNotify(*header, result);
    }
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        // The low word is the id and the high word the notification code. Every notification of
        // the search text ends here, but only EN_CHANGE is passed on.
        if (id == kSearchTextId) {
            if (HIWORD(wParam) == EN_CHANGE && handlers_.SearchTextChanged) handlers_.SearchTextChanged();
            result = 0;
            return true;
        }
        // Commands from a menu carry lParam 0, while those from a control carry its window handle.
        // The test keeps a control whose id equals a menu item's from setting off that item.
        const bool handled = (lParam == 0 && menuBar_->HandleCommand(id)) || runBar_->HandleCommand(id) ||
                             atbFile_->HandleCommand(id) || searchBar_->HandleCommand(id);
        if (handled) result = 0;
        return handled;
    }
    default:
        return false;
    }
}

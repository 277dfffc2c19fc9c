// TfrmEditor: the window's actions with their shortcuts, its menus and tool bar, its controls, their messages and their layout.
#include "authoring/editor/editor_window.h"
#include "authoring/editor/editor_debug_views.h"

#include <algorithm>

#include <commctrl.h>

#include "authoring/designer/dialog_designer.h"
#include "authoring/editor/editor_form.h"
#include "authoring/editor/editor_rules.h"
#include "interpreter/translation.h"
#include "manager/main_window/toolbar_pictures.h"
#include "manager/properties/script_memo_colouring.h"
#include "manager/script_pane/cursor_monitor.h"
#include "ui/application.h"
#include "ui/form_translation.h"
#include "ui/shortcut_keys.h"

namespace {

// The client area the window is created with. It is only a starting size: LayOut works from the
// client rectangle it finds each time.
constexpr int kDesignClientWidth = 689;
constexpr int kDesignClientHeight = 401;
constexpr int kSplitterThickness = 4;
// The splitter's limits in pixels: the builder pane may shrink to nothing, while the memo is meant
// to keep at least 60.
constexpr int kMinimumPane = 0;
constexpr int kMinimumMemo = 60;
// The quick-help strip: one line of Arial of 12 pixels.
constexpr int kQuickHelpHeight = 22;
// The first id handed to the tool bar for its own use. Its ids must stay clear of the range
// starting at kEditorActionCommand, because RunCommand tests that range first.
constexpr WORD kToolBarFirstId = 0x2300;
// The widths the memo's gutter may be dragged to.
constexpr int kGutterMinimumWidth = 34;
constexpr int kGutterMaximumWidth = 117;

// The three page captions one by one and the rest of the window but its notebook; in Japanese the memo
// takes the Japanese character set.
void TranslateEditor(TForm& form, TTabBook& notebook, TScriptMemo& memo)
{
    // The page captions are done here because TranslateForm is called below with TabCaptions off;
    // turning it on as well would translate captions that are already translated.
    for (int page = 0; page < notebook.PageCount(); ++page) notebook.SetPageCaption(page, Tr(notebook.PageCaption(page)));
    TranslateForm(form, {.TabCaptions = false});
    if (TranslationLanguage() == "ja_JP") memo.SetCharacterSet(SHIFTJIS_CHARSET);
}

// Pictures of the common controls' standard tool bar list (STD_...).
namespace StandardPicture {
constexpr int Cut = STD_CUT;
constexpr int Copy = STD_COPY;
constexpr int Paste = STD_PASTE;
constexpr int Undo = STD_UNDO;
constexpr int New = STD_FILENEW;
constexpr int Open = STD_FILEOPEN;
constexpr int Save = STD_FILESAVE;
constexpr int Help = STD_HELP;
constexpr int Find = STD_FIND;
constexpr int Replace = STD_REPLACE;
constexpr int Print = STD_PRINT;
constexpr int Properties = STD_PROPERTIES;
} // namespace StandardPicture

// One row of the action table. An empty Shortcut or Hint means the action has none, and Image is
// an index into the standard pictures or -1; some of the -1 actions get a picture later in
// AddToolPictures.
struct TActionSpec {
    TEditorAction Action;
    const char* Caption;
    const char* Shortcut;
    const char* Hint;
    int Image;
};

// Every action in the order of TEditorAction.
constexpr TActionSpec kActionSpecs[] = {
    {TEditorAction::New, "&New", "", "New", StandardPicture::New},
    {TEditorAction::Open, "&Open...", "", "Open", StandardPicture::Open},
    {TEditorAction::Save, "&Save", "Ctrl+S", "Save", StandardPicture::Save},
    {TEditorAction::SaveAs, "Save &As", "F12", "", -1},
    {TEditorAction::Print, "&Print", "Ctrl+P", "Print", StandardPicture::Print},
    {TEditorAction::Close, "&Close", "", "", -1},
    {TEditorAction::Undo, "&Undo", "Ctrl+Z", "Undo", StandardPicture::Undo},
    {TEditorAction::Cut, "Cu&t", "Ctrl+X", "Cut", StandardPicture::Cut},
    {TEditorAction::Copy, "&Copy", "Ctrl+C", "Copy", StandardPicture::Copy},
    {TEditorAction::Paste, "&Paste", "Ctrl+V", "Paste", StandardPicture::Paste},
    {TEditorAction::SelectAll, "Select &All", "Ctrl+A", "", -1},
    {TEditorAction::BlockIndent, "&Block Indent", "", "", -1},
    {TEditorAction::BlockUnindent, "Block Un-In&dent", "", "", -1},
    {TEditorAction::BlockComment, "Block Co&mment", "", "", -1},
    {TEditorAction::Font, "&Font...", "", "Font", StandardPicture::Properties},
    {TEditorAction::ShowAllChars, "&Show All Chars", "", "", -1},
    {TEditorAction::WordWrap, "&Word Wrap", "", "", -1},
    {TEditorAction::RemoveTrailing, "Remove &Trailing Spaces", "", "", -1},
    {TEditorAction::Find, "&Find...", "Ctrl+F", "Find", StandardPicture::Find},
    {TEditorAction::FindNext, "Find &Next", "F3", "Find Next", StandardPicture::Find},
    {TEditorAction::Replace, "&Replace...", "Ctrl+H", "Replace", StandardPicture::Replace},
    {TEditorAction::Step, "&Step", "F8", "Step", -1},
    {TEditorAction::StepOver, "Step &Over", "Shift+F8", "", -1},
    {TEditorAction::StopDebug, "Sto&p Debug", "Ctrl+F2", "Stop Debug", -1},
    {TEditorAction::Trace, "&Trace...", "", "", -1},
    {TEditorAction::Run, "&Run", "F9", "Run", -1},
    {TEditorAction::InsertBreakpoint, "&Insert Breakpoint", "", "", -1},
    {TEditorAction::RunFromTop, "R&un From Top", "", "", -1},
    {TEditorAction::Refocus, "Re&focus Windows", "", "", -1},
    {TEditorAction::ShowWatchList, "Show &Watch List", "", "", -1},
    {TEditorAction::WatchOnStep, "Open Watch &List on Debug", "", "", -1},
    {TEditorAction::LockWatch, "Loc&k Watch List Position", "", "", -1},
    {TEditorAction::CreateExe, "Create &Exe", "Ctrl+F9", "Create Exe", -1},
    {TEditorAction::ImportBitmap, "Impor&t Bitmap Data", "", "", -1},
    {TEditorAction::ViewSystemWindows, "View System &Windows", "", "", -1},
    {TEditorAction::CursorMonitor, "Cursor &Monitor", "", "", -1},
    {TEditorAction::DialogDesigner, "Dialog &Designer", "", "Dialog Designer", -1},
    {TEditorAction::ImageCapture, "&Image Capture Tool", "", "", -1},
    {TEditorAction::VariableExplorer, "&Variable Explorer", "Ctrl+Alt+V", "", -1},
    {TEditorAction::ShowBuilderPane, "Show Builder &Pane", "", "", -1},
    {TEditorAction::ShowQuickHelp, "Show &Quick Help", "", "", -1},
    {TEditorAction::BackupOnSave, "&Backup on Save", "", "", -1},
    {TEditorAction::Contents, "&Contents", "", "Contents", StandardPicture::Help},
    {TEditorAction::CommandReference, "Command &Reference", "", "Command Reference", StandardPicture::Help},
    {TEditorAction::ContextSensitive, "Context &Sensitive (F1)", "", "Context Sensitive", StandardPicture::Help},
    {TEditorAction::SupportForums, "Support &Forums...", "", "", -1},
    {TEditorAction::About, "&About", "", "", -1},
};
// This checks the number of rows, not their order. Id() turns the enumerator straight into an
// index of the action list, so two swapped rows would still compile, but each action would then
// carry the other's caption, shortcut and handler.
static_assert(std::size(kActionSpecs) == kEditorActionCount, "one spec per action");

TFormParams EditorFormParams(const TMacroEditorServices& services)
{
    // AdjustWindowRectEx moves the left and top edges below zero, so the outer size is right minus
    // left and bottom minus top, not right and bottom alone. The TRUE reserves a one-line menu
    // bar, which CreateControls attaches later.
    RECT frame{0, 0, kDesignClientWidth, kDesignClientHeight};
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
    TFormParams params;
    params.ClassName = kEditorFormClass;
    params.Caption = EditorText::InitialCaption;
    params.Width = frame.right - frame.left;
    params.Height = frame.bottom - frame.top;
    params.Owner = services.Dialog.Handle();
    return params;
}

// Placeholder bounds for controls whose real place is known only once LayOut runs.
RECT NoBounds() { return RECT{0, 0, 10, 10}; }

// Sets the child id afterwards, for the tool bar and the status bar, whose constructors are not
// given their EditorControl id.
void GiveId(HWND control, int id) { ::SetWindowLongPtrA(control, GWLP_ID, id); }

} // namespace

TEditorPanel::TEditorPanel(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, "STATIC", SS_SUNKEN, 0, bounds, id)
{
}

// Editor is declared ahead of services_ and dialog_, so it is built before them; its initializer
// may use the base's Handle() and the parameter, but not those members. The body's order matters
// too: actions before the controls built on them, and the controls before the debugger, the
// translation and the layout that work on them.
TfrmEditor::TfrmEditor(const TMacroEditorServices& services)
    : TForm(services.Application, EditorFormParams(services)), Editor(Handle(), EditorControl::Memo, NoBounds()),
      services_(services), dialog_(services.Dialog)
{
    // WS_EX_APPWINDOW gives the window its own taskbar button, which a window with an owner would
    // otherwise lack. Only the stand-alone editor asks for it.
    if (services_.EditorOnly) ApplyWindowStyles(Handle(), static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)),
                                                static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)) | WS_EX_APPWINDOW);
    AddActions();
    CreateControls();
    MakeDebugger();
    TranslateEditor(*this, *TabbedNotebook1, Editor);
    find_ = std::make_unique<TFindDialogs>(TFindDialogsContext{services_.Application, services_.DataFolder, Handle()}, Editor);
    LayOut();
    JoinClipboardListeners();
}

TfrmEditor::~TfrmEditor()
{
    // The body runs before the members and the base are destroyed, so the window handle and the
    // panel still exist while the outside links to them are cut. A hook_ of 0 means no hook was
    // added.
    LeaveClipboardListeners();
    if (hook_) Application().RemoveMessageHook(hook_);
    // The dialog's cursor monitor outlives the window: it shows in the window's panel no more.
    TCursorMonitor& monitor = dialog_.CursorMonitor();
    monitor.SetSecondPanel(nullptr);
    monitor.OnFollowChanged = nullptr;
}

void TfrmEditor::AddActions()
{
    // Maps an action to its code. The lambdas look at find_ and debugFront_ only when they run,
    // which is why AddActions may come before both are made. They capture this, so the action list
    // must not outlive the window.
    const auto handler = [this](TEditorAction action) -> std::function<void()> {
        switch (action) {
        case TEditorAction::New: return [this] { tbNewClick(); };
        case TEditorAction::Open: return [this] { actOpenExecute(); };
        case TEditorAction::Save: return [this] { spSaveClick(); };
        case TEditorAction::SaveAs: return [this] { SaveAs1Click(); };
        case TEditorAction::Print: return [this] { spPrintClick(); };
        case TEditorAction::Close: return [this] { CloseWindow(); };
        case TEditorAction::Undo: return [this] { Editor.Undo(); };
        case TEditorAction::Cut: return [this] { Cut2Click(); };
        case TEditorAction::Copy: return [this] { Copy2Click(); };
        case TEditorAction::Paste: return [this] { Paste2Click(); };
        case TEditorAction::SelectAll: return [this] { Editor.SelectAll(); };
        case TEditorAction::BlockIndent: return [this] { Editor.IndentSelection(); };
        case TEditorAction::BlockUnindent: return [this] { Editor.UnindentSelection(); };
        case TEditorAction::BlockComment: return [this] { BlockCommentClick(); };
        case TEditorAction::Font: return [this] { spFontClick(); };
        case TEditorAction::ShowAllChars: return [this] { allcharsClick(); };
        case TEditorAction::WordWrap: return [this] { WordWrapClick(); };
        case TEditorAction::RemoveTrailing: return [this] { RemoveTrailingClick(); };
        case TEditorAction::Find:
            return [this] {
                find_->ShowFind();
                Enable(TEditorAction::FindNext, true);
            };
        case TEditorAction::FindNext: return [this] { find_->FindNext(); };
        case TEditorAction::Replace: return [this] { find_->ShowReplace(); };
        // Step, Step Over and Run go through RunDebugAction because a close may be asked for while
        // the script runs; it is carried out after the action has returned. Stop Debug and Insert
        // Breakpoint call the debugger directly.
        case TEditorAction::Step: return [this] { RunDebugAction([this] { debugFront_->Step(); }); };
        case TEditorAction::StepOver: return [this] { RunDebugAction([this] { debugFront_->StepOver(); }); };
        case TEditorAction::StopDebug: return [this] { debugFront_->StopDebug(); };
        case TEditorAction::Trace: return [this] { mnuDebugTraceClick(); };
        case TEditorAction::Run: return [this] { RunDebugAction([this] { debugFront_->Run(); }); };
        case TEditorAction::InsertBreakpoint: return [this] { debugFront_->InsertBreakpoint(); };
        case TEditorAction::RunFromTop: return [this] { ToggleSetting(TEditorAction::RunFromTop, EditorSetting::RunFromTop); };
        // Refocus only flips its check mark, whereas Run From Top, Watch on Step and Lock Watch
        // also hand ToggleSetting the name of a setting.
        case TEditorAction::Refocus: return [this] { Check(TEditorAction::Refocus, !Checked(TEditorAction::Refocus)); };
        case TEditorAction::ShowWatchList: return [this] { mnuWatchClick(); };
        case TEditorAction::WatchOnStep: return [this] { ToggleSetting(TEditorAction::WatchOnStep, EditorSetting::WatchOnStep); };
        case TEditorAction::LockWatch: return [this] { ToggleSetting(TEditorAction::LockWatch, EditorSetting::WatchLock); };
        case TEditorAction::CursorMonitor: return [this] { dialog_.CursorMonitor().ToggleFollow(); };
        case TEditorAction::VariableExplorer: return [this] { actVarExExecute(); };
        case TEditorAction::DialogDesigner: return [this] { Action2Execute(); };
        case TEditorAction::ImageCapture: return [this] { TBXItem1Click(); };
        case TEditorAction::ImportBitmap: return [this] { TBXItem30Click(); };
        case TEditorAction::CreateExe: return [this] { CreateExeClick(); };
        case TEditorAction::ShowBuilderPane: return [this] { tbShowCommandsClick(); };
        case TEditorAction::ShowQuickHelp: return [this] { tbQuickHelpClick(); };
        case TEditorAction::ViewSystemWindows:
            return [this] {
                // The service is an optional callback; when the host left it empty, the command
                // does nothing. The two help topics below are guarded in the same way.
                if (services_.ViewSystemWindows) services_.ViewSystemWindows();
            };
        case TEditorAction::BackupOnSave: return [this] { actBackupClick(); };
        case TEditorAction::Contents:
            return [this] {
                if (services_.ShowHelp) services_.ShowHelp(10, {});
            };
        case TEditorAction::CommandReference:
            return [this] {
                if (services_.ShowHelp) services_.ShowHelp(30, {});
            };
        case TEditorAction::ContextSensitive: return [this] { ShowContextHelp(); };
        case TEditorAction::SupportForums: return [this] { SupportForumsClick(); };
        case TEditorAction::About: return [this] { AboutClick(); };
        default: return {};
        }
    };
    // Actions are added in table order, and their position becomes their id: Save is the third
    // row, so it is action 2 for Id(), Enable, Check and Execute.
    for (const TActionSpec& spec : kActionSpecs) {
        std::function<void()> run = handler(spec.Action);
        actions_.Add({.Caption = spec.Caption,
                      .Shortcut = spec.Shortcut,
                      .Hint = spec.Hint,
                      .ImageIndex = spec.Image,
                      .OnExecute = [run] {
                          // The handler's default case yields an empty function, and calling an
                          // empty std::function throws, so an action added to the table without a
                          // case simply does nothing.
                          if (run) run();
                      }});
    }
    // Nothing is selected at first, so Cut and Copy start disabled; CaretMoved switches them with
    // the selection.
    Enable(TEditorAction::Cut, false);
    Enable(TEditorAction::Copy, false);
    Enable(TEditorAction::StepOver, false);
    Enable(TEditorAction::StopDebug, false);
    Check(TEditorAction::RunFromTop, true);
    Check(TEditorAction::WatchOnStep, true);
    Check(TEditorAction::Refocus, true);
}

std::vector<TMenuBarItem> TfrmEditor::MenuItems()
{
    // A menu item carries only the action's id; its caption, shortcut and state belong to the
    // action list that the menu bar is built with.
    const auto item = [this](TEditorAction action) { return TMenuBarItem{.ActionId = Id(action)}; };
    const TMenuBarItem separator{.Separator = true};
    using A = TEditorAction;
    TMenuBarItem file{.Caption = "&File"};
    // New is offered only when the editor works on files of its own. Leaving it out of the menu
    // does not disable the action: its command id still reaches it through RunCommand.
    if (services_.EditorOnly) file.Items.push_back(item(A::New));
    for (const A action : {A::Open, A::Save, A::SaveAs}) file.Items.push_back(item(action));
    file.Items.insert(file.Items.end(), {separator, item(A::Print), separator, item(A::Close)});
    return {
        file,
        {.Caption = "&Edit",
         .Items = {item(A::Undo), separator, item(A::Cut), item(A::Copy), item(A::Paste), item(A::SelectAll), separator,
                   item(A::BlockIndent), item(A::BlockUnindent), item(A::BlockComment), separator, item(A::Font),
                   item(A::ShowAllChars), item(A::WordWrap), separator, item(A::RemoveTrailing)}},
        {.Caption = "&Search", .Items = {item(A::Find), item(A::FindNext), item(A::Replace)}},
        {.Caption = "&Debug",
         .Items = {item(A::Step), item(A::StepOver), item(A::StopDebug), item(A::Trace), item(A::Run), separator,
                   item(A::InsertBreakpoint), item(A::RunFromTop), item(A::Refocus), separator, item(A::ShowWatchList),
                   item(A::WatchOnStep), item(A::LockWatch)}},
        {.Caption = "&Tools",
         .Items = {item(A::CreateExe), separator, item(A::ImportBitmap), item(A::ViewSystemWindows),
                   item(A::CursorMonitor), item(A::DialogDesigner), item(A::ImageCapture), item(A::VariableExplorer),
                   separator, item(A::ShowBuilderPane), item(A::ShowQuickHelp), separator, item(A::BackupOnSave)}},
        {.Caption = "&Help",
         .Items = {item(A::Contents), item(A::CommandReference), item(A::ContextSensitive), separator,
                   item(A::SupportForums), separator, item(A::About)}},
    };
}

void TfrmEditor::CreateControls()
{
    const HWND parent = Handle();
    menuBar_ = std::make_unique<TMenuBar>(actions_, MenuItems());
    menuBar_->Attach(parent);

    using A = TEditorAction;
    const auto button = [this](A action) { return TToolButton{.ActionId = Id(action)}; };
    const TToolButton separator{.Separator = true};
    std::vector<TToolButton> buttons;
    if (services_.EditorOnly) buttons.push_back(button(A::New));
    for (const A action : {A::Open, A::Save, A::Print}) buttons.push_back(button(action));
    buttons.push_back(separator);
    for (const A action : {A::Undo, A::Cut, A::Copy, A::Paste, A::Font}) buttons.push_back(button(action));
    buttons.push_back(separator);
    for (const A action : {A::Find, A::FindNext, A::Replace}) buttons.push_back(button(action));
    buttons.push_back(separator);
    for (const A action : {A::Step, A::StopDebug, A::Run}) buttons.push_back(button(action));
    buttons.push_back(separator);
    for (const A action : {A::CreateExe, A::DialogDesigner}) buttons.push_back(button(action));
    buttons.push_back(separator);
    for (const A action : {A::Contents, A::CommandReference, A::ContextSensitive}) buttons.push_back(button(action));
    // The vector is moved into the tool bar on the next line, yet AddToolPictures still needs the
    // order of the buttons, so a copy is kept.
    const std::vector<TToolButton> shown = buttons;
    toolBar_ = std::make_unique<TToolBar>(parent, actions_, std::move(buttons), nullptr, kToolBarFirstId);
    AddToolPictures(shown);
    toolBar_->SetShowCaptions(false);
    ::SetWindowTextA(toolBar_->Handle(), EditorText::ToolbarCaption);
    GiveId(toolBar_->Handle(), EditorControl::ToolBar);

    TabbedNotebook1 = std::make_unique<TTabBook>(parent, EditorControl::Notebook, NoBounds());
    // The order of the three AddPage calls is relied on by LayOut, which sizes the palette on page
    // 0, the watch list on page 1 and the snippets on page 2.
    TTabPage& commands = TabbedNotebook1->AddPage(EditorText::PageCommandLocator);
    TTabPage& watch = TabbedNotebook1->AddPage(EditorText::PageWatchList);
    TTabPage& snippets = TabbedNotebook1->AddPage(EditorText::PageSnippets);
    TabbedNotebook1->SetActivePage(0);
    MakePalette(commands.Handle());
    lstWatch = std::make_unique<TListBox>(watch.Handle(), EditorControl::WatchList, NoBounds(), false);
    tvSnippets = std::make_unique<TSnippetsPane>(
        snippets.Handle(), EditorControl::Snippets, NoBounds(),
        TSnippetsPaneContext{services_.Application, services_.DataFolder, parent,
                             [this](const std::string& text) { InsertEditorLine(text); }});

    // The splitter starts at the remembered pane width. LayOut later positions it again, and a
    // drag by the user arrives through OnMoved.
    Splitter2 = std::make_unique<TSplitter>(TSplitterParams{.Parent = parent,
                                                            .Position = split_,
                                                            .Thickness = kSplitterThickness,
                                                            .MinLeft = kMinimumPane,
                                                            .MinRight = kMinimumMemo});
    Splitter2->OnMoved = [this](int width) { Splitter2Moved(width); };

    UseScriptColouring(Editor);
    Editor.AllowGutterDrag(kGutterMinimumWidth, kGutterMaximumWidth);
    // The memo's events are the window's only source for its own state: changes drive the modified
    // mark, caret moves drive Cut and Copy, and key and mouse events go to handlers of their own.
    Editor.OnChange = [this] { EditorChange(); };
    Editor.OnCaretMove = [this] { CaretMoved(); };
    Editor.OnKey = [this](UINT message, WPARAM key) { return EditorKey(message, key); };
    Editor.OnMouseUp = [this] { EditorMouseUp(); };
    Editor.OnContextMenu = [this](POINT screen) { popCCPPopup(screen); };

    MakeQuickHelp();
    MakeCursorMonitor();

    // Controls start hidden: they show once they are all made.
    for (TControlWindow* control : std::initializer_list<TControlWindow*>{TabbedNotebook1.get(), lstWatch.get(), &Editor,
                                                                          sbPosRel.get(), lblCursorpos.get()})
        control->SetVisible(true);

    StatusBar1 = std::make_unique<TStatusBar>(parent);
    // The first panel has a fixed width for the modified mark; the -1 lets the last one run to the
    // right edge.
    StatusBar1->SetPanels({EditorPanel::ModifiedWidth, -1});
    GiveId(StatusBar1->Handle(), EditorControl::StatusBar);
}

// The common controls' standard pictures, then the history list's for Step and the main window's for
// Run, Stop Debug, Create Exe and Dialog Designer, which the standard list lacks.
void TfrmEditor::AddToolPictures(const std::vector<TToolButton>& buttons)
{
    const HWND bar = toolBar_->Handle();
    ::SendMessageA(bar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    // The pictures are added to the list the tool bar itself uses. Without that list there is
    // nothing to append to, and the buttons keep the images of their action specs.
    const auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
    if (!list) return;
    // The count must be read before the history pictures are loaded, as they go behind those
    // already there: with 15 pictures in the list, the first history picture is number 15, and
    // HIST_FORWARD is counted from there.
    const int historyFirst = ::ImageList_GetImageCount(list);
    ::SendMessageA(bar, TB_LOADIMAGES, IDB_HIST_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    const TUniqueHandle<TImageListHandleTraits> drawn = CreateToolbarPictures();
    // Copies one drawn picture to the end of the tool bar's list and returns its new index, or -1
    // when the pictures, the icon or the append failed. The copy is needed because the drawn list
    // is freed when this method returns.
    const auto append = [&](int picture) {
        if (!drawn) return -1;
        // The icon is a temporary of its own and is destroyed on leaving the lambda; the image
        // list keeps its own copy of the picture.
        const TIconHandle icon(::ImageList_GetIcon(drawn.Get(), picture, ILD_TRANSPARENT));
        return icon ? ::ImageList_ReplaceIcon(list, -1, icon.Get()) : -1;
    };
    const std::pair<TEditorAction, int> pictures[] = {
        {TEditorAction::Step, historyFirst + HIST_FORWARD},
        {TEditorAction::Run, append(ToolbarPicture::RunNow)},
        {TEditorAction::StopDebug, append(ToolbarPicture::Stop)},
        {TEditorAction::CreateExe, append(ToolbarPicture::Compile)},
        {TEditorAction::DialogDesigner, append(ToolbarPicture::Properties)},
    };
    for (const auto& [action, picture] : pictures) {
        // A picture that could not be made leaves its button as it was instead of giving it an
        // invalid index.
        if (picture < 0) continue;
        // SetButtonImage wants the position on the bar, separators counted, not the action's id.
        // Step is at index 14 in the macro's tool bar and at 15 when New stands in front, so the
        // position is searched for.
        for (size_t index = 0; index < buttons.size(); ++index)
            if (buttons[index].ActionId == Id(action)) toolBar_->SetButtonImage(static_cast<int>(index), picture);
    }
}

void TfrmEditor::LayOut()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // A minimized window has an empty client area. Laying out for it would squeeze the splitter
    // and could overwrite the remembered pane width.
    if (client.right <= 0 || client.bottom <= 0) return;
    const int width = client.right;
    // The tool bar gives up the right end of its row to the cursor monitor: in a client 689 wide
    // it gets 0 to 555 and the strip gets 555 to 689. In a window narrower than the strip the tool
    // bar's width is 0, never negative.
    const int stripLeft = std::max(0, width - kCursorStripWidth);
    toolBar_->SetBounds(0, 0, stripLeft);
    // SetBounds is given a width but no height, so the height is asked for afterwards; everything
    // below hangs from this value.
    const int top = toolBar_->Height();
    LayOutCursorMonitor(stripLeft, width, top);
    StatusBar1->Resize();
    // Held at or below top, so that a very low window gives heights of 0 rather than negative
    // ones.
    const int bottom = std::max(top, static_cast<int>(client.bottom) - StatusBar1->Height());
    // A hidden pane leaves the splitter at the window's left edge, from where it can be dragged out.
    Splitter2->SetPosition(paneShown_ ? split_ : 0);
    Splitter2->Layout(top, bottom - top);
    // The position is read back because the splitter may have held it within its limits. While the
    // pane is hidden the position is 0, and storing that would lose the width to return to.
    if (paneShown_) split_ = Splitter2->Position();
    TabbedNotebook1->SetVisible(paneShown_);
    ::MoveWindow(TabbedNotebook1->Handle(), 0, top, paneShown_ ? split_ : 0, bottom - top, TRUE);
    // All pages are sized, not just the active one, so switching pages needs no new layout. The
    // notebook has to be moved first, since the pages are measured here; the lists keep at least
    // 10 by 10 even when the pane is 0 wide.
    for (int page = 0; page < TabbedNotebook1->PageCount(); ++page) {
        RECT inside{};
        ::GetClientRect(TabbedNotebook1->Page(page).Handle(), &inside);
        const RECT bounds{0, 0, std::max<LONG>(inside.right, 10), std::max<LONG>(inside.bottom, 10)};
        if (page == 0) tvCommands->SetBounds(bounds);
        if (page == 1) lstWatch->SetBounds(bounds);
        if (page == 2) tvSnippets->SetBounds(bounds);
    }
    // With a pane 200 wide and the splitter 4 thick, the memo starts at 204 and in a client of 689
    // is 485 wide. With the pane hidden it starts at 4.
    const int memoLeft = Splitter2->Position() + Splitter2->Thickness();
    const int memoWidth = std::max(0, width - memoLeft);
    const int helpHeight = quickHelpShown_ ? kQuickHelpHeight : 0;
    // The quick-help strip is taken from the memo's height. With top 30 and bottom 380 the memo is
    // 328 high, ending at 358, and the strip fills 358 to 380.
    const int memoHeight = std::max(0, bottom - top - helpHeight);
    ::MoveWindow(Editor.Handle(), memoLeft, top, memoWidth, memoHeight, TRUE);
    if (helpHeight) Panel2->SetBounds({memoLeft, top + memoHeight, memoLeft + memoWidth, top + memoHeight + helpHeight});
}

bool TfrmEditor::RunCommand(WORD id)
{
    // Command ids map straight to action indexes: kEditorActionCommand + 2 executes action 2,
    // Save. An id in this range counts as handled whatever the action did; other ids are offered
    // to the menu bar, then to the tool bar.
    if (id >= kEditorActionCommand && id < kEditorActionCommand + kEditorActionCount) {
        // A command from outside may come before the clipboard's change notice: Paste sees it as it is.
        if (id == EditorCommandId(TEditorAction::Paste)) ClipboardChanged();
        actions_.Execute(id - kEditorActionCommand);
        return true;
    }
    return menuBar_->HandleCommand(id) || toolBar_->HandleCommand(id);
}

// Shortcuts of the actions, the clipboard's Ctrl+Insert, Shift+Insert and Shift+Delete, and F8 with
// Ctrl or Alt, while the window is the active one.
bool TfrmEditor::PreviewKey(const MSG& message)
{
    // With Alt held, Windows sends WM_SYSKEYDOWN instead of WM_KEYDOWN, so Alt+F8 would be missed
    // without the second test.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    // Only keys meant for this window or a control inside it count. IsChild is false for the
    // window itself, hence the separate comparison; keys typed in another top-level window pass
    // by.
    if (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd)) return false;
    // GetKeyState is negative while the key is down, and it gives the state that belongs to the
    // message being handled, not that of the keyboard right now.
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    // Exactly one of Ctrl and Shift must be down for Insert, so Ctrl+Shift+Insert chooses nothing
    // and goes on to the tests below.
    std::optional<TEditorAction> clipboard;
    if (message.wParam == VK_INSERT && control && !shift) clipboard = TEditorAction::Copy;
    if (message.wParam == VK_INSERT && shift && !control) clipboard = TEditorAction::Paste;
    if (message.wParam == VK_DELETE && shift && !control) clipboard = TEditorAction::Cut;
    if (clipboard) {
        actions_.Execute(Id(*clipboard));
        return true;
    }
    // F1 has no shortcut in the action table, so it is caught here. With Ctrl or Shift it is left
    // to the shortcut search.
    if (message.wParam == VK_F1 && !control && !shift) {
        ShowContextHelp();
        return true;
    }
    // F8 steps with Ctrl or Alt held too (Shift+F8 alone is Step Over).
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    // Step's own shortcut is plain F8, which the shortcut search would not match with a modifier.
    // Ctrl+Shift+F8 ends here as well and steps into, not over.
    if (message.wParam == VK_F8 && (control || alt)) {
        actions_.Execute(Id(TEditorAction::Step));
        return true;
    }
    return IsShortCut(actions_, message);
}

void TfrmEditor::EditorChange()
{
    // Changes count only while tracking_ is on and the memo really is modified, so text put in by
    // the window itself does not mark the script as unsaved.
    if (!tracking_ || !Editor.Modified()) return;
    saved_ = false;
    StatusBar1->SetText(EditorPanel::Modified, Tr(EditorText::Modified));
    Enable(TEditorAction::Undo, true);
}

void TfrmEditor::CaretMoved()
{
    // Runs on caret moves but leaves insertionLine_ alone; that is taken only in
    // TakeInsertionLine.
    const bool selected = Editor.SelectionLength() > 0;
    Enable(TEditorAction::Cut, selected);
    Enable(TEditorAction::Copy, selected);
}

void TfrmEditor::TakeInsertionLine()
{
    const TMemoPlace caret = Editor.Caret();
    // The line is remembered rather than read from the memo at insert time, so the palette and the
    // snippets insert where the user last released a key or the mouse.
    insertionLine_ = caret.Line;
    StatusBar1->SetText(EditorPanel::Caret, CaretPanelText({caret.Line, caret.Column}));
}

void TfrmEditor::CaretReleased()
{
    // The line is taken first, so that the Step Over update comes after the window knows the new
    // place.
    TakeInsertionLine();
    debugFront_->UpdateStepOver();
}

void TfrmEditor::InsertEditorLine(const std::string& text)
{
    std::string line = text;
    // The text must end its own line, or it would run into the line it is put in front of: "Beep"
    // becomes "Beep" plus a line break, while text that already ends in one is unchanged. An empty
    // text inserts a blank line.
    if (!line.ends_with("\r\n") && !line.ends_with('\n')) line += "\r\n";
    // Lines may have been deleted since the insertion line was taken: a remembered 12 in a memo of
    // 5 lines becomes 4. The inner max keeps the upper bound at 0 for an empty memo, as std::clamp
    // needs a low bound not above the high one.
    const int32_t at = std::clamp(insertionLine_, 0, std::max(0, Editor.LineCount() - 1));
    Editor.SetCaret({at, 0});
    // An empty selection at the start of the line makes ReplaceSelection a pure insertion: the old
    // line moves down and nothing is overwritten.
    Editor.Select(Editor.CaretIndex(), 0);
    Editor.ReplaceSelection(line);
    ::SetFocus(Editor.Handle());
    // As a key release without a key.
    CaretReleased();
    // The 0 says that no key was pressed; the call follows CaretReleased because the help is
    // worked out for the insertion line taken there.
    RefreshQuickHelp(0);
}

LRESULT TfrmEditor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The controls' notifications, drawing and colours go back to them first.
    if (ReflectToControl(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_SIZE:
        // The case breaks rather than returns, so the base form sees the size change too.
        RunGuarded("editor layout", [&] { LayOut(); });
        break;
    case WM_COMMAND: {
        bool handled = false;
        // The low word of wParam is the command id; the notification code in the high word is not
        // looked at. An id that nothing takes leaves handled false and goes on to the base form.
        RunGuarded("editor command", [&] { handled = RunCommand(LOWORD(wParam)); });
        if (handled) return 0;
        break;
    }
    case WM_CLOSE:
        RunGuarded("editor close", [&] { CloseWindow(); });
        // The message ends here even when the close was refused. Passed on to the default
        // handling, WM_CLOSE would destroy the window regardless of the close query.
        return 0;
    case WM_CLIPBOARDUPDATE:
        RunGuarded("editor clipboard", [&] { ClipboardChanged(); });
        return 0;
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

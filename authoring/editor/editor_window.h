// TfrmEditor: the script editor window: its actions, menus, tool bar, notebook, memo and status bar, its two modes (the properties dialog's macro, a file of its own), and the steps of its lifecycle (the files editor_*.cpp each hold one part).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "authoring/debugger/debug_front.h"
#include "authoring/editor/editor_ids.h"
#include "authoring/editor/editor_rules.h"
#include "authoring/find/find_dialogs.h"
#include "authoring/snippets/snippets_pane.h"
#include "authoring/var_explorer/var_explorer_form.h"
#include "manager/dialogs/dialog_buttons.h"
#include "manager/properties/macro_debugger.h"
#include "manager/properties/macro_editor_link.h"
#include "manager/script_pane/command_locator.h"
#include "manager/script_pane/quick_help_strip.h"
#include "ui/actions.h"
#include "ui/bitmap_button.h"
#include "ui/control_window.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/mark_scope.h"
#include "ui/menu_bar.h"
#include "ui/message_dialog.h"
#include "ui/popup_menu.h"
#include "ui/script_memo.h"
#include "ui/splitter.h"
#include "ui/status_bar.h"
#include "ui/tab_book.h"
#include "ui/timer.h"
#include "ui/tool_bar.h"

// A plain sunken child panel (the cursor monitor's position).
class TEditorPanel : public TControlWindow {
public:
    TEditorPanel(HWND parent, int id, const RECT& bounds);
    ~TEditorPanel() override { DestroyControl(); }
};

class TDialogDesigner;
struct TEditorDialogBlock;

class TfrmEditor final : public TForm {
public:
    explicit TfrmEditor(const TMacroEditorServices& services);
    ~TfrmEditor() override;

    // ---- The ways the window is opened (editor_lifecycle.cpp).
    void OpenForMacro();
    void OpenAlone(const std::string& path);
    void FocusVisible();
    // The close box: the close query, then the close step; true when the window closed.
    bool CloseWindow();

    std::string Text() const { return Editor.Text(); }
    // The window as the properties dialog's debugger works it.
    TDebugEditorView& DebugView();
    // The palette's and the snippets' insert: the text as a new line at the insertion line.
    void InsertEditorLine(const std::string& text);

    // The memo "Editor".
    TScriptMemo Editor;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- Controls, actions and layout (editor_window.cpp).
    void AddActions();
    std::vector<TMenuBarItem> MenuItems();
    void CreateControls();
    void AddToolPictures(const std::vector<TToolButton>& buttons);
    void LayOut();
    int Id(TEditorAction action) const { return static_cast<int>(action); }
    void Enable(TEditorAction action, bool enabled) { actions_.SetEnabled(Id(action), enabled); }
    void Check(TEditorAction action, bool checked) { actions_.SetChecked(Id(action), checked); }
    bool Checked(TEditorAction action) const { return actions_.Checked(Id(action)); }
    bool RunCommand(WORD id);
    bool PreviewKey(const MSG& message);
    void EditorChange();
    void CaretMoved();
    void TakeInsertionLine();
    // A key or mouse release: the insertion line taken, and Step Over updated for it.
    void CaretReleased();
    bool EditorKey(UINT message, WPARAM key);
    void EditorMouseUp();

    // ---- Lifecycle (editor_lifecycle.cpp).
    void FormShow();
    void ApplyWindowSettings();
    void PlaceWindow();
    void ApplyMenuSettings();
    bool FormCloseQuery();
    void FormClose();
    void WriteWindowSettings();
    void EndShowing();
    POINT BoxPoint(int leftOffset, int topOffset) const;
    int Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons, std::optional<POINT> at);
    void ShowStatus(bool modified);
    void SetFileCaption(const std::string& path);

    // ---- The debugger (editor_debug.cpp).
    class TDebugView;
    class TFrontWindow;
    void MakeDebugger();
    // A debug run of this editor (or the dialog's Run button's) goes on.
    bool Debugging() const;
    // A debugger action (Step, Step Over, Run, a trace's step), then the close refused while its run
    // was finishing.
    void RunDebugAction(const std::function<void()>& action);
    // The debugger's state as the window shows at first: the watch list empty, the dialog's cells reset.
    void ResetDebugState();
    void BeginDebugging();
    void EndDebugging(bool wordWrap);
    void ResumeWordWrap(bool wordWrap);
    void EnableFileActions(bool enabled);
    void EnableInsertions(bool enabled);
    std::string GetDebugFile() const;
    bool OtherModalFormActive() const;
    void InsertLineBelowCaret(std::string_view text);
    void mnuDebugTraceClick();
    void mnuWatchClick();
    void ToggleSetting(TEditorAction action, const char* setting);
    void EditorGutterClick(int32_t line);
    void MakeWatchMenu();
    void lstWatchMouseDown(POINT client);
    void popWatchPopup(POINT screen);
    void popWatchCopyValueClick();
    void popWatchCopyAllClick();
    void popWatchSortClick();
    // The memo changed by the debugger, not by the user: the saved state, the memo's modified mark and
    // status panel 0 as they were, and the memo writable for the change; without `undoable`, the change
    // is no undo step (the include splices, which the end of the run puts back whole).
    void ChangeUntracked(const std::function<void()>& change, bool undoable);

    // ---- Files and saving (editor_files.cpp).
    void spSaveClick();
    void SaveMacro();
    void SaveFile();
    void SaveAs1Click();
    void actOpenExecute();
    void LoadStartFile(const std::string& path);
    void tbNewClick();
    // Create Exe: the memo's text and one line break compiled, %SCRIPT_DIR% standing for the folder of
    // the file or the macro edited.
    void CreateExeClick();
    bool BackupsOn() const;
    bool WriteTextTo(const std::string& path);
    // The memo takes the file's bytes without counting as a change; false when it could not be read.
    bool LoadUntracked(const std::string& path);
    // The text counts as saved: no unsaved change, the memo unmodified, panel 0 empty.
    void MarkSaved();

    // ---- The palette, the favourites and the builder pane (editor_palette.cpp).
    void MakePalette(HWND page);
    // The palette's rows: the categories, then Favorites with the favourites; the categories open now
    // stay open, and `select` is selected and made current.
    void ShowPalette(std::optional<size_t> select);
    bool IsFavorite(size_t item) const;
    std::string FavoritesPath() const;
    void LoadFavorites();
    void tvCommandsDblClick(const std::string& command);
    void popLocatorPopup(POINT screen);
    void popLocInsClick();
    void popLocFavClick();
    void popLocDelClick();
    void popLocHelpClick();
    // The favorites file's new text written whole (a failure reported, the old file kept); true when written.
    bool WriteFavorites(const std::string& text);
    void tbShowCommandsClick();
    void Splitter2Moved(int width);
    void ShowBuilderPane(bool shown);

    // ---- The quick help, the variable explorer and the cursor monitor (editor_quick_help.cpp).
    void MakeQuickHelp();
    const TCommandDefinitions& Definitions() const;
    // UpdateQuickHelp for the insertion line after `key` (0: none).
    void RefreshQuickHelp(uint32_t key);
    void lstFuncsKey(uint32_t key);
    void TBXButton1Click();
    void tbQuickHelpClick();
    void ShowQuickHelp(bool shown);
    // The settings ShowBuilderPane and ShowQuickHelp applied (on show).
    void ApplyPaneSettings();
    // Help on a command's topic through the help keyword; Enter goes to the help window once it is there.
    void ShowCommandHelp(const std::string& topic);
    void actVarExExecute();
    void MakeCursorMonitor();
    // The tool strip "Cursor Monitor" right of the tool bar, from `left` to `right`, `height` high.
    static constexpr int kCursorStripWidth = 134;
    void LayOutCursorMonitor(int left, int right, int height);
    void sbPosRelClick();

    // ---- Editing, clipboard and tools (editor_edit.cpp).
    void Cut2Click();
    void Copy2Click();
    void Paste2Click();
    void spFontClick();
    void allcharsClick();
    void WordWrapClick();
    void SwitchWordWrapOff();
    void actBackupClick();
    void RemoveTrailingClick();
    void BlockCommentClick();
    void spPrintClick();
    void ShowContextHelp();
    void AboutClick();
    void SupportForumsClick();

    // ---- The dialog blocks, the designer, Paste with the clipboard, capture and bitmaps (editor_dialog_blocks.cpp).
    void popCCPPopup(POINT screen);
    void AddDialogBlockItems(const TEditorDialogBlock& block);
    void mnuCodeEditClick();
    void Action2Execute();
    void EditDialogBlockClick(size_t firstLine);
    void UpdateDialogFromClipboardClick(size_t firstLine);
    bool PutBlockOnClipboard(const std::string& text);
    void ShowDesigner();
    // The window listens to the clipboard's changes from creation to destruction.
    void JoinClipboardListeners();
    void LeaveClipboardListeners();
    // Paste enabled exactly when the clipboard offers text.
    void ClipboardChanged();
    void TBXItem1Click();
    void TBXItem30Click();

    TMacroEditorServices services_;
    TMacroEditorHost& dialog_;
    TActionList actions_;
    std::unique_ptr<TMenuBar> menuBar_;
    std::unique_ptr<TToolBar> toolBar_;
    std::unique_ptr<TStatusBar> StatusBar1;
    std::unique_ptr<TTabBook> TabbedNotebook1;
    std::unique_ptr<TCommandLocator> tvCommands;
    TPopupMenu popLocator;
    // The favourites as the palette shows them (sorted), and the palette's row of "Favorites".
    std::vector<std::string> favorites_;
    size_t favoritesRoot_ = 0;
    std::unique_ptr<TListBox> lstWatch;
    std::unique_ptr<TSnippetsPane> tvSnippets;
    std::unique_ptr<TSplitter> Splitter2;
    std::unique_ptr<TQuickHelpStrip> Panel2;
    std::unique_ptr<TFunctionList> lstFuncs;
    // The tool strip "Cursor Monitor": the options button and the position, which the dialog's cursor
    // monitor fills while the window exists.
    std::unique_ptr<TBitmapButton> sbPosRel;
    std::unique_ptr<TEditorPanel> lblCursorpos;
    std::unique_ptr<TfrmVarEx> varEx_;
    std::unique_ptr<TFindDialogs> find_;
    // Looks for the help window after Context Sensitive help, for a while.
    std::unique_ptr<TTimer> helpWait_;
    int hook_ = 0;
    // The debugger: the window as the dialog's debugger and as the actions see it, the actions, the
    // trace timer and the watch list's menu.
    std::unique_ptr<TDebugView> debugView_;
    std::unique_ptr<TFrontWindow> frontWindow_;
    std::unique_ptr<TEditorDebugFront> debugFront_;
    std::unique_ptr<TTimer> tmrTrace;
    TPopupMenu popWatch;
    // The memo's context menu, and the designer's windows once opened (freed when the window closes).
    TPopupMenu popCCP;
    std::unique_ptr<TDialogDesigner> designer_;
    bool listeningToClipboard_ = false;

    // The window's state.
    std::string fileName_;
    bool saved_ = true;
    bool fileMode_ = false;
    bool macroMark_ = false;
    bool tracking_ = false;
    bool savedToFile_ = false;
    int32_t insertionLine_ = 0;
    bool aboutShowing_ = false;
    bool closing_ = false;
    bool closeAfterRun_ = false;
    // The builder pane's width (kept while the pane is hidden; 0 once it was dragged away) and whether
    // the pane and the quick-help strip show.
    int split_ = kBuilderPaneWidth;
    bool paneShown_ = true;
    bool quickHelpShown_ = true;
};

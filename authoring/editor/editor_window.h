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
#include "authoring/find/find_dialogs.h"
#include "authoring/snippets/snippets_pane.h"
#include "manager/dialogs/dialog_buttons.h"
#include "manager/properties/macro_debugger.h"
#include "manager/properties/macro_editor_link.h"
#include "ui/actions.h"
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

// A plain child panel (the quick-help strip, the palette's page until it is filled).
class TEditorPanel : public TControlWindow {
public:
    TEditorPanel(HWND parent, int id, const RECT& bounds);
    ~TEditorPanel() override { DestroyControl(); }
};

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
    // The debugger's state as the window shows at first: the watch list empty, the dialog's cells reset.
    void ResetDebugState();
    void BeginDebugging();
    void EndDebugging(bool wordWrap);
    void ResumeWordWrap(bool wordWrap);
    void EnableFileActions(bool enabled);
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
    bool BackupsOn() const;
    bool WriteTextTo(const std::string& path);
    // The memo takes the file's bytes without counting as a change; false when it could not be read.
    bool LoadUntracked(const std::string& path);
    // The text counts as saved: no unsaved change, the memo unmodified, panel 0 empty.
    void MarkSaved();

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

    TMacroEditorServices services_;
    TMacroEditorHost& dialog_;
    TActionList actions_;
    std::unique_ptr<TMenuBar> menuBar_;
    std::unique_ptr<TToolBar> toolBar_;
    std::unique_ptr<TStatusBar> StatusBar1;
    std::unique_ptr<TTabBook> TabbedNotebook1;
    std::unique_ptr<TEditorPanel> tvCommands;
    std::unique_ptr<TListBox> lstWatch;
    std::unique_ptr<TSnippetsPane> tvSnippets;
    std::unique_ptr<TSplitter> Splitter2;
    std::unique_ptr<TEditorPanel> Panel2;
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
    int split_ = 249;
};

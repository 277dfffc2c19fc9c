// The script editor window's names others rely on: its actions in order, their command ids, its control ids, its status panels and the texts it shows (no Windows header).
#pragma once

#include <cstddef>
#include <cstdint>

// The editor's actions, in the order its action list holds them.
enum class TEditorAction {
    // File.
    New, Open, Save, SaveAs, Print, Close,
    // Edit.
    Undo, Cut, Copy, Paste, SelectAll, BlockIndent, BlockUnindent, BlockComment, Font, ShowAllChars, WordWrap,
    RemoveTrailing,
    // Search.
    Find, FindNext, Replace,
    // Debug.
    Step, StepOver, StopDebug, Trace, Run, InsertBreakpoint, RunFromTop, Refocus, ShowWatchList, WatchOnStep,
    LockWatch,
    // Tools.
    CreateExe, ImportBitmap, ViewSystemWindows, CursorMonitor, DialogDesigner, ImageCapture, VariableExplorer,
    ShowBuilderPane, ShowQuickHelp, BackupOnSave,
    // Help.
    Contents, CommandReference, ContextSensitive, SupportForums, About,
    Count
};
inline constexpr size_t kEditorActionCount = static_cast<size_t>(TEditorAction::Count);

// A WM_COMMAND (lParam 0) with the id kEditorActionCommand + the action's index runs the action as its
// menu item does (the test kit drives the window of another process this way).
inline constexpr uint16_t kEditorActionCommand = 0x4000;
constexpr uint16_t EditorCommandId(TEditorAction action)
{
    return static_cast<uint16_t>(kEditorActionCommand + static_cast<uint16_t>(action));
}

// Control ids of the window's children.
namespace EditorControl {
inline constexpr int Memo = 0x3101;             // the memo "Editor"
inline constexpr int Notebook = 0x3102;         // the left notebook "TabbedNotebook1"
inline constexpr int CommandLocator = 0x3103;   // the palette "tvCommands"
inline constexpr int WatchList = 0x3104;        // "lstWatch"
inline constexpr int Snippets = 0x3105;         // "tvSnippets"
inline constexpr int QuickHelp = 0x3106;        // the quick-help strip "rchQH" of "Panel2"
inline constexpr int StatusBar = 0x3107;        // "StatusBar1"
inline constexpr int ToolBar = 0x3108;          // "Editor Toolbar"
inline constexpr int QuickHelpButton = 0x3109;  // the strip's help button "TBXButton1"
inline constexpr int FunctionList = 0x310A;     // "lstFuncs"
inline constexpr int CursorPosition = 0x310B;   // the cursor monitor's panel "lblCursorpos"
inline constexpr int CursorOptions = 0x310C;    // its options button "sbPosRel"
} // namespace EditorControl

// The status bar's panels.
namespace EditorPanel {
inline constexpr int Modified = 0;  // "Modified" or empty
inline constexpr int Caret = 1;     // "line,column": the line from 1, the column from 0
inline constexpr int ModifiedWidth = 75;
} // namespace EditorPanel

// The texts the window shows.
namespace EditorText {
inline constexpr char Caption[] = "Editor";
inline constexpr char CaptionSeparator[] = " - ";
inline constexpr char InitialCaption[] = "-";
inline constexpr char ToolbarCaption[] = "Editor Toolbar";
inline constexpr char MenuBarCaption[] = "Tavrix Editor";
inline constexpr char Modified[] = "Modified";
inline constexpr char BoxTitle[] = "Tavrix";
inline constexpr char PageCommandLocator[] = "Command Locator";
inline constexpr char PageWatchList[] = "Watch List";
inline constexpr char PageSnippets[] = "Code Snippets";
// The tool strip of the cursor monitor, named by its options button's hint.
inline constexpr char CursorMonitor[] = "Cursor Monitor";

// The palette's popup menu "popLocator", in menu order (a separator before Delete).
inline constexpr char popLocIns[] = "&Insert Command";
inline constexpr char popLocFav[] = "Add to &Favorites";
inline constexpr char popLocHelp[] = "Command &Help";
inline constexpr char popLocDel[] = "&Delete";
// The palette's command that opens the dialog designer instead of the code builder.
inline constexpr char DialogCommand[] = "Dialog";

// The questions.
inline constexpr char LoseChanges[] = "Changes have been made.  Continue and lose changes?";
inline constexpr char SaveChanges[] = "Do you want to save your changes?";

// The reminder after a save beside the visible properties dialog.
inline constexpr char ReminderOpened[] = "Because you have opened the Advanced Editor from Macro Properties";
inline constexpr char ReminderSavedBack[] = "your changes will be saved back to the Macro Properties editor.";
inline constexpr char ReminderClickOk[] = "Remember to click \"OK\" when closing the Macro Properties dialog";
inline constexpr char ReminderWithBackup[] = "to save all changes. A backup has also been saved to";
inline constexpr char ReminderPlain[] = "to save all changes.";
inline constexpr char DontShowAgain[] = "Don't show this dialog again";

// A failed write of the hidden dialog's script.
inline constexpr char SaveFailed[] = "Unable to save macro - it may be in use. ";
inline constexpr char SaveFailedHint[] = "Pressing Shift-Esc will stop all running macros.";

// The file dialogs' filter entries, name and pattern.
inline constexpr char ScriptFiles[] = "Script Files";
inline constexpr char TextFiles[] = "Text Files";
inline constexpr char RichTextFiles[] = "Rich Text Files";
inline constexpr char KolvexFiles[] = "Kolvex Files";
inline constexpr char MacroFiles[] = "Macro Files";
inline constexpr char AllFiles[] = "All Files";
inline constexpr char BitmapFiles[] = "Bitmap Files";

// The memo's context menu: its item for the caret line in the code builder (the dialog block's items
// name their dialog).
inline constexpr char EditInCodeBuilder[] = "&Edit in Code Builder";
// Update From ClipBoard when the clipboard changed after the menu opened.
inline constexpr char DialogNotOnClipboard[] = "The clipboard no longer holds this dialog.";
// The dialog block could not be put on the clipboard for the designer.
inline constexpr char ClipboardBusy[] = "The dialog could not be put on the clipboard.";
} // namespace EditorText

// The settings the window reads and writes.
namespace EditorSetting {
inline constexpr char FontName[] = "Font.Name";
inline constexpr char FontSize[] = "Font.Size";
inline constexpr char Width[] = "EditorWidth";
inline constexpr char Height[] = "EditorHeight";
inline constexpr char Split[] = "EditorSplit";
inline constexpr char Maximised[] = "EditorMax";
inline constexpr char ShowAllChars[] = "ShowAllChars";
inline constexpr char WordWrap[] = "WordWrap";
inline constexpr char BackupOnSave[] = "BackupOnSave";
inline constexpr char ShowBuilderPane[] = "ShowBuilderPane";
inline constexpr char ShowQuickHelp[] = "ShowQuickHelp";
inline constexpr char RunFromTop[] = "RunFromTop";
inline constexpr char WatchOnStep[] = "WatchOnStep";
inline constexpr char WatchLock[] = "WatchLock";
inline constexpr char SaveReminder[] = "EditorSaveReminder";
} // namespace EditorSetting

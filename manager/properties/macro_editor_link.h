// The link between the macro properties dialog and the script editor window: what the editor sees of the dialog, what the dialog sees of the editor, and the factory the program hands the dialog.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "manager/properties/macro_debugger.h"

class TApplication;
class TCodeBuilder;
class TCommandDefinitions;
class TCursorMonitor;
class TSettingsStore;

// The dialog as the editor window sees it. The dialog outlives every editor window it made.
class TMacroEditorHost {
public:
    virtual ~TMacroEditorHost() = default;

    // The dialog's window (the editor's owner when opened from it) and whether it shows.
    virtual HWND Handle() const = 0;
    virtual bool Visible() const = 0;
    // The name in the dialog's name box, as typed.
    virtual std::string MacroName() const = 0;
    // The dialog's script memo, whole.
    virtual std::string ScriptText() const = 0;
    // The dialog's memo takes the editor's text and the dialog's modified mark is set.
    virtual void TakeScriptText(std::string_view text) = 0;

    // The path <group folder>\<name><extension> of the dialog's macro (".scp" the script, ".edt" the
    // editor's backup copy); none while the name is empty or is no name a file may have (so no backup
    // and no write goes anywhere else).
    virtual std::optional<std::string> MacroFile(std::string_view extension) const = 0;
    // Writes `text` whole to `path` in the macro's stored form: enciphered, as the OK step does it, while
    // the dialog's encryption box is checked. False (nothing replaced) when it could not be written.
    virtual bool WriteMacroFile(const std::string& path, std::string_view text) = 0;

    // The editor-open mark; setting it disables the dialog's Advanced Editor and Import buttons,
    // clearing it enables them again.
    virtual void SetEditorOpen(bool open) = 0;
    // The saved mark: the latest OK step ran to its end (the editor also sets it when it closes beside
    // the visible dialog).
    virtual bool Saved() const = 0;
    virtual void SetSaved() = 0;
    // The dialog's OK step, run when the editor closes over the hidden dialog.
    virtual void RunOkStep() = 0;

    // The debugger the dialog holds: its cells, its notifications and its runs.
    virtual TMacroDebugger& Debugger() = 0;
    // The folder of the dialog's group: its "Path" in "groups.ini", or the data folder when the group has
    // none or no group is chosen.
    virtual std::string GroupFolder() const = 0;
    // Writes the debug copy of `text` to `path`: plain, or enciphered as the macro's script while the
    // dialog's encryption box is checked. The encryption mode to run the copy with ("0" plain), or none
    // when it was not written (an enciphered macro without a password is not written at all).
    virtual std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) = 0;

    // The command definitions the dialog read when it was made (empty when "comdef.ini" was missing): the
    // palette's hints, the quick help, the function list and the variable explorer read them.
    virtual const TCommandDefinitions& CommandDefinitions() const = 0;
    // The dialog's code builder (DoCodeBuilder), for the editor's palette and its line editing.
    virtual TCodeBuilder& CodeBuilder() = 0;
    // The dialog's cursor monitor: the editor's Cursor Monitor action is its Follow Cursor, and the
    // editor's position panel shows its text while the editor exists.
    virtual TCursorMonitor& CursorMonitor() = 0;
};

// The editor window as the dialog sees it; the dialog owns it (at most one at a time).
class TMacroScriptEditor {
public:
    virtual ~TMacroScriptEditor() = default;

    // The Advanced Editor step: the window edits the dialog's macro (macro mode, change tracking on),
    // restored when minimised; beside the visible dialog it shows and returns, over the hidden dialog it
    // shows modally and returns once it closed.
    virtual void OpenForMacro() = 0;
    // The editor-only start: the window in file mode on `path` (none: an empty text), shown as the
    // program's main window; closing it ends the program.
    virtual void OpenAlone(const std::string& path) = 0;

    virtual HWND Handle() const = 0;
    virtual bool Visible() const = 0;
    // Brings the window to the front with the focus, restored when minimised.
    virtual void FocusVisible() = 0;
    // The editor's text, whole (the OK step's memo takes it).
    virtual std::string Text() const = 0;
    // Closes the window as its close box does (the close query may keep it open); true when it closed.
    virtual bool Close() = 0;
    // The window as the debugger's notifications work it.
    virtual TDebugEditorView& DebugView() = 0;
};

// What the program gives every editor window besides the dialog.
struct TMacroEditorServices {
    TApplication& Application;
    TSettingsStore& Settings;
    TMacroEditorHost& Dialog;
    // The data folder: the snippets, the favourites and the find history live there.
    std::string DataFolder;
    // The main window: the owner on the main window's Edit Script, and what the editor centres on
    // while the dialog is hidden.
    std::function<HWND()> MainWindow;
    // The main window's scheduler timer on (the editor turns it on as it shows, unless editor-only).
    std::function<void(bool running)> SetSchedulerRunning;
    // Help for a help context (0: the topic of `keyword`); unset: no help.
    std::function<void(int helpContext, const std::string& keyword)> ShowHelp;
    std::function<void()> ShowAbout;
    std::function<void()> ViewSystemWindows;
    // Create Exe of a script's text (the editor's): the compiler's boxes and options dialog owned by
    // `owner`, %SCRIPT_DIR% standing for `scriptFolder`; unset: no compiler.
    std::function<void(HWND owner, std::string_view text, const std::string& scriptFolder)> CreateExe;
    // The image capture tool, shown modally over `owner`; unset: the editor offers no capture.
    std::function<void(HWND owner)> OpenCaptureTool;
    // The temporary folder (the debug copy's fall-back).
    std::string TempFolder;
    // The process was started as the editor alone.
    bool EditorOnly = false;
};

using TMacroScriptEditorFactory = std::function<std::unique_ptr<TMacroScriptEditor>(const TMacroEditorServices& services)>;

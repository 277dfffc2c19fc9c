// TMacroActions: the main window's actions on its selected macros: delete and remove from group, rename, the schedule switch, the desktop shortcut, the log viewer, the external editor, the edit step's hand-over and the web pages.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/folder_paths.h"
#include "manager/library/macro_field_check.h"
#include "manager/main_window/macro_action_services.h"
#include "manager/main_window/script_compiler.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "manager/runs/run_dispatch.h"
#include "manager/library/secret_text.h"

// One row of the macro list: its caption and the text of its Group column.
struct TListedMacro {
    std::string Name;
    std::string GroupCell;
};

// A script's lines, each wiped when it goes (an enciphered script's plain text never lingers).
using TSecretScriptLines = std::vector<TSecretText>;

// Where an edit of a macro goes: its properties dialog, or the script editor.
enum class TEditTarget { Properties, Editor };

// What the edit surface opens with.
struct TMacroEditOpening {
    TSchedFields Record;
    std::string GroupFolder;
    TSecretScriptLines Lines;
    // The password its password file keeps, for an enciphered macro; empty for a plain one.
    TSecretText Password;
    TEditTarget Target = TEditTarget::Properties;
};

// The macro properties dialog and script editor, which take a macro over once it is read.
class TMacroEditSurface {
public:
    virtual ~TMacroEditSurface() = default;
    virtual bool Visible() const = 0;
    // Brings the surface that shows to the front, with the focus.
    virtual void FocusVisible() = 0;
    virtual void Open(const TMacroEditOpening& opening) = 0;
};

// The web pages the Help menu and the About box open.
enum class TWebPage { CheckForUpdate, SupportForums, AboutLink };

// Texts the actions show, for the window's tests and the test kit.
namespace MacroActionTexts {
inline constexpr char kConfirmDelete[] = "Are you sure you want to delete the selected macro(s)?";
inline constexpr char kEmptyName[] = "A macro name cannot be empty.";
inline constexpr std::string_view kBadNameCharacters = kBadNameCharactersMessage;
inline constexpr std::string_view kDeviceName = kDeviceNameMessage;
inline constexpr char kNameTaken[] = "A macro with this name already exists.";
inline constexpr char kScriptNotRenamed[] = "Error Renaming Script File - Specified File May Already Exist.";
inline constexpr char kNoLogFile[] = "There is no log file assigned to this macro.";
inline constexpr char kLogViewerNotStarted[] = "Cannot start the log file viewer, please check options.";
inline constexpr char kExternalEditorOnRecording[] =
    "The external editor cannot be used on recorded macros. Convert to a script first using Macro Properties.";
inline constexpr char kNoExternalEditor[] = "Cannot locate external editor, please check options.";
} // namespace MacroActionTexts

// The log viewer's command line: the viewer (notepad when none is set; in quotes when it holds a
// blank and is not quoted yet), a blank and the log file in quotes.
std::string LogViewerCommandLine(const std::string& viewer, const std::string& logFile);

class TMacroActions {
public:
    // Every reference must outlive the actions. `dispatch` asks and checks macro passwords; `surface`
    // may be null: the edit step then reads the macro and hands it to no one.
    TMacroActions(TMacroTable& table, TRunDispatch& dispatch, TMacroActionServices& services,
                  TGroupFolderOf groupFolder, TMacroEditSurface* surface = nullptr);

    // Delete (`withFiles`: each macro's .scp, .mac and .pwd go to the recycle bin) and Remove from
    // Group (the files stay), after the user confirmed: the records go, the table is written once and
    // the hot keys are built again. The positions in `rows` of the rows that left the list.
    std::vector<size_t> DeleteSelectedMacros(const std::vector<TListedMacro>& rows, bool withFiles);

    // The rename dialog's check of a new name for the macro of `row`: on true the macro and its files
    // have the new name and the table is written; on false the user was told why and nothing changed.
    bool ValidateEdit(const TListedMacro& row, const std::string& newName);

    // The schedule popup item: off for every selected macro when it was checked, on when not. True when
    // any record changed (the list is to be filled again).
    bool SetSchedulesEnabled(const std::vector<TListedMacro>& rows, bool currentlyChecked);

    // A shortcut on the desktop that runs the selected macro.
    void MakeDesktopShortcut(const std::vector<TListedMacro>& rows);
    // The selected macro's log file in the log viewer.
    void ViewLogFile(const std::vector<TListedMacro>& rows);
    // Edit Script: the external editor when the UseExtEdit setting is on, the script editor otherwise.
    void EditScript(const std::vector<TListedMacro>& rows);
    // The selected macro read (its password asked for an enciphered one) and handed to the surface;
    // the scheduler stays stopped meanwhile.
    void EditMacro(const std::vector<TListedMacro>& rows, TEditTarget target);
    // The surface the edit step hands macros to, for a surface made after the actions.
    void SetEditSurface(TMacroEditSurface* surface) { surface_ = surface; }

    void OpenWebPage(TWebPage page);

    // Create Exe: the selected macro's script handed to the compiler with the output
    // <folder>\<name>.exe; an enciphered one only after its password was asked for and checked, as
    // its plain text (no deciphered file is left beside the script).
    void CreateExe(const std::vector<TListedMacro>& rows, TScriptCompiler& compiler);

private:
    TScreenPoint BoxPoint(int32_t leftOffset) const;
    std::optional<TSchedFields> SelectedRecord(const std::vector<TListedMacro>& rows) const;
    void DeleteOne(const TListedMacro& row, bool withFiles);
    std::string NameProblem(const TListedMacro& row, const std::string& newName) const;
    bool RenameFiles(const std::string& folder, const std::string& oldName, const std::string& newName);
    void EditExternally(const TSchedFields& record);
    void ReadAndHandOver(const TSchedFields& record, TEditTarget target);
    std::optional<TSecretScriptLines> ReadScriptLines(const std::string& path, const TSecretText* password);
    void CompileEnciphered(const TSchedFields& record, const std::string& folder, const std::string& output,
                           TScriptCompiler& compiler);

    TMacroTable& table_;
    TRunDispatch& dispatch_;
    TMacroActionServices& services_;
    TGroupFolderOf groupFolder_;
    TMacroEditSurface* surface_;
};

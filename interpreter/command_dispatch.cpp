// The command vocabulary in the dispatcher's order, and the dispatcher that runs the routine bound to a code.
#include "interpreter/command_dispatch.h"

#include <array>
#include <stdexcept>

#include "interpreter/run_context.h"

namespace {

// Raw is already the default mode of a table row, but the row is filled by position, so a row that
// gives an extra value has to name its mode first, as "MouseMove" does with kRaw, 0.
constexpr TArgumentMode kRaw = TArgumentMode::Raw;
// One text for every command, so the place the variable was last found at is known again.
constexpr std::string_view kCurrentFolderName = "CWD";
// Rows with this mode get their argument through ctx.Resolve in ExecuteCommand before the routine
// runs; routines of raw rows receive the text as the caller passed it.
constexpr TArgumentMode kResolved = TArgumentMode::Resolved;

// Entries without a command word have none in the language: "GAC", "ICO", and the codes of the
// words beginning "RPL", "MNU" and "TBR".
constexpr std::array kVocabulary = std::to_array<TCommandSpec>({
    {"PRE", "Press"},
    {"REL", "Release"},
    {"SET", "SetFocus"},
    {"SEN", "Send"},
    {"RUN", "Run Program"},
    {"WAI", "Wait"},
    {"CHA", "Change Directory"},
    {"WWO", "WaitWindowOpen", kResolved},
    {"WWC", "WaitWindowClosed", kResolved},
    {"WWX", "WaitWindowChanged", kResolved},
    {"MVW", "MoveWindow"},
    {"RSW", "ResizeWindow"},
    {"MOU", "MouseMove", kRaw, 0},
    {"MMR", "MouseMoveRel", kRaw, 1},
    {"CAP", "CapsOn"},
    {"COF", "CapsOff"},
    {"LDB", "LDblClick"},
    {"RDB", "RDblClick"},
    {"MDB", "MDblClick"},
    {"LCL", "LClick"},
    {"RCL", "RClick"},
    {"MCL", "MClick"},
    {"LUP", "LUp"},
    {"LDO", "LDown"},
    {"RUP", "RUp"},
    {"RDO", "RDown"},
    {"MUP", "MUp"},
    {"MDO", "MDown"},
    {"EDI", "EditIniFile"},
    {"EXE", "ExecuteFile", kResolved},
    {"MAC", "Macro", kResolved},
    {"WKD", "WaitKeyDown"},
    {"WCC", "WaitCursorChanged"},
    {"WPC", "WaitPixelColor"},
    {"WRC", "WaitRectChanged"},
    {"WRD", "WaitReady"},
    {"GRC", "GetRectCheckSum"},
    {"COP", "CopyFile"},
    {"MOV", "MoveFile"},
    {"REN", "RenameFile"},
    {"APP", "AppendFile"},
    {"DEL", "DeleteFile"},
    {"MSG", "Message"},
    {"MDL", "MessageModal"},
    {"GTP", "GetCaretPos"},
    {"GPW", "GetWindowProcess"},
    {"SON", "ScrollOn"},
    {"SOF", "ScrollOff"},
    {"NON", "NumOn"},
    {"NOF", "NumOff"},
    {"LET", "Let"},
    {"CON", "ConCat"},
    {"INP", "Input"},
    {"CRE", "CreateDir"},
    {"ADD", "Add"},
    {"SUB", "Sub"},
    {"REA", "ReadIniFile"},
    {"GDT", "GetDate"},
    {"GTM", "GetTime"},
    {"GCB", "GetClipBoard"},
    {"GWP", "GetWindowPos"},
    {"GAW", "GetActiveWindow"},
    {"GAC", ""},
    {"GFL", "GetFileList"},
    {"SEP", "Separate"},
    {"PUT", "PutClipBoard"},
    {"WCB", "WaitClipBoard"},
    {"MID", "MidStr"},
    {"POS", "Position"},
    {"FIN", "FindWindowWithText"},
    {"GWL", "GetWindowList"},
    {"GTA", "GetTextAtPoint", kRaw, 0},
    {"GTI", "GetTextInRect", kRaw, 1},
    {"GWE", "GetWindowTextEx"},
    {"WST", "WaitScreenText"},
    {"GWT", "GetWindowText"},
    {"YEA", "Year"},
    {"DAY", "Day"},
    {"DOW", "DayOfWeek"},
    {"MON", "Month"},
    {"HOU", "Hour"},
    {"MIN", "Min"},
    {"SEC", "Sec"},
    {"CLO", "CloseWindow"},
    {"FGF", "FTPGetFile"},
    {"FPF", "FTPPutFile"},
    {"FGD", "FTPGetDirList"},
    {"FDF", "FTPDelFile", kRaw, 0},
    {"FRD", "FTPRemoveDir", kRaw, 1},
    {"FMD", "FTPMakeDir", kRaw, 2},
    {"FRF", "FTPRenameFile", kRaw, 3},
    {"PLA", "PlayWav", kResolved},
    {"COU", "CountFiles"},
    {"FSZ", "FileSize"},
    {"FDT", "FileDate"},
    {"FTM", "FileTime"},
    {"LEN", "Length"},
    {"ASK", "Ask"},
    {"GCP", "GetCursorPos"},
    {"PUS", "PushButton"},
    {"MVR", "MouseOver"},
    {"CBX", "GetCheckBox"},
    {"SBX", "SetCheckBox"},
    {"RLN", "ReadLn"},
    {"RFL", "ReadFile"},
    {"LIB", "LibFunc"},
    {"LLD", "LibLoad"},
    {"LFR", "LibFree"},
    {"CRY", "Crypt"},
    {"GTN", "GetTreeNode"},
    {"GLI", "GetListItem"},
    {"WLN", "WriteLn"},
    {"DRQ", "DDERequest"},
    {"DPK", "DDEPoke"},
    {"GEV", "GetEnvVar"},
    {"SEV", "SetEnvVar"},
    {"RAN", "Random"},
    {"TIM", "TimeStamp"},
    {"DAT", "DateStamp"},
    {"VBR", "VBRun"},
    {"VBE", "VBEval"},
    {"GPC", "GetPixelColor"},
    {"ASC", "Ascii"},
    {"WIN", "WindowAction"},
    {"RRK", "RegistryReadKey"},
    {"RWK", "RegistryWriteKey"},
    {"RDK", "RegistryDelKey"},
    {"RDV", "RegistryDelVal"},
    {"SMT", "SMTPSendMail"},
    {"RET", "RetrievePOP3"},
    {"SDW", "ShutDownWindows"},
    {"HTT", "HTTPRequest"},
    {"ICO", ""},
    {"ASS", "Assigned"},
    {"SHO", "Show"},
    {"RPL", ""},
    {"STR", "StringReplace"},
    {"MNU", ""},
    {"SEL", "SelectMenu"},
    {"TBR", ""},
    {"TOO", "Toolbar"},
    {"GCT", "GetControlText"},
    {"SCT", "SetControlText"},
    {"SCP", "ScreenCapture"},
    {"BLO", "BlockInput"},
    {"GDA", "GetDialogAction"},
    {"CDG", "CloseDialog"},
    {"RDA", "ResetDialogAction"},
    {"GWH", "GetWindowHandle"},
    {"ONE", "OnEvent"},
    {"CPB", "CompareBitmaps"},
    {"GSR", "GetScreenRes"},
    {"FIP", "FindImagePos"},
    {"WSI", "WaitScreenImage"},
    {"TNC", "TelnetConnect"},
    {"TNQ", "TelnetClose"},
    {"TNS", "TelnetSend"},
    {"TNW", "TelnetWaitFor"},
    {"BAS", "Base64"},
    {"SDF", "SetDialogObjectFont"},
    {"RGB", "RGB"},
    {"DBC", "DBConnect"},
    {"DBX", "DBClose"},
    {"DBQ", "DBQuery"},
    {"DBE", "DBExec"},
});

} // namespace

// The span views a table with static storage, so callers may keep it, and pointers to its rows,
// for the whole run.
std::span<const TCommandSpec> CommandVocabulary() { return kVocabulary; }

// Gives every row of the table an entry without a routine, so each code is known from the start
// and Bind only has to fill it in. Keys and Spec point into the static table and own nothing.
CommandDispatcher::CommandDispatcher()
{
    // Reserving first spares rehashing while the table is filled. If a code stood in two rows,
    // emplace would keep the first and drop the second without a sign.
    entries_.reserve(kVocabulary.size());
    for (const TCommandSpec& spec : kVocabulary) entries_.emplace(spec.Code, Entry{&spec, nullptr});
}

// Binding again replaces the earlier routine, and binding nullptr makes the code unbound again.
void CommandDispatcher::Bind(std::string_view code, CommandRoutine routine)
{
    // A lookup with find, not operator[]: the map's keys are views, so inserting here would store
    // a view of the caller's text, which may not live as long as the dispatcher.
    const auto entry = entries_.find(code);
    if (entry == entries_.end()) throw std::invalid_argument("no command of code " + std::string(code));
    entry->second.Routine = routine;
}

// Independent of Bind: the two may be called in either order, and a log form alone does not make a
// code bound.
void CommandDispatcher::BindLogText(std::string_view code, LogTextRoutine routine)
{
    const auto entry = entries_.find(code);
    if (entry == entries_.end()) throw std::invalid_argument("no command of code " + std::string(code));
    entry->second.LogText = routine;
}

// Unknown codes and codes without a log form both give nullptr, so the caller must test the result
// before calling it.
LogTextRoutine CommandDispatcher::LogTextOf(const std::string& code) const
{
    const auto entry = entries_.find(code);
    return entry == entries_.end() ? nullptr : entry->second.LogText;
}

// True only once Bind has stored a non-null routine; a code that is merely in the vocabulary gives
// false.
bool CommandDispatcher::IsBound(std::string_view code) const
{
    const auto entry = entries_.find(code);
    return entry != entries_.end() && entry->second.Routine != nullptr;
}

// The dispatcher itself does not change here; whatever a command alters, it alters through ctx.
void CommandDispatcher::ExecuteCommand(const std::string& code, const std::string& argument, TRunContext& ctx) const
{
    // The folder is read anew for each command, since an earlier one may have changed it. This
    // comes before the argument is resolved, so a reference to CWD in the argument gives the
    // present folder, and before the lookup, so CWD is set even when the code has no routine.
    ctx.Host.ReadCurrentDirectory(ctx.CurrentFolder);
    SetVariableText(kCurrentFolderName, ctx.CurrentFolder, ctx.Vars, ctx.CurrentFolderPlace);
    const auto entry = entries_.find(code);
    // Leaving here also means that the argument of an unknown or unbound code is never resolved.
    if (entry == entries_.end() || entry->second.Routine == nullptr) return;

    const TCommandSpec& spec = *entry->second.Spec;
    // The extra value goes along in both modes. It lets one routine serve several rows and tell
    // them apart: the rows FDF, FRD, FMD and FRF carry 0, 1, 2 and 3.
    if (spec.Mode == TArgumentMode::Resolved) {
        entry->second.Routine(ctx, ctx.Resolve(argument), spec.Extra);
        return;
    }
    // The routine gets a reference to the caller's own string, so one that needs the text after it
    // returns must copy it.
    entry->second.Routine(ctx, argument, spec.Extra);
}

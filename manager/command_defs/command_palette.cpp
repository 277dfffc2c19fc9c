// The command palette: its 22 categories with their commands in the palette's order, the lookup of a command by name, and the rows with their hints.
#include "manager/command_defs/command_palette.h"

#include <array>

#include "interpreter/script_text.h"
#include "manager/command_defs/command_definitions.h"

namespace {

using namespace std::string_view_literals;

// Keeps the whole palette as constant tables and answers questions from them by walking in table
// order. The name arrays hold string literals, and kPalette pairs a caption with a span over one
// of those arrays, so nothing is allocated or set up at run time and the views handed out stay
// valid for the whole program. The order of the entries is at once the order of display and the
// order of search. Command definitions enter only when rows are built, where a command's text
// serves as the section name that its hint is read from.
constexpr std::array kClipboard = {"GetClipBoard"sv, "PutClipBoard"sv, "WaitClipBoard"sv};
constexpr std::array kDatabase = {"DBClose"sv, "DBConnect"sv, "DBExec"sv, "DBQuery"sv};
constexpr std::array kDateTime = {"Day"sv, "DayOfWeek"sv, "GetDate"sv, "GetTime"sv, "Hour"sv,
                                  "Min"sv, "Month"sv, "Sec"sv, "Year"sv};
constexpr std::array kDde = {"DDEPoke"sv, "DDERequest"sv};
constexpr std::array kDialogs = {"CloseDialog"sv, "Dialog"sv, "EndDialog"sv, "GetDialogAction"sv,
                                 "ResetDialogAction"sv, "SetDialogObjectFont"sv, "Show"sv};
// IfDirExists, IfFileChanged and IfFileExists stand in kConditions as well. The palette offers
// them under both captions, so a change to one of these names has to be made in both arrays. The
// entries are shown in the order written here, with no sorting afterwards.
constexpr std::array kFiles = {"AppendFile"sv, "Change Directory"sv, "CopyFile"sv, "CountFiles"sv, "CreateDir"sv,
                               "EditIniFile"sv, "DeleteFile"sv, "FileDate"sv, "FileSize"sv, "FileTime"sv,
                               "GetFileList"sv, "IfDirExists"sv, "IfFileChanged"sv, "IfFileExists"sv, "MoveFile"sv,
                               "ReadFile"sv, "ReadIniFile"sv, "ReadLn"sv, "RenameFile"sv, "WriteLn"sv};
constexpr std::array kInternet = {"FTPDelFile"sv, "FTPGetDirList"sv, "FTPGetFile"sv, "FTPMakeDir"sv,
                                  "FTPPutFile"sv, "FTPRemoveDir"sv, "FTPRenameFile"sv, "HTTPRequest"sv,
                                  "RetrievePOP3"sv, "SMTPSendMail"sv, "TelnetClose"sv, "TelnetConnect"sv,
                                  "TelnetSend"sv, "TelnetWaitFor"sv};
constexpr std::array kConditions = {"If"sv, "IfDirExists"sv, "IfFileChanged"sv, "IfFileExists"sv, "IfWindowOpen"sv};
constexpr std::array kImages = {"CompareBitmaps"sv, "FindImagePos"sv, "GetScreenRes"sv, "ScreenCapture"sv,
                                "WaitScreenImage"sv};
// "Send Character/Text" is looked up as a section name with its blank and slash included, so the
// text must match the header in the definitions file apart from letter case.
constexpr std::array kKeyboard = {"Ascii"sv, "CapsOff"sv, "CapsOn"sv, "NumOff"sv, "NumOn"sv, "Press"sv,
                                  "Release"sv, "ScrollOff"sv, "ScrollOn"sv, "Send Character/Text"sv, "WaitKeyDown"sv};
constexpr std::array kLoops = {"GoSub"sv, "Goto"sv, "Label"sv, "Repeat"sv, "Until"sv};
constexpr std::array kMessages = {"Ask"sv, "Input"sv, "Message"sv, "MessageModal"sv};
// ScreenCapture is also in kImages and GetControlText also in kTextCapture; both places spell the
// names alike.
constexpr std::array kMiscellaneous = {
    "Assigned"sv,         "BlockInput"sv,     "DateStamp"sv,      "GetCheckBox"sv,       "GetControlText"sv,
    "GetEnvVar"sv,        "GetListItem"sv,    "GetPixelColor"sv,  "GetRectCheckSum"sv,   "GetTreeNode"sv,
    "LibFree"sv,          "LibFunc"sv,        "LibLoad"sv,        "PlayWav"sv,           "PushButton"sv,
    "Random"sv,           "RGB"sv,            "ScreenCapture"sv,  "SelectMenu"sv,        "SetCheckBox"sv,
    "SetControlText"sv,   "SetEnvVar"sv,      "TimeStamp"sv,      "WaitCursorChanged"sv, "WaitPixelColor"sv,
    "WaitRectChanged"sv};
constexpr std::array kMouse = {"GetCaretPos"sv, "GetCursorPos"sv, "LClick"sv,    "LDblClick"sv,    "LDown"sv,
                               "LUp"sv,         "MClick"sv,       "MDblClick"sv, "MDown"sv,        "MouseMove"sv,
                               "MouseMoveRel"sv, "MouseOver"sv,   "MUp"sv,       "RClick"sv,       "RDblClick"sv,
                               "RDown"sv,       "RUp"sv,          "Toolbar"sv};
constexpr std::array kNumeric = {"Add"sv, "Let"sv, "Sub"sv};
constexpr std::array kRegistry = {"RegistryDelKey"sv, "RegistryDelVal"sv, "RegistryReadKey"sv, "RegistryWriteKey"sv};
constexpr std::array kRunning = {"ExecuteFile"sv, "Run Program"sv};
// Six of these are repeated from other categories: Goto, Label, Repeat and Until from kLoops, If
// from kConditions and Let from kNumeric.
constexpr std::array kScriptControl = {"Exit"sv,    "Goto"sv,   "If"sv,     "Include"sv, "Label"sv,
                                       "Let"sv,     "Macro"sv,  "OnEvent"sv, "Remark"sv, "Repeat"sv,
                                       "Until"sv,   "Wait"sv,   "WaitReady"sv};
constexpr std::array kStrings = {"Base64"sv, "ConCat"sv, "Crypt"sv, "Length"sv, "MidStr"sv,
                                 "Position"sv, "Separate"sv, "StringReplace"sv};
constexpr std::array kTextCapture = {"GetControlText"sv, "GetTextAtPoint"sv, "GetTextInRect"sv, "GetWindowText"sv,
                                     "GetWindowTextEx"sv, "WaitScreenText"sv};
constexpr std::array kVbScript = {"VBEND"sv, "VBEval"sv, "VBStart"sv, "VBRun"sv};
constexpr std::array kWindows = {"CloseWindow"sv,       "FindWindowWithText"sv, "GetActiveWindow"sv,
                                 "GetWindowHandle"sv,   "GetWindowList"sv,      "GetWindowPos"sv,
                                 "GetWindowProcess"sv,  "GetWindowText"sv,      "IfWindowOpen"sv,
                                 "MoveWindow"sv,        "ResizeWindow"sv,       "SetFocus"sv,
                                 "ShutDownWindows"sv,   "WaitWindowChanged"sv,  "WaitWindowClosed"sv,
                                 "WaitWindowOpen"sv,    "WindowAction"sv};

// The spans point into the arrays above without copying them, so those arrays must keep static
// storage. A new command array stays invisible until it has an entry here, and its place among the
// entries decides where the category appears.
constexpr std::array kPalette = {
    TPaletteCategory{"Clipboard Commands", kClipboard},
    TPaletteCategory{"Database Functions", kDatabase},
    TPaletteCategory{"Date/Time Commands", kDateTime},
    TPaletteCategory{"DDE Commands", kDde},
    TPaletteCategory{"Dialogs", kDialogs},
    TPaletteCategory{"File Handling", kFiles},
    TPaletteCategory{"FTP/HTTP/Telnet/Email", kInternet},
    TPaletteCategory{"Conditional Commands (If...)", kConditions},
    TPaletteCategory{"Image Recognition", kImages},
    TPaletteCategory{"Keyboard Commands", kKeyboard},
    TPaletteCategory{"Loops and Branching", kLoops},
    TPaletteCategory{"Messages", kMessages},
    TPaletteCategory{"Miscellaneous", kMiscellaneous},
    TPaletteCategory{"Mouse Commands", kMouse},
    TPaletteCategory{"Numeric Functions", kNumeric},
    TPaletteCategory{"Registry Functions", kRegistry},
    TPaletteCategory{"Running Programs/Files", kRunning},
    TPaletteCategory{"Script Control", kScriptControl},
    TPaletteCategory{"String Handling", kStrings},
    TPaletteCategory{"Text Capture", kTextCapture},
    TPaletteCategory{"VBScript Commands", kVbScript},
    TPaletteCategory{"Window Functions", kWindows},
};

} // namespace

// The array converts to a span over static storage, so callers may keep the result without owning
// anything.
std::span<const TPaletteCategory> CommandPalette() { return kPalette; }

// Gives back the table's own spelling and not the caller's: "messagemodal" yields "MessageModal".
// The view refers to a literal, so it outlives `name`.
std::optional<std::string_view> PaletteCommandNamed(std::string_view name)
{
    // A command listed twice is found in its earlier category, "IfDirExists" under "File Handling"
    // for instance. The copies are spelled alike, so the category that matched makes no difference
    // to the result.
    for (const TPaletteCategory& category : kPalette)
        for (const std::string_view command : category.Commands)
            if (SameText(command, name)) return command;
    // Whole texts are compared, so a part such as "Run" does not find "Run Program", and an empty
    // name ends here too.
    return std::nullopt;
}

// Flattens the two levels into one list: a command row belongs to the nearest row of depth 0 above
// it. With 22 categories and 190 commands that makes 212 rows, and a consumer must keep their
// order to rebuild the tree.
std::vector<TPaletteRow> PaletteRows(const TCommandDefinitions& definitions)
{
    std::vector<TPaletteRow> rows;
    for (const TPaletteCategory& category : kPalette) {
        // Goes in before the category's commands, because position is the only link between them.
        // A category has no section to read, so its hint stays empty.
        rows.push_back(TPaletteRow{std::string(category.Name), 0, {}});
        // A missing section or Description gives an empty hint and the row is still added.
        // Repeated commands get a row under each of their categories with the same hint.
        for (const std::string_view command : category.Commands)
            rows.push_back(TPaletteRow{std::string(command), 1, definitions.ReadString(command, "Description")});
    }
    return rows;
}

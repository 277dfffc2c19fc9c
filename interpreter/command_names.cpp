// How a script line becomes a command code and an argument text: the code, the rename stage, the argument.
#include "interpreter/command_names.h"

#include <algorithm>
#include <array>
#include <span>

#include "interpreter/script_text.h"

namespace {

// A name of a rename group: matched against the start of the line, or (Exact) against the whole
// text before the first ">".
struct TRenameName {
    // Written in upper case. Without Exact it is only a prefix, so "GETWINDOWTEXT" also fits a
    // line that begins with GETWINDOWTEXTEX.
    std::string_view Name;
    // Takes the place of the three-letter code when the name matches.
    std::string_view Code;
    // An exact name needs a ">" in the line; a line without one never matches it.
    bool Exact = false;
};

// Prefix is the code as CommandCode cuts it. The order of Names matters, because the last name
// that matches decides; Fallback is the result when none does.
struct TRenameGroup {
    std::string_view Prefix;
    std::span<const TRenameName> Names;
    std::string_view Fallback;
};

// "SetFocus" has no name here: it comes out as the fallback SET, which is its own code in the
// vocabulary.
constexpr TRenameName kSetNames[] = {
    {"SETENVVAR", "SEV"}, {"SETCHECKBOX", "SBX"}, {"SETCONTROLTEXT", "SCT"}, {"SETDIALOGOBJECTFONT", "SDF"}};

// "WAIT" begins every other word of this group, so it is matched exactly. "WAITREADY>" gives WRD,
// while a word that fits no name gives the fallback WAI. The last three names match as prefixes
// and need no ">".
constexpr TRenameName kWaitNames[] = {
    {"WAIT", "WAI", true},
    {"WAITWINDOWOPEN", "WWO", true},
    {"WAITWINDOWCLOSED", "WWC", true},
    {"WAITCURSORCHANGED", "WCC", true},
    {"WAITPIXELCOLOR", "WPC", true},
    {"WAITRECTCHANGED", "WRC", true},
    {"WAITREADY", "WRD", true},
    {"WAITKEYDOWN", "WKD", true},
    {"WAITWINDOWCHANGED", "WWX", true},
    {"WAITCLIPBOARD", "WCB"},
    {"WAITSCREENIMAGE", "WSI"},
    {"WAITSCREENTEXT", "WST"},
};

// Both resulting codes are in kRunnerCodes, so these lines are the runner's and not the
// dispatcher's.
constexpr TRenameName kIfFileNames[] = {{"IFFILEEXISTS", "IFE", true}, {"IFFILECHANGED", "IFC", true}};

constexpr TRenameName kCapsNames[] = {{"CAPSON", "CAP"}, {"CAPSOFF", "COF"}};

// "SCREENCAP" is enough to catch the full word "ScreenCapture", as it is matched as a prefix.
constexpr TRenameName kScrollNames[] = {{"SCROLLON", "SON"}, {"SCROLLOFF", "SOF"}, {"SCREENCAP", "SCP"}};

constexpr TRenameName kNumNames[] = {{"NUMON", "NON"}, {"NUMOFF", "NOF"}};

// GETWINDOWTEXTEX must stay after GETWINDOWTEXT: a line with the longer word matches both, and the
// later entry wins. In the other order it would come out as GWT.
constexpr TRenameName kGetNames[] = {
    {"GETDATE", "GDT"},          {"GETTIME", "GTM"},         {"GETCLIPBOARD", "GCB"},
    {"GETWINDOWPOS", "GWP"},     {"GETACTIVEWINDOW", "GAW"}, {"GETCURSORPOS", "GCP"},
    {"GETENVVAR", "GEV"},        {"GETRECTCHECKSUM", "GRC"}, {"GETPIXELCOLOR", "GPC"},
    {"GETCHECKBOX", "CBX"},      {"GETFILELIST", "GFL"},     {"GETWINDOWTEXT", "GWT"},
    {"GETDIALOGACTION", "GDA"},  {"GETCONTROLTEXT", "GCT"},  {"GETWINDOWHANDLE", "GWH"},
    {"GETCARETPOS", "GTP"},      {"GETWINDOWPROCESS", "GPW"}, {"GETTREENODE", "GTN"},
    {"GETLISTITEM", "GLI"},      {"GETSCREENRES", "GSR"},    {"GETTEXTATPOINT", "GTA"},
    {"GETTEXTINRECT", "GTI"},    {"GETWINDOWTEXTEX", "GWE"}, {"GETWINDOWLIST", "GWL"},
};

// "MouseMove" keeps the fallback MOU; only the longer MOUSEMOVEREL turns it into MMR.
constexpr TRenameName kMouseNames[] = {{"MOUSEMOVEREL", "MMR"}, {"MOUSEOVER", "MVR"}};

// The shorter word must come first here too, or "MessageModal" would end as MSG.
constexpr TRenameName kMessageNames[] = {{"MESSAGE", "MSG"}, {"MESSAGEMODAL", "MDL"}};

constexpr TRenameName kFtpNames[] = {
    {"FTPGETFILE", "FGF"}, {"FTPPUTFILE", "FPF"},    {"FTPGETDIRLIST", "FGD"}, {"FTPDELFILE", "FDF"},
    {"FTPRENAMEFILE", "FRF"}, {"FTPREMOVEDIR", "FRD"}, {"FTPMAKEDIR", "FMD"},
};

constexpr TRenameName kFileNames[] = {{"FILESIZE", "FSZ"}, {"FILEDATE", "FDT"}, {"FILETIME", "FTM"}};

// "ReadIniFile" matches neither name and keeps REA.
constexpr TRenameName kReadNames[] = {{"READLN", "RLN"}, {"READFILE", "RFL"}};

constexpr TRenameName kDdeNames[] = {{"DDEREQUEST", "DRQ"}, {"DDEPOKE", "DPK"}};

constexpr TRenameName kDayNames[] = {{"DAYOFWEEK", "DOW"}};

constexpr TRenameName kMoveNames[] = {{"MOVEWINDOW", "MVW"}};

constexpr TRenameName kCloseNames[] = {{"CLOSEWINDOW", "CLO"}, {"CLOSEDIALOG", "CDG"}};

constexpr TRenameName kResNames[] = {{"RESIZEWINDOW", "RSW"}, {"RESETDIALOGACTION", "RDA"}};

constexpr TRenameName kRegistryNames[] = {
    {"REGISTRYREADKEY", "RRK"}, {"REGISTRYWRITEKEY", "RWK"}, {"REGISTRYDELKEY", "RDK"}, {"REGISTRYDELVAL", "RDV"}};

constexpr TRenameName kLibNames[] = {{"LIBFUNC", "LIB"}, {"LIBLOAD", "LLD"}, {"LIBFREE", "LFR"}};

constexpr TRenameName kFindNames[] = {{"FINDIMAGEPOS", "FIP"}};

constexpr TRenameName kTelnetNames[] = {
    {"TELNETCONNECT", "TNC"}, {"TELNETSEND", "TNS"}, {"TELNETWAITFOR", "TNW"}, {"TELNETCLOSE", "TNQ"}};

// "DBConnect" and "DBClose" share their first three letters; the first keeps the fallback DBC.
constexpr TRenameName kDbNames[] = {{"DBCLOSE", "DBX"}};

// Groups whose every word gives one code have no names.
constexpr std::array<TRenameGroup, 25> kRenameGroups{{
    {"SET", kSetNames, "SET"},      {"WAI", kWaitNames, "WAI"},   {"IFF", kIfFileNames, "IFF"},
    {"CAP", kCapsNames, "CAP"},     {"SCR", kScrollNames, "SCR"}, {"NUM", kNumNames, "NUM"},
    {"GET", kGetNames, "GET"},      {"MOU", kMouseNames, "MOU"},  {"MES", kMessageNames, "MES"},
    {"FTP", kFtpNames, "FTP"},      {"FIL", kFileNames, "FIL"},   {"REA", kReadNames, "REA"},
    {"WRI", {}, "WLN"},             {"DDE", kDdeNames, "DDE"},    {"DAY", kDayNames, "DAY"},
    {"MOV", kMoveNames, "MOV"},     {"CLO", kCloseNames, "CLO"},  {"RES", kResNames, "RES"},
    {"REG", kRegistryNames, "REG"}, {"SHU", {}, "SDW"},           {"LIB", kLibNames, "LIB"},
    {"COM", {}, "CPB"},             {"FIN", kFindNames, "FIN"},   {"TEL", kTelnetNames, "TEL"},
    {"DBC", kDbNames, "DBC"},
}};

// Compared with codes after the rename stage: IFE and IFC arise only there, from the cut code IFF.
// "IF>" is what CommandCode cuts from a line such as "If>a=b".
constexpr std::array<std::string_view, 14> kRunnerCodes{
    "IFW", "GOT", "IFE", "IFC", "IF>", "UNT", "GOS", "SRT", "END", "IFD", "DIA", "ELS", "CAS", "VBS"};

// For an exact name the text up to the first ">" must be the name as a whole, so a longer word
// with the same beginning does not match.
bool NameMatches(const TRenameName& name, std::string_view line)
{
    if (!name.Exact) return StartsWithText(line, name.Name);
    const size_t close = line.find('>');
    return close != std::string_view::npos && SameText(line.substr(0, close), name.Name);
}

} // namespace

std::string CommandCode(std::string_view line)
{
    return UpperCase(TrimLeftView(line).substr(0, 3));
}

// Expects the upper-case code from CommandCode, as prefixes are compared letter for letter. A code
// without a group comes back unchanged.
std::string RenameCommandCode(const std::string& code, std::string_view leftTrimmedLine)
{
    const auto group = std::find_if(kRenameGroups.begin(), kRenameGroups.end(),
                                    [&](const TRenameGroup& candidate) { return candidate.Prefix == code; });
    if (group == kRenameGroups.end()) return code;

    std::string_view renamed = group->Fallback;
    // No early exit: each later match overrides the one before. "GETWINDOWTEXTEX>" goes from GET
    // to GWT and then to GWE.
    for (const TRenameName& name : group->Names)
        if (NameMatches(name, leftTrimmedLine)) renamed = name.Code;
    return std::string(renamed);
}

// The ">" is looked for before any blank because command words may hold blanks: "Run Program>x"
// gives "x", not "Program>x".
std::string ArgumentText(std::string_view line)
{
    const std::string_view trimmed = TrimLeftView(line);
    const size_t close = trimmed.find('>');
    // Only the first ">" separates, so "If>a>b" gives "a>b". A ">" at the very end gives an empty
    // argument.
    if (close != std::string_view::npos) return std::string(trimmed.substr(close + 1));
    // Just one blank is dropped; further blanks stay at the front of the argument.
    const auto blank = std::find_if(trimmed.begin(), trimmed.end(), IsBlankChar);
    if (blank == trimmed.end()) return std::string(trimmed);
    return std::string(blank + 1, trimmed.end());
}

bool IsRunnerCode(std::string_view code)
{
    return std::find(kRunnerCodes.begin(), kRunnerCodes.end(), code) != kRunnerCodes.end();
}

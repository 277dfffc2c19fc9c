// The help contexts the program's windows ask the help file for, each window's in one table, and the file's name (no Windows header).
#pragma once

#include <array>
#include <string_view>

inline constexpr char kHelpFileName[] = "kolvex.chm";

namespace HelpContext {
inline constexpr int MainWindow = 10;     // the main window, the About box, the interpreter's host form
inline constexpr int Script = 20;         // the properties dialog and its Script page
inline constexpr int CommandReference = 30;
inline constexpr int Editor = 40;
inline constexpr int RunWhen = 50;
inline constexpr int Logging = 60;
inline constexpr int Encryption = 70;
inline constexpr int RecordMacro = 80;
inline constexpr int HotKey = 150;
inline constexpr int Options = 1110;
inline constexpr int AdvancedSchedule = 1190;
inline constexpr int GroupProperties = 1540;
inline constexpr int Compile = 1750;
inline constexpr int Group = 4400;
inline constexpr int Import = 5100;
inline constexpr int AutoLogon = 9100;
inline constexpr int Trigger = 12800;
} // namespace HelpContext

struct THelpContextUse {
    int Context;
    std::string_view Window;
};

// Every help context the program asks for, with the window that asks.
inline constexpr std::array kHelpContextUses = {
    THelpContextUse{HelpContext::MainWindow, "main window"},
    THelpContextUse{HelpContext::Script, "Macro: Script"},
    THelpContextUse{HelpContext::CommandReference, "Editor: Command Reference"},
    THelpContextUse{HelpContext::Editor, "Editor"},
    THelpContextUse{HelpContext::RunWhen, "Macro: Run When"},
    THelpContextUse{HelpContext::Logging, "Macro: Logging"},
    THelpContextUse{HelpContext::Encryption, "Macro: Encryption"},
    THelpContextUse{HelpContext::RecordMacro, "Record Macro"},
    THelpContextUse{HelpContext::HotKey, "Macro: Hot Key"},
    THelpContextUse{HelpContext::Options, "Options"},
    THelpContextUse{HelpContext::AdvancedSchedule, "Advanced Schedule"},
    THelpContextUse{HelpContext::GroupProperties, "Macro Group Properties"},
    THelpContextUse{HelpContext::Compile, "Compile"},
    THelpContextUse{HelpContext::Group, "Macro: Group"},
    THelpContextUse{HelpContext::Import, "Import Scripts"},
    THelpContextUse{HelpContext::AutoLogon, "Macro: AutoLogon"},
    THelpContextUse{HelpContext::Trigger, "Macro: Trigger"},
};

// The Macro dialog's pages in their order: Script, Run When, Trigger, AutoLogon, Logging, Encryption,
// Hot Key, Group.
inline constexpr std::array kMacroPageHelpContexts = {
    HelpContext::Script,  HelpContext::RunWhen,    HelpContext::Trigger, HelpContext::AutoLogon,
    HelpContext::Logging, HelpContext::Encryption, HelpContext::HotKey,  HelpContext::Group,
};

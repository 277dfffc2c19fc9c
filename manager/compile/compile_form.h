// TfrmCompileOpts: the compile options (output, icon, includes, the four switch boxes editing the options text), and the runtime's place beside the program.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "manager/compile/compile_script.h"

class TApplication;

inline constexpr char kCompileFormClass[] = "TfrmCompileOpts";

// Control ids of TfrmCompileOpts, for the programs and tests that drive it.
namespace CompileFormIds {
inline constexpr int txtOutput = 101;
inline constexpr int btnChange = 102;
inline constexpr int txtIcon = 103;
inline constexpr int btnIconBrowse = 104;
inline constexpr int chkStaticIncludes = 105;
inline constexpr int CheckBox1 = 106;
inline constexpr int CheckBox2 = 107;
inline constexpr int CheckBox3 = 108;
inline constexpr int CheckBox4 = 109;
inline constexpr int txtOpts = 110;
inline constexpr int Button2 = IDOK;
inline constexpr int Button3 = IDCANCEL;
} // namespace CompileFormIds

namespace CompileTexts {
inline constexpr char kNoOutput[] = "Please enter output exe file.";
inline constexpr char kNoCompiler[] =
    "Unable to locate Script Compiler.\r\n"
    "The compiler, zivr.exe, comes with the program's installation.\r\n"
    "Install the program again to put it back in the program's folder.";
inline constexpr char kCompilerNotStarted[] = "Unable to start the Script Compiler.";
// What went wrong before the compiler could be started, each followed by a line break and the file
// or folder concerned.
inline constexpr char kScriptUnreadable[] = "Unable to read the script:";
inline constexpr char kCopyNotWritten[] = "Unable to write a temporary copy of the script in:";
} // namespace CompileTexts

// Shows the compile options with `output` in the output box, owned by `owner` and placed by the
// placement rule; the choice made at OK, none after Cancel. With `iconAllowed` false the icon box and
// its button are disabled.
std::optional<TCompileChoice> AskCompileOptions(TApplication& application, HWND owner, HWND mainWindow,
                                                const std::string& output, bool iconAllowed);

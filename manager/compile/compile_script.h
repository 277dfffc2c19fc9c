// CompileScript: the compile step shared by the main window and the editor: includes expanded into a temporary copy, the runtime started and waited for, the copies removed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "manager/compile/compile_rules.h"

// The runtime's file name, looked for in the program's folder.
inline constexpr char kRuntimeFileName[] = "zivr.exe";

// What the user chose in the compile options.
struct TCompileChoice {
    std::string Output;
    std::string Icon;
    std::string Options;
    bool StaticIncludes = true;
};

// Starts the command line with a normal window and waits until it ends (or a stop ends the wait);
// false when it could not be started.
using TRunAndWait = std::function<bool(const std::string& commandLine)>;

// What the compile step works with.
struct TCompileSeam {
    std::string RuntimePath;
    std::string TempFolder;  // where temporary copies are made
    TRunAndWait Run;
};

// Why the compile step did not get the runtime running.
enum class TCompileOutcome { Ran, ScriptUnreadable, CopyNotWritten, StartFailed };

// Compiles `script` into the chosen output. With StaticIncludes the script's include lines are
// expanded (%SCRIPT_DIR% standing for `scriptFolder`, the script's own folder when empty) into a
// temporary copy that the runtime is given and that is removed afterwards, on every path.
TCompileOutcome CompileScript(const std::string& script, const TCompileChoice& choice, const TCompileSeam& seam,
                              const std::string& scriptFolder = {});

// zivr: the runtime of compiled scripts. With -COMPILE it writes a program that carries a script; a program so written runs its script and ends.
#include <exception>
#include <string>

#include <windows.h>

#include "desktop/translation_setup.h"
#include "interpreter/file_access.h"
#include "runtime/carried_run.h"
#include "runtime/compiled_program.h"
#include "runtime/runtime_rules.h"
#include "ui/module_path.h"

namespace {

constexpr const char* kCaption = "Script Compiler";
constexpr const char* kNoScript =
    "This program runs compiled scripts and carries none.\r\nCompile a script with Create Exe to make one.";
constexpr int kExitFailed = 1;
// Differs from kExitFailed and from the 3 that RunCarriedScript returns when it cannot place the
// script, so the exit code tells the cases apart.
constexpr int kExitNothingToRun = 2;

void ShowError(const std::string& text) { ::MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR); }

// The program's file name without folder and extension: the run's macro name.
std::string ProgramName(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes, and a leading dot starts none: `C:\Tools\a.b.exe` gives `a.b`,
    // `.tool` stays `.tool`.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int Compile(const TCompileRequest& request)
{
    const std::string problem = WriteCompiledProgram(request);
    if (problem.empty()) return 0;
    ShowError(problem);
    return kExitFailed;
}

int RunOwnScript()
{
    const std::string self = ModuleFileName();
    const std::optional<std::string> file = ReadAllBytes(self);
    // An unreadable file is treated like one that carries nothing.
    const std::optional<TCarrier> carrier = file ? FindCarriedScript(*file) : std::nullopt;
    if (!carrier) {
        ShowError(kNoScript);
        return kExitNothingToRun;
    }
    return RunCarriedScript(carrier->Carried, ProgramName(self));
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        // Asked first, so a program that carries a script can still compile. An incomplete request
        // counts as none, and the program goes on to its own script.
        if (const std::optional<TCompileRequest> request = ReadCompileRequest(ArgumentsOf(::GetCommandLineA())))
            return Compile(*request);
        // Reached only when running; a compile has returned before the translation starts.
        StartTranslation(ProgramFolderPath(), StartLanguage());
        return RunOwnScript();
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
    // Only an exception caught above leads here.
    return kExitFailed;
}

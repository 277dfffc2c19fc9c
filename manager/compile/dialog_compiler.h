// TDialogScriptCompiler: Create Exe's compiler on Windows: the runtime beside the program, the compile options dialog, the compile step with a wait that lets messages run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <windows.h>

#include "manager/compile/compile_form.h"
#include "manager/main_window/script_compiler.h"

class TApplication;
class TfrmDrellan;

// The runtime's path: the program's folder, a backslash and its file name.
std::string RuntimePath();

class TDialogScriptCompiler : public TScriptCompiler {
public:
    // `owner` gives the window that owns the boxes and the dialog, `mainWindow` the main window for
    // the placement rule; both are asked at each use. Every reference outlives the compiler.
    TDialogScriptCompiler(TApplication& application, TfrmDrellan& hostForm, std::function<HWND()> owner,
                          std::function<HWND()> mainWindow);

    bool CompilerAvailable() override;
    void CompileFile(const std::string& script, const std::string& output) override;
    void CompileText(std::string_view plain, const std::string& scriptFolder, const std::string& output) override;

private:
    std::optional<TCompileChoice> Ask(const std::string& output);
    void Compile(const std::string& script, const TCompileChoice& choice, const std::string& scriptFolder);
    void Inform(const std::string& text);
    // The message for a compile that did not get the runtime running.
    std::string FailureText(TCompileOutcome outcome, const std::string& script) const;
    // Starts the runtime with the command line and waits until it ends, the program's windows painted
    // meanwhile but no command taken (the program's end, sent to it, ends the wait). False when it did
    // not start.
    bool RunRuntime(const std::string& commandLine);

    TApplication& application_;
    TfrmDrellan& hostForm_;
    std::function<HWND()> owner_;
    std::function<HWND()> mainWindow_;
};

// TScriptCompiler: what Create Exe hands a macro's script to: the compile options and the compile step of the compile role.
#pragma once

#include <string>
#include <string_view>

class TScriptCompiler {
public:
    virtual ~TScriptCompiler() = default;
    // True when the runtime is beside the program; otherwise the user is told so and it is false.
    virtual bool CompilerAvailable() = 0;
    // The compile options with `output` in the output box; at OK the script file is compiled.
    virtual void CompileFile(const std::string& script, const std::string& output) = 0;
    // The same for a script's plain text (an enciphered macro's, the editor's): at OK it is put in a
    // temporary file of its own for the compile, removed on every path; `scriptFolder` is what
    // %SCRIPT_DIR% stands for in its include lines.
    virtual void CompileText(std::string_view plain, const std::string& scriptFolder, const std::string& output) = 0;
};

// CompileScript: the expanded temporary copy, the runtime's command line run and waited for, the copy removed on every path.
#include "manager/compile/compile_script.h"

#include <optional>

#include "interpreter/file_access.h"
#include "interpreter/temporary_file.h"

// Prepares the script the runtime will read, then hands the finished command line to seam.Run.
// Without static includes the script's own path is passed on unread; otherwise the expanded copy
// takes its place. Each failure returns before the runtime is started.
TCompileOutcome CompileScript(const std::string& script, const TCompileChoice& choice, const TCompileSeam& seam,
                              const std::string& scriptFolder)
{
    TCompileCommand command{.Script = script, .Output = choice.Output, .Options = choice.Options, .Icon = choice.Icon};
    // Declared outside the block so that the copy still exists while seam.Run waits; it goes when
    // the function returns.
    std::optional<TTemporaryFile> expanded;
    if (choice.StaticIncludes) {
        const std::optional<std::string> text = ReadAllBytes(script);
        if (!text) return TCompileOutcome::ScriptUnreadable;
        const std::string folder = scriptFolder.empty() ? ScriptFolderOf(script) : scriptFolder;
        expanded.emplace(seam.TempFolder, ExpandIncludes(*text, folder, [](const std::string& path) {
                             return FileExists(path) ? ReadAllBytes(path) : std::nullopt;
                         }));
        // An empty path is how the temporary file reports that it was not written.
        if (expanded->Path().empty()) return TCompileOutcome::CopyNotWritten;
        command.Script = expanded->Path();
    }
    return seam.Run(RuntimeCommandLine(seam.RuntimePath, command)) ? TCompileOutcome::Ran
                                                                   : TCompileOutcome::StartFailed;
}

// The compile step's rules: option switches in the options text, include lines expanded, the runtime's command line.
#include "manager/compile/compile_rules.h"

#include "interpreter/script_lines.h"
#include "interpreter/script_text.h"
#include "manager/library/text_lines.h"

namespace {

// These functions transform text and touch no file or process themselves; included content arrives
// through the reader given to ExpandIncludes. Naming an include's file goes through FileOfInclude
// in both IncludedFile and ExpandIncludes, so the two agree on the path. In a compile with static
// includes, ScriptFolderOf may supply the folder, ExpandIncludes builds the text of the copy, and
// RuntimeCommandLine then names that copy.
constexpr std::string_view kScriptDirMark = "%SCRIPT_DIR%";
constexpr std::string_view kLineBreak = "\r\n";

void ReplaceEvery(std::string& text, std::string_view what, std::string_view with)
{
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again and the loop ends. `what` must not be empty.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The file an include line names, as IncludedFile says.
std::string FileOfInclude(const TLineCommand& command, std::string_view scriptFolder)
{
    std::string file = TrimLeft(command.Argument);
    ReplaceEvery(file, kScriptDirMark, scriptFolder);
    return file;
}

} // namespace

std::string ToggleSwitch(std::string options, std::string_view switchText, bool checked)
{
    if (checked) return options.append(switchText);
    // An empty switch would be found at every position and erase nothing, so the loop below would
    // not end.
    if (switchText.empty()) return options;
    // The search resumes where the text was erased, because the rest has moved up: in " /HIDE
    // /HIDE" the second switch then starts at 0 too.
    for (size_t at = options.find(switchText); at != std::string::npos; at = options.find(switchText, at))
        options.erase(at, switchText.size());
    return options;
}

std::optional<std::string> IncludedFile(std::string_view line, std::string_view scriptFolder)
{
    const TLineCommand command = ParseLineCommand(line);
    if (!command.Includes) return std::nullopt;
    return FileOfInclude(command, scriptFolder);
}

std::string ExpandIncludes(std::string_view script, std::string_view scriptFolder, const TIncludeReader& read)
{
    std::string expanded;
    expanded.reserve(script.size());
    bool inScriptBlock = false;
    for (const std::string_view line : SplitTextLines(script)) {
        const TLineCommand command = inScriptBlock ? TLineCommand{} : ParseLineCommand(line);
        if (inScriptBlock || !command.Includes) {
            // The state changes after the line was judged, so the lines that open and end a block
            // both count as script and are copied.
            inScriptBlock = inScriptBlock ? !EndsScriptBlock(line) : command.Role == TLineRole::ScriptBlock;
            expanded.append(line).append(kLineBreak);
            continue;
        }
        // An include line without a name is dropped without asking the reader.
        const std::string file = FileOfInclude(command, scriptFolder);
        if (const std::optional<std::string> content = file.empty() ? std::nullopt : read(file))
            expanded.append(*content).append(kLineBreak);
    }
    return expanded;
}

std::string ScriptFolderOf(std::string_view scriptPath)
{
    const size_t separator = scriptPath.find_last_of("\\/");
    if (separator == std::string_view::npos) return {};
    // A root keeps its separator: "C:\" and "\" name folders, "C:" does not.
    const bool root = separator == 0 || (separator == 2 && scriptPath[1] == ':');
    // "C:\a.txt" gives "C:\" (separator at 2), "C:\m\a.txt" gives "C:\m".
    return std::string(scriptPath.substr(0, root ? separator + 1 : separator));
}

std::string RuntimeCommandLine(std::string_view runtimePath, const TCompileCommand& command)
{
    std::string line(runtimePath);
    line.append(" -COMPILE \"").append(command.Script).append("\" \"").append(command.Output).append("\"");
    // The options follow the colon directly, so " /HIDE" becomes "-OPTS: /HIDE".
    line.append(" -HIDE -NOSYSTRAY -OPTS:").append(command.Options);
    line.append(" -ICON:").append(command.Icon);
    return line;
}

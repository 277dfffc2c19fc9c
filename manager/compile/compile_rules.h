// The compile step's rules: the option boxes' edits of the options text, the expansion of include lines, the runtime's command line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The switches the four option boxes add and remove, each with the one blank that leads it.
namespace CompileSwitches {
inline constexpr char kNoLogging[] = " /LOGFILE=\\dev\\nul";
inline constexpr char kNoSysTray[] = " /NOSYSTRAY";
inline constexpr char kHide[] = " /HIDE";
inline constexpr char kNoStopKey[] = " /NOSTOPKEY";
} // namespace CompileSwitches

// The options text after a box was checked (the switch appended) or unchecked (every occurrence of
// the switch, as written, removed).
std::string ToggleSwitch(std::string options, std::string_view switchText, bool checked);

// The file an include line names: its argument as the runner reads it (the text after its first ">"),
// leading blanks removed, with every "%SCRIPT_DIR%" replaced by `scriptFolder`. None for a line the
// runner does not include ("Include >file" it does).
std::optional<std::string> IncludedFile(std::string_view line, std::string_view scriptFolder);

// A file's whole content; none when it cannot be read.
using TIncludeReader = std::function<std::optional<std::string>(const std::string& path)>;

// The script with every include line replaced by its file's content and one line break; the line of a
// file that cannot be read is dropped. Every other line is copied, and so are the lines of VBStart
// blocks, which the runner hands to VBScript (where "Inc = Inc + 1" is no include); lines end with
// CR LF. The included text is not searched for include lines of its own.
std::string ExpandIncludes(std::string_view script, std::string_view scriptFolder, const TIncludeReader& read);

// The folder `%SCRIPT_DIR%` stands for: the script's folder without its trailing separator.
std::string ScriptFolderOf(std::string_view scriptPath);

// What the runtime is given for one compile.
struct TCompileCommand {
    std::string Script;
    std::string Output;
    std::string Options;  // handed over as typed (it usually begins with a blank)
    std::string Icon;     // may be empty
};

// The runtime's command line: its path, -COMPILE, the script and the output in double quotes, -HIDE,
// -NOSYSTRAY, -OPTS: followed by the options text, and -ICON: followed by the icon path.
std::string RuntimeCommandLine(std::string_view runtimePath, const TCompileCommand& command);

// Whether a text may go into a field of the macro table: line breaks, colons, the log file's end, the trigger's colon byte, widths; the file-name rules of macro names.
#include "manager/library/macro_field_check.h"

#include <array>

#include "interpreter/script_text.h"

namespace {

// What the user calls each field, in line order, as the subject of a sentence.
constexpr std::array<std::string_view, kMacroFieldCount> kFieldLabels = {
    "A macro name", "The days", "The hour", "The minute", "The repeat interval", "The day of the month",
    "The log level", "The purge setting", "A log file name", "The encryption mode", "The reserved field",
    "A hot key", "The repeat-until hour", "The repeat-until minute", "The recovery setting", "The last-run date",
    "The start hour", "The start minute", "The schedule setting", "A trigger", "The trigger state", "A group name",
    "The run state", "The quick-launch setting", "The logon mode", "A logon user name", "A logon password",
};

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Sentence(TMacroField field, std::string_view predicate)
{
    return std::string(kFieldLabels[static_cast<size_t>(field)]).append(" ").append(predicate);
}

// The bytes that end the field early when it is read back.
std::string EndingProblem(TMacroField field, std::string_view text)
{
    switch (field) {
    case TMacroField::LogFile:
        return Holds(text, "\":") ? Sentence(field, "cannot contain a double quote followed by a colon.") : "";
    case TMacroField::Trigger:
        return Holds(text, std::string_view(&kTriggerColon, 1))
                   ? Sentence(field, "cannot contain the character of code 135: it stands for a colon in the macro table.")
                   : "";
    case TMacroField::LogonPassword: return {};
    default: return Holds(text, ":") ? Sentence(field, "cannot contain a colon.") : "";
    }
}

} // namespace

std::string MacroFieldProblem(TMacroField field, std::string_view text)
{
    if (field == TMacroField::Name && text.empty()) return "A macro needs a name.";
    if (text.find_first_of("\r\n") != std::string_view::npos) return Sentence(field, "cannot contain a line break.");
    if (std::string problem = EndingProblem(field, text); !problem.empty()) return problem;
    const size_t width = MacroFieldWidth(field);
    if (width != 0 && text.size() > width)
        return Sentence(field, width == 1 ? "holds one character at most." : "holds two characters at most.");
    return {};
}

std::string BadNameCharactersText()
{
    std::string message = Tr(kBadNameCharactersMessage) + "\r\n";
    for (const char c : std::string_view(kForbiddenNameCharacters)) message.append(1, c).append(1, ' ');
    return message;
}

bool IsDeviceName(std::string_view name)
{
    // The system reads the part before the first dot, blanks before the dot ignored ("CON .txt").
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::string upper = UpperCase(stem);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    if (upper.size() != 4 || upper[3] < '1' || upper[3] > '9') return false;
    return upper.starts_with("COM") || upper.starts_with("LPT");
}

std::string FileNameProblem(std::string_view name)
{
    if (name.find_first_of(kForbiddenNameCharacters) != std::string_view::npos) return BadNameCharactersText();
    if (IsDeviceName(name)) return Tr(kDeviceNameMessage);
    return {};
}

// The rules of importing script files: base names, unique names, the matching settings line and the imported records' lines.
#include "manager/import/import_rules.h"

#include "manager/library/macro_line.h"
#include "manager/library/text_lines.h"
#include "manager/runs/macro_passwords.h"

namespace {

constexpr size_t At(TMacroField field) { return static_cast<size_t>(field); }

// The fields every imported line ends with, after its group: idle, not in quick launch.
constexpr std::string_view kImportedEnd = ":I:N";

} // namespace

std::string_view ImportBaseName(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }

std::string UniqueImportName(const TMacroTable& table, std::string_view baseName)
{
    std::string name(baseName);
    while (table.FindMacro(name) >= 0) name += '1';
    return name;
}

std::optional<std::string_view> MatchingSettingsLine(std::string_view tableText, std::string_view baseName)
{
    for (const std::string_view line : SplitTextLines(tableText)) {
        // A line without a colon has no name field at all, even when its whole text is the name.
        if (line.find(':') == std::string_view::npos) continue;
        if (MacroLineName(line) == baseName) return line;
    }
    return std::nullopt;
}

std::string DefaultImportLine(std::string_view name, std::string_view group)
{
    return std::string(name) + R"(::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:)" + std::string(group) +
           std::string(kImportedEnd);
}

std::string SettingsImportLine(std::string_view name, std::string_view settingsLine, std::string_view group,
                               bool clearHotKey)
{
    TMacroLineFields fields = CutMacroLine(settingsLine);
    if (clearHotKey) fields[At(TMacroField::HotKey)] = {};
    std::string line(name);
    for (size_t field = At(TMacroField::Days); field <= At(TMacroField::TriggerState); ++field) {
        line += ':';
        if (field == At(TMacroField::LogFile)) {
            line.append("\"").append(fields[field]).append("\"");
            continue;
        }
        line.append(fields[field]);
    }
    return line.append(":").append(group).append(kImportedEnd);
}

std::string_view SettingsHotKey(std::string_view settingsLine)
{
    return CutMacroLine(settingsLine)[At(TMacroField::HotKey)];
}

bool SettingsEnciphered(std::string_view settingsLine)
{
    // A run of an enciphered macro of any mode needs its password, silently read or checked.
    return PasswordStepFor(ParseMacroLine(settingsLine).EncryptionMode, TRunKind::Scheduled) != TPasswordStep::None;
}

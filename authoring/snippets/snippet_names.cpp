// The rules for names in snippets.ini, for the snippet files it may point at, and for new snippet file names.
#include "authoring/snippets/snippet_names.h"

#include <algorithm>

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/macro_field_check.h"

namespace {

constexpr std::string_view kNameBreakers = "=[]\r\n";
// Characters no file name holds on Windows, separators and the drive colon among them.
constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

} // namespace

std::optional<std::string> SnippetNameProblem(std::string_view name)
{
    if (TrimView(name).empty()) return Tr("A name cannot be blank.");
    if (name.find_first_of(kNameBreakers) != std::string_view::npos || TrimLeftView(name).front() == ';')
        return "\"" + std::string(name) + "\" " +
               Tr("cannot be used as a name: a name holds no \"=\", \"[\", \"]\" or line break and does not begin with \";\".");
    return std::nullopt;
}

bool IsBareSnippetFileName(std::string_view fileName)
{
    if (fileName.empty() || fileName.find_first_of(kNotInFileNames) != std::string_view::npos) return false;
    if (HasControlCharacter(fileName)) return false;
    // The system drops dots and blanks at a name's end: "..." would name the folder itself.
    if (fileName.back() == '.' || fileName.back() == ' ') return false;
    return !IsDeviceName(fileName);
}

std::string SnippetFileName(std::string_view date, uint32_t ticks)
{
    return std::string(date) + std::to_string(ticks) + ".txt";
}

std::string NewSnippetFileName(TSnippetClock& clock, const std::function<bool(const std::string&)>& taken)
{
    std::string name = SnippetFileName(clock.Today(), clock.Ticks());
    while (taken(name)) {
        clock.LetMessagesRun();
        name = SnippetFileName(clock.Today(), clock.Ticks());
    }
    return name;
}

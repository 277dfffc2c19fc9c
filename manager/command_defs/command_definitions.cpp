// TCommandDefinitions: "comdef.ini" indexed at load and read as the profile functions read it, the bounded command and option definitions, and the command word of a script line.
#include "manager/command_defs/command_definitions.h"

#include <algorithm>
#include <limits>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "manager/library/ini_text.h"
#include "manager/library/text_lines.h"

namespace {

// Used for every parameter that has no caption of its own, so a second one also reads "Parm 1:".
constexpr std::string_view kDefaultCaption = "Parm 1:";
constexpr std::string_view kNoValue = "-1";

// The name between the brackets of a header line (up to its last "]"); none for any other line.
std::optional<std::string_view> SectionHeaderName(std::string_view trimmedLine)
{
    if (trimmedLine.empty() || trimmedLine.front() != '[') return std::nullopt;
    // Taking the last bracket lets a name contain one: "[A]B]" gives "A]B". Text after it is
    // ignored, and "[]" gives an empty name, not none.
    const size_t close = trimmedLine.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimView(trimmedLine.substr(1, close - 1));
}

// A value as the profile functions hand it out: one pair of matching quotes around it taken off, and
// cut to what their buffer holds.
std::string ProfileValue(std::string_view trimmedValue)
{
    std::string_view value = trimmedValue;
    // The size check keeps a lone quote from counting as its own partner. Only the outermost pair
    // goes, and it goes before the cut, so the quotes don't use up buffer room.
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted) value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kProfileBufferSize - 1));
}

// Both storing and lookup go through this, which is what makes letter case and outer spaces
// irrelevant. A key stored any other way would not be found.
std::string IndexedKey(std::string_view key) { return UpperCase(TrimView(key)); }

std::string NumberedKey(std::string_view name, int32_t number) { return std::string(name) + std::to_string(number); }

// A count read from the file, held to [0, bound].
int32_t BoundedCount(int32_t count, int32_t bound) { return std::clamp(count, 0, bound); }

// A number outside the listed kinds becomes a plain text input, so the cast can't yield an unknown
// kind.
TInputKind InputKindOf(int32_t value)
{
    const bool listed = value >= static_cast<int32_t>(TInputKind::Text) && value <= static_cast<int32_t>(TInputKind::EncodeDecode);
    return listed ? static_cast<TInputKind>(value) : TInputKind::Text;
}

// "Returns": the positions separated by ";", each a whole number above 0 (others left out).
std::vector<int32_t> ReturnPositions(std::string_view value)
{
    std::vector<int32_t> positions;
    size_t start = 0;
    // "2; x;0;5" gives 2 and 5. When no separator is left, end becomes the text's size, so start
    // moves past it and the loop stops.
    while (start <= value.size()) {
        const size_t end = std::min(value.find(';', start), value.size());
        const std::optional<int64_t> position = TryStrToInt64(TrimView(value.substr(start, end - start)));
        if (position && *position > 0 && *position <= std::numeric_limits<int32_t>::max())
            positions.push_back(static_cast<int32_t>(*position));
        start = end + 1;
    }
    return positions;
}

} // namespace

// Reads the whole text once; afterwards lookups use the index and never go back to the lines.
TCommandDefinitions::TCommandDefinitions(std::string_view text)
{
    // The section that key lines belong to. It is taken again after each push_back, so it stays
    // valid even if growth moves the sections.
    TSection* current = nullptr;
    for (const std::string_view line : SplitTextLines(text)) {
        // Every line is kept, including comments, blanks and those the index skips below.
        lines_.emplace_back(line);
        const std::string_view trimmed = TrimView(line);
        if (const std::optional<std::string_view> name = SectionHeaderName(trimmed)) {
            sections_.push_back(TSection{std::string(*name), {}});
            current = &sections_.back();
            // try_emplace keeps the first of several sections with the same name. A later one is
            // still stored, but lookups don't reach it.
            sectionIndex_.try_emplace(IndexedKey(*name), sections_.size() - 1);
            continue;
        }
        const size_t equals = trimmed.find('=');
        // Keys before the first header belong to no section and are dropped, as are comments and
        // lines without "=".
        if (!current || trimmed.starts_with(';') || equals == std::string_view::npos) continue;
        const std::string key = IndexedKey(trimmed.substr(0, equals));
        if (key.empty()) continue;
        // Splitting at the first "=" keeps later ones in the value: "Default=a=b" gives "a=b". For
        // a repeated key the first line wins.
        current->Values.try_emplace(key, ProfileValue(TrimView(trimmed.substr(equals + 1))));
    }
}

const TCommandDefinitions::TSection* TCommandDefinitions::Find(std::string_view section) const
{
    const auto found = sectionIndex_.find(IndexedKey(section));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

bool TCommandDefinitions::HasSection(std::string_view section) const { return Find(section) != nullptr; }

// None means the section or key is missing. A key with nothing after "=" is present with an empty
// value, so ReadString returns empty for it and not the fallback.
std::optional<std::string> TCommandDefinitions::Value(std::string_view section, std::string_view key) const
{
    const TSection* found = Find(section);
    if (!found) return std::nullopt;
    const auto value = found->Values.find(IndexedKey(key));
    if (value == found->Values.end()) return std::nullopt;
    return value->second;
}

std::string TCommandDefinitions::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::optional<std::string> value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

int32_t TCommandDefinitions::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
    const std::optional<std::string> value = Value(section, key);
    if (!value) return fallback;
    const std::optional<int64_t> number = TryStrToInt64(*value);
    // A number too large for 32 bits gives the fallback, the same as text that is no number, so it
    // is never cut down to a wrong value.
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) return fallback;
    return static_cast<int32_t>(*number);
}

std::vector<std::string> TCommandDefinitions::SectionNames() const
{
    std::vector<std::string> names;
    // A repeated section is listed once, at its first place, because the index points only there.
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sectionIndex_.at(IndexedKey(sections_[i].Name)) == i) names.push_back(sections_[i].Name);
    return names;
}

std::optional<std::string> TCommandDefinitions::SectionSpelling(std::string_view section) const
{
    const TSection* found = Find(section);
    if (!found) return std::nullopt;
    return found->Name;
}

std::vector<int32_t> TCommandDefinitions::Returns(std::string_view section) const
{
    const std::optional<std::string> value = Value(section, "Returns");
    return value ? ReturnPositions(*value) : std::vector<int32_t>{};
}

// An unknown section doesn't fail: NumFields falls back to 1, so the result has one mandatory text
// parameter. HasSection tells that case from a real definition.
TCommandDefinition TCommandDefinitions::Command(std::string_view section) const
{
    TCommandDefinition command;
    command.Section = std::string(section);
    command.Description = ReadString(section, "Description");
    // "NumFields=0" gives no parameters, and a negative count is raised to 0. The upper bound
    // keeps the form's row ids inside their blocks.
    const int32_t fields = BoundedCount(ReadInteger(section, "NumFields", 1), kMaxCommandFields);
    for (int32_t n = 1; n <= fields; ++n) {
        // A parameter is mandatory unless its key is present with a number other than 1.
        command.Parameters.push_back(TParameterDefinition{
            .Caption = ReadString(section, NumberedKey("Caption", n), kDefaultCaption),
            .Default = ReadString(section, NumberedKey("Default", n)),
            .Kind = InputKindOf(ReadInteger(section, NumberedKey("ButtonType", n), 0)),
            .Mandatory = ReadInteger(section, NumberedKey("Mandatory", n), 1) == 1,
        });
    }
    const int32_t options = BoundedCount(ReadInteger(section, "Options", 0), kMaxCommandOptions);
    for (int32_t k = 1; k <= options; ++k) {
        const std::string variable = ReadString(section, NumberedKey("Option", k));
        // A gap in the numbering is skipped, so Option1 and Option3 are both taken when Option2 is
        // missing.
        if (variable.empty()) continue;
        std::optional<TOptionDefinition> option = Option(variable);
        // An option without a section, or a list without entries, gets no row, so the form never
        // shows an empty list.
        if (!option || (!option->IsText && option->Descriptions.empty())) continue;
        command.Options.push_back(std::move(*option));
    }
    command.CaptureTool = ReadString(section, "CaptureTool", "0") == "1";
    command.Returns = Returns(section);
    command.FormHeight = ReadInteger(section, "FormHeight", 0);
    return command;
}

// An option is described by a section named after its variable, in the same file as the commands.
std::optional<TOptionDefinition> TCommandDefinitions::Option(std::string_view variable) const
{
    const TSection* section = Find(variable);
    if (!section) return std::nullopt;
    TOptionDefinition option;
    option.Variable = Trim(variable);
    option.Caption = ReadString(variable, "Caption");
    option.IsText = SameText(ReadString(variable, "Type"), "text");
    if (option.IsText) {
        option.DefaultText = ReadString(variable, "Default");
        return option;
    }
    const int32_t entries = BoundedCount(ReadInteger(variable, "NumOpts", 0), kMaxOptionEntries);
    for (int32_t n = 1; n <= entries; ++n) {
        // Both lists grow together, so one index picks a description and its value. A missing
        // value becomes "-1".
        option.Descriptions.push_back(ReadString(variable, NumberedKey("OptDesc", n)));
        option.Values.push_back(ReadString(variable, NumberedKey("OptVal", n), kNoValue));
    }
    // Default counts from 0 although the keys count from 1: "Default=1" selects OptDesc2. With 3
    // entries, 5 becomes 2. The check on entries avoids a clamp with an upper bound of -1.
    if (entries > 0) option.Selected = std::clamp(ReadInteger(variable, "Default", 0), 0, entries - 1);
    return option;
}

std::string TCommandDefinitions::SectionOfWord(std::string_view word) const
{
    std::string keyForm = KeyFormWord(std::string(word));
    std::optional<std::string> full = Value(kAbbreviationsSection, keyForm);
    // The abbreviations are searched with the key form, and a missing or empty entry leaves that
    // form as the section name.
    return full && !full->empty() ? std::move(*full) : keyForm;
}

std::string TCommandDefinitions::SectionOfLine(std::string_view line) const { return SectionOfWord(CommandWordOf(line)); }

std::string WithFormHeight(std::string_view fileText, std::string_view section, int32_t height)
{
    // Works on a copy of the text and returns the result; writing it to the file is up to the
    // caller.
    TIniText ini(fileText);
    ini.SetValue(section, "FormHeight", std::to_string(height));
    return ini.Text();
}

std::string TrimmedUpper(std::string_view text) { return UpperCase(TrimView(text)); }

std::string KeyFormWord(std::string word)
{
    // Any word containing PRESS shares one section, so "SHIFT PRESS" becomes "PRESS". It is tested
    // first and wins when a word holds both.
    if (ContainsText(word, "PRESS")) return "PRESS";
    if (ContainsText(word, "RELEASE")) return "RELEASE";
    return word;
}

std::string CommandWordOf(std::string_view line)
{
    const std::string_view trimmed = TrimView(line);
    const size_t end = trimmed.find('>');
    // Without ">" the trimmed line comes back in its own letter case; with it the word is in
    // capitals: "Wait>2" gives "WAIT".
    if (end == std::string_view::npos) return std::string(trimmed);
    return TrimmedUpper(trimmed.substr(0, end));
}

std::vector<std::string> SplitOutsideBraces(std::string_view text, char separator, int32_t maxParts)
{
    std::vector<std::string> parts;
    // With maxParts 2, "a,b,c" gives "a" and "b,c": once one part is stored, the rest stays whole.
    // Zero or less means no limit.
    const auto roomForAnother = [&] { return maxParts <= 0 || parts.size() + 1 < static_cast<size_t>(maxParts); };
    // A flag and not a depth, so the first "}" ends the braced stretch however many "{" came
    // before.
    bool braced = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') braced = true;
        else if (text[i] == '}') braced = false;
        else if (text[i] == separator && !braced && roomForAnother()) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The remainder is added even when empty, so the result has at least one part, and "a," gives
    // "a" and an empty one.
    parts.emplace_back(text.substr(start));
    return parts;
}

// The script pane's rules over the command definitions: the quick-help strip with its bold parameter, the function list's completions, the line after a chosen function, and the help topics.
#include "manager/command_defs/quick_help.h"

#include <algorithm>
#include <array>

#include "interpreter/script_text.h"
#include "manager/command_defs/command_definitions.h"

namespace {

// Released keys that never open the function list: the arrows move into and out of it, F8 opens the
// editor.
constexpr uint32_t kKeyUp = 0x26;
constexpr uint32_t kKeyDown = 0x28;
constexpr uint32_t kKeyF8 = 0x77;
// Fewer typed characters than this open no function list.
constexpr size_t kMinCompletionPrefix = 3;

// These never get a ">" when inserted, even if their section's NumFields is above 0. They are
// compared without regard to letter case.
constexpr std::array<std::string_view, 4> kWordsWithoutArrow = {"Press", "Release", "VBSTART", "VBEND"};

// Expects the section a word stands for, not the typed word: "PRESS ENTER" matches only after
// SectionOfWord has reduced it to "PRESS".
bool IsKeyCommand(std::string_view section) { return SameText(section, "PRESS") || SameText(section, "RELEASE"); }
bool IsLet(std::string_view section) { return SameText(section, "LET"); }

bool OpensNoList(uint32_t key) { return key == kKeyUp || key == kKeyDown || key == kKeyF8; }

// The word of the caret's line (or of the selection) and whether the caret stands in a parameter.
struct TCaretWord {
    // Upper-cased when it comes from a selection or from before a ">"; otherwise the trimmed line
    // as typed. The PRESS rule and the abbreviations are not applied yet.
    std::string Word;
    // Depends only on the line holding a ">", not on the caret's side of it. With the caret still
    // in the command word, the first parameter is taken.
    bool InParameters = false;
};

// Counts the separators outside braces before the caret: the parameter under it.
int32_t ParameterAtCaret(std::string_view line, int32_t caretColumn, char separator)
{
    // Pulls a negative column to 0 and one past the end to the line's length, so substr cannot
    // throw.
    const size_t end = std::clamp<int64_t>(caretColumn, 0, static_cast<int64_t>(line.size()));
    int32_t separators = 0;
    // One flag is enough because braces do not nest. In "Input>{a,b},c" with the caret at the end,
    // the first comma is skipped and the second counted, giving parameter 2.
    bool braced = false;
    for (const char c : line.substr(0, end)) {
        if (c == '{') braced = true;
        else if (c == '}') braced = false;
        else if (c == separator && !braced) ++separators;
    }
    return separators + 1;
}

// A selection takes precedence over the line and switches off the bold parameter.
TCaretWord CaretWord(const TQuickHelpInput& input)
{
    if (!input.Selection.empty()) return {TrimmedUpper(input.Selection), false};
    return {CommandWordOf(input.Line), TrimView(input.Line).find('>') != std::string_view::npos};
}

// Every section line of the file ("[" name "]", blanks around it not counting) whose name begins with
// `prefix` (letter case not counting) and holds no "_", without its brackets, sorted and each once.
std::vector<std::string> Completions(std::string_view prefix, const TCommandDefinitions& definitions)
{
    // With the bracket included, a single prefix test covers both header and name: "mes" becomes
    // "[mes", which "[MessageModal]" begins with.
    const std::string opening = "[" + std::string(prefix);
    std::vector<std::string> entries;
    for (const std::string& raw : definitions.RawLines()) {
        const std::string_view line = TrimView(raw);
        const bool offered = line.size() > opening.size() && line.back() == ']' && StartsWithText(line, opening) &&
                             line.find('_') == std::string_view::npos;
        if (offered) entries.emplace_back(line.substr(1, line.size() - 2));
    }
    const auto before = [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); };
    // Sorting has to come first, since std::unique drops only neighbours. Being stable, it keeps
    // names that differ only in letter case in file order, so the file's first spelling survives.
    std::stable_sort(entries.begin(), entries.end(), before);
    entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return SameText(a, b); }),
                  entries.end());
    return entries;
}

// A word that already names a section opens no list, even if longer names begin with it.
// Abbreviations are not resolved here, so a short word without a section of its own can still get
// completions.
bool OffersCompletions(const TQuickHelpInput& input, std::string_view word, const TCommandDefinitions& definitions)
{
    return input.Selection.empty() && TrimView(input.Line).find('>') == std::string_view::npos && !OpensNoList(input.Key) &&
           word.size() >= kMinCompletionPrefix && !input.Inserting && !definitions.HasSection(word);
}

// The syntax line with where each parameter's caption stands in it.
struct TSyntax {
    std::string Text;
    std::vector<std::pair<size_t, size_t>> Parameters;  // start and length in Text
};

std::string CaptionWithoutColon(std::string caption)
{
    if (caption.ends_with(':')) caption.pop_back();
    return caption;
}

TSyntax SyntaxLine(std::string_view section, const TCommandDefinitions& definitions)
{
    // An absent section keeps the name as asked for and, through Command's defaults, reads as one
    // parameter: "Foo" gives "Foo>Parm 1".
    TSyntax syntax{definitions.SectionSpelling(section).value_or(std::string(section)), {}};
    const std::vector<TParameterDefinition> parameters = definitions.Command(section).Parameters;
    if (parameters.empty()) return syntax;
    syntax.Text += IsKeyCommand(section) ? ' ' : '>';
    const char separator = IsLet(section) ? '=' : ',';
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) syntax.Text += separator;
        const std::string caption = CaptionWithoutColon(parameters[i].Caption);
        // The start must be taken before the caption is appended. For Let with captions "Name:"
        // and "Value:" the text is "Let>Name=Value" and the pairs are (4, 4) and (9, 5).
        syntax.Parameters.emplace_back(syntax.Text.size(), caption.size());
        syntax.Text += caption;
    }
    return syntax;
}

} // namespace

TQuickHelp UpdateQuickHelp(const TQuickHelpInput& input, const TCommandDefinitions& definitions)
{
    TQuickHelp help;
    const TCaretWord caret = CaretWord(input);
    if (OffersCompletions(input, caret.Word, definitions)) help.Completions = Completions(caret.Word, definitions);
    // Change is still Keep, so a blank line leaves the strip showing what it showed before.
    if (caret.Word.empty()) return help;

    const std::string section = definitions.SectionOfWord(caret.Word);
    // Clearing the strip does not touch Completions: a half-typed word can clear the strip and
    // open the list in one result.
    if (!definitions.HasSection(section)) {
        help.Change = TQuickHelp::TChange::Clear;
        return help;
    }
    TSyntax syntax = SyntaxLine(section, definitions);
    help.Change = TQuickHelp::TChange::Show;
    help.Text = std::move(syntax.Text);
    if (caret.InParameters && !syntax.Parameters.empty()) {
        // Let's parameters are joined by "=", also where an abbreviation stands for it.
        const int32_t parameter = ParameterAtCaret(input.Line, input.CaretColumn, IsLet(section) ? '=' : ',');
        // The position counts from 1, so subtracting after the cap cannot go below 0. With two
        // captions and three separators before the caret, 4 is capped to 2 and index 1, the last
        // caption, turns bold.
        const size_t bold = std::min<size_t>(static_cast<size_t>(parameter), syntax.Parameters.size()) - 1;
        help.BoldStart = syntax.Parameters[bold].first;
        help.BoldLength = syntax.Parameters[bold].second;
    }
    return help;
}

std::string SyntaxOf(std::string_view section, const TCommandDefinitions& definitions)
{
    return SyntaxLine(section, definitions).Text;
}

TFunctionInsertion InsertedFunction(std::string_view entry, std::string_view line, const TCommandDefinitions& definitions)
{
    std::string inserted(entry);
    const bool withoutArrow = std::any_of(kWordsWithoutArrow.begin(), kWordsWithoutArrow.end(),
                                          [&](std::string_view word) { return SameText(word, entry); });
    // An absent NumFields counts as 0 here and adds no ">", unlike Command, which falls back to
    // one parameter.
    if (!withoutArrow && definitions.ReadInteger(entry, "NumFields", 0) > 0) inserted += '>';

    const std::string_view typed = TrimView(line);
    // A blank line needs its own path: searching for an empty text would match without moving
    // forward and the loop below would not end. The entry goes after the existing blanks.
    if (typed.empty()) {
        const std::string result = std::string(line) + inserted;
        return {result, static_cast<int32_t>(result.size())};
    }
    TFunctionInsertion insertion;
    size_t start = 0;
    // `typed` is a part of `line`, so at least one match is found and the caret gets set. "  mess"
    // with "MessageModal" and its ">" becomes "  MessageModal>", caret at 2 + 13 = 15.
    for (size_t found = line.find(typed); found != std::string_view::npos; found = line.find(typed, start)) {
        insertion.Line.append(line.substr(start, found - start)).append(inserted);
        insertion.CaretColumn = static_cast<int32_t>(insertion.Line.size());
        start = found + typed.size();
    }
    insertion.Line.append(line.substr(start));
    return insertion;
}

std::string CaretHelpTopic(std::string_view selection, std::string_view line)
{
    if (!selection.empty()) return KeyFormWord(TrimmedUpper(selection));
    return KeyFormWord(CommandWordOf(line));
}

std::string StripHelpTopic(std::string_view stripText)
{
    const std::string_view strip = TrimView(stripText);
    const size_t arrow = strip.find('>');
    return KeyFormWord(arrow == std::string_view::npos ? std::string(strip) : TrimmedUpper(strip.substr(0, arrow)));
}

std::vector<std::string> CommandHelpKeywords(const TCommandDefinitions& definitions)
{
    std::vector<std::string> keywords;
    // The PRESS and RELEASE rule runs before the duplicate check, so different words that reduce
    // to "PRESS" leave one keyword.
    const auto add = [&keywords](const std::string& word) {
        const std::string keyword = KeyFormWord(word);
        const bool known = std::ranges::any_of(keywords, [&](const std::string& k) { return SameText(k, keyword); });
        if (!keyword.empty() && !known) keywords.push_back(keyword);
    };
    // The presence of NumFields marks a command section, whatever its value; a command with 0
    // fields is included.
    for (const std::string& section : definitions.SectionNames())
        if (definitions.Value(section, "NumFields")) add(section);
    bool inAbbreviations = false;
    for (const std::string& raw : definitions.RawLines()) {
        const std::string_view line = TrimView(raw);
        if (line.starts_with('[')) {
            // Without a "]" the length is huge and substr stops at the line's end, so the rest of
            // the line is the name.
            inAbbreviations = SameText(TrimView(line.substr(1, line.find(']') - 1)), kAbbreviationsSection);
            continue;
        }
        const size_t equals = line.find('=');
        if (inAbbreviations && !line.starts_with(';') && equals != std::string_view::npos)
            add(std::string(TrimView(line.substr(0, equals))));
    }
    return keywords;
}

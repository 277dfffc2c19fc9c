// comdef.ini as the authoring tools read it: every command and option definition stays inside its bounds, the builder's FormHeight written into the file reads back, the quick help's bold part and completions stay inside what it shows and offers, the help keywords come each once, and the variable explorer's names come each once, sorted, with their lines in order.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/var_explorer/assigned_variables.h"
#include "interpreter/script_text.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/quick_help.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The quick help scans every raw line for completions: a few lines show what it does with any of them.
constexpr size_t kQuickHelpLines = 16;
constexpr int32_t kFormHeight = 345;

// A list option needs at least one entry because Selected has to name one, while a text option may
// have none. Descriptions and Values are read in parallel, so a differing count would pair an
// entry with the wrong value or with none.
void CheckOption(const TOptionDefinition& option)
{
    FuzzCheck(option.IsText || !option.Descriptions.empty(), "a list option without entries is offered");
    FuzzCheck(option.Descriptions.size() == option.Values.size(), "each entry has its value");
    FuzzCheck(option.Descriptions.size() <= static_cast<size_t>(kMaxOptionEntries), "too many option entries");
    // With three entries, Selected may be 0 to 2, and 3 is rejected. The sign is tested before the
    // cast, since a negative number would turn into a huge size_t. A text option's Selected is
    // left unchecked.
    if (!option.IsText)
        FuzzCheck(option.Selected >= 0 && static_cast<size_t>(option.Selected) < option.Descriptions.size(),
                  "the selected entry lies outside the list");
}

void CheckCommand(const TCommandDefinitions& definitions, const std::string& section)
{
    const TCommandDefinition command = definitions.Command(section);
    FuzzCheck(command.Parameters.size() <= static_cast<size_t>(kMaxCommandFields), "too many parameters");
    FuzzCheck(command.Options.size() <= static_cast<size_t>(kMaxCommandOptions), "too many options");
    for (const TOptionDefinition& option : command.Options) CheckOption(option);
    // Result positions count from 1, so 0 is rejected as well as negative numbers.
    for (const int32_t position : command.Returns) FuzzCheck(position > 0, "a result position below 1");
    FuzzCheck(command.Description.size() < kProfileBufferSize, "a value longer than the profile buffer");
}

// Writes the height into a copy of the text, parses that copy from scratch and looks the section
// up again, so the value has to survive the file form and not just sit in memory.
void CheckFormHeight(std::string_view text, const std::string& section)
{
    const TCommandDefinitions written(WithFormHeight(text, section, kFormHeight));
    FuzzCheck(written.Command(section).FormHeight == kFormHeight, "the written FormHeight does not read back");
}

TQuickHelpInput AtCaret(std::string_view line, int32_t caret, std::string_view selection = {})
{
    return TQuickHelpInput{.Line = line, .CaretColumn = caret, .Selection = selection, .Key = 0, .Inserting = false};
}

void CheckQuickHelp(const TCommandDefinitions& definitions, std::string_view line)
{
    // The caret stands at the start, middle and end of the line: columns 0, 4 and 9 for nine
    // characters, and three times 0 for an empty line.
    for (const int32_t caret : {0, static_cast<int32_t>(line.size() / 2), static_cast<int32_t>(line.size())}) {
        const TQuickHelp help = UpdateQuickHelp(AtCaret(line, caret), definitions);
        // The bold part may end exactly at the text's end, hence <= and not <.
        FuzzCheck(help.BoldStart + help.BoldLength <= help.Text.size(), "the bold part passes the strip's text");
        FuzzCheck(help.Change == TQuickHelp::TChange::Show || help.Text.empty(), "text for a strip that is not shown");
        // The order ignores case by comparing upper-cased entries. Equal neighbours pass, so this
        // does not show that an entry is offered only once.
        FuzzCheck(std::is_sorted(help.Completions.begin(), help.Completions.end(),
                                 [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); }),
                  "the completions are not sorted");
        for (const std::string& entry : help.Completions) {
            FuzzCheck(entry.find('_') == std::string::npos, "a completion with an underscore");
            // The prefix is the whole trimmed line wherever the caret stands, not just the part
            // before it.
            FuzzCheck(StartsWithText(entry, TrimView(line)), "a completion that does not begin with the typed word");
        }
    }
    // At most the first eight characters serve as the selection. They are kept in a named string
    // because AtCaret takes only a view, which must stay valid during the call.
    const std::string selected(line.substr(0, std::min<size_t>(line.size(), 8)));
    (void)UpdateQuickHelp(AtCaret(line, 0, selected), definitions);
    (void)CaretHelpTopic({}, line);
}

void CheckHelpKeywords(const TCommandDefinitions& definitions)
{
    const std::vector<std::string> keywords = CommandHelpKeywords(definitions);
    // Each keyword is compared with those before it, so every pair is met once: three keywords
    // give (1,0), (2,0) and (2,1).
    for (size_t i = 0; i < keywords.size(); ++i) {
        FuzzCheck(!keywords[i].empty(), "an empty help keyword");
        for (size_t j = 0; j < i; ++j) FuzzCheck(!SameText(keywords[i], keywords[j]), "a help keyword twice");
    }
}

void CheckAssignedVariables(const TCommandDefinitions& definitions)
{
    // The file's own raw lines stand in for the script, so one input supplies both the lines to
    // search and the definitions to search them with.
    const std::vector<TAssignedVariable> variables = AssignedVariables(definitions.RawLines(), definitions);
    for (size_t i = 0; i < variables.size(); ++i) {
        FuzzCheck(!variables[i].Name.empty() && !variables[i].Lines.empty(), "an empty name or a name without lines");
        // The strict < proves order and uniqueness together: "Abc" and "ABC" both become "ABC" and
        // fail as neighbours.
        FuzzCheck(i == 0 || UpperCase(variables[i - 1].Name) < UpperCase(variables[i].Name),
                  "names not sorted or not each once");
        // Line numbers must rise strictly, so the same line listed twice fails too. A name with a
        // single line skips the loop.
        for (size_t n = 1; n < variables[i].Lines.size(); ++n)
            FuzzCheck(variables[i].Lines[n - 1].Number < variables[i].Lines[n].Number, "a name's lines out of order");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    const TCommandDefinitions definitions(text);
    const std::vector<std::string> sections = definitions.SectionNames();
    for (const std::string& section : sections) CheckCommand(definitions, section);
    if (!sections.empty()) CheckFormHeight(text, sections.front());
    // This runs for every input, even an empty one, and covers a section the text may not contain,
    // where the call above uses one that SectionNames reported.
    CheckFormHeight(text, "Fuzz Command");
    const std::vector<std::string>& lines = definitions.RawLines();
    for (size_t i = 0; i < lines.size() && i < kQuickHelpLines; ++i) CheckQuickHelp(definitions, lines[i]);
    CheckAssignedVariables(definitions);
    CheckHelpKeywords(definitions);
    return 0;
}

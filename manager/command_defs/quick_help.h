// The script pane's rules over the command definitions: the quick-help strip for the caret's line with the parameter under the caret in bold, the function list's completions, the inserted function's line, and the help topics (no Windows header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TCommandDefinitions;

// Where the memo stands when the strip is refreshed.
struct TQuickHelpInput {
    std::string_view Line;       // the caret's line, untrimmed
    int32_t CaretColumn = 0;     // bytes from the line's start
    std::string_view Selection;  // the selected text; empty: none
    // The key released (a virtual-key code; 0: none). Up, Down and F8 never open the function list.
    uint32_t Key = 0;
    // A function from the list is being inserted: the list is not opened again.
    bool Inserting = false;
};

struct TQuickHelp {
    enum class TChange { Keep, Clear, Show };
    TChange Change = TChange::Keep;
    // For Show: the syntax, and the bytes of it set in bold (BoldLength 0: nothing bold).
    std::string Text;
    size_t BoldStart = 0;
    size_t BoldLength = 0;
    // The function list's entries: for a line without ">" of at least three characters that names no
    // section, the section lines ("[" name "]") whose name begins with it and holds no "_", each once,
    // sorted with letter case not counting; empty: the list stays hidden.
    std::vector<std::string> Completions;
};

// The strip's change for the memo's state (the word and its parameter, the section's captions). The
// parameter under the caret counts the separators outside braces before it ("=" where the section is
// LET, also through an abbreviation; else ","); for PRESS and RELEASE the bold part is the key name
// after the blank.
TQuickHelp UpdateQuickHelp(const TQuickHelpInput& input, const TCommandDefinitions& definitions);

// The syntax line of a command section alone (what the strip shows without bold): the section's
// spelling, ">" (a blank for PRESS and RELEASE), the captions without one trailing ":" joined by ","
// ("=" for LET); the word alone when it takes no parameters.
std::string SyntaxOf(std::string_view section, const TCommandDefinitions& definitions);

// The line after choosing `entry` in the function list on `line`: the entry, with ">" unless it is
// Press, Release, VBSTART or VBEND or its section's NumFields is 0 or absent, put in place of every
// occurrence of the trimmed line's text (letter case counting); the caret's column after it (the end of
// the last replacement).
struct TFunctionInsertion {
    std::string Line;
    int32_t CaretColumn = 0;
};
TFunctionInsertion InsertedFunction(std::string_view entry, std::string_view line, const TCommandDefinitions& definitions);

// The help topic of the caret: the selection upper-cased and trimmed, else the caret line's word (the
// trimmed line without ">", the upper-cased text before ">" with one); then the PRESS and RELEASE rule.
// Empty: no help.
std::string CaretHelpTopic(std::string_view selection, std::string_view line);
// The strip button's topic: the strip's trimmed text before ">" upper-cased when it holds ">", else the
// whole strip; then the PRESS and RELEASE rule.
std::string StripHelpTopic(std::string_view stripText);

// Every keyword help for a command asks the help file for, each once (letter case not counting), in file
// order: the name of each command section (as the palette and the code builder name the command) and
// each short command word of "_Abbreviations", after the PRESS and RELEASE rule. The words of script
// lines that the editor asks for are among them.
std::vector<std::string> CommandHelpKeywords(const TCommandDefinitions& definitions);

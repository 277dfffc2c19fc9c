// TCommandDefinitions: the command definitions file "comdef.ini" as the authoring tools read it: its sections and keys looked up as the system's profile functions look them up, its plain lines, each command's and option's definition with bounded counts, and the section a script line's command word stands for (no Windows header).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the code builder takes a parameter (its "ButtonType").
enum class TInputKind : int32_t {
    Text = 0,          // a single-line text box (also every value not listed)
    File = 1,          // a text box with "Browse..."
    Window = 2,        // the titles of the visible top-level windows, with "Refresh"
    PressKey = 3,      // the key names of Press
    ReleaseKey = 4,    // the modifier key names of Release
    ZeroOne = 5,       // "0" and "1"
    TrueFalse = 6,     // "TRUE" and "FALSE"
    EncodeDecode = 7,  // "ENCODE" and "DECODE"
};

struct TParameterDefinition {
    std::string Caption;  // "Parm 1:" when absent
    std::string Default;
    TInputKind Kind = TInputKind::Text;
    bool Mandatory = true;
};

// An option variable that usually goes with a command, from the option section of its name.
struct TOptionDefinition {
    std::string Variable;  // as the command's "Option"+k key names it: the option section and the script variable it sets
    std::string Caption;
    bool IsText = false;   // "Type" is "text" (any letter case); otherwise a list
    // A text option's initial text.
    std::string DefaultText;
    // A list option: the entries' texts and the values they write ("-1": nothing is written), and the
    // entry selected at first (from 0; clamped into the entries).
    std::vector<std::string> Descriptions;
    std::vector<std::string> Values;
    int32_t Selected = 0;
};

struct TCommandDefinition {
    std::string Section;  // as asked for
    std::string Description;
    // NumFields of 0 or less: none.
    std::vector<TParameterDefinition> Parameters;
    // The options offered, in the order of their keys: an empty "Option"+k key, a missing option section
    // and a list without entries are left out, so every entry here is one row of the code builder.
    std::vector<TOptionDefinition> Options;
    bool CaptureTool = false;
    // The parameter positions (from 1) whose values name result variables; positions that are no whole
    // number above 0 are left out. Empty: the command writes no variable the explorer lists.
    std::vector<int32_t> Returns;
    int32_t FormHeight = 0;
};

// Bounds of what one section may ask for: a file that asks for more gets this many.
inline constexpr int32_t kMaxCommandFields = 64;
inline constexpr int32_t kMaxCommandOptions = 64;
inline constexpr int32_t kMaxOptionEntries = 256;
// A profile string is read into a buffer of this size: longer values are cut to one byte less.
inline constexpr size_t kProfileBufferSize = 2048;

inline constexpr char kAbbreviationsSection[] = "_Abbreviations";

class TCommandDefinitions {
public:
    // No file: no sections and no lines.
    TCommandDefinitions() = default;
    // Lines end at CR, LF or CR LF.
    explicit TCommandDefinitions(std::string_view text);

    // The file's plain lines (without their breaks); empty when the file is missing or empty.
    const std::vector<std::string>& RawLines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }

    // ---- The profile functions' reading. Section and key names match with letter case not counting and
    // without the blanks around them; the first section of a name and the first line of a key in it
    // count. A value loses the blanks around it and one pair of matching quotes (' or ") around it, and
    // is cut to kProfileBufferSize - 1 bytes. Lines beginning with ";" and lines without "=" hold no key.
    bool HasSection(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // The value as a whole number (blanks before it, a sign, decimal digits or "$"/"x"/"0x" hex, nothing
    // after, inside 32 bits); `fallback` when absent or not such a number.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // The section names in file order, each once, as their headers write them.
    std::vector<std::string> SectionNames() const;
    // A section's name as its header line writes it ("MessageModal" for "messagemodal"); none when the
    // file has no such section.
    std::optional<std::string> SectionSpelling(std::string_view section) const;

    // ---- The definitions.
    // The command section's definition (defaults where keys are absent; an absent section reads as all
    // defaults: one parameter "Parm 1:").
    TCommandDefinition Command(std::string_view section) const;
    // The option section of `variable`; none when the file has no such section.
    std::optional<TOptionDefinition> Option(std::string_view variable) const;
    // The section's "Returns" positions alone (as in Command), for readers that ask for every line.
    std::vector<int32_t> Returns(std::string_view section) const;

    // ---- Command words. The word of a line is CommandWordOf's; a word containing "PRESS" is "PRESS",
    // else one containing "RELEASE" is "RELEASE" (letter case not counting); then a non-empty value of
    // the word's key in "_Abbreviations" names the section it stands for (else the word stands for itself).
    std::string SectionOfWord(std::string_view word) const;
    std::string SectionOfLine(std::string_view line) const;

private:
    struct TSection {
        std::string Name;  // as its header writes it
        std::map<std::string, std::string> Values;  // by upper-cased key, the first line's value
    };
    const TSection* Find(std::string_view section) const;

    std::vector<std::string> lines_;
    std::vector<TSection> sections_;                 // in file order
    std::map<std::string, size_t> sectionIndex_;     // upper-cased name -> first section of that name
};

// The file's text with the section's "FormHeight" set to `height` (the other lines kept as they are;
// the section added at the end when missing).
std::string WithFormHeight(std::string_view fileText, std::string_view section, int32_t height);

// The text trimmed as the interpreter trims (every character of code 32 or below) and upper-cased (a to z).
std::string TrimmedUpper(std::string_view text);
// The PRESS and RELEASE rule of command words and help topics, letter case not counting anywhere (so
// "Press Enter", a line without ">", is a PRESS line): a word containing "PRESS" is "PRESS", else one
// containing "RELEASE" is "RELEASE"; any other word is kept.
std::string KeyFormWord(std::string word);
// The command word of a script line before the PRESS and RELEASE rule: the trimmed text before the
// first ">" of the trimmed line, upper-cased; without ">" the trimmed line, letter case kept.
std::string CommandWordOf(std::string_view line);

// Splits `text` at `separator` where it stands outside braces: a "{" opens a braced part when none is
// open, any "}" closes it (braces do not nest). With `maxParts` reached, the last part takes the rest
// of the text, later separators included. An empty text gives one empty part. `maxParts` of 0 or less:
// no limit.
std::vector<std::string> SplitOutsideBraces(std::string_view text, char separator, int32_t maxParts = 0);

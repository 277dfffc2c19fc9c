// The script language's colouring: lines read as the runner reads them (comment lines and blocks, VBScript blocks, the command word, label lines), their arguments cut into strings, numbers, operators and names.
#include "manager/properties/script_colouring.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "desktop/key_names.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/command_names.h"
#include "interpreter/line_shapes.h"
#include "interpreter/script_text.h"

namespace {

// No word of the vocabularies is longer: a longer one is looked up no further.
constexpr size_t kLongestWord = 32;

// The runner's own commands and the flow words, with the codes the runner keeps for itself ("Case"
// lines do nothing and are left out).
constexpr std::string_view kRunnerWords[] = {
    "If", "ENDIF", "ELSE", "Label", "Goto", "Repeat", "Until", "Gosub", "End", "OnEvent", "Include", "Exit",
    "DIALOG", "ENDDIALOG", "VBSTART", "VBEND", "Remark", "SRT", "IfWindowOpen", "IfFileExists", "IfFileChanged",
    "IfDirExists", "IFW", "GOT", "IFE", "IFC", "UNT", "GOS", "IFD", "DIA", "ELS", "VBS", "EXI", "INC",
};

// VBScript's keywords, statements, built-in functions and common constants.
constexpr std::string_view kVBScriptWords[] = {
    // Keywords and statements.
    "And", "As", "Boolean", "ByRef", "Byte", "ByVal", "Call", "Case", "Class", "Const", "Currency", "Default",
    "Dim", "Do", "Double", "Each", "Else", "ElseIf", "Empty", "End", "Enum", "Eqv", "Erase", "Err", "Error",
    "Event", "Exit", "Explicit", "False", "For", "Function", "Get", "GoTo", "If", "Imp", "In", "Integer", "Is",
    "Let", "Like", "Long", "Loop", "LSet", "Me", "Mod", "New", "Next", "Not", "Nothing", "Null", "On", "Option",
    "Optional", "Or", "ParamArray", "Preserve", "Private", "Property", "Public", "RaiseEvent", "Randomize",
    "ReDim", "Rem", "Resume", "RSet", "Select", "Set", "Single", "Static", "Step", "Stop", "Sub", "Then", "To",
    "True", "TypeOf", "Until", "Variant", "Wend", "While", "With", "Xor",
    // Functions.
    "Abs", "Array", "Asc", "AscB", "AscW", "Atn", "CBool", "CByte", "CCur", "CDate", "CDbl", "Chr", "ChrB",
    "ChrW", "CInt", "CLng", "Cos", "CreateObject", "CSng", "CStr", "Date", "DateAdd", "DateDiff", "DatePart",
    "DateSerial", "DateValue", "Day", "Escape", "Eval", "Execute", "ExecuteGlobal", "Exp", "Filter", "Fix",
    "FormatCurrency", "FormatDateTime", "FormatNumber", "FormatPercent", "GetLocale", "GetObject", "GetRef",
    "Hex", "Hour", "InputBox", "InStr", "InStrB", "InStrRev", "Int", "IsArray", "IsDate", "IsEmpty", "IsNull",
    "IsNumeric", "IsObject", "Join", "LBound", "LCase", "Left", "LeftB", "Len", "LenB", "LoadPicture", "Log",
    "LTrim", "Mid", "MidB", "Minute", "Month", "MonthName", "MsgBox", "Now", "Oct", "Replace", "RGB", "Right",
    "RightB", "Rnd", "Round", "RTrim", "ScriptEngine", "Second", "SetLocale", "Sgn", "Sin", "Space", "Split",
    "Sqr", "StrComp", "String", "StrReverse", "Tan", "Time", "Timer", "TimeSerial", "TimeValue", "Trim",
    "TypeName", "UBound", "UCase", "Unescape", "VarType", "Weekday", "WeekdayName", "Year",
    // Constants.
    "vbCr", "vbCrLf", "vbLf", "vbNewLine", "vbNullChar", "vbNullString", "vbTab", "vbOKOnly", "vbOKCancel",
    "vbYesNo", "vbYes", "vbNo",
};

constexpr std::string_view kOperatorChars = "+-*/=<>(){}[],;&|^!%";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordStart(char c) { return IsLetter(c) || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }
bool IsOperatorChar(char c) { return kOperatorChars.find(c) != std::string_view::npos; }

// The word upper-cased in `buffer`; empty when it is too long to be any word of a vocabulary.
std::string_view UpperInto(std::string_view word, std::array<char, kLongestWord>& buffer)
{
    if (word.size() > buffer.size()) return {};
    for (size_t i = 0; i < word.size(); ++i) buffer[i] = UpCaseChar(word[i]);
    return {buffer.data(), word.size()};
}

size_t SkipBlanks(std::string_view line, size_t at)
{
    while (at < line.size() && IsBlankChar(line[at])) ++at;
    return at;
}

// Adds runs in order, joining one to the run before it when both have the same style.
class TRunBuilder {
public:
    explicit TRunBuilder(std::vector<TScriptRun>& runs) : runs_(runs) {}

    void Add(size_t start, size_t length, TScriptStyle style)
    {
        if (length == 0) return;
        if (!runs_.empty() && runs_.back().Style == style && runs_.back().Start + runs_.back().Length == start) {
            runs_.back().Length += length;
            return;
        }
        runs_.push_back({start, length, style});
    }

private:
    std::vector<TScriptRun>& runs_;
};

// The end of a double-quoted text starting at `at` (past its closing quote, or the line's end).
// VBScript writes a quote inside one as two.
size_t StringEnd(std::string_view line, size_t at, bool doubledQuotes)
{
    for (size_t i = at + 1; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        if (doubledQuotes && i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return line.size();
}

// A number is digits with at most one decimal point among them; digits run into letters make a name.
size_t WordEnd(std::string_view line, size_t at, size_t to)
{
    while (at < to && (IsWordChar(line[at]) || line[at] == '.')) {
        if (line[at] == '.' && !(at + 1 < to && IsDigit(line[at + 1]))) break;
        ++at;
    }
    return at;
}

bool IsNumber(std::string_view token)
{
    bool point = false;
    for (const char c : token) {
        if (c == '.' && !point) point = true;
        else if (!IsDigit(c)) return false;
    }
    return true;
}

// The arguments of a script line from `at` to `to`: texts in quotes, numbers, operators and names.
void ColourArguments(std::string_view line, size_t at, size_t to, TRunBuilder& runs)
{
    while (at < to) {
        const char c = line[at];
        size_t end = at + 1;
        TScriptStyle style = TScriptStyle::Default;
        if (c == '"') {
            end = std::min(StringEnd(line, at, false), to);
            style = TScriptStyle::String;
        } else if (IsDigit(c)) {
            end = WordEnd(line, at, to);
            style = IsNumber(line.substr(at, end - at)) ? TScriptStyle::Number : TScriptStyle::Identifier;
        } else if (IsWordStart(c)) {
            while (end < to && IsWordChar(line[end])) ++end;
            style = TScriptStyle::Identifier;
        } else if (IsOperatorChar(c)) {
            style = TScriptStyle::Operator;
        }
        runs.Add(at, end - at, style);
        at = end;
    }
}

// A line inside a VBScript block: its comments (an apostrophe or Rem to the line's end), texts,
// numbers, operators, VBScript's own words and other names.
void ColourVBScriptLine(std::string_view line, const TScriptVocabulary& vocabulary, TRunBuilder& runs)
{
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        size_t end = at + 1;
        TScriptStyle style = TScriptStyle::Default;
        if (c == '\'') {
            end = line.size();
            style = TScriptStyle::Comment;
        } else if (c == '"') {
            end = StringEnd(line, at, true);
            style = TScriptStyle::String;
        } else if (IsDigit(c)) {
            end = WordEnd(line, at, line.size());
            style = IsNumber(line.substr(at, end - at)) ? TScriptStyle::Number : TScriptStyle::Identifier;
        } else if (IsWordStart(c)) {
            while (end < line.size() && IsWordChar(line[end])) ++end;
            const std::string_view word = line.substr(at, end - at);
            style = vocabulary.IsVBScriptWord(word) ? TScriptStyle::VBScript : TScriptStyle::Identifier;
            if (SameText(word, "Rem")) {
                end = line.size();
                style = TScriptStyle::Comment;
            }
        } else if (IsOperatorChar(c)) {
            style = TScriptStyle::Operator;
        }
        runs.Add(at, end - at, style);
        at = end;
    }
}

// Where the name of a label line or of a subroutine-start line begins; none for other lines.
std::optional<size_t> JumpTargetNameStart(std::string_view line)
{
    std::optional<std::string_view> name = LabelLineName(line);
    if (!name) name = SubroutineStartLineName(line);
    if (!name) return std::nullopt;
    return name->empty() ? line.size() : static_cast<size_t>(name->data() - line.data());
}

// The key name of a Press or Release line whose argument starts at `at`: the trimmed text before a
// "*" (a repeat count follows it), else the whole argument as it stands. Its start and length.
std::pair<size_t, size_t> KeyNameSpan(std::string_view line, size_t at)
{
    const std::string_view argument = line.substr(std::min(at, line.size()));
    const size_t star = argument.find('*');
    if (star == std::string_view::npos) return {at, argument.size()};
    const std::string_view before = argument.substr(0, star);
    const std::string_view trimmed = TrimView(before);
    if (trimmed.empty()) return {at, 0};
    return {at + static_cast<size_t>(trimmed.data() - before.data()), trimmed.size()};
}

// A line the runner carries out: its command word (a word of the vocabulary), a key name after
// Press or Release, the arguments, and the name of a label or subroutine start.
void ColourCommandLine(std::string_view line, const TScriptVocabulary& vocabulary, TRunBuilder& runs)
{
    const size_t start = SkipBlanks(line, 0);
    runs.Add(0, start, TScriptStyle::Default);
    const std::optional<size_t> nameStart = JumpTargetNameStart(line);
    const size_t commandEnd = nameStart.value_or(line.size());

    // The command word: the text before the first ">", or before the first blank when there is none.
    const size_t close = line.find('>', start);
    size_t blank = start;
    while (blank < line.size() && !IsBlankChar(line[blank])) ++blank;
    const size_t wordEnd = std::min(close != std::string_view::npos ? close : blank, commandEnd);
    const std::string_view word = TrimRightView(line.substr(start, wordEnd - start));
    size_t at = start;
    if (!word.empty() && vocabulary.IsCommandWord(word)) {
        runs.Add(start, word.size(), TScriptStyle::Reserved);
        at = start + word.size();
        const bool press = SameText(word, "Press") || SameText(word, "PRE");
        const bool release = SameText(word, "Release") || SameText(word, "REL");
        if (press || release) {
            const size_t argument = close != std::string_view::npos ? close + 1 : std::min(blank + 1, line.size());
            const auto [keyStart, keyLength] = KeyNameSpan(line, argument);
            if (keyLength > 0 && vocabulary.IsKeyName(line.substr(keyStart, keyLength), release)) {
                ColourArguments(line, at, keyStart, runs);
                runs.Add(keyStart, keyLength, TScriptStyle::Reserved);
                at = keyStart + keyLength;
            }
        }
    }
    ColourArguments(line, at, commandEnd, runs);
    if (nameStart) runs.Add(*nameStart, line.size() - *nameStart, TScriptStyle::Label);
}

bool IsVBScriptEnd(std::string_view line) { return SameText(TrimLeftView(line), "VBEND"); }

} // namespace

TScriptVocabulary::TScriptVocabulary(const std::vector<std::string>& commandWords,
                                     std::function<bool(std::string_view, bool)> isKeyName)
    : isKeyName_(std::move(isKeyName))
{
    for (const std::string& word : commandWords) commandWords_.insert(UpperCase(word));
    for (const std::string_view word : kVBScriptWords) vbScriptWords_.insert(UpperCase(word));
}

const TScriptVocabulary& TScriptVocabulary::Standard()
{
    static const TScriptVocabulary standard = [] {
        std::vector<std::string> words;
        for (const TCommandSpec& spec : CommandVocabulary()) {
            words.emplace_back(spec.Code);
            if (!spec.Word.empty()) words.emplace_back(spec.Word);
        }
        for (const std::string_view word : kRunnerWords) words.emplace_back(word);
        return TScriptVocabulary(words, [](std::string_view keyName, bool release) {
            return !(release ? ReleaseKeyAction(keyName, false) : PressKeyAction(keyName, false)).Empty();
        });
    }();
    return standard;
}

bool TScriptVocabulary::Contains(const TWordSet& words, std::string_view word)
{
    std::array<char, kLongestWord> buffer{};
    const std::string_view upper = UpperInto(word, buffer);
    return !upper.empty() && words.find(upper) != words.end();
}

bool TScriptVocabulary::IsCommandWord(std::string_view word) const { return Contains(commandWords_, word); }

bool TScriptVocabulary::IsVBScriptWord(std::string_view word) const { return Contains(vbScriptWords_, word); }

void ColourScriptLine(std::string_view line, TColouringState& state, const TScriptVocabulary& vocabulary,
                      std::vector<TScriptRun>& runs)
{
    runs.clear();
    TRunBuilder builder(runs);
    // Block comments first: the runner passes over them wherever it reads, VBScript blocks included.
    if (state.InBlockComment || BeginsBlockComment(line)) {
        builder.Add(0, line.size(), TScriptStyle::Comment);
        // A line that opens a block and ends it too is a comment of its own.
        state.InBlockComment = state.InBlockComment ? !EndsBlockComment(line) : OpensBlockComment(line);
        return;
    }
    if (state.InVBScript) {
        if (!IsVBScriptEnd(line)) {
            ColourVBScriptLine(line, vocabulary, builder);
            return;
        }
        state.InVBScript = false;
        ColourCommandLine(line, vocabulary, builder);
        return;
    }
    if (TrimLeftView(line).starts_with("//")) {
        builder.Add(0, line.size(), TScriptStyle::Comment);
        return;
    }
    ColourCommandLine(line, vocabulary, builder);
    if (CommandCode(line) == "VBS") state.InVBScript = true;
}

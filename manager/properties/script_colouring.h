// The script language's colouring: the words it knows, and the tokenizer of one line, given the state carried from the line before, into style runs (no Windows header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// What a byte of a script line is shown as; the numbers are the memo's style numbers.
enum class TScriptStyle : uint8_t {
    Default,
    Comment,
    String,
    Reserved,  // command words and codes, key names after Press and Release, the flow words
    VBScript,  // keywords and functions of VBScript, inside a VBSTART block
    Operator,
    Number,
    Label,  // the name of a label line or of a subroutine start
    Identifier,
};
inline constexpr size_t kScriptStyleCount = 9;

struct TScriptRun {
    size_t Start = 0;
    size_t Length = 0;
    TScriptStyle Style = TScriptStyle::Default;

    bool operator==(const TScriptRun&) const = default;
};

// What a line leaves open for the next: a block comment (a line beginning "/*" up to a line ending
// "*/") and a VBScript block (a line of code VBS up to a line that is "VBEND"). A block comment
// inside a VBScript block hides its end, as the runner reads it.
struct TColouringState {
    bool InBlockComment = false;
    bool InVBScript = false;

    // As one number (the memo keeps one per line); 0 for the first line.
    int32_t Packed() const { return (InBlockComment ? 1 : 0) | (InVBScript ? 2 : 0); }
    static TColouringState Unpacked(int32_t packed) { return {(packed & 1) != 0, (packed & 2) != 0}; }
    bool operator==(const TColouringState&) const = default;
};

// The words the colouring knows, upper-cased, built once.
class TScriptVocabulary {
public:
    // `commandWords`: every command word and code the script takes as a line's command; `isKeyName`:
    // whether Press (or Release) with that key name sends a key.
    TScriptVocabulary(const std::vector<std::string>& commandWords,
                      std::function<bool(std::string_view keyName, bool release)> isKeyName);

    // The dispatcher's command words and codes, the runner's own commands and flow words, and the key
    // names of Press and Release.
    static const TScriptVocabulary& Standard();

    bool IsCommandWord(std::string_view word) const;
    bool IsKeyName(std::string_view keyName, bool release) const { return isKeyName_(keyName, release); }
    bool IsVBScriptWord(std::string_view word) const;

private:
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    using TWordSet = std::unordered_set<std::string, THash, std::equal_to<>>;
    static bool Contains(const TWordSet& words, std::string_view word);

    TWordSet commandWords_;
    TWordSet vbScriptWords_;
    std::function<bool(std::string_view, bool)> isKeyName_;
};

// The runs of one line (without its break), in order and covering it whole, adjacent runs of one style
// joined. `state` is the state the line starts in; it becomes the state the next line starts in.
// `runs` is filled afresh (kept by the caller so that its room is reused line after line).
void ColourScriptLine(std::string_view line, TColouringState& state, const TScriptVocabulary& vocabulary,
                      std::vector<TScriptRun>& runs);

// TTextSearch: one search of the editor over a text (case, whole words, regular expression through PCRE2, forward or backward), the replacement's expansion, and Replace All over a whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The option word of a search.
namespace SearchOptions {
inline constexpr uint16_t FromSelection = 0x08;  // search at once from the current selection
inline constexpr uint16_t MatchCase = 0x10;
inline constexpr uint16_t RegularExpression = 0x20;
inline constexpr uint16_t WholeWords = 0x40;
inline constexpr uint16_t Backwards = 0x80;
} // namespace SearchOptions

// A range of bytes of a text.
struct TTextRange {
    size_t Start = 0;
    size_t Length = 0;

    size_t End() const { return Start + Length; }
    bool operator==(const TTextRange&) const = default;
};

// The search for one find text with the options of an option word. Without the expression bit the find
// text is plain text. Letter case is ignored for A to Z only (unless MatchCase); a whole word has no
// letter, digit, "_" or byte above 127 right before or after it. Expressions are PCRE2's, with "^" and
// "$" at every line's start and end (CR, LF or CR LF) and "." not crossing a line break. A search
// remembers the match it found last, for Expand.
class TTextSearch {
public:
    TTextSearch(std::string_view findText, uint16_t options);
    ~TTextSearch();
    TTextSearch(TTextSearch&&) noexcept;
    TTextSearch& operator=(TTextSearch&&) noexcept;

    // Empty when the search can run; else the sentence that says why not (no find text, the
    // expression's fault and where, or an expression that took too long on the text).
    const std::string& Error() const { return error_; }
    bool Backwards() const;

    // The first match that starts at or after `from`.
    std::optional<TTextRange> FindForward(std::string_view text, size_t from);
    // The last match that lies wholly before `before` (the text from there on is not seen).
    std::optional<TTextRange> FindBackward(std::string_view text, size_t before);
    // Forward from `from` or, with the Backwards bit, backward from it.
    std::optional<TTextRange> Find(std::string_view text, size_t from);

    // The text that replaces the match found last in `text`: for an expression `replacement` as PCRE2's
    // extended replacement syntax expands it ($1, ${name}, \n, \t, \U ... \E; an unset group gives
    // nothing), otherwise `replacement` itself. None, with Error() set, for a replacement the expression
    // cannot expand.
    std::optional<std::string> Expand(std::string_view text, std::string_view replacement);

private:
    struct TCompiled;

    std::optional<TTextRange> MatchAt(std::string_view text, size_t subjectLength, size_t from, bool anchored);
    bool IsWholeWord(std::string_view text, TTextRange range) const;

    uint16_t options_ = 0;
    std::string error_;
    std::unique_ptr<TCompiled> compiled_;
};

// Where the next search of a run over a text starts after an occurrence that ended at `end` in it:
// there, or after the character there when the occurrence was empty (after both of a CR LF), so that
// no run finds the same empty match for ever. text.size() + 1 when the text is done.
size_t NextSearchStart(std::string_view text, size_t end, bool emptyOccurrence);

// Replace All over a whole text, always forward from its start.
struct TReplaceAllResult {
    std::string Text;          // the whole text with every occurrence replaced
    size_t Count = 0;          // occurrences replaced
    TTextRange Changed;        // the range of the old text that changed (from the first occurrence to the last)
    size_t ChangedLength = 0;  // the length of what took its place in Text
    std::string Error;         // a bad find text, expression or replacement: Text is then the old text
};
TReplaceAllResult ReplaceAllIn(std::string_view text, TTextSearch& search, std::string_view replacement);

// TTextSearch: the editor's search over a text through PCRE2 (plain text as a literal pattern), the whole-word rule, backward search by anchored tries, the replacement's expansion and Replace All.
#include "authoring/find/text_search.h"

#include <algorithm>

#include <pcre2.h>

namespace {

// An expression that backtracks without end gives up after this many steps of the matcher (about a tenth
// of a second), rather than holding the editor.
constexpr uint32_t kMatchLimit = 1'000'000;
// The room PCRE2 gets for its message about a bad expression.
constexpr size_t kErrorMessageRoom = 256;

struct TCodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct TMatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct TMatchContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct TCompileContextFree {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

std::string ErrorText(int code)
{
    std::string message(kErrorMessageRoom, '\0');
    const int length = pcre2_get_error_message(code, reinterpret_cast<PCRE2_UCHAR*>(message.data()), message.size());
    message.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return message;
}

std::string MatchErrorText(int code)
{
    if (code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT || code == PCRE2_ERROR_HEAPLIMIT)
        return "The regular expression takes too long on this text";
    return "The search failed: " + ErrorText(code);
}

bool IsWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte >= 0x80;
}

PCRE2_SPTR Subject(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

} // namespace

struct TTextSearch::TCompiled {
    std::unique_ptr<pcre2_code, TCodeFree> Code;
    std::unique_ptr<pcre2_match_data, TMatchDataFree> Data;
    std::unique_ptr<pcre2_match_context, TMatchContextFree> Context;
    // The match found last, for Expand: the subject's length it was found in.
    bool HasMatch = false;
    size_t SubjectLength = 0;
};

TTextSearch::TTextSearch(std::string_view findText, uint16_t options) : options_(options)
{
    if (findText.empty()) {
        error_ = "There is no text to find";
        return;
    }
    const bool expression = (options & SearchOptions::RegularExpression) != 0;
    // Without letter case the matcher's own start-up scan looks for each case of a letter to the text's
    // end at every call, so a run over a text holding one case only would take time growing with the
    // square of its length; without that scan every run stays in step with the text.
    uint32_t flags = (options & SearchOptions::MatchCase) ? 0 : PCRE2_CASELESS | PCRE2_NO_START_OPTIMIZE;
    // "^" and "$" at every line of the text; plain text is a literal pattern, which takes no line option.
    flags |= expression ? PCRE2_MULTILINE : PCRE2_LITERAL;
    std::unique_ptr<pcre2_compile_context, TCompileContextFree> compileContext(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(compileContext.get(), PCRE2_BSR_ANYCRLF);

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto compiled = std::make_unique<TCompiled>();
    compiled->Code.reset(pcre2_compile(Subject(findText), findText.size(), flags, &errorCode, &errorOffset,
                                       compileContext.get()));
    if (!compiled->Code) {
        error_ = "The regular expression is not valid at character " + std::to_string(errorOffset + 1) + ": " +
                 ErrorText(errorCode);
        return;
    }
    compiled->Data.reset(pcre2_match_data_create_from_pattern(compiled->Code.get(), nullptr));
    compiled->Context.reset(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(compiled->Context.get(), kMatchLimit);
    compiled_ = std::move(compiled);
}

TTextSearch::~TTextSearch() = default;
TTextSearch::TTextSearch(TTextSearch&&) noexcept = default;
TTextSearch& TTextSearch::operator=(TTextSearch&&) noexcept = default;

bool TTextSearch::Backwards() const { return (options_ & SearchOptions::Backwards) != 0; }

// One try of the matcher on the first `subjectLength` bytes of `text` from `from` (only there when anchored).
std::optional<TTextRange> TTextSearch::MatchAt(std::string_view text, size_t subjectLength, size_t from, bool anchored)
{
    TCompiled& c = *compiled_;
    uint32_t flags = anchored ? PCRE2_ANCHORED : 0;
    // The end of a cut-off subject is no line end: "$" there would match what is no line's end.
    if (subjectLength < text.size()) flags |= PCRE2_NOTEOL;
    const int result = pcre2_match(c.Code.get(), Subject(text), subjectLength, from, flags, c.Data.get(), c.Context.get());
    if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (result < 0) {
        error_ = MatchErrorText(result);
        return std::nullopt;
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(c.Data.get());
    // "\K" may move a match's start; it never moves it past the end here, but the range stays sound.
    const size_t start = std::min<size_t>(offsets[0], subjectLength);
    const size_t end = std::clamp<size_t>(offsets[1], start, subjectLength);
    c.SubjectLength = subjectLength;
    return TTextRange{start, end - start};
}

bool TTextSearch::IsWholeWord(std::string_view text, TTextRange range) const
{
    if (!(options_ & SearchOptions::WholeWords)) return true;
    const bool wordBefore = range.Start > 0 && IsWordByte(text[range.Start - 1]);
    const bool wordAfter = range.End() < text.size() && IsWordByte(text[range.End()]);
    return !wordBefore && !wordAfter;
}

std::optional<TTextRange> TTextSearch::FindForward(std::string_view text, size_t from)
{
    if (!compiled_ || !error_.empty()) return std::nullopt;
    compiled_->HasMatch = false;
    for (size_t position = from; position <= text.size();) {
        const std::optional<TTextRange> match = MatchAt(text, text.size(), position, false);
        if (!match) return std::nullopt;
        if (IsWholeWord(text, *match)) {
            compiled_->HasMatch = true;
            return match;
        }
        position = match->Start + 1;
    }
    return std::nullopt;
}

// Tries each start from `before` back to the text's start, anchored, on the text cut off at `before`: the
// first that matches is the last match before it.
std::optional<TTextRange> TTextSearch::FindBackward(std::string_view text, size_t before)
{
    if (!compiled_ || !error_.empty()) return std::nullopt;
    compiled_->HasMatch = false;
    const size_t limit = std::min(before, text.size());
    for (size_t start = limit + 1; start-- > 0;) {
        const std::optional<TTextRange> match = MatchAt(text, limit, start, true);
        if (!error_.empty()) return std::nullopt;
        if (match && IsWholeWord(text, *match)) {
            compiled_->HasMatch = true;
            return match;
        }
    }
    return std::nullopt;
}

std::optional<TTextRange> TTextSearch::Find(std::string_view text, size_t from)
{
    return Backwards() ? FindBackward(text, from) : FindForward(text, from);
}

std::optional<std::string> TTextSearch::Expand(std::string_view text, std::string_view replacement)
{
    if (!(options_ & SearchOptions::RegularExpression)) return std::string(replacement);
    if (!compiled_ || !compiled_->HasMatch) return std::nullopt;
    TCompiled& c = *compiled_;
    constexpr uint32_t flags = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                               PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
                               PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    std::string expanded(replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = expanded.size();
        const int result = pcre2_substitute(c.Code.get(), Subject(text), c.SubjectLength, 0, flags, c.Data.get(),
                                            c.Context.get(), Subject(replacement), replacement.size(),
                                            reinterpret_cast<PCRE2_UCHAR*>(expanded.data()), &length);
        if (result >= 0) {
            expanded.resize(length);
            return expanded;
        }
        if (result != PCRE2_ERROR_NOMEMORY) {
            error_ = "The replacement is not valid: " + ErrorText(result);
            return std::nullopt;
        }
        // The length it needs came back (with room for the terminating zero).
        expanded.assign(length, '\0');
    }
    error_ = "The replacement is not valid: " + ErrorText(PCRE2_ERROR_NOMEMORY);
    return std::nullopt;
}

size_t NextSearchStart(std::string_view text, size_t end, bool emptyOccurrence)
{
    if (!emptyOccurrence) return end;
    if (end >= text.size()) return text.size() + 1;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

TReplaceAllResult ReplaceAllIn(std::string_view text, TTextSearch& search, std::string_view replacement)
{
    TReplaceAllResult result;
    const auto failed = [&result, &search, text] {
        result = TReplaceAllResult{};
        result.Text.assign(text);
        result.Error = search.Error();
        return result;
    };
    if (!search.Error().empty()) return failed();
    size_t copied = 0;
    size_t position = 0;
    while (const std::optional<TTextRange> match = search.FindForward(text, position)) {
        const std::optional<std::string> expanded = search.Expand(text, replacement);
        if (!expanded) return failed();
        if (result.Count == 0) result.Changed.Start = match->Start;
        result.Text.append(text.substr(copied, match->Start - copied)).append(*expanded);
        copied = match->End();
        result.Changed.Length = match->End() - result.Changed.Start;
        ++result.Count;
        position = NextSearchStart(text, match->End(), match->Length == 0);
    }
    if (!search.Error().empty()) return failed();
    result.Text.append(text.substr(copied));
    result.ChangedLength = result.Text.size() - (text.size() - result.Changed.Length);
    return result;
}

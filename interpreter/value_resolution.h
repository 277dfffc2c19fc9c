// Value resolution of command arguments: expressions, variables, process parameters, %name% expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/expression.h"
#include "interpreter/variable_table.h"

// Bounds of one resolution, so that reference cycles and texts that grow at every level end.
// Past the depth, a nested resolution gives its text back as it is. An expansion whose result would
// be longer than the length, that would pass the number of %name% lookups of the whole resolution,
// or whose result would pass the bytes all the expansions of the resolution may build together, is
// not built: its text stays unexpanded. (The last keeps a text that grows a little at each of many
// levels from being built and searched at its full length at every one of them.)
inline constexpr int32_t kMaxResolveDepth = 64;
inline constexpr size_t kMaxResolvedLength = size_t{64} << 20;
inline constexpr int64_t kMaxNameLookups = int64_t{1} << 18;
inline constexpr size_t kMaxResolutionBytes = 2 * kMaxResolvedLength;

// What one argument text of a script line resolved to, kept from one reading to the next: the variable
// it names, the process parameter it names, or the text itself. Worked out again whenever the text,
// the table's names or one of the switches VAREXPLICIT and IGNORESPACES differ from the last reading;
// a text in braces or with a "%" is resolved in full at every reading. The process's parameters are
// taken as fixed for a run.
class TResolvedText {
public:
    // Whether the last reading gave a value that only the text decides (the text itself or a
    // parameter), so that the same text gives the same value as long as the reading holds.
    bool Fixed() const { return kind_ == TKind::Itself || kind_ == TKind::Parameter; }
    // ReadDecimalNumber of `value`, the value the last reading gave: read once while that value is fixed.
    std::optional<double> DecimalNumber(std::string_view value);

private:
    friend class ValueResolver;
    enum class TKind : uint8_t { Unknown, Variable, Parameter, Itself, Full };

    std::string_view text_;
    uint64_t namesVersion_ = 0;
    bool ignoreSpaces_ = false;
    bool varExplicitOff_ = false;
    TKind kind_ = TKind::Unknown;
    int32_t entry_ = 0;        // Variable: its entry
    std::string_view value_;   // Parameter and Itself: the value
    bool numberRead_ = false;  // and whether number_ holds its reading as a decimal number
    std::optional<double> number_;
    std::string full_;         // Full: the last resolution's result
};

// Resolves argument texts against one run's variables. Holds references only: the table, the
// process's command-line parameters (after the program name) and the evaluator's host must outlive it.
// Resolution writes nothing to the table but the switches VAREXPLICIT and IGNORESPACES, which it
// sets for a nested lookup and restores afterwards.
class ValueResolver {
public:
    ValueResolver(tVarArray& table, const std::vector<std::string>& processParameters, ExpressionHost& host);

    // The value of an argument text, trying in order: an expression in braces, a bare variable name
    // (while VAREXPLICIT is "0"; never a text with a blank, though a name between percent signs may
    // hold blanks), a "/name=value" process parameter, %name% expansion (expanded texts are resolved
    // again while `recursive` is set), and the text itself. Never reports an error itself: an
    // expression that fails to parse has shown the evaluator's message and leaves the text as it is.
    // A failure raised while the parsed expression's value is read (EExpression, EDivByZero,
    // EInvalidOp) reaches the caller, the switches restored.
    std::string ResolveValue(std::string_view text, bool recursive) const;

    // ResolveValue(text, true) through what `cache` kept of the text's last reading. The value is a view
    // that holds until the table changes or `cache` is read again; `text` must outlive `cache`'s use
    // and keep its content while it keeps its place.
    std::string_view ResolveCached(std::string_view text, TResolvedText& cache) const;

    // Replaces each %name% by its value for the evaluator: numbers as they are, other values between
    // double quotes (an empty one as ""; one already quoted as it is). Unknown names stay as written.
    std::string ExpandVarsQuoted(std::string_view text) const;

    // The text an expression (the inner text of braces) goes to the evaluator as: its variables
    // expanded with quotes when it holds a "%", else its value.
    std::string ExpressionText(std::string_view expression) const;

private:
    void Classify(std::string_view text, TResolvedText& cache) const;
    // Whether `text` is a view of the value of VAREXPLICIT or IGNORESPACES.
    bool ViewsASwitch(std::string_view text) const;

    tVarArray& table_;
    const std::vector<std::string>& processParameters_;
    ExpressionHost& host_;
};

// Whether ExpandVarsQuoted hands `value` over unquoted: leading spaces, a sign, digits with one
// optional "." and an optional exponent ("E" or "e", a sign, digits); at least one digit before the
// exponent; nothing after.
bool ReadsAsDecimalNumber(std::string_view value);
// The value as a number when ReadsAsDecimalNumber holds for it.
std::optional<double> ReadDecimalNumber(std::string_view value);

// The value of the first "/name=value" parameter among the process's `parameters` whose name (between
// the "/" and the first "=") equals `name`, letter case ignored.
std::optional<std::string_view> ProcessParameterValue(const std::vector<std::string>& parameters,
                                                      std::string_view name);

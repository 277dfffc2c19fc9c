// Value resolution of command arguments: expressions, variables, process parameters, %name% expansion.
#include "interpreter/value_resolution.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kQuote = "\"";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasBlank(std::string_view text) { return std::any_of(text.begin(), text.end(), IsBlankChar); }

// Reads the digits at `pos`; returns how many there were.
size_t SkipDigits(std::string_view text, size_t& pos)
{
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos - start;
}

void SkipSign(std::string_view text, size_t& pos)
{
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
}

// Appends `pieces` unless the result would grow past the length bound.
template <typename... Pieces>
bool AppendWithinBound(std::string& out, const Pieces&... pieces)
{
    const size_t added = (std::string_view(pieces).size() + ...);
    if (added > kMaxResolvedLength - std::min(out.size(), kMaxResolvedLength)) return false;
    (out.append(pieces), ...);
    return true;
}

// Copies `text`, handing each name between two "%" to `appendName(name, out)`; a "%" without a
// closing one is copied. None when a piece would pass the length bound.
template <typename AppendName>
std::optional<std::string> ExpandPercentNames(std::string_view text, AppendName appendName)
{
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('%', pos);
        const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            if (!AppendWithinBound(out, text.substr(pos))) return std::nullopt;
            break;
        }
        if (!AppendWithinBound(out, text.substr(pos, open - pos))) return std::nullopt;
        if (!appendName(text.substr(open + 1, close - open - 1), out)) return std::nullopt;
        pos = close + 1;
    }
    return out;
}

bool AppendUnchangedName(std::string_view name, std::string& out) { return AppendWithinBound(out, "%", name, "%"); }

bool IsZero(const std::string& value) { return value.size() == 1 && value[0] == '0'; }

bool IsQuoted(std::string_view value) { return !value.empty() && value.front() == '"' && value.back() == '"'; }

class DepthCount {
public:
    explicit DepthCount(int32_t& depth) : depth_(++depth) {}
    ~DepthCount() { --depth_; }
    DepthCount(const DepthCount&) = delete;
    DepthCount& operator=(const DepthCount&) = delete;
    bool Exceeded() const { return depth_ > kMaxResolveDepth; }

private:
    int32_t& depth_;
};

// One top-level resolution: the nested calls share its depth count.
class ResolutionPass {
public:
    ResolutionPass(tVarArray& table, const std::vector<std::string>& processParameters, ExpressionHost& host)
        : table_(table), processParameters_(processParameters), host_(host)
    {
    }

    // `kind` tells a %name% lookup, whose name may hold blanks, from any other text.
    enum class TextKind { Argument, PercentName };

    std::string Resolve(std::string_view text, bool recursive, TextKind kind = TextKind::Argument);
    std::string ExpandQuoted(std::string_view text);

private:
    std::string VarExplicit() const
    {
        return table_.Count() >= kVarExplicitEntry ? table_[kVarExplicitEntry].VarValue : std::string("0");
    }

    std::optional<std::string> TryExpression(std::string_view text);
    std::optional<std::string> TryVariable(std::string_view text, std::string_view savedVarExplicit,
                                           TextKind kind) const;
    std::optional<std::string> TryProcessParameter(std::string_view text) const;
    std::string Expand(std::string_view text, bool recursive, const std::string& savedVarExplicit);
    std::string ResolveName(std::string_view name, bool recursive, const std::string& savedVarExplicit);

    // ExpandPercentNames, each name counted against the pass's lookups and each result against the
    // bytes the pass may build.
    template <typename AppendName>
    std::optional<std::string> ExpandNames(std::string_view text, AppendName appendName)
    {
        std::optional<std::string> expanded = ExpandPercentNames(text, [&](std::string_view name, std::string& out) {
            if (lookupsLeft_ == 0) return false;
            --lookupsLeft_;
            return appendName(name, out);
        });
        if (!expanded || expanded->size() > bytesLeft_) return std::nullopt;
        bytesLeft_ -= expanded->size();
        return expanded;
    }

    tVarArray& table_;
    const std::vector<std::string>& processParameters_;
    ExpressionHost& host_;
    int32_t depth_ = 0;
    int64_t lookupsLeft_ = kMaxNameLookups;
    size_t bytesLeft_ = kMaxResolutionBytes;
};

std::string ResolutionPass::Resolve(std::string_view text, bool recursive, TextKind kind)
{
    const DepthCount depth(depth_);
    if (depth.Exceeded()) return std::string(text);

    const std::string savedVarExplicit = VarExplicit();
    const std::string_view current = IgnoreSpacesOn(table_) ? TrimView(text) : text;

    if (auto value = TryExpression(current)) return std::move(*value);
    if (auto value = TryVariable(current, savedVarExplicit, kind)) return std::move(*value);
    if (auto value = TryProcessParameter(current)) return std::move(*value);
    if (current.find('%') != std::string_view::npos)
        return Expand(current, recursive, savedVarExplicit);
    return std::string(current);
}

// "{...}": the inner text, its variables replaced, through the evaluator. A failure raised while
// parsing has shown its message and counts as no value; one raised while reading the value goes on.
std::optional<std::string> ResolutionPass::TryExpression(std::string_view text)
{
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    const std::string expression =
        inner.find('%') == std::string_view::npos ? Resolve(inner, true) : ExpandQuoted(inner);
    ValuePtr value;
    try {
        value = ParseScriptExpression(expression, table_.LineNumber(), host_);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!value) return std::nullopt;
    return value->AsString();
}

// A bare name: never a text with a blank in it, but a name between percent signs may hold blanks.
std::optional<std::string> ResolutionPass::TryVariable(std::string_view text, std::string_view savedVarExplicit,
                                                       TextKind kind) const
{
    if (savedVarExplicit != "0") return std::nullopt;
    if (kind == TextKind::Argument && HasBlank(text)) return std::nullopt;
    const TVariableTable* variable = table_.Find(text);
    if (!variable) return std::nullopt;
    return variable->VarValue;
}

// "/name=value" among the process's parameters, the name compared without letter case.
std::optional<std::string> ResolutionPass::TryProcessParameter(std::string_view text) const
{
    const auto value = ProcessParameterValue(processParameters_, text);
    if (!value) return std::nullopt;
    return std::string(*value);
}

// %name% expansion. An expansion that changed the text is resolved again while `recursive` is set,
// unless the text recurs inside it; IGNORESPACES is off during that second resolution.
std::string ResolutionPass::Expand(std::string_view text, bool recursive, const std::string& savedVarExplicit)
{
    auto expanded = ExpandNames(text, [&](std::string_view name, std::string& out) {
        const std::string value = ResolveName(name, recursive, savedVarExplicit);
        return value == name ? AppendUnchangedName(name, out) : AppendWithinBound(out, value);
    });
    if (!expanded) return std::string(text);
    if (!recursive || Contains(*expanded, text)) return std::move(*expanded);

    const IgnoreSpacesSuspended spacesOff(table_);
    return Resolve(*expanded, recursive);
}

// A name between percent signs, looked up with VAREXPLICIT "0" whatever the script set.
std::string ResolutionPass::ResolveName(std::string_view name, bool recursive, const std::string& savedVarExplicit)
{
    const SwitchOverride varExplicitOn(table_, kVarExplicitEntry, "0", savedVarExplicit);
    return Resolve(name, recursive, TextKind::PercentName);
}

std::string ResolutionPass::ExpandQuoted(std::string_view text)
{
    if (text.find('%') == std::string_view::npos) return std::string(text);
    const std::string savedVarExplicit = VarExplicit();
    auto expanded = ExpandNames(text, [&](std::string_view name, std::string& out) {
        const std::string value = ResolveName(name, true, savedVarExplicit);
        if (value == name) return AppendUnchangedName(name, out);
        if (value.empty()) return AppendWithinBound(out, kQuote, kQuote);
        if (ReadsAsDecimalNumber(value) || IsQuoted(value)) return AppendWithinBound(out, value);
        return AppendWithinBound(out, kQuote, value, kQuote);
    });
    return expanded ? std::move(*expanded) : std::string(text);
}

} // namespace

ValueResolver::ValueResolver(tVarArray& table, const std::vector<std::string>& processParameters,
                             ExpressionHost& host)
    : table_(table), processParameters_(processParameters), host_(host)
{
}

// A text that views a switch's value is copied first: resolution sets the switches for its nested
// lookups, and writes nothing else to the table.
std::string ValueResolver::ResolveValue(std::string_view text, bool recursive) const
{
    if (!ViewsASwitch(text)) return ResolutionPass(table_, processParameters_, host_).Resolve(text, recursive);
    const std::string ownText(text);
    return ResolutionPass(table_, processParameters_, host_).Resolve(ownText, recursive);
}

// The tries of ResolutionPass::Resolve at the top level, for a text they give a value without expanding.
void ValueResolver::Classify(std::string_view text, TResolvedText& cache) const
{
    using TKind = TResolvedText::TKind;
    const std::string_view current = cache.ignoreSpaces_ ? TrimView(text) : text;
    cache.text_ = text;
    cache.namesVersion_ = table_.NamesVersion();
    cache.numberRead_ = false;
    if (current.size() >= 2 && current.front() == '{' && current.back() == '}') {
        cache.kind_ = TKind::Full;
        return;
    }
    if (cache.varExplicitOff_ && !HasBlank(current)) {
        if (const auto entry = table_.IndexOf(current)) {
            cache.kind_ = TKind::Variable;
            cache.entry_ = *entry;
            return;
        }
    }
    if (const auto value = ProcessParameterValue(processParameters_, current)) {
        cache.kind_ = TKind::Parameter;
        cache.value_ = *value;
        return;
    }
    cache.kind_ = current.find('%') == std::string_view::npos ? TKind::Itself : TKind::Full;
    cache.value_ = current;
}

std::optional<double> TResolvedText::DecimalNumber(std::string_view value)
{
    if (!Fixed()) return ReadDecimalNumber(value);
    if (!numberRead_) {
        number_ = ReadDecimalNumber(value_);
        numberRead_ = true;
    }
    return number_;
}

std::string_view ValueResolver::ResolveCached(std::string_view text, TResolvedText& cache) const
{
    using TKind = TResolvedText::TKind;
    const bool ignoreSpaces = IgnoreSpacesOn(table_);
    const bool varExplicitOff = table_.Count() < kVarExplicitEntry || IsZero(table_[kVarExplicitEntry].VarValue);
    if (cache.kind_ == TKind::Unknown || cache.text_.data() != text.data() || cache.text_.size() != text.size() ||
        cache.namesVersion_ != table_.NamesVersion() || cache.ignoreSpaces_ != ignoreSpaces ||
        cache.varExplicitOff_ != varExplicitOff) {
        cache.ignoreSpaces_ = ignoreSpaces;
        cache.varExplicitOff_ = varExplicitOff;
        Classify(text, cache);
    }
    switch (cache.kind_) {
    case TKind::Variable: return table_[cache.entry_].VarValue;
    case TKind::Parameter:
    case TKind::Itself: return cache.value_;
    default: break;
    }
    cache.full_ = ResolveValue(text, true);
    return cache.full_;
}

std::string ValueResolver::ExpandVarsQuoted(std::string_view text) const
{
    if (!ViewsASwitch(text)) return ResolutionPass(table_, processParameters_, host_).ExpandQuoted(text);
    const std::string ownText(text);
    return ResolutionPass(table_, processParameters_, host_).ExpandQuoted(ownText);
}

bool ValueResolver::ViewsASwitch(std::string_view text) const
{
    const std::less<const char*> before;
    for (const int32_t entry : {kVarExplicitEntry, kIgnoreSpacesEntry}) {
        if (table_.Count() < entry) break;
        const std::string& value = table_[entry].VarValue;
        if (!before(text.data(), value.data()) && !before(value.data() + value.size(), text.data())) return true;
    }
    return false;
}

std::string ValueResolver::ExpressionText(std::string_view expression) const
{
    return Contains(expression, "%") ? ExpandVarsQuoted(expression) : ResolveValue(expression, true);
}

// At least one digit before the exponent, so a lone "." and a text starting with "E" or "e" never count.
bool ReadsAsDecimalNumber(std::string_view value)
{
    size_t pos = value.find_first_not_of(' ');
    if (pos == std::string_view::npos) return false;
    SkipSign(value, pos);
    size_t mantissaDigits = SkipDigits(value, pos);
    if (pos < value.size() && value[pos] == '.') {
        ++pos;
        mantissaDigits += SkipDigits(value, pos);
    }
    if (mantissaDigits == 0) return false;
    if (pos < value.size() && (value[pos] == 'E' || value[pos] == 'e')) {
        ++pos;
        SkipSign(value, pos);
        if (SkipDigits(value, pos) == 0) return false;
    }
    return pos == value.size();
}

std::optional<double> ReadDecimalNumber(std::string_view value)
{
    // A short whole number reads as a decimal number: its reading goes first.
    if (const auto whole = ReadShortWholeNumber(value)) return whole;
    if (!ReadsAsDecimalNumber(value)) return std::nullopt;
    return TryStrToFloat(value);
}

std::optional<std::string_view> ProcessParameterValue(const std::vector<std::string>& parameters,
                                                      std::string_view name)
{
    for (const std::string_view parameter : parameters) {
        if (!parameter.starts_with('/')) continue;
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) continue;
        if (SameText(parameter.substr(1, equals - 1), name)) return parameter.substr(equals + 1);
    }
    return std::nullopt;
}

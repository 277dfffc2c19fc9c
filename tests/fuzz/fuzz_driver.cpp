// Bounded random-input driver: random and mutated texts through the evaluator, the text decoders, value resolution, the macro table's line parser and the group tree file.
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/text_encodings.h"
#include "interpreter/value_resolution.h"
#include "interpreter/variable_table.h"
#include "manager/groups_dat.h"
#include "manager/macro_line.h"
#include "manager/macro_table.h"

namespace {

constexpr uint64_t kDefaultSeed = 20240611;
constexpr double kDefaultSeconds = 10;
// The macro lines come from a stream of their own, so that the other inputs of a seed stay as they were.
constexpr uint64_t kMacroLineSeedMix = 0x6d6163726f73;

struct Options {
    double seconds = kDefaultSeconds;
    uint64_t seed = kDefaultSeed;
};

template <typename Number>
bool ReadNumber(std::string_view text, Number& number)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        const bool read = name == "--seconds" ? ReadNumber(value, options.seconds)
                          : name == "--seed"  ? ReadNumber(value, options.seed)
                                              : false;
        if (!read) return std::nullopt;
    }
    if (argc % 2 == 0 || options.seconds < 0) return std::nullopt;
    return options;
}

// Valid and nearly valid expressions, %name% texts and encoded texts to mutate.
constexpr std::string_view kCorpus[] = {
    "2+3*4", "(2+3)*4", "7 DIV 2", "7/2", "2^10", "-2^2", "\"ab\"+1", "1 + 2.5", "\"abc\" < \"abd\"",
    "\"a\" = \"A\"", "(2>1) AND (1/0 > 1)", "(1>2) AND (1/0 > 1)", "IF(1>0, \"a\", \"b\")", "IF(1>0, \"a\", 2)",
    "COPY(\"abcdef\", 2, 3)", "POS(\"c\", \"abc\")", "LENGTH(123)", "1 2", "FOO(1)", "$FF", "$FFFFFFFF", "1.5E-3",
    "12345678901234567890123456789", "9223372036854775807 + 1", "-9223372036854775808", "NOT 5 SHL 3 SHR 1 XOR 7 MOD 3",
    "TRUNC(2.5) + ROUND(3.5) * SQRT(16)", "POWER(2, 0.5)", "LN(0)", "SQRT(-1)", "1 DIV 0", "1 MOD 0",
    "STRING(1) + FLOAT(\"2.5\")", "INTEGER(\"$10\")", "BOOLEAN(\"true\")", "OBJECT(1)", "ENUMERATED(1)",
    "UPPER(\"x\") + LOWER(\"Y\")", "\"unterminated", "\"a\"\"b\"", "+\"s\"", "1/0", "PI", "TRUE XOR FALSE",
    "ABS(-1.5) + FRAC(2.25) + INT(2.5) + SQR(3) + EXP(1) + ARCTAN(1) + COS(0) + SIN(0)", "1e308 * 10",
    "%A%+1", "{%B%}", "{{1}}", "{%A% * (2 + %A%)}", "%CYCLE1% and %SELF%", "%NEST%", "a%b%c%", "100% of %A%",
    "%%", "{}", "{%UNKNOWN%}", "  padded  ", "%TWO WORDS%", "/X", "X",
    "Zm9vYmFy", "QQ==", "A===", "====", "48656C6C6F", "0g", "-0_zA9*", "0123456789ABCDEFGHIJ  ",
};

// Lines of the macro table to mutate: the recorder's, the importer's, full ones, a shifted log file.
constexpr std::string_view kMacroLines[] = {
    R"(Rec1:REC:1:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H:W\R:I)",
    R"(Imp::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:W:I:N)",
    "Daily:23456:9:30:15:0:2:1:\"C:\\Logs\\d.log\":0::F5:17:45:1:6/1/2024:08:00:1:C\x87\\in\\*.txt:3:W:F:Y:2:u:p:w",
    R"(Log:1:00:00:0:0:0:0:"C:\a":b.log":0::::nn:nn:0::00:00:1::15::R:Y:6:u:p)", "Short:1234567:9:30:", "NoColon", "",
};

// Pieces that line mutations insert.
constexpr std::string_view kLineTokens[] = {":", "::", "\":", "\"", "\x87", "\r", "\n", "\r\n", "0", "nn", "R", "M"};

// Pieces that mutations insert.
constexpr std::string_view kTokens[] = {
    "(", ")", "\"", "%", "{", "}", "$", "E", "e-", ".", "+", "-", "*", "/", "^", "<>", "<=", ">=", ",", " ",
    " AND ", " OR ", " DIV ", " MOD ", " SHL ", "NOT ", "IF(", "COPY(", "STRING(", "FLOAT(", "%A%", "%B%",
    "%CYCLE1%", "%SELF%", "%NEST%", "99999999999999999999", "1.", "=", "*", std::string_view("\0", 1), "\t",
};

class InputMaker {
public:
    explicit InputMaker(uint64_t seed) : random_(seed) {}

    std::string NextMacroLine()
    {
        std::string line(Pick(kMacroLines));
        const size_t mutations = Below(10);
        for (size_t i = 0; i < mutations; ++i) {
            if (Below(2) == 0) {
                line.insert(Below(line.size() + 1), Pick(kLineTokens));
            } else {
                Mutate(line);
            }
        }
        return line;
    }

    std::string Next()
    {
        switch (Below(8)) {
        case 0:
        case 1: return RandomBytes(Below(8) == 0 ? 1024 : 64);
        case 2: return DeepNesting();
        case 3: return DigitRun();
        default: return Mutated(std::string(Pick(kCorpus)));
        }
    }

private:
    size_t Below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }

    template <typename Piece, size_t count>
    Piece Pick(const Piece (&pieces)[count])
    {
        return pieces[Below(count)];
    }

    std::string RandomBytes(size_t maximumLength)
    {
        std::string bytes(Below(maximumLength + 1), '\0');
        for (char& c : bytes) c = static_cast<char>(Below(256));
        return bytes;
    }

    std::string DeepNesting()
    {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kWrappers{{
            {"(", ")"}, {"{", "}"}, {"-", ""}, {"NOT ", ""}, {"IF(TRUE, ", ", 1)"},
        }};
        const auto& [open, close] = kWrappers[Below(kWrappers.size())];
        const size_t levels = 1 + Below(Below(4) == 0 ? 3000 : 100);
        std::string text;
        for (size_t i = 0; i < levels; ++i) text.append(open);
        text.append(Pick(kCorpus));
        for (size_t i = 0; i < levels; ++i) text.append(close);
        return Below(2) == 0 ? text : Mutated(std::move(text));
    }

    std::string DigitRun()
    {
        std::string text(1 + Below(200), '9');
        if (Below(2) == 0) text.insert(Below(text.size()), ".");
        if (Below(2) == 0) text.append(Below(2) == 0 ? "E-" : "e").append(std::string(Below(400), '7'));
        if (Below(3) == 0) text.insert(0, "$");
        return text;
    }

    std::string Mutated(std::string text)
    {
        const size_t mutations = 1 + Below(8);
        for (size_t i = 0; i < mutations; ++i) Mutate(text);
        return text;
    }

    void Mutate(std::string& text)
    {
        const size_t at = Below(text.size() + 1);
        switch (Below(6)) {
        case 0:
            if (at < text.size()) text[at] = static_cast<char>(Below(256));
            break;
        case 1: text.insert(at, 1, static_cast<char>(Below(256))); break;
        case 2: text.insert(at, Pick(kTokens)); break;
        case 3: text.erase(at, Below(8)); break;
        case 4:
            if (text.size() < 8192) text.insert(at, text.substr(at, Below(32)));
            break;
        default: text.insert(at, Pick(kCorpus)); break;
        }
    }

    std::mt19937_64 random_;
};

// Counts the evaluator's boxes instead of showing them.
class CountingHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override { ++messages; }
    int64_t messages = 0;
};

struct Failure {
    std::string what;
    std::string input;
};

std::string HexOf(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    return hex;
}

// What the evaluator raises to its caller; anything else escapes and fails the run.
template <typename Read>
void ReadingFailuresAllowed(Read read)
{
    try {
        read();
    } catch (const EExpression&) {
    } catch (const EDivByZero&) {
    } catch (const EInvalidOp&) {
    }
}

void FeedEvaluator(std::string_view input, CountingHost& host)
{
    ReadingFailuresAllowed([&] {
        const ValuePtr value = ParseScriptExpression(input, 1, host);
        if (!value) return;
        ReadingFailuresAllowed([&] { value->AsString(); });
        ReadingFailuresAllowed([&] { value->AsBoolean(); });
    });
}

void FeedBase64(std::string_view input)
{
    try {
        Base64ToStr(input);
    } catch (const EBase64Error&) {
    }
    if (!input.empty() && Base64ToStr(StrToBase64(input)) != input) throw Failure{"base64 round trip", std::string(input)};
}

void FeedHex(std::string_view input)
{
    HexToStream(input);
    if (!input.empty() && HexToStream(StreamToHex(input)) != std::string(input))
        throw Failure{"hex round trip", std::string(input)};
}

// A line rewritten once is stable: it reads as it was and writes as it is; a table read from any
// text writes a text that reads back the same.
void FeedMacroLine(std::string_view input)
{
    const std::string rewritten = BuildMacroLine(ParseMacroLine(input));
    const TSchedFields record = ParseMacroLine(rewritten);
    if (BuildMacroLine(record) != rewritten || ParseMacroLine(BuildMacroLine(record)) != record)
        throw Failure{"macro line round trip", std::string(input)};
    TMacroTable table;
    table.LoadText(input);
    TMacroTable reread;
    reread.LoadText(table.Text());
    if (reread.Text() != table.Text() || reread.GetRunningMacros() != 0)
        throw Failure{"macro table round trip", std::string(input)};
}

// A run's table with cyclic, self-referring and expression-holding variables.
// Any bytes read as a group tree give a sound tree: written and read again it needs no repair and
// writes the same text. Commas and blanks of the input become line breaks and tabs, so that
// nesting is tried too.
void FeedGroupsDat(std::string_view input)
{
    std::string text(input);
    for (char& c : text) c = c == ',' ? '\n' : c == ' ' ? '\t' : c;
    const std::string written = GroupsDatText(ParseGroupsDat(text).Tree);
    const TGroupsDatReading reread = ParseGroupsDat(written);
    if (reread.Repaired || GroupsDatText(reread.Tree) != written) throw Failure{"groups.dat round trip", text};
}

class ResolutionTarget {
public:
    ResolutionTarget() : resolver_(table_, parameters_, host_)
    {
        SetRunStartSwitches(table_);
        table_.NameLineNumberEntry();
        table_.SetLineNumber(1);
        for (const auto& [name, value] : kVariables) SetVariable(name, std::string(value), table_);
    }

    // Resolves `input` under the given switch values; they must come back unchanged.
    void Feed(std::string_view input, std::string_view varExplicit, std::string_view ignoreSpaces)
    {
        SetVariable("VAREXPLICIT", std::string(varExplicit), table_);
        SetVariable("IGNORESPACES", std::string(ignoreSpaces), table_);
        const int32_t count = table_.Count();
        ReadingFailuresAllowed([&] { resolver_.ResolveValue(input, true); });
        ReadingFailuresAllowed([&] { resolver_.ResolveValue(input, false); });
        ReadingFailuresAllowed([&] { resolver_.ExpandVarsQuoted(input); });
        if (table_[kVarExplicitEntry].VarValue != varExplicit || table_[kIgnoreSpacesEntry].VarValue != ignoreSpaces)
            throw Failure{"switches not restored", {}};
        if (table_.Count() != count) throw Failure{"resolution added variables", {}};
    }

private:
    static constexpr std::pair<std::string_view, std::string_view> kVariables[] = {
        {"A", "5"},
        {"B", "abc"},
        {"TWO WORDS", "two"},
        {"CYCLE1", "%CYCLE2%"},
        {"CYCLE2", "%CYCLE1%"},
        {"SELF", "a%SELF%b"},
        {"SELF2", "%SELF2%"},
        {"NEST", "{%NEST%}"},
        {"EXPR", "{%A% * 2}"},
        {"DIV", "{1 DIV 0}"},
        {"SPACED", "  %A%  "},
    };

    tVarArray table_;
    const std::vector<std::string> parameters_{"/X=5", "/Y", "/%A%=param"};
    CountingHost host_;
    ValueResolver resolver_;
};

struct Counts {
    int64_t evaluator = 0;
    int64_t decodeText = 0;
    int64_t base64 = 0;
    int64_t hex = 0;
    int64_t resolution = 0;
    int64_t macroLine = 0;
    int64_t groupsDat = 0;
};

Counts Run(const Options& options)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.seconds));
    InputMaker inputs(options.seed);
    InputMaker macroLines(options.seed ^ kMacroLineSeedMix);
    CountingHost evaluatorHost;
    ResolutionTarget resolution;
    Counts counts;
    for (uint64_t round = 0; Clock::now() < deadline; ++round) {
        const std::string input = inputs.Next();
        FeedEvaluator(input, evaluatorHost);
        ++counts.evaluator;
        TDAVizov::DecodeText(input);
        ++counts.decodeText;
        FeedBase64(input);
        ++counts.base64;
        FeedHex(input);
        ++counts.hex;
        try {
            resolution.Feed(input, round % 2 == 0 ? "0" : "1", round % 3 == 0 ? "1" : "0");
        } catch (Failure& failure) {
            failure.input = input;
            throw;
        }
        ++counts.resolution;
        const std::string line = round % 2 == 0 ? macroLines.NextMacroLine() : input;
        try {
            FeedMacroLine(line);
        } catch (Failure& failure) {
            failure.input = line;
            throw;
        }
        ++counts.macroLine;
        FeedGroupsDat(input);
        ++counts.groupsDat;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: fuzz_driver [--seconds N] [--seed S]\n");
        return 2;
    }
    std::printf("fuzz_driver: seed %llu, %.1f s\n", static_cast<unsigned long long>(options->seed), options->seconds);
    std::fflush(stdout);
    try {
        const Counts counts = Run(*options);
        std::printf("ParseScriptExpression: %lld inputs\n", static_cast<long long>(counts.evaluator));
        std::printf("TDAVizov::DecodeText:  %lld inputs\n", static_cast<long long>(counts.decodeText));
        std::printf("Base64ToStr:           %lld inputs\n", static_cast<long long>(counts.base64));
        std::printf("HexToStream:           %lld inputs\n", static_cast<long long>(counts.hex));
        std::printf("ResolveValue:          %lld inputs\n", static_cast<long long>(counts.resolution));
        std::printf("ParseMacroLine:        %lld inputs\n", static_cast<long long>(counts.macroLine));
        std::printf("ParseGroupsDat:        %lld inputs\n", static_cast<long long>(counts.groupsDat));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "fuzz_driver: %s (seed %llu), input in hex: %s\n", failure.what.c_str(),
                     static_cast<unsigned long long>(options->seed), HexOf(failure.input).c_str());
        return 1;
    }
    return 0;
}

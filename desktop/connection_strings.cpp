// Connection strings: the pairs, the layer that serves one, the ODBC form and the masked form.
#include "desktop/connection_strings.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    // The character passes through unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

char ClosingOf(char open) { return open == '{' ? '}' : open; }

// Reads a value enclosed from `open` (the opening character) on; `end` gets the position after the
// closing character (the text's end when it is missing). The value without its enclosure.
std::string EnclosedValue(std::string_view text, size_t open, size_t& end)
{
    const char closing = ClosingOf(text[open]);
    std::string value;
    size_t at = open + 1;
    while (at < text.size()) {
        if (text[at] == closing) {
            // A doubled closing character stands for one and does not end the value: "{a}}b}"
            // reads as "a}b", with the end at position 6. For quotes the opening character is also
            // the closing one, so the same test serves both.
            if (at + 1 < text.size() && text[at + 1] == closing) {
                value += closing;
                at += 2;
                continue;
            }
            end = at + 1;
            return value;
        }
        value += text[at++];
    }
    end = text.size();
    return value;
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

bool IsOdbcProvider(const std::string& value)
{
    const std::string upper = Upper(value);
    return upper == "MSDASQL" || upper == "MSDASQL.1";
}

// The first matching pair wins. The result points into the vector, so it is valid only while the
// caller keeps that vector unchanged.
const TConnectionPair* FindKey(const std::vector<TConnectionPair>& pairs, std::string_view key)
{
    const std::string wanted = Upper(key);
    const auto found =
        std::find_if(pairs.begin(), pairs.end(), [&](const TConnectionPair& pair) { return Upper(pair.Key) == wanted; });
    return found == pairs.end() ? nullptr : &*found;
}

}  // namespace

std::vector<TConnectionPair> ParseConnectionString(std::string_view text)
{
    std::vector<TConnectionPair> pairs;
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = at;
        // Whichever comes first decides: in "abc;DSN=x" the ";" at 3 ends a piece without a key,
        // and reading resumes at 4.
        const size_t separator = text.find_first_of(";=", at);
        if (separator == std::string_view::npos || text[separator] == ';') {
            // A piece without "=": no pair.
            at = separator == std::string_view::npos ? text.size() : separator + 1;
            continue;
        }
        TConnectionPair pair;
        pair.Key = std::string(Trimmed(text.substr(begin, separator - begin)));
        pair.Begin = begin;
        size_t valueAt = SkipBlanks(text, separator + 1);
        size_t end = valueAt;
        // Braces and quotes enclose only as the first non-blank character of the value; further in
        // they are ordinary text.
        if (valueAt < text.size() && (text[valueAt] == '{' || text[valueAt] == '"' || text[valueAt] == '\'')) {
            pair.Value = EnclosedValue(text, valueAt, end);
            pair.ValueBegin = valueAt;
            pair.ValueEnd = end;
            // Anything between the closing character and the next ";" belongs to the pair as well.
            const size_t next = text.find(';', end);
            end = next == std::string_view::npos ? text.size() : next;
        } else {
            const size_t next = text.find(';', valueAt);
            end = next == std::string_view::npos ? text.size() : next;
            const std::string_view value = Trimmed(text.substr(valueAt, end - valueAt));
            pair.Value = std::string(value);
            pair.ValueBegin = valueAt;
            // ValueEnd stops before trailing blanks, while End runs on to the ";". In
            // "DSN=a;PWD=b" the second pair has Begin 6, ValueBegin 10 and End 11.
            pair.ValueEnd = valueAt + value.size();
        }
        pair.End = end;
        // Stepping over the ";" keeps the loop moving; at the end of the text there is none to
        // skip.
        at = end < text.size() ? end + 1 : end;
        // A pair with a blank key is read to its end but not returned, so callers never see an
        // empty key.
        if (!pair.Key.empty()) pairs.push_back(std::move(pair));
    }
    return pairs;
}

bool IsPasswordKey(std::string_view key)
{
    const std::string upper = Upper(Trimmed(key));
    return upper == "PWD" || upper.find("PASSWORD") != std::string::npos;
}

TDatabaseLayer DatabaseLayerFor(std::string_view connectionString)
{
    const std::vector<TConnectionPair> pairs = ParseConnectionString(connectionString);
    // A provider settles the choice before the driver keys are looked at: with "Provider=X;DSN=y"
    // the answer is Ado despite the DSN.
    if (const TConnectionPair* provider = FindKey(pairs, "Provider"))
        return IsOdbcProvider(provider->Value) ? TDatabaseLayer::Odbc : TDatabaseLayer::Ado;
    // The presence of the key is enough; its value is not examined.
    for (const char* key : {"Driver", "DSN", "FileDSN"})
        if (FindKey(pairs, key)) return TDatabaseLayer::Odbc;
    return TDatabaseLayer::Ado;
}

std::string OdbcConnectionString(std::string_view connectionString)
{
    std::string result;
    for (const TConnectionPair& pair : ParseConnectionString(connectionString)) {
        if (Upper(pair.Key) == "PROVIDER") continue;
        if (!result.empty()) result += ';';
        // The pair is copied as written, not rebuilt from Key and Value, so braces and doubled
        // characters survive. Pieces that are no pair drop out, and "Provider=MSDASQL;DSN=a;"
        // becomes "DSN=a".
        result += connectionString.substr(pair.Begin, pair.End - pair.Begin);
    }
    return result;
}

std::string MaskPasswords(std::string_view connectionString)
{
    std::string masked;
    // Marks the first position not yet carried over. For "DSN=a;PWD=b" the text up to 10 is
    // copied, "***" is added and the mark moves to 11, giving "DSN=a;PWD=***".
    size_t copied = 0;
    for (const TConnectionPair& pair : ParseConnectionString(connectionString)) {
        if (!IsPasswordKey(pair.Key)) continue;
        masked += connectionString.substr(copied, pair.ValueBegin - copied);
        // The mask has a fixed length, so it does not show how long the value was; an empty value
        // gets it too.
        masked += "***";
        // What follows a closing brace or quote up to the ";" may be the rest of a broken value: masked too.
        copied = pair.End;
    }
    // Copies what follows the last masked pair, or the whole string when no password key was
    // found.
    masked += connectionString.substr(copied);
    return masked;
}

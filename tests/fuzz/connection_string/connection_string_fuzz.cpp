// A connection string read into pairs: each pair lies within the text, the masked form read again holds
// "***" for every password and nothing else of theirs (and masking it again changes nothing), and the
// ODBC form read again gives the same pairs without the provider.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/connection_strings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Returns copies in their original order. Their offsets still refer to the text that was parsed,
// so pairs from the masked form must be used with the masked string.
std::vector<TConnectionPair> PasswordPairs(const std::vector<TConnectionPair>& pairs)
{
    std::vector<TConnectionPair> passwords;
    std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(passwords),
                 [](const TConnectionPair& pair) { return IsPasswordKey(pair.Key); });
    return passwords;
}

bool IsProvider(const TConnectionPair& pair)
{
    std::string key = pair.Key;
    // Upper-casing a copy lets "Provider" and "provider" both match. The unsigned char parameter
    // matters: toupper is undefined for the negative values a plain char can hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key == "PROVIDER";
}

// Offsets are left out because the two lists come from different texts. Passing both end iterators
// makes lists of unequal length compare as different instead of reading past the shorter one.
bool SamePairs(const std::vector<TConnectionPair>& left, const std::vector<TConnectionPair>& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const TConnectionPair& a, const TConnectionPair& b) { return a.Key == b.Key && a.Value == b.Value; });
}

// Neighbouring positions may be equal, so an empty value, with ValueBegin equal to ValueEnd,
// passes.
void CheckBounds(const std::vector<TConnectionPair>& pairs, size_t size)
{
    for (const TConnectionPair& pair : pairs) {
        FuzzCheck(pair.Begin <= pair.ValueBegin && pair.ValueBegin <= pair.ValueEnd && pair.ValueEnd <= pair.End &&
                      pair.End <= size,
                  "a pair and its value lie within the text");
    }
}

void CheckMasked(std::string_view text, const std::vector<TConnectionPair>& pairs)
{
    const std::string masked = MaskPasswords(text);
    const std::vector<TConnectionPair> maskedPasswords = PasswordPairs(ParseConnectionString(masked));
    FuzzCheck(maskedPasswords.size() == PasswordPairs(pairs).size(), "the masked form keeps every password pair");
    for (const TConnectionPair& pair : maskedPasswords) {
        FuzzCheck(pair.Value == "***", "a masked password reads \"***\"");
        // The cut runs to the pair's End, not to ValueEnd, so leftovers between the two, as in
        // "***abc", fail even where Value itself reads "***".
        FuzzCheck(masked.substr(pair.ValueBegin, pair.End - pair.ValueBegin) == "***",
                  "nothing of a password is left after its stars");
    }
    FuzzCheck(MaskPasswords(masked) == masked, "masking a masked form changes nothing");
}

void CheckOdbcForm(std::string_view text, const std::vector<TConnectionPair>& pairs)
{
    std::vector<TConnectionPair> withoutProvider;
    // Drops every provider pair, not just the first, and keeps the order of the others, which
    // SamePairs relies on.
    std::remove_copy_if(pairs.begin(), pairs.end(), std::back_inserter(withoutProvider), IsProvider);
    FuzzCheck(SamePairs(ParseConnectionString(OdbcConnectionString(text)), withoutProvider),
              "the ODBC form holds the same pairs without the provider");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    const std::vector<TConnectionPair> pairs = ParseConnectionString(text);
    CheckBounds(pairs, text.size());
    CheckMasked(text, pairs);
    CheckOdbcForm(text, pairs);
    // The result is not checked; the call only has to get through any text.
    DatabaseLayerFor(text);
    return 0;
}

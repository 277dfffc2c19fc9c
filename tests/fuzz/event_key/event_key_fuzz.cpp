// Any text is read as the key of a KEY_DOWN event or refused: a key read is the text's one character, or
// "VK" and the decimal digits of its virtual key.
#include <string>

#include "interpreter/script_events.h"
#include "interpreter/script_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    EventKindOf(text);
    const std::optional<TEventKey> key = ParseEventKey(text);
    if (!key) return 0;
    if (key->Character) {
        FuzzCheck(text.size() == 1 && *key->Character == text[0], "a character key is not the text's one character");
        return 0;
    }
    FuzzCheck(StartsWithText(text, "VK"), "a virtual key without its VK prefix");
    const std::string_view digits = text.substr(2);
    FuzzCheck(digits.find_first_not_of("0123456789") == std::string_view::npos, "a virtual key of other than digits");
    // Digits beyond 32 bits, and "VK" without digits, read as a key no poll fires for.
    const std::string written = std::to_string(key->VirtualKey);
    const size_t leadingZeros = digits.find_first_not_of('0');
    const std::string_view significant = leadingZeros == std::string_view::npos ? "0" : digits.substr(leadingZeros);
    if (significant.size() > 9) return 0;
    FuzzCheck(written == significant, "the virtual key is not the number its digits write");
    return 0;
}

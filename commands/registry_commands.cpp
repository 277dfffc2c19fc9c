// How registry values read and write as script text.
#include "commands/registry_commands.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "interpreter/number_text.h"

namespace registry_commands {

namespace {

constexpr size_t kMostBytesShown = 255;

} // namespace

std::string HexOfBytes(std::string_view bytes)
{
    std::string text;
    const size_t shown = std::min(bytes.size(), kMostBytesShown);
    text.reserve(shown * 2);
    for (size_t i = 0; i < shown; ++i) {
        char digits[3];
        // The step through unsigned char matters where char is signed: byte 0x80 would otherwise
        // widen to FFFFFF80 and be cut to "FF" by the three-character buffer.
        std::snprintf(digits, sizeof(digits), "%.02X", static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
        text += digits;
    }
    return text;
}

std::optional<uint32_t> DoubleWordOfData(std::string_view data)
{
    const std::optional<int64_t> number = TryStrToInt64(data);
    // The range is the signed one, so 4294967295 gives none although it would fit 32 unsigned
    // bits.
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    // Negative numbers wrap modulo 2^32: -1 becomes 0xFFFFFFFF, which TextOfDoubleWord turns back.
    return static_cast<uint32_t>(*number);
}

std::string TextOfDoubleWord(uint32_t value) { return IntToStr(static_cast<int32_t>(value)); }

bool NamesKeyBelowRoot(std::string_view keyPath)
{
    return keyPath.find_first_not_of('\\') != std::string_view::npos;
}

} // namespace registry_commands

// DLL call arguments: prefixes, numbers, buffer sizes, the memory of cells and buffers, slots and companion values.
#include "interpreter/dll_arguments.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kReferencePrefix = "REF:";
constexpr std::string_view kTextPrefix = "STR:";
// The range joins the signed and the unsigned 32-bit ranges, so one bit pattern can be written
// either way: -1 and 4294967295 both pass.
constexpr int64_t kLowestNumber = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighestNumber = std::numeric_limits<uint32_t>::max();
// Ten digits hold every number of 32 bits; more digits are out of range whatever they say.
constexpr size_t kMostNumberDigits = 10;

bool TakePrefix(std::string& text, std::string_view prefix)
{
    if (!StartsWithText(text, prefix)) return false;
    text.erase(0, prefix.size());
    return true;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The order of the two steps matters: "REF:STR:x" sets both flags and leaves "x", while
// "STR:REF:x" sets only AsText and keeps "REF:x" as the name.
TWrittenDllArgument ReadDllArgumentPrefixes(std::string_view piece)
{
    TWrittenDllArgument argument{std::string(piece)};
    argument.ByReference = TakePrefix(argument.Name, kReferencePrefix);
    argument.AsText = TakePrefix(argument.Name, kTextPrefix);
    return argument;
}

std::optional<int64_t> DllNumber(std::string_view value)
{
    const bool negative = value.starts_with('-');
    const std::string_view digits = negative ? value.substr(1) : value;
    if (!AllDigits(digits)) return std::nullopt;
    // Leading zeros do not count towards the digit limit. For "000" the search finds nothing, and
    // the minimum turns that into the text's length, so no digits remain and the result is 0.
    const size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    // This check comes before the loop so that the sum cannot overflow: ten digits give at most
    // 9999999999, which fits in 64 bits.
    if (digits.size() - significant > kMostNumberDigits) return std::nullopt;
    int64_t number = 0;
    for (char digit : digits.substr(significant)) number = number * 10 + (digit - '0');
    if (negative) number = -number;
    if (number < kLowestNumber || number > kHighestNumber) return std::nullopt;
    return number;
}

std::optional<size_t> DllBufferSize(std::string_view sizeValue, size_t textLength)
{
    const std::optional<int64_t> asked = TryStrToInt64(sizeValue);
    if (asked && (*asked < 0 || *asked > kMaxDllBufferSize)) return std::nullopt;
    // A size of 0 or one that is no number means the default; only a negative or too large number
    // is refused.
    const size_t size = asked && *asked > 0 ? static_cast<size_t>(*asked) : kDefaultDllBufferSize;
    // The text and one byte after it must fit: a size of 4 with a text of 10 characters gives 11.
    return std::max(size, textLength + 1);
}

void TDllArguments::AddNumber(int64_t value) { AddNumberArgument(TKind::Number, value); }

void TDllArguments::AddCell(int64_t value) { AddNumberArgument(TKind::Cell, value); }

void TDllArguments::AddNumberArgument(TKind kind, int64_t value)
{
    TArgument argument{kind, kDllCellBytes, std::vector<unsigned char>(kDllCellBytes)};
    std::memcpy(argument.Memory.data(), &value, sizeof(value));
    arguments_.push_back(std::move(argument));
}

void TDllArguments::AddBuffer(std::string_view text, size_t size)
{
    // The memory starts zeroed, so the bytes after the text are zero. The slack lies beyond Size
    // and is left out of the companion value.
    TArgument argument{TKind::Buffer, size, std::vector<unsigned char>(size + kDllBufferSlack)};
    std::memcpy(argument.Memory.data(), text.data(), std::min(text.size(), size));
    arguments_.push_back(std::move(argument));
}

std::vector<uintptr_t> TDllArguments::Slots() const
{
    std::vector<uintptr_t> slots;
    slots.reserve(arguments_.size());
    for (const TArgument& argument : arguments_) {
        if (argument.Kind != TKind::Number) {
            // The slot is an address inside memory this object owns, so the object must outlive
            // the call that uses it.
            slots.push_back(reinterpret_cast<uintptr_t>(argument.Memory.data()));
            continue;
        }
        int64_t value = 0;
        std::memcpy(&value, argument.Memory.data(), sizeof(value));
        slots.push_back(static_cast<uintptr_t>(value));
    }
    return slots;
}

std::string TDllArguments::Companion(size_t index) const
{
    const TArgument& argument = arguments_.at(index);
    // The buffer comes back at its full Size, zero bytes included, not cut at the first zero.
    if (argument.Kind == TKind::Buffer)
        return std::string(reinterpret_cast<const char*>(argument.Memory.data()), argument.Size);
    int64_t cell = 0;
    std::memcpy(&cell, argument.Memory.data(), sizeof(cell));
    // Only the low 32 bits count, read as signed: a cell holding 4294967295 gives "-1".
    return IntToStr(static_cast<int32_t>(static_cast<uint32_t>(cell)));
}

// Any text, cut at commas as a DLL call's arguments, is read as written arguments: a prefix taken off was
// there, a number reads back as its own decimal text, a buffer holds its text and a NUL within its size,
// and a cell gives back the low 32 bits of its number.
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/dll_arguments.h"
#include "interpreter/script_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string_view> Pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (pieces.size() < kMaxDllArguments) {
        const size_t comma = text.find(',');
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

// What each argument was given, to compare with what it holds after the call.
struct TExpected {
    bool Buffer = false;
    std::string Text;  // a buffer's text, or a cell's number as a signed 32-bit decimal
    size_t Size = 0;
};

void CheckPrefixes(std::string_view piece, const TWrittenDllArgument& written)
{
    FuzzCheck(piece.ends_with(written.Name), "the name is not the end of the piece");
    std::string_view prefixes = piece.substr(0, piece.size() - written.Name.size());
    if (written.ByReference) {
        FuzzCheck(StartsWithText(prefixes, "REF:"), "by reference without REF:");
        prefixes.remove_prefix(4);
    }
    FuzzCheck(written.AsText == StartsWithText(prefixes, "STR:"), "as text without STR:");
    FuzzCheck(prefixes.size() == (written.AsText ? 4 : 0), "more taken off than the prefixes");
}

void CheckNumber(std::string_view name)
{
    const std::optional<int64_t> number = DllNumber(name);
    if (!number) return;
    FuzzCheck(*number >= -2147483648LL && *number <= 4294967295LL, "a number beyond 32 bits");
    FuzzCheck(DllNumber(std::to_string(*number)) == number, "a number written does not read back");
}

void AddArgument(TDllArguments& arguments, std::vector<TExpected>& expected, const TWrittenDllArgument& written)
{
    const std::optional<int64_t> number = DllNumber(written.Name);
    if (written.AsText || !number) {
        const std::optional<size_t> size = DllBufferSize(written.Name, written.Name.size());
        if (!size) return;
        FuzzCheck(*size > written.Name.size(), "a buffer without room for its NUL");
        // Large buffers are sound but slow to fill for every input.
        if (*size > 1 << 16) return;
        arguments.AddBuffer(written.Name, *size);
        expected.push_back({true, written.Name, *size});
        return;
    }
    if (written.ByReference) {
        arguments.AddCell(*number);
        expected.push_back({false, std::to_string(static_cast<int32_t>(static_cast<uint32_t>(*number))), 0});
        return;
    }
    arguments.AddNumber(*number);
    expected.push_back({false, {}, 0});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDllArguments arguments;
    std::vector<TExpected> expected;
    for (const std::string_view piece : Pieces(FuzzText(data, size))) {
        const TWrittenDllArgument written = ReadDllArgumentPrefixes(piece);
        CheckPrefixes(piece, written);
        CheckNumber(written.Name);
        AddArgument(arguments, expected, written);
    }
    FuzzCheck(arguments.Count() == expected.size() && arguments.Slots().size() == expected.size(), "a slot per argument");
    for (size_t index = 0; index < expected.size(); ++index) {
        const TExpected& given = expected[index];
        if (given.Text.empty() && !given.Buffer) continue;
        const std::string held = arguments.Companion(index);
        if (!given.Buffer) {
            FuzzCheck(held == given.Text, "a cell does not give back its number");
            continue;
        }
        FuzzCheck(held.size() == given.Size && held.starts_with(given.Text) && held[given.Text.size()] == '\0',
                  "a buffer does not hold its text and a NUL");
    }
    return 0;
}

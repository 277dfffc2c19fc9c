// Any find text, option word, replacement and text: a search either refuses with a reason or finds ranges inside
// the text (forward at or after its start, backward wholly before it), a replacement expands or says why not,
// and Replace All ends, its changed range rebuilding the new text from the old.
#include <string>
#include <string_view>

#include "authoring/find/text_search.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Each try of an expression may take up to the matcher's step limit: texts stay short, so that a backward
// search (one anchored try per place) and Replace All stay within the engine's time-out.
constexpr size_t kMaxText = 128;
constexpr size_t kMaxPattern = 64;

struct TInput {
    uint16_t Options = 0;
    std::string_view FindText;
    std::string_view Replacement;
    std::string_view Text;
};

// The option byte, then the find text, the replacement and the text, cut by NUL bytes.
TInput Cut(std::string_view data)
{
    TInput input;
    if (data.empty()) return input;
    input.Options = static_cast<uint16_t>(static_cast<uint8_t>(data[0]) & 0xF0);
    data.remove_prefix(1);
    const auto next = [&data] {
        const size_t end = data.find('\0');
        const std::string_view part = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        return part;
    };
    input.FindText = next().substr(0, kMaxPattern);
    input.Replacement = next().substr(0, kMaxPattern);
    input.Text = data.substr(0, kMaxText);
    return input;
}

void CheckFinds(TTextSearch& search, std::string_view text)
{
    for (const size_t from : {size_t{0}, text.size() / 2, text.size()}) {
        if (const auto found = search.FindForward(text, from)) {
            FuzzCheck(found->Start >= from && found->End() <= text.size(), "a forward match lies after its start");
            if (!search.Expand(text, "x")) FuzzCheck(!search.Error().empty(), "a failed expansion says why");
        }
        if (const auto found = search.FindBackward(text, from))
            FuzzCheck(found->End() <= from, "a backward match lies before its start");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TInput input = Cut(FuzzText(data, size));
    TTextSearch search(input.FindText, input.Options);
    if (input.FindText.empty()) FuzzCheck(!search.Error().empty(), "an empty find text is refused");
    if (!search.Error().empty()) {
        FuzzCheck(!search.Find(input.Text, 0), "a refused search finds nothing");
        return 0;
    }
    CheckFinds(search, input.Text);
    TTextSearch fresh(input.FindText, input.Options);
    const TReplaceAllResult result = ReplaceAllIn(input.Text, fresh, input.Replacement);
    if (!result.Error.empty()) {
        FuzzCheck(result.Text == input.Text && result.Count == 0, "a failed Replace All leaves the text");
        return 0;
    }
    FuzzCheck(result.Count <= input.Text.size() + 1, "Replace All replaces at most once per place");
    FuzzCheck(result.Changed.End() <= input.Text.size(), "the changed range lies in the old text");
    const std::string rebuilt = std::string(input.Text.substr(0, result.Changed.Start)) +
                                result.Text.substr(result.Changed.Start, result.ChangedLength) +
                                std::string(input.Text.substr(result.Changed.End()));
    FuzzCheck(rebuilt == result.Text, "the changed range rebuilds the new text");
    if (!(input.Options & SearchOptions::RegularExpression) && result.Count > 0)
        FuzzCheck(result.Text.size() == input.Text.size() + result.Count * input.Replacement.size() -
                                            result.Count * input.FindText.size(),
                  "plain text replaced occurrence by occurrence");
    return 0;
}

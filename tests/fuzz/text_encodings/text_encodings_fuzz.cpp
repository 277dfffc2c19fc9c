// The text forms of byte strings: any text decodes or is refused, and bytes written as 6-bit, base64 or hex
// text decode to themselves.
#include <string>

#include "interpreter/cipher.h"
#include "interpreter/text_encodings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input = FuzzText(data, size);

    TDAVizov::DecodeText(input);
    // The 6-bit text guards its end with "*" and blanks, so bytes that end in a blank or a control
    // character lose them.
    if (!input.empty() && static_cast<unsigned char>(input.back()) > ' ')
        FuzzCheck(TDAVizov::DecodeText(TDAVizov::EncodeText(input)) == input, "6-bit text round trip");

    try {
        Base64ToStr(input);
    } catch (const EBase64Error&) {
        FuzzCheck(input.size() % 4 != 0 || input.empty(), "base64 refused a text of whole quads");
    }
    if (!input.empty()) FuzzCheck(Base64ToStr(StrToBase64(input)) == input, "base64 round trip");

    const std::optional<std::string> stream = HexToStream(input);
    if (stream) FuzzCheck(stream->size() == input.size() / 2, "hex stream of the wrong length");
    if (!input.empty()) FuzzCheck(HexToStream(StreamToHex(input)) == std::string(input), "hex round trip");
    return 0;
}

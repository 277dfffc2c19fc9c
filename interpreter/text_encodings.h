// Text encodings of byte strings: base64 and hexadecimal text of a memory stream (a std::string of bytes).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Base64ToStr of a text whose length is not a multiple of 4 (or shorter than 4).
class EBase64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Standard base64 with "=" filling; an empty input gives "A===".
std::string StrToBase64(std::string_view bytes);

// Decodes base64 with no check beyond the length (throws EBase64Error): a character outside the
// alphabet, "=" included, counts as 61, and as many bytes as there are trailing "=" are dropped.
std::string Base64ToStr(std::string_view text);

// The whole stream as upper-case hexadecimal text, two digits per byte.
std::string StreamToHex(std::string_view stream);

// The stream of the pairs of hexadecimal digits (an odd last character is ignored); no stream for
// an empty text or when a pair is not two hexadecimal digits.
std::optional<std::string> HexToStream(std::string_view text);

// Enciphered files read in memory and as a stream decipher alike, and a body enciphered under the file
// header deciphers to itself. The first byte picks the level and the long-key rule; up to a NUL the rest is
// the key, after it the file's bytes.
#include <span>
#include <sstream>
#include <string>

#include "interpreter/cipher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

TDAVizov CipherFor(uint8_t choice, std::string_view key)
{
    constexpr TEncryptionLevel kLevels[] = {TEncryptionLevel::elWeak32bit, TEncryptionLevel::elMedium64bit,
                                            TEncryptionLevel::elStrong96bit};
    TDAVizov cipher;
    cipher.EncryptionLevel = kLevels[(choice & 3) % 3];
    cipher.SupportLongKeys = (choice & 4) != 0;
    cipher.Key = std::string(key);
    return cipher;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const TFuzzSplit split = SplitAtNul(FuzzText(data + 1, size - 1));
    const std::string_view key = split.Head;
    const std::string file(split.Rest);

    TDAVizov inMemory = CipherFor(data[0], key);
    std::string bytes = file;
    const std::span<char> plain = inMemory.DecryptInPlace(std::span<char>(bytes.data(), bytes.size()));
    FuzzCheck(plain.data() + plain.size() == bytes.data() + bytes.size(), "plain part is not the file's tail");

    TDAVizov asStream = CipherFor(data[0], key);
    std::istringstream source(file);
    std::ostringstream destination;
    FuzzCheck(asStream.DecryptStream(&source, &destination), "stream not deciphered");
    FuzzCheck(destination.str() == std::string(plain.data(), plain.size()), "stream and memory forms differ");
    FuzzCheck(asStream.EncryptionLevel == inMemory.EncryptionLevel, "stream and memory read different levels");

    TDAVizov writer = CipherFor(data[0], key);
    std::string written(writer.FileHeader());
    writer.LoadKey();
    std::string body = file;
    writer.CryptBuffer(std::span<char>(body.data(), body.size()));
    written += body;
    TDAVizov reader = CipherFor(data[0] ^ 1, key);
    const std::span<char> back = reader.DecryptInPlace(std::span<char>(written.data(), written.size()));
    FuzzCheck(std::string_view(back.data(), back.size()) == file, "enciphered file does not decipher to itself");
    return 0;
}

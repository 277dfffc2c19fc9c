// Macro passwords: the run kind's password step, and the password file deciphered and enciphered in wiped buffers.
#include "manager/runs/macro_passwords.h"

#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/file_access.h"
#include "manager/library/folder_paths.h"

namespace {

// The whole file in a buffer that is wiped when it goes; none when it cannot be read.
std::optional<TWipedBytes> ReadWiped(const std::string& path)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return std::nullopt;
    const std::optional<uint64_t> size = FileStreamSize(file.get());
    if (!size) return std::nullopt;
    TWipedBytes bytes(static_cast<size_t>(*size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::string_view FirstLine(std::string_view text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

} // namespace

TPasswordStep PasswordStepFor(std::string_view encryptionMode, TRunKind kind)
{
    if (encryptionMode.size() != 1 || encryptionMode[0] < '1' || encryptionMode[0] > '4') return TPasswordStep::None;
    const char mode = encryptionMode[0];
    const bool prompts = kind == TRunKind::Manual ? (mode == '2' || mode == '4') : (mode == '3' || mode == '4');
    return prompts ? TPasswordStep::Prompt : TPasswordStep::Silent;
}

std::string PasswordFilePath(std::string_view groupFolder, std::string_view macroName)
{
    return FileInFolder(groupFolder, std::string(macroName) + std::string(kPasswordFileExtension));
}

std::optional<TSecretText> ReadPasswordFile(const std::string& path, const std::string& key)
{
    std::optional<TWipedBytes> bytes = ReadWiped(path);
    if (!bytes) return std::nullopt;
    TDAVizov cipher;
    cipher.Key = key;
    const std::span<char> plain = cipher.DecryptInPlace(std::span<char>(bytes->data(), bytes->size()));
    TSecretText password;
    password.Assign(FirstLine(std::string_view(plain.data(), plain.size())));
    return password;
}

TWipedBytes EncipheredFileBytes(std::string_view key, std::initializer_list<std::string_view> plainParts)
{
    TDAVizov cipher;
    // The strongest level takes twelve key characters; the weakest would take only four (the script
    // key's prefix and the first character of the password). Readers take the level from the header.
    cipher.EncryptionLevel = TEncryptionLevel::elStrong96bit;
    const std::string_view header = cipher.FileHeader();
    size_t size = header.size();
    for (const std::string_view part : plainParts) size += part.size();
    TWipedBytes bytes;
    bytes.reserve(size);
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (const std::string_view part : plainParts) bytes.insert(bytes.end(), part.begin(), part.end());
    cipher.Key.assign(key);
    cipher.LoadKey();
    // The key's text may hold a password: its buffer goes wiped.
    WipeBytes(cipher.Key.data(), cipher.Key.capacity());
    cipher.CryptBuffer(std::span<char>(bytes.data() + header.size(), bytes.size() - header.size()));
    return bytes;
}

TWipedBytes PasswordFileBytes(const std::string& key, std::string_view password)
{
    return EncipheredFileBytes(key, {password, "\r\n"});
}

bool WritePasswordFile(const std::string& path, const std::string& key, std::string_view password)
{
    const TWipedBytes bytes = PasswordFileBytes(key, password);
    std::error_code error;
    TFileStream file = OpenFileStream(path, "wb", error);
    if (!file) return false;
    if (!WriteToStream(file.get(), std::string_view(bytes.data(), bytes.size()))) return false;
    return CloseFileStream(file);
}

// TDAVizov: the program's symmetric stream cipher (three 32-bit shift registers) with its file, stream and 6-bit text forms.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// How many registers and key characters the cipher uses.
enum class TEncryptionLevel : uint8_t { elWeak32bit, elMedium64bit, elStrong96bit };

class TDAVizov {
public:
    TDAVizov();

    TEncryptionLevel EncryptionLevel = TEncryptionLevel::elWeak32bit;
    // Key text of the next keyed operation; cleared by every key load.
    std::string Key;
    // When true, key characters beyond those the level uses each advance the generator by one byte.
    bool SupportLongKeys = false;

    // Registers to the seeds of the current level.
    void ResetRegisters();
    // Registers from `Key`, then `Key` cleared.
    void LoadKey();
    // LoadKey, then CryptBuffer on the text in place (the same call enciphers and deciphers).
    void CryptString(std::string& text);
    // Applies the keystream to every byte in order; the registers carry on from call to call.
    void CryptBuffer(std::span<char> bytes);

    // Enciphered copy of `source` with the level's header. Consumes `Key` even when it returns
    // false because the source does not exist. Throws EFOpenError / EFCreateError. The destination
    // may be the source: it is replaced only once the whole output is written.
    bool EncryptFile(const std::string& source, const std::string& destination);
    // Reads the header (setting the level when it is a known one), then deciphers the rest.
    // False, with `Key` untouched, when the source does not exist.
    bool DecryptFile(const std::string& source, const std::string& destination);
    // As DecryptFile from the source's current position to the destination's; false when either is null.
    bool DecryptStream(std::istream* source, std::ostream* destination);

    // The file form held in memory, for secrets that must never reach the disk in the clear:
    // FileHeader is the header of the current level, to be followed by bytes enciphered after LoadKey;
    // DecryptInPlace reads the header at the front of `fileBytes` (setting the level when it is a known
    // one), loads `Key` and deciphers the rest where it lies, returning that plain part.
    std::string_view FileHeader() const;
    std::span<char> DecryptInPlace(std::span<char> fileBytes);

    // 6-bit text of a byte string ("-", "0"-"9", "A"-"Z", "_", "a"-"z"); "*" and blanks guard its end.
    static std::string EncodeText(std::string_view bytes);
    // Inverse of EncodeText; characters outside the table count as 0.
    static std::string DecodeText(std::string_view text);

private:
    uint8_t NextKeystreamByte();
    void ReadHeader(std::istream& source);
    void CryptBlocks(std::istream& source, std::ostream& destination);

    uint32_t A_ = 0;
    uint32_t B_ = 0;
    uint32_t C_ = 0;
};

// The key an enciphered script file is read with: the program's key prefix, then the macro's password.
inline std::string ScriptFileKey(std::string_view keyPrefix, std::string_view password)
{
    std::string key(keyPrefix);
    return key.append(password);
}

// TDAVizov: keystream generation, key loading, the file and stream forms and the 6-bit text encoding.
#include "interpreter/cipher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "interpreter/cipher_constants.h"
#include "interpreter/errors.h"
#include "interpreter/file_access.h"
#include "interpreter/script_text.h"

namespace {

// Encrypts and decrypts by XOR with a keystream drawn from shift registers, so one pass serves
// both directions. LoadKey turns the key into register state, NextKeystreamByte moves that state
// on, and CryptBuffer applies it, so consecutive buffers continue one keystream. The file and
// stream forms carry a plain header naming the level; reading takes it before LoadKey, because the
// level decides how the key is spread over the registers. File output goes through a temporary
// file that replaces the destination only on success. The 6-bit text encoding stands apart and
// uses no register.
constexpr size_t kBlockSize = 2048;
// Must equal the length of each text in kHeaders, since a header is recognised by comparing
// exactly this many bytes.
constexpr size_t kHeaderSize = 9;
// LoadKey takes words at offsets 0, 4 and 8, so 12 characters keep the last of them inside the
// key.
constexpr size_t kMinimumKeyLength = 12;

struct THeader {
    std::string_view Text;
    TEncryptionLevel Level;
};

constexpr std::array<THeader, 3> kHeaders{{
    {"DAVIZOV32", TEncryptionLevel::elWeak32bit},
    {"DAVIZOV64", TEncryptionLevel::elMedium64bit},
    {"DAVIZOV96", TEncryptionLevel::elStrong96bit},
}};

// Values 0 to 63 in ascending order of character code.
constexpr std::string_view kSixBitTable = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
static_assert(kSixBitTable.size() == 64);

std::string_view HeaderOf(TEncryptionLevel level)
{
    for (const THeader& header : kHeaders)
        if (header.Level == level) return header.Text;
    return kHeaders.front().Text;
}

// One step; the caller takes the lowest bit before the step as the step's output.
uint32_t Step(uint32_t reg, const TRegisterConstants& constants)
{
    if (reg & 1u) return (reg ^ (constants.FeedbackMask >> 1)) | constants.OnesConstant;
    return (reg >> 1) & constants.ZerosMask;
}

// The first byte becomes the highest: "ABCD" gives 0x41424344. The caller ensures that four bytes
// follow the offset. The cast to uint8_t keeps a character above 127 from spreading its sign over
// the upper bits.
uint32_t BigEndianWord(std::string_view bytes, size_t offset)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word = (word << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return word;
}

uint32_t SixBitValue(char c)
{
    const auto position = kSixBitTable.find(c);
    // A character outside the table counts as 0, the same as "-", so decoding does not reject
    // foreign text.
    return position == std::string_view::npos ? 0u : static_cast<uint32_t>(position);
}

// A register at 0 would stay there, as Step only shifts an even value and clears bits, and would
// give nothing but 0 bits; a zero key word is therefore replaced by the seed.
uint32_t OrDefault(uint32_t value, uint32_t fallback) { return value != 0 ? value : fallback; }

// The key as LoadKey reads it: empty taken as one NUL, a short key repeated up to 12 characters.
std::string ExpandedKey(std::string_view key)
{
    std::string expanded = key.empty() ? std::string(1, '\0') : std::string(key);
    // The index runs into the characters just appended, which repeats the key: "abcde" becomes
    // "abcdeabcdeab". A key of 12 or more characters is left whole.
    for (size_t i = 0; expanded.size() < kMinimumKeyLength; ++i) expanded += expanded[i];
    return expanded;
}

// How many key characters LoadKey puts into registers at each level; the long-key step starts
// counting after them.
size_t KeyCharactersUsed(TEncryptionLevel level)
{
    switch (level) {
    case TEncryptionLevel::elWeak32bit: return 4;
    case TEncryptionLevel::elMedium64bit: return 8;
    case TEncryptionLevel::elStrong96bit: return 12;
    }
    return 4;
}

std::string ErrnoText() { return std::generic_category().message(errno); }

std::ifstream OpenForReading(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw EFOpenError(path, ErrnoText());
    return stream;
}

// Output written to a fresh file beside the destination, which is replaced only by Commit; on any
// earlier end the partial output is removed and the destination stays as it was.
class TReplacingOutput {
public:
    explicit TReplacingOutput(const std::string& destination) : destination_(destination)
    {
        std::error_code error;
        temporaryPath_ = CreateTemporaryFileIn(FolderOfFile(destination), error);
        if (temporaryPath_.empty()) throw EFCreateError(destination, error.message());
        stream_.open(temporaryPath_, std::ios::binary | std::ios::trunc);
        if (!stream_) {
            // Taken before RemoveFile, whose own calls may change errno.
            const std::string reason = ErrnoText();
            // The destructor does not run when the constructor throws, so the temporary file is
            // removed here.
            RemoveFile(temporaryPath_);
            throw EFCreateError(destination, reason);
        }
    }
    TReplacingOutput(const TReplacingOutput&) = delete;
    TReplacingOutput& operator=(const TReplacingOutput&) = delete;

    ~TReplacingOutput()
    {
        if (committed_) return;
        stream_.close();
        RemoveFile(temporaryPath_);
    }

    std::ostream& Stream() { return stream_; }

    void Commit()
    {
        stream_.close();
        // Closing flushes the last buffered bytes, and only then does a full disk show; checking
        // before the rename keeps a truncated file from replacing the destination.
        if (!stream_) throw EWriteError();
        if (const std::error_code error = RenameReplacing(temporaryPath_, destination_))
            throw EFCreateError(destination_, error.message());
        // Set last, so that a throw above leaves the destructor to remove the temporary file.
        committed_ = true;
    }

private:
    std::string destination_;
    std::string temporaryPath_;
    std::ofstream stream_;
    bool committed_ = false;
};

} // namespace

TDAVizov::TDAVizov() { ResetRegisters(); }

void TDAVizov::ResetRegisters()
{
    A_ = kSeedA;
    switch (EncryptionLevel) {
    case TEncryptionLevel::elWeak32bit:
        B_ = C_ = kSeedA;
        return;
    case TEncryptionLevel::elMedium64bit:
        B_ = C_ = kSeedB;
        return;
    case TEncryptionLevel::elStrong96bit:
        B_ = kSeedB;
        C_ = kSeedC;
        return;
    }
}

void TDAVizov::LoadKey()
{
    const std::string key = ExpandedKey(Key);
    // One load uses the key up: the caller sets Key again before each further operation.
    Key.clear();
    A_ = OrDefault(BigEndianWord(key, 0), kSeedA);
    switch (EncryptionLevel) {
    case TEncryptionLevel::elWeak32bit:
        B_ = C_ = A_;
        break;
    case TEncryptionLevel::elMedium64bit:
        B_ = C_ = OrDefault(BigEndianWord(key, 4), kSeedB);
        break;
    case TEncryptionLevel::elStrong96bit:
        B_ = OrDefault(BigEndianWord(key, 4), kSeedB);
        C_ = OrDefault(BigEndianWord(key, 8), kSeedC);
        break;
    }
    if (!SupportLongKeys) return;
    // Each further character discards one keystream byte; its value is not read. At the 64-bit
    // level a key of 10 characters is expanded to 12 and discards 4.
    for (size_t i = KeyCharactersUsed(EncryptionLevel); i < key.size(); ++i) NextKeystreamByte();
}

uint8_t TDAVizov::NextKeystreamByte()
{
    uint8_t result = 0;
    if (EncryptionLevel == TEncryptionLevel::elWeak32bit) {
        for (int bit = 0; bit < 8; ++bit) {
            result = static_cast<uint8_t>((result << 1) | (A_ & 1u));
            A_ = Step(A_, kRegisterA);
        }
        return result;
    }
    // Both bits are read afresh for each byte. Within a byte, a register that does not step keeps
    // giving its last output bit, so carrying b and c over between calls would change the
    // keystream.
    uint32_t b = B_ & 1u;
    uint32_t c = C_ & 1u;
    for (int bit = 0; bit < 8; ++bit) {
        // The bit of A before its step chooses which of B and C moves; the output bits fill the
        // byte from the highest down.
        const bool stepB = (A_ & 1u) != 0;
        A_ = Step(A_, kRegisterA);
        if (stepB) {
            b = B_ & 1u;
            B_ = Step(B_, kRegisterB);
        } else {
            c = C_ & 1u;
            C_ = Step(C_, kRegisterC);
        }
        result = static_cast<uint8_t>((result << 1) | (b ^ c));
    }
    return result;
}

void TDAVizov::CryptBuffer(std::span<char> bytes)
{
    for (char& byte : bytes) byte = static_cast<char>(static_cast<uint8_t>(byte) ^ NextKeystreamByte());
}

void TDAVizov::CryptString(std::string& text)
{
    LoadKey();
    CryptBuffer(text);
}

// Consumes the header; a known one sets the level, any other leaves it as it was.
void TDAVizov::ReadHeader(std::istream& source)
{
    std::array<char, kHeaderSize> header{};
    source.read(header.data(), header.size());
    // A source shorter than the header is no error: the short text matches no known header.
    if (source.bad()) throw EReadError();
    const std::string_view read(header.data(), static_cast<size_t>(source.gcount()));
    for (const THeader& known : kHeaders)
        if (read == known.Text) EncryptionLevel = known.Level;
}

// Blocks of 2048 bytes until a block comes back short (a body of exactly 2048 ends with an empty read).
void TDAVizov::CryptBlocks(std::istream& source, std::ostream& destination)
{
    std::string block(kBlockSize, '\0');
    for (;;) {
        source.read(block.data(), static_cast<std::streamsize>(kBlockSize));
        if (source.bad()) throw EReadError();
        // If the header read already met the end, this read gives 0 bytes and the loop ends with
        // nothing written.
        const auto count = static_cast<size_t>(source.gcount());
        const std::span<char> data(block.data(), count);
        CryptBuffer(data);
        destination.write(data.data(), static_cast<std::streamsize>(count));
        if (!destination) throw EWriteError();
        if (count < kBlockSize) return;
    }
}

bool TDAVizov::EncryptFile(const std::string& source, const std::string& destination)
{
    // Loaded before the file check, so a missing source uses up Key as well, unlike in
    // DecryptFile.
    LoadKey();
    if (!FileExists(source)) return false;
    std::ifstream input = OpenForReading(source);
    TReplacingOutput output(destination);
    const std::string_view header = HeaderOf(EncryptionLevel);
    output.Stream().write(header.data(), static_cast<std::streamsize>(header.size()));
    CryptBlocks(input, output.Stream());
    // Closed before Commit so that the destination may be the source itself; Windows can refuse to
    // replace an open file.
    input.close();
    output.Commit();
    return true;
}

bool TDAVizov::DecryptFile(const std::string& source, const std::string& destination)
{
    if (!FileExists(source)) return false;
    std::ifstream input = OpenForReading(source);
    TReplacingOutput output(destination);
    ReadHeader(input);
    LoadKey();
    CryptBlocks(input, output.Stream());
    input.close();
    output.Commit();
    return true;
}

// Writes straight to the destination, so an exception leaves the blocks already written there.
bool TDAVizov::DecryptStream(std::istream* source, std::ostream* destination)
{
    if (source == nullptr || destination == nullptr) return false;
    ReadHeader(*source);
    LoadKey();
    CryptBlocks(*source, *destination);
    return true;
}

std::string_view TDAVizov::FileHeader() const { return HeaderOf(EncryptionLevel); }

// Changes the caller's bytes and returns a view of them past the header, valid as long as that
// buffer. The first 9 bytes are skipped even when they match no header; a shorter input gives an
// empty body.
std::span<char> TDAVizov::DecryptInPlace(std::span<char> fileBytes)
{
    const size_t headerSize = std::min(kHeaderSize, fileBytes.size());
    const std::string_view header(fileBytes.data(), headerSize);
    for (const THeader& known : kHeaders)
        if (header == known.Text) EncryptionLevel = known.Level;
    LoadKey();
    const std::span<char> body = fileBytes.subspan(headerSize);
    CryptBuffer(body);
    return body;
}

std::string TDAVizov::EncodeText(std::string_view bytes)
{
    if (bytes.empty()) return {};
    std::string padded(bytes);
    // The guard marks where the data ends, so its own trailing blanks survive decoding. "A" is
    // padded to "A* " and encoded as "FHcV"; "ABC" needs a second group and gives 8 characters.
    padded += '*';
    while (padded.size() % 3 != 0) padded += ' ';
    std::string text;
    text.reserve(padded.size() / 3 * 4);
    for (size_t i = 0; i < padded.size(); i += 3) {
        const auto x = static_cast<uint8_t>(padded[i]);
        const auto y = static_cast<uint8_t>(padded[i + 1]);
        const auto z = static_cast<uint8_t>(padded[i + 2]);
        text += kSixBitTable[x >> 2];
        text += kSixBitTable[((x & 3u) << 4) | (y >> 4)];
        text += kSixBitTable[((y & 15u) << 2) | (z >> 6)];
        text += kSixBitTable[z & 63u];
    }
    return text;
}

std::string TDAVizov::DecodeText(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    // One to three characters left over at the end are ignored.
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        const uint32_t p = SixBitValue(text[i]);
        const uint32_t q = SixBitValue(text[i + 1]);
        const uint32_t r = SixBitValue(text[i + 2]);
        const uint32_t s = SixBitValue(text[i + 3]);
        bytes += static_cast<char>(static_cast<uint8_t>((p << 2) | (q >> 4)));
        bytes += static_cast<char>(static_cast<uint8_t>((q << 4) | (r >> 2)));
        bytes += static_cast<char>(static_cast<uint8_t>((r << 6) | s));
    }
    // Trailing blanks are padding; the "*" before them is the guard.
    bytes = TrimRight(bytes);
    // Drops the last character without comparing it to the guard; the test is needed because
    // pop_back on an empty string is undefined.
    if (!bytes.empty()) bytes.pop_back();
    return bytes;
}

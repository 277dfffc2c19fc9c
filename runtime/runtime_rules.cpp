// The runtime's rules: command lines read, run options gathered, the carried script packed and found, icon files cut.
#include "runtime/runtime_rules.h"

#include <array>

#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kCompileSwitch = "-COMPILE";
constexpr std::string_view kOptionsSwitch = "-OPTS:";
// The leading blank belongs to the match, so "-ICON:" inside a word of the options is not taken
// for the switch.
constexpr std::string_view kIconSwitch = " -ICON:";
// The last bytes of a program that carries a script: the payload's size, then this mark.
constexpr std::string_view kCarrierMark = "KVXCARRY";
// The width of each field's length and of the payload size in the trailer; programs already
// written can be read only while it stays the same.
constexpr size_t kSizeBytes = 4;
constexpr size_t kTrailerBytes = kSizeBytes + kCarrierMark.size();
constexpr size_t kIconDirBytes = 6;
constexpr size_t kIconEntryBytes = 16;
constexpr uint16_t kIconType = 1;

// ---- Little-endian numbers in byte strings.

void PutNumber(std::string& out, uint32_t value, size_t bytes)
{
    // Lowest byte first: 0x0102 in 2 bytes gives 02 01. Higher bits that do not fit are dropped,
    // and `bytes` must not exceed 4, the width of the value.
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller makes sure that `at + bytes` lies within `in`; nothing is checked here.
uint32_t NumberAt(std::string_view in, size_t at, size_t bytes)
{
    uint32_t value = 0;
    // Without the unsigned char step a byte such as 0xFF could widen to a negative number and set
    // all the higher bits.
    for (size_t i = 0; i < bytes; ++i) value |= uint32_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    return value;
}

void PutField(std::string& out, std::string_view field)
{
    PutNumber(out, static_cast<uint32_t>(field.size()), kSizeBytes);
    out.append(field);
}

// Takes one length-prefixed field from the front of `in`; none when it runs past the end.
std::optional<std::string> TakeField(std::string_view& in)
{
    if (in.size() < kSizeBytes) return std::nullopt;
    const size_t size = NumberAt(in, 0, kSizeBytes);
    in.remove_prefix(kSizeBytes);
    // The length is already taken off `in` here, so after a failure the rest cannot be read again;
    // FindCarriedScript stops at the first one.
    if (size > in.size()) return std::nullopt;
    std::string field(in.substr(0, size));
    in.remove_prefix(size);
    return field;
}

// A path at the front of `in` (after blanks), taken off it: in double quotes, or up to the next blank.
std::optional<std::string> TakePath(std::string_view& in)
{
    in = TrimLeftView(in);
    if (in.empty()) return std::nullopt;
    if (in.front() != '"') {
        size_t end = 0;
        while (end < in.size() && !IsBlankChar(in[end])) ++end;
        std::string path(in.substr(0, end));
        in.remove_prefix(end);
        return path;
    }
    const size_t close = in.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    // `""` gives an empty path, which ReadCompileRequest turns down.
    std::string path(in.substr(1, close - 1));
    in.remove_prefix(close + 1);
    return path;
}

} // namespace

std::string_view ArgumentsOf(std::string_view commandLine)
{
    std::string_view line = TrimLeftView(commandLine);
    size_t end = 0;
    if (!line.empty() && line.front() == '"') {
        end = line.find('"', 1);
        // With no closing quote the whole line counts as the program's name and no arguments are
        // left.
        end = end == std::string_view::npos ? line.size() : end + 1;
    } else {
        while (end < line.size() && !IsBlankChar(line[end])) ++end;
    }
    return TrimLeftView(line.substr(end));
}

std::optional<TCompileRequest> ReadCompileRequest(std::string_view arguments)
{
    std::string_view rest = TrimLeftView(arguments);
    if (!StartsWithText(rest, kCompileSwitch)) return std::nullopt;
    rest.remove_prefix(kCompileSwitch.size());
    TCompileRequest request;
    std::optional<std::string> script = TakePath(rest);
    std::optional<std::string> output = script ? TakePath(rest) : std::nullopt;
    if (!output || script->empty() || output->empty()) return std::nullopt;
    request.Script = std::move(*script);
    request.Output = std::move(*output);
    // Whatever stands between the output path and this switch, such as -HIDE, is passed over, and
    // an icon is looked for only after it.
    const size_t options = rest.find(kOptionsSwitch);
    if (options == std::string_view::npos) return request;
    rest.remove_prefix(options + kOptionsSwitch.size());
    // Searched from the end so that the options may contain the same text. `-OPTS:/A=1
    // -ICON:b.ico` gives the options `/A=1` and the icon `b.ico`; without an icon substr(0, npos)
    // takes everything.
    const size_t icon = rest.rfind(kIconSwitch);
    request.Options = std::string(rest.substr(0, icon));
    if (icon != std::string_view::npos) request.Icon = Trim(rest.substr(icon + kIconSwitch.size()));
    return request;
}

std::string RunCommandLine(std::string_view ownCommandLine, std::string_view carriedOptions)
{
    std::string line(TrimRightView(ownCommandLine));
    if (TrimView(carriedOptions).empty()) return line;
    return line.append(" ").append(TrimLeftView(carriedOptions));
}

// Fields of 10, 0 and 24 bytes make a payload of 46 with their three lengths, and the trailer
// brings the addition to 58 bytes. FindCarriedScript takes the fields in the same order.
std::string CarryScript(std::string_view image, const TCarriedScript& carried)
{
    std::string payload;
    for (const std::string_view field : {std::string_view(carried.Script), std::string_view(carried.Options),
                                         std::string_view(carried.Key)})
        PutField(payload, field);
    std::string program(image);
    program.append(payload);
    PutNumber(program, static_cast<uint32_t>(payload.size()), kSizeBytes);
    return program.append(kCarrierMark);
}

std::optional<TCarrier> FindCarriedScript(std::string_view file)
{
    // The size test also keeps the subtractions below from wrapping.
    if (file.size() < kTrailerBytes || !file.ends_with(kCarrierMark)) return std::nullopt;
    const size_t payloadSize = NumberAt(file, file.size() - kTrailerBytes, kSizeBytes);
    if (payloadSize > file.size() - kTrailerBytes) return std::nullopt;
    TCarrier carrier;
    // Counted back from the end: a file of 1058 bytes with a payload of 46 has an image of 1058 -
    // 12 - 46 = 1000.
    carrier.ImageSize = file.size() - kTrailerBytes - payloadSize;
    std::string_view payload = file.substr(carrier.ImageSize, payloadSize);
    std::optional<std::string> script = TakeField(payload);
    std::optional<std::string> options = script ? TakeField(payload) : std::nullopt;
    std::optional<std::string> key = options ? TakeField(payload) : std::nullopt;
    // The three fields must use up the payload exactly; left-over bytes mean it was not written by
    // CarryScript.
    if (!key || !payload.empty()) return std::nullopt;
    carrier.Carried = {std::move(*script), std::move(*options), std::move(*key)};
    return carrier;
}

std::optional<std::vector<TIconImage>> ReadIconFile(std::string_view bytes)
{
    if (bytes.size() < kIconDirBytes || NumberAt(bytes, 0, 2) != 0 || NumberAt(bytes, 2, 2) != kIconType)
        return std::nullopt;
    const size_t count = NumberAt(bytes, 4, 2);
    if (count == 0 || bytes.size() < kIconDirBytes + count * kIconEntryBytes) return std::nullopt;
    std::vector<TIconImage> images;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirBytes + i * kIconEntryBytes;
        const size_t size = NumberAt(bytes, entry + 8, 4);
        const size_t offset = NumberAt(bytes, entry + 12, 4);
        // The offset is tested first, so the subtraction cannot wrap, and no sum of two file
        // values is formed.
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
        images.push_back({.Width = static_cast<uint8_t>(bytes[entry]),
                          .Height = static_cast<uint8_t>(bytes[entry + 1]),
                          .ColorCount = static_cast<uint8_t>(bytes[entry + 2]),
                          .Planes = static_cast<uint16_t>(NumberAt(bytes, entry + 4, 2)),
                          .BitCount = static_cast<uint16_t>(NumberAt(bytes, entry + 6, 2)),
                          .Bytes = std::string(bytes.substr(offset, size))});
    }
    return images;
}

// An entry repeats that of the icon file except that a two-byte resource number replaces the
// four-byte offset, so two images take 6 + 2 * 14 = 34 bytes.
std::string IconGroupResource(const std::vector<TIconImage>& images, uint16_t firstId)
{
    std::string group;
    PutNumber(group, 0, 2);
    PutNumber(group, kIconType, 2);
    PutNumber(group, static_cast<uint32_t>(images.size()), 2);
    uint16_t id = firstId;
    for (const TIconImage& image : images) {
        for (const uint8_t byte : std::array<uint8_t, 4>{image.Width, image.Height, image.ColorCount, 0})
            group.push_back(static_cast<char>(byte));
        PutNumber(group, image.Planes, 2);
        PutNumber(group, image.BitCount, 2);
        PutNumber(group, static_cast<uint32_t>(image.Bytes.size()), 4);
        PutNumber(group, id++, 2);
    }
    return group;
}

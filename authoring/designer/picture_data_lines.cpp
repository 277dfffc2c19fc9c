// Pictures as script lines: marker names, the imported lines, and the look-up of a picture text.
#include "authoring/designer/picture_data_lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "interpreter/script_text.h"
#include "interpreter/text_encodings.h"

// Turns a picture file into a marker line with a hex line under it, and finds the bytes of a
// picture text again. ImportedBitmapText names the marker through BitmapMarkerName and puts the
// hex on the very next line, which is where ScriptPictureBytes reads it. DesignPictureBytes tries
// the disk before the script lines, so a readable file wins over a marker of the same name.
std::string BitmapMarkerName(std::string_view fileName)
{
    const size_t folder = fileName.find_last_of("\\/:");
    const std::string name = UpperCase(folder == std::string_view::npos ? fileName : fileName.substr(folder + 1));
    constexpr std::string_view kExtension = ".BMP";
    std::string marker;
    for (size_t at = 0; at < name.size();) {
        if (name.compare(at, kExtension.size(), kExtension) == 0) {
            at += kExtension.size();
            continue;
        }
        marker += name[at] == ' ' || name[at] == ',' ? '_' : name[at];
        ++at;
    }
    return marker + "_DATA";
}

std::string ImportedBitmapText(std::string_view scriptText, std::string_view fileName, std::string_view bytes)
{
    std::string text;
    if (!scriptText.empty() && !scriptText.ends_with('\n') && !scriptText.ends_with('\r')) text += "\r\n";
    text += "\r\n" + BitmapMarkerName(fileName) + ":\r\n" + StreamToHex(bytes) + "\r\n";
    return text;
}

std::optional<std::string> ScriptPictureBytes(const std::vector<std::string>& scriptLines, std::string_view picture)
{
    const std::string marker = std::string(picture) + ":";
    // Writing the bound as index + 1 keeps the line after a marker in range, and an empty script
    // skips the loop where size() - 1 would wrap.
    for (size_t index = 0; index + 1 < scriptLines.size(); ++index)
        if (scriptLines[index] == marker) return HexToStream(scriptLines[index + 1]);
    return std::nullopt;
}

std::optional<std::string> DesignPictureBytes(const std::string& picture, const std::vector<std::string>* scriptLines)
{
    std::error_code error;
    // The error_code overload turns a failed look-up into false, not an exception, so the marker
    // search still runs.
    if (!picture.empty() && std::filesystem::is_regular_file(picture, error)) {
        std::ifstream file(picture, std::ios::binary);
        if (file) return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!scriptLines) return std::nullopt;
    return ScriptPictureBytes(*scriptLines, picture);
}

// The image capture tool's rules: the hot key's shown text and the keys it refuses, areas cut to the screen and from it, and the numbering of capture files.
#include "manager/capture/capture_rules.h"

#include <algorithm>
#include <cstring>

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/settings/data_folder.h"
#include "ui/shortcut_text.h"

namespace {

// Pure text and number work for the capture tool, apart from the file check its caller passes in.
// A stored or typed shortcut is parsed and respelled before it is shown, and judged by whether it
// would take a key from typing. Corner points become an area cut to the screen, which then selects
// the pixels to copy. File names are counted up as text until one is free.
constexpr uint8_t kFirstFunctionKey = 0x70;  // F1
constexpr uint8_t kLastFunctionKey = 0x87;   // F24
constexpr uint8_t kPauseKey = 0x13;
constexpr char kBitmapExtension[] = ".bmp";

// Keys that type nothing, so that a hot key on them alone takes nothing from typing.
bool TypesNothing(uint8_t virtualKey)
{
    return (virtualKey >= kFirstFunctionKey && virtualKey <= kLastFunctionKey) || virtualKey == kPauseKey;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number in `digits` plus one, as many digits at least ("09" gives "10", "" gives "1").
std::string CountedUp(std::string digits)
{
    // Carries from the last digit as on paper: "199" turns to "190", "100", then "200". Working on
    // text means a long number cannot overflow. When every digit was 9 the loop runs out, and
    // "99", now "00", gets its leading 1 below.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}

// Where the file name's extension begins in `path` (its last "." after the last separator); the
// path's end when the name has none.
size_t ExtensionStart(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "my.dir\shot" has its last dot before the name
    // starts, so the path's end is returned.
    if (dot == std::string::npos || dot < nameStart) return path.size();
    return dot;
}

} // namespace

std::string CaptureKeyText(const std::string& stored)
{
    const std::optional<TShortcut> shortcut = ParseShortcut(stored);
    const std::string text = shortcut ? ShortcutText(*shortcut) : std::string();
    // Catches both failures, text that does not parse and a shortcut that has no shown spelling.
    return text.empty() ? kDefaultCaptureKey : text;
}

std::string CaptureStatusText(const std::string& keyText, bool registered)
{
    if (!registered) return keyText + " is taken by another program - click here to choose another key.";
    return Tr("Use") + " " + keyText + " " + Tr("to invoke capture from another application - click here to change.");
}

TCaptureKeyChoice ChooseCaptureKey(const std::string& fieldShortcut, const std::string& currentKey)
{
    const std::optional<TShortcut> shortcut = ParseShortcut(fieldShortcut);
    if (!shortcut) return {currentKey, {}};
    const std::string key = ShortcutText(*shortcut);
    // Shift is left out on purpose: Shift with a letter still types, while Shift+F5 passes through
    // TypesNothing.
    const bool held = (shortcut->Modifiers & (ShortcutModifier::Control | ShortcutModifier::Alt)) != 0;
    if (held || TypesNothing(shortcut->VirtualKey)) return {key, {}};
    return {currentKey, "The key " + key +
                            " types text, so it cannot start a capture from other programs. Choose a key with Ctrl "
                            "or Alt, or a function key."};
}

// Works in 64 bits and narrows only after the cut, when each value lies between 0 and the screen's
// size. Edges from -10 to 50 give Left 0 and Width 50; edges in the wrong order give the empty
// area.
TCaptureArea AreaOnScreen(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t screenWidth,
                          int32_t screenHeight)
{
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, screenWidth);
    bottom = std::min<int64_t>(bottom, screenHeight);
    if (right <= left || bottom <= top) return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}

TCaptureArea AreaBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t screenWidth, int32_t screenHeight)
{
    // Sorting the corners makes the drag's direction irrelevant: (300, 200) to (100, 50) gives
    // Left 100, Top 50, 200 wide and 150 high.
    return AreaOnScreen(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), screenWidth,
                        screenHeight);
}

TBitmapImage CropImage(const TBitmapImage& screen, const TCaptureArea& area)
{
    TBitmapImage image{area.Width, area.Height, {}};
    image.Pixels.resize(static_cast<size_t>(area.Width) * static_cast<size_t>(area.Height));
    for (int32_t row = 0; row < area.Height; ++row) {
        // Index of the row's first pixel: with a screen 1920 wide and an area at Left 10, Top 2,
        // row 0 starts at 2 * 1920 + 10 = 3850. The casts come before the multiplication so that
        // it is done in size_t.
        const size_t from = static_cast<size_t>(area.Top + row) * static_cast<size_t>(screen.Width) +
                            static_cast<size_t>(area.Left);
        std::memcpy(&image.Pixels[static_cast<size_t>(row) * static_cast<size_t>(area.Width)], &screen.Pixels[from],
                    static_cast<size_t>(area.Width) * sizeof(uint32_t));
    }
    return image;
}

std::string FirstCaptureFile(const std::string& dataFolder) { return JoinPath(dataFolder, kFirstCaptureFileName); }

std::string WithBitmapExtension(const std::string& path)
{
    const size_t extension = ExtensionStart(path);
    // Another extension is kept and added to, so "shot.png" becomes "shot.png.bmp".
    if (SameText(std::string_view(path).substr(extension), kBitmapExtension)) return path;
    return path + kBitmapExtension;
}

std::string FollowingCaptureFile(const std::string& path)
{
    const size_t extension = ExtensionStart(path);
    // Walks back over the digits just before the extension; with none, the empty text counts up to
    // "1".
    size_t digits = extension;
    while (digits > 0 && IsDigit(path[digits - 1])) --digits;
    return path.substr(0, digits) + CountedUp(path.substr(digits, extension - digits)) + path.substr(extension);
}

std::optional<std::string> FreeCaptureFile(const std::string& path,
                                           const std::function<bool(const std::string&)>& exists)
{
    std::string candidate = path;
    // The given path uses up the first try, so at most kMaxCaptureFileTries - 1 following names
    // are tested.
    for (int tries = 0; tries < kMaxCaptureFileTries; ++tries) {
        if (!exists(candidate)) return candidate;
        candidate = FollowingCaptureFile(candidate);
    }
    return std::nullopt;
}

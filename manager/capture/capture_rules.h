// The image capture tool's rules: its hot key's text between the IMGCAPKEY setting, the status bar and the change dialog; the area between two corners; the names of the files captures go to (no Windows header).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/bitmap_file.h"

inline constexpr char kCaptureKeySetting[] = "IMGCAPKEY";
inline constexpr char kDefaultCaptureKey[] = "Ctrl+Shift+F12";

// The key as the tool shows and registers it: the stored shortcut text in its shown spelling, or the
// default when nothing is stored or the text names no key.
std::string CaptureKeyText(const std::string& stored);

// The status bar's text for the key: "Use", the key, "to invoke capture from another application -
// click here to change.", joined by blanks; when the system would not register the key (another
// program holds it), that it is taken, so that the text never offers a key that does nothing.
std::string CaptureStatusText(const std::string& keyText, bool registered);

// What the change dialog's field makes the key: the field's key, or the current one when the field
// holds none. A key that types (a letter, a digit, Space, Enter, an arrow, ...) without Ctrl or Alt
// is refused, since while the tool is open the system would give that key to the tool instead of to
// the program being typed in; `Refusal` then says so and `Key` stays the current one.
struct TCaptureKeyChoice {
    std::string Key;
    std::string Refusal;
};
TCaptureKeyChoice ChooseCaptureKey(const std::string& fieldShortcut, const std::string& currentKey);

// A rectangle of the screen: its top-left corner and its size; empty when either side is 0.
struct TCaptureArea {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const TCaptureArea&) const = default;
};

// The area from (left, top) up to (right, bottom), those edges left out, cut to a screen of the size
// given; empty when nothing of it lies on the screen.
TCaptureArea AreaOnScreen(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t screenWidth,
                          int32_t screenHeight);

// The area a drag marks from the point where the button went down to the one where it came up, in
// either direction: the points are the lines between pixels, so the larger column and row are left
// out (as ScreenCapture leaves out its right and bottom edges) and a click without a drag marks
// nothing. Cut to the screen.
TCaptureArea AreaBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t screenWidth, int32_t screenHeight);

// The pixels of `area` in a picture of the screen whose top-left is the screen's (0, 0); the area
// must lie inside the picture.
TBitmapImage CropImage(const TBitmapImage& screen, const TCaptureArea& area);

// The file the tool writes its first capture to in the data folder, before the user names one.
inline constexpr char kFirstCaptureFileName[] = "Capture1.bmp";
std::string FirstCaptureFile(const std::string& dataFolder);

// A name the save dialog gave, with ".bmp" added unless it ends in it (letter case not counting), so
// that what is written as a bitmap is named as one.
std::string WithBitmapExtension(const std::string& path);

// The file after `path` in its numbering: the number at the end of its name before the extension
// counted up (Capture1.bmp, Capture2.bmp; Capture09.bmp, Capture10.bmp), a name without a number
// numbered from 1 (shot.bmp, shot1.bmp).
std::string FollowingCaptureFile(const std::string& path);

// The first of `path` and the files following it that `exists` does not find, so that a capture never
// overwrites a file it was not told to; none when no free name came within kMaxCaptureFileTries.
inline constexpr int kMaxCaptureFileTries = 10000;
std::optional<std::string> FreeCaptureFile(const std::string& path,
                                           const std::function<bool(const std::string&)>& exists);

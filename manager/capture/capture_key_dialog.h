// The "Change Hotkey" dialog of the image capture tool: a hot-key field and "&Ok", whose key is taken however the dialog is closed.
#pragma once

#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kCaptureKeyDialogClass[] = "TForm";
inline constexpr char kCaptureKeyDialogCaption[] = "Change Hotkey";

// Control ids of the dialog, for the tests that drive it.
namespace CaptureKeyIds {
inline constexpr int HotKey = 101;
inline constexpr int Ok = IDOK;
} // namespace CaptureKeyIds

// Shows the dialog owned by `owner` and centred on it, its field holding `key`; returns the shortcut
// text the field holds when it closes, by "&Ok", Enter, Escape or the close box alike (empty when the
// field holds no key).
std::string AskCaptureKey(TApplication& application, HWND owner, const std::string& key);

// THotKeyField: an "msctls_hotkey32" child control; its key and HOTKEYF_ flags turned into shortcut text and back.
#include "ui/hot_key_field.h"

#include <optional>

#include "ui/shortcut_text.h"

namespace {

// Translates between the hot-key control's packed word and shortcut text. Reading and setting both
// go through one table of flag pairs, so a modifier added there works in both directions. Changes
// made by code raise setting_ around the message, and Reflected stays silent while it is up;
// OnChange is thus kept for the user's own edits.
struct TFlagPair {
    uint32_t HotKeyFlag;
    uint32_t ShortcutFlag;
};

constexpr TFlagPair kModifiers[] = {{HOTKEYF_ALT, ShortcutModifier::Alt},
                                    {HOTKEYF_CONTROL, ShortcutModifier::Control},
                                    {HOTKEYF_SHIFT, ShortcutModifier::Shift}};

} // namespace

THotKeyField::THotKeyField(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, HOTKEY_CLASSA, WS_TABSTOP | WS_BORDER, 0, bounds, id)
{
}

std::string THotKeyField::Shortcut() const
{
    const auto held = static_cast<uint32_t>(Send(HKM_GETHOTKEY));
    TShortcut shortcut;
    // The low byte is the key and the high byte its flags: 0x034B gives key 0x4B (K) with Shift
    // (1) and Control (2). The extended flag has no pair in the table and is dropped.
    shortcut.VirtualKey = static_cast<uint8_t>(LOBYTE(LOWORD(held)));
    if (shortcut.VirtualKey == 0) return {};
    const uint32_t flags = HIBYTE(LOWORD(held));
    for (const TFlagPair& pair : kModifiers)
        if (flags & pair.HotKeyFlag) shortcut.Modifiers |= pair.ShortcutFlag;
    return ShortcutText(shortcut);
}

void THotKeyField::SetShortcut(const std::string& text, bool extended)
{
    const std::optional<TShortcut> shortcut = ParseShortcut(text);
    if (!shortcut) {
        Clear();
        return;
    }
    uint32_t flags = extended ? HOTKEYF_EXT : 0;
    for (const TFlagPair& pair : kModifiers)
        if (shortcut->Modifiers & pair.ShortcutFlag) flags |= pair.HotKeyFlag;
    // The flag must be up before the send, as the control's EN_CHANGE can arrive while Send is
    // still running.
    setting_ = true;
    Send(HKM_SETHOTKEY, MAKEWORD(shortcut->VirtualKey, flags));
    setting_ = false;
}

void THotKeyField::Clear()
{
    setting_ = true;
    Send(HKM_SETHOTKEY, 0);
    setting_ = false;
}

bool THotKeyField::Enabled() const { return ::IsWindowEnabled(Handle()) != FALSE; }

void THotKeyField::SetEnabled(bool enabled) { ::EnableWindow(Handle(), enabled ? TRUE : FALSE); }

bool THotKeyField::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!setting_ && OnChange) OnChange();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

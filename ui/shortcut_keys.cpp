// Key-down messages read as shortcuts: the key from the message, the modifiers from GetKeyState.
#include "ui/shortcut_keys.h"

namespace {

// A modifier pressed alone must not count as the key: pressing Ctrl would otherwise give
// VK_CONTROL together with the Control flag.
bool IsModifierKey(WPARAM key)
{
    switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
    case VK_LWIN: case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// GetKeyState sets the top bit of its SHORT while the key is down, which makes the value negative;
// the toggle bit does not affect the sign.
bool KeyHeld(int key) { return ::GetKeyState(key) < 0; }

} // namespace

std::optional<TShortcut> PressedShortcut(const MSG& message)
{
    // Combinations with Alt but no Ctrl arrive as WM_SYSKEYDOWN, so both messages are needed.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return std::nullopt;
    if (message.wParam == 0 || message.wParam > 0xFF || IsModifierKey(message.wParam)) return std::nullopt;
    uint32_t modifiers = 0;
    if (KeyHeld(VK_CONTROL)) modifiers |= ShortcutModifier::Control;
    if (KeyHeld(VK_MENU)) modifiers |= ShortcutModifier::Alt;
    if (KeyHeld(VK_SHIFT)) modifiers |= ShortcutModifier::Shift;
    return TShortcut{modifiers, static_cast<uint8_t>(message.wParam)};
}

bool IsShortCut(TActionList& actions, const MSG& message)
{
    const auto pressed = PressedShortcut(message);
    return pressed && actions.RunShortcut(*pressed);
}

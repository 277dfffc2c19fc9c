// The hidden hot-key window: registration of the macro and program keys under local atoms, and WM_HOTKEY handed to the handlers.
#include "manager/scheduling/hot_keys_win32.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "desktop/thread_keyboard_layout.h"

namespace {

// Registers macro, program and recorder keys with the system on a message-only window and routes
// each WM_HOTKEY to a handler. An atom serves as the id of each key, so it has to stay held for as
// long as its key is registered. Macro keys go through the hot-key table, while the stop, pause
// and recorder keys each have an atom and a flag of their own. The modifier values must equal the
// system's because they are passed on untranslated.
static_assert(HotKeyModifier::Alt == MOD_ALT && HotKeyModifier::Control == MOD_CONTROL &&
              HotKeyModifier::Shift == MOD_SHIFT && HotKeyModifier::Win == MOD_WIN);

bool RegisterKey(HWND window, uint16_t id, const THotKey& key)
{
    return ::RegisterHotKey(window, id, key.Modifiers, key.VirtualKey) != FALSE;
}

} // namespace

THotKeyWindow::THotKeyWindow(const TMacroTable& macros, THotKeyHandlers handlers)
    : macros_(macros), handlers_(std::move(handlers))
{
    CreateMessageOnlyWindow("KolvexHotKeys");
}

THotKeyWindow::~THotKeyWindow()
{
    // This runs before the base class is destroyed, while Handle() can still name the window the
    // keys belong to.
    UnregisterMacroHotKeys();
    UnregisterProgramKeys();
    UnregisterRecorderKey();
}

void THotKeyWindow::RegisterMacroHotKeys()
{
    // Has to come before Build, which clears the entries whose ids are needed to unregister the
    // old keys.
    UnregisterMacroHotKeys();
    const TThreadKeyboardLayout layout;
    table_.Build(macros_, layout, [this](const std::string& code) -> uint16_t {
        TLocalAtom atom(::AddAtomA(code.c_str()));
        // The id is read before the atom is moved into macroAtoms_. When no atom can be had the id
        // is 0, and Build leaves that macro out.
        const ATOM id = atom.Get();
        if (atom) macroAtoms_.push_back(std::move(atom));
        return id;
    });
    // Equal codes share an id; the system takes each id once.
    std::set<uint16_t> registered;
    // An id is remembered only after success, so a refused key is tried again if a later entry
    // shares its id. Refused entries stay in the table.
    for (const THotKeyEntry& entry : table_.Entries())
        if (!registered.contains(entry.Id) && RegisterKey(Handle(), entry.Id, entry.Key)) registered.insert(entry.Id);
}

void THotKeyWindow::UnregisterMacroHotKeys()
{
    // Entries that share an id or were refused make some of these calls fail, which is harmless
    // and ignored. The atoms are freed last, so no id is given up while its key is still
    // registered.
    for (const THotKeyEntry& entry : table_.Entries()) ::UnregisterHotKey(Handle(), entry.Id);
    table_.Clear();
    macroAtoms_.clear();
}

THotKeyWindow::TProgramKeysResult THotKeyWindow::RegisterProgramKeys(std::string_view stopKey,
                                                                     std::string_view pauseKey)
{
    UnregisterProgramKeys();
    TProgramKeysResult result;
    // The stop key goes first: if both texts name the same combination, it gets the key and the
    // pause key is refused.
    result.Stop = RegisterProgramKey(stopKey_, kStopKeyAtomName, stopKey);
    result.Pause = RegisterProgramKey(pauseKey_, kPauseKeyAtomName, pauseKey);
    return result;
}

void THotKeyWindow::UnregisterProgramKeys()
{
    UnregisterProgramKey(stopKey_);
    UnregisterProgramKey(pauseKey_);
}

void THotKeyWindow::UnregisterPauseKey() { UnregisterProgramKey(pauseKey_); }

bool THotKeyWindow::RegisterProgramKey(TProgramKeyAtom& key, std::string_view atomName, std::string_view shortcut)
{
    const auto hotKey = ParseShortcutText(shortcut);
    if (!hotKey) return false;
    return RegisterKeyUnderAtom(key, atomName, *hotKey);
}

bool THotKeyWindow::RegisterKeyUnderAtom(TProgramKeyAtom& key, std::string_view atomName, const THotKey& hotKey)
{
    // The atom stays held even if the system refuses the key; UnregisterProgramKey frees it later.
    key.Atom.Reset(::AddAtomA(std::string(atomName).c_str()));
    if (!key.Atom) return false;
    key.Registered = RegisterKey(Handle(), key.Atom.Get(), hotKey);
    return key.Registered;
}

bool THotKeyWindow::RegisterRecorderKey(uint8_t virtualKey)
{
    UnregisterRecorderKey();
    return RegisterKeyUnderAtom(recorderKey_, kRecorderKeyAtomName,
                                THotKey{HotKeyModifier::Control | HotKeyModifier::Alt, virtualKey});
}

void THotKeyWindow::UnregisterRecorderKey() { UnregisterProgramKey(recorderKey_); }

void THotKeyWindow::UnregisterProgramKey(TProgramKeyAtom& key)
{
    // The atom supplies the id to unregister, so it is reset only afterwards.
    if (key.Registered) ::UnregisterHotKey(Handle(), key.Atom.Get());
    key.Registered = false;
    key.Atom.Reset();
}

LRESULT THotKeyWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HOTKEY) return TWindow::HandleMessage(message, wParam, lParam);
    const auto id = static_cast<uint16_t>(wParam);
    // The high word of lParam holds the virtual key, the low word the modifiers.
    const auto virtualKey = static_cast<uint8_t>(HIWORD(lParam));
    RunGuarded("hot key", [&] { OnHotKey(id, virtualKey); });
    return 0;
}

void THotKeyWindow::OnHotKey(uint16_t id, uint8_t virtualKey)
{
    // The Registered flag keeps a message still queued after unregistering from acting as a
    // program key; it falls through to the table instead.
    if (recorderKey_.Registered && id == recorderKey_.Atom.Get()) {
        if (handlers_.ProgramKey) handlers_.ProgramKey(TProgramKey::RecordStop);
        return;
    }
    if (stopKey_.Registered && id == stopKey_.Atom.Get()) {
        if (handlers_.ProgramKey) handlers_.ProgramKey(TProgramKey::Stop);
        return;
    }
    if (pauseKey_.Registered && id == pauseKey_.Atom.Get()) {
        if (handlers_.ProgramKey) handlers_.ProgramKey(TProgramKey::Pause);
        return;
    }
    // Find returns a copy, so the handler may rebuild the table while it uses the entry.
    const auto entry = table_.Find(id, macros_);
    if (entry && handlers_.MacroKey) handlers_.MacroKey(*entry, virtualKey);
}

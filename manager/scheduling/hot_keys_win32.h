// The program's global hot keys: the macro keys of the hot-key table and the stop and pause keys, registered on a hidden window of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "manager/scheduling/hot_key_table.h"
#include "manager/library/macro_table.h"
#include "ui/handles.h"
#include "ui/window.h"

// The atom names of the program's own keys.
inline constexpr std::string_view kStopKeyAtomName = "PauseKey";
inline constexpr std::string_view kPauseKeyAtomName = "ActPauseKey";
inline constexpr std::string_view kRecorderKeyAtomName = "HotKey";

// The stop and pause keys, and the key that ends a recording.
enum class TProgramKey : uint8_t { Stop, Pause, RecordStop };

// What a pressed hot key asks for. A macro key comes with the table entry it runs (its index and name
// checked against the macro table) and the virtual key the system reported for it.
struct THotKeyHandlers {
    std::function<void(const THotKeyEntry& entry, uint8_t virtualKey)> MacroKey;
    std::function<void(TProgramKey key)> ProgramKey;
};

// Hot keys go to this window rather than to the thread, so that they are not lost while a dialog or
// a menu of the system runs a message loop of its own. The window must live on the thread that
// runs the program's messages; it unregisters everything and frees its atoms when destroyed.
class THotKeyWindow final : public TWindow {
public:
    // `macros` must outlive the window; it is read again when a key arrives.
    THotKeyWindow(const TMacroTable& macros, THotKeyHandlers handlers);
    ~THotKeyWindow() override;

    // Builds the hot-key table again from the macro table (after every load, edit or delete) and
    // registers its keys. A key that another program holds is left out silently.
    void RegisterMacroHotKeys();
    // Unregisters the macro keys, frees their atoms and empties the table.
    void UnregisterMacroHotKeys();
    const THotKeyTable& Table() const { return table_; }

    // Registers the stop key and the pause key from their shortcut texts (settings PauseKeyID and
    // ActPauseID), replacing any registered before; an empty or unreadable text registers no key.
    // True for each key that the system took.
    struct TProgramKeysResult {
        bool Stop = false;
        bool Pause = false;
    };
    TProgramKeysResult RegisterProgramKeys(std::string_view stopKey, std::string_view pauseKey);
    void UnregisterProgramKeys();
    // The pause key alone, while the options dialog lets the user press it.
    void UnregisterPauseKey();
    // The recorder's stop key, Ctrl+Alt and `virtualKey`, while a recording runs; false when the
    // system refused it.
    bool RegisterRecorderKey(uint8_t virtualKey);
    void UnregisterRecorderKey();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct TProgramKeyAtom {
        TLocalAtom Atom;
        bool Registered = false;
    };

    bool RegisterProgramKey(TProgramKeyAtom& key, std::string_view atomName, std::string_view shortcut);
    bool RegisterKeyUnderAtom(TProgramKeyAtom& key, std::string_view atomName, const THotKey& hotKey);
    void UnregisterProgramKey(TProgramKeyAtom& key);
    void OnHotKey(uint16_t id, uint8_t virtualKey);

    const TMacroTable& macros_;
    THotKeyHandlers handlers_;
    THotKeyTable table_;
    std::vector<TLocalAtom> macroAtoms_;  // one reference per table entry
    TProgramKeyAtom stopKey_;
    TProgramKeyAtom pauseKey_;
    TProgramKeyAtom recorderKey_;
};

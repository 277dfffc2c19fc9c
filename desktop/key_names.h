// The key names of Press and Release and what each sends (no Windows header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/coded_keys.h"

// What a key name sends: a coded key string for the key-sending component, or key events sent
// directly (scan code 0). Both empty for a name that matches no key.
struct TNamedKeyAction {
    std::string CodedKeys;
    std::vector<TKeyEvent> Events;

    bool Empty() const { return CodedKeys.empty() && Events.empty(); }
    bool operator==(const TNamedKeyAction&) const = default;
};

// Press of one key name (upper-cased here, compared exactly); `legacy` is SK_LEGACY being "1".
TNamedKeyAction PressKeyAction(std::string_view keyName, bool legacy);
// Release of one key name.
TNamedKeyAction ReleaseKeyAction(std::string_view keyName, bool legacy);

// The tap of a lock key (Caps Lock, Num Lock, Scroll Lock) as Press and the lock commands send it.
std::vector<TKeyEvent> LockKeyTap(uint8_t virtualKey);

// Keys pressed as a user presses them, through the system's input queue (so hot keys see them), and whether a hot key is free.
#pragma once

#include <initializer_list>
#include <iterator>
#include <vector>

#include <windows.h>

// Presses the keys in order and lets them up the other way round.
inline void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> events;
    const auto add = [&events](WORD key, DWORD flags) {
        INPUT event{};
        event.type = INPUT_KEYBOARD;
        event.ki.wVk = key;
        event.ki.dwFlags = flags;
        events.push_back(event);
    };
    for (const WORD key : keys) add(key, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
}

// A key combination that no other program of the desktop holds as a hot key: this one can take it
// (and gives it back).
inline bool HotKeyFree(UINT modifiers, UINT virtualKey)
{
    constexpr int kProbeId = 0xBEEF;
    if (!::RegisterHotKey(nullptr, kProbeId, modifiers, virtualKey)) return false;
    ::UnregisterHotKey(nullptr, kProbeId);
    return true;
}

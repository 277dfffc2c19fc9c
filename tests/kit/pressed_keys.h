// Keys pressed as a user presses them, through the system's input queue (so hot keys see them).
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

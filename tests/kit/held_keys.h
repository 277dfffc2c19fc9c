// THeldKeys: this thread's key state with the given keys held, for one scope, as a control reads its modifiers (GetKeyState) while it handles posted key messages.
#pragma once

#include <array>
#include <vector>

#include <windows.h>

class THeldKeys {
public:
    explicit THeldKeys(const std::vector<BYTE>& keys)
    {
        ::GetKeyboardState(saved_.data());
        std::array<BYTE, 256> state{};
        for (const BYTE key : keys) state[key] = 0x80;
        ::SetKeyboardState(state.data());
    }
    ~THeldKeys() { ::SetKeyboardState(saved_.data()); }
    THeldKeys(const THeldKeys&) = delete;
    THeldKeys& operator=(const THeldKeys&) = delete;

private:
    std::array<BYTE, 256> saved_{};
};

// TThreadKeyboardLayout: the keyboard layout of the calling thread: the key (and shift state) that types a character, and a key's scan code.
#pragma once

#include "desktop/coded_keys.h"

class TThreadKeyboardLayout final : public TKeyboardLayout {
public:
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override;
    uint16_t ScanCode(uint8_t virtualKey) const override;
};

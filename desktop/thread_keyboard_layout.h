// TThreadKeyboardLayout: the keyboard layout of the calling thread and the ANSI code page: the key (and shift state) that types a character, a key's scan code, lead bytes and letters.
#pragma once

#include "desktop/text_typing.h"

class TThreadKeyboardLayout final : public TTextLayout {
public:
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override;
    uint16_t ScanCode(uint8_t virtualKey) const override;
    bool IsLeadByte(char character) const override;
    bool IsLetter(char character) const override;
};

// A US keyboard layout as the recording conversion asks it: the characters of keys, and what Shift makes of a character.
#pragma once

#include <optional>
#include <string_view>

#include "manager/recorder/recording_conversion.h"

class TUsRecordingKeyboard : public TRecordingKeyboard {
public:
    // As the system's key map gives them: letter keys give capitals, the others their unshifted character.
    char KeyCharacter(uint8_t virtualKey) const override
    {
        if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ')
            return static_cast<char>(virtualKey);
        switch (virtualKey) {
        case 0xBA: return ';';
        case 0xBB: return '=';
        case 0xBC: return ',';
        case 0xBD: return '-';
        case 0xBE: return '.';
        case 0xBF: return '/';
        default: return 0;
        }
    }

    std::optional<char> ShiftedCharacter(char character) const override
    {
        if (character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 'A');
        if (character >= 'A' && character <= 'Z') return character;
        const size_t plain = kPlain.find(character);
        if (plain != std::string_view::npos) return kShifted[plain];
        if (kShifted.find(character) != std::string_view::npos) return character;
        return std::nullopt;
    }

private:
    static constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
    static constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
};

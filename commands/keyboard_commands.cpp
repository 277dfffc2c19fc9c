// The keyboard family's rules that need no Windows header: which key WaitKeyDown watches.
#include "commands/keyboard_commands.h"

#include "desktop/coded_keys.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace keyboard_commands {

namespace {

// The virtual key WaitKeyDown gives a character no key of the layout types: no key is ever down as it.
constexpr uint8_t kNoKey = 0xFF;

} // namespace

uint8_t KeyToWaitFor(std::string_view text, const TKeyboardLayout& layout)
{
    if (text.size() == 1) {
        const auto key = layout.KeyOfCharacter(text[0]);
        return key ? key->VirtualKey : kNoKey;
    }
    if (StartsWithText(text, "VK")) return static_cast<uint8_t>(StrToIntOrZero(text.substr(2)) & 0xFF);
    return VirtualKey::None;
}

} // namespace keyboard_commands

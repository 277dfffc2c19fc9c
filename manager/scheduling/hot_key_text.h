// The display text of a macro's hot-key code ("1A" shows as "CTRL+ALT+A").
#pragma once

#include <string>
#include <string_view>

// The display text of a macro's hot-key code: function and number-pad keys and "ESCAPE" as they are,
// a "VK-" shortcut upper-cased, a modifier digit (or "X") spelt out before the key; empty for a code
// of none of these forms.
std::string HotKeyToText(std::string_view code);

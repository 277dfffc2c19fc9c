// The translation the windows show their fixed texts through: the program sets it once at start; unset, every
// text is itself (no Windows header).
#pragma once

#include <functional>
#include <string>
#include <string_view>

using TTranslator = std::function<std::string(std::string_view text)>;

void SetTranslator(TTranslator translator);
// The translation of `text`; an empty text stays empty.
std::string Translated(std::string_view text);

// The translation the windows show their fixed texts through.
#include "ui/translator.h"

#include <utility>

namespace {

TTranslator& ProcessTranslator()
{
    static TTranslator translator;
    return translator;
}

} // namespace

void SetTranslator(TTranslator translator) { ProcessTranslator() = std::move(translator); }

std::string Translated(std::string_view text)
{
    const TTranslator& translator = ProcessTranslator();
    if (text.empty() || !translator) return std::string(text);
    return translator(text);
}

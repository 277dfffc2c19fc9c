// The translation lookup: a compiled gettext message catalogue (".mo") read whole or refused whole, the
// process's catalogue and language, and the language rules (which catalogues a language looks for).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TMessageCatalog {
public:
    // The catalogue in `bytes` (either byte order), or none when any part of it is damaged: a header cut
    // short, another magic number or major revision, a table or a text reaching past the end.
    static std::optional<TMessageCatalog> Parse(std::string_view bytes);

    // The translation of `text`, or null when the catalogue has none (or an empty one).
    const std::string* Find(std::string_view text) const;
    size_t Size() const { return texts_.size(); }
    // The character set its header names ("UTF-8"), empty when it names none.
    const std::string& Charset() const { return charset_; }
    // Gives every translation in another form (such as another character set).
    void ConvertTranslations(const std::function<std::string(const std::string&)>& convert);

private:
    std::unordered_map<std::string, std::string> texts_;
    std::string charset_;
};

// The language of a locale name: its part before "." and "@" ("de_DE.UTF-8" gives "de_DE").
std::string LanguageOfLocale(std::string_view locale);
// The languages whose catalogues are looked for, in order: "de_DE" and then "de".
std::vector<std::string> CatalogLanguages(const std::string& language);
// The catalogue of a language beside the program: "locale\LANGUAGE\LC_MESSAGES\default.mo".
std::string CatalogPath(const std::string& programFolder, const std::string& language);

// The process's lookup, set once at start before any window or thread: the translation of `text`, or the
// text itself when there is no catalogue or it has no translation.
std::string Tr(std::string_view text);
void SetTranslation(TMessageCatalog catalog);
// The language the program was started in ("ja_JP"), set at start.
const std::string& TranslationLanguage();
void SetTranslationLanguage(std::string language);

// Marks a fixed text where it is declared, for the translators' template; it is looked up where it is shown.
constexpr const char* TrText(const char* text) { return text; }

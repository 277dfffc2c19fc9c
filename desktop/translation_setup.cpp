// The program's translation at start: the language, the catalogue's file, its texts in the ANSI code page.
#include "desktop/translation_setup.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include <windows.h>

#include "desktop/ansi_text.h"
#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "ui/translator.h"

namespace {

// Picks the start language and installs the message catalogue for it. A non-empty LANG wins over
// the user's interface language. The language is turned into candidate names, and the first one
// whose file can be read decides: its texts are parsed, converted from UTF-8 to the ANSI code page
// where needed, and then serve both the process's lookup and the windows. If no file can be read,
// only the language is set.
std::optional<std::string> EnvironmentValue(const char* name)
{
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    // The first call counted the closing NUL, this one does not: "de_DE" gives 6, then 5. A
    // variable set to nothing becomes an empty string, not nullopt.
    value.resize(::GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

std::string LocaleInfo(LCID locale, LCTYPE type)
{
    char text[16] = {};
    return ::GetLocaleInfoA(locale, type, text, sizeof text) > 0 ? text : "";
}

std::string InterfaceLanguage()
{
    const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    const std::string language = LocaleInfo(locale, LOCALE_SISO639LANGNAME);
    const std::string country = LocaleInfo(locale, LOCALE_SISO3166CTRYNAME);
    // "de" and "DE" give "de_DE"; without a country the language stands alone.
    return country.empty() ? language : language + "_" + country;
}

// A translation of a UTF-8 catalogue in the code page the windows show.
std::string AnsiFromUtf8(const std::string& text)
{
    // The explicit size keeps a closing NUL out of the count, so the wide string fits exactly.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return AnsiFromWide(wide);
}

bool IsUtf8(std::string charset)
{
    // toupper is undefined for negative values, which a plain char above 127 can have.
    for (char& c : charset) c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    return charset == "UTF-8" || charset == "UTF8";
}

} // namespace

std::string StartLanguage()
{
    const std::optional<std::string> lang = EnvironmentValue("LANG");
    if (lang && !lang->empty()) return LanguageOfLocale(*lang);
    return InterfaceLanguage();
}

void StartTranslation(const std::string& programFolder, const std::string& language)
{
    SetTranslationLanguage(language);
    for (const std::string& candidate : CatalogLanguages(language)) {
        const std::string path = CatalogPath(programFolder, candidate);
        const std::optional<std::string> bytes = ReadAllBytes(path);
        if (!bytes) continue;
        std::optional<TMessageCatalog> catalog = TMessageCatalog::Parse(*bytes);
        if (!catalog) {
            std::fprintf(stderr, "The message catalogue %s is damaged; the texts stay untranslated.\n", path.c_str());
            std::fflush(stderr);
            // A damaged catalogue ends the search; later candidates are not tried in its place.
            return;
        }
        // Converted before the catalogue is moved away below; one in any other charset is taken as
        // it is.
        if (IsUtf8(catalog->Charset())) catalog->ConvertTranslations(AnsiFromUtf8);
        SetTranslation(std::move(*catalog));
        SetTranslator([](std::string_view text) { return Tr(text); });
        return;
    }
}

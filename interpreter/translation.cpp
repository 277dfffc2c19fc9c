// The translation lookup: the .mo reader (its header, its two tables of lengths and offsets, the texts they
// point to), the language rules and the process's catalogue.
#include "interpreter/translation.h"

#include <cstdint>
#include <utility>

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kSwappedMagic = 0xDE120495;
constexpr size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset

// Reads 32-bit words of the file in its own byte order.
class TWordReader {
public:
    TWordReader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    uint32_t At(uint64_t offset) const
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t byte = static_cast<unsigned char>(bytes_[offset + i]);
            word |= swapped_ ? byte << (8 * (3 - i)) : byte << (8 * i);
        }
        return word;
    }

private:
    std::string_view bytes_;
    bool swapped_;
};

bool MagicOf(std::string_view bytes, bool& swapped)
{
    const uint32_t magic = TWordReader(bytes, false).At(0);
    swapped = magic == kSwappedMagic;
    return magic == kMagic || swapped;
}

// The text of table entry `index`, or none when it reaches past the end.
std::optional<std::string_view> EntryText(std::string_view bytes, const TWordReader& words, uint64_t table,
                                          uint64_t index)
{
    const uint64_t entry = table + index * 8;
    const uint64_t length = words.At(entry);
    const uint64_t offset = words.At(entry + 4);
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    return bytes.substr(offset, length);
}

// A text up to its first NUL: the singular of an entry with plural forms.
std::string_view Singular(std::string_view text) { return text.substr(0, text.find('\0')); }

// The charset named by the catalogue's header entry ("Content-Type: text/plain; charset=UTF-8").
std::string CharsetOf(std::string_view header)
{
    constexpr std::string_view kKey = "charset=";
    const size_t at = header.find(kKey);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = header.substr(at + kKey.size());
    return std::string(rest.substr(0, rest.find_first_of(" ;\r\n")));
}

TMessageCatalog& ProcessCatalog()
{
    static TMessageCatalog catalog;
    return catalog;
}

std::string& ProcessLanguage()
{
    static std::string language;
    return language;
}

} // namespace

std::optional<TMessageCatalog> TMessageCatalog::Parse(std::string_view bytes)
{
    bool swapped = false;
    if (bytes.size() < kHeaderSize || !MagicOf(bytes, swapped)) return std::nullopt;
    const TWordReader words(bytes, swapped);
    if ((words.At(4) >> 16) > 1) return std::nullopt;
    const uint64_t count = words.At(8);
    const uint64_t originals = words.At(12);
    const uint64_t translations = words.At(16);
    for (const uint64_t table : {originals, translations})
        if (table > bytes.size() || count * 8 > bytes.size() - table) return std::nullopt;
    TMessageCatalog catalog;
    for (uint64_t index = 0; index < count; ++index) {
        const std::optional<std::string_view> original = EntryText(bytes, words, originals, index);
        const std::optional<std::string_view> translation = EntryText(bytes, words, translations, index);
        if (!original || !translation) return std::nullopt;
        const std::string_view text = Singular(*original);
        if (text.empty()) {
            catalog.charset_ = CharsetOf(*translation);
            continue;
        }
        // Texts with a context are asked for by no caller of ours.
        if (text.find('\x04') != std::string_view::npos) continue;
        const std::string_view translated = Singular(*translation);
        if (!translated.empty()) catalog.texts_.insert_or_assign(std::string(text), std::string(translated));
    }
    return catalog;
}

const std::string* TMessageCatalog::Find(std::string_view text) const
{
    const auto found = texts_.find(std::string(text));
    return found == texts_.end() ? nullptr : &found->second;
}

void TMessageCatalog::ConvertTranslations(const std::function<std::string(const std::string&)>& convert)
{
    for (auto& [text, translation] : texts_) translation = convert(translation);
}

std::string LanguageOfLocale(std::string_view locale) { return std::string(locale.substr(0, locale.find_first_of(".@"))); }

std::vector<std::string> CatalogLanguages(const std::string& language)
{
    if (language.empty()) return {};
    std::vector<std::string> languages{language};
    const size_t territory = language.find('_');
    if (territory != std::string::npos && territory > 0) languages.push_back(language.substr(0, territory));
    return languages;
}

std::string CatalogPath(const std::string& programFolder, const std::string& language)
{
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "locale\\" + language + "\\LC_MESSAGES\\default.mo";
}

std::string Tr(std::string_view text)
{
    const std::string* translation = ProcessCatalog().Find(text);
    return translation ? *translation : std::string(text);
}

void SetTranslation(TMessageCatalog catalog) { ProcessCatalog() = std::move(catalog); }

const std::string& TranslationLanguage() { return ProcessLanguage(); }

void SetTranslationLanguage(std::string language) { ProcessLanguage() = std::move(language); }

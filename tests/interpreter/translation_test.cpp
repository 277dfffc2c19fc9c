// The translation lookup: a catalogue made by msgfmt read in either byte order, damaged catalogues refused
// whole, the process's lookup, and the languages whose catalogues are looked for.
#include "interpreter/translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// The German test catalogue as msgfmt compiles it (little-endian).
std::string GermanCatalogue()
{
    // Binary mode keeps the bytes as they are; text mode on Windows would alter line ends. A file
    // that cannot be opened gives an empty string, which the size assertion in the first test
    // catches.
    std::ifstream file(KOLVEX_TEST_CATALOGUE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t WordAt(const std::string& bytes, size_t offset)
{
    // Starts at the highest byte, so the word is read as little-endian on any host. The cast to
    // unsigned char keeps bytes from 0x80 up from being sign-extended. The offset is not checked:
    // four bytes must exist there.
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return word;
}

void SetWord(std::string& bytes, size_t offset, uint32_t word)
{
    // Overwrites in place, so the string must already hold these four bytes.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i));
}

// The same catalogue written big-endian: the header's words and both tables' words swapped.
std::string BigEndian(std::string bytes)
{
    // The count and the table offsets are read before anything is swapped, because WordAt
    // understands little-endian words only.
    const uint32_t count = WordAt(bytes, 8);
    std::vector<size_t> words{0, 4, 8, 12, 16, 20, 24};
    // An entry is two words, a length and an offset, hence count * 2 words in each table. The
    // texts themselves are bytes and stay as they are.
    for (const size_t table : {WordAt(bytes, 12), WordAt(bytes, 16)})
        for (size_t i = 0; i < count * 2; ++i) words.push_back(table + i * 4);
    for (const size_t offset : words) std::swap(bytes[offset], bytes[offset + 3]), std::swap(bytes[offset + 1], bytes[offset + 2]);
    return bytes;
}

TEST(MessageCatalogTest, ReadsTheTextsMsgfmtWroteInEitherByteOrder)
{
    const std::string little = GermanCatalogue();
    // 28 bytes are the seven header words that BigEndian reads and swaps.
    ASSERT_GT(little.size(), 28u);
    for (const std::string& bytes : {little, BigEndian(little)}) {
        const std::optional<TMessageCatalog> catalog = TMessageCatalog::Parse(bytes);
        ASSERT_TRUE(catalog);
        ASSERT_NE(catalog->Find("&File"), nullptr);
        EXPECT_EQ(*catalog->Find("&File"), "&Datei");
        // The literal is split after \xBC because the "c" that follows is a hex digit and would be
        // taken into the escape.
        EXPECT_EQ(*catalog->Find("Press F1 For Help"), "Dr\xC3\xBC" "cken Sie F1 f\xC3\xBC" "r Hilfe");
        EXPECT_EQ(catalog->Find("&Tools"), nullptr);
        // The header entry is no text of the program's.
        EXPECT_EQ(catalog->Find(""), nullptr);
        EXPECT_EQ(catalog->Charset(), "UTF-8");
    }
}

TEST(MessageCatalogTest, PluralEntriesGiveTheirSingularAndEntriesWithAContextNothing)
{
    // Two entries after the header, hand-made: "File\0Files" -> "Datei\0Dateien", "menu\x04Open" -> "Offnen".
    const std::string originals[] = {std::string(), std::string("File\0Files", 10), "menu\x04Open"};
    // The first translation belongs to the empty original, the header entry, from which Charset
    // takes its value.
    const std::string translations[] = {"Content-Type: text/plain; charset=CP1252\n",
                                        std::string("Datei\0Dateien", 13), "Offnen"};
    // Header, then 8 bytes per entry in each of two tables: originals at 28, translations at 52,
    // texts from 76 on. Header words not set below stay zero.
    std::string bytes(28 + 3 * 16, '\0');
    SetWord(bytes, 0, 0x950412DE);
    SetWord(bytes, 8, 3);
    SetWord(bytes, 12, 28);
    SetWord(bytes, 16, 28 + 3 * 8);
    for (size_t i = 0; i < 3; ++i) {
        for (const auto& [table, text] : {std::pair{28u, originals[i]}, std::pair{28u + 24u, translations[i]}}) {
            SetWord(bytes, table + i * 8, static_cast<uint32_t>(text.size()));
            // The offset is the size before the text is appended, so this has to come before the
            // append. The stored length leaves out the closing NUL.
            SetWord(bytes, table + i * 8 + 4, static_cast<uint32_t>(bytes.size()));
            bytes += text + '\0';
        }
    }
    const std::optional<TMessageCatalog> catalog = TMessageCatalog::Parse(bytes);
    ASSERT_TRUE(catalog);
    ASSERT_NE(catalog->Find("File"), nullptr);
    EXPECT_EQ(*catalog->Find("File"), "Datei");
    EXPECT_EQ(catalog->Find("Open"), nullptr);
    // Three entries went in, but neither the header nor the one with a context is counted.
    EXPECT_EQ(catalog->Size(), 1u);
    EXPECT_EQ(catalog->Charset(), "CP1252");
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
};

TEST(MessageCatalogTest, ADamagedCatalogueIsRefusedWhole)
{
    const std::string good = GermanCatalogue();
    ASSERT_TRUE(TMessageCatalog::Parse(good));
    const size_t originals = WordAt(good, 12);
    const size_t translations = WordAt(good, 16);
    // The second word of the last translation's entry, which is the offset of its text. Cutting
    // just after it leaves both tables whole.
    const size_t lastText = WordAt(good, translations + (WordAt(good, 8) - 1) * 8 + 4);
    // The count 0x20000000 times 8 bytes is 2^32, which wraps to 0 in 32 bits, and the length
    // 0xFFFFFFFF wraps likewise when an offset is added. Offsets +12 and +8 reach the second
    // entry's offset word and length word.
    const DamageCase cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut in the header", [](std::string& b) { b.resize(20); }},
        {"cut in the tables", [=](std::string& b) { b.resize(translations + 4); }},
        {"cut in the last text", [=](std::string& b) { b.resize(lastText + 2); }},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }},
        {"a later major revision", [](std::string& b) { SetWord(b, 4, 0x00020000); }},
        {"originals' table past the end", [](std::string& b) { SetWord(b, 12, static_cast<uint32_t>(b.size())); }},
        {"translations' table past the end", [](std::string& b) { SetWord(b, 16, static_cast<uint32_t>(b.size() - 4)); }},
        {"more entries than the file holds", [](std::string& b) { SetWord(b, 8, 0x20000000); }},
        {"a text's offset past the end", [=](std::string& b) { SetWord(b, originals + 12, static_cast<uint32_t>(b.size() + 1)); }},
        {"a text's length past the end", [=](std::string& b) { SetWord(b, translations + 8, 0xFFFFFFFF); }},
    };
    for (const DamageCase& c : cases) {
        // A fresh copy for each case, so that damages do not add up.
        std::string bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(TMessageCatalog::Parse(bytes)) << c.name;
    }
}

TEST(TranslationLookupTest, TranslatesWhatTheCatalogueHasAndGivesEveryOtherTextItself)
{
    EXPECT_EQ(Tr("&File"), "&File");
    SetTranslation(*TMessageCatalog::Parse(GermanCatalogue()));
    EXPECT_EQ(Tr("&File"), "&Datei");
    EXPECT_EQ(Tr("&Tools"), "&Tools");
    EXPECT_EQ(Tr(""), "");
    // The translation is shared by the whole process; an empty catalogue puts back the state in
    // which texts stand for themselves.
    SetTranslation(TMessageCatalog());
    EXPECT_EQ(Tr("&File"), "&File");
}

TEST(TranslationLanguageTest, ALocaleGivesItsLanguageAndTheCataloguesItLooksFor)
{
    const struct {
        const char* locale;
        const char* language;
        std::vector<std::string> catalogues;
    } cases[] = {
        {"de_DE.UTF-8", "de_DE", {"de_DE", "de"}},
        {"sr_RS@latin", "sr_RS", {"sr_RS", "sr"}},
        {"ja_JP", "ja_JP", {"ja_JP", "ja"}},
        {"de", "de", {"de"}},
        {"C.UTF-8", "C", {"C"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
        // Takes the expected language rather than LanguageOfLocale's result, so one failure does
        // not cause the other. The full language comes before its part ahead of "_".
        EXPECT_EQ(CatalogLanguages(c.language), c.catalogues) << c.locale;
    }
    EXPECT_EQ(CatalogPath("C:\\Kolvex", "de"), "C:\\Kolvex\\locale\\de\\LC_MESSAGES\\default.mo");
    // A directory that already ends in a backslash gets no second one.
    EXPECT_EQ(CatalogPath("C:\\", "de_DE"), "C:\\locale\\de_DE\\LC_MESSAGES\\default.mo");
}

} // namespace

// The built help file read back as the viewer reads it: every help context the program asks for opens a page the file holds, every keyword that help for a command asks for is in the binary keyword index at such a page, every window's page is in the index, and no link of the pages leads nowhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/script_text.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/quick_help.h"
#include "manager/dialogs/help_topics.h"
#include "tests/kit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte where it is, which the offsets read below depend on. A file that
// cannot be opened gives an empty string, not an error, so File checks for the file first.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Little-endian, put together from the highest byte down: the bytes 10 02 00 00 give 0x210. A read
// past the end throws, so a cut-off table fails the test instead of reading foreign memory.
uint32_t Dword(const std::string& data, size_t offset)
{
    if (offset + 4 > data.size()) throw std::out_of_range("read past the end");
    uint32_t value = 0;
    // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
    // fill the upper bits with ones.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data[offset + static_cast<size_t>(i)]);
    return value;
}

uint16_t Word(const std::string& data, size_t offset)
{
    if (offset + 2 > data.size()) throw std::out_of_range("read past the end");
    return static_cast<uint16_t>(static_cast<uint8_t>(data[offset]) | static_cast<uint8_t>(data[offset + 1]) << 8);
}

// Without a closing zero the text runs to the end of the data: find gives npos, and substr cuts
// the too large length.
std::string CString(const std::string& data, size_t offset)
{
    if (offset >= data.size()) throw std::out_of_range("read past the end");
    return data.substr(offset, data.find('\0', offset) - offset);
}

// The help file's files, extracted with Debian's chmlib tools, and its maps read from them.
class THelpFile {
public:
    // The readers need the extracted files, so extraction comes first. folder_ is declared last
    // but is built before this body runs, so Root() can be used here.
    explicit THelpFile(const std::string& file)
    {
        const std::string command = "extract_chmLib '" + file + "' '" + Root().string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("extract_chmLib failed on " + file);
        ReadContexts();
        ReadKeywords();
    }

    fs::path Root() const { return fs::path(folder_.Path()) / "chm"; }
    bool Holds(const std::string& page) const { return !page.empty() && fs::is_regular_file(Root() / page); }

    // Context id -> the page it opens.
    std::map<uint32_t, std::string> Contexts;
    // Keyword, upper-cased -> the pages of its topics.
    std::map<std::string, std::vector<std::string>> Keywords;

private:
    // Throws for a missing file by name, because ReadBytes would give an empty string and the
    // failure would show up later as a bad offset.
    std::string File(const std::string& name) const
    {
        if (!fs::is_regular_file(Root() / name)) throw std::runtime_error("the help file holds no " + name);
        return ReadBytes(Root() / name);
    }

    void ReadContexts()
    {
        const std::string map = File("#IVB");
        const std::string strings = File("#STRINGS");
        // The first dword counts the bytes that follow it; then come pairs of context id and
        // offset into #STRINGS. With a size of 16, pairs are read at 4 and 12, and the loop stops
        // at 20.
        const uint32_t size = Dword(map, 0);
        for (size_t at = 4; at + 8 <= 4 + size; at += 8) Contexts[Dword(map, at)] = CString(strings, Dword(map, at + 4));
    }

    // A topic's page: its URL table entry, and the local name in the URL strings.
    std::string TopicPage(uint32_t topic, const std::string& topics, const std::string& urls,
                          const std::string& urlStrings) const
    {
        // Topic entries are 16 bytes long, with the offset of the URL table entry at 8, so topic 3
        // is looked up at byte 56. That entry holds at 8 an offset into #URLSTR, where the name
        // starts 8 bytes further on.
        const uint32_t urlEntry = Dword(topics, topic * 16 + 8);
        return CString(urlStrings, Dword(urls, urlEntry + 8) + 8);
    }

    // The listing blocks of the keyword index, followed from the first to the one with no next.
    void ReadKeywords()
    {
        const std::string tree = File("$WWKeywordLinks/BTree");
        const std::string topics = File("#TOPICS");
        const std::string urls = File("#URLTBL");
        const std::string urlStrings = File("#URLSTR");
        const uint16_t blockSize = Word(tree, 4);
        std::set<int32_t> seen;
        // Blocks follow a header of 0x4C bytes, and each holds the number of the next at its byte
        // 8. With blocks of 2048 bytes, block 1 starts at 2124 and its link is at 2132.
        for (int32_t block = 0; block != -1; block = static_cast<int32_t>(Dword(tree, 0x4C + block * blockSize + 8))) {
            // A damaged link back to a block already read would otherwise keep this loop running
            // for ever.
            if (!seen.insert(block).second) throw std::runtime_error("the keyword index's blocks run in a circle");
            size_t at = 0x4C + static_cast<size_t>(block) * blockSize;
            const uint16_t entries = Word(tree, at + 2);
            at += 12;
            for (uint16_t e = 0; e < entries; ++e) {
                std::string keyword;
                // Keywords are stored in 16-bit units, of which the low byte is kept. The loop
                // stops on the closing zero without stepping over it; the skip below does that.
                for (; Word(tree, at) != 0; at += 2) keyword += static_cast<char>(Word(tree, at));
                at += 2 + 2 + 2 + 4 + 4;  // the end, see-also, depth, character index, zero
                const uint32_t pairs = Dword(tree, at);
                at += 4;
                // Spellings that differ only in case share one list. A keyword with no topics
                // still gets an entry, with an empty list, which ExpectKeywordLeadsToAPage
                // rejects.
                std::vector<std::string>& pages = Keywords[TrimmedUpper(keyword)];
                for (uint32_t p = 0; p < pairs; ++p, at += 4)
                    pages.push_back(TopicPage(Dword(tree, at), topics, urls, urlStrings));
                at += 8;  // one, the entry's index
            }
        }
    }

    // The pages stay on disk here after construction, since Holds and the link test read them
    // through Root().
    ScratchFolder folder_;
};

// The file is extracted once for the whole suite; the tests share the result and only read it.
class HelpFileTest : public testing::Test {
protected:
    static void SetUpTestSuite() { help = std::make_unique<THelpFile>(KOLVEX_HELP_FILE); }
    static void TearDownTestSuite() { help.reset(); }

    // A failed ASSERT leaves only this helper, not the calling test, so one run reports every
    // keyword that is missing.
    static void ExpectKeywordLeadsToAPage(const std::string& keyword, const std::string& askedBy)
    {
        const auto found = help->Keywords.find(TrimmedUpper(keyword));
        ASSERT_NE(found, help->Keywords.end()) << askedBy << " asks for \"" << keyword << "\", which the index lacks";
        ASSERT_FALSE(found->second.empty()) << keyword;
        for (const std::string& page : found->second) EXPECT_TRUE(help->Holds(page)) << keyword << " -> " << page;
    }

    static std::unique_ptr<THelpFile> help;
};

std::unique_ptr<THelpFile> HelpFileTest::help;

TEST_F(HelpFileTest, EveryHelpContextOfTheProgramOpensAPageOfTheFile)
{
    for (const THelpContextUse& use : kHelpContextUses) {
        const auto found = help->Contexts.find(static_cast<uint32_t>(use.Context));
        ASSERT_NE(found, help->Contexts.end()) << use.Window << " asks for context " << use.Context << ", which has no topic";
        EXPECT_TRUE(help->Holds(found->second)) << use.Window << ": context " << use.Context << " opens \""
                                                << found->second << "\", which the file does not hold";
    }
    // Only the presence of the context is checked here, not that its page is held.
    for (const int context : kMacroPageHelpContexts)
        EXPECT_TRUE(help->Contexts.contains(static_cast<uint32_t>(context))) << context;
}

TEST_F(HelpFileTest, EveryKeywordOfCommandHelpIsInTheIndexAtAPage)
{
    const TCommandDefinitions definitions(ReadBytes(KOLVEX_SHIPPED_DEFINITIONS));
    const std::vector<std::string> keywords = CommandHelpKeywords(definitions);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(keywords.empty());
    for (const std::string& keyword : keywords) ExpectKeywordLeadsToAPage(keyword, "the palette or the code builder");
    // The words scripts write, which the editor and the memo ask for (PRESS and RELEASE among them).
    for (const TCommandSpec& spec : CommandVocabulary())
        if (!spec.Word.empty()) ExpectKeywordLeadsToAPage(KeyFormWord(std::string(spec.Word)), "a script line's command word");
}

TEST_F(HelpFileTest, EveryWindowsPageIsInTheIndex)
{
    std::set<std::string> indexed;
    for (const auto& [keyword, pages] : help->Keywords) indexed.insert(pages.begin(), pages.end());
    // Names are compared exactly, so a page spelled in another case counts as not indexed.
    for (const auto& [context, page] : help->Contexts) EXPECT_TRUE(indexed.contains(page)) << page;
}

TEST_F(HelpFileTest, NoLinkOfThePagesLeadsNowhere)
{
    const std::regex link(R"re((?:href|src)="([^"]*)")re");
    const std::regex anchor(R"re((?:id|name)="([^"]*)")re");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(help->Root())) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        // Kept in a named string because the regex iterators point into it for the whole loop.
        const std::string text = ReadBytes(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.starts_with("http:") || target.starts_with("https:") || target.starts_with("mailto:")) continue;
            const size_t hash = target.find('#');
            // "options.html#keys" gives the page "options.html" and the place "keys"; "#keys"
            // gives an empty page, which means the linking page itself.
            const std::string page = hash == std::string::npos ? target : target.substr(0, hash);
            const fs::path targetFile = page.empty() ? entry.path() : help->Root() / page;
            ASSERT_TRUE(fs::is_regular_file(targetFile)) << entry.path().filename() << " links to " << target;
            if (hash == std::string::npos) continue;
            const std::string name = target.substr(hash + 1);
            const std::string targetText = ReadBytes(targetFile);
            bool found = false;
            for (std::sregex_iterator a(targetText.begin(), targetText.end(), anchor), none; a != none && !found; ++a)
                found = (*a)[1] == name;
            EXPECT_TRUE(found) << entry.path().filename() << " links to " << target << ", which has no such place";
        }
    }
    // Guards against a pass with no pages, as when none lies directly in the root folder, the only
    // one searched.
    EXPECT_GT(pages, 0);
}

} // namespace

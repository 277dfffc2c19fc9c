// snippets.ini as the code snippets read it: the tree shown is the file's, and stays the file's after every action on its first category and snippet; no file outside the snippets folder is read or removed, and a written ini reads back the same.
#include <string>
#include <string_view>

#include "authoring/snippets/snippet_actions.h"
#include "manager/library/folder_paths.h"
#include "manager/library/ini_text.h"
#include "tests/authoring/snippets/memory_snippet_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Runs each input through TIniText once, then puts the text on an in-memory disk and drives one
// TSnippetActions over it, with scripted prompts giving the answers. The snippet steps come first,
// then the category steps, then a new category, all on the same library, so later steps work on
// whatever ini the earlier ones left. Between them CheckInStep parses the stored ini afresh and
// compares it with the tree the actions hold.
constexpr std::string_view kDataFolder = "C:\\data";
// The actions on one category and one snippet; more would only repeat them.
constexpr size_t kMaxMoveTargets = 4;

class TFuzzLibrary {
public:
    // The text must be on the disk before Load, or the first CheckInStep would compare the file
    // with a tree loaded without it.
    explicit TFuzzLibrary(std::string_view iniText)
    {
        files_.Disk.Files[Ini()] = std::string(iniText);
        actions_.Load();
    }

    TSnippetActions& Actions() { return actions_; }
    TScriptedPrompts& Prompts() { return prompts_; }

    std::string Ini() const { return FileInFolder(kDataFolder, kSnippetsIniName); }

    // The tree shown is the one the file gives.
    void CheckInStep(const char* what)
    {
        FuzzCheck(actions_.Tree() == SnippetTreeOf(files_.Disk.Files[Ini()]), what);
        // The closing backslash keeps a sibling folder whose name merely starts the same from
        // matching, and leaves substr with the bare file name.
        const std::string folder = FileInFolder(kDataFolder, kSnippetsFolderName) + "\\";
        for (const std::string& path : files_.Reads) {
            const bool snippetFile = path.starts_with(folder) && IsBareSnippetFileName(path.substr(folder.size()));
            FuzzCheck(path == Ini() || snippetFile, "only the ini and the snippets folder's own files are read");
        }
        // Stricter than for reads: the ini itself may be read but not removed.
        for (const std::string& path : files_.Removals) {
            const bool snippetFile = path.starts_with(folder) && IsBareSnippetFileName(path.substr(folder.size()));
            FuzzCheck(snippetFile, "only the snippets folder's own files are removed");
        }
    }

private:
    TMemorySnippetFiles files_;
    TStoppedClock clock_;
    TScriptedPrompts prompts_;
    // Declared last because it is built from the three members above, and members are constructed
    // in declaration order.
    TSnippetActions actions_{std::string(kDataFolder), {files_, clock_, prompts_, [](const std::string&) {}}};
};

void CheckIniRoundTrip(std::string_view text)
{
    // Trees are compared, not bytes, so the writer may lay the text out differently.
    const std::string written = TIniText(text).Text();
    FuzzCheck(SnippetTreeOf(written) == SnippetTreeOf(text), "a written ini shows the same tree");
}

void ActOnSnippet(TFuzzLibrary& library)
{
    TSnippetActions& actions = library.Actions();
    actions.SetCurrent(TSnippetItem{0, 0});
    if (!actions.Current()) return;
    actions.Insert();
    library.Prompts().SnippetTexts = {"Edited\r\ntext"};
    actions.Edit();
    library.CheckInStep("an edit leaves the tree");
    const std::vector<std::string> targets = actions.MenuState().MoveTargets;
    if (!targets.empty()) {
        actions.MoveTo(targets[0]);
        library.CheckInStep("a move shows the file's tree");
        // With six targets this runs for 1, 2 and 3, which makes four moves with the one above.
        // Each takes whichever snippet now stands first in the category.
        for (size_t target = 1; target < targets.size() && target < kMaxMoveTargets; ++target) {
            actions.SetCurrent(TSnippetItem{0, 0});
            actions.MoveTo(targets[target]);
        }
        library.CheckInStep("moves show the file's tree");
    }
    actions.SetCurrent(TSnippetItem{0, 0});
    library.Prompts().Texts = {"Renamed snippet"};
    actions.Rename();
    library.CheckInStep("a renamed snippet shows the file's tree");
    actions.SetCurrent(TSnippetItem{0, 0});
    library.Prompts().Answers = {true};
    actions.Delete();
    library.CheckInStep("a deleted snippet leaves the file's tree");
}

void ActOnCategory(TFuzzLibrary& library)
{
    TSnippetActions& actions = library.Actions();
    // An empty second part selects the category itself, not a snippet in it.
    actions.SetCurrent(TSnippetItem{0, {}});
    if (!actions.Current()) return;
    library.Prompts().Texts = {"Fuzz snippet"};
    library.Prompts().SnippetTexts = {"New text"};
    actions.NewSnippet();
    library.CheckInStep("a new snippet shows in the file's tree");
    library.Prompts().Texts = {"Fuzz renamed"};
    actions.Rename();
    library.CheckInStep("a renamed category shows the file's tree");
    actions.SetCurrent(TSnippetItem{0, {}});
    // Either outcome passes, as long as tree and file still agree.
    actions.Delete();
    library.CheckInStep("a category deleted or kept shows the file's tree");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    CheckIniRoundTrip(text);
    TFuzzLibrary library(text);
    library.CheckInStep("the tree is the file's");
    ActOnSnippet(library);
    ActOnCategory(library);
    // Reached even when the input holds no category, since both functions above then return early.
    library.Prompts().Texts = {"Fuzz category"};
    library.Actions().NewCategory();
    library.CheckInStep("a new category shows in the file's tree");
    return 0;
}

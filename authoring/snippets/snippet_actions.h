// TSnippetActions: the code snippets' library over "snippets.ini" and the "snippets" folder, the tree it shows and the actions of its popup menu.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "authoring/snippets/snippet_names.h"
#include "authoring/snippets/snippet_services.h"

class TIniText;

inline constexpr char kSnippetsIniName[] = "snippets.ini";
inline constexpr char kSnippetsFolderName[] = "snippets";

// The texts the actions show.
namespace SnippetTexts {
inline constexpr char kNewSnippetCaption[] = "New Snippet";
inline constexpr char kNewSnippetPrompt[] = "Snippet Name";
inline constexpr char kNewCategoryCaption[] = "New Category";
inline constexpr char kNewCategoryPrompt[] = "Category Name";
inline constexpr char kRenameSnippetCaption[] = "Rename Snippet";
inline constexpr char kRenameCategoryCaption[] = "Rename Category";
inline constexpr char kRenamePrompt[] = "New Name:";
inline constexpr char kFileMissing[] = "Cannot find snippet file!";
inline constexpr char kCategoryNotEmpty[] = "Category contains snippets, cannot delete.";
} // namespace SnippetTexts

struct TSnippetCategory {
    std::string Name;
    std::vector<std::string> Snippets;

    bool operator==(const TSnippetCategory&) const = default;
};
// The categories in file order, each with its snippets in file order.
using TSnippetTree = std::vector<TSnippetCategory>;

// The tree of an ini text.
TSnippetTree SnippetTreeOf(std::string_view iniText);

// An item of the tree: a category, or one of its snippets.
struct TSnippetItem {
    size_t Category = 0;
    std::optional<size_t> Snippet;

    bool operator==(const TSnippetItem&) const = default;
};

// What the popup menu offers for the current item.
struct TSnippetMenuState {
    bool Insert = false;
    bool NewCategory = true;
    bool NewSnippet = false;
    bool Edit = false;
    bool Rename = true;
    bool Delete = false;
    bool MoveShown = false;
    // The categories of "snippets.ini" a snippet can move to: every one but its own.
    std::vector<std::string> MoveTargets;

    bool operator==(const TSnippetMenuState&) const = default;
};

struct TSnippetServices {
    TSnippetFileSystem& Files;
    TSnippetClock& Clock;
    TSnippetPrompts& Prompts;
    // Inserts a snippet's text, its lines each ended by CR LF, at the editor's insertion line.
    std::function<void(const std::string& text)> InsertText;
};

class TSnippetActions {
public:
    // The library of `dataFolder`; the tree is empty until Load.
    TSnippetActions(std::string dataFolder, TSnippetServices services);

    const TSnippetTree& Tree() const { return tree_; }
    // Told after every change of the tree (the current item, if any, is still the same item).
    std::function<void()> OnTreeChanged;

    // The item last selected in the tree; none after the tree was built again or the item deleted.
    const std::optional<TSnippetItem>& Current() const { return current_; }
    // Ignored for an item the tree does not hold.
    void SetCurrent(std::optional<TSnippetItem> item);
    std::string NameOf(const TSnippetItem& item) const;

    // Builds the tree from "snippets.ini"; does nothing when there is no such file.
    void Load();
    TSnippetMenuState MenuState() const;

    void Insert();
    void NewCategory();
    void NewSnippet();
    void Edit();
    void Rename();
    void Delete();
    void MoveTo(const std::string& category);

    std::string IniPath() const;
    std::string SnippetsFolder() const;

private:
    struct TIniRead;
    TIniRead ReadIni() const;
    // True, after saying why, when the ini is there but could not be read.
    bool ReportedUnreadable(const TIniRead& read);
    bool WriteIni(const std::string& text);
    // The snippet's file as the ini names it when that is a bare file name; none otherwise.
    std::optional<std::string> SnippetFilePath(const TIniText& ini, const std::string& category,
                                               const std::string& snippet) const;
    // The file's text; none, after saying why, when there is no path or no file or it cannot be read.
    std::optional<std::string> ReadSnippetFile(const std::optional<std::string>& path);
    bool WriteSnippetFile(const std::string& path, const std::string& memoText);
    // The trimmed answer when it is a name to act on; none (after saying why, when it is not blank).
    std::optional<std::string> UsableName(const std::optional<std::string>& answer);
    void RenameSnippet(const TSnippetItem& item);
    void RenameCategory(const TSnippetItem& item);
    void DeleteSnippet(const TSnippetItem& item);
    void DeleteCategory(const TSnippetItem& item);
    // The tree read from the file; false when there is none.
    bool ReadTree();
    void Rebuild();
    void Changed();

    std::string dataFolder_;
    TSnippetServices services_;
    TSnippetTree tree_;
    std::optional<TSnippetItem> current_;
};

// TSnippetsPane: the editor window's code snippets: the tree of categories and snippets read from the data folder's "snippets.ini", its popup menu, and the snippet text window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kSnippetTextFormClass[] = "TfrmSnippetText";

// The tree's header and the items of its popup menu `popSnippets`, in menu order.
namespace SnippetsPaneTexts {
inline constexpr char kHeader[] = "Code Snippets";
inline constexpr char popSnipIns[] = "&Insert Snippet";
inline constexpr char popSnipNewCat[] = "New &Category";
inline constexpr char popSnipNew[] = "&New Snippet";
inline constexpr char popSnipEdit[] = "&Edit";
inline constexpr char popSnipRename[] = "&Rename";
inline constexpr char popSnipDel[] = "&Delete";
inline constexpr char popSnipMove[] = "&Move to...";
} // namespace SnippetsPaneTexts

struct TSnippetsPaneContext {
    TApplication& Application;
    // The data folder: "snippets.ini" and the folder "snippets" lie there.
    std::string DataFolder;
    // The editor window: the snippet text window centres on it, boxes are owned by it.
    HWND Owner = nullptr;
    // Inserts a snippet's text (its lines, each ended by CR LF) at the editor's insertion line.
    std::function<void(const std::string& text)> InsertText;
};

class TSnippetsPane {
public:
    // The tree `tvSnippets` (under its header strip) as a child of `parent` (a page of the editor's
    // notebook, which hands the tree's notifications back to it: ReflectToControl).
    TSnippetsPane(HWND parent, int id, const RECT& bounds, TSnippetsPaneContext context);
    ~TSnippetsPane();
    TSnippetsPane(const TSnippetsPane&) = delete;
    TSnippetsPane& operator=(const TSnippetsPane&) = delete;

    // The tree view's window.
    HWND Handle() const;
    void SetBounds(const RECT& bounds);
    // The tree built again from "snippets.ini" (left as it is when there is none).
    void LoadSnippets();
    // The popup menu `popSnippets` at a screen point, as a right click on the tree shows it.
    void ShowPopup(POINT screen);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

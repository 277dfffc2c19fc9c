// TSnippetsPane: the editor window's code snippets: the tree of categories and snippets read from the data folder's "snippets.ini", its popup menu, and the snippet text window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

class TApplication;

inline constexpr char kSnippetTextFormClass[] = "TfrmSnippetText";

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
    // The tree `tvSnippets` as a child of `parent` (a page of the editor's notebook, which hands the
    // tree's notifications back to it).
    TSnippetsPane(HWND parent, int id, const RECT& bounds, TSnippetsPaneContext context);
    ~TSnippetsPane();
    TSnippetsPane(const TSnippetsPane&) = delete;
    TSnippetsPane& operator=(const TSnippetsPane&) = delete;

    HWND Handle() const;
    void SetBounds(const RECT& bounds);
    // The tree built again from "snippets.ini" (empty when there is none).
    void LoadSnippets();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

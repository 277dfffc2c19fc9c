// TSnippetsPane: the code snippets tree, its popup menu and the snippet text window.
#include "authoring/snippets/snippets_pane.h"

struct TSnippetsPane::TState {
    explicit TState(TSnippetsPaneContext context) : Context(std::move(context)) {}
    TSnippetsPaneContext Context;
    HWND Tree = nullptr;
};

TSnippetsPane::TSnippetsPane(HWND parent, int id, const RECT& bounds, TSnippetsPaneContext context)
    : state_(std::make_unique<TState>(std::move(context))) {
    (void)parent;
    (void)id;
    (void)bounds;
}

TSnippetsPane::~TSnippetsPane() = default;

HWND TSnippetsPane::Handle() const { return state_->Tree; }

void TSnippetsPane::SetBounds(const RECT& bounds) { (void)bounds; }

void TSnippetsPane::LoadSnippets() {}

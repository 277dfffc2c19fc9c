// TSnippetsPane: the header tree showing the snippet library, the popup menu built for the current item at each popup, and the boxes and text windows the actions ask through.
#include "authoring/snippets/snippets_pane.h"

#include <optional>
#include <utility>
#include <vector>

#include "authoring/snippets/snippet_actions.h"
#include "authoring/snippets/snippet_system.h"
#include "authoring/snippets/snippet_text_form.h"
#include "manager/dialogs/input_prompt_form.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/header_tree.h"
#include "ui/popup_menu.h"

namespace {

using namespace SnippetsPaneTexts;

// The boxes on the editor window, and the snippet text windows.
class TPanePrompts final : public TSnippetPrompts {
public:
    // Both references are borrowed: the application has to outlive this object, and `owner` may be
    // null, since the pane's context defaults it to that.
    TPanePrompts(TApplication& application, HWND owner) : application_(application), owner_(owner) {}

    std::optional<std::string> AskForText(const TTextRequest& request) override
    {
        // The leading `::` reaches the free function; without it the name would find this member,
        // whose parameters don't match.
        return ::AskForText(application_, owner_, owner_, {request.Caption, request.Prompt, request.Default});
    }
    void ShowInformation(const std::string& text) override { Show(text, TMessageKind::Information, {TDialogButton::Ok}); }
    void ShowError(const std::string& text) override { Show(text, TMessageKind::Error, {TDialogButton::Ok}); }
    bool AskYesNo(const std::string& question) override
    {
        // Only the Yes button counts as consent; every other way the box can end reads as no.
        return Show(question, TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No}) == IDYES;
    }

    std::optional<std::string> EditNewSnippet(const std::string& name) override
    {
        // Kept after Cancel, with its text, for the next new snippet.
        if (!newSnippet_) newSnippet_ = std::make_unique<TfrmSnippetText>(application_, owner_);
        // Leaving here keeps `newSnippet_` alive, so the next call finds the same window with what
        // was typed into it.
        if (!newSnippet_->Edit(name)) return std::nullopt;
        // The text is copied out first because the reset on the next line destroys the window that
        // holds it. After an accepted snippet the next call therefore starts with a new window.
        std::string text = newSnippet_->Text();
        newSnippet_.reset();
        return text;
    }

    std::optional<std::string> EditSnippet(const std::string& name, const std::string& text) override
    {
        // Unlike the window for a new snippet, this one lives for a single call, so Cancel drops
        // the changes and the caller gets nullopt instead of a text.
        TfrmSnippetText window(application_, owner_);
        window.SetText(text);
        if (!window.Edit(name)) return std::nullopt;
        return window.Text();
    }

private:
    // Every box goes through here: it is created, placed against the owner while not yet running,
    // then run modally. The returned number is the modal result, which AskYesNo compares with
    // IDYES.
    int Show(const std::string& text, TMessageKind kind, TDialogButtons buttons)
    {
        const std::unique_ptr<TMessageDialog> dialog = CreateMessageDialog(application_, text, kind, buttons, owner_);
        PlaceDialog(dialog->Handle(), owner_, owner_);
        return dialog->ShowModal();
    }

    TApplication& application_;
    HWND owner_;
    std::unique_ptr<TfrmSnippetText> newSnippet_;
};

// The tree's nodes top-down: each category, then its snippets.
std::vector<THeaderTreeNode> NodesOf(const TSnippetTree& tree)
{
    std::vector<THeaderTreeNode> nodes;
    for (const TSnippetCategory& category : tree) {
        // The second value is the nesting level, 0 for a category and 1 for a snippet. A snippet
        // belongs to the category before it, so the order of this list carries the structure, and
        // NodeOf and ItemOf count on it.
        nodes.push_back({category.Name, 0, {}});
        for (const std::string& snippet : category.Snippets) nodes.push_back({snippet, 1, {}});
    }
    return nodes;
}

// The position of an item in the list NodesOf makes. Each earlier category takes one node for
// itself plus one for each snippet. With categories of 2 and 1 snippets, the first snippet of the
// second category is 1 + 2 = 3 for its category, then 3 + 1 + 0 = 4. The item must exist in
// `tree`, as the indexes are not checked.
size_t NodeOf(const TSnippetTree& tree, const TSnippetItem& item)
{
    size_t node = 0;
    for (size_t category = 0; category < item.Category; ++category) node += 1 + tree[category].Snippets.size();
    return item.Snippet ? node + 1 + *item.Snippet : node;
}

// The reverse of NodeOf: `node` is counted down category by category until it falls inside one. In
// the same tree of 2 and 1 snippets, node 4 is past the first category (4 > 2), becomes 4 - 3 = 1,
// and is snippet 0 of the second. A node past the end gives nullopt.
std::optional<TSnippetItem> ItemOf(const TSnippetTree& tree, size_t node)
{
    for (size_t category = 0; category < tree.size(); ++category) {
        if (node == 0) return TSnippetItem{category, std::nullopt};
        const size_t snippets = tree[category].Snippets.size();
        if (node <= snippets) return TSnippetItem{category, node - 1};
        node -= 1 + snippets;
    }
    return std::nullopt;
}

} // namespace

struct TSnippetsPane::TState {
    // The parameter is moved into `Context` first, so the later initialisers read the member and
    // not the emptied parameter.
    TState(HWND parent, int id, const RECT& bounds, TSnippetsPaneContext context)
        : Context(std::move(context)),
          Clock(Context.Application),
          Prompts(Context.Application, Context.Owner),
          Actions(Context.DataFolder, {Files, Clock, Prompts, Context.InsertText}),
          Tree(parent, id, kHeader, bounds)
    {
    }

    void ShowTree()
    {
        // The nodes are replaced as a whole, so the current item's old position may no longer
        // hold; it is worked out again from the new tree and selected once the nodes are there.
        Tree.SetNodes(NodesOf(Actions.Tree()));
        Tree.ExpandAll();
        if (const std::optional<TSnippetItem>& current = Actions.Current())
            Tree.SelectQuietly(NodeOf(Actions.Tree(), *current));
    }

    void BuildPopup()
    {
        // One snapshot of the menu state decides every item, so the entries agree with each other.
        // The handlers run later and act on whatever `Actions` then holds as current.
        const TSnippetMenuState state = Actions.MenuState();
        Popup.Clear();
        Popup.Add({.Caption = popSnipIns, .OnClick = [this] { Actions.Insert(); }, .Enabled = state.Insert});
        Popup.Add({.Caption = popSnipNewCat, .OnClick = [this] { Actions.NewCategory(); }, .Enabled = state.NewCategory});
        Popup.Add({.Caption = popSnipNew, .OnClick = [this] { Actions.NewSnippet(); }, .Enabled = state.NewSnippet});
        Popup.Add({.Caption = popSnipEdit, .OnClick = [this] { Actions.Edit(); }, .Enabled = state.Edit});
        Popup.Add({.Caption = popSnipRename, .OnClick = [this] { Actions.Rename(); }, .Enabled = state.Rename});
        Popup.Add({.Caption = popSnipDel, .OnClick = [this] { Actions.Delete(); }, .Enabled = state.Delete});
        // Without this flag the move entry is left out altogether, which differs from the greyed
        // entry shown when there are no targets.
        if (!state.MoveShown) return;
        std::vector<TMenuItem> targets;
        // The handler captures `target` by value: the list it comes from is a local that is gone
        // by the time the menu is shown.
        for (const std::string& target : state.MoveTargets)
            targets.push_back({.Caption = target, .OnClick = [this, target] { Actions.MoveTo(target); }});
        // With no other category there is nowhere to move to.
        const bool anywhere = !targets.empty();
        Popup.Add({.Caption = popSnipMove, .Enabled = anywhere, .Items = std::move(targets)});
    }

    // The order of these members matters: they are built top-down and destroyed bottom-up, so what
    // `Actions` is constructed from exists before it and outlasts it.
    TSnippetsPaneContext Context;
    TSnippetDiskFiles Files;
    TSnippetSystemClock Clock;
    TPanePrompts Prompts;
    TSnippetActions Actions;
    THeaderTree Tree;
    TPopupMenu Popup;
};

TSnippetsPane::TSnippetsPane(HWND parent, int id, const RECT& bounds, TSnippetsPaneContext context)
    : state_(std::make_unique<TState>(parent, id, bounds, std::move(context)))
{
    TState& state = *state_;
    // Capturing the state by reference works because it sits on the heap at a fixed address and
    // owns the objects that hold these handlers.
    state.Actions.OnTreeChanged = [&state] { state.ShowTree(); };
    // The node number is read against the tree `Actions` holds now, so the nodes on screen have to
    // match that tree; ShowTree brings them in line after a change.
    state.Tree.OnSelectionChanged = [&state](size_t node) { state.Actions.SetCurrent(ItemOf(state.Actions.Tree(), node)); };
    // A double click beside the nodes arrives as an empty optional and does nothing. The node is
    // not passed on: Insert works on the current item, which the selection handler sets.
    state.Tree.OnDoubleClick = [&state](std::optional<size_t> node) {
        if (node) state.Actions.Insert();
    };
    state.Tree.OnRightClick = [this](POINT client) {
        ::ClientToScreen(Handle(), &client);
        ShowPopup(client);
    };
}

// Defaulted here and not in the header, because unique_ptr can delete TState only where the type
// is complete.
TSnippetsPane::~TSnippetsPane() = default;

HWND TSnippetsPane::Handle() const { return state_->Tree.Handle(); }

void TSnippetsPane::SetBounds(const RECT& bounds) { state_->Tree.SetBounds(bounds); }

void TSnippetsPane::LoadSnippets() { state_->Actions.Load(); }

void TSnippetsPane::ShowPopup(POINT screen)
{
    // Built again each time, so captions, enabled states and move targets follow the current item.
    // Without an owner window the tree itself serves as the menu's window.
    state_->BuildPopup();
    state_->Popup.Popup(state_->Context.Owner ? state_->Context.Owner : Handle(), screen);
}

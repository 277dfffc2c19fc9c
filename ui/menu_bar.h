// TMenuBar: a form's menu bar built from a tree of items whose commands run actions or handlers; items bound to an action follow its caption, shortcut, enabled and checked state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "ui/actions.h"
#include "ui/handles.h"

// Every member has a default, so that an item can name only what it sets ({.Caption = "&File", ...}).
struct TMenuBarItem {
    std::string Caption{};            // "&" marks the access key; an item bound to an action shows the action's
    int ActionId = -1;                // the action the item runs and follows; -1 for none
    std::function<void()> OnClick{};  // run by an item bound to no action
    bool Enabled = true;              // of an item bound to no action
    bool Checked = false;             // of an item bound to no action
    bool RadioCheck = false;          // the check shows as a dot
    bool Separator = false;
    std::vector<TMenuBarItem> Items{};  // the item's submenu when not empty
};

class TMenuBar {
public:
    static constexpr WORD kFirstCommandId = 0x1000;

    // Builds the menus. Every item (separators and submenu items too) takes an id: `firstCommandId`
    // for the first, then one more per item in the order they are listed, each item before the items
    // of its submenu. An item's id is the command id of the WM_COMMAND it sends.
    TMenuBar(TActionList& actions, const std::vector<TMenuBarItem>& items, WORD firstCommandId = kFirstCommandId);
    TMenuBar(const TMenuBar&) = delete;
    TMenuBar& operator=(const TMenuBar&) = delete;

    HMENU Handle() const { return menu_; }
    // Makes the menus the form's menu bar; the form owns them from then on and destroys them with itself.
    void Attach(HWND form);

    // The id of the item reached by `path`, captions from the bar down compared without their "&"
    // marks and shortcut texts; -1 when no item is there.
    int Find(const std::vector<std::string_view>& path) const;

    // The state of an item; the calls below throw std::out_of_range for an id this menu bar did not give.
    bool ItemEnabled(int id) const;
    bool ItemChecked(int id) const;
    // Of items bound to no action (an action's items follow the action; the calls leave them as they are).
    void SetItemEnabled(int id, bool enabled);
    void SetItemChecked(int id, bool checked);

    // Runs the item of the command id: its action (when enabled) or its OnClick. Returns false for an id
    // that is not one of this menu bar's.
    bool HandleCommand(WORD commandId);

private:
    struct TNode {
        HMENU Menu = nullptr;  // the menu holding the item
        UINT Position = 0;
        int Parent = -1;       // the index of the submenu item holding it; -1 on the bar itself
        int ActionId = -1;
        std::function<void()> OnClick;
        std::string Caption;
        bool Enabled = true;
        bool Checked = false;
        bool RadioCheck = false;
        bool Separator = false;
        bool Submenu = false;
    };

    void AddItems(HMENU menu, const std::vector<TMenuBarItem>& items, int parent);
    void AddItem(HMENU menu, const TMenuBarItem& item, int parent);
    TNode& Node(int id);
    const TNode& Node(int id) const;
    std::string CaptionOf(const TNode& node) const;
    std::string Text(const TNode& node) const;
    bool Enabled(const TNode& node) const;
    bool Checked(const TNode& node) const;
    void Show(const TNode& node);
    bool OnPath(const TNode& node, const std::vector<std::string_view>& path) const;

    TActionList& actions_;
    WORD firstCommandId_;
    std::vector<TNode> nodes_;
    TMenuHandle owned_;  // until attached to a form
    HMENU menu_ = nullptr;
    HWND form_ = nullptr;
    TActionSubscription subscription_;
};

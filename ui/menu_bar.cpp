// TMenuBar: the menus built item by item with their ids, the items' text and state from their action or their own, and the commands run.
#include "ui/menu_bar.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "ui/access_keys.h"
#include "ui/translator.h"

namespace {

// The text part of a menu item's text, before the tab of its shortcut text.
std::string_view BeforeTab(std::string_view text) { return text.substr(0, text.find('\t')); }

// Call it straight after the failing call: another Windows call in between may replace the
// thread's last error.
[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

} // namespace

TMenuBar::TMenuBar(TActionList& actions, const std::vector<TMenuBarItem>& items, WORD firstCommandId)
    : actions_(actions), firstCommandId_(firstCommandId), owned_(::CreateMenu())
{
    if (!owned_) ThrowLastError("CreateMenu");
    menu_ = owned_.Get();
    AddItems(menu_, items, -1);
    // The callback holds this object's address. It goes through all the nodes because several
    // items may be bound to one action.
    subscription_ = actions_.Subscribe([this](int actionId) {
        for (const TNode& node : nodes_)
            if (node.ActionId == actionId) Show(node);
    });
}

void TMenuBar::AddItems(HMENU menu, const std::vector<TMenuBarItem>& items, int parent)
{
    for (const TMenuBarItem& item : items) AddItem(menu, item, parent);
}

// Records the item, then its submenu's items, and only then inserts it in the menu, so the place
// in nodes_ gives the id in listed order. With the first id 0x1000, a File menu holding Open and
// Exit, followed by Help, gives File 0x1000, Open 0x1001, Exit 0x1002 and Help 0x1003.
void TMenuBar::AddItem(HMENU menu, const TMenuBarItem& item, int parent)
{
    const int index = static_cast<int>(nodes_.size());
    // The count before the insertion is the place the item will take at the end of the menu. Show
    // finds the item by this position later, so inserting or removing items elsewhere would make
    // it address the wrong one.
    nodes_.push_back({menu, static_cast<UINT>(::GetMenuItemCount(menu)), parent, item.ActionId, item.OnClick,
                      item.Caption, item.Enabled, item.Checked, item.RadioCheck, item.Separator, !item.Items.empty()});

    // Owns the popup until the insertion succeeds, so an exception on the way destroys it with
    // what it already holds.
    TMenuHandle submenu;
    if (!item.Items.empty()) {
        submenu.Reset(::CreatePopupMenu());
        if (!submenu) ThrowLastError("CreatePopupMenu");
        AddItems(submenu.Get(), item.Items, index);
    }

    // Taken only now: adding the submenu's items may have moved the vector's storage, which would
    // leave an earlier reference dangling.
    const TNode& node = nodes_[static_cast<size_t>(index)];
    const std::string text = Text(node);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE;
    info.wID = static_cast<UINT>(firstCommandId_ + index);
    if (node.Separator) {
        info.fType = MFT_SEPARATOR;
    } else {
        // Text and state are passed only for real items; a separator goes in with its id and type
        // alone.
        info.fMask |= MIIM_STRING | MIIM_STATE;
        info.fType = node.RadioCheck ? MFT_RADIOCHECK : MFT_STRING;
        info.fState = (Enabled(node) ? MFS_ENABLED : MFS_DISABLED) | (Checked(node) ? MFS_CHECKED : MFS_UNCHECKED);
        info.dwTypeData = const_cast<char*>(text.c_str());
    }
    if (submenu) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = submenu.Get();
    }
    if (!::InsertMenuItemA(menu, node.Position, TRUE, &info)) ThrowLastError("InsertMenuItemA");
    // The menu holding the item destroys the submenu from now on.
    submenu.Release();
}

void TMenuBar::Attach(HWND form)
{
    if (!::SetMenu(form, menu_)) ThrowLastError("SetMenu");
    // Given up only after SetMenu has succeeded, so a failure leaves the menus owned here. menu_
    // keeps the handle for use without owning it.
    owned_.Release();
    form_ = form;
}

TMenuBar::TNode& TMenuBar::Node(int id) { return const_cast<TNode&>(std::as_const(*this).Node(id)); }

const TMenuBar::TNode& TMenuBar::Node(int id) const
{
    // Both operands are widened to int, so an id below the first gives a negative index and not a
    // huge one.
    const int index = id - firstCommandId_;
    if (index < 0 || index >= static_cast<int>(nodes_.size()))
        throw std::out_of_range("no menu item of id " + std::to_string(id));
    return nodes_[static_cast<size_t>(index)];
}

// The caption before translation. OnPath compares this one, so the paths given to Find don't
// depend on the language shown.
std::string TMenuBar::CaptionOf(const TNode& node) const
{
    return node.ActionId >= 0 ? actions_.Action(node.ActionId).Caption : node.Caption;
}

// The translated caption, followed for an action with a shortcut by a tab and the shortcut's text,
// which Windows shows in a column of its own: "Open", a tab, "Ctrl+O".
std::string TMenuBar::Text(const TNode& node) const
{
    std::string text = Translated(CaptionOf(node));
    if (node.ActionId < 0) return text;
    const std::string shortcut = actions_.ShortcutText(node.ActionId);
    return shortcut.empty() ? text : text + "\t" + shortcut;
}

bool TMenuBar::Enabled(const TNode& node) const
{
    return node.ActionId >= 0 ? actions_.Enabled(node.ActionId) : node.Enabled;
}

bool TMenuBar::Checked(const TNode& node) const
{
    return node.ActionId >= 0 ? actions_.Checked(node.ActionId) : node.Checked;
}

// Writes text and state again together, since a change of the action may touch either. The type is
// left out of the mask, so a radio mark set at the insertion stays.
void TMenuBar::Show(const TNode& node)
{
    if (node.Separator) return;
    const std::string text = Text(node);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_STATE;
    info.fState = (Enabled(node) ? MFS_ENABLED : MFS_DISABLED) | (Checked(node) ? MFS_CHECKED : MFS_UNCHECKED);
    info.dwTypeData = const_cast<char*>(text.c_str());
    ::SetMenuItemInfoA(node.Menu, node.Position, TRUE, &info);
    // Windows doesn't repaint a visible bar when its items change; items in popups are drawn when
    // the popup opens.
    if (node.Parent < 0 && form_) ::DrawMenuBar(form_);
}

// Compares from the item upwards, taking the last caption first. For File, Open the item Open
// matches, then its parent File, and no parent is left, so the path fits. Open alone stops with
// File still above it and fails: a path must start at the bar.
bool TMenuBar::OnPath(const TNode& node, const std::vector<std::string_view>& path) const
{
    const TNode* step = &node;
    for (auto caption = path.rbegin(); caption != path.rend(); ++caption) {
        if (!step || step->Separator || ShownCaption(BeforeTab(CaptionOf(*step))) != ShownCaption(*caption))
            return false;
        step = step->Parent < 0 ? nullptr : &nodes_[static_cast<size_t>(step->Parent)];
    }
    return step == nullptr;
}

int TMenuBar::Find(const std::vector<std::string_view>& path) const
{
    if (path.empty()) return -1;
    // The search runs in id order, so of several items with the same path the first listed is
    // found.
    for (size_t index = 0; index < nodes_.size(); ++index)
        if (OnPath(nodes_[index], path)) return firstCommandId_ + static_cast<int>(index);
    return -1;
}

bool TMenuBar::ItemEnabled(int id) const { return Enabled(Node(id)); }

bool TMenuBar::ItemChecked(int id) const { return Checked(Node(id)); }

void TMenuBar::SetItemEnabled(int id, bool enabled)
{
    TNode& node = Node(id);
    // An unchanged value returns early too, which spares the menu a needless update.
    if (node.ActionId >= 0 || node.Enabled == enabled) return;
    node.Enabled = enabled;
    Show(node);
}

void TMenuBar::SetItemChecked(int id, bool checked)
{
    TNode& node = Node(id);
    if (node.ActionId >= 0 || node.Checked == checked) return;
    node.Checked = checked;
    Show(node);
}

bool TMenuBar::HandleCommand(WORD commandId)
{
    const int index = commandId - firstCommandId_;
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return false;
    const TNode& node = nodes_[static_cast<size_t>(index)];
    // The id is this bar's, so it counts as handled although there is nothing to run.
    if (node.Separator || node.Submenu) return true;
    if (node.ActionId >= 0) {
        actions_.Execute(node.ActionId);
        return true;
    }
    // A copy: the handler may change this menu bar.
    const std::function<void()> click = node.OnClick;
    if (node.Enabled && click) click();
    return true;
}

// TRadioGroup: a child window holding a group box and its radio buttons, laid out evenly below the caption.
#include "ui/radio_group.h"

#include <algorithm>

namespace {

// Shows a set of choices in a window of its own, with index_ as the single record of the
// selection. SetItems rebuilds the buttons, corrects index_ and lays them out, and SetItemIndex
// sets index_ from the owner's side. A click comes in as WM_COMMAND, is turned back into an item
// and stored the same way before OnClick runs. The checks are then drawn from index_ by
// ShowChecks.
constexpr int kFirstButtonId = 1;
constexpr int kCaptionHeight = 16;
constexpr int kSideMargin = 8;

} // namespace

TRadioGroup::TRadioGroup(HWND parent, int id, const RECT& bounds)
{
    CreateChildWindow("TRadioGroup", parent, id, bounds, WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
    frame_ = CreateChildControl(Handle(), "BUTTON", "", BS_GROUPBOX,
                                {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top}, 0);
    LayOut();
}

TRadioGroup::~TRadioGroup() { DestroyOwnWindow(); }

std::string TRadioGroup::Text() const { return WindowText(frame_); }

void TRadioGroup::SetText(const std::string& caption) { ::SetWindowTextA(frame_, caption.c_str()); }

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    MakeButtons();
    // An index past the new items falls back to the last one: 4 with three items becomes 2, and
    // with none it becomes -1. An index of -1 passes the test and stays.
    if (index_ >= static_cast<int>(items_.size())) index_ = items_.empty() ? -1 : static_cast<int>(items_.size()) - 1;
    ShowChecks();
}

void TRadioGroup::SetItemIndex(int index)
{
    index_ = index < 0 || items_.empty() ? -1 : std::min(index, static_cast<int>(items_.size()) - 1);
    ShowChecks();
}

void TRadioGroup::SetBounds(const RECT& bounds)
{
    ::MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

void TRadioGroup::SetVisible(bool visible) { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

bool TRadioGroup::Visible() const { return (::GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void TRadioGroup::SetFont(const TControlFont& font) { look_.SetFont(Handle(), font, true); }

HWND TRadioGroup::ItemButton(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void TRadioGroup::MakeButtons()
{
    for (HWND button : buttons_) ::DestroyWindow(button);
    buttons_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        buttons_.push_back(CreateChildControl(Handle(), "BUTTON", items_[i], BS_RADIOBUTTON | WS_TABSTOP, {0, 0, 0, 0},
                                              kFirstButtonId + static_cast<int>(i), look_.Font()));
    LayOut();
}

void TRadioGroup::LayOut()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    ::MoveWindow(frame_, 0, 0, client.right, client.bottom, TRUE);
    if (buttons_.empty()) return;
    const int count = static_cast<int>(buttons_.size());
    // With a client height of 120 and four items a row is (120 - 16 - 4) / 4 = 25 pixels, so the
    // buttons, at most 20 high, start at 16, 41, 66 and 91. An empty list has returned above,
    // since its count would divide by zero.
    const int rowHeight = std::max(1, (static_cast<int>(client.bottom) - kCaptionHeight - 4) / count);
    for (int i = 0; i < count; ++i)
        ::MoveWindow(buttons_[static_cast<size_t>(i)], kSideMargin, kCaptionHeight + i * rowHeight,
                     std::max(0, static_cast<int>(client.right) - 2 * kSideMargin), std::min(rowHeight, 20), TRUE);
}

void TRadioGroup::ShowChecks()
{
    // BS_RADIOBUTTON does not check itself on a click, so the old check is cleared here as the new
    // one is set.
    for (size_t i = 0; i < buttons_.size(); ++i)
        ::SendMessageA(buttons_[i], BM_SETCHECK, static_cast<int>(i) == index_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT TRadioGroup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: LayOut(); return 0;
    case WM_COMMAND: {
        // Id 3 gives item 2. The frame's id 0 gives -1, which ItemButton answers with null, so its
        // notices stop here.
        const int item = LOWORD(wParam) - kFirstButtonId;
        if (HIWORD(wParam) != BN_CLICKED || !ItemButton(item)) return 0;
        index_ = item;
        ShowChecks();
        if (OnClick) OnClick();
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return look_.ColourAnswer(reinterpret_cast<HDC>(wParam), false);
    default: break;
    }
    return TWindow::HandleMessage(message, wParam, lParam);
}

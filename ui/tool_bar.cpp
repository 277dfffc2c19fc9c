// TToolBar: the tool bar control made, its buttons added with texts and tooltips, its layout styles for each way of showing captions, and buttons following their actions.
#include "ui/tool_bar.h"

#include <system_error>

#include "ui/access_keys.h"
#include "ui/popup_menu.h"
#include "ui/translator.h"

namespace {

// The control neither aligns nor sizes itself in its parent; SetBounds does that.
constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;

// The chevron's caption: the right-pointing double angle quotation mark of the ANSI code page.
constexpr char kChevronCaption[] = "\xBB";

LRESULT Send(HWND toolBar, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendMessageA(toolBar, message, wParam, lParam);
}

// The tooltip of the button of that command id.
void SetTip(HWND toolBar, HWND tips, UINT commandId, std::string hint)
{
    // The window and the command id together name the tool. The message changes the text of a tool
    // that exists and adds none, so the button must be in the tool bar first.
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = toolBar;
    tool.uId = commandId;
    tool.lpszText = hint.data();
    Send(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace

TToolBar::TToolBar(HWND parent, TActionList& actions, std::vector<TToolButton> buttons, HIMAGELIST images,
                   WORD firstCommandId)
    : actions_(actions), buttons_(std::move(buttons)), firstCommandId_(firstCommandId)
{
    handle_ = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", kToolBarStyle, 0, 0, 0, 0, parent, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    if (!handle_)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "CreateWindowExA toolbar");
    // The control has to know the size of TBBUTTON before any button is added.
    Send(handle_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetImages(images);
    AddButtons();
    ShowHints();
    ApplyLayout();
    // Subscribed last, because Follow uses the window and the buttons made above.
    subscription_ = actions_.Subscribe([this](int actionId) { Follow(actionId); });
}

std::string TToolBar::CaptionOf(const TToolButton& button) const
{
    // The button's own caption goes before its action's. A button without an action returns its
    // caption even when empty, as there is no action to ask.
    if (!button.Caption.empty() || button.ActionId < 0) return Translated(button.Caption);
    return ShownCaption(Translated(actions_.Action(button.ActionId).Caption));
}

std::string TToolBar::HintOf(const TToolButton& button) const
{
    // The first text that is not empty wins: the button's hint, the action's hint, then the
    // caption.
    if (!button.Hint.empty()) return Translated(button.Hint);
    if (button.ActionId >= 0 && !actions_.Action(button.ActionId).Hint.empty())
        return Translated(actions_.Action(button.ActionId).Hint);
    return CaptionOf(button);
}

int TToolBar::ImageOf(const TToolButton& button) const
{
    const int image = button.ImageIndex >= 0 || button.ActionId < 0 ? button.ImageIndex
                                                                     : actions_.Action(button.ActionId).ImageIndex;
    // A negative index must not reach the control as it is: it reads -1 as a request to ask the
    // parent for the image, not as no image.
    return image >= 0 ? image : I_IMAGENONE;
}

BYTE TToolBar::StateOf(const TToolButton& button) const
{
    if (button.ActionId < 0) return TBSTATE_ENABLED;
    const TAction& action = actions_.Action(button.ActionId);
    return static_cast<BYTE>((action.Enabled ? TBSTATE_ENABLED : 0) | (action.Checked ? TBSTATE_CHECKED : 0));
}

BYTE TToolBar::StyleOf(const TToolButton& button) const
{
    if (button.Separator) return BTNS_SEP;
    if (!textBeside_) return BTNS_BUTTON;
    // BTNS_SHOWTEXT works together with TBSTYLE_EX_MIXEDBUTTONS, which ApplyLayout sets under the
    // same textBeside_ flag. With captions off the button keeps its text but does not draw it.
    return static_cast<BYTE>(BTNS_BUTTON | BTNS_AUTOSIZE | (showCaptions_ ? BTNS_SHOWTEXT : 0));
}

void TToolBar::AddButtons()
{
    // The control copies the texts while it adds the buttons.
    std::vector<std::string> captions;
    // The buttons point into these strings until they are sent. Growing the vector would move the
    // strings, and a short one carries its characters inside itself, so earlier pointers would
    // dangle.
    captions.reserve(buttons_.size());
    std::vector<TBBUTTON> added;
    for (int index = 0; index < ButtonCount(); ++index) {
        const TToolButton& button = buttons_[static_cast<size_t>(index)];
        TBBUTTON one{};
        // Separators get an id too, so that an id always matches the index in buttons_;
        // ApplyLayout and FitButtons address the buttons that way.
        one.idCommand = CommandId(index);
        one.fsStyle = StyleOf(button);
        one.iString = -1;
        if (!button.Separator) {
            one.iBitmap = ImageOf(button);
            one.fsState = StateOf(button);
            captions.push_back(CaptionOf(button));
            if (!captions.back().empty()) one.iString = reinterpret_cast<INT_PTR>(captions.back().c_str());
        }
        added.push_back(one);
    }
    if (!added.empty()) Send(handle_, TB_ADDBUTTONSA, added.size(), reinterpret_cast<LPARAM>(added.data()));
}

void TToolBar::ShowHints()
{
    HWND tips = reinterpret_cast<HWND>(Send(handle_, TB_GETTOOLTIPS));
    if (!tips) return;
    for (int index = 0; index < ButtonCount(); ++index) {
        const TToolButton& button = buttons_[static_cast<size_t>(index)];
        if (button.Separator) continue;
        SetTip(handle_, tips, CommandId(index), HintOf(button));
    }
}

void TToolBar::ApplyLayout()
{
    const LONG_PTR style = ::GetWindowLongPtrA(handle_, GWL_STYLE);
    // TB_SETSTYLE replaces the whole style, so the present one is read first and only the list
    // flag changes; the other bits, such as WS_VISIBLE, survive.
    Send(handle_, TB_SETSTYLE, 0, textBeside_ ? style | TBSTYLE_LIST : style & ~static_cast<LONG_PTR>(TBSTYLE_LIST));
    Send(handle_, TB_SETEXTENDEDSTYLE, 0, textBeside_ ? TBSTYLE_EX_MIXEDBUTTONS : 0);
    for (int index = 0; index < ButtonCount(); ++index) {
        TBBUTTONINFOA info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_STYLE;
        info.fsStyle = StyleOf(buttons_[static_cast<size_t>(index)]);
        Send(handle_, TB_SETBUTTONINFOA, CommandId(index), reinterpret_cast<LPARAM>(&info));
    }
    // Zero rows hide the captions without taking them from the buttons, so they can be shown again
    // without adding the buttons anew.
    Send(handle_, TB_SETMAXTEXTROWS, showCaptions_ ? 1 : 0);
    Send(handle_, TB_AUTOSIZE);
    ::InvalidateRect(handle_, nullptr, TRUE);
}

void TToolBar::Follow(int actionId)
{
    // Goes through all buttons without stopping at the first match, since several may share one
    // action.
    for (int index = 0; index < ButtonCount(); ++index) {
        const TToolButton& button = buttons_[static_cast<size_t>(index)];
        if (button.Separator || button.ActionId != actionId) continue;
        std::string caption = CaptionOf(button);
        TBBUTTONINFOA info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_STATE | TBIF_TEXT;
        // A button waiting on the chevron stays hidden whatever its action does.
        const LRESULT shown = Send(handle_, TB_GETSTATE, CommandId(index));
        // The state is replaced as a whole, so the hidden bit has to be carried over. TB_GETSTATE
        // answers -1 for an unknown id, and as -1 has every bit set it would otherwise read as
        // hidden.
        info.fsState = static_cast<BYTE>(StateOf(button) | (shown != -1 ? shown & TBSTATE_HIDDEN : 0));
        info.pszText = caption.data();
        Send(handle_, TB_SETBUTTONINFOA, CommandId(index), reinterpret_cast<LPARAM>(&info));
    }
    // A hint can fall back to the action's hint or caption, so the tooltips are renewed along with
    // the texts.
    ShowHints();
    Send(handle_, TB_AUTOSIZE);
}

void TToolBar::SetImages(HIMAGELIST images)
{
    Send(handle_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    Send(handle_, TB_AUTOSIZE);
}

void TToolBar::SetButtonImage(int index, int imageIndex)
{
    if (index < 0 || index >= ButtonCount()) return;
    buttons_[static_cast<size_t>(index)].ImageIndex = imageIndex;
    Send(handle_, TB_CHANGEBITMAP, CommandId(index), MAKELPARAM(imageIndex, 0));
}

void TToolBar::SetShowCaptions(bool show)
{
    if (showCaptions_ == show) return;
    showCaptions_ = show;
    ApplyLayout();
}

void TToolBar::SetTextBesideImage(bool beside)
{
    if (textBeside_ == beside) return;
    textBeside_ = beside;
    ApplyLayout();
}

int TToolBar::Height() const
{
    SIZE size{};
    Send(handle_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size.cy;
}

void TToolBar::SetBounds(int left, int top, int width)
{
    // Buttons are hidden or shown for the new width before the window takes it.
    if (chevron_) FitButtons(width);
    ::SetWindowPos(handle_, nullptr, left, top, width, Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TToolBar::UseChevron()
{
    // A second call would add a second chevron with the same id.
    if (chevron_) return;
    chevron_ = true;
    TBBUTTON chevron{};
    chevron.idCommand = ChevronCommandId();
    chevron.iBitmap = I_IMAGENONE;
    // Starts hidden; FitButtons shows it when the buttons do not fit.
    chevron.fsState = TBSTATE_ENABLED | TBSTATE_HIDDEN;
    chevron.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    chevron.iString = reinterpret_cast<INT_PTR>(kChevronCaption);
    Send(handle_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&chevron));
    if (HWND tips = reinterpret_cast<HWND>(Send(handle_, TB_GETTOOLTIPS)))
        SetTip(handle_, tips, ChevronCommandId(), Translated("More buttons"));
}

// The right edge of a shown button in the tool bar's client area.
int TToolBar::RightEdge(WORD commandId) const
{
    RECT bounds{};
    Send(handle_, TB_GETRECT, commandId, reinterpret_cast<LPARAM>(&bounds));
    return bounds.right;
}

// Every button shown when all fit; otherwise the chevron at the end and, from the last one back, as
// many buttons hidden as its place needs, with the separators they leave at the end.
void TToolBar::FitButtons(int width)
{
    overflow_.clear();
    // Everything hidden by an earlier call is shown first, because TB_GETRECT gives no rectangle
    // for a hidden button.
    for (int index = 0; index < ButtonCount(); ++index) Send(handle_, TB_HIDEBUTTON, CommandId(index), FALSE);
    Send(handle_, TB_HIDEBUTTON, ChevronCommandId(), TRUE);
    // With the chevron hidden, the last button's right edge is the width they all need: an edge at
    // 190 fits a width of 200, and nothing is hidden.
    if (ButtonCount() == 0 || RightEdge(CommandId(ButtonCount() - 1)) <= width) return;
    Send(handle_, TB_HIDEBUTTON, ChevronCommandId(), FALSE);
    int last = ButtonCount() - 1;
    // Inserting at the front keeps overflow_ in tool bar order: of six buttons, hiding 5 and then
    // 4 gives {4, 5}. Afterwards `last` is the last button still shown, or -1 when none is.
    const auto hideLast = [&] {
        Send(handle_, TB_HIDEBUTTON, CommandId(last), TRUE);
        overflow_.insert(overflow_.begin(), last);
        --last;
    };
    while (last >= 0 && RightEdge(ChevronCommandId()) > width) hideLast();
    while (last >= 0 && buttons_[static_cast<size_t>(last)].Separator) hideLast();
}

// The hidden buttons as menu items, each running as its button does once the menu has closed.
void TToolBar::ShowChevronMenu()
{
    TPopupMenu menu;
    for (const int index : overflow_) {
        const TToolButton& button = buttons_[static_cast<size_t>(index)];
        if (button.Separator) {
            // A separator before the first item is dropped, so the menu does not open with a line
            // when the hidden buttons start with one.
            if (menu.Count() > 0) menu.Add({.Caption = "-"});
            continue;
        }
        // The item keeps the command id, not a reference to the button, so HandleCommand looks the
        // button up again when the item is clicked.
        const WORD command = CommandId(index);
        menu.Add({.Caption = CaptionOf(button),
                  .OnClick = [this, command] { HandleCommand(command); },
                  .Enabled = (StateOf(button) & TBSTATE_ENABLED) != 0});
    }
    RECT bounds{};
    Send(handle_, TB_GETRECT, ChevronCommandId(), reinterpret_cast<LPARAM>(&bounds));
    // The menu opens at the chevron's lower left corner, which has to be turned into screen
    // coordinates.
    POINT below{bounds.left, bounds.bottom};
    ::ClientToScreen(handle_, &below);
    menu.Popup(::GetParent(handle_), below);
}

void TToolBar::SetVisible(bool visible) { ::ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE); }

// Reads the tool bar's own style bit, so it stays true while only the parent is hidden;
// IsWindowVisible would say false then.
bool TToolBar::Visible() const { return (::GetWindowLongPtrA(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }

bool TToolBar::HandleCommand(WORD commandId)
{
    // With a first id of 100, id 103 gives index 3, while 99 gives -1 and is refused below.
    const int index = commandId - firstCommandId_;
    // Tested before the range check, since the chevron's index is one past the last button and
    // would be refused there.
    if (chevron_ && index == ButtonCount()) {
        ShowChevronMenu();
        return true;
    }
    if (index < 0 || index >= ButtonCount()) return false;
    const TToolButton& button = buttons_[static_cast<size_t>(index)];
    // An action goes before OnClick: a button that has both runs the action alone.
    if (button.ActionId >= 0) {
        actions_.Execute(button.ActionId);
        return true;
    }
    // A copy: the handler may change this tool bar.
    const std::function<void()> click = button.OnClick;
    // A button without a handler does nothing, but its command still counts as handled because the
    // id belongs to this tool bar.
    if (click) click();
    return true;
}

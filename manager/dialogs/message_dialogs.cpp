// The manager's message dialogs: buttons from the caption table, the default button, the measured button row,
// and the "Don't show this dialog again" box.
#include "manager/dialogs/message_dialogs.h"

#include <algorithm>
#include <vector>

#include "manager/dialogs/button_row.h"
#include "ui/application.h"

namespace {

// Builds message dialogs from a button set, prepares them, and can add a check box that suppresses
// later showings. This table fixes the order in which buttons are created, and a button missing
// from it would never appear. CreateMessageDialog makes the dialog, then PrepareMessageDialog sets
// the captions and has the row measured and arranged. MessageDlgDontShowAgain adds its box only
// after that, because arranging may widen the dialog; ShowReminderOnce puts stored state around
// the whole sequence.
constexpr TDialogButton kButtonOrder[] = {
    TDialogButton::Yes,   TDialogButton::No,      TDialogButton::Ok,       TDialogButton::Cancel,
    TDialogButton::Abort, TDialogButton::Retry,   TDialogButton::Ignore,   TDialogButton::All,
    TDialogButton::NoToAll, TDialogButton::YesToAll, TDialogButton::Help,
};

// The check box's place below the contents: inset from both sides, and the room left under it.
constexpr int kCheckBoxInset = 16;
constexpr int kCheckBoxBottomMargin = 8;
// Around one line of the check box's caption: room for its box on the system's themes.
constexpr int kCheckBoxPadding = 4;

std::vector<TMessageDialogButton> ButtonsOf(TDialogButtons buttons)
{
    std::vector<TMessageDialogButton> row;
    // Walking the table instead of the set gives the fixed order: a set made from {Cancel, Yes}
    // comes out as Yes, Cancel.
    for (TDialogButton button : kButtonOrder) {
        const int result = ModalResultOf(button);
        if (buttons.Has(button)) row.push_back({ButtonCaption(result), result});
    }
    return row;
}

// A control's bounds in its parent's client area.
RECT BoundsInParent(HWND control)
{
    RECT bounds{};
    ::GetWindowRect(control, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The width of `caption` on one line in the selected font, the access-key mark not counted (as the button draws it).
int CaptionWidth(HDC dc, const std::string& caption)
{
    RECT bounds{};
    ::DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    return bounds.right - bounds.left;
}

// Measures the text the button windows hold at this moment, so the final captions must be set
// before this is called. The dialog's font has to be selected first, or the widths would be those
// of the device context's own font.
std::vector<int> CaptionWidths(const TMessageDialog& dialog)
{
    TWindowDC dc(dialog.Handle());
    TSelectedObject selected(dc.Get(), dialog.Font());
    std::vector<int> widths;
    for (const TMessageDialog::TButtonControl& button : dialog.Buttons())
        widths.push_back(CaptionWidth(dc.Get(), WindowText(button.Handle)));
    return widths;
}

// The taller of a text line and the system's check mark, plus the padding: with a text height of
// 16 and a mark of 15 the result is 16 + 4 = 20.
int CheckBoxHeight(const TMessageDialog& dialog)
{
    TWindowDC dc(dialog.Handle());
    TSelectedObject selected(dc.Get(), dialog.Font());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.Get(), &metrics);
    return std::max<int>(metrics.tmHeight, ::GetSystemMetrics(SM_CYMENUCHECK)) + kCheckBoxPadding;
}

// Adds the unchecked box below the contents and grows the dialog to hold it.
HWND AddDontShowAgainBox(TMessageDialog& dialog)
{
    const SIZE client = dialog.ClientSize();
    const int height = CheckBoxHeight(dialog);
    // The box starts where the client area ended. With a client area of 300 by 100 and a height of
    // 20 it spans 16 to 284 across and 100 to 120 down, and the dialog then grows to a height of
    // 100 + 20 + 8 = 128.
    const RECT bounds{kCheckBoxInset, client.cy, client.cx - kCheckBoxInset, client.cy + height};
    HWND box = dialog.AddCheckBox(DialogCaptions().DontShowAgain, bounds);
    dialog.SetClientSize(client.cx, client.cy + height + kCheckBoxBottomMargin);
    return box;
}

} // namespace

std::unique_ptr<TMessageDialog> CreateMessageDialog(TApplication& application, const std::string& text,
                                                    TMessageKind kind, TDialogButtons buttons, HWND owner)
{
    return std::make_unique<TMessageDialog>(application, TMessageDialogParams{text, kind, ButtonsOf(buttons), owner});
}

void PrepareMessageDialog(TMessageDialog& dialog, const std::string& caption, const std::string& helpTopic,
                          int defaultResult)
{
    if (!caption.empty()) dialog.SetCaption(caption);
    dialog.SetHelpTopic(helpTopic);
    for (const TMessageDialog::TButtonControl& button : dialog.Buttons()) {
        // Each button is told yes or no, so a default chosen earlier is withdrawn. When no button
        // has `defaultResult`, all of them become ordinary.
        dialog.SetDefaultButton(button.Handle, button.ModalResult == defaultResult);
        ::SetWindowTextA(button.Handle, ButtonCaption(button.ModalResult).c_str());
    }
    // This comes last because the row is sized from the captions just written to the windows.
    ArrangeDialogButtons(dialog);
}

void ArrangeDialogButtons(TMessageDialog& dialog)
{
    const std::vector<TMessageDialog::TButtonControl>& buttons = dialog.Buttons();
    if (buttons.empty()) return;
    const RECT first = BoundsInParent(buttons.front().Handle);
    // The spacing the dialog already has between its first two buttons is kept for the new row; a
    // lone button has no spacing to read, so 0 is used. Both bounds are read before anything
    // moves.
    const int gap = buttons.size() > 1 ? BoundsInParent(buttons[1].Handle).left - first.right : 0;
    const SIZE client = dialog.ClientSize();
    const TButtonRow row = ArrangeButtonRow(CaptionWidths(dialog), first.right - first.left, gap, client.cx);
    if (row.WidenBy > 0) dialog.SetClientSize(client.cx + row.WidenBy, client.cy);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Only the left edge and the width change; the button's own top and height are read back
        // and passed on unchanged.
        const RECT bounds = BoundsInParent(buttons[i].Handle);
        ::SetWindowPos(buttons[i].Handle, nullptr, row.Lefts[i], bounds.top, row.Width, bounds.bottom - bounds.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int MessageDlgDontShowAgain(TApplication& application, const std::string& caption, const std::string& message,
                            TMessageKind kind, TDialogButtons buttons, int defaultResult,
                            const std::string& helpTopic, bool& dontShow)
{
    // The caller gets the same result as if the default button had been pressed, without a dialog
    // being created.
    if (dontShow) return defaultResult;
    const std::unique_ptr<TMessageDialog> dialog = CreateMessageDialog(application, message, kind, buttons);
    PrepareMessageDialog(*dialog, caption, helpTopic, defaultResult);
    // The box takes its width from the client area, so it has to follow PrepareMessageDialog,
    // which may have widened the dialog.
    HWND box = AddDontShowAgainBox(*dialog);
    const int result = dialog->ShowModal();
    // The box is asked while `dialog` still exists, since its window is a child of the dialog. The
    // state counts whichever button ended the dialog, Cancel included.
    dontShow = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return result;
}

void ShowReminderOnce(TApplication& application, const std::string& caption, const std::string& message,
                      const std::function<std::string()>& read, const std::function<void(const std::string&)>& write)
{
    // Only the exact text "1" suppresses the reminder; an empty or different value shows it.
    if (read() == "1") return;
    bool dontShow = false;
    MessageDlgDontShowAgain(application, caption, message, TMessageKind::Information, {TDialogButton::Ok}, mrOk, "",
                            dontShow);
    // Without a check mark nothing is written, so the stored value stays as it was and the
    // reminder returns next time.
    if (dontShow) write("1");
}

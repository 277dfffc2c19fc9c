// TfrmSnippetText: the memo filling the window above the two buttons, laid out again at every size.
#include "authoring/snippets/snippet_text_form.h"

#include "authoring/snippets/snippets_pane.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/form.h"
#include "ui/form_translation.h"

namespace {

using namespace SnippetTextFormIds;

// Builds a sizable modal window with a memo above two buttons. The controls are created at
// provisional places, and LayOut computes the real ones from the client area, at construction and
// on each WM_SIZE. Edit shows the window and reports which button ended it; the text is set and
// fetched separately.
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 320;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

} // namespace

TfrmSnippetText::TfrmSnippetText(TApplication& application, HWND owner)
    : TDialogForm(application, {kSnippetTextFormClass, "", owner}),
      owner_(owner),
      memo_(Handle(), Memo1, {0, 0, kClientWidth, kClientHeight}, TMemoLines::Whole),
      btnSave_(Handle(), btnSave, "Save", {0, 0, kButtonWidth, kButtonHeight}, Font(), true),
      btnCancel_(Handle(), btnCancel, "&Cancel", {0, 0, kButtonWidth, kButtonHeight}, Font())
{
    // A window the user may size, with the system menu alone among the title-bar buttons.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE));
    ApplyWindowStyles(Handle(), (style | WS_THICKFRAME) & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
                      static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    ::SendMessageA(memo_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    memo_.SetVisible(true);
    SetDefaultButton(btnSave);
    SetClientSize(kClientWidth, kClientHeight);
    // Called directly, so the first placement does not depend on a size message.
    LayOut();
    TranslateForm(*this);
}

TfrmSnippetText::~TfrmSnippetText() = default;

bool TfrmSnippetText::Edit(const std::string& name)
{
    SetCaption(name);
    // An ending by anything but Save counts as cancelled. The memo is not cleared here.
    return ShowPlacedModal(*this, owner_, owner_) == btnSave;
}

LRESULT TfrmSnippetText::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) LayOut();
    return TDialogForm::HandleMessage(message, wParam, lParam);
}

void TfrmSnippetText::OnCommand(int id, int)
{
    // The button's id becomes the modal result, which Edit compares with btnSave.
    if (id == btnSave || id == btnCancel) SetModalResult(id);
}

void TfrmSnippetText::OnModalShown() { memo_.Focus(); }

void TfrmSnippetText::LayOut()
{
    // Without a memo window there is nothing to place.
    if (!memo_.Handle()) return;
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // Places are counted from the bottom right corner. A client area of 480 by 320 puts the
    // buttons' top at 287, Cancel at 397 and Save at 314, leaving the memo 279 high.
    const int buttonsTop = client.bottom - kMargin - kButtonHeight;
    const int cancelLeft = client.right - kMargin - kButtonWidth;
    const int saveLeft = cancelLeft - kMargin - kButtonWidth;
    memo_.SetBounds({0, 0, client.right, buttonsTop - kMargin});
    ::MoveWindow(btnSave_.Handle(), saveLeft, buttonsTop, kButtonWidth, kButtonHeight, TRUE);
    ::MoveWindow(btnCancel_.Handle(), cancelLeft, buttonsTop, kButtonWidth, kButtonHeight, TRUE);
}

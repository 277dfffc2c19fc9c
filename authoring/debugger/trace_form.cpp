// TfrmTrace: a read-only number box with its up-down from 0 to 60 seconds, and the Go and Cancel buttons.
#include "authoring/debugger/trace_form.h"

#include <algorithm>

#include "manager/dialogs/place_dialog.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/form_translation.h"
#include "ui/label.h"
#include "ui/line_edit.h"
#include "ui/up_down.h"

namespace {

using namespace TraceFormIds;

// Asks for a number of seconds in a modal dialog and hands it back only when Go was pressed. The
// up-down control holds the value and its buddy box merely displays it, so the result is read from
// the up-down and not parsed from text. AskTraceInterval owns the form for the whole call, which
// lets it read the value after the modal loop has ended.
class TfrmTrace final : public TDialogForm {
public:
    TfrmTrace(TApplication& application, HWND owner)
        : TDialogForm(application, {kTraceFormClass, kTraceFormCaption, owner}),
          lblInterval_(Handle(), -1, kTraceIntervalLabel, DialogRect(8, 10, 86, 9), Font()),
          txtInterval_(Handle(), txtInterval, DialogRect(96, 8, 34, 13)),
          udInterval_(Handle(), udInterval, txtInterval_.Handle()),
          btnGo_(Handle(), btnGo, "&Go", DialogRect(18, 30, 50, 14), Font(), true),
          btnCancel_(Handle(), btnCancel, "&Cancel", DialogRect(76, 30, 50, 14), Font())
    {
        ::SendMessageA(txtInterval_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        // Only the arrows change the number: no typed text can leave the range.
        ::SendMessageA(txtInterval_.Handle(), EM_SETREADONLY, TRUE, 0);
        txtInterval_.SetVisible(true);
        // The range is set before the position, so that the start value is placed within the
        // limits that apply.
        udInterval_.SetRange(kTraceMinSeconds, kTraceMaxSeconds);
        udInterval_.SetPosition(kTraceStartSeconds);
        udInterval_.FollowBuddy();
        SetDefaultButton(btnGo);
        SetClientSize(DialogX(144), DialogY(52));
        TranslateForm(*this);
    }

    // The clamp keeps the result within 0 to 60 whatever position the control reports.
    int Seconds() const { return std::clamp(udInterval_.Position(), kTraceMinSeconds, kTraceMaxSeconds); }

protected:
    void OnCommand(int id, int) override
    {
        if (id == btnGo) SetModalResult(IDOK);
        if (id == btnCancel) SetModalResult(IDCANCEL);
    }

private:
    TLabel lblInterval_;
    TLineEdit txtInterval_;
    TUpDown udInterval_;
    TButton btnGo_;
    TButton btnCancel_;
};

} // namespace

std::optional<int> AskTraceInterval(TApplication& application, HWND editor)
{
    TfrmTrace dialog(application, editor);
    // Any result other than IDOK, the close box included, gives no interval; 0 seconds is a valid
    // answer and differs from none.
    if (ShowPlacedModal(dialog, editor, editor) != IDOK) return std::nullopt;
    return dialog.Seconds();
}

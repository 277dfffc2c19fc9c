// Tests of the manager's message dialogs in real windows: the button row, the default button, the "don't show again" box.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/dialogs/message_dialogs.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace {

// GetWindowRect answers in screen coordinates. Mapping the rectangle as two points into the
// parent's client area makes it comparable with the dialog's client size and with other buttons.
RECT ClientBounds(HWND control)
{
    RECT bounds{};
    ::GetWindowRect(control, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// DT_CALCRECT measures without drawing. The dialog's font has to be selected first, as a fresh
// device context would measure with another one. A "&" prefix takes no width, just as on the
// button.
int CaptionWidth(HWND dialog, HFONT font, const std::string& caption)
{
    TWindowDC dc(dialog);
    TSelectedObject selected(dc.Get(), font);
    RECT bounds{};
    ::DrawTextA(dc.Get(), caption.data(), static_cast<int>(caption.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    return bounds.right - bounds.left;
}

// Button types are numbers within the mask, not separate flags, so the whole type is compared.
// Testing the single bit would also accept an automatic check box, whose type is 3.
bool IsDefaultStyle(HWND button)
{
    return (::GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Finds the box by its caption among the dialog's direct children; null when the dialog has none.
HWND DontShowAgainBox(HWND dialog)
{
    return ::FindWindowExA(dialog, nullptr, "BUTTON", "Don't show this dialog again");
}

class MessageDialogsTest : public ::testing::Test {
protected:
    // Whatever modal dialog nobody answers is closed after a while, so that a fault cannot hang the run.
    void SetUp() override
    {
        closer.SetInterval(10000);
        closer.OnTimer = [this] {
            if (TForm* modal = application.ActiveModalForm()) modal->Close();
        };
    }

    // Null when no modal form is up. The observers call it while the dialog they answer is open.
    HWND ModalDialog() const { return application.ActiveModalForm() ? application.ActiveModalForm()->Handle() : nullptr; }

    // Declared before closer, so that the timer, whose handler uses the application, is destroyed
    // first.
    TApplication application{"Kolvex", "kolvex.exe"};
    TTimer closer;
};

// Wide enough for three buttons of the first case's captions, not of the second's.
constexpr const char* kLongText =
    "The file \"C:\\Users\\Example\\Documents\\Reports\\quarterly summary.txt\" exists already.";

// ExpectWidened tells whether the row of buttons needs more room than the dialog has before it is
// arranged.
struct RowCase {
    const char* Name;
    std::vector<std::string> Captions;
    bool ExpectWidened;
};

// The dialog is built but never run: its buttons are measured, ArrangeDialogButtons is called on
// it, and the same windows are measured again. The captions are longer than those the row was
// first laid out for, so the buttons must grow in both cases, the dialog only in the second.
TEST_F(MessageDialogsTest, LongCaptionsGiveEqualWiderButtonsCentredAndWidenADialogTooNarrow)
{
    const RowCase cases[] = {
        {"translated captions that fit", {"&Ja", "Alle &ueberschreiben", "Abbrechen"}, false},
        {"captions too long for the dialog",
         {"Ja, diese Datei und alle weiteren ersetzen", "Nein, keine der vorhandenen Dateien ersetzen",
          "Den ganzen Vorgang jetzt abbrechen"},
         true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMessageDialogParams params{kLongText, TMessageKind::Confirmation, {}, nullptr};
        // The results are simply 1, 2 and 3, as no button is pressed in this test.
        for (size_t i = 0; i < c.Captions.size(); ++i) params.Buttons.push_back({c.Captions[i], static_cast<int>(i) + 1});
        TMessageDialog dialog(application, params);
        const std::vector<TMessageDialog::TButtonControl>& buttons = dialog.Buttons();
        // Has to be read before the arranging, which moves these same windows. The old width, top
        // and gap are what the new row is held against.
        const RECT firstBefore = ClientBounds(buttons[0].Handle);
        const int gapBefore = ClientBounds(buttons[1].Handle).left - firstBefore.right;
        const int clientBefore = dialog.ClientSize().cx;

        ArrangeDialogButtons(dialog);

        std::vector<RECT> placed;
        for (const auto& button : buttons) placed.push_back(ClientBounds(button.Handle));
        const int width = placed[0].right - placed[0].left;
        int widestCaption = 0;
        for (const std::string& caption : c.Captions)
            widestCaption = std::max(widestCaption, CaptionWidth(dialog.Handle(), dialog.Font(), caption));
        EXPECT_GT(width, firstBefore.right - firstBefore.left);
        // The widest caption decides the width of all buttons, with at least 16 pixels to spare
        // beyond its text.
        EXPECT_GE(width, widestCaption + 16);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].right - placed[i].left, width) << i;
            EXPECT_EQ(placed[i].top, firstBefore.top) << i;
            if (i > 0) {
                EXPECT_EQ(placed[i].left - placed[i - 1].right, gapBefore) << i;
            }
        }
        const int client = dialog.ClientSize().cx;
        // Compared with the expected flag, so a dialog that grows without need fails just as one
        // that stays too narrow.
        EXPECT_EQ(client > clientBefore, c.ExpectWidened);
        const int leftMargin = placed.front().left;
        const int rightMargin = client - placed.back().right;
        EXPECT_GE(leftMargin, 0);
        // An odd remainder cannot be split evenly: a row of 300 in a client width of 401 leaves
        // 101, so margins of 50 and 51 must pass.
        EXPECT_LE(std::abs(leftMargin - rightMargin), 1);
        if (c.ExpectWidened) {
            // A widened dialog is made just wide enough for the row, with 8 pixels at the left;
            // with the check above, the right margin is then 7 to 9.
            EXPECT_EQ(leftMargin, 8);
        }
    }
}

// An empty caption is replaced by one for the kind of message, which for a confirmation is
// "Confirm".
struct NoticeCase {
    std::string Caption;
    std::string ExpectedCaption;
};

TEST_F(MessageDialogsTest, TheObserverSeesEveryButtonInOrderAsShownAndItsAnswerEndsTheDialog)
{
    const NoticeCase cases[] = {{"Replace files", "Replace files"}, {"", "Confirm"}};
    // Listed in exactly the reverse of the order expected below, so that the order seen must come
    // from the dialog and not from the caller.
    const TDialogButtons everyButton{
        TDialogButton::Help, TDialogButton::YesToAll, TDialogButton::NoToAll, TDialogButton::All,
        TDialogButton::Ignore, TDialogButton::Retry, TDialogButton::Abort, TDialogButton::Cancel,
        TDialogButton::Ok, TDialogButton::No, TDialogButton::Yes,
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.ExpectedCaption);
        std::optional<TDialogNotice> seen;
        // The answer names a button by its caption as shown, without "&". It differs from the
        // default, mrYes, so the result mrNoToAll can only come from this answer.
        application.SetDialogObserver([&](const TDialogNotice& notice) -> std::optional<std::string> {
            seen = notice;
            return "No to All";
        });
        bool dontShow = false;
        EXPECT_EQ(MessageDlgDontShowAgain(application, c.Caption, "Replace 3 files?", TMessageKind::Confirmation,
                                          everyButton, mrYes, "replace.htm", dontShow),
                  mrNoToAll);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->Caption, c.ExpectedCaption);
        EXPECT_EQ(seen->Text, "Replace 3 files?");
        const std::vector<std::string> expected{"Yes", "No", "OK", "Cancel", "Abort", "Retry",
                                                "Ignore", "All", "No to All", "Yes to All", "Help"};
        EXPECT_EQ(seen->Buttons, expected);
    }
}

// One set of buttons with a default result, the key pressed while the dialog is open, and the
// result that key must give.
struct DefaultCase {
    const char* Name;
    TDialogButtons Buttons;
    int DefaultResult;
    std::string ExpectedDefault;  // empty: no default button
    WPARAM Key;
    int ExpectedResult;
};

TEST_F(MessageDialogsTest, TheDefaultResultsButtonIsTheDefaultHasTheFocusAndTheKeysPressTheirButtons)
{
    using B = TDialogButton;
    // Enter presses the default button. Escape gives Cancel where it is offered, No where it is
    // not, and OK when that is the only button, whatever the default is. The last case asks for a
    // default that is not among the buttons.
    const DefaultCase cases[] = {
        {"Enter presses No", {B::Yes, B::No, B::Cancel}, mrNo, "&No", VK_RETURN, mrNo},
        {"Enter presses Cancel", {B::Ok, B::Cancel}, mrCancel, "Cancel", VK_RETURN, mrCancel},
        {"Enter presses Retry", {B::Abort, B::Retry, B::Ignore}, mrRetry, "&Retry", VK_RETURN, mrRetry},
        {"Escape gives Cancel", {B::Yes, B::No, B::Cancel}, mrYes, "&Yes", VK_ESCAPE, mrCancel},
        {"Escape gives No without Cancel", {B::Yes, B::No}, mrYes, "&Yes", VK_ESCAPE, mrNo},
        {"a default not offered leaves none", {B::Ok}, mrYes, "", VK_ESCAPE, mrOk},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> defaults;
        std::string focused;
        std::string defId;
        application.SetDialogObserver([&](const TDialogNotice&) -> std::optional<std::string> {
            HWND dialog = ModalDialog();
            // Collects every child with the default style, not just the first, so that a second
            // default button would make the comparison below fail.
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (IsDefaultStyle(child)) defaults.push_back(WindowText(child));
            focused = WindowText(::GetFocus());
            // The dialog answers with DC_HASDEFID in the high word and the button's id in the low
            // one. Without a default, defId stays empty, which is also what the case expects.
            const LRESULT id = ::SendMessageA(dialog, DM_GETDEFID, 0, 0);
            if (HIWORD(id) == DC_HASDEFID) defId = WindowText(::GetDlgItem(dialog, LOWORD(id)));
            ::PostMessageA(::GetFocus(), WM_KEYDOWN, c.Key, 0);
            // No answer leaves the dialog open, so that the key ends it. The key is posted, not
            // sent, so that it passes through the dialog's message loop, where Enter and Escape
            // get their meaning, after this observer has returned.
            return std::nullopt;
        });
        bool dontShow = false;
        EXPECT_EQ(MessageDlgDontShowAgain(application, "", "Go on?", TMessageKind::Confirmation, c.Buttons,
                                          c.DefaultResult, "", dontShow),
                  c.ExpectedResult);
        EXPECT_EQ(defaults, c.ExpectedDefault.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.ExpectedDefault});
        EXPECT_EQ(defId, c.ExpectedDefault);
        // With no default button the case makes no claim about which control has the focus.
        if (!c.ExpectedDefault.empty()) {
            EXPECT_EQ(focused, c.ExpectedDefault);
        }
    }
}

// The observer would answer "Yes" while the default is mrNo, so getting mrNo shows that the
// observer was not asked. The counter and the search for the window confirm it, and the flag must
// stay set.
TEST_F(MessageDialogsTest, ASetFlagShowsNothingAndGivesTheDefaultResult)
{
    int shown = 0;
    application.SetDialogObserver([&](const TDialogNotice&) -> std::optional<std::string> {
        ++shown;
        return "Yes";
    });
    bool dontShow = true;
    EXPECT_EQ(MessageDlgDontShowAgain(application, "", "Delete?", TMessageKind::Warning,
                                      {TDialogButton::Yes, TDialogButton::No}, mrNo, "", dontShow),
              mrNo);
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(::FindWindowA("KolvexMessageDialog", nullptr), nullptr);
}

// The observer plays the user: it looks at the box as first shown, clicks it in one of the two
// runs, and then answers OK. The flag must come back matching the box in both runs.
TEST_F(MessageDialogsTest, TheFlagComesBackAsTheUserLeftTheBoxBelowTheContents)
{
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "checked" : "left unchecked");
        bool boxWasUnchecked = false;
        bool boxBelowButtons = false;
        application.SetDialogObserver([&](const TDialogNotice&) -> std::optional<std::string> {
            HWND dialog = ModalDialog();
            HWND box = DontShowAgainBox(dialog);
            // Without a box both findings stay false and the checks after the dialog fail, instead
            // of the code going on with a null handle.
            if (!box) return "OK";
            boxWasUnchecked = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
            RECT client{};
            ::GetClientRect(dialog, &client);
            const RECT boxBounds = ClientBounds(box);
            const RECT okBounds = ClientBounds(::FindWindowExA(dialog, nullptr, "BUTTON", "OK"));
            // The box must start at or below the bottom of the OK button, end inside the client
            // area, and span its width with 16 pixels free on each side.
            boxBelowButtons = boxBounds.top >= okBounds.bottom && boxBounds.bottom < client.bottom &&
                              boxBounds.left == 16 && boxBounds.right == client.right - 16;
            // Sent, not posted, so the box has changed before the answer closes the dialog.
            if (check) ::SendMessageA(box, BM_CLICK, 0, 0);
            return "OK";
        });
        bool dontShow = false;
        EXPECT_EQ(MessageDlgDontShowAgain(application, "Tip", "Macros run from the tray too.",
                                          TMessageKind::Information, {TDialogButton::Ok}, mrOk, "", dontShow),
                  mrOk);
        EXPECT_TRUE(boxWasUnchecked);
        EXPECT_TRUE(boxBelowButtons);
        EXPECT_EQ(dontShow, check);
    }
}

// Stored is what the reminder reads as its saved value; ExpectWritten lists all values it saves,
// in order, and is empty when it must save nothing.
struct ReminderCase {
    std::string Stored;
    bool CheckBox;
    bool ExpectShown;
    std::vector<std::string> ExpectWritten;
};

TEST_F(MessageDialogsTest, AReminderShowsUntilTheUserTurnsItOff)
{
    // Only "1" keeps the reminder away; an empty value and "0" both show it. Checking the box
    // writes "1" once, while leaving it unchecked writes nothing, not even "0". In the first case
    // the box setting has no effect, as no dialog comes up to be answered.
    const ReminderCase cases[] = {
        {"1", true, false, {}},
        {"", true, true, {"1"}},
        {"", false, true, {}},
        {"0", true, true, {"1"}},
    };
    for (const ReminderCase& c : cases) {
        SCOPED_TRACE("stored \"" + c.Stored + "\"" + (c.CheckBox ? ", box checked" : ""));
        std::optional<TDialogNotice> seen;
        application.SetDialogObserver([&](const TDialogNotice& notice) -> std::optional<std::string> {
            seen = notice;
            if (c.CheckBox) ::SendMessageA(DontShowAgainBox(ModalDialog()), BM_CLICK, 0, 0);
            return "OK";
        });
        std::vector<std::string> written;
        // The two callbacks take the place of a settings store: the first gives the case's saved
        // value, the second records each write.
        ShowReminderOnce(
            application, "Tip", "Hot keys work while the manager is hidden.", [&] { return c.Stored; },
            [&](const std::string& value) { written.push_back(value); });
        EXPECT_EQ(seen.has_value(), c.ExpectShown);
        // When nothing was shown there is no notice to look into; whether that is right has been
        // checked just above.
        if (seen) {
            EXPECT_EQ(seen->Caption, "Tip");
            EXPECT_EQ(seen->Buttons, std::vector<std::string>{"OK"});
        }
        EXPECT_EQ(written, c.ExpectWritten);
    }
}

} // namespace

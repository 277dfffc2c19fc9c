// Tests of TfrmRecordMacro on real windows: the checks of Start in turn with the dialog kept open, the choices handed back and RecordStop written, every way out, the paired boxes, the application to run first with its browse dialog, what a showing resets, the stop letter RecordStop selects, and a picture.
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include "manager/library/macro_table.h"
#include "manager/recorder/record_macro_form.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace RecordMacroFormIds;

// A macro named "Report" whose hot key is Ctrl+Alt+Q.
std::string ReportMacroLine()
{
    // The hot key field is made with StopKeyHotKeyCode, so this macro holds the very code that
    // choosing Q as the stop letter stands for. The check for an assigned hot key relies on that
    // match.
    return "Report:2:00:00:0:0:0:0:\"\":0::" + StopKeyHotKeyCode('Q') + ":nn:nn:0::00:00:1::H::I:Y:0::\r\n";
}

// The zero-based place of a capital letter in the stop letter box, which is also the number
// RecordStop stores: 'A' gives 0, 'K' 10, 'S' 18 and 'Z' 25.
int LetterIndex(char letter) { return letter - 'A'; }

class RecordMacroFormTest : public ManagerDialogTest {
protected:
    // The members are already built when this body runs, so the form receives the table while it
    // is still empty and has to find the macro in it later, when Start is clicked.
    RecordMacroFormTest() { table.LoadText(ReportMacroLine()); }

    // Shows the dialog, runs `drive` on it from the driver's thread, and returns what Execute gave.
    std::optional<TRecordOptions> Record(const std::function<void(const TDialogDriver&, const TDrivenWindow&)>& drive,
                                         bool minimizeAll = true)
    {
        return RecordWith(form, drive, minimizeAll);
    }

    // Execute blocks this thread while the dialog is open, so the script that drives it is set up
    // first and does its work from another thread. Each `drive` has to end by closing the dialog,
    // with Start, Cancel or another way out, or Execute would not return.
    std::optional<TRecordOptions> RecordWith(TfrmRecordMacro& dialog,
                                             const std::function<void(const TDialogDriver&, const TDrivenWindow&)>& drive,
                                             bool minimizeAll = true)
    {
        TDialogScript script([&](const TDialogDriver& driver) {
            drive(driver, driver.WaitForWindow(kRecordMacroFormClass, kRecordCaption));
        });
        std::optional<TRecordOptions> chosen = dialog.Execute(minimizeAll);
        // Join gives the driver's error text, empty when all its waits succeeded. It comes before
        // the return, so tests can read what their `drive` stored in captured variables.
        EXPECT_EQ(script.Join(), "");
        return chosen;
    }

    // The form is given the settings and the table, so both are declared before it: they are built
    // earlier and destroyed later than the form.
    TMemorySettingsStore settings;
    TMacroTable table;
    TfrmRecordMacro form{application, settings, table, Owner()};
};

// CB_SETCURSEL sends the parent no selection notice, so a letter chosen this way counts only
// because the form reads the box itself when Start is clicked.
void SelectLetter(const TDrivenWindow& dialog, char letter) { dialog.Send(cboHotKey, CB_SETCURSEL, LetterIndex(letter)); }

std::string SelectedLetter(const TDrivenWindow& dialog)
{
    const auto index = static_cast<int>(dialog.Send(cboHotKey, CB_GETCURSEL));
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; that becomes an empty
    // string, while index 10 becomes "K".
    return index < 0 ? "" : std::string(1, static_cast<char>('A' + index));
}

// The cast to int brings back the sign, since the sliders are also used with positions below zero,
// such as -15.
int TrackPosition(const TDrivenWindow& dialog, int id) { return static_cast<int>(dialog.Send(id, TBM_GETPOS)); }

// The TRUE asks the slider to redraw. Like the letter, a position set by message raises no scroll
// notice to the form.
void SetTrackPosition(const TDrivenWindow& dialog, int id, int position) { dialog.Send(id, TBM_SETPOS, TRUE, position); }

// Clicks a box and waits until the click has been handled (the box shows `expected`).
void ClickBox(const TDialogDriver& driver, const TDrivenWindow& dialog, int id, int expected)
{
    dialog.Click(id);
    driver.WaitUntil([&] { return dialog.CheckState(id) == expected; }, "box " + std::to_string(id) + " clicked");
}

TEST_F(RecordMacroFormTest, StartShowsEachFailedCheckAndKeepsTheDialogOpenWithTheFocusOnTheName)
{
    struct TStep {
        const char* Name;
        char Letter;
        const char* MessageStart;
    };
    // Each step breaks one rule and keeps the others. The second name has a colon, the character
    // that separates the fields of a macro's line. The third has a free name but Q, the letter
    // "Report" uses. The last has a free letter, and its name differs from "Report" only in case,
    // so names must be compared without regard to case.
    const TStep steps[] = {
        {"", 'S', "Please Enter A Macro Name."},
        {"Daily: report", 'S', "A macro name cannot contain any of the following characters:"},
        {"Daily", 'Q', "The HotKey you have selected is assigned to a macro, please re-select."},
        {"report", 'S', "A Macro With This Name Already Exists."},
    };
    // Answers the message boxes, which would otherwise stay open and hold up the dialog.
    TMessageAnswers answers(application);
    std::vector<bool> focusOnName;
    const std::optional<TRecordOptions> chosen = Record([&](const TDialogDriver& driver, const TDrivenWindow& dialog) {
        size_t shown = 0;
        for (const TStep& step : steps) {
            dialog.SetText(txtMacroName, step.Name);
            SelectLetter(dialog, step.Letter);
            dialog.Click("&Start");
            // The count is the total since the test began, so the steps wait for 1, 2, 3 and 4
            // messages in turn.
            answers.WaitForCount(++shown);
            driver.WaitForWindow(kRecordMacroFormClass, kRecordCaption);
            // While a message box is closing the dialog may have no focused control yet, so the
            // focus is judged only once there is one.
            driver.WaitUntil([&] { return dialog.FocusedControl() != nullptr; }, "a focused control");
            focusOnName.push_back(dialog.FocusedControl() == dialog.Control(txtMacroName));
        }
        // The last step left S selected, so a free name is all that is missing and this Start goes
        // through.
        dialog.SetText(txtMacroName, "Daily");
        dialog.Click("&Start");
    });
    const std::vector<std::string> texts = answers.Texts();
    // Settled before the loop, which uses the same index for the texts, the steps and the noted
    // focus.
    ASSERT_EQ(texts.size(), std::size(steps));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(steps[i].MessageStart);
        // Only the beginning is compared, because the message about forbidden characters goes on
        // to list them.
        EXPECT_TRUE(texts[i].starts_with(steps[i].MessageStart)) << texts[i];
        EXPECT_TRUE(focusOnName[i]);
    }
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->MacroName, "Daily");
    // The letter S as its index: 'S' - 'A' = 18.
    EXPECT_EQ(settings.ReadSetting("RecordStop"), "18");
}

TEST_F(RecordMacroFormTest, StartHandsBackTheChoicesAndWritesTheStopLetter)
{
    struct TChoiceCase {
        const char* Name;
        bool MinimizeAll;
        // May be empty, as in the first case, where the dialog is confirmed with nothing but a
        // name entered.
        std::function<void(const TDialogDriver&, const TDrivenWindow&)> Change;
        TRecordOptions Chosen;
        const char* RecordStop;
    };
    const TChoiceCase cases[] = {
        {"the defaults", true, nullptr,
         {.MacroName = "Weekly", .StopLetter = 'S', .Speed = 0, .MouseSensitivity = 10, .Refine = true,
          .RecordWindows = true, .MinimizeAll = true},
         "18"},
        {"everything changed", false,
         [](const TDialogDriver& driver, const TDrivenWindow& dialog) {
             SelectLetter(dialog, 'K');
             SetTrackPosition(dialog, tbSpeed, 75);
             // The slider runs the opposite way to the option: position -15 must come back as a
             // MouseSensitivity of 15, and position 0 as 0.
             SetTrackPosition(dialog, tbMouseSens, -15);
             // This one click accounts for two of the expected values: Refine comes back false,
             // and RecordWindows too, because ticking this box clears the one for window names.
             ClickBox(driver, dialog, chkLowLevel, BST_CHECKED);
             // Has to come before the text is set: the edit is disabled until this box is ticked.
             ClickBox(driver, dialog, chkRunApp, BST_CHECKED);
             dialog.SetText(txtApp, "notepad.exe report.txt");
         },
         {.MacroName = "Weekly", .StopLetter = 'K', .Speed = 75, .MouseSensitivity = 15, .Refine = false,
          .RecordWindows = false, .MinimizeAll = false, .AppToRun = "notepad.exe report.txt"},
         "10"},
        {"the fastest speed and the highest sensitivity", true,
         [](const TDialogDriver&, const TDrivenWindow& dialog) {
             SelectLetter(dialog, 'A');
             // The slider's fast end is negative, and the position comes back unchanged as the
             // Speed. Refine and RecordWindows are not named in this case, so TRecordOptions' own
             // defaults are what is expected.
             SetTrackPosition(dialog, tbSpeed, -100);
             SetTrackPosition(dialog, tbMouseSens, 0);
         },
         {.MacroName = "Weekly", .StopLetter = 'A', .Speed = -100, .MouseSensitivity = 0, .MinimizeAll = true}, "0"},
    };
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new store and a new dialog for each case, so that the letter one case confirms is not
        // the letter the next one starts with.
        TMemorySettingsStore store;
        TfrmRecordMacro dialog(application, store, table, Owner());
        // Neither BST_CHECKED nor BST_UNCHECKED, so the check below fails if the dialog was never
        // looked at.
        int minimizeShown = -1;
        const std::optional<TRecordOptions> chosen = RecordWith(
            dialog,
            [&](const TDialogDriver& driver, const TDrivenWindow& window) {
                minimizeShown = window.CheckState(chkMinimizeAll);
                window.SetText(txtMacroName, "Weekly");
                if (c.Change) c.Change(driver, window);
                window.Click("&Start");
            },
            c.MinimizeAll);
        // The argument of Execute decides how the box is first shown; it is noted before any
        // change is made.
        EXPECT_EQ(minimizeShown, c.MinimizeAll ? BST_CHECKED : BST_UNCHECKED);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->MacroName, c.Chosen.MacroName);
        EXPECT_EQ(chosen->StopLetter, c.Chosen.StopLetter);
        EXPECT_EQ(chosen->Speed, c.Chosen.Speed);
        EXPECT_EQ(chosen->MouseSensitivity, c.Chosen.MouseSensitivity);
        EXPECT_EQ(chosen->Refine, c.Chosen.Refine);
        EXPECT_EQ(chosen->RecordWindows, c.Chosen.RecordWindows);
        EXPECT_EQ(chosen->MinimizeAll, c.Chosen.MinimizeAll);
        EXPECT_EQ(chosen->AppToRun, c.Chosen.AppToRun);
        EXPECT_EQ(store.ReadSetting("RecordStop"), c.RecordStop);
    }
}

TEST_F(RecordMacroFormTest, CancelEscapeAndTheCloseBoxGiveNothingAndWriteNothing)
{
    struct TWayOut {
        const char* Name;
        std::function<void(const TDrivenWindow&)> Leave;
    };
    // Escape is posted, not sent, so that it passes through the message loop, where dialog keys
    // are dealt with; a sent message would go straight to the edit.
    const TWayOut ways[] = {
        {"Cancel", [](const TDrivenWindow& dialog) { dialog.Click("&Cancel"); }},
        {"Escape", [](const TDrivenWindow& dialog) { ::PostMessageA(dialog.Control(txtMacroName), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"the close box", [](const TDrivenWindow& dialog) { dialog.Close(); }},
    };
    // No message is expected on any way out; this is here to collect one if it does appear.
    TMessageAnswers answers(application);
    for (const TWayOut& way : ways) {
        SCOPED_TRACE(way.Name);
        const std::optional<TRecordOptions> chosen = Record([&](const TDialogDriver&, const TDrivenWindow& dialog) {
            // A valid name and a changed letter are entered first, so Start would have succeeded
            // and the empty result comes from the way out alone.
            dialog.SetText(txtMacroName, "Weekly");
            SelectLetter(dialog, 'K');
            way.Leave(dialog);
        });
        EXPECT_FALSE(chosen.has_value());
    }
    EXPECT_TRUE(answers.Texts().empty());
    // An empty string means RecordStop was never written; a confirmed K would have left "10".
    EXPECT_EQ(settings.ReadSetting("RecordStop"), "");
}

TEST_F(RecordMacroFormTest, RecordWindowsAndLowLevelConversionExcludeEachOther)
{
    struct TBoxes {
        int RecWin;
        int LowLevel;
    };
    std::vector<TBoxes> seen;
    Record([&](const TDialogDriver& driver, const TDrivenWindow& dialog) {
        // Both boxes are read at each step, so the list shows what a click did to the other box as
        // well as to its own.
        const auto note = [&] { seen.push_back({dialog.CheckState(chkRecWin), dialog.CheckState(chkLowLevel)}); };
        note();
        ClickBox(driver, dialog, chkLowLevel, BST_CHECKED);
        note();
        ClickBox(driver, dialog, chkRecWin, BST_CHECKED);
        note();
        // Clearing a box leaves the other as it is.
        ClickBox(driver, dialog, chkRecWin, BST_UNCHECKED);
        note();
        dialog.Click("&Cancel");
    });
    // From the opening state, low level on turns window names off, window names on turns low level
    // off, and clearing window names leaves both off. The pair may therefore be empty but not both
    // ticked.
    const std::vector<std::pair<int, int>> expected = {{BST_CHECKED, BST_UNCHECKED},
                                                       {BST_UNCHECKED, BST_CHECKED},
                                                       {BST_CHECKED, BST_UNCHECKED},
                                                       {BST_UNCHECKED, BST_UNCHECKED}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].RecWin, expected[i].first);
        EXPECT_EQ(seen[i].LowLevel, expected[i].second);
    }
}

TEST_F(RecordMacroFormTest, TheApplicationEditAndItsBrowseButtonFollowTheirBox)
{
    struct TAppRow {
        bool EditEnabled;
        bool BrowseEnabled;
        std::string Text;
    };
    std::vector<TAppRow> seen;
    Record([&](const TDialogDriver& driver, const TDrivenWindow& dialog) {
        const auto note = [&] { seen.push_back({dialog.Enabled(txtApp), dialog.Enabled(sp1), dialog.Text(txtApp)}); };
        note();
        ClickBox(driver, dialog, chkRunApp, BST_CHECKED);
        note();
        // Some text is put in first, so that the empty edit in the third row shows that clearing
        // the box wipes it.
        dialog.SetText(txtApp, "calc.exe");
        ClickBox(driver, dialog, chkRunApp, BST_UNCHECKED);
        note();
        dialog.Click("&Cancel");
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].EditEnabled);
    EXPECT_FALSE(seen[0].BrowseEnabled);
    EXPECT_TRUE(seen[1].EditEnabled);
    EXPECT_TRUE(seen[1].BrowseEnabled);
    EXPECT_FALSE(seen[2].EditEnabled);
    EXPECT_FALSE(seen[2].BrowseEnabled);
    EXPECT_EQ(seen[2].Text, "");
}

// The open dialog adds the extension to a name typed without one.
TEST_F(RecordMacroFormTest, BrowsingPutsTheChosenApplicationIntoTheEdit)
{
    const ScratchFolder scratch;
    // The file is real so that the open dialog can find it; its content plays no part, as it is
    // never run.
    const std::string tool = scratch.Write("tool.exe", "MZ");
    const std::optional<TRecordOptions> chosen = Record([&](const TDialogDriver& driver, const TDrivenWindow& dialog) {
        ClickBox(driver, dialog, chkRunApp, BST_CHECKED);
        dialog.Click(sp1);
        // "#32770" is the window class of standard Windows dialogs. The recording dialog is looked
        // up by a class name of its own.
        const TDrivenWindow open = driver.WaitForWindow("#32770");
        // The file name field is a combo box, cmb13, in newer open dialogs and a plain edit, edt1,
        // in older ones, so the one that exists is used.
        const int nameBox = ::GetDlgItem(open.Handle(), cmb13) ? cmb13 : edt1;
        open.SetText(nameBox, scratch.File("tool"));
        ::PostMessageA(open.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(open.Handle(), IDOK)));
        // The OK click was only posted, so the open dialog may still be at work; Start must wait
        // until the path has reached the edit.
        driver.WaitUntil([&] { return !dialog.Text(txtApp).empty(); }, "the application chosen");
        dialog.SetText(txtMacroName, "Weekly");
        dialog.Click("&Start");
    });
    ASSERT_TRUE(chosen.has_value());
    // "tool" was typed and the full path ending in "tool.exe" is expected, so the extension was
    // added on the way.
    EXPECT_EQ(chosen->AppToRun, tool);
}

// A dialog shown again keeps the boxes and the sensitivity the user set but starts with an empty name,
// real-time speed, the stop letter last confirmed and the low-level box cleared.
TEST_F(RecordMacroFormTest, EveryShowingStartsAfreshFromTheNameSpeedAndStopLetter)
{
    // The numbers start at values that none of the checks expect, so a showing that was never read
    // cannot pass.
    struct TShown {
        std::string Name;
        int Speed = -1;
        std::string Letter;
        int MouseSens = 1;
        int LowLevel = -1;
        int RunApp = -1;
    };
    const auto shownBy = [](const TDrivenWindow& dialog) {
        return TShown{dialog.Text(txtMacroName), TrackPosition(dialog, tbSpeed), SelectedLetter(dialog),
                      TrackPosition(dialog, tbMouseSens), dialog.CheckState(chkLowLevel), dialog.CheckState(chkRunApp)};
    };
    TShown first;
    Record([&](const TDialogDriver& driver, const TDrivenWindow& dialog) {
        first = shownBy(dialog);
        dialog.SetText(txtMacroName, "Weekly");
        SelectLetter(dialog, 'K');
        SetTrackPosition(dialog, tbSpeed, 50);
        SetTrackPosition(dialog, tbMouseSens, -4);
        ClickBox(driver, dialog, chkLowLevel, BST_CHECKED);
        ClickBox(driver, dialog, chkRunApp, BST_CHECKED);
        // Leaves by Start, not Cancel, because only a confirmed letter is written to RecordStop,
        // and the second showing is expected to open with K.
        dialog.Click("&Start");
    });
    TShown second;
    // The same form and settings as before, since the point is what one dialog object keeps
    // between two calls of Execute.
    Record([&](const TDialogDriver&, const TDrivenWindow& dialog) {
        second = shownBy(dialog);
        dialog.Click("&Cancel");
    });
    EXPECT_EQ(first.Name, "");
    EXPECT_EQ(first.Speed, 0);
    EXPECT_EQ(first.Letter, "S");
    EXPECT_EQ(first.MouseSens, kMouseTrackDefault);
    EXPECT_EQ(first.LowLevel, BST_UNCHECKED);
    EXPECT_EQ(second.Name, "");
    EXPECT_EQ(second.Speed, 0);
    EXPECT_EQ(second.Letter, "K");
    // The sensitivity and the tick for the application stay as the user left them, while the
    // low-level box, ticked in the first showing, is clear again.
    EXPECT_EQ(second.MouseSens, -4);
    EXPECT_EQ(second.LowLevel, BST_UNCHECKED);
    EXPECT_EQ(second.RunApp, BST_CHECKED);
}

TEST_F(RecordMacroFormTest, RecordStopSelectsTheStopLetter)
{
    struct TLetterCase {
        std::optional<std::string> Stored;
        const char* Letter;
    };
    // Index 25 is the last letter, Z, and 2 is C. With nothing stored the dialog falls back to S.
    const TLetterCase cases[] = {{"25", "Z"}, {std::nullopt, "S"}, {"2", "C"}};
    for (const TLetterCase& c : cases) {
        SCOPED_TRACE(c.Stored.value_or("missing"));
        TMemorySettingsStore store;
        // A missing setting is left out of the store altogether, not written as an empty text.
        if (c.Stored) store.WriteSetting("RecordStop", *c.Stored);
        TfrmRecordMacro dialog(application, store, table, Owner());
        std::string letter;
        RecordWith(dialog, [&](const TDialogDriver&, const TDrivenWindow& window) {
            letter = SelectedLetter(window);
            window.Click("&Cancel");
        });
        EXPECT_EQ(letter, c.Letter);
    }
}

// The captions in control order, the dialog centred on the main window, and a picture for anyone to look at.
TEST_F(RecordMacroFormTest, ShowsItsControlsCentredOnTheMainWindow)
{
    ::MoveWindow(Owner(), 300, 200, 700, 600, TRUE);
    // Everything is copied out while the dialog is open, because its windows can no longer be
    // asked once Execute has returned.
    std::vector<std::string> texts;
    RECT bounds{};
    std::vector<std::string> letters;
    const std::string picture = ScreensFolder() + "record-macro-dialog.png";
    bool saved = false;
    Record([&](const TDialogDriver&, const TDrivenWindow& dialog) {
        texts = dialog.ChildTexts();
        bounds = dialog.Bounds();
        for (int i = 0; i < static_cast<int>(dialog.Send(cboHotKey, CB_GETCOUNT)); ++i) {
            char item[4] = {};
            dialog.Send(cboHotKey, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            letters.emplace_back(item);
        }
        saved = SaveWindowPng(dialog.Handle(), picture);
        dialog.Click("&Cancel");
    });
    // The empty strings come from controls without text, such as the name edit and the sliders.
    // The "S" is the stop letter box showing its selection, so this list also depends on the
    // default letter.
    const std::vector<std::string> expected = {
        "Macro name :", "", "Press CTRL-ALT-", "S", "to stop recording.", "Playback Speed:", "", "Fast",
        "Real Time", "Slow", "Mouse Sensitivity:", "", "Min", "Max", "Record Window Names and Positions.",
        "Low Level Conversion (All Events)", "Minimize all Windows Before Recording.",
        "Run this Application first (Script will start it):", "", "...", "&Start", "&Cancel",
        "Press F1 For Help and Tips"};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(letters.size(), 26u);
    EXPECT_EQ(letters.front(), "A");
    EXPECT_EQ(letters.back(), "Z");
    // The main window was moved to 300, 200 with a size of 700 by 600, so its centre is at 650,
    // 500. One pixel of difference is allowed because halving an odd size rounds.
    EXPECT_NEAR((bounds.left + bounds.right) / 2, 300 + 700 / 2, 1);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, 200 + 600 / 2, 1);
    EXPECT_TRUE(saved) << picture;
}

} // namespace

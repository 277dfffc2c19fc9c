// Tests of script dialogs on real windows: the factory's name rules, each control kind set and read back, fonts, and the handlers, browse buttons and modal loop driven from a thread of the test kit.
#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include "desktop/host_form.h"
#include "desktop/script_dialog_controls_win32.h"
#include "interpreter/run_context.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/timer.h"

namespace {

using namespace std::chrono_literals;

// The program's host form and one run of it, as a script would have them while its dialogs are built.
class ScriptDialogsTest : public ::testing::Test {
protected:
    // The program is built first because the host form belongs to it, and the run context is built
    // from that form. Another order would leave `host` or `ctx` referring to something that does
    // not exist yet.
    void SetUp() override
    {
        program = std::make_unique<TKolvexProgram>("kolvex.exe -NOSYSTRAY");
        host = &program->HostForm();
        // As at a run's start: no stop stands.
        host->State().StopRequested = false;
        ctx = std::make_unique<TRunContext>(*host, arguments);
        // Factory() dereferences Dialogs() without a check of its own. A fatal failure in SetUp
        // makes the test framework skip the test body, so no test gets that far without a factory.
        ASSERT_NE(host->Dialogs(), nullptr);
    }
    // Takes down in the reverse order of SetUp: the context goes before the program that owns its
    // host form. Dialogs held by a test body are its locals, so they are already gone when this
    // runs.
    void TearDown() override
    {
        ctx.reset();
        program.reset();
    }

    TApplication& Application() { return program->Application(); }
    ScriptDialogFactory& Factory() { return *host->Dialogs(); }
    // Makes a dialog for the fixture's run. The caller owns it, and its name stays taken until it
    // is freed, so a loop may reuse one name as long as the dialog of the last round has been
    // destroyed.
    std::unique_ptr<ScriptDialog> NewDialog(const std::string& name = "Dlg")
    {
        std::unique_ptr<ScriptDialog> dialog = Factory().CreateScriptDialog(*ctx, name);
        EXPECT_NE(dialog, nullptr) << name;
        return dialog;
    }
    // A control of `kind`, named and activated at the bounds given.
    static ScriptDialogControl& Add(ScriptDialog& dialog, TDialogControlKind kind, const std::string& name,
                                    const TDialogBounds& bounds, ScriptDialogControl* parent = nullptr)
    {
        // With a null `parent` the control goes directly on the dialog; otherwise it sits on the
        // control given, such as a tab page, and the bounds count from there.
        ScriptDialogControl& control = dialog.AddControl(kind, parent);
        // An empty name leaves the control unnamed, which lets a loop add many controls to one
        // dialog without a clash of names.
        if (!name.empty()) {
            EXPECT_TRUE(control.SetName(name)) << name;
        }
        control.SetBounds(bounds);
        // Activation comes last, once the name and bounds are in place. Texts, items and fonts are
        // set by the callers afterwards, on the activated control.
        control.Activate();
        return control;
    }
    // Goes by the handle a script would see. Labels and images report 0 there, so for those two
    // kinds use ControlWindow().
    static HWND WindowOf(const ScriptDialogControl& control) { return reinterpret_cast<HWND>(control.Handle()); }
    static HWND WindowOf(const ScriptDialog& dialog) { return reinterpret_cast<HWND>(dialog.Handle()); }
    // The cast is unchecked: it relies on the controls coming from the Win32 factory, whose
    // controls derive from TDialogControlBase. The driver uses the id to address a control from
    // its own thread.
    static int IdOf(const ScriptDialogControl& control) { return static_cast<const TDialogControlBase&>(control).Id(); }
    // Reaches the real window behind a control, also for labels and images, whose Handle() is 0
    // although they have a window to measure, colour or capture.
    static HWND ControlWindow(const ScriptDialogControl& control)
    {
        return static_cast<const TDialogControlBase&>(control).Window();
    }
    // Entries read "dialog:control", as in "Browse:FileName". The list lives in the host form's
    // state and so starts afresh with the new program of each test.
    std::vector<std::string>& Events() { return host->State().DialogEvents; }

    TRunArguments arguments;
    std::unique_ptr<TKolvexProgram> program;
    // Not owned: it points into `program` and dangles once that is reset.
    TfrmDrellan* host = nullptr;
    std::unique_ptr<TRunContext> ctx;
};

// Foreground changes arrive through messages, so each one is awaited while the thread's messages
// are pumped instead of being read straight after the call.
TEST_F(ScriptDialogsTest, HostFormComesToTheFrontAndAWindowIsBroughtBackThroughTheFactory)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Front");
    dialog->ShowModeless();
    // The dialog has to be in front before the host form is asked forward, or the next check could
    // pass without any change having taken place.
    ASSERT_TRUE(PumpUntil(Application(), [&] { return ::GetForegroundWindow() == WindowOf(*dialog); }));
    Factory().BringHostFormToFront();
    EXPECT_TRUE(PumpUntil(Application(), [&] { return ::GetForegroundWindow() == host->Handle(); }));
    Factory().ForceForeground(dialog->Handle());
    EXPECT_TRUE(PumpUntil(Application(), [&] { return ::GetForegroundWindow() == WindowOf(*dialog); }));
    // The expected size is read from the screen's device context, in pixels, independently of the
    // factory.
    const TWindowDC screen;
    EXPECT_EQ(Factory().ScreenWidth(), ::GetDeviceCaps(screen.Get(), HORZRES));
    EXPECT_EQ(Factory().ScreenHeight(), ::GetDeviceCaps(screen.Get(), VERTRES));
}

struct NameCase {
    std::string Name;
    bool Accepted;
};

// `existing` stays alive throughout the loop, which is what makes "existing" and "EXISTING" taken.
// The two spellings show that names are compared without regard to letter case.
TEST_F(ScriptDialogsTest, FactoryTakesOnlyValidNamesThatNoHostComponentOrLiveDialogHas)
{
    const std::unique_ptr<ScriptDialog> existing = NewDialog("Existing");
    // A valid name starts with a letter or underscore and goes on with letters, digits or
    // underscores. "1Dlg", "My Dialog", "Dlg-1" and "Dlg.1" break that form. "tmrIdle",
    // "TRAYICON1", "shellfileop1" and "SK" are well formed but already belong to components of the
    // host form.
    const std::vector<NameCase> cases = {
        {"Dlg1", true},      {"_dialog", true},   {"a_1_b", true},       {"1Dlg", false},    {"", false},
        {"My Dialog", false}, {"Dlg-1", false},   {"Dlg.1", false},      {"tmrIdle", false}, {"TRAYICON1", false},
        {"shellfileop1", false}, {"SK", false},   {"existing", false},   {"EXISTING", false},
    };
    for (const NameCase& c : cases) {
        // The dialog is freed at the end of each round, so an accepted name does not stay taken
        // for the rounds after it.
        std::unique_ptr<ScriptDialog> dialog = Factory().CreateScriptDialog(*ctx, c.Name);
        EXPECT_EQ(dialog != nullptr, c.Accepted) << "'" << c.Name << "'";
    }
}

TEST_F(ScriptDialogsTest, NameOfAFreedDialogCanBeTakenAgain)
{
    // The temporary pointer is the sole owner, so the reset destroys the dialog at once. The
    // second creation uses another letter case, which would also be refused if the old name were
    // still held.
    NewDialog("Again").reset();
    EXPECT_NE(Factory().CreateScriptDialog(*ctx, "again"), nullptr);
}

// Checks the state of a dialog before a script has changed it, then that a new caption and new
// bounds can be read back.
TEST_F(ScriptDialogsTest, NewDialogIsAHiddenSizeableTFormAtTheOriginOwnedByTheHostForm)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("First");
    HWND window = WindowOf(*dialog);
    char className[32] = {};
    ::GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "TForm");
    // Being owned by the host form keeps the dialog above it and lets Windows destroy it together
    // with the form.
    EXPECT_EQ(::GetWindow(window, GW_OWNER), host->Handle());
    EXPECT_FALSE(dialog->Visible());
    // Until a caption is set, the dialog shows its name.
    EXPECT_EQ(dialog->Caption(), "First");
    const TDialogBounds bounds = dialog->Bounds();
    EXPECT_EQ(bounds.Left, 0);
    EXPECT_EQ(bounds.Top, 0);
    EXPECT_EQ(bounds.Width, 320);
    EXPECT_EQ(bounds.Height, 240);
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(window, GWL_STYLE));
    const DWORD border = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;
    // The mask leaves just the four border bits to compare, so other style bits may differ without
    // failing the test.
    EXPECT_EQ(style & border, border);

    dialog->SetCaption("Shown caption");
    dialog->SetBounds({20, 30, 400, 300});
    EXPECT_EQ(dialog->Caption(), "Shown caption");
    // Reads the title from the window itself, so a caption kept in the object but not passed on
    // would be noticed.
    EXPECT_EQ(WindowText(window), "Shown caption");
    const TDialogBounds moved = dialog->Bounds();
    EXPECT_EQ(moved.Left, 20);
    EXPECT_EQ(moved.Top, 30);
    EXPECT_EQ(moved.Width, 400);
    EXPECT_EQ(moved.Height, 300);
}

// Pairs a dialog method with the one style bit it should clear; `Name` labels the case in a
// failure.
struct BorderCase {
    const char* Name;
    void (ScriptDialog::*Remove)();
    DWORD Gone;
};

// A fresh dialog is made for each case. On a shared one the bits taken away by earlier cases would
// be missing as well and the exact comparison below would fail.
TEST_F(ScriptDialogsTest, EachBorderChangeTakesOnlyItsOwnPartAway)
{
    const DWORD all = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;
    const std::vector<BorderCase> cases = {
        {"Min 0", &ScriptDialog::RemoveMinimizeButton, WS_MINIMIZEBOX},
        {"Max 0", &ScriptDialog::RemoveMaximizeButton, WS_MAXIMIZEBOX},
        {"Close 0", &ScriptDialog::RemoveSystemMenu, WS_SYSMENU},
        {"Resize 0", &ScriptDialog::SetFixedBorder, WS_THICKFRAME},
    };
    for (const BorderCase& c : cases) {
        const std::unique_ptr<ScriptDialog> dialog = NewDialog();
        ((*dialog).*c.Remove)();
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(WindowOf(*dialog), GWL_STYLE));
        // Compares the four bits as a group: after RemoveMinimizeButton, for example,
        // WS_MINIMIZEBOX must be gone while WS_THICKFRAME, WS_MAXIMIZEBOX and WS_SYSMENU must
        // still be there.
        EXPECT_EQ(style & all, all & ~c.Gone) << c.Name;
        EXPECT_TRUE(style & WS_CAPTION) << c.Name;
    }
}

// Follows the naming rules through one dialog, where the steps build on each other: what a control
// may be called depends on the controls and the menu bar present at that moment.
TEST_F(ScriptDialogsTest, ControlNamesAreValidAndUniqueInAnyLetterCaseAndTheMenuBarHasOne)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Names");
    ScriptDialogControl& edit = dialog->AddControl(TDialogControlKind::Edit, nullptr);
    ScriptDialogControl& memo = dialog->AddControl(TDialogControlKind::Memo, nullptr);
    EXPECT_FALSE(edit.SetName("1st"));
    // A refused name changes nothing, so the control is still unnamed.
    EXPECT_EQ(edit.Name(), "");
    EXPECT_TRUE(edit.SetName("Field"));
    EXPECT_TRUE(edit.SetName("FIELD")) << "a control may take its own name in another case";
    EXPECT_FALSE(memo.SetName("field"));
    EXPECT_EQ(memo.Name(), "");
    // The menu bar is named after its dialog, here "Names" plus "MainMenu". That name is free
    // until the first AddMenu creates the bar.
    EXPECT_TRUE(memo.SetName("NamesMainMenu")) << "no menu bar yet";
    // Renaming the memo releases "NamesMainMenu" before the menu bar needs it. Without this step
    // the refusal below could be blamed on the memo.
    EXPECT_TRUE(memo.SetName("Notes"));

    dialog->AddMenu("&File", {{"&Open", 1}});
    ScriptDialogControl& list = dialog->AddControl(TDialogControlKind::ListBox, nullptr);
    EXPECT_FALSE(list.SetName("namesmainmenu"));

    ScriptDialogControl& book = dialog->AddControl(TDialogControlKind::TabBook, nullptr);
    ScriptDialogControl& page = dialog->AddControl(TDialogControlKind::TabPage, &book);
    // A tab page refuses even a well-formed, unused name.
    EXPECT_FALSE(page.SetName("Page"));
    EXPECT_EQ(page.Name(), "");
    // The five are the edit, memo, list box, tab book and page. The menu does not count as a
    // control, and the order is that of adding, which puts the page at index 4.
    EXPECT_EQ(dialog->Controls().size(), 5u);
    EXPECT_EQ(dialog->Controls()[4], &page);
}

// `Index` is what gets set and `Expected` what is read back, with -1 for no selection.
struct ListIndexCase {
    TDialogControlKind Kind;
    int Index;
    int Expected;
};

TEST_F(ScriptDialogsTest, ListKindsHoldTheirItemsAndTakeAnIndexAsTheirKindDoes)
{
    const std::vector<std::string> items = {"one", "two", "three"};
    // With three items, an index past the end clears the selection of a list box or combo box, so
    // 3 and 7 read back as -1. A radio group takes its last item instead, so 9 becomes 2. For a
    // list box and a radio group alike, -1 means nothing is selected.
    const std::vector<ListIndexCase> cases = {
        {TDialogControlKind::ListBox, 1, 1},     {TDialogControlKind::ListBox, 3, -1},
        {TDialogControlKind::ListBox, -1, -1},   {TDialogControlKind::ComboBox, 2, 2},
        {TDialogControlKind::ComboBox, 7, -1},   {TDialogControlKind::RadioGroup, 0, 0},
        {TDialogControlKind::RadioGroup, 9, 2},  {TDialogControlKind::RadioGroup, -1, -1},
    };
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    for (const ListIndexCase& c : cases) {
        // Unnamed, because the controls of all cases gather on the same dialog and would otherwise
        // need a name each.
        ScriptDialogControl& control = Add(*dialog, c.Kind, "", {10, 10, 150, 100});
        control.SetItems(items);
        control.SetItemIndex(c.Index);
        EXPECT_EQ(control.Items(), items);
        EXPECT_EQ(control.ItemIndex(), c.Expected) << static_cast<int>(c.Kind) << " index " << c.Index;
    }
}

// Setting items again does not drop the selection. Index 2 of three items no longer exists when
// two are left, so it moves to the new last item, index 1. The caption is unaffected.
TEST_F(ScriptDialogsTest, RadioGroupKeepsItsSelectionClampedWhenItsItemsShrink)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& group = Add(*dialog, TDialogControlKind::RadioGroup, "Choice", {10, 10, 150, 100});
    group.SetText("Pick one");
    group.SetItems({"a", "b", "c"});
    group.SetItemIndex(2);
    group.SetItems({"a", "b"});
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(group.Text(), "Pick one");
}

// A list box takes its extended-selection style when its window is created, so switching it is
// more than flipping a flag. The test checks what a switch could lose: items, selection,
// visibility and width.
TEST_F(ScriptDialogsTest, MultiSelectListKeepsItsItemsBoundsAndSelectionAndGivesEverySelectedItem)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& list = Add(*dialog, TDialogControlKind::ListBox, "List", {10, 20, 150, 100});
    list.SetItems({"red", "green", "blue"});
    list.SetItemIndex(1);
    // The window handle is asked for again in each check below and not kept from before, since the
    // switch may give the list another window.
    list.SetMultiSelect(true);
    ASSERT_TRUE(list.MultiSelect());
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_NE(::GetWindowLongA(WindowOf(list), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(::GetWindowLongA(WindowOf(list), GWL_STYLE) & LBS_EXTENDEDSEL, 0);
    ::SendMessageA(WindowOf(list), LB_SETSEL, TRUE, 2);
    // Item 2 was added to the selection while item 1 was still selected, so both come back, in
    // list order.
    EXPECT_EQ(list.SelectedItems(), (std::vector<std::string>{"green", "blue"}));
    RECT bounds{};
    ::GetWindowRect(WindowOf(list), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 150);
}

// Sets values through the control interface and reads them back, in part from the windows
// themselves, to show that the object and its window agree.
TEST_F(ScriptDialogsTest, TextKindsCheckBoxProgressBarAndTabBookKeepWhatTheyAreSet)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& edit = Add(*dialog, TDialogControlKind::Edit, "Edit1", {10, 10, 100, 0});
    edit.SetText("typed");
    edit.SetPasswordChar('*');
    EXPECT_EQ(edit.Text(), "typed");
    EXPECT_EQ(::SendMessageA(WindowOf(edit), EM_GETPASSWORDCHAR, 0, 0), '*');

    ScriptDialogControl& memo = Add(*dialog, TDialogControlKind::Memo, "Memo1", {10, 40, 100, 60});
    memo.SetText("first\nsecond\r\nthird");
    // Windows edit controls break lines at "\r\n". The lone "\n" is completed to that pair, and
    // the pair already present is not doubled.
    EXPECT_EQ(memo.Text(), "first\r\nsecond\r\nthird");
    const LONG memoStyle = ::GetWindowLongA(WindowOf(memo), GWL_STYLE);
    EXPECT_NE(memoStyle & WS_VSCROLL, 0);
    EXPECT_NE(memoStyle & ES_MULTILINE, 0);
    // A multiline edit wraps words when it has neither horizontal scrolling style, so both bits
    // must be clear.
    EXPECT_EQ(memoStyle & (WS_HSCROLL | ES_AUTOHSCROLL), 0) << "the memo wraps its words";

    ScriptDialogControl& check = Add(*dialog, TDialogControlKind::CheckBox, "Check1", {10, 110, 100, 0});
    check.SetText("Agree");
    check.SetChecked(true);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(check.Text(), "Agree");

    ScriptDialogControl& progress = Add(*dialog, TDialogControlKind::ProgressBar, "Bar", {10, 140, 100, 16});
    // Positions are held within 0 to 100: 40 stays, 150 becomes 100 and -5 becomes 0.
    const std::vector<std::pair<int, int>> positions = {{40, 40}, {150, 100}, {-5, 0}};
    for (const auto& [set, expected] : positions) {
        progress.SetPosition(set);
        EXPECT_EQ(progress.Position(), expected) << set;
    }

    ScriptDialogControl& book = Add(*dialog, TDialogControlKind::TabBook, "Book", {120, 10, 180, 150});
    // Pages are added directly and not through Add(): they refuse names, and the test gives them
    // no bounds of their own.
    ScriptDialogControl& first = dialog->AddControl(TDialogControlKind::TabPage, &book);
    first.SetText("General");
    ScriptDialogControl& second = dialog->AddControl(TDialogControlKind::TabPage, &book);
    second.SetText("More");
    ScriptDialogControl& onSecond = Add(*dialog, TDialogControlKind::Edit, "OnPage", {5, 5, 60, 0}, &second);
    book.SetPosition(1);
    EXPECT_EQ(book.Position(), 1);
    EXPECT_EQ(second.Text(), "More");
    // The control's window is a child of the page and not of the dialog, so it appears and
    // disappears with its page.
    EXPECT_EQ(::GetParent(WindowOf(onSecond)), WindowOf(second));
    // Tests the style bit because the dialog has not been shown. IsWindowVisible also asks about
    // the parent windows and would be false for both pages here.
    EXPECT_TRUE(::GetWindowLongA(WindowOf(second), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(WindowOf(first), GWL_STYLE) & WS_VISIBLE);
    // There are pages 0 and 1, so 5 is ignored and the book stays on page 1.
    book.SetPosition(5);
    EXPECT_EQ(book.Position(), 1) << "no such page";
}

// A label gets an origin but no size, since its window is fitted to the text. The caption changes
// after activation, so the window has to be resized while it exists.
TEST_F(ScriptDialogsTest, LabelSizeFollowsItsCaptionAndLabelsAndImagesGiveNoHandle)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& label = dialog->AddControl(TDialogControlKind::Label, nullptr);
    label.SetText("Short");
    label.SetOrigin(15, 25);
    label.Activate();
    RECT shortBounds{};
    ::GetWindowRect(ControlWindow(label), &shortBounds);
    label.SetText("A much longer caption than before");
    RECT longBounds{};
    ::GetWindowRect(ControlWindow(label), &longBounds);
    EXPECT_GT(longBounds.right - longBounds.left, shortBounds.right - shortBounds.left);
    EXPECT_GT(longBounds.bottom - longBounds.top, 0);
    // GetWindowRect answers in screen coordinates. Converting the corner to the dialog's client
    // area allows the comparison with the origin of 15, 25, which must not move as the label
    // grows.
    POINT origin{longBounds.left, longBounds.top};
    ::ScreenToClient(WindowOf(*dialog), &origin);
    EXPECT_EQ(origin.x, 15);
    EXPECT_EQ(origin.y, 25);
    // The window measured above does exist; the 0 is what a script is given for a label.
    EXPECT_EQ(label.Handle(), 0);
    EXPECT_EQ(dialog->AddControl(TDialogControlKind::Image, nullptr).Handle(), 0);
}

TEST_F(ScriptDialogsTest, ButtonShowsItsHintAsTooltipOnlyWhenThereIsOne)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& button = Add(*dialog, TDialogControlKind::Button, "zivButton1", {10, 10, 75, 25});
    button.SetText("&Go");
    EXPECT_EQ(button.Text(), "&Go");
    button.SetHint("Starts it");
    EXPECT_EQ(button.Hint(), "Starts it");
    // Tooltips are top-level windows, so the search starts from the desktop, and other programs
    // may have some too. The owner tells which belongs to this dialog, and a tool count above 0
    // shows that something is registered with it.
    HWND tooltip = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    bool found = false;
    for (; tooltip; tooltip = ::FindWindowExA(nullptr, tooltip, TOOLTIPS_CLASSA, nullptr))
        if (::SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0) > 0 && ::GetWindow(tooltip, GW_OWNER) == WindowOf(*dialog))
            found = true;
    EXPECT_TRUE(found);
    button.SetHint("");
    EXPECT_EQ(button.Hint(), "");
}

// The bytes of a 24-bit bitmap file of `width` by `height` pixels of one colour.
std::string BitmapFileBytes(int width, int height, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of four bytes. A width of 16 takes 48 bytes and needs
    // no padding; a width of 5 takes 15, and (15 + 3) & ~3 gives 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means the rows are stored bottom-up. With identical rows the order makes
    // no difference to the picture.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    // The letters "BM" read as a little-endian word, the signature of a bitmap file.
    file.bfType = 0x4D42;
    // The pixels follow straight after the two headers, 14 and 40 bytes long, so they start at 54.
    // A 16 by 16 picture has 48 * 16 = 768 bytes of pixels, and its file is 822 bytes long.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    // Starts zeroed at full stride, so padding bytes are already in place and the loop writes just
    // the pixels.
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
        // The format stores a pixel as blue, green, red, the reverse of the order in which RGB()
        // takes them.
        row[static_cast<size_t>(x * 3)] = static_cast<char>(GetBValue(colour));
        row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(colour));
        row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(colour));
    }
    for (int y = 0; y < height; ++y) bytes += row;
    return bytes;
}

// Bad data comes first, so the later successes also show that a failed picture does not spoil the
// control for a good one.
TEST_F(ScriptDialogsTest, ImagesAndButtonGlyphsTakeBitmapsAndBadDataLeavesThemEmpty)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& image = Add(*dialog, TDialogControlKind::Image, "Picture", {10, 10, 40, 40});
    ScriptDialogControl& button = Add(*dialog, TDialogControlKind::Button, "zivButton1", {60, 10, 90, 30});
    EXPECT_FALSE(image.SetPicture("not a picture"));
    // This text carries the right signature, so a check of the first two letters would not be
    // enough to refuse it.
    EXPECT_FALSE(button.SetPicture("BM but no bitmap"));
    EXPECT_TRUE(image.SetPicture(BitmapFileBytes(16, 16, RGB(255, 0, 0))));
    EXPECT_TRUE(button.SetPicture(BitmapFileBytes(16, 16, RGB(0, 128, 0))));
    EXPECT_FALSE(button.SetPicture("")) << "a glyph is a bitmap or nothing";

    // The image draws its picture from its top-left corner at the picture's own size.
    dialog->ShowModeless();
    ::UpdateWindow(WindowOf(*dialog));
    // Gives the windows time to paint before the capture.
    PumpFor(Application(), 200ms);
    // An image reports no handle, so its real window is captured.
    const std::optional<TCapturedImage> shot = CaptureWindow(ControlWindow(image));
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->PixelAt(2, 2), RGB(255, 0, 0));
    // The picture is 16 pixels square, which makes (15, 15) its last pixel. The point (30, 30)
    // lies outside it but inside the 40 by 40 control, and would be red if the picture were
    // stretched.
    EXPECT_EQ(shot->PixelAt(15, 15), RGB(255, 0, 0));
    EXPECT_NE(shot->PixelAt(30, 30), RGB(255, 0, 0)) << "no stretching to the image's bounds";
}

LOGFONTA FontOf(HWND window)
{
    // A window that answers WM_GETFONT with null leaves this zeroed, so the face name is empty and
    // the comparisons of names fail.
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

TEST_F(ScriptDialogsTest, ControlsTakeTheFormFontUntilTheyGetAFontOfTheirOwn)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& own = Add(*dialog, TDialogControlKind::Edit, "Own", {10, 10, 100, 0});
    ScriptDialogControl& shared = Add(*dialog, TDialogControlKind::Edit, "Shared", {10, 40, 100, 0});
    // Done before the dialog's font changes, so that the change has a font of the control's own to
    // leave alone. In the initializer, 1 asks for bold and 255 is red.
    own.SetFont({"Courier New", 12, 1, 255});
    dialog->SetFont("Arial", 14);
    EXPECT_STREQ(FontOf(WindowOf(own)).lfFaceName, "Courier New");
    EXPECT_EQ(FontOf(WindowOf(own)).lfWeight, FW_BOLD);
    EXPECT_STREQ(FontOf(WindowOf(shared)).lfFaceName, "Arial");
    EXPECT_EQ(FontOf(WindowOf(shared)).lfHeight, FontHeightForPoints(14, ScreenPixelsPerInch()));
    // Added after the change, this control shows that the form's font also reaches later controls
    // and not just those present at the time.
    ScriptDialogControl& later = Add(*dialog, TDialogControlKind::Memo, "Later", {10, 70, 100, 50});
    EXPECT_STREQ(FontOf(WindowOf(later)).lfFaceName, "Arial");
}

// The text colour a control's parent gives it to draw with (the answer to the colour message it sends).
COLORREF TextColourOf(HWND control, UINT colourMessage)
{
    // Serves as the drawing surface a control would hand to its parent. Its text colour is first
    // set to RGB(1, 2, 3), so a parent that sets no colour is told apart from one that answers
    // red.
    const TMemoryDC dc(::CreateCompatibleDC(nullptr));
    ::SetTextColor(dc.Get(), RGB(1, 2, 3));
    ::SendMessageA(::GetParent(control), colourMessage, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(control));
    // The parent answers by changing the device context, so the colour is read from there and not
    // from the message's result.
    return ::GetTextColor(dc.Get());
}

TEST_F(ScriptDialogsTest, FontColourIsTheColourEachKindDrawsItsTextIn)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    // Pairs each kind with the colour message its window class sends. A memo is an edit control
    // and sends the edit message, while a check box asks with the static one.
    const std::vector<std::pair<TDialogControlKind, UINT>> kinds = {
        {TDialogControlKind::Edit, WM_CTLCOLOREDIT},       {TDialogControlKind::Memo, WM_CTLCOLOREDIT},
        {TDialogControlKind::ListBox, WM_CTLCOLORLISTBOX}, {TDialogControlKind::CheckBox, WM_CTLCOLORSTATIC},
        {TDialogControlKind::Label, WM_CTLCOLORSTATIC},
    };
    for (const auto& [kind, message] : kinds) {
        ScriptDialogControl& control = Add(*dialog, kind, "", {10, 10, 80, 20});
        // Font colours are in COLORREF order, red in the lowest byte, so 255 is pure red.
        control.SetFont({"Arial", 9, 0, 255});
        EXPECT_EQ(TextColourOf(ControlWindow(control), message), RGB(255, 0, 0)) << static_cast<int>(kind);
    }
}

// The book starts at 50 by 50 and is told to fill the form before the form is resized, so matching
// sizes prove that it followed the change. Client rectangles start at 0, 0, which makes right and
// bottom the width and height.
TEST_F(ScriptDialogsTest, TabBookThatFillsTheFormFollowsItsClientArea)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& book = Add(*dialog, TDialogControlKind::TabBook, "Book", {10, 10, 50, 50});
    book.FillParent();
    dialog->SetBounds({0, 0, 500, 400});
    RECT client{}, bounds{};
    ::GetClientRect(WindowOf(*dialog), &client);
    ::GetClientRect(WindowOf(book), &bounds);
    EXPECT_EQ(bounds.right, client.right);
    EXPECT_EQ(bounds.bottom, client.bottom);
}

// `Style` is the number a script passes; the flags are the font expected after the change.
struct FontStyleCase {
    int32_t Style;
    bool Bold, Italic, Underline, StrikeOut;
};

TEST(ScriptDialogFonts, EachStyleNumberSetsItsStyleAloneAndOtherNumbersKeepTheStyle)
{
    // The starting font is italic and underlined, so a replaced style differs from a kept one.
    // Style 1 must give bold with both of these gone, whereas 0 and 5 must leave both in place
    // while name, size and colour still change.
    TControlFont current;
    current.Italic = true;
    current.Underline = true;
    const std::vector<FontStyleCase> cases = {
        {1, true, false, false, false}, {2, false, true, false, false}, {3, false, false, true, false},
        {4, false, false, false, true}, {0, false, true, true, false},  {5, false, true, true, false},
    };
    for (const FontStyleCase& c : cases) {
        const TControlFont font = ChangedFont(current, {"Arial", 11, c.Style, 0x0000FF});
        EXPECT_EQ(font.Name, "Arial");
        EXPECT_EQ(font.Size, 11);
        EXPECT_EQ(font.Colour, RGB(255, 0, 0)) << "255 is red";
        EXPECT_EQ(font.Bold, c.Bold) << c.Style;
        EXPECT_EQ(font.Italic, c.Italic) << c.Style;
        EXPECT_EQ(font.Underline, c.Underline) << c.Style;
        EXPECT_EQ(font.StrikeOut, c.StrikeOut) << c.Style;
    }
}

// Measures the longest text separately with the same font. The widest item stands in the middle of
// the list, so taking the first or the last one would give a wrong answer.
TEST(ScriptDialogFonts, MaxTextWidthIsTheWidestTextPlusTwoAndZeroForNone)
{
    const TFontHandle font = CreateControlFont({"Arial", 10});
    EXPECT_EQ(MaxTextWidth({}, font.Get()), 0);
    const TWindowDC screen;
    // Text is measured in the font selected into the device context, so the selection has to come
    // before the measurement. The 17 passed there is the length of "a much wider item".
    const TSelectedObject selected(screen.Get(), font.Get());
    SIZE wide{};
    ::GetTextExtentPoint32A(screen.Get(), "a much wider item", 17, &wide);
    EXPECT_EQ(MaxTextWidth({"i", "a much wider item", "mid item"}, font.Get()), wide.cx + 2);
}

// The font and items are set before FitScrollWidth, because the width depends on both. The
// expected value uses the font the window really has, taken from WM_GETFONT.
TEST_F(ScriptDialogsTest, ListScrollWidthFollowsItsWidestItemInItsFont)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog();
    ScriptDialogControl& list = Add(*dialog, TDialogControlKind::ListBox, "List", {10, 10, 60, 80});
    list.SetFont({"Arial", 16, 0, 0});
    const std::vector<std::string> items = {"short", "a rather long item that needs scrolling"};
    list.SetItems(items);
    list.FitScrollWidth();
    const HFONT listFont = reinterpret_cast<HFONT>(::SendMessageA(WindowOf(list), WM_GETFONT, 0, 0));
    EXPECT_EQ(::SendMessageA(WindowOf(list), LB_GETHORIZONTALEXTENT, 0, 0), MaxTextWidth(items, listFont));
}

// A dialog with one activated control of each kind that records events, a button of result 0 and
// tag 7, a clickable image of tag 9, and a menu item of tag 12.
struct EventFixture {
    // These pointers refer to controls that belong to the dialog, so the fixture must not be used
    // after the dialog is freed.
    ScriptDialogControl* Edit = nullptr;
    ScriptDialogControl* Memo = nullptr;
    ScriptDialogControl* Check = nullptr;
    ScriptDialogControl* List = nullptr;
    ScriptDialogControl* Combo = nullptr;
    ScriptDialogControl* Radio = nullptr;
    ScriptDialogControl* Button = nullptr;
    ScriptDialogControl* Image = nullptr;
    // Has a name but was not activated, for checking that setting its text records nothing.
    ScriptDialogControl* Unactivated = nullptr;
};

// Fills the dialog in the state the event test starts from. Texts and items go in after
// activation, so events recorded by the program's own settings would show up in the test's count.
EventFixture BuildEventDialog(ScriptDialog& dialog)
{
    EventFixture f;
    const auto add = [&](TDialogControlKind kind, const std::string& name, TDialogBounds bounds) {
        ScriptDialogControl& control = dialog.AddControl(kind, nullptr);
        control.SetName(name);
        control.SetBounds(bounds);
        control.Activate();
        return &control;
    };
    f.Edit = add(TDialogControlKind::Edit, "Edit1", {10, 10, 100, 0});
    f.Memo = add(TDialogControlKind::Memo, "Memo1", {10, 40, 100, 50});
    f.Check = add(TDialogControlKind::CheckBox, "Check1", {10, 100, 100, 0});
    f.Check->SetText("Tick");
    f.List = add(TDialogControlKind::ListBox, "List1", {120, 10, 100, 60});
    f.List->SetItems({"alpha", "beta"});
    f.Combo = add(TDialogControlKind::ComboBox, "Combo1", {120, 80, 100, 0});
    f.Combo->SetItems({"x", "y"});
    // Starts on the first item so that one press of the Down key has somewhere to go, to item 1.
    f.Combo->SetItemIndex(0);
    f.Radio = add(TDialogControlKind::RadioGroup, "Radio1", {230, 10, 100, 80});
    f.Radio->SetItems({"left", "right"});
    f.Button = add(TDialogControlKind::Button, "zivButton1", {10, 130, 75, 25});
    f.Button->SetText("Apply");
    f.Button->SetTag(7);
    f.Image = add(TDialogControlKind::Image, "Image1", {230, 100, 40, 40});
    f.Image->SetTag(9);
    f.Unactivated = &dialog.AddControl(TDialogControlKind::Edit, nullptr);
    f.Unactivated->SetName("Hidden");
    dialog.AddMenu("&Actions", {{"&Run", 12}});
    dialog.SetBounds({50, 50, 360, 240});
    return f;
}

// Reads the command id from the real menu: the first item of the first submenu. The test therefore
// needs no knowledge of how ids are given out; 12 is the item's tag and not assumed to be its id.
UINT FirstMenuItemId(HWND form) { return ::GetMenuItemID(::GetSubMenu(::GetMenu(form), 0), 0); }

// Keeps two outcomes apart: changes of content are added to the event list, while clicks on
// buttons, images and menu items put their tag into ActionText.
TEST_F(ScriptDialogsTest, UserChangesRecordEventsAndClicksSetTheActionTextWhileTheDialogIsModeless)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Events");
    const EventFixture f = BuildEventDialog(*dialog);
    // What the program sets records nothing: only the user's changes do.
    f.Edit->SetText("set by the script");
    // Ticked by the program, so the user's later click unticks it; that is why Checked() is
    // expected to be false at the end.
    f.Check->SetChecked(true);
    f.Unactivated->SetText("hidden");
    dialog->ActionText = "0";
    dialog->ShowModeless();
    ASSERT_TRUE(dialog->Visible());
    // Each step is the user's action from the driver, then the test's thread runs messages until it
    // shows (the driver's clicks are posted, so they arrive in their own time).
    const auto step = [&](const std::function<void(const TDrivenWindow&)>& action, const std::function<bool()>& shown,
                          const std::string& what) {
        // The action runs on the driver's thread while this one pumps. Messages sent across
        // threads wait until the receiving thread handles them, so joining before pumping could
        // leave both threads waiting.
        TDialogScript script([&](const TDialogDriver& driver) { action(driver.WaitForWindow("TForm", "Events")); });
        EXPECT_TRUE(PumpUntil(Application(), shown, 10s)) << what;
        // Join() returns what went wrong on the driver's thread, or an empty text.
        EXPECT_EQ(script.Join(), "") << what;
    };
    step(
        [&](const TDrivenWindow& window) {
            // One change per kind: text in the edit, a character in the memo, a click on the check
            // box, the Down key in the list and in the combo box, and a click on the second radio
            // button.
            window.SetText(IdOf(*f.Edit), "typed");
            window.Send(IdOf(*f.Memo), WM_CHAR, 'x', 1);
            window.Click("Tick");
            window.Send(IdOf(*f.List), WM_KEYDOWN, VK_DOWN, 0);
            window.Send(IdOf(*f.Combo), WM_KEYDOWN, VK_DOWN, 0);
            window.Click("right");
        },
        [&] { return Events().size() >= 6; }, "the changes");
    // Sorted in a copy, because the order in which the posted and sent messages arrive is not part
    // of what is tested. The comparison is exact, so a control that had recorded two events by now
    // would fail it.
    std::vector<std::string> events = Events();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"Events:Check1", "Events:Combo1", "Events:Edit1", "Events:List1",
                                                "Events:Memo1", "Events:Radio1"}));
    // The tag is set as the number 7 and arrives as the text "7". Each of the three steps expects
    // a different number, so a value left from the step before cannot satisfy it.
    step([&](const TDrivenWindow& window) { window.Click("Apply"); }, [&] { return dialog->ActionText == "7"; },
         "the button's tag");
    step([&](const TDrivenWindow& window) { window.ClickAt(IdOf(*f.Image)); },
         [&] { return dialog->ActionText == "9"; }, "the image's tag");
    step([&](const TDrivenWindow& window) {
        ::PostMessageA(window.Handle(), WM_COMMAND, FirstMenuItemId(window.Handle()), 0);
    }, [&] { return dialog->ActionText == "12"; }, "the menu item's tag");
    EXPECT_EQ(Events().size(), 6u) << "clicks of buttons, images and menus record no event";
    EXPECT_EQ(f.Edit->Text(), "typed");
    EXPECT_FALSE(f.Check->Checked());
    EXPECT_EQ(f.Radio->ItemIndex(), 1);
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    dialog->Close();
    EXPECT_FALSE(dialog->Visible());
}

// Feeds one key press or release into the system's input queue. It goes to whichever window has
// the keyboard focus, so the caller must bring its window to the front first.
void SendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

// Uses real key input, so the keys take the path through the message loop that a user's keys would
// take.
TEST_F(ScriptDialogsTest, CtrlAInAMemoSelectsTheWholeTextAndTypesNothing)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Keys");
    ScriptDialogControl& memo = Add(*dialog, TDialogControlKind::Memo, "Notes", {10, 10, 200, 80});
    memo.SetText("first line\nsecond line");
    dialog->ShowModeless();
    HWND window = WindowOf(memo);
    ::SetForegroundWindow(WindowOf(*dialog));
    ::SetFocus(window);
    ::SendMessageA(window, EM_SETSEL, 3, 3);
    // The caret was put at position 3 with nothing selected, so a selection of the whole text must
    // come from the keys. Without the focus they would go elsewhere, so the test stops here if it
    // is missing.
    ASSERT_TRUE(PumpUntil(Application(), [&] { return ::GetFocus() == window; }));
    // Ctrl is held down around the A, and both keys are released again so that none stays pressed
    // for later tests.
    SendKey(VK_CONTROL, false);
    SendKey('A', false);
    SendKey('A', true);
    SendKey(VK_CONTROL, true);
    DWORD start = 0, end = 0;
    const auto selection = [&] {
        ::SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The memo's text has "\r\n" between its lines, so the end must be 10 + 2 + 11 = 23.
        return start == 0 && end == memo.Text().size();
    };
    EXPECT_TRUE(PumpUntil(Application(), selection)) << start << ".." << end;
    // Leaves time for a character message that might follow the key press. A typed character would
    // replace the selected text and record an event, and the two checks below would catch it.
    PumpFor(Application(), 100ms);
    EXPECT_EQ(memo.Text(), "first line\r\nsecond line");
    EXPECT_TRUE(Events().empty());
}

// `ButtonResult` is the modal result given to the button, and `Expected` is what ShowModal must
// return.
struct ModalCase {
    std::string Name;
    int32_t ButtonResult;
    bool UseCloseBox;
    int32_t Expected;
};

// A nonzero button result ends the showing and is returned; the close box gives 2 whatever the
// button holds. A result of 0 makes the button an ordinary one, which leaves the dialog open.
TEST_F(ScriptDialogsTest, ModalShowingEndsWithTheButtonResultOrTwoForTheCloseBox)
{
    const std::vector<ModalCase> cases = {
        {"button", 6, false, 6},
        {"close box", 6, true, 2},
        {"button of result 0, then the close box", 0, false, 2},
    };
    for (const ModalCase& c : cases) {
        const std::unique_ptr<ScriptDialog> dialog = NewDialog("Modal");
        ScriptDialogControl& button = Add(*dialog, TDialogControlKind::Button, "zivButton1", {10, 10, 75, 25});
        button.SetText("Done");
        button.SetTag(4);
        button.SetModalResult(c.ButtonResult);
        // The script has to be started before ShowModal, which does not return until something
        // closes the dialog.
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow window = driver.WaitForWindow("TForm", "Modal");
            if (c.UseCloseBox) {
                window.Close();
                return;
            }
            window.Click("Done");
            if (c.ButtonResult != 0) return;
            // ActionText turning to "4" shows that the click has been handled. Checking visibility
            // earlier could find the dialog open merely because the click had not arrived yet.
            driver.WaitUntil([&] { return dialog->ActionText == "4"; }, "the button's tag");
            if (!window.Visible()) throw std::runtime_error("a button of result 0 closed the dialog");
            window.Close();
        });
        EXPECT_EQ(dialog->ShowModal(), c.Expected) << c.Name;
        EXPECT_EQ(script.Join(), "") << c.Name;
        EXPECT_FALSE(dialog->Visible()) << c.Name;
    }
}

// Types `path` into the visible file dialog of the test's thread and confirms it.
void AnswerFileDialog(const TDialogDriver& driver, const std::string& path)
{
    // "#32770" is the window class of the standard Windows dialogs, which the file dialog uses.
    const TDrivenWindow files = driver.WaitForWindow("#32770");
    // The file name field is a combo box in some styles of the file dialog and a plain edit in
    // others, so the second id is tried when the first is absent.
    HWND box = ::GetDlgItem(files.Handle(), cmb13);
    if (!box) box = ::GetDlgItem(files.Handle(), edt1);
    ::SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::PostMessageA(files.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(files.Handle(), IDOK)));
    // OK is posted, so the driver is not held up while it is handled. Waiting here makes sure the
    // dialog has gone before the caller goes on.
    driver.WaitUntilClosed(files);
}

// Callback for EnumThreadWindows: TRUE goes on to the next window and FALSE stops at the first
// match. `found` carries the address of the caller's HWND, which is left alone when nothing
// matches.
BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM found)
{
    // A longer class name is cut to fit, which does no harm since a cut name of 15 characters
    // cannot equal the six of "#32770".
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof(className));
    if (std::string(className) != "#32770" || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Confirms `path` in the test thread's file dialog when one is still open (it may have gone with its owner).
void AnswerFileDialogIfOpen(DWORD testThread, const std::string& path)
{
    // Starts as null, so an enumeration without a match is recognised below. Unlike
    // AnswerFileDialog, this neither waits for a dialog to appear nor for it to close.
    HWND files = nullptr;
    ::EnumThreadWindows(testThread, &TakeVisibleDialog, reinterpret_cast<LPARAM>(&files));
    if (!files) return;
    HWND box = ::GetDlgItem(files, cmb13);
    if (!box) box = ::GetDlgItem(files, edt1);
    ::SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::PostMessageA(files, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(files, IDOK)));
}

// GetTempPathA ends its answer with a backslash, so the name can be appended directly. An empty
// name gives the folder itself.
std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(sizeof(folder), folder);
    return std::string(folder) + name;
}

TEST_F(ScriptDialogsTest, BrowseButtonFillsItsEditFromTheFileDialogAndLeavesTheModalDialogOpen)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Browse");
    ScriptDialogControl& edit = Add(*dialog, TDialogControlKind::Edit, "FileName", {10, 10, 200, 0});
    ScriptDialogControl& browse = Add(*dialog, TDialogControlKind::Button, "zivButton1", {220, 10, 75, 25});
    browse.SetText("...");
    // If the browse button ended the showing like an ordinary button, ShowModal would return 77
    // instead of the 1 of the OK button.
    browse.SetModalResult(77);
    browse.WireBrowse(edit, TBrowseMode::Open, "Text files|*.txt", TempPath("") + ",start.txt");
    // Wiring stores its data in the controls: the button's tag holds the edit's handle, the edit's
    // hint holds the starting folder and file, and the edit's tag is an index into the factory's
    // list of filters. Setting any of these afterwards would break the link.
    EXPECT_EQ(browse.Tag(), edit.Handle());
    EXPECT_EQ(edit.Hint(), TempPath("") + ",start.txt");
    const auto& filters = static_cast<TWin32ScriptDialogFactory&>(Factory()).BrowseFilters();
    // Both bounds are asserted before the tag is used as an index.
    ASSERT_GE(edit.Tag(), 0);
    ASSERT_LT(edit.Tag(), static_cast<int32_t>(filters.size()));
    EXPECT_EQ(filters[static_cast<size_t>(edit.Tag())], "Text files|*.txt");
    ScriptDialogControl& ok = Add(*dialog, TDialogControlKind::Button, "zivButton2", {10, 50, 75, 25});
    ok.SetText("OK");
    ok.SetModalResult(1);

    const std::string chosen = TempPath("kolvex-browse-choice.txt");
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow("TForm", "Browse");
        window.Click("...");
        AnswerFileDialog(driver, chosen);
        // Waits for the path to reach the edit, since the file dialog closing and the edit being
        // filled are separate moments.
        driver.WaitUntil([&] { return window.Text(IdOf(edit)) == chosen; }, "the chosen file in the edit");
        if (!window.Visible()) throw std::runtime_error("browsing closed the dialog");
        window.Click("OK");
    }, 20s);
    EXPECT_EQ(dialog->ShowModal(), 1);
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(edit.Text(), chosen);
    // A file chosen through the dialog counts as a change by the user and records exactly one
    // event.
    EXPECT_EQ(Events(), std::vector<std::string>{"Browse:FileName"});
}

// A stop gives the same result as the close box, and it must also undo the disabling of the host
// form that a modal showing brings.
TEST_F(ScriptDialogsTest, StopOfTheRunEndsAModalShowing)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Stopped");
    TTimer stopper;
    stopper.SetInterval(20);
    stopper.OnTimer = [&] {
        // Ticks before the dialog is up are passed over, so the stop comes during the modal loop,
        // whose message handling is what delivers the tick.
        if (!dialog->Visible()) return;
        stopper.SetEnabled(false);
        host->StopMacro();
    };
    EXPECT_EQ(dialog->ShowModal(), 2);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(::IsWindowEnabled(host->Handle())) << "the other windows are enabled again";
}

// The timer destroys the dialog while its own ShowModal is still running further up the stack. The
// loop must notice this and return 2 without reading the members of the destroyed object.
TEST_F(ScriptDialogsTest, DialogFreedWhileItsModalLoopRunsEndsTheLoopUntouched)
{
    std::unique_ptr<ScriptDialog> dialog = NewDialog("Freed");
    // Keeps the address for the call, since the owning pointer is emptied during it. It must not
    // be dereferenced afterwards.
    ScriptDialog* shown = dialog.get();
    TTimer freer;
    freer.SetInterval(20);
    freer.OnTimer = [&] {
        if (!dialog || !dialog->Visible()) return;
        freer.SetEnabled(false);
        dialog.reset();
    };
    EXPECT_EQ(shown->ShowModal(), 2);
    EXPECT_EQ(dialog, nullptr);
}

// Here the dialog goes while the click of its browse button is still being handled, nested inside
// the file dialog's message loop. What follows that loop must not write to the edit, which no
// longer exists.
TEST_F(ScriptDialogsTest, DialogFreedWhileItsBrowseButtonsFileDialogIsOpenIsNotTouchedAfterIt)
{
    std::unique_ptr<ScriptDialog> dialog = NewDialog("FreedBrowse");
    ScriptDialogControl& edit = Add(*dialog, TDialogControlKind::Edit, "Target", {10, 10, 200, 0});
    ScriptDialogControl& browse = Add(*dialog, TDialogControlKind::Button, "zivButton1", {220, 10, 75, 25});
    browse.SetText("Browse");
    browse.WireBrowse(edit, TBrowseMode::Save, "All Files|*.*", "");
    // Both flags pass between the driver's thread and the test's thread, so they are atomic. The
    // first says the file dialog is open and the dialog may be freed; the second says that has
    // been done.
    std::atomic<bool> fileDialogUp{false};
    std::atomic<bool> freed{false};
    // Taken here because the driver runs on another thread, while the enumeration needs the thread
    // that owns the file dialog.
    const DWORD testThread = ::GetCurrentThreadId();
    TTimer freer;
    freer.SetInterval(20);
    freer.OnTimer = [&] {
        if (!fileDialogUp || !dialog) return;
        freer.SetEnabled(false);
        // Runs on the test's thread, which created the windows. Windows lets a window be destroyed
        // just by its own thread, so the driver asks through the flag instead.
        dialog.reset();
        freed = true;
    };
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow("TForm", "FreedBrowse");
        window.Click("Browse");
        driver.WaitForWindow("#32770");
        fileDialogUp = true;
        driver.WaitUntil([&] { return freed.load(); }, "the dialog freed");
        // The file dialog may have gone with its owner; confirm it when it is still there.
        AnswerFileDialogIfOpen(testThread, TempPath("kolvex-freed.txt"));
    }, 20s);
    ScriptDialog* shown = dialog.get();
    shown->ShowModeless();
    EXPECT_TRUE(PumpUntil(Application(), [&] { return freed.load(); }, 20s));
    // Lets the file dialog close and the interrupted click finish, so a late event would be
    // recorded before the check below.
    PumpFor(Application(), 300ms);
    EXPECT_EQ(script.Join(), "");
    EXPECT_TRUE(Events().empty());
}

// Builds a dialog with every control kind, shows it and saves its picture in the build's screens folder
// (KOLVEX_SCREENS_DIR, else the temporary folder) as script-dialog.png, for anyone to look at.
TEST_F(ScriptDialogsTest, FixtureWithEveryControlKindIsPhotographed)
{
    const std::unique_ptr<ScriptDialog> dialog = NewDialog("Fixture");
    dialog->SetCaption("Every control kind");
    dialog->SetBounds({40, 40, 560, 400});
    dialog->AddMenu("&File", {{"&Open", 1}, {"&Save", 2}});
    dialog->AddMenu("&Help", {{"&About", 3}});
    ScriptDialogControl& label = dialog->AddControl(TDialogControlKind::Label, nullptr);
    label.SetText("A label in the form's font");
    label.SetOrigin(10, 10);
    label.Activate();
    ScriptDialogControl& red = dialog->AddControl(TDialogControlKind::Label, nullptr);
    red.SetText("Transparent red bold");
    red.SetOrigin(10, 30);
    red.SetTransparent(true);
    // A style of 1 is bold and 255 is red, as the caption says.
    red.SetFont({"Arial", 10, 1, 255});
    red.Activate();
    Add(*dialog, TDialogControlKind::Edit, "Name", {10, 55, 160, 0}).SetText("An edit");
    ScriptDialogControl& secret = Add(*dialog, TDialogControlKind::Edit, "Secret", {10, 85, 160, 0});
    secret.SetText("password");
    secret.SetPasswordChar('*');
    Add(*dialog, TDialogControlKind::Memo, "Notes", {10, 115, 160, 70})
        .SetText("A memo with a long first line that wraps at the word ends\nand a second line");
    ScriptDialogControl& check = Add(*dialog, TDialogControlKind::CheckBox, "Agree", {10, 195, 160, 0});
    check.SetText("A check box");
    check.SetChecked(true);
    ScriptDialogControl& list = Add(*dialog, TDialogControlKind::ListBox, "Colours", {180, 10, 110, 80});
    list.SetItems({"red", "green", "blue", "a rather long item of the list"});
    list.SetItemIndex(1);
    // The last item is wider than the list, so this gives the list something to scroll to.
    list.FitScrollWidth();
    ScriptDialogControl& combo = Add(*dialog, TDialogControlKind::ComboBox, "Sizes", {180, 100, 110, 0});
    combo.SetItems({"small", "medium", "large"});
    combo.SetItemIndex(2);
    ScriptDialogControl& radio = Add(*dialog, TDialogControlKind::RadioGroup, "Side", {180, 135, 110, 80});
    radio.SetText("Radio group");
    radio.SetItems({"left", "right", "both"});
    radio.SetItemIndex(1);
    ScriptDialogControl& progress = Add(*dialog, TDialogControlKind::ProgressBar, "Done", {10, 225, 280, 16});
    progress.SetPosition(60);
    ScriptDialogControl& book = Add(*dialog, TDialogControlKind::TabBook, "Book", {300, 10, 230, 200});
    ScriptDialogControl& first = dialog->AddControl(TDialogControlKind::TabPage, &book);
    first.SetText("First page");
    ScriptDialogControl& onPage = dialog->AddControl(TDialogControlKind::Label, &first);
    onPage.SetText("A label on the first page");
    onPage.SetOrigin(8, 8);
    onPage.Activate();
    Add(*dialog, TDialogControlKind::Edit, "PageEdit", {8, 30, 150, 0}, &first).SetText("An edit on the page");
    dialog->AddControl(TDialogControlKind::TabPage, &book).SetText("Second");
    // Goes back to the first page, whose label and edit are then in view.
    book.SetPosition(0);
    ScriptDialogControl& image = Add(*dialog, TDialogControlKind::Image, "Picture", {300, 220, 64, 64});
    image.SetTag(5);
    // Smaller than the 64 by 64 control, so the picture should leave a margin at the right and the
    // bottom.
    image.SetPicture(BitmapFileBytes(48, 48, RGB(0, 160, 220)));
    ScriptDialogControl& ok = Add(*dialog, TDialogControlKind::Button, "zivButton1", {300, 300, 90, 28});
    ok.SetText("&OK");
    ok.SetModalResult(1);
    ok.SetDefault(true);
    ok.SetHint("Closes the dialog");
    ok.SetPicture(BitmapFileBytes(16, 16, RGB(0, 160, 0)));
    ScriptDialogControl& blue = Add(*dialog, TDialogControlKind::Button, "zivButton2", {400, 300, 130, 28});
    blue.SetText("Blue italic");
    // Colours have blue in the highest of the three bytes, so 0xFF0000 is blue; style 2 is italic.
    blue.SetFont({"Arial", 9, 2, 0xFF0000});
    dialog->ShowModeless();
    // The windows paint while messages are pumped, so the picture is taken after that.
    PumpFor(Application(), 300ms);

    const std::string path = ScreensFolder() + "script-dialog.png";
    EXPECT_TRUE(SaveWindowPng(WindowOf(*dialog), path)) << path;
    // Loading the file again shows that a readable image was written. Its looks are not compared
    // with anything.
    const std::optional<TCapturedImage> saved = LoadImageFile(path);
    ASSERT_TRUE(saved.has_value());
}

} // namespace

// The dialog designer's two windows under Wine: controls placed from the palette by clicks on the design form (on a tab book's page too), selection with Shift, a drag with the grid, the keys with their modifiers, the context menu, the properties, align, size and tab order dialogs opened from the windows, copy and paste, save and load through the clipboard, pictures and the menu bar as the dialog shows them, the questions and messages, and a damaged paste.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "authoring/designer/design_arrange.h"
#include "authoring/designer/design_controls.h"
#include "authoring/designer/designer_dialog_ids.h"
#include "authoring/designer/dialog_designer.h"
#include "authoring/designer/picture_data_lines.h"
#include "authoring/designer/tool_form_ids.h"
#include "interpreter/dialog_block.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/held_keys.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/popup_menu_keys.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/bitmap_maker.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/window.h"

namespace {

using namespace ToolFormIds;
using K = TDialogControlKind;

// Ends the last line with CR LF as well. Saved() results are compared with this text as whole
// strings, so a missing line end after EndDialog would fail those tests.
std::string Block(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A dialog with a button off the grid with a picture marker and a hint, an image, a tab book with a list
// box on its first page, and a menu bar of two menus.
const std::vector<std::string> kOrderBlock{
    "Dialog>Order",
    "   Caption=Order",
    "   Width=420",
    "   Height=300",
    "   Top=CENTER",
    "   Left=CENTER",
    "   Button=Go,10,10,75,25,1,GO_DATA,Press it",
    "   Image=LOGO_DATA,340,8,32,32,imLogo,0",
    "   TabBook=zivTabBook1,8,48,380,200,0",
    "      TabPage=General",
    "         ListBox=lbPick,8,8,100,80,red%CRLF%green,true",
    "      TabPage=More",
    "   EndTabBook",
    "   MainMenu=&File,&Open(1),E&xit(2)",
    "   MainMenu=&Help,&About(3)",
    "EndDialog>Order",
};

// Three edits one below the other, none on the grid.
const std::vector<std::string> kRowBlock{
    "Dialog>Row",     "   Caption=Row", "   Width=400", "   Height=300", "   Edit=edA,10,10,100,a",
    "   Edit=edB,50,60,80,b", "   Edit=edC,30,110,120,c", "EndDialog>Row",
};
// Points inside each edit of kRowBlock, and one on the empty form.
constexpr POINT kOnA{20, 15};
// edB has its corner at (50, 60), so this point is 10 pixels right of it and 5 below. Moving an
// edit in kRowBlock means moving its point too.
constexpr POINT kOnB{60, 65};
constexpr POINT kOnC{40, 115};
constexpr POINT kOnNothing{300, 200};

// The picture tests count pixels by exact equality with these values, so the colours have to reach
// the screen without blending or scaling.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// An 8 by 8 bitmap file of one colour.
std::string SquareBitmap(COLORREF colour)
{
    // A 24 bit bitmap stores a pixel as blue, green, red, the reverse of RGB(). kRed therefore
    // becomes the bytes 0, 0, 255.
    const char pixel[3] = {static_cast<char>(GetBValue(colour)), static_cast<char>(GetGValue(colour)),
                           static_cast<char>(GetRValue(colour))};
    std::string rows;
    // Eight pixels of three bytes make a row of 24 bytes, already a multiple of four, so the rows
    // need no padding. With a single colour the order of the rows does not matter either.
    for (int i = 0; i < 8 * 8; ++i) rows.append(pixel, 3);
    return bitmap_maker::BitmapFileBytes({8, 8, 24}, rows);
}

// The script copy the designer is opened with: Import Bitmap Data's lines of a red "logo.bmp" and a blue
// "go.bmp", and marker data that is no picture.
std::vector<std::string> ScriptWithPictures()
{
    // The script grows step by step, and each import is handed the text so far, so the call for
    // go.bmp already sees the lines of logo.bmp. The blocks refer to the two pictures as LOGO_DATA
    // and GO_DATA.
    std::string script = "Wait>1\r\n";
    script += ImportedBitmapText(script, "logo.bmp", SquareBitmap(kRed));
    script += ImportedBitmapText(script, "go.bmp", SquareBitmap(kBlue));
    script += "BROKEN_DATA:\r\n424D360000000000\r\n";
    return SplitItemsText(script);
}

// Drives one designer through window messages and reads the outcome from the design form's title,
// the clipboard and the texts of the messages shown. The helpers post to the windows and then pump
// on the test's own thread; what opens a menu or dialog is served meanwhile by a TDialogScript on
// a second thread.
class DialogDesignerWindows : public ::testing::Test {
protected:
    // Message answering is in place before a test does anything, with no answers prepared. The
    // body runs after the members are built, so application_ already exists here.
    DialogDesignerWindows() { Answer(); }

    // Starts a new record of messages with the given replies. The returned reference lives only
    // until the next call, and Saved() makes such a call, so a test has to read Texts() before it
    // saves.
    TMessageAnswers& Answer(std::vector<std::string> answers = {})
    {
        // The old object goes before the new one is built, so two of them never exist together.
        answers_.reset();
        return answers_.emplace(application_, std::move(answers));
    }

    HWND Tool() const { return designer_.ToolWindow(); }
    HWND Design() const { return designer_.DesignWindow(); }
    // The input helpers post their messages instead of sending them, so their effect shows only
    // once this has run.
    void Pump() { application_.ProcessMessages(); }

    // A failed ASSERT leaves this helper only, not the test that called it; the test goes on with
    // the old clipboard and is marked as failed.
    void PutClipboard(const std::string& text) { ASSERT_TRUE(script_clipboard::PutClipboardText(nullptr, text)); }
    // A clipboard that cannot be opened gives a readable marker text, which then appears in the
    // failing comparison. A clipboard without text gives an empty string.
    static std::string Clipboard()
    {
        if (!::OpenClipboard(nullptr)) return "(clipboard not open)";
        const std::string text = script_clipboard::OpenClipboardAnsiText().value_or(std::string());
        ::CloseClipboard();
        return text;
    }

    // Opens the designer over `clipboard`, which it loads without a word, with the script copy of
    // ScriptWithPictures.
    void Open(const std::string& clipboard)
    {
        PutClipboard(clipboard);
        // Tests with a table of cases call Open once per case on the same designer, so showing it
        // again has to start over from the clipboard and drop the design of the case before.
        designer_.Show(40, 40, ScriptWithPictures());
        Pump();
    }

    // Posts the notification a clicked button sends to its parent: the id in the low word,
    // BN_CLICKED in the high word and the button's handle beside it. The button itself gets no
    // click, so its enabled state does not stop the command and a check box does not turn.
    void Press(int id)
    {
        ::PostMessageA(Tool(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(Tool(), id)));
        Pump();
    }
    // Looks the kind up in the palette's own table, so the tests do not depend on where its button
    // stands. The third kind of the second page, for example, has the id kPaletteFirst +
    // kPalettePageStride + 3. A kind that is on no page fails the test.
    void PressPalette(K kind)
    {
        const auto& pages = PalettePages();
        for (size_t p = 0; p < pages.size(); ++p)
            for (size_t k = 0; k < pages[p].Kinds.size(); ++k)
                if (pages[p].Kinds[k] == kind) return Press(kPaletteFirst + static_cast<int>(p) * kPalettePageStride + 1 + static_cast<int>(k));
        FAIL() << "no palette button";
    }

    // The point is in client coordinates of the design form, and the message goes to that form
    // whichever control is drawn there. Finding the control under the point is thus part of what
    // is tested.
    void Mouse(UINT message, int x, int y, WPARAM keys = 0)
    {
        ::PostMessageA(Design(), message, keys, MAKELPARAM(x, y));
        Pump();
    }
    // As in real input, the button's flag is set while it goes down and gone when it comes up.
    // Shift travels as MK_SHIFT in `keys`, not as a held key.
    void Click(int x, int y, WPARAM keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, x, y, keys);
    }
    void Click(POINT at, WPARAM keys = 0) { Click(at.x, at.y, keys); }
    // Follows the order in which Windows reports a double click: down, up, double click, up. The
    // first pair is an ordinary click.
    void DoubleClick(POINT at)
    {
        Click(at);
        Mouse(WM_LBUTTONDBLCLK, at.x, at.y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, at.x, at.y);
    }
    // Moves in two steps, by way of the middle, so the drag has a position between start and end.
    // From (20, 20) to (35, 38) it passes (27, 29), as the halves are cut off.
    void Drag(POINT from, POINT to)
    {
        Mouse(WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to.x, to.y);
    }
    // A key pressed on the design form with Shift and Ctrl held or not.
    void PressKey(WPARAM key, bool shift = false, bool ctrl = false)
    {
        // WM_KEYDOWN says nothing about modifiers, so Shift and Ctrl have to be held as keys while
        // the message is handled.
        std::vector<BYTE> held;
        if (shift) held.push_back(VK_SHIFT);
        if (ctrl) held.push_back(VK_CONTROL);
        // Has to be a named object that lives to the end of the function: the key message is
        // handled inside Pump(), and the modifiers must still be held then.
        const THeldKeys keys(held);
        ::PostMessageA(Design(), WM_KEYDOWN, key, 0);
        Pump();
    }

    // Runs `act` while a driver thread waits for the window of `className` and runs `drive` on it.
    void WithDialog(const char* className, const std::function<void(const TDrivenWindow&)>& drive,
                    const std::function<void()>& act)
    {
        // The script starts before `act`, because a modal dialog keeps `act` from returning until
        // `drive` has closed it. Join() gives the driver's error text, empty when all went well.
        TDialogScript script([&](const TDialogDriver& driver) { drive(driver.WaitForWindow(className)); });
        act();
        EXPECT_EQ(script.Join(), "");
    }
    // The caption of the properties dialog that `act` opens, which is then cancelled.
    std::string PropertiesCaption(const std::function<void()>& act)
    {
        // Written on the driver thread and read here only after WithDialog has joined that thread.
        std::string caption;
        WithDialog(kPropsFormClass, [&](const TDrivenWindow& dialog) {
            caption = dialog.Caption();
            dialog.Click(PropsFormIds::Button2);
        }, act);
        return caption;
    }

    // Right-clicks the design form at `at` and types `keys` into the context menu it pops up; `then`
    // goes on with what the chosen item opened. Returns the menu's items as it showed them.
    std::string ContextMenu(POINT at, const std::vector<TMenuKey>& keys,
                            const std::function<void(const TDialogDriver&)>& then = {})
    {
        // Filled in by the driver thread; the Join() below makes it ready to return. The menu is
        // read before any key is typed, since a chosen item closes it.
        std::string offered;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow menu = driver.WaitForWindow(kPopupMenuClass);
            offered = MenuText(reinterpret_cast<HMENU>(menu.SendToWindow(MN_GETHMENU)));
            for (const TMenuKey& key : keys) ::Press(menu.Handle(), key);
            if (then) then(driver);
        });
        // Only the release of the right button is posted, and it does not return while the menu is
        // open. A test that needs a selection makes it with a click beforehand.
        Mouse(WM_RBUTTONUP, at.x, at.y);
        EXPECT_EQ(script.Join(), "");
        return offered;
    }

    // What the design form paints in `box` of its client area, drawn into a bitmap of our own.
    TCapturedImage DesignArea(const RECT& box)
    {
        TCapturedImage image;
        image.Width = box.right - box.left;
        image.Height = box.bottom - box.top;
        // Rows are rounded up to a multiple of four bytes: a box 75 pixels wide needs 225 bytes
        // and gets 228.
        image.Stride = (static_cast<size_t>(image.Width) * 3 + 3) & ~size_t{3};
        RECT client{};
        ::GetClientRect(Design(), &client);
        BITMAPINFO info{};
        // The negative height asks for a bitmap stored from the top down, so row y starts at y
        // times the stride. With a positive height the rows would come out upside down.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC screen = ::GetDC(nullptr);
        const TMemoryDC dc(::CreateCompatibleDC(screen));
        const TBitmapHandle bitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ::ReleaseDC(nullptr, screen);
        // The image returned here has its size set but holds no pixels.
        if (!dc || !bitmap || !bits) {
            ADD_FAILURE() << "no bitmap to paint into";
            return image;
        }
        // Declared after the device context and the bitmap, so it is destroyed before them. A
        // bitmap should not be deleted while it is still selected into a device context.
        const TSelectedObject selected(dc.Get(), bitmap.Get());
        ::SendMessageA(Design(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        ::GdiFlush();
        // GDI may hold drawing back in a batch, so the bits are read only after the flush. This is
        // the stride of the whole client area, not that of the box.
        const size_t stride = (static_cast<size_t>(client.right) * 3 + 3) & ~size_t{3};
        const auto* rows = static_cast<const uint8_t*>(bits);
        // Copies a full image stride from each row, so up to three bytes of padding come from the
        // pixels right of the box. The box therefore needs that much room inside the client row:
        // columns 16 to 91 take the bytes 48 up to 276.
        for (int y = box.top; y < box.bottom; ++y)
            image.Pixels.insert(image.Pixels.end(), rows + y * stride + box.left * 3,
                                rows + y * stride + box.left * 3 + image.Stride);
        return image;
    }

    // The block "Save to Clipboard" writes (its message answered).
    std::string Saved()
    {
        // The fresh record makes the saved message the only text in it. Saving also replaces the
        // clipboard, so a test that wants to see what a cut or copy left there reads it first.
        TMessageAnswers& answers = Answer();
        Press(sbtSave);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{
                                       "Dialog has been saved to Clipboard.\r\nYou can now paste the dialog into the editor."});
        return Clipboard();
    }

    // The title names the first selected control with its class and bounds, which makes it the
    // tests' quickest view of selection and position.
    std::string Caption() const { return WindowText(Design()); }

    // The order of these members matters: the designer and the answers refer to the application,
    // and the designer to the settings too, so those are built first and destroyed last.
    TApplication application_{"Kolvex"};
    TMemorySettingsStore settings_;
    std::optional<TMessageAnswers> answers_;
    TDialogDesigner designer_{TDialogDesignerContext{application_, settings_, [] { return HWND{}; }}};
};

TEST_F(DialogDesignerWindows, WindowsShowBesideEachOther)
{
    // Text without a dialog block opens an empty design, and the checks below describe that
    // starting state.
    Open("no dialog here");
    char name[64] = {};
    ::GetClassNameA(Tool(), name, sizeof name);
    EXPECT_STREQ(name, "TfrmToolForm");
    ::GetClassNameA(Design(), name, sizeof name);
    EXPECT_STREQ(name, "TfrmDesign");
    EXPECT_EQ(WindowText(Tool()), "Dialog Designer");
    EXPECT_EQ(Caption(), "[no selected components]");
    RECT tool{};
    RECT design{};
    ::GetWindowRect(Tool(), &tool);
    ::GetWindowRect(Design(), &design);
    EXPECT_EQ(design.left, tool.left);
    // The bottom of a window rectangle lies just past its last row, so equal values mean that the
    // windows touch without a gap or overlap.
    EXPECT_EQ(design.top, tool.bottom);
    EXPECT_EQ(design.bottom - design.top, 250);
    // Nothing selected: the tools that need a selection wait, their pictures greyed.
    for (const int id : {sbtCut, sbtCopy, sbtDelete, sbtAlign, sbtSize, sbtLock})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Tool(), id))) << id;
    ::UpdateWindow(Tool());
    // Checks only that the file was written; the picture is for people to look at.
    EXPECT_TRUE(SaveWindowPng(Tool(), ScreensFolder() + "dialog-designer-tools.png"));
}

TEST_F(DialogDesignerWindows, PaletteClicksPlaceNamedControls)
{
    Open("");
    PressPalette(K::Label);
    Click(16, 16);
    // rfind with position 0 looks at the start of the string alone, so this asks whether the
    // caption begins with the text. The tests use the same form throughout, because the caption
    // goes on after the part they care about.
    EXPECT_EQ(Caption().rfind("Name: zivLabel1; Class: TLabel; Left: 16; Top: 16;", 0), 0u) << Caption();
    PressPalette(K::Label);
    Click(61, 70);  // snapped to the nearest grid lines
    // The nearest multiples of 8: 61 is closer to 64 than to 56, and 70 closer to 72 than to 64.
    EXPECT_EQ(Caption().rfind("Name: zivLabel2; Class: TLabel; Left: 64; Top: 72;", 0), 0u) << Caption();
    PressPalette(K::Button);
    Click(120, 16);
    // Names are numbered for each kind separately: this is the third control but the first button.
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 120; Top: 16;", 0), 0u) << Caption();
    // The palette is back on the arrow: the next click selects.
    Click(18, 18);
    EXPECT_EQ(Caption().rfind("Name: zivLabel1;", 0), 0u) << Caption();
    const std::string block = Saved();
    EXPECT_NE(block.find("Label=zivLabel1,16,16"), std::string::npos) << block;
    EXPECT_NE(block.find("Label=zivLabel2,64,72"), std::string::npos) << block;
    EXPECT_NE(block.find("Button=zivButton1,120,16,"), std::string::npos) << block;
}

TEST_F(DialogDesignerWindows, AClickOnAPagePlacesTheControlOnIt)
{
    Open(Block(kOrderBlock));
    // The click has to miss the list box, which is 100 pixels wide and starts 8 pixels inside the
    // page, so it ends far to the left of the point used.
    PressPalette(K::CheckBox);
    // The book's first page starts some pixels inside the book at (8, 48); the list box takes its top-left.
    Click(8 + 200, 48 + 100);
    const std::string block = Saved();
    // In the block a page's controls follow its TabPage line, so a check box between the two page
    // lines stands on the first page.
    const size_t page = block.find("TabPage=General");
    const size_t box = block.find("CheckBox=zivCheckBox1,");
    const size_t next = block.find("TabPage=More");
    ASSERT_NE(box, std::string::npos) << block;
    EXPECT_LT(page, box);
    EXPECT_LT(box, next);
}

TEST_F(DialogDesignerWindows, DragMovesTheSelectionOntoTheGrid)
{
    Open(Block(kOrderBlock));
    Drag(POINT{20, 20}, POINT{35, 38});  // the button at (10, 10) goes to (25, 28): the grid lines 24 and 32
    // 25 goes back to 24, while 28 lies exactly between 24 and 32 and goes up.
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 24; Top: 32; Width: 75; Height: 25", 0), 0u)
        << Caption();
    // A Button line holds the button's text and not a component name. That is why the loaded
    // button is zivButton1 in the caption and Go in the block, and why the marker and the hint
    // must survive the move.
    EXPECT_NE(Saved().find("Button=Go,24,32,75,25,1,GO_DATA,Press it"), std::string::npos);
}

TEST_F(DialogDesignerWindows, LockedControlsStayWhereTheyAre)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    // The button works as a switch on the selected control: this press locks it, and the same
    // press further down frees it again.
    Press(sbtLock);
    Drag(POINT{20, 20}, POINT{60, 60});
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10;", 0), 0u) << Caption();
    Press(sbtLock);
    Drag(POINT{20, 20}, POINT{60, 60});
    // The drag by 40 pixels takes the corner from 10 to 50, and the nearest grid line is 48.
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 48; Top: 48;", 0), 0u) << Caption();
}

TEST_F(DialogDesignerWindows, PinKeepsTheDesignFormBelowTheToolWindow)
{
    const std::string placed = Block({"Dialog>Placed", "   Caption=Placed", "   Width=300", "   Height=200",
                                      "   Top=320", "   Left=360", "EndDialog>Placed"});
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned);
        // Has to be written before Open, since the position the designer takes on showing depends
        // on it.
        settings_.WriteSetting("PinDesigner", pinned ? "True" : "False");
        Open(placed);
        RECT tool{};
        RECT design{};
        ::GetWindowRect(Tool(), &tool);
        ::GetWindowRect(Design(), &design);
        // Unpinned, the form goes to the Left and Top of its block. Pinned, it ignores them and
        // stands under the tool window, but it keeps the width of the block either way.
        EXPECT_EQ(design.left, pinned ? tool.left : 360);
        EXPECT_EQ(design.top, pinned ? tool.bottom : 320);
        EXPECT_EQ(design.right - design.left, 300);
        // The check box writes the setting back as the user turns it.
        ::SendMessageA(::GetDlgItem(Tool(), chkPin), BM_SETCHECK, pinned ? BST_UNCHECKED : BST_CHECKED, 0);
        // Press posts only the command and does not turn the check box, so the new state was set
        // by hand just before.
        Press(chkPin);
        EXPECT_EQ(settings_.ReadSetting("PinDesigner"), pinned ? "False" : "True");
    }
}

// The start of the form text that copies or cuts the button of kOrderBlock.
constexpr const char* kCopiedButton = "object TBitBtn\r\n  Name = 'zivButton1'";

TEST_F(DialogDesignerWindows, KeysMoveAndDeleteTheSelection)
{
    // The button stands at (10, 10), 75 by 25, on the grid of 8: alone an arrow moves it by a pixel, with
    // Ctrl to the next grid line; with Shift it sizes it instead, with Ctrl and Shift its far edge to the
    // next grid line. The Insert and Delete keys act only with the modifiers that are theirs.
    const struct {
        WPARAM Key;
        bool Shift;
        bool Ctrl;
        const char* Caption;
        const char* Clipboard;  // the start of what the key left on the clipboard
    } cases[] = {
        {VK_RIGHT, false, false, "Name: zivButton1; Class: TBitBtn; Left: 11; Top: 10; Width: 75; Height: 25", ""},
        {VK_DOWN, false, false, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 11; Width: 75; Height: 25", ""},
        {VK_UP, false, false, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 9; Width: 75; Height: 25", ""},
        {VK_RIGHT, false, true, "Name: zivButton1; Class: TBitBtn; Left: 16; Top: 10; Width: 75; Height: 25", ""},
        {VK_LEFT, false, true, "Name: zivButton1; Class: TBitBtn; Left: 8; Top: 10; Width: 75; Height: 25", ""},
        {VK_RIGHT, true, false, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10; Width: 76; Height: 25", ""},
        {VK_UP, true, false, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10; Width: 75; Height: 24", ""},
        {VK_RIGHT, true, true, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10; Width: 78; Height: 25", ""},
        {VK_DOWN, true, true, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10; Width: 75; Height: 30", ""},
        {VK_INSERT, false, true, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10;", kCopiedButton},
        {VK_DELETE, false, true, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10;", ""},
        {VK_DELETE, true, false, "[no selected components]", kCopiedButton},
        // Last: the check after the loop looks at the design it leaves.
        {VK_DELETE, false, false, "[no selected components]", ""},
    };
    // In numbers: with Ctrl the left edge goes from 10 to 16 or back to 8. With Ctrl and Shift the
    // right edge goes from 85 to 88, which makes the width 78, and the bottom from 35 to 40, which
    // makes the height 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        SCOPED_TRACE(c.Shift ? (c.Ctrl ? "Ctrl+Shift" : "Shift") : (c.Ctrl ? "Ctrl" : "alone"));
        Open(Block(kOrderBlock));
        Click(20, 20);
        // Open left the whole block on the clipboard; emptying it makes sure that a button found
        // there afterwards was put there by the key.
        PutClipboard("");
        PressKey(c.Key, c.Shift, c.Ctrl);
        EXPECT_EQ(Caption().rfind(c.Caption, 0), 0u) << Caption();
        EXPECT_EQ(Clipboard().rfind(c.Clipboard, 0), 0u) << Clipboard();
    }
    EXPECT_EQ(Saved().find("Button=Go"), std::string::npos);
}

TEST_F(DialogDesignerWindows, ShiftClicksAddToAndTakeFromTheSelection)
{
    // What the clicks leave selected is what Delete then takes away; the first selected control is the
    // reference that the caption shows.
    const struct {
        const char* Name;
        // The clicks are made in this order, which also decides the reference: after edA, Shift
        // with edB and Shift with edA again, edB is the only one left and takes over the caption.
        std::vector<std::pair<POINT, bool>> Clicks;  // where, and whether with Shift
        const char* Caption;
        std::vector<std::string> Left;  // the edits that remain
    } cases[] = {
        {"a click selects one control", {{kOnA, false}, {kOnB, false}}, "Name: edB;", {"edA", "edC"}},
        {"Shift adds a control", {{kOnA, false}, {kOnB, true}}, "Name: edA;", {"edC"}},
        {"Shift on a selected control takes it away", {{kOnA, false}, {kOnB, true}, {kOnA, true}}, "Name: edB;",
         {"edA", "edC"}},
        {"Shift on the empty form keeps the selection", {{kOnA, false}, {kOnC, true}, {kOnNothing, true}}, "Name: edA;",
         {"edB"}},
        {"a click on the empty form clears it", {{kOnA, false}, {kOnNothing, false}}, "[no selected components]",
         {"edA", "edB", "edC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block(kRowBlock));
        for (const auto& [at, shift] : c.Clicks) Click(at, shift ? MK_SHIFT : 0);
        EXPECT_EQ(Caption().rfind(c.Caption, 0), 0u) << Caption();
        // With the selection cleared this button is disabled, but Press posts its command all the
        // same, so the command itself has to leave the design alone.
        Press(sbtDelete);
        const std::string block = Saved();
        for (const char* edit : {"edA", "edB", "edC"}) {
            const bool kept = std::find(c.Left.begin(), c.Left.end(), edit) != c.Left.end();
            // The comma after the name makes the whole name match. The comparison with `kept`
            // checks both directions: the remaining edits are there and the deleted ones are gone.
            EXPECT_EQ(block.find(std::string("Edit=") + edit + ",") != std::string::npos, kept) << edit << "\n" << block;
        }
    }
}

TEST_F(DialogDesignerWindows, CopyAndPasteLandFourPixelsFurther)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    Press(sbtCopy);
    Press(sbtPaste);
    // The copy gets the next free name, becomes the selection and is not snapped: 10 + 4 stays 14,
    // although the grid lines are at 8 and 16.
    EXPECT_EQ(Caption().rfind("Name: zivButton2; Class: TBitBtn; Left: 14; Top: 14; Width: 75; Height: 25", 0), 0u)
        << Caption();
}

TEST_F(DialogDesignerWindows, LoadedBlockSavesBackUnchanged)
{
    // Loaded twice: the second time over a design form of the first block's size.
    Open(Block(kOrderBlock));
    // Loading asks before it replaces a design even when that design has not been changed, so the
    // reply has to be ready.
    Answer({"Yes"});
    Press(sbtOpen);
    // Right after a load the title shows the dialog's own caption instead of the text about the
    // selection.
    EXPECT_EQ(Caption(), "Order");
    // Compares the whole text, so the CENTER positions, picture markers, nested pages and menu
    // lines all have to come back in their places.
    EXPECT_EQ(Saved(), Block(kOrderBlock));
}

TEST_F(DialogDesignerWindows, LoadAsksBeforeItOverwritesTheDesign)
{
    const struct {
        const char* Answer;
        bool Replaced;
    } cases[] = {{"No", false}, {"Yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        Open("");
        PressPalette(K::Label);
        Click(16, 16);
        PutClipboard(Block(kOrderBlock));
        TMessageAnswers& answers = Answer({c.Answer});
        Press(sbtOpen);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"This will overwrite the dialog. Continue?"});
        const std::string block = Saved();
        // Each check holds in both cases: after No the label is still there and the block is not
        // the loaded one, after Yes it is the reverse.
        EXPECT_EQ(block.find("zivLabel1") == std::string::npos, c.Replaced) << block;
        EXPECT_EQ(block == Block(kOrderBlock), c.Replaced) << block;
    }
}

TEST_F(DialogDesignerWindows, ClipboardWithoutTheBlockIsRefusedWithItsMessage)
{
    const struct {
        std::string Clipboard;
        // The full list of messages, so an empty one means that the text is passed over in
        // silence. In the last case the spaces before Dialog> do no harm: the name Order is still
        // read from that line and used in the message.
        std::vector<std::string> Messages;
    } cases[] = {
        {"just one line", {}},
        {Block({"Caption=x", "EndDialog>Order"}), {"No dialog data in clipboard"}},
        {Block({"  Dialog>Order", "   Caption=x", "EndDialog>Other"}), {"Clipboard does not end with EndDialog>Order"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Clipboard);
        Open(Block(kOrderBlock));
        PutClipboard(c.Clipboard);
        TMessageAnswers& answers = Answer();
        Press(sbtOpen);
        // The question about overwriting must not appear in the list, so the clipboard is checked
        // before the user is asked.
        EXPECT_EQ(answers.Texts(), c.Messages);
        EXPECT_EQ(Saved(), Block(kOrderBlock));
    }
}

TEST_F(DialogDesignerWindows, DamagedFormTextPastesNothing)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    // Broken in two ways: a property without a value and a string without its closing quote.
    PutClipboard("object zivButton1: TBitBtn\r\n  Left = \r\n  Caption = 'unfinished\r\n");
    TMessageAnswers& answers = Answer();
    Press(sbtPaste);
    // Exactly one message is expected, but its wording is left open.
    EXPECT_EQ(answers.Texts().size(), 1u);
    // The paste is all or nothing: the part of the text that could be read leaves no control
    // behind.
    EXPECT_EQ(Saved(), Block(kOrderBlock));
}

TEST_F(DialogDesignerWindows, ClosingAChangedDesignAsksToSave)
{
    Open(Block(kOrderBlock));
    Drag(POINT{20, 20}, POINT{60, 60});
    // Cancel has to keep the windows open and the design as it is.
    TMessageAnswers& answers = Answer({"Cancel"});
    ::PostMessageA(Tool(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Save changes to clipboard before closing?"});
    EXPECT_TRUE(designer_.Visible());
    // Saving makes the design count as unchanged, so the second close goes through without needing
    // a prepared reply.
    Saved();
    Answer();
    ::PostMessageA(Tool(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(designer_.Visible());
}

TEST_F(DialogDesignerWindows, PropertiesOpenForTheSelectionOrTheDialog)
{
    constexpr POINT kOnButton{20, 20};
    // An empty spot between the button, which ends at x = 85, and the image, which starts at 340,
    // and above the tab book at y = 48.
    constexpr POINT kOnForm{250, 20};
    const struct {
        const char* Name;
        std::function<void()> Act;
        const char* Caption;
    } cases[] = {
        {"double click on a control", [&] { DoubleClick(kOnButton); }, "TBitBtn Properties"},
        {"double click on the empty form", [&] { DoubleClick(kOnForm); }, "TDialog Properties"},
        {"F11 with a control selected", [&] { Click(kOnButton); PressKey(VK_F11); }, "TBitBtn Properties"},
        {"F11 with nothing selected", [&] { PressKey(VK_F11); }, "TDialog Properties"},
        {"the tool window's button with a control selected", [&] { Click(kOnButton); Press(sbtProps); },
         "TBitBtn Properties"},
        {"the tool window's button with nothing selected", [&] { Press(sbtProps); }, "TDialog Properties"},
        {"the context menu's item", [&] { Click(kOnButton); ContextMenu(kOnButton, {Key('o')}); }, "TBitBtn Properties"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block(kOrderBlock));
        // The action runs while a driver already waits for the properties dialog. In the context
        // menu case two drivers are at work: the inner one types into the menu, the outer one
        // cancels the dialog that the item opens.
        EXPECT_EQ(PropertiesCaption(c.Act), c.Caption);
    }
}

TEST_F(DialogDesignerWindows, ContextMenuOffersItsItemsForTheSelection)
{
    constexpr POINT kOnButton{20, 20};
    constexpr POINT kOnBookTabs{300, 52};  // the tab book's strip, above its page
    const auto items = [](const char* pages, const char* lock) {
        // In this notation the items are separated by semicolons, a separator line is an empty
        // item, and the shortcut follows a tab. A greyed item is marked (off) and a checked one
        // (on).
        return std::string("&Object Properties\tF11; ; ") + pages + "; ; Align to &Grid; Bring to &Front; Send to &Back; ; "
               "Cu&t\tShift+Del; &Copy\tCtrl+Ins; &Paste\tShift+Ins; &Delete\tDel; ; Select &All; " + lock;
    };
    constexpr const char* kPagesOff = "Add Page (off); Delete Page (off); Next Page (off); Previous Page (off)";
    constexpr const char* kPagesOn = "Add Page; Delete Page; Next Page; Previous Page";
    const struct {
        const char* Name;
        std::function<void()> Select;
        std::string Items;
    } cases[] = {
        {"a button", [&] { Click(kOnButton); }, items(kPagesOff, "&Lock")},
        {"a tab book", [&] { Click(kOnBookTabs); }, items(kPagesOn, "&Lock")},
        {"a locked button", [&] { Click(kOnButton); Press(sbtLock); }, items(kPagesOff, "&Lock (on)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block(kOrderBlock));
        c.Select();
        // The right click lands on the button in each case, even when the tab book is selected.
        // The items expected are still those of the tab book, so the right click does not change
        // the selection. Escape closes the menu without choosing.
        EXPECT_EQ(ContextMenu(kOnButton, {kEscape}), c.Items);
    }
}

TEST_F(DialogDesignerWindows, ContextMenuItemsDoTheirJobs)
{
    constexpr POINT kOnButton{20, 20};
    constexpr POINT kOnBookTabs{300, 52};
    constexpr POINT kOnPage{200, 150};
    constexpr POINT kOnImage{350, 20};
    const auto before = [](const std::string& block, const char* first, const char* second) {
        const size_t a = block.find(first);
        return a != std::string::npos && a < block.find(second);
    };
    const struct {
        const char* Name;
        POINT Select;
        // A letter picks the item with that mnemonic. The page items have none and are reached
        // with the arrow: the first Down marks Object Properties, the second Add Page and the
        // fourth Next Page, as separators are skipped.
        std::vector<TMenuKey> Keys;
        std::function<void()> Check;
    } cases[] = {
        {"Align to Grid", kOnButton, {Key('g')},
         [&] { EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 8; Top: 8;", 0), 0u) << Caption(); }},
        // The block keeps the order of the controls that take no focus, such as images.
        {"Bring to Front", kOnImage, {Key('f')}, [&] { EXPECT_TRUE(before(Saved(), "EndTabBook", "Image=LOGO_DATA")); }},
        {"Send to Back", kOnImage, {Key('b')}, [&] { EXPECT_TRUE(before(Saved(), "Image=LOGO_DATA", "Button=Go")); }},
        {"Cut", kOnButton, {Key('t')},
         [&] {
             // Read before Saved(), which puts the block on the clipboard in place of the cut
             // button.
             EXPECT_EQ(Clipboard().rfind(kCopiedButton, 0), 0u) << Clipboard();
             EXPECT_EQ(Saved().find("Button=Go"), std::string::npos);
         }},
        {"Copy", kOnButton, {Key('c')},
         [&] {
             EXPECT_EQ(Clipboard().rfind(kCopiedButton, 0), 0u) << Clipboard();
             EXPECT_NE(Saved().find("Button=Go"), std::string::npos);
         }},
        {"Paste", kOnButton, {Key('c')},
         [&] {
             // The keys of the table only made the copy; this second menu does the paste.
             ContextMenu(kOnButton, {Key('p')});
             EXPECT_EQ(Caption().rfind("Name: zivButton2; Class: TBitBtn; Left: 14; Top: 14;", 0), 0u) << Caption();
         }},
        {"Delete", kOnButton, {Key('d')}, [&] { EXPECT_EQ(Saved().find("Button=Go"), std::string::npos); }},
        {"Select All", kOnNothing, {Key('a')},
         [&] {
             // Deleting shows what was selected: the list box inside the page has to be gone along
             // with the controls on the form.
             Press(sbtDelete);
             const std::string block = Saved();
             for (const char* line : {"Button=", "Image=", "TabBook=", "ListBox="})
                 EXPECT_EQ(block.find(line), std::string::npos) << line;
         }},
        {"Lock", kOnButton, {Key('l')},
         [&] {
             Drag(POINT{20, 20}, POINT{60, 60});
             EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10;", 0), 0u) << Caption();
         }},
        {"Add Page", kOnBookTabs, {kDown, kDown, kEnter},
         [&] { EXPECT_TRUE(before(Saved(), "TabPage=More", "TabPage=Page3")); }},
        {"Next Page, then a control placed on the page shown", kOnBookTabs, {kDown, kDown, kDown, kDown, kEnter},
         [&] {
             // The item has no visible result in the block, so a new control shows which page is
             // in front: it has to land after the line of the second page.
             PressPalette(K::CheckBox);
             Click(kOnPage);
             EXPECT_TRUE(before(Saved(), "TabPage=More", "CheckBox=zivCheckBox1,"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block(kOrderBlock));
        Click(c.Select);
        ContextMenu(c.Select, c.Keys);
        c.Check();
    }
}

TEST_F(DialogDesignerWindows, AlignSizeAndTabOrderDialogsArrangeTheSelection)
{
    using namespace AlignFormIds;
    const auto alignLeftSides = [](int last) {
        return [last](const TDrivenWindow& dialog) {
            // The option buttons have consecutive ids in the order of the enum, so the rule's
            // value is the offset from the first one.
            dialog.Click(optHorizontalFirst + static_cast<int>(TAlignRule::Start));
            dialog.Click(last);
        };
    };
    const struct {
        const char* Name;
        int Button;
        const char* Dialog;
        std::function<void(const TDrivenWindow&)> Drive;
        // edC is never selected, so in the align and size cases its line has to stay as it was.
        std::vector<const char*> Lines;  // the edits' lines after it, in the block's order
    } cases[] = {
        {"left sides to the first selected", sbtAlign, kAlignFormClass, alignLeftSides(btnOK),
         {"Edit=edA,10,10,100,a", "Edit=edB,10,60,80,b", "Edit=edC,30,110,120,c"}},
        {"widths to a number of pixels", sbtSize, kSizeFormClass,
         [](const TDrivenWindow& dialog) {
             dialog.Click(SizeFormIds::optWidthFirst + static_cast<int>(TSizeRule::Exactly));
             dialog.SetText(SizeFormIds::txtWidth, "64");
             dialog.Click(SizeFormIds::btnOK);
         },
         {"Edit=edA,10,10,64,a", "Edit=edB,50,60,64,b", "Edit=edC,30,110,120,c"}},
        {"cancelled: nothing moves", sbtAlign, kAlignFormClass, alignLeftSides(btnCancel),
         {"Edit=edA,10,10,100,a", "Edit=edB,50,60,80,b", "Edit=edC,30,110,120,c"}},
        {"the first edit last in the tab order", sbtTabOrder, kTabOrderFormClass,
         [](const TDrivenWindow& dialog) {
             // Selects the first entry, edA. Two steps down take the order from A, B, C through B,
             // A, C to B, C, A.
             dialog.Send(TabOrderFormIds::lstControls, LB_SETCURSEL, 0);
             dialog.Click(TabOrderFormIds::btnDown);
             dialog.Click(TabOrderFormIds::btnDown);
             dialog.Click(TabOrderFormIds::btnOK);
         },
         {"Edit=edB,50,60,80,b", "Edit=edC,30,110,120,c", "Edit=edA,10,10,100,a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block(kRowBlock));
        Click(kOnA);
        // edA was clicked first and is the reference, so aligning moves edB from 50 to 10 and not
        // edA to 50.
        Click(kOnB, MK_SHIFT);
        WithDialog(c.Dialog, c.Drive, [&] { Press(c.Button); });
        const std::string block = Saved();
        size_t from = 0;
        for (const char* line : c.Lines) {
            // Each search starts where the line before was found, so the lines have to appear in
            // this order, not merely somewhere in the block.
            from = block.find(line, from);
            EXPECT_NE(from, std::string::npos) << line << "\n" << block;
        }
    }
}

TEST_F(DialogDesignerWindows, PicturesShowAsTheDialogShowsThem)
{
    // An image at (16, 16), 32 by 32, or a button there; the pictures are 8 by 8.
    const struct {
        const char* Name;
        std::string Line;
        COLORREF Colour;
        // 64 is the whole picture, 8 by 8, neither stretched nor cut off. A scaled picture would
        // give another count.
        int Pixels;  // of that colour inside the control's box
        bool PlainFrame;
    } cases[] = {
        {"an image from a marker of the script, at its own size", "Image=LOGO_DATA,16,16,32,32,imLogo,0", kRed, 64, false},
        {"a button's glyph from a marker", "Button=Go,16,16,75,25,1,GO_DATA,hint", kBlue, 64, false},
        {"marker data that is no picture", "Image=BROKEN_DATA,16,16,32,32,imLogo,0", kRed, 0, true},
        {"a picture named nowhere", "Image=NOWHERE_DATA,16,16,32,32,imLogo,0", kRed, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Block({"Dialog>Pictures", "   Width=300", "   Height=200", "   " + c.Line, "EndDialog>Pictures"}));
        // Wide enough for the button and high enough for the image, so one box serves all cases.
        // The image's frame fills only its left 32 columns.
        const TCapturedImage shown = DesignArea(RECT{16, 16, 16 + 75, 16 + 32});
        int pixels = 0;
        bool plain = true;
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        for (int y = 0; y < shown.Height; ++y)
            for (int x = 0; x < shown.Width; ++x) {
                const COLORREF colour = shown.PixelAt(x, y);
                if (colour == c.Colour) ++pixels;
                // Inside the frame only the face and the grid's dots (every 8 pixels) show.
                const bool inside = x > 0 && x < 31 && y > 0 && y < 31;
                // The dots stand on multiples of 8 in form coordinates, while x and y count from
                // the corner of the box, hence the 16. The pixel (8, 8) of the box is the form's
                // (24, 24) and may be a dot.
                const bool gridDot = (16 + x) % 8 == 0 && (16 + y) % 8 == 0;
                if (inside && !gridDot && colour != face) plain = false;
            }
        EXPECT_EQ(pixels, c.Pixels);
        EXPECT_EQ(plain, c.PlainFrame);
    }
}

TEST_F(DialogDesignerWindows, PictureFilesShowToo)
{
    const std::string file = (std::filesystem::temp_directory_path() / "kolvex-designer-red.bmp").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the designer reads it.
    std::ofstream(file, std::ios::binary) << SquareBitmap(kRed);
    Open(Block({"Dialog>Pictures", "   Width=300", "   Height=200", "   Image=" + file + ",16,16,32,32,imLogo,0",
                "EndDialog>Pictures"}));
    const TCapturedImage shown = DesignArea(RECT{16, 16, 48, 48});
    EXPECT_EQ(shown.PixelAt(0, 0), kRed);
    // (7, 7) is the last pixel of the picture and (9, 9) lies just outside it: the file is shown
    // at its own size in the top left corner of the 32 by 32 image.
    EXPECT_EQ(shown.PixelAt(7, 7), kRed);
    EXPECT_NE(shown.PixelAt(9, 9), kRed);
    std::filesystem::remove(file);
}

TEST_F(DialogDesignerWindows, MainMenuLinesGiveTheDesignFormItsMenuBar)
{
    Open(Block(kOrderBlock));
    const HMENU bar = ::GetMenu(Design());
    ASSERT_NE(bar, nullptr);
    // The braces hold the items of each menu. The numbers in brackets on the MainMenu lines are
    // not part of the item texts.
    EXPECT_EQ(MenuText(bar), "&File {&Open; E&xit}; &Help {&About}");
    // A block without them takes the bar away again; the lines themselves go back with the block.
    Answer({"Yes"});
    // The reply was prepared first because this load replaces a design and asks about it.
    PutClipboard(Block(kRowBlock));
    Press(sbtOpen);
    EXPECT_EQ(::GetMenu(Design()), nullptr);
}

TEST_F(DialogDesignerWindows, ScreenshotWithSeveralControlsSelected)
{
    Open(Block(kOrderBlock));
    PressPalette(K::Edit);
    Click(120, 16);
    // The edit just placed is still selected, and Shift adds the button to it, so the picture
    // shows two selected controls.
    Click(20, 20, MK_SHIFT);
    ::UpdateWindow(Tool());
    ::UpdateWindow(Design());
    EXPECT_TRUE(SaveScreenPng(ScreensFolder() + "dialog-designer.png"));
}

}  // namespace

// The dialog designer's two windows under Wine: controls placed from the palette by clicks on the design form (on a tab book's page too), a drag with the grid, copy and paste, save and load through the clipboard, the questions and messages, and a damaged paste.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/designer/design_controls.h"
#include "authoring/designer/dialog_designer.h"
#include "authoring/designer/tool_form_ids.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/screenshot.h"
#include "ui/application.h"
#include "ui/window.h"

namespace {

using namespace ToolFormIds;
using K = TDialogControlKind;

std::string Block(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A dialog with a button off the grid, a tab book with a list box on its first page, and a button with
// a picture marker and a hint.
const std::vector<std::string> kOrderBlock{
    "Dialog>Order",
    "   Caption=Order",
    "   Width=420",
    "   Height=300",
    "   Top=CENTER",
    "   Left=CENTER",
    "   Button=Go,10,10,75,25,1,GO_DATA,Press it",
    "   TabBook=zivTabBook1,8,48,380,200,0",
    "      TabPage=General",
    "         ListBox=lbPick,8,8,100,80,red%CRLF%green,true",
    "      TabPage=More",
    "   EndTabBook",
    "EndDialog>Order",
};

class DialogDesignerWindows : public ::testing::Test {
protected:
    DialogDesignerWindows() { Answer(); }

    TMessageAnswers& Answer(std::vector<std::string> answers = {})
    {
        answers_.reset();
        return answers_.emplace(application_, std::move(answers));
    }

    HWND Tool() const { return designer_.ToolWindow(); }
    HWND Design() const { return designer_.DesignWindow(); }
    void Pump() { application_.ProcessMessages(); }

    void PutClipboard(const std::string& text) { ASSERT_TRUE(script_clipboard::PutClipboardText(nullptr, text)); }
    static std::string Clipboard()
    {
        if (!::OpenClipboard(nullptr)) return "(clipboard not open)";
        const std::string text = script_clipboard::OpenClipboardAnsiText().value_or(std::string());
        ::CloseClipboard();
        return text;
    }

    // Opens the designer over `clipboard`, which it loads without a word.
    void Open(const std::string& clipboard)
    {
        PutClipboard(clipboard);
        designer_.Show(40, 40, {});
        Pump();
    }

    void Press(int id)
    {
        ::PostMessageA(Tool(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(Tool(), id)));
        Pump();
    }
    void PressPalette(K kind)
    {
        const auto& pages = PalettePages();
        for (size_t p = 0; p < pages.size(); ++p)
            for (size_t k = 0; k < pages[p].Kinds.size(); ++k)
                if (pages[p].Kinds[k] == kind) return Press(kPaletteFirst + static_cast<int>(p) * kPalettePageStride + 1 + static_cast<int>(k));
        FAIL() << "no palette button";
    }

    void Mouse(UINT message, int x, int y, WPARAM keys = 0)
    {
        ::PostMessageA(Design(), message, keys, MAKELPARAM(x, y));
        Pump();
    }
    void Click(int x, int y, WPARAM keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, x, y, keys);
    }
    void Drag(POINT from, POINT to)
    {
        Mouse(WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to.x, to.y);
    }

    // The block "Save to Clipboard" writes (its message answered).
    std::string Saved()
    {
        TMessageAnswers& answers = Answer();
        Press(sbtSave);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{
                                       "Dialog has been saved to Clipboard.\r\nYou can now paste the dialog into the editor."});
        return Clipboard();
    }

    std::string Caption() const { return WindowText(Design()); }

    TApplication application_{"Kolvex"};
    TMemorySettingsStore settings_;
    std::optional<TMessageAnswers> answers_;
    TDialogDesigner designer_{TDialogDesignerContext{application_, settings_, [] { return HWND{}; }}};
};

TEST_F(DialogDesignerWindows, WindowsShowBesideEachOther)
{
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
    EXPECT_EQ(design.top, tool.bottom);
    EXPECT_EQ(design.bottom - design.top, 250);
    // Nothing selected: the tools that need a selection wait.
    for (const int id : {sbtCut, sbtCopy, sbtDelete, sbtAlign, sbtSize, sbtLock})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Tool(), id))) << id;
}

TEST_F(DialogDesignerWindows, PaletteClicksPlaceNamedControls)
{
    Open("");
    PressPalette(K::Label);
    Click(16, 16);
    EXPECT_EQ(Caption().rfind("Name: zivLabel1; Class: TLabel; Left: 16; Top: 16;", 0), 0u) << Caption();
    PressPalette(K::Label);
    Click(61, 70);  // snapped to the nearest grid lines
    EXPECT_EQ(Caption().rfind("Name: zivLabel2; Class: TLabel; Left: 64; Top: 72;", 0), 0u) << Caption();
    PressPalette(K::Button);
    Click(120, 16);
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
    PressPalette(K::CheckBox);
    // The book's first page starts some pixels inside the book at (8, 48); the list box takes its top-left.
    Click(8 + 200, 48 + 100);
    const std::string block = Saved();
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
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 24; Top: 32; Width: 75; Height: 25", 0), 0u)
        << Caption();
    EXPECT_NE(Saved().find("Button=Go,24,32,75,25,1,GO_DATA,Press it"), std::string::npos);
}

TEST_F(DialogDesignerWindows, LockedControlsStayWhereTheyAre)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    Press(sbtLock);
    Drag(POINT{20, 20}, POINT{60, 60});
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 10; Top: 10;", 0), 0u) << Caption();
    Press(sbtLock);
    Drag(POINT{20, 20}, POINT{60, 60});
    EXPECT_EQ(Caption().rfind("Name: zivButton1; Class: TBitBtn; Left: 48; Top: 48;", 0), 0u) << Caption();
}

TEST_F(DialogDesignerWindows, PinKeepsTheDesignFormBelowTheToolWindow)
{
    const std::string placed = Block({"Dialog>Placed", "   Caption=Placed", "   Width=300", "   Height=200",
                                      "   Top=320", "   Left=360", "EndDialog>Placed"});
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned);
        settings_.WriteSetting("PinDesigner", pinned ? "True" : "False");
        Open(placed);
        RECT tool{};
        RECT design{};
        ::GetWindowRect(Tool(), &tool);
        ::GetWindowRect(Design(), &design);
        EXPECT_EQ(design.left, pinned ? tool.left : 360);
        EXPECT_EQ(design.top, pinned ? tool.bottom : 320);
        EXPECT_EQ(design.right - design.left, 300);
        // The check box writes the setting back as the user turns it.
        ::SendMessageA(::GetDlgItem(Tool(), chkPin), BM_SETCHECK, pinned ? BST_UNCHECKED : BST_CHECKED, 0);
        Press(chkPin);
        EXPECT_EQ(settings_.ReadSetting("PinDesigner"), pinned ? "False" : "True");
    }
}

TEST_F(DialogDesignerWindows, KeysMoveAndDeleteTheSelection)
{
    const struct {
        WPARAM Key;
        const char* Caption;
    } cases[] = {
        {VK_RIGHT, "Name: zivButton1; Class: TBitBtn; Left: 11; Top: 10;"},
        {VK_DOWN, "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 11;"},
        {VK_DELETE, "[no selected components]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        Open(Block(kOrderBlock));
        Click(20, 20);
        ::PostMessageA(Design(), WM_KEYDOWN, c.Key, 0);
        Pump();
        EXPECT_EQ(Caption().rfind(c.Caption, 0), 0u) << Caption();
    }
    EXPECT_EQ(Saved().find("Button=Go"), std::string::npos);
}

TEST_F(DialogDesignerWindows, CopyAndPasteLandFourPixelsFurther)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    Press(sbtCopy);
    Press(sbtPaste);
    EXPECT_EQ(Caption().rfind("Name: zivButton2; Class: TBitBtn; Left: 14; Top: 14; Width: 75; Height: 25", 0), 0u)
        << Caption();
}

TEST_F(DialogDesignerWindows, LoadedBlockSavesBackUnchanged)
{
    // Loaded twice: the second time over a design form of the first block's size.
    Open(Block(kOrderBlock));
    Answer({"Yes"});
    Press(sbtOpen);
    EXPECT_EQ(Caption(), "Order");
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
        EXPECT_EQ(block.find("zivLabel1") == std::string::npos, c.Replaced) << block;
        EXPECT_EQ(block == Block(kOrderBlock), c.Replaced) << block;
    }
}

TEST_F(DialogDesignerWindows, ClipboardWithoutTheBlockIsRefusedWithItsMessage)
{
    const struct {
        std::string Clipboard;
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
        EXPECT_EQ(answers.Texts(), c.Messages);
        EXPECT_EQ(Saved(), Block(kOrderBlock));
    }
}

TEST_F(DialogDesignerWindows, DamagedFormTextPastesNothing)
{
    Open(Block(kOrderBlock));
    Click(20, 20);
    PutClipboard("object zivButton1: TBitBtn\r\n  Left = \r\n  Caption = 'unfinished\r\n");
    TMessageAnswers& answers = Answer();
    Press(sbtPaste);
    EXPECT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(Saved(), Block(kOrderBlock));
}

TEST_F(DialogDesignerWindows, ClosingAChangedDesignAsksToSave)
{
    Open(Block(kOrderBlock));
    Drag(POINT{20, 20}, POINT{60, 60});
    TMessageAnswers& answers = Answer({"Cancel"});
    ::PostMessageA(Tool(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Save changes to clipboard before closing?"});
    EXPECT_TRUE(designer_.Visible());
    Saved();
    Answer();
    ::PostMessageA(Tool(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(designer_.Visible());
}

TEST_F(DialogDesignerWindows, ScreenshotWithSeveralControlsSelected)
{
    Open(Block(kOrderBlock));
    PressPalette(K::Edit);
    Click(120, 16);
    Click(20, 20, MK_SHIFT);
    ::UpdateWindow(Tool());
    ::UpdateWindow(Design());
    EXPECT_TRUE(SaveScreenPng(ScreensFolder() + "dialog-designer.png"));
}

}  // namespace

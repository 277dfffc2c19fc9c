// The dialog designer and the image capture tool in the real program, worked from outside as a user works them: a macro's dialog block opened from the editor, controls placed and edited on the design surface, the block saved and taken back into the script as one undo step, the saved block shown by a run of the macro; a desktop capture and the capture hot key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "authoring/designer/design_controls.h"
#include "authoring/designer/designer_dialog_ids.h"
#include "authoring/designer/tool_form_ids.h"
#include "authoring/editor/editor_ids.h"
#include "manager/capture/capture_form.h"
#include "manager/capture/capture_key_dialog.h"
#include "manager/properties/macro_form.h"
#include "manager/settings/settings_hive.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/remote_editor.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using K = TDialogControlKind;

constexpr auto kStartTimeout = 30s;
constexpr char kToolFormClass[] = "TfrmToolForm";
constexpr char kDesignFormClass[] = "TfrmDesign";
// Script dialogs and the capture tool's hot-key dialog are plain forms.
constexpr char kPlainFormClass[] = "TForm";
constexpr char kPopupMenuClass[] = "#32768";
constexpr char kMessageBoxClass[] = "KolvexMessageDialog";
constexpr char kSavedMessage[] = "Dialog has been saved to Clipboard.";

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The block the macro starts with: a caption, a size and a tab book with two pages; the script shows it
// and gives back the button that closed it.
const std::string kOrderBlock = Lines({
    "Dialog>Order",
    "   Caption=Order",
    "   Width=420",
    "   Height=320",
    "   Top=CENTER",
    "   Left=CENTER",
    "   TabBook=zivTabBook1,8,80,380,180,0",
    "      TabPage=General",
    "      TabPage=More",
    "   EndTabBook",
    "EndDialog>Order",
});
const std::string kShowLines = "Show>Order,R\r\nLet>MACRO_RESULT=%R%";

std::string ClassOf(HWND window)
{
    char name[128] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// A visible top-level window of the process, of that class (and caption, when given).
HWND ShownWindow(DWORD processId, const char* className, const char* caption = nullptr)
{
    HWND window = nullptr;
    while ((window = ::FindWindowExA(nullptr, window, className, caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window)) return window;
    }
    return nullptr;
}

HWND WaitForWindow(DWORD processId, const char* className, const char* caption = nullptr)
{
    HWND window = nullptr;
    WaitFor([&] { return (window = ShownWindow(processId, className, caption)) != nullptr; });
    return window;
}

bool PutClipboardText(const std::string& text)
{
    if (!::OpenClipboard(nullptr)) return false;
    ::EmptyClipboard();
    const HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool put = false;
    if (data) {
        char* bytes = static_cast<char*>(::GlobalLock(data));
        bytes[text.copy(bytes, text.size())] = '\0';
        ::GlobalUnlock(data);
        put = ::SetClipboardData(CF_TEXT, data) != nullptr;
        if (!put) ::GlobalFree(data);
    }
    ::CloseClipboard();
    return put;
}

std::optional<std::string> ClipboardText()
{
    if (!::OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(::GlobalLock(data))) text = bytes;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// The size of the bitmap on the clipboard; none without one.
std::optional<SIZE> ClipboardBitmapSize()
{
    if (!::OpenClipboard(nullptr)) return std::nullopt;
    std::optional<SIZE> size;
    BITMAP bitmap{};
    if (const HANDLE data = ::GetClipboardData(CF_BITMAP); data && ::GetObjectA(data, sizeof bitmap, &bitmap))
        size = SIZE{bitmap.bmWidth, bitmap.bmHeight};
    ::CloseClipboard();
    return size;
}

// A setting as the program wrote it to the registry; "(none)" when it did not.
std::string SettingOfProgram(const char* name)
{
    char value[kMaxSettingLength + 1] = "";
    DWORD size = sizeof value;
    if (::RegGetValueA(HKEY_CURRENT_USER, kSettingsKeyPath, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(none)";
    return value;
}

// A control of a shown script dialog as the user sees it: its class, text and place in its parent.
struct TShownControl {
    std::string Class;
    std::string Text;
    POINT Place{};
};

TShownControl Shown(HWND control)
{
    RECT box{};
    ::GetWindowRect(control, &box);
    POINT place{box.left, box.top};
    ::ScreenToClient(::GetParent(control), &place);
    return {ClassOf(control), WindowText(control), place};
}

// The visible child window of `parent` (any depth) whose text is `text`.
HWND ChildWithText(HWND parent, const std::string& text)
{
    struct TSearch {
        const std::string& Text;
        HWND Found;
    } search{text, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(data);
            if (!::IsWindowVisible(child) || WindowText(child) != s.Text) return TRUE;
            s.Found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

class DesignerSession : public testing::Test {
protected:
    // The program started with the macro "Order" of `script` (its lines ending in CR LF) selected; its
    // editor opened by Edit Script.
    TRemoteEditor OpenEditorOn(const std::string& script)
    {
        program.AddMacro(DefaultMacroLine("Order"), "");
        program.WriteFile("Order.scp", script);
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kMacroFormClass, kToolFormClass, kDesignFormClass, kPropsFormClass, kPlainFormClass,
                              kCaptureFormClass};
        program.Start();
        EXPECT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        const HWND window = FindProgramWindow(program.ProcessId());
        const HWND list = FindChildOfClass(window, WC_LISTVIEWA);
        EXPECT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 1; }));
        EXPECT_TRUE(SelectRemoteRows(list, {0}));
        EXPECT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'S'}));
        return TRemoteEditor::WaitForShown(program.ProcessId());
    }

    fs::path ScriptFile() const { return fs::path(program.DataFolder()) / "Order.scp"; }

    // ---- The design surface.

    void Press(int id) const
    {
        ::PostMessageA(tool, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(tool, id)));
    }
    void PressPalette(K kind) const
    {
        const auto& pages = PalettePages();
        for (size_t p = 0; p < pages.size(); ++p)
            for (size_t k = 0; k < pages[p].Kinds.size(); ++k)
                if (pages[p].Kinds[k] == kind)
                    return Press(ToolFormIds::kPaletteFirst + static_cast<int>(p) * ToolFormIds::kPalettePageStride + 1 +
                                 static_cast<int>(k));
        ADD_FAILURE() << "no palette button";
    }
    void Click(int x, int y) const
    {
        ::PostMessageA(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    std::string Caption() const { return WindowText(design); }
    // Waits until the design form's caption, which shows the selection, begins with `start`.
    bool WaitForSelection(const std::string& start) const
    {
        return WaitFor([&] { return Caption().rfind(start, 0) == 0; });
    }

    struct TField {
        int Id;
        std::string Text;
    };
    // The properties of the control at (x, y), opened by a double click: `fields` typed into their
    // boxes and the dialog closed with `button`.
    void EditProperties(int x, int y, const std::vector<TField>& fields, int button) const
    {
        Click(x, y);
        ::PostMessageA(design, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        ::PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        const HWND props = WaitForWindow(program.ProcessId(), kPropsFormClass);
        ASSERT_NE(props, nullptr) << "no properties dialog";
        for (const TField& field : fields)
            ::SendMessageA(::GetDlgItem(props, field.Id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.Text.c_str()));
        ::PostMessageA(::GetDlgItem(props, button), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(props) || !::IsWindowVisible(props); })) << "the dialog stays";
    }

    // "Save to Clipboard": the block the designer wrote, once its message has been answered.
    std::string SaveToClipboard() const
    {
        const size_t before = program.Boxes().size();
        Press(ToolFormIds::sbtSave);
        const bool told = WaitFor([&] {
            const std::vector<std::string> boxes = program.Boxes();
            return boxes.size() > before && boxes.back().find(kSavedMessage) != std::string::npos;
        });
        EXPECT_TRUE(told) << "no message after the save";
        // Gone, the box no longer takes the activation back from a menu opened next; the editor has seen
        // the clipboard's change while it showed.
        EXPECT_TRUE(WaitFor([&] { return ShownWindow(program.ProcessId(), kMessageBoxClass) == nullptr; }));
        return ClipboardText().value_or("(no text)");
    }

    // ---- The editor's popup menu.

    // The last item of the memo's context menu, chosen as a user picks it by keys: Up from no
    // highlighted item goes to the last one, a typed Enter takes it.
    void ChooseLastPopupItem(const TRemoteEditor& editor) const
    {
        const HWND memo = editor.Memo();
        const DWORD thread = ::GetWindowThreadProcessId(memo, nullptr);
        // Every notice already sent to the editor's thread (the clipboard's among them) is handled
        // first: one handled while the menu is open closes it.
        ::SendMessageTimeoutA(editor.Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
        RECT box{};
        ::GetWindowRect(memo, &box);
        ::PostMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), MAKELPARAM(box.left + 40, box.top + 40));
        HWND menu = nullptr;
        const bool tracking = WaitFor([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            menu = ShownWindow(program.ProcessId(), kPopupMenuClass);
            return menu && ::GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0;
        });
        ASSERT_TRUE(tracking) << "no context menu";
        ::PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
        ::PostMessageA(menu, WM_CHAR, '\r', 0);
        ASSERT_TRUE(WaitFor([&] { return ShownWindow(program.ProcessId(), kPopupMenuClass) == nullptr; }));
    }

    TProgramHarness program;
    HWND tool = nullptr;
    HWND design = nullptr;
};

// The whole way of a dialog: opened from the macro's block, controls placed (one on a page), a copy
// pasted, properties taken or cancelled, saved to the clipboard, taken back into the script as one
// undo step, and shown by a run of the macro as it was designed.
// Whether `lower` comes after `upper` in the order of the top-level windows (lower is further back).
bool IsBelow(HWND lower, HWND upper)
{
    for (HWND next = ::GetWindow(upper, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
        if (next == lower) return true;
    return false;
}

TEST_F(DesignerSession, ADesignedDialogGoesBackIntoTheScriptAndRunsAsDesigned)
{
    const std::string original = kOrderBlock + kShowLines;
    const TRemoteEditor editor = OpenEditorOn(original);
    ASSERT_EQ(editor.Text(), original);
    ASSERT_EQ(editor.Status().at(EditorPanel::Caret), "1,0") << "the caret on the block's first line";

    // The Dialog Designer action with the caret on the block opens the designer on it.
    editor.Run(TEditorAction::DialogDesigner);
    tool = WaitForWindow(program.ProcessId(), kToolFormClass);
    design = WaitForWindow(program.ProcessId(), kDesignFormClass);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Caption() == "Order"; })) << Caption();

    // Placed from the palette: a label and a button on the form, a check box on the book's first page
    // (the book's client starts a few pixels inside it, at (8, 80)).
    const struct {
        K Kind;
        POINT Click;
        const char* Selection;
    } placements[] = {
        {K::Label, {16, 16}, "Name: zivLabel1; Class: TLabel; Left: 16; Top: 16;"},
        {K::Button, {200, 16}, "Name: zivButton1; Class: TBitBtn; Left: 200; Top: 16;"},
        {K::CheckBox, {8 + 100, 80 + 60}, "Name: zivCheckBox1; Class: TCheckBox;"},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.Selection);
        PressPalette(p.Kind);
        Click(p.Click.x, p.Click.y);
        EXPECT_TRUE(WaitForSelection(p.Selection)) << Caption();
    }

    // The button copied and pasted: the copy lands 4 pixels right of and below it.
    Click(210, 20);
    ASSERT_TRUE(WaitForSelection("Name: zivButton1;"));
    Press(ToolFormIds::sbtCopy);
    Press(ToolFormIds::sbtPaste);
    EXPECT_TRUE(WaitForSelection("Name: zivButton2; Class: TBitBtn; Left: 204; Top: 20; Width: 75; Height: 25"))
        << Caption();

    // OK takes the properties; Cancel leaves the control as it was.
    EditProperties(240, 40, {{PropsFormIds::txtCaption, "Send"}, {PropsFormIds::txtResult, "5"}}, PropsFormIds::Button1);
    EditProperties(20, 20, {{PropsFormIds::txtCaption, "never taken"}}, PropsFormIds::Button2);
    EXPECT_TRUE(SaveWindowPng(design, ScreensFolder() + "designer-session-surface.png"));

    const std::string block = SaveToClipboard();
    for (const char* line : {"Dialog>Order\r\n", "   Label=zivLabel1,16,16\r\n", "   Button=zivButton1,200,16,75,25,",
                             "   Button=Send,204,20,75,25,5", "         CheckBox=zivCheckBox1,zivCheckBox1,96,40,",
                             "EndDialog>Order\r\n"})
        EXPECT_NE(block.find(line), std::string::npos) << line << " not in\n" << block;
    EXPECT_EQ(block.find("never taken"), std::string::npos) << block;
    EXPECT_LT(block.find("TabPage=General"), block.find("CheckBox=")) << "the check box lies on the first page";
    EXPECT_LT(block.find("CheckBox="), block.find("TabPage=More")) << block;

    // "Update Order From ClipBoard" replaces the block; one undo gives the old script back whole.
    const std::string updated = block + kShowLines;
    ChooseLastPopupItem(editor);
    ASSERT_TRUE(WaitFor([&] { return editor.Text() == updated; })) << editor.Text();
    editor.Run(TEditorAction::Undo);
    EXPECT_TRUE(WaitFor([&] { return editor.Text() == original; })) << editor.Text();
    constexpr UINT kSciRedo = 2011;
    ::SendMessageA(editor.Memo(), kSciRedo, 0, 0);
    ASSERT_EQ(editor.Text(), updated);
    // The file is read once the editor tells it saved: a read during the save would hold it open.
    ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));
    editor.Run(TEditorAction::Save);
    ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, ""));
    ASSERT_EQ(ScratchFolder::ReadFileBytes(ScriptFile().string()), updated) << testing::PrintToString(program.Boxes());

    // The macro run shows the dialog as it was designed; its "Send" button ends it with its result.
    std::future<TRequestReply> reply = std::async(std::launch::async, [&] { return program.Send("Order"); });
    const HWND shown = WaitForWindow(program.ProcessId(), kPlainFormClass, "Order");
    ASSERT_NE(shown, nullptr) << "the dialog did not show";
    EXPECT_TRUE(SaveWindowPng(shown, ScreensFolder() + "designer-session-dialog.png"));
    // Each control where the block put it: on the form, or on the book's first page.
    const struct {
        const char* Text;
        const char* Class;
        POINT Place;
        bool OnForm;
    } controls[] = {
        {"zivLabel1", "Static", {16, 16}, true},
        {"zivButton1", "Button", {200, 16}, true},
        {"Send", "Button", {204, 20}, true},
        {"zivCheckBox1", "Button", {96, 40}, false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Text);
        const HWND control = ChildWithText(shown, c.Text);
        ASSERT_NE(control, nullptr);
        const TShownControl seen = Shown(control);
        EXPECT_EQ(seen.Class, c.Class);
        EXPECT_EQ(seen.Place.x, c.Place.x);
        EXPECT_EQ(seen.Place.y, c.Place.y);
        EXPECT_EQ(::GetParent(control) == shown, c.OnForm);
    }
    // Where the run shows the check box on its page, in the form's client area.
    RECT box{};
    ::GetWindowRect(ChildWithText(shown, "zivCheckBox1"), &box);
    ::MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&box), 2);
    ::PostMessageA(ChildWithText(shown, "Send"), BM_CLICK, 0, 0);
    ASSERT_EQ(reply.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(reply.get().Text, "5  ") << "the button's result";

    // The designer draws the page's controls where the run shows them: a click inside the check box's
    // corner there selects it on the design surface.
    Click(box.left + 1, box.top + 1);
    EXPECT_TRUE(WaitForSelection("Name: zivCheckBox1;")) << Caption();
}

// An indented block with its form at the screen's corner: "Edit Order" opens it in front of the editor,
// its page and the dialog have properties of their own, a comma that would cut a field is refused, and
// the design lives on through a second show; a fresh design after a close is saved as its form stands.
TEST_F(DesignerSession, TheDesignerKeepsWhatTheUserSeesAndRefusesWhatTheBlockCannotHold)
{
    const std::string script = Lines({
        "   Dialog>Order",
        "      Caption=Order",
        "      Width=420",
        "      Height=320",
        "      Top=0",
        "      Left=0",
        "      TabBook=zivTabBook1,8,80,380,180,0",
        "         TabPage=General",
        "         TabPage=More",
        "      EndTabBook",
        "   EndDialog>Order",
    }) + kShowLines;
    const TRemoteEditor editor = OpenEditorOn(script);
    // Without the block on the clipboard the popup menu ends with "Edit Order".
    ASSERT_TRUE(PutClipboardText("no dialog here"));
    ChooseLastPopupItem(editor);
    tool = WaitForWindow(program.ProcessId(), kToolFormClass);
    design = WaitForWindow(program.ProcessId(), kDesignFormClass);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Caption() == "Order"; })) << "the indented block was not read: " << Caption();
    const auto frame = [&] {
        RECT box{};
        ::GetWindowRect(design, &box);
        return box;
    };
    EXPECT_EQ(frame().left, 0) << "Left=0 is a place";
    EXPECT_EQ(frame().top, 0) << "Top=0 is a place";
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == tool; })) << "the designer stays behind the editor";
    EXPECT_TRUE(IsBelow(editor.Handle(), tool));

    // The shown page has its own properties, by a double click on it and by F11.
    const auto propsTitled = [&](const char* title) { return WaitForWindow(program.ProcessId(), kPropsFormClass, title); };
    const auto closeProps = [&](HWND props, int button) {
        ::PostMessageA(::GetDlgItem(props, button), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(props) || !::IsWindowVisible(props); })) << "the dialog stays";
    };
    Click(8 + 100, 80 + 60);
    ::PostMessageA(design, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8 + 100, 80 + 60));
    ::PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(8 + 100, 80 + 60));
    HWND props = propsTitled("TTabSheet Properties");
    ASSERT_NE(props, nullptr) << "a double click on the page opens nothing";
    ::SendMessageA(::GetDlgItem(props, PropsFormIds::txtCaption), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Main"));
    // Painted whole before its picture: the paint messages are sent, and dealt with once it answers.
    ::RedrawWindow(props, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::SendMessageTimeoutA(props, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_TRUE(SaveWindowPng(props, ScreensFolder() + "designer-page-properties.png"));
    closeProps(props, PropsFormIds::Button1);
    Click(8 + 100, 80 + 60);
    ::PostMessageA(design, WM_KEYDOWN, VK_F11, 0);
    ::PostMessageA(design, WM_KEYUP, VK_F11, 0);
    props = propsTitled("TTabSheet Properties");
    ASSERT_NE(props, nullptr) << "F11 on the page opens another dialog";
    closeProps(props, PropsFormIds::Button2);

    // A comma in a field that other fields follow on the block's line is refused; the dialog stays open.
    PressPalette(K::Label);
    Click(16, 16);
    ASSERT_TRUE(WaitForSelection("Name: zivLabel1;")) << Caption();
    PressPalette(K::Button);
    Click(200, 16);
    ASSERT_TRUE(WaitForSelection("Name: zivButton1;")) << Caption();
    const struct {
        POINT At;
        const char* Title;
        int Box;
        const char* Text;
    } commas[] = {
        {{210, 20}, "TBitBtn Properties", PropsFormIds::txtCaption, "Yes, please"},
        {{210, 20}, "TBitBtn Properties", PropsFormIds::txtFilename, "one,two.bmp"},
        {{18, 18}, "TLabel Properties", PropsFormIds::txtCaption, "Name, first"},
    };
    for (const auto& c : commas) {
        SCOPED_TRACE(c.Text);
        Click(c.At.x, c.At.y);
        ::PostMessageA(design, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.At.x, c.At.y));
        ::PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(c.At.x, c.At.y));
        props = propsTitled(c.Title);
        ASSERT_NE(props, nullptr);
        ::SendMessageA(::GetDlgItem(props, c.Box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.Text));
        const size_t before = program.Boxes().size();
        ::PostMessageA(::GetDlgItem(props, PropsFormIds::Button1), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<std::string> boxes = program.Boxes();
            return boxes.size() > before && boxes.back().find("cannot hold a comma") != std::string::npos;
        })) << testing::PrintToString(program.Boxes());
        EXPECT_TRUE(WaitFor([&] { return ShownWindow(program.ProcessId(), kMessageBoxClass) == nullptr; }));
        EXPECT_TRUE(::IsWindowVisible(props)) << "the refused dialog closed";
        closeProps(props, PropsFormIds::Button2);
    }

    // The dialog's place and size typed into its properties move and size the design form.
    Click(350, 60);
    ASSERT_TRUE(WaitForSelection("[no selected components]")) << Caption();
    ::PostMessageA(design, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(350, 60));
    ::PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(350, 60));
    props = propsTitled("TDialog Properties");
    ASSERT_NE(props, nullptr);
    for (const auto& [box, text] : {std::pair{PropsFormIds::txtLeft, "40"}, std::pair{PropsFormIds::txtTop, "30"},
                                    std::pair{PropsFormIds::txtWidth, "500"}, std::pair{PropsFormIds::txtHeight, "350"}})
        ::SendMessageA(::GetDlgItem(props, box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    closeProps(props, PropsFormIds::Button1);
    EXPECT_TRUE(WaitFor([&] {
        const RECT box = frame();
        return box.left == 40 && box.top == 30 && box.right - box.left == 500 && box.bottom - box.top == 350;
    })) << frame().left << "," << frame().top << " " << frame().right - frame().left << "x" << frame().bottom - frame().top;
    std::string block = SaveToClipboard();
    for (const char* line : {"      TabPage=Main\r\n", "   Width=500\r\n", "   Height=350\r\n", "   Top=30\r\n", "   Left=40\r\n"})
        EXPECT_NE(block.find(line), std::string::npos) << line << " not in\n" << block;

    // Shown again over the editor, with no block on the clipboard, the designer keeps its design and
    // comes to the front.
    ASSERT_TRUE(PutClipboardText("no dialog here"));
    ::SetForegroundWindow(editor.Handle());
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == editor.Handle(); }));
    // Ctrl+End: the caret goes off the block, the editor takes its line as the key comes up, and the
    // action leaves the clipboard as it is.
    editor.CaretToEnd();
    ::PostMessageA(editor.Memo(), WM_KEYUP, VK_END, 0xC0000001);
    ASSERT_TRUE(WaitFor([&] { return editor.Status().at(EditorPanel::Caret).rfind("13,", 0) == 0; }))
        << editor.Status().at(EditorPanel::Caret);
    editor.Run(TEditorAction::DialogDesigner);
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == tool; })) << "the designer stays behind the editor";
    EXPECT_EQ(ClipboardText(), "no dialog here");
    Click(210, 20);
    EXPECT_TRUE(WaitForSelection("Name: zivButton1;")) << "the design was wiped: " << Caption();

    // Closed (its question answered Yes) and opened again, the fresh design is saved as its form stands.
    ::PostMessageA(tool, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(tool); }));
    ASSERT_TRUE(PutClipboardText("no dialog here"));
    editor.Run(TEditorAction::DialogDesigner);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(tool) && ::IsWindowVisible(design); }));
    const RECT shown = frame();
    block = SaveToClipboard();
    for (const std::string& line :
         {"   Width=" + std::to_string(shown.right - shown.left) + "\r\n",
          "   Height=" + std::to_string(shown.bottom - shown.top) + "\r\n", "   Top=" + std::to_string(shown.top) + "\r\n",
          "   Left=" + std::to_string(shown.left) + "\r\n"})
        EXPECT_NE(block.find(line), std::string::npos) << line << " not in\n" << block;
    EXPECT_EQ(block.find("zivButton1"), std::string::npos) << "a closed designer keeps no design";
}

// A desktop capture from the tool opened in the editor is shown and put on the clipboard as a screen-sized
// bitmap, and no file is written for it; the hot key set in the tool is kept in the program's settings.
TEST_F(DesignerSession, TheCaptureToolTakesTheScreenAndKeepsItsHotKey)
{
    const TRemoteEditor editor = OpenEditorOn("Wait>1");
    editor.Run(TEditorAction::ImageCapture);
    const HWND capture = WaitForWindow(program.ProcessId(), kCaptureFormClass);
    ASSERT_NE(capture, nullptr);

    ASSERT_TRUE(PutClipboardText("before the capture"));
    ::PostMessageA(capture, WM_COMMAND, CaptureIds::Desktop1, 0);
    const SIZE screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    std::optional<SIZE> clipboard;
    ASSERT_TRUE(WaitFor([&] { return (clipboard = ClipboardBitmapSize()).has_value(); })) << "no bitmap on the clipboard";
    EXPECT_EQ(clipboard->cx, screen.cx);
    EXPECT_EQ(clipboard->cy, screen.cy);
    EXPECT_FALSE(fs::exists(fs::path(program.DataFolder()) / "Capture1.bmp")) << "a capture was written unasked";

    // The status bar opens the hot-key dialog; closed by its close box, it keeps the key shown in it.
    const HWND bar = FindChildOfClass(capture, STATUSCLASSNAMEA);
    ::PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    ::PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    const HWND keyDialog = WaitForWindow(program.ProcessId(), kCaptureKeyDialogClass, kCaptureKeyDialogCaption);
    ASSERT_NE(keyDialog, nullptr);
    ::SendMessageA(::GetDlgItem(keyDialog, CaptureKeyIds::HotKey), HKM_SETHOTKEY, MAKEWORD(VK_F9, 0), 0);
    ::PostMessageA(keyDialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return SettingOfProgram("IMGCAPKEY") == "F9"; })) << SettingOfProgram("IMGCAPKEY");
    EXPECT_EQ(ReadRemoteStatusBar(bar).at(0), "Use F9 to invoke capture from another application - click here to change.");

    // Hidden to the tray and restored while the tool is open, the main window comes back behind the tool.
    const HWND window = FindProgramWindow(program.ProcessId());
    const std::vector<TRemoteMenu> menus = ReadMenuBar(window);
    const TRemoteMenuItem* hide = FindMenuItem(menus, "&File", "&Hide");
    ASSERT_NE(hide, nullptr);
    ::PostMessageA(window, WM_COMMAND, hide->Id, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(window); }));
    ::SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "a deactivation restores the window";
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == capture; }));
    EXPECT_TRUE(WaitFor([&] { return IsBelow(window, capture); }))
        << "the main window went to the bottom";
    ::PostMessageA(capture, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(capture); }));
}

} // namespace

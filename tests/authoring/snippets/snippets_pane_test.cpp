// Tests of TSnippetsPane on real windows: the pane on a plain parent, driven through its popup menu with the boxes and the snippet text window answered, checking snippets.ini, the snippet files and the tree.
#include "authoring/snippets/snippets_pane.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "authoring/snippets/snippet_text_form.h"
#include "manager/dialogs/input_prompt_form.h"
#include "tests/authoring/snippets/sample_snippets.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/popup_menu_keys.h"
#include "tests/kit/scratch_folder.h"
#include "tests/ui/header_tree_host.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kTreeId = 300;
constexpr RECT kPaneBounds{10, 10, 260, 460};

constexpr const char* kSample = kSampleSnippetsIni;

// Ctrl+A as the user presses it.
void PressCtrlA()
{
    INPUT keys[4]{};
    // Ctrl goes down first and up last, so that A arrives while it is held: the first two events
    // are presses, the last two releases.
    const WORD codes[4] = {VK_CONTROL, 'A', 'A', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, keys, sizeof(INPUT));
}

// Runs the pane on real windows and a scratch folder. Popup shows the menu on this thread while a
// script on another thread presses the keys and answers the boxes; the tests then check the files
// on disk and the nodes in the tree.
class SnippetsPaneTest : public ::testing::Test {
protected:
    void SetUp() override { host.Show(); }

    std::string Ini() const { return ScratchFolder::ReadFileBytes(data.File("snippets.ini")); }
    std::string SnippetFile(const std::string& name) const
    {
        return ScratchFolder::ReadFileBytes(data.File("snippets") + "\\" + name);
    }
    bool SnippetFileExists(const std::string& name) const
    {
        return ::GetFileAttributesA((data.File("snippets") + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The snippets folder has to exist before files are written into it, and the load comes last
    // so that the tree shows this ini.
    void UseSample()
    {
        data.Write("snippets.ini", kSample);
        ::CreateDirectoryA(data.File("snippets").c_str(), nullptr);
        data.Write("snippets\\1.txt", "Let>k=0\r\nRepeat>k\r\n");
        data.Write("snippets\\2.txt", "While>a=1\r\nEndWhile\r\n");
        data.Write("snippets\\3.txt", "SetFocus>Notepad*\r\n");
        pane.LoadSnippets();
    }

    // The nodes as lines, snippets indented by two spaces. Node numbers in the tests are indexes
    // into these lines: in the sample 0 is Loops, 1 For each, 2 While, 3 Windows, 4 Activate and 5
    // Empty.
    Lines Tree() const { return TreeLines(pane.Handle()); }
    // Selects the node as a click on it does.
    void Select(size_t node) const { TreeView_SelectItem(pane.Handle(), TreeItemOfNode(pane.Handle(), node)); }
    POINT NodeCentre(size_t node) const
    {
        RECT bounds{};
        // TRUE asks for the rectangle of the text alone, so the centre lies on the label and not
        // in the blank part of the row.
        TreeView_GetItemRect(pane.Handle(), TreeItemOfNode(pane.Handle(), node), &bounds, TRUE);
        POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        ::ClientToScreen(pane.Handle(), &centre);
        return centre;
    }

    // Shows the popup menu, and on the driver's thread notes what it offers, presses `keys` and then
    // runs `answer` (the boxes and windows the chosen action shows). Returns the menu's text.
    std::string Popup(const std::vector<TMenuKey>& keys,
                      const std::function<void(const TDialogDriver&)>& answer = {})
    {
        std::string offered;
        // Started before the menu is shown, because this thread is then busy with the menu and the
        // boxes that follow. The menu's text is read before a key is pressed, while the menu is
        // still open.
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow shown = driver.WaitForWindow(kPopupMenuClass);
            offered = MenuText(reinterpret_cast<HMENU>(shown.SendToWindow(MN_GETHMENU)));
            for (const TMenuKey& key : keys) Press(shown.Handle(), key);
            if (answer) answer(driver);
        });
        // A right click reaches the pane from the message loop, after the messages and the display's
        // events that the last box's closing left: without them handled Wine showed no menu.
        application.ProcessMessages();
        pane.ShowPopup({200, 200});
        // Join waits for the script to end, so offered is complete and no longer being written
        // when it is returned.
        EXPECT_EQ(script.Join(), "");
        return offered;
    }

    // Answers the input box of this caption with `text` and OK; returns the text it offered.
    static std::string Answer(const TDialogDriver& driver, const std::string& caption, const std::string& text)
    {
        const TDrivenWindow box = driver.WaitForWindow(kInputPromptFormClass, caption);
        // Read before SetText replaces the default: the prompt and the default joined by a bar,
        // such as "New Name:|For each".
        const std::string offered = box.Text(InputPromptFormIds::lblPrompt) + "|" + box.Text(InputPromptFormIds::txtValue);
        box.SetText(InputPromptFormIds::txtValue, text);
        box.Click(InputPromptFormIds::btnOK);
        // Waits for the box to go, so that a later wait for the same class can't find it again.
        driver.WaitUntilClosed(box);
        return offered;
    }

    // Answers the snippet text window of this caption: `text` typed in (unless none) and the button
    // clicked; returns the text it showed.
    static std::string AnswerText(const TDialogDriver& driver, const std::string& caption,
                                  const std::optional<std::string>& text, int button)
    {
        const TDrivenWindow window = driver.WaitForWindow(kSnippetTextFormClass, caption);
        const std::string shown = window.Text(SnippetTextFormIds::Memo1);
        // Without a value the window's own text stays, which lets a test save what the window came
        // with.
        if (text) window.SetText(SnippetTextFormIds::Memo1, *text);
        window.Click(button);
        driver.WaitUntilClosed(window);
        return shown;
    }

    TApplication application{"Tavrix"};
    THeaderTreeHost host{application};
    ScratchFolder data;
    Lines inserted;
    // Declared last because its initialiser uses the members above, which are built first.
    // Destruction runs in reverse, so the pane goes before its parent window and the folder.
    TSnippetsPane pane{host.Handle(), kTreeId, kPaneBounds,
                       {application, data.Path(), host.Handle(), [this](const std::string& text) { inserted.push_back(text); }}};
};

// "yyyymmdd" of today, as new snippet file names begin.
std::string Today()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char date[16];
    std::snprintf(date, sizeof(date), "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return date;
}

// The file name after "name=" in the ini text; empty when there is none.
std::string FileNameOf(const std::string& ini, const std::string& name)
{
    // The line feed in front ties the name to the start of a line, so "each" doesn't match "For
    // each=". A section line comes before the entries, so even the first entry has a line feed
    // ahead of it.
    const size_t start = ini.find("\n" + name + "=");
    if (start == std::string::npos) return "";
    // Skips the line feed, the name and the equals sign. In "[Loops]\r\nWhile=2.txt\r\n" the line
    // feed is at 8, so the value starts at 8 + 5 + 2 = 15 and ends before the carriage return at
    // 20.
    const size_t value = start + name.size() + 2;
    return ini.substr(value, ini.find('\r', value) - value);
}

TEST_F(SnippetsPaneTest, NewCategoriesAndSnippetsGoToTheIniAndTheirFiles)
{
    EXPECT_EQ(Popup({kEscape}), "&Insert Snippet (off); New &Category; &New Snippet (off); &Edit (off); &Rename; &Delete (off)");

    std::string offered;
    // The key is the letter after & in the menu's text, here that of New &Category.
    Popup({Key('c')}, [&](const TDialogDriver& driver) { offered = Answer(driver, "New Category", "Loops"); });
    EXPECT_EQ(offered, "Category Name|");
    EXPECT_EQ(Ini(), "[Loops]\r\n");
    EXPECT_EQ(Tree(), Lines{"Loops"});

    Select(0);
    std::string shown;
    Popup({Key('n')}, [&](const TDialogDriver& driver) {
        offered = Answer(driver, "New Snippet", "For each");
        shown = AnswerText(driver, "For each", "Let>k=0\r\nRepeat>k", SnippetTextFormIds::btnSave);
    });
    EXPECT_EQ(offered, "Snippet Name|");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(Tree(), (Lines{"Loops", "  For each"}));
    const std::string first = FileNameOf(Ini(), "For each");
    EXPECT_TRUE(first.starts_with(Today()) && first.ends_with(".txt")) << Ini();
    EXPECT_EQ(SnippetFile(first), "Let>k=0\r\nRepeat>k\r\n");
    // Adding the snippet also opens its category, so the new node is in view.
    EXPECT_TRUE(TreeView_GetItemState(pane.Handle(), TreeItemOfNode(pane.Handle(), 0), TVIS_EXPANDED) & TVIS_EXPANDED);

    // Cancel writes nothing; the next new snippet's window shows the text left in it.
    const std::string before = Ini();
    // No Select is needed: Loops is still current after the snippet was added, otherwise New
    // Snippet would be off.
    Popup({Key('n')}, [&](const TDialogDriver& driver) {
        Answer(driver, "New Snippet", "While");
        AnswerText(driver, "While", "While>a=1", SnippetTextFormIds::btnCancel);
    });
    EXPECT_EQ(Ini(), before);
    Popup({Key('n')}, [&](const TDialogDriver& driver) {
        Answer(driver, "New Snippet", "Until");
        shown = AnswerText(driver, "Until", std::nullopt, SnippetTextFormIds::btnSave);
    });
    EXPECT_EQ(shown, "While>a=1");
    const std::string second = FileNameOf(Ini(), "Until");
    EXPECT_NE(second, first);
    EXPECT_EQ(SnippetFile(second), "While>a=1\r\n");
    EXPECT_EQ(Tree(), (Lines{"Loops", "  For each", "  Until"}));
}

TEST_F(SnippetsPaneTest, ThePopupFollowsTheCurrentItem)
{
    UseSample();
    EXPECT_EQ(Tree(), (Lines{"Loops", "  For each", "  While", "Windows", "  Activate", "Empty"}));
    struct Case {
        size_t Node;
        const char* Menu;
    };
    // Disabled items are marked (off) and a submenu's items stand in braces. Move to... is missing
    // on a category, and on a snippet it leaves out the snippet's own: Activate, node 4, isn't
    // offered Windows. Delete is off for Loops, which has snippets, and on for Empty.
    const Case cases[] = {
        {1, "&Insert Snippet; New &Category; &New Snippet (off); &Edit; &Rename; &Delete; &Move to... {Windows; Empty}"},
        {4, "&Insert Snippet; New &Category; &New Snippet (off); &Edit; &Rename; &Delete; &Move to... {Loops; Empty}"},
        {0, "&Insert Snippet (off); New &Category; &New Snippet; &Edit (off); &Rename; &Delete (off)"},
        {5, "&Insert Snippet (off); New &Category; &New Snippet; &Edit (off); &Rename; &Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Node);
        Select(c.Node);
        EXPECT_EQ(Popup({kEscape}), c.Menu);
    }
}

TEST_F(SnippetsPaneTest, InsertAndDoubleClickGiveTheSnippetsLinesAndAMissingFileIsAnError)
{
    UseSample();
    Select(2);
    Popup({Key('i')});
    EXPECT_EQ(inserted, Lines{"While>a=1\r\nEndWhile\r\n"});

    Select(1);
    // The pointer is put on the node and the messages carry the same point in client coordinates,
    // so both agree whichever one is asked for.
    const POINT centre = NodeCentre(1);
    ::SetCursorPos(centre.x, centre.y);
    POINT client = centre;
    ::ScreenToClient(pane.Handle(), &client);
    ::PostMessageA(pane.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    ::PostMessageA(pane.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    // Posted messages are handled when this thread runs its message loop, so it keeps running them
    // until the second text arrives. After five seconds it gives up, and the check below fails.
    const DWORD end = ::GetTickCount() + 5000;
    while (inserted.size() < 2 && ::GetTickCount() < end) {
        application.ProcessMessages();
        ::Sleep(10);
    }
    EXPECT_EQ(inserted, (Lines{"While>a=1\r\nEndWhile\r\n", "Let>k=0\r\nRepeat>k\r\n"}));

    ::DeleteFileA(data.File("snippets\\3.txt").c_str());
    // Node 4 is Activate, whose 3.txt was just deleted while the loaded tree still lists it.
    Select(4);
    TMessageAnswers answers(application);
    Popup({Key('i')});
    EXPECT_EQ(answers.Texts(), Lines{"Cannot find snippet file!"});
    EXPECT_EQ(inserted.size(), 2u);
}

TEST_F(SnippetsPaneTest, EditShowsTheFileAndSaveWritesItBack)
{
    UseSample();
    Select(1);
    std::string shown;
    Popup({Key('e')}, [&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow(kSnippetTextFormClass, "For each");
        const auto memoStyle = ::GetWindowLongA(window.Control(SnippetTextFormIds::Memo1), GWL_STYLE);
        EXPECT_TRUE((memoStyle & WS_HSCROLL) && (memoStyle & WS_VSCROLL)) << "both scroll bars";
        EXPECT_EQ(::GetWindowLongA(window.Control(SnippetTextFormIds::btnSave), GWL_STYLE) & BS_DEFPUSHBUTTON,
                  BS_DEFPUSHBUTTON);
        const RECT bounds = window.Bounds();
        RECT owner{};
        ::GetWindowRect(host.Handle(), &owner);
        EXPECT_NEAR((bounds.left + bounds.right) / 2, (owner.left + owner.right) / 2, 2) << "centred on the editor";
        EXPECT_EQ(window.Text(SnippetTextFormIds::btnCancel), "&Cancel");
        const HWND memo = window.Control(SnippetTextFormIds::Memo1);
        // SendInput reaches whichever window has the focus, so Ctrl+A has to wait until the memo
        // has it.
        driver.WaitUntil([&] { return window.FocusedControl() == memo; }, "the memo focused");
        PressCtrlA();
        driver.WaitUntil(
            [&] {
                // These start at values that fail the test, so it passes only on what the memo
                // wrote. The addresses are valid for the memo because the driver's thread belongs
                // to the same process.
                DWORD start = 1, end = 0;
                window.Send(SnippetTextFormIds::Memo1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                return start == 0 && end == window.Text(SnippetTextFormIds::Memo1).size();
            },
            "Ctrl+A selecting the whole text");
        shown = AnswerText(driver, "For each", "Let>k=1\r\nRepeat>k\r\nEnd>", SnippetTextFormIds::btnSave);
    });
    // The file's last line break isn't shown in the memo, and saving puts one back after the new
    // text.
    EXPECT_EQ(shown, "Let>k=0\r\nRepeat>k");
    EXPECT_EQ(SnippetFile("1.txt"), "Let>k=1\r\nRepeat>k\r\nEnd>\r\n");
    Popup({Key('e')}, [&](const TDialogDriver& driver) {
        AnswerText(driver, "For each", "changed", SnippetTextFormIds::btnCancel);
    });
    EXPECT_EQ(SnippetFile("1.txt"), "Let>k=1\r\nRepeat>k\r\nEnd>\r\n");
    EXPECT_EQ(Ini(), kSample);
}

TEST_F(SnippetsPaneTest, RenamesRefuseTakenNamesAndARenamedCategoryGoesLast)
{
    UseSample();
    TMessageAnswers answers(application);
    Select(1);
    std::string offered;
    // The box opens with the old name as its text. While is refused because node 2, in the same
    // category, already has it.
    Popup({Key('r')}, [&](const TDialogDriver& driver) { offered = Answer(driver, "Rename Snippet", "While"); });
    EXPECT_EQ(offered, "New Name:|For each");
    EXPECT_EQ(answers.Texts(), Lines{"Snippet While already exists."});
    EXPECT_EQ(Ini(), kSample);

    Select(0);
    Popup({Key('r')}, [&](const TDialogDriver& driver) { offered = Answer(driver, "Rename Category", "Repeats"); });
    EXPECT_EQ(offered, "New Name:|Loops");
    EXPECT_EQ(Ini(), "[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n[Repeats]\r\nFor each=1.txt\r\nWhile=2.txt\r\n");
    EXPECT_EQ(Tree(), (Lines{"Windows", "  Activate", "Empty", "Repeats", "  For each", "  While"}));
    EXPECT_EQ(TreeView_GetSelection(pane.Handle()), nullptr) << "the tree was built again";
}

TEST_F(SnippetsPaneTest, AMoveIsRefusedWhereTheNameIsTakenAndTheFileStays)
{
    // The sample with one more category, whose "while" differs from While in letter case alone. It
    // is written before the load, so the submenu lists Other too.
    data.Write("snippets.ini", std::string(kSample) + "[Other]\r\nwhile=9.txt\r\n");
    ::CreateDirectoryA(data.File("snippets").c_str(), nullptr);
    data.Write("snippets\\2.txt", "While>a=1\r\n");
    pane.LoadSnippets();
    TMessageAnswers answers(application);
    Select(2);
    // The submenu lists Windows, Empty and Other: the third is refused, the second taken.
    Popup({Key('m'), kDown, kDown, kEnter});
    EXPECT_EQ(answers.Texts(), Lines{"An item called While already exists in Other"});
    EXPECT_EQ(Ini(), std::string(kSample) + "[Other]\r\nwhile=9.txt\r\n");

    // While is still node 2, since the refused move changed nothing. One step down from Windows is
    // Empty.
    Select(2);
    Popup({Key('m'), kDown, kEnter});
    EXPECT_EQ(Ini(), "[Loops]\r\nFor each=1.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\nWhile=2.txt\r\n[Other]\r\nwhile=9.txt\r\n");
    EXPECT_EQ(Tree(), (Lines{"Loops", "  For each", "Windows", "  Activate", "Empty", "  While", "Other", "  while"}));
    EXPECT_EQ(SnippetFile("2.txt"), "While>a=1\r\n");
}

TEST_F(SnippetsPaneTest, DeleteAsksForASnippetAndRefusesACategoryWithSnippets)
{
    UseSample();
    // The boxes are answered in this order: No keeps For each, Yes deletes it.
    TMessageAnswers answers(application, {"No", "Yes"});
    Select(1);
    Popup({Key('d')});
    EXPECT_TRUE(SnippetFileExists("1.txt"));
    Select(1);
    Popup({Key('d')});
    EXPECT_FALSE(SnippetFileExists("1.txt"));
    EXPECT_EQ(Ini(), "[Loops]\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n[Empty]\r\n");
    EXPECT_EQ(Tree(), (Lines{"Loops", "  While", "Windows", "  Activate", "Empty"}));

    // The deletion has moved the nodes up: 2 is now Windows and 4 is Empty. Windows still holds
    // Activate, so Delete is off there.
    Select(2);
    Popup({Key('d'), kEscape});  // off: the key chooses nothing
    Select(4);
    Popup({Key('d')});
    EXPECT_EQ(answers.Texts(), (Lines{"Delete snippet For each?", "Delete snippet For each?"}))
        << "an empty category goes without a question";
    EXPECT_EQ(Ini(), "[Loops]\r\nWhile=2.txt\r\n[Windows]\r\nActivate=3.txt\r\n");
    EXPECT_EQ(Tree(), (Lines{"Loops", "  While", "Windows", "  Activate"}));
}

} // namespace

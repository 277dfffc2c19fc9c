// Tests of TPopupMenu on real menus: keys sent to the shown menu choose, skip or dismiss items; a column break; the pictures.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/dialog_driver.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/menu_pictures.h"
#include "ui/popup_menu.h"

namespace {

// The class name Windows gives to popup menu windows. The driver's wait and NoteVisibleMenu both
// recognise a menu by it.
constexpr const char* kMenuClass = "#32768";
constexpr POINT kMenuPoint{200, 200};

// A key as the menu's loop reads it: a key press (WM_KEYDOWN) or a typed character (WM_CHAR).
struct TKey {
    UINT Message;
    WPARAM Code;
};
constexpr TKey kDown{WM_KEYDOWN, VK_DOWN};
constexpr TKey kEnter{WM_KEYDOWN, VK_RETURN};
constexpr TKey kEscape{WM_KEYDOWN, VK_ESCAPE};
constexpr TKey Char(char c) { return {WM_CHAR, static_cast<WPARAM>(c)}; }

// EnumThreadWindows calls this for each window. `found` carries the address of a bool that is set
// on a match and not reset, so a later window cannot undo an earlier hit.
BOOL CALLBACK NoteVisibleMenu(HWND window, LPARAM found)
{
    char name[64];
    if (::GetClassNameA(window, name, sizeof(name)) > 0 && std::string(name) == kMenuClass && ::IsWindowVisible(window))
        *reinterpret_cast<bool*>(found) = true;
    // TRUE keeps the enumeration going.
    return TRUE;
}

// Looks only at windows of the calling thread, so it has to be called on the thread that shows the
// menu, as the click handlers do.
bool ThreadShowsMenu()
{
    bool shown = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteVisibleMenu, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Posts the key to the menu and waits until the menu's loop has handled it. A sent message is handled
// at the thread's next look into its queue, so the second of two comes after the key (keys posted all at
// once led Wine's menu loop to other choices than the same keys one by one).
void Press(HWND menu, const TKey& key)
{
    ::PostMessageA(menu, key.Message, key.Code, 0);
    // Each wait is limited to five seconds. The result is ignored because the key may just have
    // closed the menu, and its window with it.
    for (int round = 0; round < 2; ++round)
        ::SendMessageTimeoutA(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override { owner.Show(); }

    // Shows `menu` while a driver presses `keys` in the menu; the driver's failure fails the test.
    std::optional<size_t> PopupPressing(TPopupMenu& menu, const std::vector<TKey>& keys)
    {
        // The script has to exist before Popup is called, since Popup returns only when the menu
        // has closed and the keys are what close it.
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow shown = driver.WaitForWindow(kMenuClass);
            // Every key goes to the first menu window found, even while a submenu is open: a
            // single menu loop reads the keys and applies them to the innermost open menu.
            for (const TKey& key : keys) Press(shown.Handle(), key);
        });
        const std::optional<size_t> chosen = menu.Popup(owner.Handle(), kMenuPoint);
        // An empty string means the script ran without failure. Joining here also ends the script
        // before `keys`, which it reads by reference, goes out of scope.
        EXPECT_EQ(script.Join(), "");
        return chosen;
    }

    // Declared before `owner`, which is built from it and must be destroyed first.
    TApplication application{"Kolvex"};
    TForm owner{application, {"KolvexMenuOwner", "Owner", TBorderStyle::Sizeable, 100, 100, 400, 300}};
};

struct TChoiceCase {
    const char* Description;
    std::vector<TKey> Keys;
    // The index among the menu's own items, separators included; nullopt when nothing was chosen.
    std::optional<size_t> Chosen;
};

TEST_F(PopupMenuTest, KeysChooseAnEnabledItemOnceAfterTheMenuClosesOrNothing)
{
    // Menu keys skip the separator: the first Down selects item 0 and the second selects item 2,
    // the disabled one, so Enter there must choose nothing. The last item has index 3 because the
    // separator counts as 1.
    const TChoiceCase cases[] = {
        {"the first item", {kDown, kEnter}, 0},
        {"the access key", {Char('x')}, 3},
        // Wine closes the menu here; Escape closes it should it stay open.
        {"Enter on the disabled item", {kDown, kDown, kEnter, kEscape}, std::nullopt},
        {"the disabled item's access key", {Char('d'), kEscape}, std::nullopt},
        {"Escape", {kEscape}, std::nullopt},
    };
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.Description);
        std::vector<int> clicks(4, 0);
        bool menuShownAtClick = false;
        TPopupMenu menu;
        // `index` is copied because the returned handler outlives this call; the counters are
        // shared by reference.
        const auto counting = [&](size_t index) {
            return [&, index] {
                ++clicks[index];
                // Once true it stays true, so a single click made while the menu was still visible
                // fails the case.
                menuShownAtClick = menuShownAtClick || ThreadShowsMenu();
            };
        };
        menu.Add({.Caption = "&Open", .OnClick = counting(0)});
        // The separator and the disabled item get handlers too, so that a wrong call would show up
        // in the counters.
        menu.Add({.Caption = "-", .OnClick = counting(1)});
        menu.Add({.Caption = "&Disabled", .OnClick = counting(2), .Enabled = false});
        menu.Add({.Caption = "E&xit", .ShortcutText = "Ctrl+Q", .OnClick = counting(3)});

        EXPECT_EQ(PopupPressing(menu, c.Keys), c.Chosen);
        std::vector<int> expectedClicks(4, 0);
        // Tests whether there is a choice, not its value, so index 0 counts as chosen.
        if (c.Chosen) expectedClicks[*c.Chosen] = 1;
        EXPECT_EQ(clicks, expectedClicks);
        EXPECT_FALSE(menuShownAtClick);
    }
}

TEST_F(PopupMenuTest, AHandlerMayRebuildTheMenuAndChangesShowAtTheNextPopup)
{
    TPopupMenu menu;
    int rebuilt = 0;
    // The handler removes the very item it belongs to and then goes on using its captures, so
    // Popup has to cope with the item disappearing during the call.
    menu.Add({.Caption = "&Rebuild", .OnClick = [&] {
                  ++rebuilt;
                  menu.Clear();
                  menu.Add({.Caption = "&Other"});
                  menu.Add({.Caption = "&Rebuilt"});
              }});
    // The result is the index in the menu as it was shown, although the handler has replaced the
    // items by then.
    EXPECT_EQ(PopupPressing(menu, {kDown, kEnter}), 0u);
    EXPECT_EQ(rebuilt, 1);
    ASSERT_EQ(menu.Count(), 2u);

    // 'r' now finds "&Rebuilt" at index 1. That item has no handler, so `rebuilt` stays at 1.
    EXPECT_EQ(PopupPressing(menu, {Char('r')}), 1u);
    EXPECT_EQ(rebuilt, 1);

    // Changed in place, without rebuilding: the next popup must refuse 'o' and stay open until
    // Escape.
    menu.Item(0).Enabled = false;
    EXPECT_EQ(PopupPressing(menu, {Char('o'), kEscape}), std::nullopt);
}

// A submenu's items run their own handlers and the items after the submenu keep theirs.
TEST_F(PopupMenuTest, ASubmenuItemRunsItsHandlerAndTheMenuTellsTheItemThatOpenedIt)
{
    // Chosen counts top-level items only: picking Beta reports 1, the item that opened the
    // submenu, and Exit is 2. In the last case the first Escape closes the submenu and the second
    // the menu.
    const TChoiceCase cases[] = {
        {"the submenu's second item", {Char('m'), Char('b')}, 1},
        {"the item after the submenu", {Char('x')}, 2},
        {"the submenu closed", {Char('m'), kEscape, kEscape}, std::nullopt},
    };
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.Description);
        std::vector<std::string> clicked;
        const auto noting = [&](const char* name) { return [&clicked, name] { clicked.push_back(name); }; };
        TPopupMenu menu;
        menu.Add({.Caption = "&Open", .OnClick = noting("Open")});
        menu.Add({.Caption = "&Move to...",
                  .Items = {{.Caption = "&Alpha", .OnClick = noting("Alpha")}, {.Caption = "&Beta", .OnClick = noting("Beta")}}});
        menu.Add({.Caption = "E&xit", .OnClick = noting("Exit")});

        EXPECT_EQ(PopupPressing(menu, c.Keys), c.Chosen);
        std::vector<std::string> expected;
        if (c.Chosen == 1u) expected = {"Beta"};
        if (c.Chosen == 2u) expected = {"Exit"};
        EXPECT_EQ(clicked, expected);
    }
}

TEST_F(PopupMenuTest, ANewColumnItemStandsBesideTheFirstColumn)
{
    // Declared before the menu, so the pictures outlive the items that refer to them.
    TMenuPictures pictures;
    TPopupMenu menu;
    menu.Add({.Caption = "First", .ShortcutText = "F1", .Bitmap = pictures.Picture(TMenuPictures::Scheduled)});
    menu.Add({.Caption = "Second", .Checked = true});
    menu.Add({.Caption = "Third", .NewColumn = true, .Bitmap = pictures.Picture(TMenuPictures::Disabled)});
    // Filled in by the script and read only after Join.
    RECT first{}, second{}, third{};
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow shown = driver.WaitForWindow(kMenuClass);
        // GetMenuItemRect needs the menu handle, which the menu window itself gives on
        // MN_GETHMENU. The rectangles are taken before Escape is posted, while the menu is still
        // open.
        const auto built = reinterpret_cast<HMENU>(shown.SendToWindow(MN_GETHMENU));
        ::GetMenuItemRect(shown.Handle(), built, 0, &first);
        ::GetMenuItemRect(shown.Handle(), built, 1, &second);
        ::GetMenuItemRect(shown.Handle(), built, 2, &third);
        ::PostMessageA(shown.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(menu.Popup(owner.Handle(), kMenuPoint), std::nullopt);
    // Stops here if the script failed, since the rectangles would then hold nothing to compare.
    ASSERT_EQ(script.Join(), "");
    EXPECT_EQ(second.left, first.left);
    EXPECT_GT(second.top, first.top);
    // The third item starts at or beyond the first column's right edge and level with its top.
    EXPECT_GE(third.left, first.right);
    EXPECT_EQ(third.top, first.top);
}

// The pixels of a picture, as 32-bit rows.
std::vector<DWORD> PixelsOf(HBITMAP picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = TMenuPictures::Size;
    info.bmiHeader.biHeight = TMenuPictures::Size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel the rows need no padding, so one DWORD per pixel is enough.
    std::vector<DWORD> pixels(TMenuPictures::Size * TMenuPictures::Size);
    const TWindowDC screen;
    ::GetDIBits(screen.Get(), picture, 0, TMenuPictures::Size, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

TEST(MenuPictures, FourDifferentPicturesOfSixteenPixelsSquare)
{
    const TMenuPictures pictures;
    std::vector<std::vector<DWORD>> seen;
    for (int index = 0; index < TMenuPictures::Count; ++index) {
        SCOPED_TRACE(index);
        const HBITMAP picture = pictures.Picture(index);
        ASSERT_NE(picture, nullptr);
        BITMAP bitmap{};
        ASSERT_NE(::GetObjectA(picture, sizeof(bitmap), &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, TMenuPictures::Size);
        EXPECT_EQ(bitmap.bmHeight, TMenuPictures::Size);
        const std::vector<DWORD> pixels = PixelsOf(picture);
        // Comparing with all earlier pictures covers every pair once.
        for (const std::vector<DWORD>& other : seen) EXPECT_NE(pixels, other);
        seen.push_back(pixels);
    }
    // An index just outside either end gives null instead of a picture.
    EXPECT_EQ(pictures.Picture(-1), nullptr);
    EXPECT_EQ(pictures.Picture(TMenuPictures::Count), nullptr);
}

} // namespace

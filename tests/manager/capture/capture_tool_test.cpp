// The image capture tool on the test display: the desktop and a dragged area shown and put on the clipboard, written to a file only by Save As, Escape on the overlay, a clicked object, the owner out of the way and back after every capture, the hot key set in the tool, stored and pressed, a key held elsewhere, a save that fails, the tool opened from the code builder, and pictures of the tool and its hot-key dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "desktop/clipboard_guards.h"
#include "desktop/screen_capture_win32.h"
#include "manager/capture/capture_form.h"
#include "manager/capture/capture_key_dialog.h"
#include "manager/capture/capture_overlay.h"
#include "manager/capture/capture_tool.h"
#include "manager/code_builder/code_builder.h"
#include "manager/code_builder/code_builder_form.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/test_peer.h"
#include "tests/kit/testwin_colors.h"
#include "tests/kit/wait_for.h"
#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/bitmap_file.h"
#include "ui/form.h"

namespace {

using namespace std::chrono_literals;
using namespace testwin_colors;

constexpr char kColorsWindow[] = "Capture colours";
constexpr int kColoursLeft = 900;
constexpr int kColoursTop = 800;

using TDrive = std::function<void(const TDialogDriver& driver, const TDrivenWindow& tool)>;

// The window that opens the tool; it counts the times it was hidden.
class TOwnerForm final : public TForm {
public:
    explicit TOwnerForm(TApplication& application)
        : TForm(application, {"KolvexCaptureOwner", "Owner", TBorderStyle::Sizeable, 100, 100, 500, 400})
    {
    }

    std::atomic<int> Hides{0};

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SHOWWINDOW && wParam == FALSE) ++Hides;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

// A colour value (R + G * 256 + B * 65536) as a picture's pixel (0x00RRGGBB).
uint32_t Pixel(uint32_t colour) { return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF); }

void PostCommand(const TDrivenWindow& tool, WORD command) { ::PostMessageA(tool.Handle(), WM_COMMAND, command, 0); }

std::string StatusText(const TDrivenWindow& tool)
{
    const HWND bar = ::FindWindowExA(tool.Handle(), nullptr, STATUSCLASSNAMEA, nullptr);
    char text[512] = {};
    ::SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

// A press of the left button at `from` and its release at `to`, as the user's mouse gives them.
void Drag(POINT from, POINT to)
{
    PressMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    MoveMouseTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    PressMouseAt(to, MOUSEEVENTF_LEFTUP);
}

void Click(POINT at) { Drag(at, at); }

// A window of the test drawn anew, kept in the screens folder.
void SavePicture(const TDrivenWindow& window, const std::string& name)
{
    ::RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowPng(window.Handle(), ScreensFolder() + name));
}

std::optional<TBitmapImage> ReadBitmap(const std::string& path)
{
    return DecodeBitmapFile(ScratchFolder::ReadFileBytes(path)).Image;
}

// The bitmap on the clipboard, in the pixels a capture has; none when it holds no bitmap.
std::optional<TBitmapImage> ClipboardBitmap()
{
    const TOpenClipboard clipboard(nullptr);
    if (!clipboard.IsOpen()) return std::nullopt;
    return screen_capture::BitmapPixels(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
}

void EmptyTheClipboard()
{
    const TOpenClipboard clipboard(nullptr);
    if (clipboard.IsOpen()) ::EmptyClipboard();
}

class CaptureToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--colors", kColorsWindow});
        colours = peer->TopWindow(kColorsWindow);
        // Away from where the tool shows, so that the tool, which stays on the screen for the hot key's
        // captures, covers none of it.
        ::SetWindowPos(colours, HWND_TOPMOST, kColoursLeft, kColoursTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        origin = {0, 0};
        ::ClientToScreen(colours, &origin);
        const POINT pattern = PatternCorner();
        ASSERT_TRUE(WaitFor([&] {
            return screen_capture::ScreenPixel(pattern.x, pattern.y) == PatternColour(0, 0);
        })) << "the colour window shows at its new place";
    }
    static void TearDownTestSuite() { peer.reset(); }

    void SetUp() override
    {
        EmptyTheClipboard();
        owner.Show();
    }

    TCaptureToolContext Context(const std::string& dataFolder)
    {
        return {application, settings, dataFolder, [this](bool open) { openNotices.push_back(open); }};
    }

    // Shows the tool modally over the owner while `drive` acts on it from a thread of its own; the
    // tool is closed once the script is done.
    void Run(TfrmCapture& tool, const TDrive& drive)
    {
        TDialogScript script(
            [&](const TDialogDriver& driver) {
                const TDrivenWindow window = driver.WaitForWindow(kCaptureFormClass);
                drive(driver, window);
                window.Close();
            },
            20s);
        tool.ShowModal();
        EXPECT_EQ(script.Join(), "");
    }

    // Waits until the capture is on the clipboard, the last of its steps (the clipboard was emptied
    // before it).
    static void WaitForCaptured(const TDialogDriver& driver)
    {
        driver.WaitUntil([] { return ClipboardBitmap().has_value(); }, "the capture on the clipboard");
    }

    // Waits for the overlay, and checks that the program is out of the way or not.
    TDrivenWindow WaitForOverlay(const TDialogDriver& driver, const TDrivenWindow& tool, bool hidden) const
    {
        const TDrivenWindow overlay = driver.WaitForWindow(kCaptureOverlayClass);
        // The keys go to the overlay once it has the keyboard.
        driver.WaitUntil([&] { return overlay.FocusedControl() == overlay.Handle(); }, "the overlay focused");
        EXPECT_EQ(::IsWindowVisible(owner.Handle()) == FALSE, hidden);
        EXPECT_EQ(tool.Visible(), !hidden);
        return overlay;
    }

    // The pattern of the colour window, on the screen.
    static POINT PatternCorner() { return {origin.x + kPatternLeft, origin.y + kPatternTop}; }

    static void ExpectThePattern(const TBitmapImage& image)
    {
        ASSERT_EQ(image.Width, kPatternSize);
        ASSERT_EQ(image.Height, kPatternSize);
        for (int y = 0; y < kPatternSize; ++y)
            for (int x = 0; x < kPatternSize; ++x)
                ASSERT_EQ(image.Pixels[static_cast<size_t>(y * kPatternSize + x)], Pixel(PatternColour(x, y)))
                    << "pixel " << x << "," << y;
    }

    inline static std::unique_ptr<TTestPeer> peer;
    inline static HWND colours = nullptr;
    inline static POINT origin{0, 0};

    TApplication application{"Tavrix"};
    TOwnerForm owner{application};
    TMemorySettingsStore settings;
    ScratchFolder folder;
    std::vector<bool> openNotices;
};

TEST_F(CaptureToolTest, TheDesktopIsShownAndOnTheClipboardAndOnlySaveAsWritesIt)
{
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, CaptureIds::Desktop1);
        WaitForCaptured(driver);
        EXPECT_EQ(window.Caption(), kCaptureCaption);
    });
    EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << "no capture written unasked into the data folder";
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(tool.Picture());
    EXPECT_EQ(tool.Picture()->Width, width);
    EXPECT_EQ(tool.Picture()->Height, height);
    const std::optional<TBitmapImage> clipboard = ClipboardBitmap();
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(clipboard->Width, width);
    EXPECT_EQ(clipboard->Height, height);
    // The program was out of the way for the capture, and is back.
    EXPECT_GT(owner.Hides.load(), 0);
    EXPECT_TRUE(::IsWindowVisible(owner.Handle()));

    EXPECT_EQ(tool.NextFile(), folder.File("Capture1.bmp")) << "what Save As offers first";
    tool.SaveAs(tool.NextFile());
    const std::optional<TBitmapImage> written = ReadBitmap(folder.File("Capture1.bmp"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Pixels, tool.Picture()->Pixels);
    EXPECT_EQ(tool.NextFile(), folder.File("Capture2.bmp"));
}

TEST_F(CaptureToolTest, ADraggedAreaGivesThatAreasPixels)
{
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, CaptureIds::ScreenArea1);
        WaitForOverlay(driver, window, true);
        const POINT corner = PatternCorner();
        // Dragged from the far corner back to the near one.
        Drag({corner.x + kPatternSize, corner.y + kPatternSize}, corner);
        WaitForCaptured(driver);
    });
    ASSERT_TRUE(tool.Picture());
    ExpectThePattern(*tool.Picture());
    const std::optional<TBitmapImage> clipboard = ClipboardBitmap();
    ASSERT_TRUE(clipboard);
    ExpectThePattern(*clipboard);
    EXPECT_TRUE(::IsWindowVisible(owner.Handle()));
}

TEST_F(CaptureToolTest, EscapeOnTheOverlayGivesNothing)
{
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, CaptureIds::ScreenArea1);
        const TDrivenWindow overlay = WaitForOverlay(driver, window, true);
        PressKeys({VK_ESCAPE});
        driver.WaitUntilClosed(overlay);
        driver.WaitUntil([&] { return window.Visible(); }, "the tool back");
    });
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    EXPECT_FALSE(tool.Picture());
    EXPECT_FALSE(ClipboardBitmap());
    EXPECT_TRUE(::IsWindowVisible(owner.Handle()));
}

TEST_F(CaptureToolTest, AClickedObjectGivesThatWindow)
{
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, CaptureIds::Object1);
        WaitForOverlay(driver, window, true);
        Click({origin.x + kBlockSize / 2, origin.y + kBlockSize / 2});
        WaitForCaptured(driver);
        // The picture of the tool with its capture, for a look.
        SavePicture(window, "capture-tool.png");
    });
    const std::optional<TBitmapImage>& written = tool.Picture();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width, kWindowWidth);
    EXPECT_EQ(written->Height, kWindowHeight);
    for (int block = 0; block < kBlockCount; ++block)
        EXPECT_EQ(written->Pixels[static_cast<size_t>(kBlockSize / 2 * kWindowWidth + block * kBlockSize + kBlockSize / 2)],
                  Pixel(kBlockColours[block]))
            << "block " << block;
}

// How a capture of each menu item ends, and whether it puts the program out of the way first.
struct TRestoreCase {
    const char* Name;
    WORD Command;
    bool Overlay;  // the capture waits on the overlay, which Escape ends
    bool Hides;

    friend void PrintTo(const TRestoreCase& c, std::ostream* out) { *out << c.Name; }
};

class CaptureRestoreTest : public CaptureToolTest, public ::testing::WithParamInterface<TRestoreCase> {};

TEST_P(CaptureRestoreTest, TheOwnerIsBackAfterTheCapture)
{
    const TRestoreCase& c = GetParam();
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, c.Command);
        if (c.Overlay) {
            const TDrivenWindow overlay = WaitForOverlay(driver, window, c.Hides);
            PressKeys({VK_ESCAPE});
            driver.WaitUntilClosed(overlay);
        } else {
            driver.WaitUntil([&] { return owner.Hides.load() > 0; }, "the program out of the way");
        }
        driver.WaitUntil([&] { return window.Visible() && ::IsWindowVisible(owner.Handle()); }, "the program back");
    });
    EXPECT_EQ(owner.Hides.load() > 0, c.Hides) << c.Name;
    EXPECT_TRUE(::IsWindowVisible(owner.Handle())) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureRestoreTest,
    ::testing::Values(TRestoreCase{"desktop", CaptureIds::Desktop1, false, true},
                      TRestoreCase{"screen area", CaptureIds::ScreenArea1, true, true},
                      TRestoreCase{"area after a delay", CaptureIds::ScreenAreaafter5SecondDelay1, true, false},
                      TRestoreCase{"active window", CaptureIds::ActiveWindow1, false, true},
                      TRestoreCase{"object", CaptureIds::Object1, true, true}),
    [](const ::testing::TestParamInfo<TRestoreCase>& info) { return std::to_string(info.index); });

TEST_F(CaptureToolTest, TheHotKeySetInTheToolIsStoredAndCaptures)
{
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        EXPECT_EQ(StatusText(window),
                  "Use Ctrl+Shift+F12 to invoke capture from another application - click here to change.");
        const HWND bar = ::FindWindowExA(window.Handle(), nullptr, STATUSCLASSNAMEA, nullptr);
        ::PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
        ::PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
        const TDrivenWindow dialog = driver.WaitForWindow(kCaptureKeyDialogClass, kCaptureKeyDialogCaption);
        // A key without modifiers: Wine sets the modifiers' state anew from the display's keyboard when
        // the focus moves (as it does when the dialog closes), which could drop injected ones.
        dialog.Send(CaptureKeyIds::HotKey, HKM_SETHOTKEY, MAKEWORD(VK_F9, 0));
        SavePicture(dialog, "capture-hot-key.png");
        // Closed by its close box, the dialog still gives its key.
        dialog.Close();
        driver.WaitUntil(
            [&] {
                return StatusText(window) ==
                       "Use F9 to invoke capture from another application - click here to change.";
            },
            "the new key shown");

        // The key captures an area with the program left where it is.
        PressKeys({VK_F9});
        WaitForOverlay(driver, window, false);
        const POINT corner = PatternCorner();
        Drag(corner, {corner.x + kPatternSize, corner.y + kPatternSize});
        WaitForCaptured(driver);
        const std::optional<TBitmapImage> area = ClipboardBitmap();
        ASSERT_TRUE(area);
        ExpectThePattern(*area);

        // After it, the desktop is captured without hiding the program too.
        EmptyTheClipboard();
        PostCommand(window, CaptureIds::Desktop1);
        WaitForCaptured(driver);
    });
    EXPECT_EQ(settings.ReadSetting("IMGCAPKEY"), "F9");
    EXPECT_EQ(owner.Hides.load(), 0);
    // Closed, the tool holds the key no more.
    constexpr int kProbeId = 0x1234;
    EXPECT_TRUE(::RegisterHotKey(owner.Handle(), kProbeId, 0, VK_F9));
    ::UnregisterHotKey(owner.Handle(), kProbeId);
}

TEST_F(CaptureToolTest, AKeyAnotherProgramHoldsIsShownAsTaken)
{
    // The system gives a key combination to one window only.
    constexpr int kHolderId = 0x1235;
    ASSERT_TRUE(::RegisterHotKey(owner.Handle(), kHolderId, MOD_CONTROL | MOD_SHIFT, VK_F12));
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver&, const TDrivenWindow& window) {
        EXPECT_EQ(StatusText(window), "Ctrl+Shift+F12 is taken by another program - click here to choose another key.");
    });
    ::UnregisterHotKey(owner.Handle(), kHolderId);
    EXPECT_FALSE(tool.HotKeyRegistered());
}

TEST_F(CaptureToolTest, ASaveThatFailsIsToldAndLosesNothing)
{
    const std::string unwritten = folder.File("missing") + "\\shot.bmp";
    TMessageAnswers answers(application);
    TfrmCapture tool(Context(folder.Path()), owner.Handle());
    Run(tool, [&](const TDialogDriver& driver, const TDrivenWindow& window) {
        PostCommand(window, CaptureIds::Desktop1);
        WaitForCaptured(driver);
    });
    ASSERT_TRUE(tool.Picture());
    tool.SaveAs(unwritten);
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_NE(answers.Texts()[0].find("Could not save \"" + unwritten + "\""), std::string::npos) << answers.Texts()[0];
    EXPECT_EQ(folder.Names(), std::vector<std::string>{}) << "no file, and no folder made";
    EXPECT_EQ(tool.NextFile(), folder.File("Capture1.bmp"));
    // The capture is still there, and is saved where a file can be written.
    ASSERT_TRUE(tool.Picture());
    tool.SaveAs(folder.File("kept"));
    const std::optional<TBitmapImage> written = ReadBitmap(folder.File("kept.bmp"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Pixels, tool.Picture()->Pixels);
    EXPECT_EQ(tool.NextFile(), folder.File("kept1.bmp"));
}

TEST_F(CaptureToolTest, TheProgramIsToldWhileTheToolIsOpen)
{
    TDialogScript script([](const TDialogDriver& driver) {
        driver.WaitForWindow(kCaptureFormClass, kCaptureCaption).Close();
    });
    ShowCaptureTool(Context(folder.Path()), owner.Handle());
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(openNotices, (std::vector<bool>{true, false}));
}

TEST_F(CaptureToolTest, OpenedFromTheCodeBuilderACaptureHidesTheBuilderAndBringsItBack)
{
    const std::string definitions =
        folder.Write("comdef.ini", "[FindImagePos]\r\nDescription=Finds an image\r\nNumFields=0\r\nCaptureTool=1\r\n");
    TCodeBuilder builder({application, definitions, [this] { return owner.Handle(); }, {},
                          [this](HWND builderWindow) { ShowCaptureTool(Context(folder.Path()), builderWindow); }});
    TDialogScript script(
        [&](const TDialogDriver& driver) {
            const TDrivenWindow form = driver.WaitForWindow(kCodeBuilderFormClass, kCodeBuilderCaption);
            form.Click(CodeBuilderIds::btnCapture);
            const TDrivenWindow tool = driver.WaitForWindow(kCaptureFormClass);
            EXPECT_EQ(::GetWindow(tool.Handle(), GW_OWNER), form.Handle());
            PostCommand(tool, CaptureIds::Desktop1);
            WaitForCaptured(driver);
            EXPECT_TRUE(form.Visible());
            EXPECT_TRUE(::IsWindowVisible(owner.Handle()));
            tool.Close();
            driver.WaitUntilClosed(tool);
            form.Click(CodeBuilderIds::btnCancel);
        },
        20s);
    EXPECT_EQ(builder.Build("FindImagePos", 150, 120, ""), "");
    EXPECT_EQ(script.Join(), "");
    EXPECT_GT(owner.Hides.load(), 0);
    EXPECT_EQ(openNotices, (std::vector<bool>{true, false}));
}

} // namespace

// TfrmCapture: the image capture tool's window: the picture of the last capture, the menus that capture the desktop, an area, the active window or the object under a click, the file Save As writes it to, and the hot key that captures an area from any program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "manager/capture/capture_rules.h"
#include "manager/capture/capture_tool.h"
#include "ui/actions.h"
#include "ui/bitmap_file.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/image.h"
#include "ui/menu_bar.h"
#include "ui/status_bar.h"

inline constexpr char kCaptureFormClass[] = "TfrmCapture";
inline constexpr char kCaptureCaption[] = "Image Capture";
// The hot key's identifier is the local atom of this name.
inline constexpr char kCaptureKeyAtomName[] = "PauseKey";

// How long the tool waits before every capture, so that the screen has settled (the program's
// windows gone), and how long the delayed area capture waits first.
inline constexpr uint32_t kCaptureSettleMs = 500;
inline constexpr uint32_t kCaptureDelayMs = 5000;

// Control and menu command ids, for the programs and tests that drive the tool; the menu's ids are
// the ones the menu bar gives its items in order.
namespace CaptureIds {
inline constexpr int Image1 = 101;
inline constexpr WORD File1 = TMenuBar::kFirstCommandId;
inline constexpr WORD SaveAs1 = File1 + 1;
inline constexpr WORD Exit1 = File1 + 2;
inline constexpr WORD Capture1 = File1 + 3;
inline constexpr WORD Desktop1 = File1 + 4;
inline constexpr WORD ScreenArea1 = File1 + 5;
inline constexpr WORD ScreenAreaafter5SecondDelay1 = File1 + 6;
inline constexpr WORD ActiveWindow1 = File1 + 7;
inline constexpr WORD Object1 = File1 + 8;
} // namespace CaptureIds

// What one capture takes. The area captures differ in what comes first: the plain one hides the
// program's windows, the delayed one waits kCaptureDelayMs, the hot key's starts over another program.
enum class TCaptureKind { Desktop, ScreenArea, DelayedScreenArea, HotKeyArea, ActiveWindow, Object };

class TfrmCapture final : public TForm {
public:
    TfrmCapture(const TCaptureToolContext& context, HWND owner);
    ~TfrmCapture() override;

    // Takes one capture as its menu item or the hot key does: the program's windows hidden first while
    // the minimise setting is on (the plain area capture turns it on, the delayed and hot-key captures
    // off, the others leave it), the settling pause, the picture taken; then the picture is shown, put
    // and put on the clipboard; only Save As writes it to a file. Nothing while another capture runs;
    // a cancelled pick (or the tool closing during a pause) leaves the picture empty.
    void Capture(TCaptureKind kind);

    // "Save As...": the save dialog for a bitmap file, offering the first free name after the last one
    // saved (Capture1.bmp in the data folder at first), then SaveAs with the chosen name. Nothing
    // without a picture.
    void SaveAs1Click();
    // Writes the picture shown to `path` (".bmp" added when missing); nothing without a picture. An
    // error is told in a message box.
    void SaveAs(const std::string& path);

    // The status bar's click: the "Change Hotkey" dialog, then the key it gives registered, shown and
    // stored in IMGCAPKEY.
    void ChangeHotKey();

    const std::optional<TBitmapImage>& Picture() const { return picture_; }
    // The name Save As starts from: numbered after the last file saved.
    const std::string& NextFile() const { return nextFile_; }
    std::string StatusText() const;
    bool HotKeyRegistered() const { return keyRegistered_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // FormShow: the hot key read from IMGCAPKEY, shown and registered.
    void OnModalShown() override;
    // FormClose: the hot key unregistered.
    void OnClose() override;

private:
    void CreateActions();
    void CreateControls();
    void LayOut();
    bool PreviewKey(const MSG& message);

    std::optional<TBitmapImage> Take(TCaptureKind kind);
    std::optional<TCaptureArea> AreaOf(TCaptureKind kind, HBITMAP still, int32_t width, int32_t height);
    void ShowPicture(std::optional<TBitmapImage> image);
    void PutOnClipboard(const TBitmapImage& image);
    // Writes the picture to `path`; true when written, else the error was told.
    bool Write(const std::string& path);

    // Registers the key (replacing the one before) and shows it, or that it is taken, in the status bar.
    void UseKey(const std::string& keyText);
    void UnregisterKey();
    bool Closing() const { return ModalResult() != mrNone; }

    TCaptureToolContext context_;
    TActionList actions_;
    std::unique_ptr<TMenuBar> menuBar_;
    std::unique_ptr<TImage> image1_;
    std::unique_ptr<TStatusBar> statusBar1_;
    int hookId_ = 0;

    std::optional<TBitmapImage> picture_;
    std::string nextFile_;
    bool minimise_ = true;
    bool capturing_ = false;

    std::string keyText_;
    TLocalAtom keyAtom_;
    bool keyRegistered_ = false;
};

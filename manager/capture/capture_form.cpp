// TfrmCapture: the menus and their actions, the steps of one capture (windows out of the way, settling, the still, the pick, the cut), the picture shown and on the clipboard, Save As, and the hot key.
#include "manager/capture/capture_form.h"

#include <stdexcept>
#include <utility>

#include <commctrl.h>

#include "desktop/screen_capture_win32.h"
#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/capture/capture_key_dialog.h"
#include "manager/capture/capture_overlay.h"
#include "manager/capture/capture_session.h"
#include "manager/dialogs/place_dialog.h"
#include "manager/library/safe_save.h"
#include "manager/scheduling/hot_key_codes.h"
#include "manager/settings/settings_store.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/form_translation.h"
#include "ui/mark_scope.h"
#include "ui/message_dialog.h"
#include "ui/picture_files.h"
#include "ui/shortcut_keys.h"

namespace {

// The client size the window opens with. The status bar is cut out of the 535 afterwards, so the
// picture area is lower than this by the bar's height.
constexpr int kClientWidth = 631;
constexpr int kClientHeight = 535;
constexpr char kBitmapFilter[] = "Bitmap Files|*.bmp";
constexpr char kBitmapExtension[] = "bmp";

// The picture as a bitmap compatible with the display, as the clipboard hands it to other programs: a
// DIB section given as CF_BITMAP reaches them (under Wine) as a handle they cannot read.
TBitmapHandle DisplayBitmapOf(const TBitmapImage& image)
{
    // The bitmap takes its format from this DC. An empty handle returned from any of the steps
    // below becomes the warning PutOnClipboard shows.
    const TWindowDC screen;
    if (!screen.Get()) return {};
    TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), image.Width, image.Height));
    if (!bitmap) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.Width;
    info.bmiHeader.biHeight = -image.Height;  // top row first, as the pixels are
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel every row is already a multiple of four bytes, so the pixels need no
    // padding between rows.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // SetDIBits returns the number of rows it copied; anything but the full height counts as a
    // failure, so a partly filled bitmap is never handed out.
    if (::SetDIBits(screen.Get(), bitmap.Get(), 0, static_cast<UINT>(image.Height), image.Pixels.data(), &info,
                    DIB_RGB_COLORS) != image.Height)
        return {};
    return bitmap;
}

// Sizes the window so that its client area, below the menu bar, is `width` by `height`.
void FitClientArea(HWND window, int width, int height)
{
    // Outer size minus client size is what the frame, caption and menu bar take. With an outer
    // width of 647 and a client width of 631 that is 16, so asking for a client width of 800 sets
    // an outer width of 816. The menu bar must be attached before this is measured.
    RECT outer{};
    RECT client{};
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                   outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The part of the screen a window covers; none for no window or one wholly off the screen.
std::optional<TCaptureArea> WindowArea(HWND window, int32_t screenWidth, int32_t screenHeight)
{
    RECT bounds{};
    if (!window || !::GetWindowRect(window, &bounds)) return std::nullopt;
    // GetWindowRect gives screen coordinates. They serve as picture coordinates because Take
    // copies the screen starting at 0, 0.
    const TCaptureArea area =
        AreaOnScreen(bounds.left, bounds.top, bounds.right, bounds.bottom, screenWidth, screenHeight);
    if (area.Empty()) return std::nullopt;
    return area;
}

} // namespace

// The order of the steps matters: the controls come first because the menu bar counts in
// FitClientArea's measurement, the window is placed once it has its final size, and the
// translation needs the finished menus. The hot key is not registered here but in OnModalShown.
TfrmCapture::TfrmCapture(const TCaptureToolContext& context, HWND owner)
    : TForm(context.Application,
            {.ClassName = kCaptureFormClass, .Caption = kCaptureCaption, .BorderStyle = TBorderStyle::Sizeable,
             .Owner = owner}),
      context_(context),
      nextFile_(FirstCaptureFile(context.DataFolder))
{
    CreateControls();
    FitClientArea(Handle(), kClientWidth, kClientHeight);
    LayOut();
    PlaceDialog(Handle(), owner, nullptr);
    // The menu's shortcut (Shift+Ctrl+F12) while the tool is the active window.
    hookId_ = Application().AddMessageHook([this](MSG& message) { return PreviewKey(message); });
    TranslateForm(*this);
}

// The hook's lambda holds `this`, so it has to go before the form does. UnregisterKey does nothing
// when OnClose has already released the key.
TfrmCapture::~TfrmCapture()
{
    Application().RemoveMessageHook(hookId_);
    UnregisterKey();
}

void TfrmCapture::CreateControls()
{
    // Adds an action to the list and returns the menu item that refers to it by id, so a menu
    // click and a shortcut run the same function.
    const auto action = [this](const char* caption, std::function<void()> run, const char* shortcut = "") {
        return TMenuBarItem{.ActionId = actions_.Add({.Caption = caption, .Shortcut = shortcut, .OnExecute = std::move(run)})};
    };
    // The kind is captured by value, since the inner function runs long after this one has
    // returned.
    const auto capture = [this](TCaptureKind kind) { return [this, kind] { Capture(kind); }; };
    // The order of the items fixes their command ids: File is the first id, Save As +1, Exit +2,
    // Capture +3, Desktop +4 and so on to Object +8. An item added or moved here needs the same
    // change in CaptureIds.
    std::vector<TMenuBarItem> menus{
        {.Caption = "&File",
         .Items = {action("&Save As...", [this] { SaveAs1Click(); }), action("&Exit", [this] { Close(); })}},
        {.Caption = "&Capture",
         .Items = {action("&Desktop", capture(TCaptureKind::Desktop)),
                   action("&Screen Area", capture(TCaptureKind::ScreenArea), "Shift+Ctrl+F12"),
                   action("Screen &Area after 5 Second Delay", capture(TCaptureKind::DelayedScreenArea)),
                   action("Active &Window", capture(TCaptureKind::ActiveWindow)),
                   action("&Object", capture(TCaptureKind::Object))}},
    };
    menuBar_ = std::make_unique<TMenuBar>(actions_, menus);
    menuBar_->Attach(Handle());
    // These bounds are provisional; the picture gives up the status bar's height when LayOut runs.
    image1_ = std::make_unique<TImage>(Handle(), CaptureIds::Image1, RECT{0, 0, kClientWidth, kClientHeight});
    image1_->SetVisible(true);
    statusBar1_ = std::make_unique<TStatusBar>(Handle());
}

void TfrmCapture::LayOut()
{
    // WM_SIZE can arrive while the window is still being built, before these controls exist.
    if (!image1_ || !statusBar1_) return;
    // The bar takes its new place first, because its height is subtracted from the picture's
    // below.
    statusBar1_->Resize();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // In a window made very low the subtraction goes negative: a client height of 10 with a bar of
    // 20 gives 0 here, not -10.
    image1_->SetBounds({0, 0, client.right, std::max<LONG>(0, client.bottom - statusBar1_->Height())});
}

bool TfrmCapture::PreviewKey(const MSG& message)
{
    // The hook belongs to the application and is handed messages of other windows too; the
    // shortcut counts only for this form and its child controls.
    if (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd)) return false;
    return IsShortCut(actions_, message);
}

void TfrmCapture::Capture(TCaptureKind kind)
{
    // The pauses and picks run messages, so a menu command or the hot key can arrive in the middle
    // of a capture. It is dropped here rather than nested.
    if (capturing_) return;
    const TMarkScope capturing(capturing_);
    // The setting outlasts the capture. After a hot-key capture, Desktop, Active Window and Object
    // leave the program's windows on the screen; after a plain area capture they hide them again.
    if (kind == TCaptureKind::ScreenArea) minimise_ = true;
    if (kind == TCaptureKind::DelayedScreenArea || kind == TCaptureKind::HotKeyArea) minimise_ = false;
    std::optional<TBitmapImage> image;
    try {
        image = Take(kind);
    } catch (const std::exception& error) {
        // The program's windows are back by now: the message is not shown to an empty screen.
        ShowPicture(std::nullopt);
        ShowMessageDialog(Application(), error.what(), TMessageKind::Error, TMessageButtons::Ok, Handle());
        return;
    }
    ShowPicture(std::move(image));
    // After a cancelled pick there is no picture, and the clipboard keeps what it held.
    if (picture_) PutOnClipboard(*picture_);
}

std::optional<TBitmapImage> TfrmCapture::Take(TCaptureKind kind)
{
    // Lives until Take returns, so the windows stay away through the pauses, the still and the
    // pick, and come back on every way out, the exception included.
    std::optional<THiddenOwnerChain> hidden;
    if (minimise_) hidden.emplace(Handle());
    const auto closing = [this] { return Closing(); };
    // The delay comes on top of the settling pause: 5000 + 500 ms pass before the still is taken.
    // The windows are already hidden during both.
    if (kind == TCaptureKind::DelayedScreenArea && !PauseRunningMessages(Application(), kCaptureDelayMs, closing))
        return std::nullopt;
    if (!PauseRunningMessages(Application(), kCaptureSettleMs, closing)) return std::nullopt;
    const screen_capture::TScreenSize size = screen_capture::ScreenSize();
    // The whole screen is copied whatever the kind, and the area is cut from this copy at the end.
    // What the user marks is therefore the screen as it was before the overlay covered it.
    const std::optional<screen_capture::TCapture> screen =
        screen_capture::CaptureRectangle(0, 0, size.Width, size.Height);
    // A failed copy is thrown so that Capture shows a message; a cancelled pick returns nothing
    // and passes silently.
    if (!screen) throw std::runtime_error("The screen could not be copied.");
    const std::optional<TCaptureArea> area =
        AreaOf(kind, screen->Bitmap.Get(), screen->Image.Width, screen->Image.Height);
    if (!area) return std::nullopt;
    return CropImage(screen->Image, *area);
}

std::optional<TCaptureArea> TfrmCapture::AreaOf(TCaptureKind kind, HBITMAP still, int32_t width, int32_t height)
{
    const TScreenStill screen{still, width, height};
    switch (kind) {
    case TCaptureKind::Desktop: return TCaptureArea{0, 0, width, height};
    // Asked while the program's windows are hidden if the minimise setting is on; otherwise the
    // foreground window may be this tool itself.
    case TCaptureKind::ActiveWindow: return WindowArea(::GetForegroundWindow(), width, height);
    case TCaptureKind::Object: {
        const std::optional<POINT> point = PickScreenPoint(Application(), screen);
        if (!point) return std::nullopt;
        // The overlay has hidden itself by the time the pick returns, so WindowFromPoint finds the
        // window beneath it. Only the bounds come from the live window; the pixels come from the
        // still.
        return WindowArea(::WindowFromPoint(*point), width, height);
    }
    // The three area kinds differ only in what Capture and Take do beforehand, and share the pick
    // below.
    case TCaptureKind::ScreenArea:
    case TCaptureKind::DelayedScreenArea:
    case TCaptureKind::HotKeyArea: break;
    }
    return PickScreenArea(Application(), screen);
}

void TfrmCapture::ShowPicture(std::optional<TBitmapImage> image)
{
    picture_ = std::move(image);
    // A new picture has not been saved yet, so the file name Write put in the caption is taken
    // away.
    SetCaption(kCaptureCaption);
    // The control gets a picture made from `picture_`, which stays here as the source for Save As.
    // Empty picture data clears the control.
    image1_->SetPicture(picture_ ? std::move(PictureOfImage(*picture_).Picture) : TPictureData{});
}

void TfrmCapture::PutOnClipboard(const TBitmapImage& image)
{
    // The handle is moved into the call because the clipboard owns a bitmap once it has accepted
    // it. A bitmap that could not be made and a clipboard that refused it end in the same warning.
    if (TBitmapHandle bitmap = DisplayBitmapOf(image);
        bitmap && screen_capture::PutBitmapOnClipboard(Application().Handle(), std::move(bitmap)))
        return;
    ShowMessageDialog(Application(), Tr("The capture could not be put on the clipboard."), TMessageKind::Warning,
                      TMessageButtons::Ok, Handle());
}

// Needs a picture: `picture_` is dereferenced without a test, which SaveAs has made before
// calling.
bool TfrmCapture::Write(const std::string& path)
{
    TDiskFileSystem disk;
    const TFileOutcome outcome = ReplaceFileWhole(path, EncodeBitmapFile(*picture_), disk);
    if (!outcome.Succeeded()) {
        ShowMessageDialog(Application(), outcome.Message, TMessageKind::Error, TMessageButtons::Ok, Handle());
        return false;
    }
    SetCaption(std::string(kCaptureCaption) + " - " + path);
    return true;
}

void TfrmCapture::SaveAs1Click()
{
    if (capturing_ || !picture_) return;
    // When no free name is found, the dialog offers `nextFile_` as it stands. Cancelling the
    // dialog leaves `nextFile_` unchanged.
    std::string fileName = FreeCaptureFile(nextFile_, FileExists).value_or(nextFile_);
    if (!ShowFileDialog(Handle(), kBitmapExtension, kBitmapFilter, true, true, true, false, fileName)) return;
    SaveAs(fileName);
}

void TfrmCapture::SaveAs(const std::string& path)
{
    if (!picture_) return;
    // The extension is settled before writing, so the file, the caption and the next name agree:
    // "shot" is written as "shot.bmp".
    const std::string file = WithBitmapExtension(path);
    if (!Write(file)) return;
    // Moves on only after a successful write, so a failed save offers the same name again.
    nextFile_ = FollowingCaptureFile(file);
}

void TfrmCapture::OnModalShown() { UseKey(CaptureKeyText(context_.Settings.ReadSetting(kCaptureKeySetting))); }

void TfrmCapture::OnClose() { UnregisterKey(); }

void TfrmCapture::ChangeHotKey()
{
    if (capturing_) return;
    // While the key is registered, the system turns it into WM_HOTKEY, and pressing it in the
    // dialog's field would not reach the field.
    UnregisterKey();
    // The current key goes in twice: as what the field shows at first, and as the key to compare
    // the answer with.
    const TCaptureKeyChoice choice = ChooseCaptureKey(AskCaptureKey(Application(), Handle(), keyText_), keyText_);
    if (!choice.Refusal.empty())
        ShowMessageDialog(Application(), choice.Refusal, TMessageKind::Warning, TMessageButtons::Ok, Handle());
    UseKey(choice.Key);
    // Stored whether or not the registration succeeded, so a key that another program holds now is
    // tried again when the tool is next opened.
    context_.Settings.WriteSetting(kCaptureKeySetting, choice.Key);
}

void TfrmCapture::UseKey(const std::string& keyText)
{
    UnregisterKey();
    keyText_ = keyText;
    // The atom is made once and kept; each key registered later uses the same identifier, which is
    // why the old key has to be released first.
    if (!keyAtom_) keyAtom_.Reset(::AddAtomA(kCaptureKeyAtomName));
    const std::optional<THotKey> key = ParseShortcutText(keyText);
    // The tests run from left to right, so RegisterHotKey is reached only with an identifier and a
    // readable key. It fails when the combination is already registered elsewhere.
    keyRegistered_ = keyAtom_ && key && ::RegisterHotKey(Handle(), keyAtom_.Get(), key->Modifiers, key->VirtualKey);
    statusBar1_->SetText(0, CaptureStatusText(keyText, keyRegistered_));
}

void TfrmCapture::UnregisterKey()
{
    // The flag lets UseKey, ChangeHotKey, OnClose and the destructor all call this without regard
    // to who came first.
    if (keyRegistered_) ::UnregisterHotKey(Handle(), keyAtom_.Get());
    keyRegistered_ = false;
}

std::string TfrmCapture::StatusText() const { return statusBar1_->Text(0); }

LRESULT TfrmCapture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: LayOut(); break;
    case WM_COMMAND:
        // A zero lParam marks a menu command; a control's notification carries its window handle
        // there.
        if (lParam == 0 && menuBar_) {
            bool handled = false;
            RunGuarded("capture menu", [&] { handled = menuBar_->HandleCommand(LOWORD(wParam)); });
            if (handled) return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (statusBar1_ && header->hwndFrom == statusBar1_->Handle() && header->code == static_cast<UINT>(NM_CLICK)) {
            RunGuarded("capture hot key change", [this] { ChangeHotKey(); });
            return 0;
        }
        break;
    }
    // The system posts this whichever program is active. Its wParam is the identifier given to
    // RegisterHotKey, here the atom.
    case WM_HOTKEY:
        // Not while a dialog of the tool (the save dialog, a message) holds it disabled.
        if (keyRegistered_ && wParam == keyAtom_.Get() && ::IsWindowEnabled(Handle())) {
            RunGuarded("capture hot key", [this] { Capture(TCaptureKind::HotKeyArea); });
            return 0;
        }
        break;
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

// TMessageWindows: the steps of the reused and the per-call message window, and of the input box around the host form.
#include "desktop/message_windows.h"

#include <algorithm>

#include "desktop/host_form.h"
#include "desktop/message_placement.h"
#include "interpreter/date_time.h"
#include "ui/application.h"

namespace {

// Serves a message call with either a fresh window or the one shared window, and runs the input
// box. Both window paths place, fill and then show, in that order. windows_ owns the windows,
// while messageWindow_ merely points at the shared one. A modal window is freed when its loop
// returns; one closed outside a modal loop is freed through the callback given at its creation.
// Both ways end in Free, which keeps list and pointer in step.
TScreenSize Screen() { return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

} // namespace

TMessageWindows::~TMessageWindows()
{
    // Cleared first, so that MessageWindow() gives null rather than a dying window while the list
    // is destroyed.
    messageWindow_ = nullptr;
    windows_.clear();
}

std::vector<TfrmMessage*> TMessageWindows::Windows() const
{
    std::vector<TfrmMessage*> windows;
    for (const auto& window : windows_) windows.push_back(window.get());
    return windows;
}

void TMessageWindows::ShowMessageWindow(const TMessageWindowCall& call)
{
    hostForm_.InputBlock().Release();
    if (call.NewWindow)
        ShowNewMessageWindow(call);
    else
        ShowSharedMessageWindow(call);
}

void TMessageWindows::ShowNewMessageWindow(const TMessageWindowCall& call)
{
    BringApplicationToFront();
    TfrmMessage& window = CreateMessageWindow();
    // Passing false for `reused` makes KeepPosition count for nothing here: a new window has no
    // earlier place to keep.
    Place(window, call, false);
    Fill(window, call);
    if (call.Modal)
        ShowModalAndFree(window);
    else
        window.ShowMessage();
}

void TMessageWindows::ShowSharedMessageWindow(const TMessageWindowCall& call)
{
    BringApplicationToFront();
    bool created = false;
    // A window closed by its user goes as soon as its release arrives: it is not shown again.
    if (!messageWindow_ || messageWindow_->Released()) {
        messageWindow_ = &CreateMessageWindow();
        created = true;
    }
    // A window already open outside a modal loop cannot serve a modal call, so it is closed and
    // replaced. The replacement counts as created, so KeepPosition does not carry the old place
    // over.
    if (call.Modal && messageWindow_->Visible() && !messageWindow_->IsModal()) {
        messageWindow_->Close();
        messageWindow_ = &CreateMessageWindow();
        created = true;
    }
    TfrmMessage& window = *messageWindow_;
    Place(window, call, !created);
    Fill(window, call);
    if (!call.Modal) {
        window.ShowMessage();
        return;
    }
    // Still visible here means its modal loop is already running further up the stack: the new
    // text and place suffice, and that outer call frees the window.
    if (!window.Visible()) ShowModalAndFree(window);
}

TfrmMessage& TMessageWindows::CreateMessageWindow()
{
    auto window = std::make_unique<TfrmMessage>(hostForm_.Application(), hostForm_.Handle(),
                                                [this](TfrmMessage& closed) { Free(&closed); });
    windows_.push_back(std::move(window));
    return *windows_.back();
}

void TMessageWindows::Place(TfrmMessage& window, const TMessageWindowCall& call, bool reused) const
{
    window.Place(PlaceMessageWindow(call, window.Bounds(), reused, Screen()));
}

void TMessageWindows::Fill(TfrmMessage& window, const TMessageWindowCall& call) const
{
    // Taken once, so that date and time come from the same moment, even around midnight.
    const TDateTimeParts now = hostForm_.Now();
    const TFormatSettings& formats = hostForm_.FormatSettings();
    window.SetDateLine(ShortDateText(now, formats) + " " + FormatTimePicture(formats.LongTimeFormat, now, formats));
    window.SetText(call.Text);
    window.SetStayOnTop(call.StayOnTop);
}

void TMessageWindows::ShowModalAndFree(TfrmMessage& window)
{
    {
        // The inner block ends this entry before Free destroys the window whose handle it was
        // given.
        const TRunBoxes::TShowing showing(hostForm_.RunBoxes(), window.Handle());
        window.ShowMessageModal();
    }
    // Whatever ran meanwhile, the window is freed here only if it still exists.
    Free(&window);
}

void TMessageWindows::Free(const TfrmMessage* window)
{
    // Compares addresses without touching the window, so a pointer to one already freed simply
    // finds nothing.
    const auto owned = std::find_if(windows_.begin(), windows_.end(),
                                    [window](const auto& entry) { return entry.get() == window; });
    if (owned == windows_.end()) return;
    const bool shared = messageWindow_ == window;
    // Taken off the list before it is destroyed, so that Windows() no longer lists it while its
    // destructor runs.
    std::unique_ptr<TfrmMessage> freed = std::move(*owned);
    windows_.erase(owned);
    freed.reset();
    // The reference goes with the very window it refers to, and only with it.
    if (shared) messageWindow_ = nullptr;
}

void TMessageWindows::BringApplicationToFront() const { ::SetForegroundWindow(hostForm_.Application().Handle()); }

std::optional<std::string> TMessageWindows::ShowInputBox(const TInputBoxCall& call)
{
    hostForm_.InputBlock().Release();
    HWND previous = ::GetForegroundWindow();
    ::SetWindowPos(hostForm_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    hostForm_.ForceForeground(hostForm_.Handle());
    std::optional<std::string> text;
    {
        TfrmInput box(hostForm_.Application(), hostForm_.Handle(), call);
        const TRunBoxes::TShowing showing(hostForm_.RunBoxes(), box.Handle());
        text = box.ShowInput();
    }
    hostForm_.ForceForeground(previous);
    return text;
}

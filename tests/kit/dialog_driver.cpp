// TDialogDriver: window search by process, class and caption, control access through messages with a time-out, posted clicks, and the script thread with its rescue.
#include "tests/kit/dialog_driver.h"

#include <algorithm>
#include <stdexcept>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Lets a script thread operate dialogs that another thread of the same process is showing. Waiting
// for a window yields its handle with a time-out, and control lookups, text access and clicks then
// work through that handle, looking the control up afresh each time. Texts and states are sent for
// and answered within the time-out, while clicks and closes are posted, so a click that opens a
// modal dialog returns at once. A failure travels as an exception to the script thread's entry,
// which stores its text and closes the test thread's dialogs until that thread comes back to join.
constexpr milliseconds kPollInterval(10);
// At one round per 100 ms, 5000 ms allow about 50 rounds of close requests before the quit
// message.
constexpr milliseconds kRescueTime(5000);
constexpr milliseconds kRescueInterval(100);

std::string ClassNameOf(HWND window)
{
    char buffer[256];
    const int length = ::GetClassNameA(window, buffer, sizeof(buffer));
    // A failed call gives length 0 and so an empty name, which matches no class asked for.
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

std::string WithoutAccelerators(const std::string& caption)
{
    std::string plain;
    for (char c : caption)
        if (c != '&') plain += c;
    return plain;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, milliseconds timeout,
                   const std::string& what)
{
    DWORD_PTR result = 0;
    // The return value tells whether the message was answered, and `result` holds the answer, so
    // an answer of 0 is still a success.
    if (!::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeout.count()),
                               &result))
        throw std::runtime_error(what + ": no answer within " + std::to_string(timeout.count()) + " ms");
    return static_cast<LRESULT>(result);
}

std::string WindowText(HWND window, milliseconds timeout)
{
    // The length excludes the closing NUL, so "first" gives 5 and a buffer of 6, and WM_GETTEXT
    // reports 5 copied. The text may change between the two messages, hence the smaller of both
    // counts at the end.
    const auto length = static_cast<size_t>(SendWithin(window, WM_GETTEXTLENGTH, 0, 0, timeout, "reading a text"));
    std::string text(length + 1, '\0');
    const auto copied = static_cast<size_t>(SendWithin(window, WM_GETTEXT, text.size(),
                                                       reinterpret_cast<LPARAM>(text.data()), timeout,
                                                       "reading a text"));
    text.resize(std::min(copied, length));
    return text;
}

// The system calls enumeration callbacks with its own calling convention, which a lambda lacks on 32 bits.
template <typename Visit>
BOOL CALLBACK VisitWindow(HWND window, LPARAM visitor)
{
    (*reinterpret_cast<Visit*>(visitor))(window);
    // TRUE keeps the enumeration going, so a visitor that wants the first match must ignore later
    // ones itself.
    return TRUE;
}

// The enumeration ends before this returns, so the address of the local `visit` stays valid for
// each callback.
template <typename Visit>
void ForEachTopWindow(Visit visit)
{
    ::EnumWindows(&VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
}

template <typename Visit>
void ForEachChild(HWND parent, Visit visit)
{
    ::EnumChildWindows(parent, &VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
}

// Top-level windows of this process other than those of the calling thread.
std::vector<HWND> TestWindows()
{
    std::vector<HWND> windows;
    ForEachTopWindow([&](HWND window) {
        DWORD process = 0;
        const DWORD thread = ::GetWindowThreadProcessId(window, &process);
        // Leaving out the calling thread keeps the driver from picking a window that its own
        // thread would have to serve while it waits.
        if (process == ::GetCurrentProcessId() && thread != ::GetCurrentThreadId()) windows.push_back(window);
    });
    return windows;
}

// Builds the window list for error texts, such as: KolvexDrivenForm "Driven" (disabled). A window
// that does not answer is listed with "?" instead of throwing, so the original failure still gets
// reported.
std::string DescribeVisibleWindows(milliseconds timeout)
{
    std::string description;
    for (HWND window : TestWindows()) {
        if (!::IsWindowVisible(window)) continue;
        std::string caption;
        try {
            caption = WindowText(window, timeout);
        } catch (const std::runtime_error&) {
            caption = "?";
        }
        description += (description.empty() ? "" : ", ") + ClassNameOf(window) + " " + Quoted(caption) +
                       (::IsWindowEnabled(window) ? "" : " (disabled)");
    }
    return description.empty() ? "none" : description;
}

// The condition is tested before the clock, so it runs at least once even with a time-out of zero.
// A condition that blocks can stretch the wait past the deadline, which is looked at only between
// tests.
bool WaitFor(const std::function<bool()>& condition, milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

} // namespace

std::string TDrivenWindow::Caption() const { return WindowText(window_, timeout_); }

RECT TDrivenWindow::Bounds() const
{
    // Stays all zero when the window is already gone.
    RECT bounds{};
    ::GetWindowRect(window_, &bounds);
    return bounds;
}

std::string TDrivenWindow::Name() const { return ClassNameOf(window_) + " " + Quoted(Caption()); }

HWND TDrivenWindow::Control(int id) const
{
    HWND found = nullptr;
    ForEachChild(window_, [&](HWND child) {
        if (!found && ::GetDlgCtrlID(child) == id) found = child;
    });
    if (!found) throw std::runtime_error(Name() + " has no control of id " + std::to_string(id));
    return found;
}

HWND TDrivenWindow::Button(const std::string& caption) const
{
    const std::string wanted = WithoutAccelerators(caption);
    HWND found = nullptr;
    ForEachChild(window_, [&](HWND child) {
        // Window class names ignore case, hence the comparison without case; the caption must
        // match in case. "Ask" and "&Ask" find the same button. Visibility is not tested here,
        // since a click waits for it later.
        if (!found && ::lstrcmpiA(ClassNameOf(child).c_str(), "Button") == 0 &&
            WithoutAccelerators(WindowText(child, timeout_)) == wanted)
            found = child;
    });
    if (!found) throw std::runtime_error(Name() + " has no button " + Quoted(caption));
    return found;
}

std::string TDrivenWindow::Text(int id) const { return WindowText(Control(id), timeout_); }

void TDrivenWindow::SetText(int id, const std::string& text) const
{
    // WM_SETTEXT answers nonzero when the text was taken, so 0 is a refusal, unlike a time-out,
    // which throws inside the send.
    if (!SendWithin(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), timeout_,
                    "setting the text of control " + std::to_string(id)))
        throw std::runtime_error(Name() + " refused the text of control " + std::to_string(id));
}

int TDrivenWindow::CheckState(int id) const
{
    return static_cast<int>(SendWithin(Control(id), BM_GETCHECK, 0, 0, timeout_, "reading a check state"));
}

// Looks at the control's own state: a control still counts as enabled while its window is disabled
// by a modal dialog. Visibility differs, as a control in a hidden window is not visible.
bool TDrivenWindow::Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != FALSE; }

bool TDrivenWindow::ControlVisible(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }

RECT TDrivenWindow::ControlBounds(int id) const
{
    RECT bounds{};
    ::GetWindowRect(Control(id), &bounds);
    return bounds;
}

// Blocks until the message is handled, so a message that opens a modal dialog would run into the
// time-out; use a click for that.
LRESULT TDrivenWindow::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendWithin(Control(id), message, wParam, lParam, timeout_,
                      "message " + std::to_string(message) + " to control " + std::to_string(id));
}

LRESULT TDrivenWindow::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendWithin(window_, message, wParam, lParam, timeout_, "message " + std::to_string(message) + " to " + Name());
}

HWND TDrivenWindow::FocusedControl() const
{
    // GetFocus knows the calling thread's focus only, so the focus is asked of the window's own
    // thread. The call fails unless cbSize is set first.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window_, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

std::vector<std::string> TDrivenWindow::ChildTexts() const
{
    // The handles are gathered first and the texts read afterwards, so no message is sent during
    // the enumeration.
    std::vector<HWND> children;
    ForEachChild(window_, [&](HWND child) {
        if (::IsWindowVisible(child)) children.push_back(child);
    });
    std::vector<std::string> texts;
    for (HWND child : children) texts.push_back(WindowText(child, timeout_));
    return texts;
}

void TDrivenWindow::Click(int id) const { ClickButton(Control(id), "control " + std::to_string(id)); }

void TDrivenWindow::Click(const std::string& caption) const { ClickButton(Button(caption), Quoted(caption)); }

void TDrivenWindow::Close() const
{
    if (!::PostMessageA(window_, WM_CLOSE, 0, 0)) throw std::runtime_error("could not post a close to " + Name());
}

void TDrivenWindow::ClickAt(int id) const
{
    HWND control = Control(id);
    WaitUntilUsable(control, "control " + std::to_string(id));
    RECT client{};
    ::GetClientRect(control, &client);
    // Mouse messages take client coordinates, whose origin is the control's top left corner: a
    // client area of 200 by 24 gives the point (100, 12).
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    if (!::PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, centre) || !::PostMessageA(control, WM_LBUTTONUP, 0, centre))
        throw std::runtime_error("could not post a click to control " + std::to_string(id));
}

void TDrivenWindow::WaitUntilUsable(HWND control, const std::string& name) const
{
    // A modal dialog disables its owner but not the owner's controls, so both are tested. A click
    // on the owner therefore waits until the dialog above it has closed.
    const bool ready = WaitFor(
        [&] {
            return ::IsWindowVisible(window_) && ::IsWindowEnabled(window_) && ::IsWindowVisible(control) &&
                   ::IsWindowEnabled(control);
        },
        timeout_);
    if (!ready)
        throw std::runtime_error(name + " of " + Name() + " was not visible and enabled within " +
                                 std::to_string(timeout_.count()) + " ms");
}

void TDrivenWindow::ClickButton(HWND button, const std::string& name) const
{
    WaitUntilUsable(button, "button " + name);
    if (!::PostMessageA(button, BM_CLICK, 0, 0)) throw std::runtime_error("could not post a click to " + name);
}

TDrivenWindow TDialogDriver::WaitForWindow(const std::string& className, const std::string& caption) const
{
    HWND found = nullptr;
    const auto matches = [&](HWND window) {
        // The caption comes last because reading it sends a message, while the other tests need no
        // answer from the window's thread.
        return ::IsWindowVisible(window) && ::IsWindowEnabled(window) &&
               (className.empty() || ClassNameOf(window) == className) &&
               (caption.empty() || WindowText(window, timeout_) == caption);
    };
    const bool seen = WaitFor(
        [&] {
            // The list is taken anew on each poll, so windows created after the wait began are
            // found.
            const std::vector<HWND> windows = TestWindows();
            const auto match = std::find_if(windows.begin(), windows.end(), matches);
            if (match != windows.end()) found = *match;
            return found != nullptr;
        },
        timeout_);
    if (!seen)
        throw std::runtime_error("no visible, enabled window of class " + Quoted(className) +
                                 (caption.empty() ? "" : " with caption " + Quoted(caption)) + " within " +
                                 std::to_string(timeout_.count()) + " ms; visible: " + DescribeVisibleWindows(timeout_));
    return TDrivenWindow(found, timeout_);
}

void TDialogDriver::WaitUntilClosed(const TDrivenWindow& window) const
{
    // A dialog may be hidden rather than destroyed when it ends, so either state counts as closed.
    WaitUntil([&] { return !window.Exists() || !window.Visible(); }, "the window to close");
}

void TDialogDriver::WaitUntil(const std::function<bool()>& condition, const std::string& what) const
{
    if (!WaitFor(condition, timeout_))
        throw std::runtime_error("gave up waiting for " + what + " after " + std::to_string(timeout_.count()) +
                                 " ms; visible: " + DescribeVisibleWindows(timeout_));
}

// Must be constructed on the thread that will show the dialog, as its id is what the rescue aims
// at. The thread member is declared last, so the flag and the failure text exist before the script
// starts.
TDialogScript::TDialogScript(TScript script, milliseconds timeout)
    : testThread_(::GetCurrentThreadId()), thread_([this, script = std::move(script), timeout] { Run(script, timeout); })
{
}

TDialogScript::~TDialogScript() { Join(); }

std::string TDialogScript::Join()
{
    // Set before joining, or a running rescue would go on to its deadline and post a quit message
    // to a thread that is already back. Once joined, the failure text can be read without a lock;
    // a second call just returns it again.
    joining_ = true;
    if (thread_.joinable()) thread_.join();
    return failure_;
}

void TDialogScript::Run(const TScript& script, milliseconds timeout)
{
    // An exception leaving a thread's function would end the whole process, so all are caught
    // here. A script that succeeds gets no rescue and must have closed its dialogs itself.
    try {
        script(TDialogDriver(timeout));
        return;
    } catch (const std::exception& error) {
        failure_ = error.what();
    } catch (...) {
        failure_ = "the dialog script failed";
    }
    CloseWindowsOfTheTest();
}

// Closes the test thread's innermost dialog (the one visible window it leaves enabled), then the next,
// until the test thread is back from its dialogs and joins; when it is not back in time, a quit message
// ends its message loops.
void TDialogScript::CloseWindowsOfTheTest() const
{
    const auto deadline = Clock::now() + kRescueTime;
    while (!joining_) {
        if (Clock::now() >= deadline) {
            ::PostThreadMessageA(testThread_, WM_QUIT, 0, 0);
            return;
        }
        // Modal dialogs disable their owners, so each round reaches the innermost one; its owner
        // is enabled again once it has closed and gets its close request in a later round.
        for (HWND window : TestWindows())
            if (::GetWindowThreadProcessId(window, nullptr) == testThread_ && ::IsWindowVisible(window) &&
                ::IsWindowEnabled(window))
                ::PostMessageA(window, WM_CLOSE, 0, 0);
        std::this_thread::sleep_for(kRescueInterval);
    }
}

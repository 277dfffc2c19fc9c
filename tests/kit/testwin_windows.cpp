// testwin's timed and stubborn windows: windows that open or go after a delay, windows that close on request, a window whose thread stops answering, many windows at once, and windows opened and renamed at a script's request.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

// Opens, closes and renames windows by timer, by WM_CLOSE or by text set on a label, and logs what
// happened to the sink. Options are first stored; Start then creates the closable, numbered, hung
// and request windows in that order and sets the timers last. The procedures are static and reach
// the object through the window's user data. Windows of this thread are owned by one list, which
// is searched by current title when a request or a timer names a window.
constexpr const char* kTimerClass = "KolvexTestWinWindowsTimer";
constexpr const char* kWindowClass = "KolvexTestWinTimed";
// Labels without text in the hung window: each would need a message to be read.
constexpr int kHungEmptyLabels = 4;

// "MS:TEXT" split at its first colon.
bool SplitDelay(const std::string& value, UINT& milliseconds, std::string& text)
{
    // "500:a:b" gives 500 and "a:b", as later colons stay in the text. "a" and ":a" are refused,
    // while "500:" gives an empty text.
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    milliseconds = static_cast<UINT>(std::strtoul(value.substr(0, colon).c_str(), nullptr, 10));
    text = value.substr(colon + 1);
    return true;
}

HWND CreateTopLevel(const char* className, const std::string& title, int index)
{
    // Steps 17 pixels per window and starts over after 30: index 0 opens at 360,60, index 29 at
    // 853,553 and index 30 at 360,60 again.
    const int offset = 60 + 17 * (index % 30);
    return ::CreateWindowExA(0, className, title.c_str(), WS_OVERLAPPEDWINDOW, offset + 300, offset, 320, 200, nullptr,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// The label is destroyed with its parent, so callers need not keep the handle.
HWND CreateLabel(HWND parent, const std::string& text, int top)
{
    return ::CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, 10, top, 280, 20, parent, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

std::string TitleOf(HWND window)
{
    char title[256];
    // The size includes the NUL, so a title is cut to 255 characters. Failure and an empty title
    // both give an empty string.
    const int length = ::GetWindowTextA(window, title, sizeof(title));
    return std::string(title, static_cast<size_t>(length > 0 ? length : 0));
}

// The hung window: a label that keeps its text and labels without text, so that reading the
// latter needs messages that are never answered.
bool BuildHungWindow(const std::string& title, TWindowHandle& window)
{
    // The handle goes straight to the caller's reference, so the window stays owned even when a
    // label below fails.
    window.Reset(CreateTopLevel(THungWindowThread::kHungWindowClass, title, 0));
    bool created = window && CreateLabel(window.Get(), title + " label", 10);
    // Places the labels at 40, 65, 90 and 115, under the one with text, and stops at the first
    // failure.
    for (int label = 0; created && label < kHungEmptyLabels; ++label)
        created = CreateLabel(window.Get(), "", 40 + 25 * label) != nullptr;
    if (window) ::ShowWindow(window.Get(), SW_SHOWNOACTIVATE);
    return created;
}

class TTimedWindows final : public TPeerFeature {
public:
    bool Takes(const std::string& option, bool& needsValue) const override
    {
        needsValue = true;
        return option == "--open-after" || option == "--close-after" || option == "--closable" || option == "--hung" ||
               option == "--many" || option == "--requests";
    }

    bool Note(const std::string& option, const std::string& value) override
    {
        if (option == "--closable") {
            closable_.push_back(value);
            return true;
        }
        if (option == "--requests") {
            // A single window takes requests, so a repeated option replaces the title.
            requestsTitle_ = value;
            return true;
        }
        if (option == "--hung") {
            // The title is captured by copy, because value is a reference that need not last
            // beyond this call. The hung window's thread is started later, in Start.
            hung_.push_back(std::make_unique<THungWindowThread>(
                [value](TWindowHandle& window) { return BuildHungWindow(value, window); }));
            return true;
        }
        TDelayed delayed;
        if (!SplitDelay(value, delayed.Milliseconds, delayed.Title)) return false;
        // Uses the same "number:text" form, with the count in the delay's place: "3:Doc" gives the
        // windows "Doc 1", "Doc 2" and "Doc 3".
        if (option == "--many") {
            manyCount_ = static_cast<int>(delayed.Milliseconds);
            manyPrefix_ = delayed.Title;
            return true;
        }
        delayed.Opens = option == "--open-after";
        delayed_.push_back(delayed);
        return true;
    }

    bool Start(TPeerWindows& peer) override
    {
        // Set before any window exists, because the window procedures write to it.
        sink_ = &peer.Sink;
        RegisterPeerWindowClass(kWindowClass, WindowProc);
        for (const std::string& title : closable_)
            if (!Open(title, false)) return Fail("cannot create the window " + title);
        for (int number = 1; number <= manyCount_; ++number) {
            const std::string title = manyPrefix_ + " " + std::to_string(number);
            // Open appends to windows_, so back() is the window just made.
            if (!Open(title, false) || !CreateLabel(windows_.back().Get(), title + " label", 10))
                return Fail("cannot create the window " + title);
        }
        for (const std::unique_ptr<THungWindowThread>& hung : hung_)
            if (!hung->Start()) return Fail("cannot start the hung window");
        if (!requestsTitle_.empty() && !OpenRequests()) return Fail("cannot create the window " + requestsTitle_);
        // Last, so that the delays do not start running while the other windows are still being
        // created.
        return StartTimers();
    }

    const char* Usage() const override
    {
        return "  --open-after MS:TITLE   a window that opens (and comes to the front) after MS milliseconds\n"
               "  --close-after MS:TITLE  a window shown now and destroyed after MS milliseconds\n"
               "  --closable TITLE        a window that is destroyed on WM_CLOSE (logged \"CLOSED TITLE\")\n"
               "  --hung TITLE            a window whose thread stops running messages, with a label \"TITLE label\"\n"
               "                          and four labels without text\n"
               "  --many N:PREFIX         N windows \"PREFIX 1\".. each with a label \"PREFIX n label\"\n"
               "  --requests TITLE        a window whose label takes requests as its text (SetControlText): \"open T\"\n"
               "                          opens a window T with a label \"T label\", \"rename T:U\" renames the window T\n"
               "                          to U; the request is carried out before the setting of the text returns\n";
    }

private:
    struct TDelayed {
        // True: the window is created when the delay is over. False: it is shown from the start
        // and destroyed then.
        bool Opens = false;
        UINT Milliseconds = 0;
        std::string Title;
    };

    // Returns false so that callers can report and give up in one statement.
    bool Fail(const std::string& what)
    {
        std::fprintf(stderr, "testwin: %s\n", what.c_str());
        return false;
    }

    bool StartTimers()
    {
        if (delayed_.empty()) return true;
        RegisterPeerWindowClass(kTimerClass, TimerProc);
        // A message-only window receives timer messages but is neither visible nor found among the
        // top-level windows.
        timer_.Reset(::CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr));
        if (!timer_) return Fail("cannot create the timer window");
        ::SetWindowLongPtrA(timer_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The timer id is the position plus one, since TimerProc takes no id of 0. Entries of
        // delayed_ must therefore keep their places once the timers run.
        for (size_t index = 0; index < delayed_.size(); ++index) {
            if (!delayed_[index].Opens && !Open(delayed_[index].Title, false))
                return Fail("cannot create the window " + delayed_[index].Title);
            ::SetTimer(timer_.Get(), index + 1, delayed_[index].Milliseconds, nullptr);
        }
        return true;
    }

    bool Open(const std::string& title, bool toFront)
    {
        // The count includes windows already destroyed, as their empty handles stay in the list.
        HWND window = CreateTopLevel(kWindowClass, title, static_cast<int>(windows_.size()));
        if (!window) return false;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The list owns the window from here on. Its user data is set after creation, so
        // WindowProc has to cope with a null object during the creation messages.
        windows_.emplace_back(window);
        ::ShowWindow(window, toFront ? SW_SHOW : SW_SHOWNOACTIVATE);
        if (toFront) ::SetForegroundWindow(window);
        return true;
    }

    // Destroys one of the part's windows.
    void Destroy(HWND window)
    {
        // The handle is emptied in place, not erased, so code going through windows_ must expect
        // empty entries.
        for (TWindowHandle& owned : windows_)
            if (owned.Get() == window) owned.Reset();
    }

    // The requests window and its label, whose texts set from outside are carried out as they arrive.
    bool OpenRequests()
    {
        if (!Open(requestsTitle_, false)) return false;
        HWND label = CreateLabel(windows_.back().Get(), "requests", 10);
        if (!label) return false;
        // The label's own procedure and the object pointer are stored before the procedure is
        // swapped, because RequestLabelProc needs both from its first message.
        labelProc_ = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(label, GWLP_WNDPROC));
        ::SetWindowLongPtrA(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RequestLabelProc));
        return true;
    }

    void CarryOut(const std::string& request)
    {
        // rfind with position 0 looks at the start alone, so this is a prefix test. "open Notes"
        // opens "Notes" with the label "Notes label" and logs "OPENED Notes".
        if (request.rfind("open ", 0) == 0) {
            const std::string title = request.substr(5);
            if (Open(title, false) && CreateLabel(windows_.back().Get(), title + " label", 10))
                sink_->WriteLine("OPENED " + title);
            return;
        }
        const size_t colon = request.find(':');
        // Requests of another form are ignored without a log line. The prefix has no colon, so a
        // colon found here is at position 7 or later and the length below cannot be negative.
        if (request.rfind("rename ", 0) != 0 || colon == std::string::npos) return;
        // For "rename A:B" the colon is at 8, so the old title is "A", the new one "B" and the log
        // says "RENAMED A:B". The first colon splits, so an old title cannot contain one, but a
        // new title can. The window's label keeps its text.
        if (HWND window = FindOwn(request.substr(7, colon - 7))) {
            ::SetWindowTextA(window, request.substr(colon + 1).c_str());
            sink_->WriteLine("RENAMED " + request.substr(7));
        }
    }

    static LRESULT CALLBACK RequestLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* part = reinterpret_cast<TTimedWindows*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // The request runs inside the sender's WM_SETTEXT, so its effects are there when that call
        // returns. The message then goes on to the label, which shows the request as its text.
        if (message == WM_SETTEXT && part && lParam) part->CarryOut(reinterpret_cast<const char*>(lParam));
        return ::CallWindowProcA(part ? part->labelProc_ : ::DefWindowProcA, window, message, wParam, lParam);
    }

    HWND FindOwn(const std::string& title) const
    {
        // Compares titles as they are now, so a renamed window is found by its new title. Among
        // equal titles the one opened first wins.
        for (const TWindowHandle& owned : windows_)
            if (owned && TitleOf(owned.Get()) == title) return owned.Get();
        return nullptr;
    }

    void Due(size_t index)
    {
        const TDelayed& delayed = delayed_[index];
        if (delayed.Opens) {
            if (Open(delayed.Title, true)) sink_->WriteLine("OPENED " + delayed.Title);
            return;
        }
        // Nothing happens or is logged if no window has the title any more, for instance after a
        // WM_CLOSE or a rename.
        if (HWND window = FindOwn(delayed.Title)) {
            Destroy(window);
            sink_->WriteLine("DESTROYED " + delayed.Title);
        }
    }

    static LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* part = reinterpret_cast<TTimedWindows*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // Timer ids run from 1 to the size of delayed_; the check keeps any other id from becoming
        // an index.
        if (message != WM_TIMER || !part || wParam == 0 || wParam > part->delayed_.size())
            return ::DefWindowProcA(window, message, wParam, lParam);
        ::KillTimer(window, wParam);
        // Each timer is killed before its work is done, as it would otherwise fire again. Id 1
        // stands for delayed_[0].
        part->Due(wParam - 1);
        return 0;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* part = reinterpret_cast<TTimedWindows*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // Applies to every window made by Open, not just those from --closable.
        if (message != WM_CLOSE || !part) return ::DefWindowProcA(window, message, wParam, lParam);
        // The title is read while the window still exists; after Destroy the handle no longer
        // names it.
        part->sink_->WriteLine("CLOSED " + TitleOf(window));
        part->Destroy(window);
        // DefWindowProc is not called, since it would destroy the window itself, outside the
        // handle that owns it.
        return 0;
    }

    std::vector<std::string> closable_;
    std::vector<TDelayed> delayed_;
    int manyCount_ = 0;
    std::string manyPrefix_;
    std::string requestsTitle_;
    // The label's original procedure, to which RequestLabelProc passes its messages on.
    WNDPROC labelProc_ = nullptr;
    TRecordSink* sink_ = nullptr;
    // The hung windows' threads end last, after the windows of this thread are gone.
    std::vector<std::unique_ptr<THungWindowThread>> hung_;
    // Members are destroyed in reverse order: the windows first, then this timer window, then the
    // hung threads.
    TWindowHandle timer_;
    std::vector<TWindowHandle> windows_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeTimedWindows() { return std::make_unique<TTimedWindows>(); }

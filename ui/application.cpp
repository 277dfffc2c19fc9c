// TApplication: hidden application window, message pumping with hooks, modal-form bookkeeping, dialog observer.
#include "ui/application.h"

#include <algorithm>

#include "ui/command_line.h"
#include "ui/form.h"
#include "ui/window.h"

// Creates the program's own window and drives its message loop. Run repeats HandleMessage until
// the quit message sets terminated_, while ProcessMessages empties the queue and returns. Both
// take messages through PeekAndRun, which hands them to Dispatch: the hooks look first, then the
// innermost modal form's dialog handling, and what is left goes to the window procedure.
class TApplication::TApplicationWindow : public TWindow {
public:
    explicit TApplicationWindow(const std::string& title)
    {
        TWindowCreateParams params;
        params.ClassName = kApplicationWindowClass;
        params.Caption = title;
        params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
        params.X = 0;
        params.Y = 0;
        params.Width = 0;
        params.Height = 0;
        CreateWindowFromParams(params);
    }
};

namespace {

TIconHandle DefaultApplicationIcon(HINSTANCE instance)
{
    // LoadIconA returns shared icons, which must not be destroyed, so the handle gets a copy of
    // its own.
    HICON shared = ::LoadIconA(instance, kMainIconName);
    if (!shared) shared = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    return TIconHandle(shared ? ::CopyIcon(shared) : nullptr);
}

std::vector<std::string> ParametersAfterProgramName(const std::string& commandLine)
{
    std::vector<std::string> parts = SplitCommandLine(commandLine);
    if (!parts.empty()) parts.erase(parts.begin());
    return parts;
}

} // namespace

// Members are initialised in the order the class declares them: parameters_ reads commandLine_ and
// window_ reads title_, so both must stay declared after their sources.
TApplication::TApplication(std::string title, std::string commandLine)
    : instance_(::GetModuleHandleA(nullptr)), title_(std::move(title)), commandLine_(std::move(commandLine)),
      parameters_(ParametersAfterProgramName(commandLine_)), window_(std::make_unique<TApplicationWindow>(title_))
{
    SetIcon(DefaultApplicationIcon(instance_));
}

TApplication::~TApplication() = default;

HWND TApplication::Handle() const { return window_->Handle(); }

void TApplication::HideWindow() { ::ShowWindow(Handle(), SW_HIDE); }

void TApplication::SetTitle(std::string title)
{
    title_ = std::move(title);
    ::SetWindowTextA(Handle(), title_.c_str());
}

void TApplication::SetIcon(TIconHandle icon)
{
    icon_ = std::move(icon);
    const LPARAM handle = reinterpret_cast<LPARAM>(icon_.Get());
    ::SendMessageA(Handle(), WM_SETICON, ICON_BIG, handle);
    ::SendMessageA(Handle(), WM_SETICON, ICON_SMALL, handle);
}

int TApplication::AddMessageHook(TMessageHook hook)
{
    const int id = nextHookId_++;
    // The shared pointer keeps a hook alive in HooksConsume's snapshot even when the hook removes
    // itself while it runs.
    hooks_.emplace_back(id, std::make_shared<const TMessageHook>(std::move(hook)));
    return id;
}

void TApplication::RemoveMessageHook(int id)
{
    std::erase_if(hooks_, [id](const THookEntry& entry) { return entry.first == id; });
}

void TApplication::ProcessMessages()
{
    while (PeekAndRun()) {
    }
}

void TApplication::HandleMessage()
{
    if (!PeekAndRun() && !terminated_) ::WaitMessage();
}

void TApplication::Run()
{
    while (!terminated_) HandleMessage();
}

bool TApplication::PeekAndRun()
{
    MSG message;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    // The quit message is taken off the queue once, so terminated_ has to remember it for loops
    // further out when a nested one receives it.
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return false;
    }
    Dispatch(message);
    return true;
}

void TApplication::Dispatch(MSG& message)
{
    if (HooksConsume(message)) return;
    // IsDialogMessageA has already translated and dispatched a message it accepts; going on would
    // deliver it twice.
    if (TForm* modal = ActiveModalForm(); modal && ::IsDialogMessageA(modal->Handle(), &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
}

bool TApplication::HooksConsume(MSG& message)
{
    if (hooks_.empty()) return false;
    // A hook may add or remove hooks while it runs: walk a snapshot.
    const std::vector<THookEntry> snapshot = hooks_;
    for (const THookEntry& entry : snapshot) {
        bool consumed = false;
        // consumed starts false, so a hook that ends without returning a value leaves the message
        // to the next one.
        RunGuarded("message hook", [&] { consumed = (*entry.second)(message); });
        if (consumed) return true;
    }
    return false;
}

void TApplication::LeaveModal(TForm& form)
{
    auto position = std::find(modalForms_.rbegin(), modalForms_.rend(), &form);
    // The search runs backwards to remove the innermost entry. base() points one element past the
    // reverse iterator's own, hence the std::next: in [A, B, A], leaving A erases index 2.
    if (position != modalForms_.rend()) modalForms_.erase(std::next(position).base());
}

std::optional<std::string> TApplication::DialogShown(const TDialogNotice& notice) const
{
    if (!dialogObserver_) return std::nullopt;
    return dialogObserver_(notice);
}

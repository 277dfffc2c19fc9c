// TApplication: the program instance, its title and icon, the hidden application window, the message loop and hooks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

class TForm;

// The window class of the hidden application window.
inline constexpr char kApplicationWindowClass[] = "KolvexApplication";

// Sees a message before it is dispatched; returning true consumes it.
using TMessageHook = std::function<bool(MSG& message)>;

// What a dialog shows, given to the dialog observer once the dialog is visible.
struct TDialogNotice {
    std::string Caption;
    std::string Text;
    std::vector<std::string> Buttons;  // button captions, left to right
};

// Told of every dialog once visible; may answer with the caption of one of its buttons.
using TDialogObserver = std::function<std::optional<std::string>(const TDialogNotice& notice)>;

// The name of the icon group a program shows on its windows and in the tray: the one in the
// program's resources, and the one a compiled program carries.
inline constexpr char kMainIconName[] = "MAINICON";

class TApplication {
public:
    // `commandLine` is the process's command line (tests pass their own).
    explicit TApplication(std::string title, std::string commandLine = ::GetCommandLineA());
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HINSTANCE Instance() const { return instance_; }
    // The hidden application window: owner of the forms, receiver of the program's private messages.
    HWND Handle() const;
    void HideWindow();

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    // The application's icon (task bar); the application owns it.
    HICON Icon() const { return icon_.Get(); }
    void SetIcon(TIconHandle icon);

    const std::string& CommandLine() const { return commandLine_; }
    // The command line's parameters after the program name.
    const std::vector<std::string>& Parameters() const { return parameters_; }

    // Hooks see messages in the order they were added; the id removes one again.
    int AddMessageHook(TMessageHook hook);
    void RemoveMessageHook(int id);

    // Lets every queued message run (re-entrant: handlers may pump again).
    void ProcessMessages();
    // Runs one queued message, or waits for the next when the queue is empty.
    void HandleMessage();
    // The standard loop: runs until the quit message arrives.
    void Run();
    void Terminate() { ::PostQuitMessage(0); }
    bool Terminated() const { return terminated_; }

    // Forms in their modal loop, innermost last.
    TForm* ActiveModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    void EnterModal(TForm& form) { modalForms_.push_back(&form); }
    void LeaveModal(TForm& form);

    void SetDialogObserver(TDialogObserver observer) { dialogObserver_ = std::move(observer); }
    // Tells the observer about a visible dialog; returns its answer, if any.
    std::optional<std::string> DialogShown(const TDialogNotice& notice) const;

private:
    class TApplicationWindow;
    using THookEntry = std::pair<int, std::shared_ptr<const TMessageHook>>;

    bool PeekAndRun();
    void Dispatch(MSG& message);
    bool HooksConsume(MSG& message);

    HINSTANCE instance_;
    std::string title_;
    std::string commandLine_;
    std::vector<std::string> parameters_;
    TIconHandle icon_;
    std::unique_ptr<TApplicationWindow> window_;
    std::vector<THookEntry> hooks_;
    int nextHookId_ = 1;
    bool terminated_ = false;
    std::vector<TForm*> modalForms_;
    TDialogObserver dialogObserver_;
};

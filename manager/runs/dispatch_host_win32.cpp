// TDispatchHost: runs through the interpreter's run entry, passwords through the host form and the password dialog, boxes through the message dialog.
#include "manager/runs/dispatch_host.h"

#include "desktop/host_form.h"
#include "interpreter/date_time.h"
#include "interpreter/file_access.h"
#include "interpreter/run_entries.h"
#include "manager/runs/macro_passwords.h"
#include "manager/dialogs/password_form.h"
#include "ui/message_dialog.h"

// Connects the run dispatch to the real program: each override passes its call on to the
// interpreter, the host form, a dialog or the window marks. The macro password is the state that
// links these calls: SetMacroPassword puts it in the host form's state and it stays there until
// ClearMacroPassword wipes it. RunScript hands over no password of its own, so an enciphered macro
// needs SetMacroPassword first.
std::string TDispatchHost::GroupFolder(const std::string& groupPath) { return groupFolder_(groupPath); }

bool TDispatchHost::FileExists(const std::string& path) { return ::FileExists(path); }

std::string TDispatchHost::RunScript(const TScriptRunOrder& order)
{
    TRunArguments arguments;
    arguments.Name = order.Name;
    arguments.ScriptFile = order.ScriptFile;
    arguments.OverwriteLog = order.OverwriteLog;
    arguments.LogLevel = order.LogLevel;
    arguments.EncryptionMode = order.EncryptionMode;
    arguments.LogFile = order.LogFile;
    arguments.Parameters = order.Parameters;
    return RunMacro(host_, std::move(arguments), kDebugOff);
}

void TDispatchHost::SetMacroPassword(std::string_view password)
{
    // Wiped before the assignment, because a longer password may move the string to a new buffer
    // and free the old one with its characters still in it.
    ClearMacroPassword();
    host_.State().MacroPassword.assign(password);
}

void TDispatchHost::ClearMacroPassword()
{
    std::string& password = host_.State().MacroPassword;
    // The wipe must come before clear(), which only sets the length to zero, after which size()
    // would give nothing to wipe.
    WipeBytes(password.data(), password.size());
    password.clear();
}

TSecretText TDispatchHost::AskPassword()
{
    const HWND owner = Owner();
    return AskMacroPassword(host_.Application(), owner, owner);
}

std::optional<TSecretText> TDispatchHost::ReadPasswordFile(const std::string& path)
{
    return ::ReadPasswordFile(path, passwordFileKey_);
}

void TDispatchHost::ShowError(const std::string& text)
{
    ShowMessageDialog(host_.Application(), text, TMessageKind::Error, TMessageButtons::Ok, Owner());
}

void TDispatchHost::ShowWarning(const std::string& text)
{
    ShowMessageDialog(host_.Application(), text, TMessageKind::Warning, TMessageButtons::Ok, Owner());
}

void TDispatchHost::SetSchedulerRunning(bool running)
{
    if (running)
        scheduler_.Release();
    else
        scheduler_.Hold();
}

std::string TDispatchHost::Today()
{
    return FormatDateTime(host_.FormatSettings().ShortDateFormat, host_.Now(), host_.FormatSettings());
}

TClockTime TDispatchHost::Now()
{
    const TDateTimeParts now = host_.Now();
    return {now.Hour, now.Minute};
}

void TDispatchHost::RunStarted()
{
    // The marks are optional: calling an empty std::function would throw std::bad_function_call.
    if (marks_.Started) marks_.Started();
}

void TDispatchHost::RunFinished(int32_t stillMarked)
{
    if (marks_.Finished) marks_.Finished(stillMarked);
}

// Without an owner callback the boxes and the password prompt get a null owner window.
HWND TDispatchHost::Owner() const { return marks_.Owner ? marks_.Owner() : nullptr; }

// The manager's message dialogs: made from a set of buttons, prepared (caption, help topic, default button,
// captions from the table, button row), and the dialog with a "Don't show this dialog again" box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "manager/dialogs/dialog_buttons.h"
#include "ui/message_dialog.h"

class TApplication;

// A hidden message dialog of `kind` showing `text`, with `buttons` captioned from the table.
std::unique_ptr<TMessageDialog> CreateMessageDialog(TApplication& application, const std::string& text,
                                                    TMessageKind kind, TDialogButtons buttons, HWND owner = nullptr);

// A non-empty `caption` replaces the dialog's; the help topic is kept; the button whose modal result
// is `defaultResult` becomes the default one (and takes the focus), every other an ordinary one;
// every button takes its caption from the table; then the row is arranged.
void PrepareMessageDialog(TMessageDialog& dialog, const std::string& caption, const std::string& helpTopic,
                          int defaultResult);

// Gives every button the width of the widest caption (at least the first button's width), centres the
// row in the client area, and widens the dialog when the row does not fit. Nothing without buttons.
void ArrangeDialogButtons(TMessageDialog& dialog);

// Shows a prepared message dialog with an unchecked "Don't show this dialog again" box below its
// contents and returns the modal result; `dontShow` takes the box's state. When `dontShow` is set on
// entry nothing is shown and `defaultResult` comes back.
int MessageDlgDontShowAgain(TApplication& application, const std::string& caption, const std::string& message,
                            TMessageKind kind, TDialogButtons buttons, int defaultResult,
                            const std::string& helpTopic, bool& dontShow);

// A reminder the user may turn off: an information dialog with OK and the "don't show again" box,
// shown unless `read` gives "1"; `write` gets "1" once the box comes back checked.
void ShowReminderOnce(TApplication& application, const std::string& caption, const std::string& message,
                      const std::function<std::string()>& read, const std::function<void(const std::string&)>& write);

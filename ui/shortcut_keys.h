// The shortcut a key-down message makes with the modifier keys held, and the action of a list that it runs.
#pragma once

#include <optional>

#include <windows.h>

#include "ui/actions.h"
#include "ui/shortcut_text.h"

// The key of a WM_KEYDOWN or WM_SYSKEYDOWN with Ctrl, Alt and Shift as the thread's key state has
// them; nothing for any other message and for a modifier key itself.
std::optional<TShortcut> PressedShortcut(const MSG& message);

// Runs the enabled action whose shortcut the message presses; returns whether one ran (the message is
// then used up). Called from a form's message hook while the form is the active window.
bool IsShortCut(TActionList& actions, const MSG& message);

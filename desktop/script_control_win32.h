// The run's VBScript control for the host form: the system's script control on an engine thread of its own, so that a call that runs past its time-out can be ended.
#pragma once

#include <memory>

#include <windows.h>

#include "interpreter/script_control.h"

// A new control with `site` as its site window; none when the system's script control cannot be created.
std::unique_ptr<ScriptControl> CreateVBScriptControl(HWND site);

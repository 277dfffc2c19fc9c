// The keyboard command family: typing text into the focused window.
#pragma once

#include <cstdint>
#include <string>

struct TRunContext;

// Types `text` into the window that has the focus, waiting `delayMs` after each character;
// `ignoreCaps` types it as written whatever the Caps Lock state.
void SendText(TRunContext& ctx, const std::string& text, int32_t delayMs, bool ignoreCaps);

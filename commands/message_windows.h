// The message windows of Message and MessageModal: the one reused window and a new window per call.
#pragma once

#include <string>

struct TRunContext;

// Shows `text` in the message window that every call reuses. `width`, `top`, `left` and `height` are
// the setting texts as read; `keepPosition`: a reused window keeps its size and place; `modal`: the
// call returns when the user has closed the window.
void ShowSharedMessageWindow(TRunContext& ctx, const std::string& text, const std::string& width, bool keepPosition,
                             bool centered, bool stayOnTop, bool modal, const std::string& top,
                             const std::string& left, const std::string& height);
// Shows `text` in a message window of its own, opened for this call (arguments as above).
void ShowNewMessageWindow(TRunContext& ctx, const std::string& text, const std::string& width, bool keepPosition,
                          bool centered, bool stayOnTop, bool modal, const std::string& top,
                          const std::string& left, const std::string& height);

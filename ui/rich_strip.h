// TRichStrip: a read-only, borderless, single-line rich edit that shows one text with one range of it in bold, on a colour of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/control_window.h"

// The rich edit's library loaded for as long as a strip lives (a base, so that it is loaded before the
// window is made and freed after it is gone).
class TRichEditLibrary {
protected:
    TRichEditLibrary();
    TModuleHandle library_;
};

class TRichStrip : private TRichEditLibrary, public TControlWindow {
public:
    // Read-only, no border, one line, no scroll bars; the caret never shows in it.
    TRichStrip(HWND parent, int id, const RECT& bounds);
    ~TRichStrip() override { DestroyControl(); }

    // The whole text in normal style (replaces the bold range).
    void SetStripText(const std::string& text);
    std::string StripText() const;
    // `length` bytes from `start` in bold (clamped to the text); the rest stays as it is.
    void SetBold(size_t start, size_t length);
    // Whether the character at `index` is drawn in bold.
    bool BoldAt(size_t index) const;
    // The background colour (a COLORREF); the button face's at first.
    void SetBackground(COLORREF colour);

    // The strip got the focus (a click in it).
    std::function<void()> OnEnter;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// TMemo: a multi-line edit with a vertical scroll bar and word wrap (or a horizontal scroll bar), Ctrl+A selecting the whole text, and a change notice for what the user types.
#pragma once

#include <functional>

#include "ui/control_window.h"

// How long lines show: wrapped at the memo's width, or whole with a horizontal scroll bar.
enum class TMemoLines { Wrapped, Whole };

class TMemo : public TControlWindow {
public:
    TMemo(HWND parent, int id, const RECT& bounds, TMemoLines lines = TMemoLines::Wrapped);
    ~TMemo() override { DestroyControl(); }

    // The text, its lines joined by CR LF; setting it tells no one.
    void SetLines(const std::string& text);

    // Called when the user changes the text.
    std::function<void()> OnChange;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool setting_ = false;
};

// TMemo: a multi-line edit with a vertical scroll bar and word wrap, Ctrl+A selecting the whole text, and a change notice for what the user types.
#pragma once

#include <functional>

#include "ui/control_window.h"

class TMemo : public TControlWindow {
public:
    TMemo(HWND parent, int id, const RECT& bounds);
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

// THotKeyField: a hot-key control that takes a key combination as the user presses it, read and set as shortcut text ("Ctrl+Shift+K").
#pragma once

#include <functional>
#include <string>

#include "ui/control_window.h"

class THotKeyField : public TControlWindow {
public:
    THotKeyField(HWND parent, int id, const RECT& bounds);
    ~THotKeyField() override { DestroyControl(); }

    // The key held as shortcut text; empty when the field holds no key or one without a name.
    std::string Shortcut() const;
    // Shows the shortcut of `text` (empty when the text names no key), with the extended-key mark when
    // asked; tells no one.
    void SetShortcut(const std::string& text, bool extended = false);
    void Clear();
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Called when the user changes the key.
    std::function<void()> OnChange;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool setting_ = false;
};

// TBitmapButton: a push button of a designed dialog that draws its caption in its own font and colour, with a bitmap glyph left of it when it has one, and shows its hint as a tooltip.
#pragma once

#include <functional>
#include <string>

#include "ui/control_window.h"
#include "ui/picture_files.h"

class TBitmapButton : public TControlWindow {
public:
    TBitmapButton(HWND parent, int id, const RECT& bounds);
    ~TBitmapButton() override;

    // An empty picture removes the glyph.
    void SetGlyph(TPictureData glyph);
    bool HasGlyph() const { return glyph_.Kind != TPictureKind::None; }
    // Drawn with the thicker frame of the button Enter presses.
    void SetDefault(bool isDefault);
    bool IsDefault() const { return default_; }
    // A non-empty hint shows as the button's tooltip; an empty one removes it.
    void SetHint(const std::string& hint);
    HWND Tooltip() const { return tooltip_.Get(); }

    // Called on a click (mouse, Space, or Enter through the form).
    std::function<void()> OnClick;

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Draw(const DRAWITEMSTRUCT& item) const;

    TPictureData glyph_;
    bool default_ = false;
    std::string hint_;
    TWindowHandle tooltip_;
};

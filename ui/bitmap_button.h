// TBitmapButton: a push button of a designed dialog that draws its caption in its own font and colour, with a bitmap glyph left of it when it has one, and shows its hint as a tooltip.
#pragma once

#include <functional>
#include <string>

#include "ui/control_window.h"
#include "ui/picture_files.h"

// A bitmap button's face inside its frame: the glyph (none when null) and the caption side by side,
// centred together in `face` and moved by `shift` pixels down and right (a pushed button), the caption in
// the font and text colour selected into `dc`. Shared with the dialog designer, which draws buttons
// without their windows.
void DrawGlyphAndCaption(HDC dc, const RECT& face, const TPictureData* glyph, const std::string& caption, int shift);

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

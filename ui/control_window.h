// TControlWindow: a control of a designed dialog over a system class: its own font and text colour, its notifications handed back to it by its parent, and TControlLook, the font and colour a control draws with.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "ui/common_controls.h"
#include "ui/fonts.h"
#include "ui/handles.h"

// A notification a parent hands back to the control that sent it arrives as this base plus the
// original message (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR..., WM_DRAWITEM), with the same parameters.
inline constexpr UINT kReflectedMessageBase = WM_APP + 0x1000;

// Hands a parent's WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR... or WM_DRAWITEM to the child control that sent
// it. True with the child's answer in `result` when the message is one of those and the child answered
// it with something other than 0 (a colour message answered with no brush is left to the parent).
bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The font and text colour a control draws with: the owner of the font handle and the answer to the
// colour messages.
class TControlLook {
public:
    // The font the control shows; null until one is set.
    HFONT Font() const { return font_.Get(); }
    const std::optional<TControlFont>& FontChoice() const { return choice_; }
    // Makes the font and tells `window` (and, when asked, each of its children) to use it.
    void SetFont(HWND window, const TControlFont& font, bool children = false);
    // Gives `window` (and its children) the font already held, after they were recreated.
    void ApplyFont(HWND window, bool children = false) const;

    // The answer to WM_CTLCOLOR...: the text colour and, unless `transparent`, the face brush.
    LRESULT ColourAnswer(HDC dc, bool transparent) const;
    // The answer for an edit or a list: the colour on the window background.
    LRESULT WindowColourAnswer(HDC dc) const;

private:
    TFontHandle font_;
    std::optional<TControlFont> choice_;
};

class TControlWindow : public TCommonControl {
public:
    TControlLook& Look() { return look_; }
    const TControlLook& Look() const { return look_; }
    void SetFont(const TControlFont& font) { look_.SetFont(Handle(), font); }

    std::string Text() const;
    void SetText(const std::string& text);
    void SetBounds(const RECT& bounds);
    RECT Bounds() const;  // in the parent's client coordinates
    void SetVisible(bool visible);
    bool Visible() const;

protected:
    TControlWindow(HWND parent, const char* className, DWORD style, DWORD exStyle, const RECT& bounds, int id);

    // A notification handed back by the parent (the original message, not the reflected one); false
    // leaves it to the parent's own handling. The default answers the colour messages.
    virtual bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TControlLook look_;
};

// A control rectangle from left, top, width and height.
inline RECT ControlRect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

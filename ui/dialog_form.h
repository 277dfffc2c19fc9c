// TDialogForm: a form laid out as a dialog: the message font, dialog units, a default button for Enter, coloured labels, hand-cursor controls, and button commands.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "ui/form.h"
#include "ui/handles.h"

struct TDialogFormParams {
    std::string ClassName;
    std::string Caption;
    HWND Owner = nullptr;       // null: the application window
    bool TitleButtons = true;   // false: a caption bar without system menu and close box
};

class TDialogForm : public TForm {
public:
    ~TDialogForm() override;

    HFONT Font() const;
    // Keeps `font` for as long as the form's window lives and returns it.
    HFONT KeepFont(TFontHandle font);

    // Pixels of dialog units of the form's font (horizontal: quarters of the average character width,
    // vertical: eighths of the character height), and a rectangle given in them.
    int DialogX(int units) const { return ::MulDiv(units, baseUnits_.cx, 4); }
    int DialogY(int units) const { return ::MulDiv(units, baseUnits_.cy, 8); }
    RECT DialogRect(int left, int top, int width, int height) const;
    // Sizes the window so that its client area is `width` by `height` pixels.
    void SetClientSize(int width, int height);

    // The button that Enter presses (0: none).
    void SetDefaultButton(int id) { defaultButton_ = id; }
    // A label drawn in `color` on the form's face.
    void SetLabelColor(HWND label, COLORREF color);
    // A control over which the mouse shows the hand cursor (a link).
    void SetHandCursor(HWND control);

protected:
    TDialogForm(TApplication& application, const TDialogFormParams& params);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A command of a control (Enter and Escape send those of the default button and of IDCANCEL);
    // commands of disabled controls are dropped before they get here.
    virtual void OnCommand(int id, int code) {}

private:
    bool FromDisabledControl(int id, HWND control) const;
    LRESULT LabelColor(HDC dc, HWND label);

    std::vector<TFontHandle> fonts_;
    SIZE baseUnits_{};
    int defaultButton_ = 0;
    std::vector<std::pair<HWND, COLORREF>> labelColors_;
    std::vector<HWND> handCursorControls_;
};

// Moves a child control by `dx`, `dy` pixels within its parent.
void OffsetControl(HWND control, int dx, int dy);

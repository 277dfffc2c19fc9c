// TImage: a child window that draws a picture at its own size from the top-left corner, clickable with the hand cursor when asked.
#pragma once

#include <functional>

#include "ui/picture_files.h"
#include "ui/window.h"

class TImage : public TWindow {
public:
    TImage(HWND parent, int id, const RECT& bounds);
    ~TImage() override;

    void SetPicture(TPictureData picture);
    const TPictureData& Picture() const { return picture_; }
    // Clickable: the hand cursor over it, and OnClick on a click.
    void SetClickable(bool clickable) { clickable_ = clickable; }
    bool Clickable() const { return clickable_; }
    void SetBounds(const RECT& bounds);
    void SetVisible(bool visible);
    bool Visible() const;

    std::function<void()> OnClick;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    TPictureData picture_;
    bool clickable_ = false;
    bool pressed_ = false;
};

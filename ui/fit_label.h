// TFitLabel: a label whose size follows its caption in its font, drawn on the parent's face or transparently over it.
#pragma once

#include "ui/control_window.h"

class TFitLabel : public TControlWindow {
public:
    TFitLabel(HWND parent, int id, POINT origin);
    ~TFitLabel() override { DestroyControl(); }

    // Sets the caption and sizes the label to it.
    void SetCaption(const std::string& caption);
    void SetOrigin(POINT origin);
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    void SetLabelFont(const TControlFont& font);

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FitToCaption();
    void RepaintParentBehind();

    bool transparent_ = false;
};

// TfrmMessage: the message window of Message> and MessageModal>: the date line, the read-only text, the OK button, the layout on show and on resize, and staying on top while the user works in other programs.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "desktop/message_placement.h"
#include "ui/form.h"
#include "ui/handles.h"

class TApplication;

// The ids of the window's controls (the OK button is IDOK).
inline constexpr int kMessageDateLineId = 101;
inline constexpr int kMessageTextId = 102;

class TfrmMessage : public TForm {
public:
    // A hidden window owned by `owner`. `release` is called once the window closed outside a modal
    // loop, from its own message handler: the owner frees the window there (nothing touches it after).
    TfrmMessage(TApplication& application, HWND owner, std::function<void(TfrmMessage&)> release);
    ~TfrmMessage() override;

    // Sets the outer bounds; left and top are remembered and taken again at every show.
    void Place(const TWindowPlace& place);
    TWindowPlace Bounds() const;
    // Remembers where the window is now, so that the next show keeps it there.
    void RememberPosition();

    void SetDateLine(const std::string& text);
    // The text of the memo; single CR or LF line ends become CR LF.
    void SetText(const std::string& text);
    std::string Text() const;
    void SetStayOnTop(bool stayOnTop) { stayOnTop_ = stayOnTop; }

    // Shows the window without waiting; a visible window comes to the front.
    void ShowMessage();
    // Shows the window and runs messages until it closes.
    int ShowMessageModal();
    // Between its show and its close.
    bool Shown() const { return shown_; }
    // Closed outside a modal loop: the window is about to be freed and shows nothing more.
    bool Released() const { return released_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnModalShown() override;

private:
    void FormShow();
    void LayOutControls(bool onShow);
    void Closing();
    void OkClicked();
    void AskObserver();
    bool KeyboardMessage(MSG& message);

    std::function<void(TfrmMessage&)> release_;
    TFontHandle font_;
    HWND dateLine_ = nullptr;
    HWND memo_ = nullptr;
    HWND button_ = nullptr;
    int rememberedLeft_ = 0;
    int rememberedTop_ = 0;
    bool stayOnTop_ = false;
    bool shown_ = false;
    bool released_ = false;
    int keyboardHook_ = 0;
};

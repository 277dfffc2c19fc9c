// TTrayIcon: the program's icon in the notification area, with its hint, balloon and mouse notifications.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>
#include <shellapi.h>

#include "ui/handles.h"

class TTrayIcon {
public:
    TTrayIcon();
    ~TTrayIcon();  // removes the icon from the notification area
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Adds or removes the icon; false when the shell refused.
    bool SetVisible(bool visible);
    bool Visible() const { return visible_; }

    // The icon shown (a copy is kept, so the caller's icon may go).
    HICON Icon() const { return icon_.Get(); }
    void SetIcon(HICON icon);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Title and kind (NIIF_INFO, NIIF_WARNING, ...) of the balloons shown by ShowBalloonHint.
    std::string BalloonTitle;
    DWORD BalloonFlags = NIIF_INFO;
    bool ShowBalloonHint(const std::string& text);

    // Mouse messages over the icon (WM_LBUTTONDBLCLK, WM_RBUTTONUP, ...).
    std::function<void(UINT mouseMessage)> OnMouseMessage;

private:
    class TTrayWindow;
    NOTIFYICONDATAA IconData(UINT flags) const;
    bool Notify(DWORD action, UINT flags);
    void Refresh(UINT flags);
    void ShellRestarted();
    void MouseMessage(UINT mouseMessage);

    std::unique_ptr<TTrayWindow> window_;
    TIconHandle icon_;
    std::string hint_;
    bool visible_ = false;
};

// TStatusBar: the status bar along the bottom of a form: panels of fixed widths and panels sharing the rest, and their texts.
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

class TStatusBar {
public:
    // Creates the status bar (with a size grip) at the bottom of `parent`, one panel wide.
    // Throws std::system_error when the system refuses.
    explicit TStatusBar(HWND parent);
    TStatusBar(const TStatusBar&) = delete;
    TStatusBar& operator=(const TStatusBar&) = delete;

    HWND Handle() const { return handle_; }

    // The panels from the left, by their widths in pixels; a negative width takes what the others leave
    // (shared out when there are several): {150, 75, -1}.
    void SetPanels(std::vector<int> widths);
    int PanelCount() const { return static_cast<int>(widths_.size()); }

    // Moves the status bar to the bottom of its parent and fits the panels to its width again; the
    // parent calls it on WM_SIZE.
    void Resize();

    void SetText(int panel, const std::string& text);
    std::string Text(int panel) const;

    int Height() const;

private:
    void ApplyPanels();

    HWND handle_ = nullptr;  // a child of the parent window, destroyed with it
    std::vector<int> widths_{-1};
};

// TFrmEnumWin: the open windows viewer: every window of the desktop as a tree with handle, class and caption, a search, copies to the clipboard, and marking, showing, hiding or closing a window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/button.h"
#include "ui/control_hints.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/label.h"
#include "ui/status_bar.h"
#include "ui/timer.h"
#include "ui/tree_view.h"

inline constexpr char kOpenWindowsFormClass[] = "TFrmEnumWin";
inline constexpr char kOpenWindowsCaption[] = "Open Windows";

// Control ids, for the programs and tests that drive the viewer.
namespace OpenWindowsIds {
inline constexpr int Edit1 = 101;
inline constexpr int Button2 = 102;  // Find
inline constexpr int Button1 = 103;  // Refresh List
inline constexpr int TreeView1 = 104;
} // namespace OpenWindowsIds

class TFrmEnumWin : public TForm {
public:
    TFrmEnumWin(TApplication& application, HWND owner);
    ~TFrmEnumWin() override;

    // Shows the viewer with the tree built anew (FormShow), a mark still on the screen erased first.
    // It takes input also when a modal window of the program, opened while it was shown, disabled it.
    void ShowViewer();
    // Rebuilds the tree: the desktop, the top-level windows under it, each window's children under it.
    void ScanWindows();
    // Selects the next node after the selected one that holds the search text.
    void Find();
    // The node texts top-down.
    std::vector<std::string> NodeTexts() const;
    // "Identify": the selected node's window is marked at the next tick of the timer.
    void IdentifySelected();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    void CreateControls();
    void Layout();
    void Command(int id);
    void Popup(POINT client);
    std::optional<std::string> SelectedText() const;
    HWND SelectedWindow() const;
    void CopyText(const std::string& text);
    void CloseSelectedWindow();
    void TimerTick();
    bool KeyDown(const MSG& message);

    TFontHandle font_;
    std::unique_ptr<TLabel> findLabel_;
    std::unique_ptr<TEdit> edit1_;
    std::unique_ptr<TButton> button2_;
    std::unique_ptr<TButton> button1_;
    std::unique_ptr<TTreeView> tree_;
    std::unique_ptr<TStatusBar> status_;
    std::unique_ptr<TControlHints> hints_;
    TTimer timer1_;
    int hookId_ = 0;
    // The window to be marked on the screen, and the one marked now.
    HWND target_ = nullptr;
    HWND drawn_ = nullptr;
};

// Draws the mark on a window, or erases it when drawn before (the mark is drawn by exclusive or).
void HighlightWindow(HWND window);

// TTavrixMainForm: the main window's frame: its class and caption, and the window messages it hands on to the program (copy-data requests, close, system commands, show, deactivation, the session's end).
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "ui/form.h"

class TApplication;

inline constexpr char kMainFormClass[] = "TTavrixMainForm";
inline constexpr char kMainFormCaption[] = "Tavrix 10";

class TTavrixMainForm : public TForm {
public:
    explicit TTavrixMainForm(TApplication& application);

    // A run request sent by another program; the answer is the message's result.
    std::function<LRESULT(const COPYDATASTRUCT& data)> OnCopyData;
    // The close request: true lets the window close, which ends the program's message loop.
    std::function<bool()> OnCloseQuery;
    // The minimise command (also the close box while closing minimises).
    std::function<void()> OnMinimize;
    // The owner (the application window) is being minimised.
    std::function<void()> OnOwnerMinimised;
    // The window lost the activation.
    std::function<void()> OnDeactivate;
    // Windows asks before the user logs off or shuts down, then tells whether the session ends.
    std::function<void()> OnQueryEndSession;
    std::function<void()> OnEndSession;

    // The window's contents see its messages first (layout, notifications and commands of their
    // controls); true when they handled one, with its result.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> OnContentsMessage;
    // A status panel's text changed.
    std::function<void(int panel, const std::string& text)> OnStatusText;

    // The close box minimises instead of closing.
    bool CloseMinimises = false;

    // The status bar's panels (the window's contents show them).
    void SetStatusText(int panel, const std::string& text);
    const std::string& StatusText(int panel) const;

    // Gives the window a sizeable border, or none (shrunk at start-up).
    void SetSizeableBorder(bool sizeable);
    bool HasBorder() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT SystemCommand(WPARAM command, LPARAM lParam);
    void CloseRequested();

    std::string statusTexts_[3];
};

// TMessageWindows: the host form's message windows (the one every call reuses and those opened per call) and its input box, as the commands reach them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/input_form.h"
#include "desktop/message_form.h"
#include "interpreter/message_windows.h"

class TfrmDrellan;

class TMessageWindows : public ScriptMessageWindows {
public:
    // Every window is owned by `hostForm` and goes with it (only the reference is kept here).
    explicit TMessageWindows(TfrmDrellan& hostForm) : hostForm_(hostForm) {}
    ~TMessageWindows();
    TMessageWindows(const TMessageWindows&) = delete;
    TMessageWindows& operator=(const TMessageWindows&) = delete;

    void ShowMessageWindow(const TMessageWindowCall& call) override;
    std::optional<std::string> ShowInputBox(const TInputBoxCall& call) override;

    // The reused window (null while there is none): it stays set until that very window is destroyed.
    TfrmMessage* MessageWindow() const { return messageWindow_; }
    // Every message window that exists, in the order they were made.
    std::vector<TfrmMessage*> Windows() const;

private:
    void ShowSharedMessageWindow(const TMessageWindowCall& call);
    void ShowNewMessageWindow(const TMessageWindowCall& call);
    TfrmMessage& CreateMessageWindow();
    void Place(TfrmMessage& window, const TMessageWindowCall& call, bool reused) const;
    void Fill(TfrmMessage& window, const TMessageWindowCall& call) const;
    void ShowModalAndFree(TfrmMessage& window);
    void Free(const TfrmMessage* window);
    void BringApplicationToFront() const;

    TfrmDrellan& hostForm_;
    std::vector<std::unique_ptr<TfrmMessage>> windows_;
    TfrmMessage* messageWindow_ = nullptr;
};

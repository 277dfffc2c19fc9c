// TfrmFTPStatus: the tool window with one line of text that the FTP and mail commands show while they work, and the holder that makes it on first need and releases it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "desktop/transfer_status.h"
#include "ui/form.h"

class TApplication;

class TfrmFTPStatus : public TForm {
public:
    TfrmFTPStatus(TApplication& application, HWND owner);

    // Empties the text, then shows the window without activating it, topmost at (2, 2).
    void ShowOnTop();
    void SetText(const std::string& text);
    std::string Text() const;

private:
    void FormShow();

    HWND st_ = nullptr;
};

// The one status window of the process, owned by the host form's window.
class TTransferStatus final : public TransferStatusWindow {
public:
    // `processMessages` lets the application's messages run once.
    TTransferStatus(TApplication& application, HWND owner, std::function<void()> processMessages);
    ~TTransferStatus();

    void Show(const std::string& caption) override;
    bool Exists() const override { return form_ != nullptr; }
    void SetCaption(const std::string& caption) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void Release() override { form_.reset(); }

private:
    TApplication& application_;
    HWND owner_;
    std::function<void()> processMessages_;
    std::unique_ptr<TfrmFTPStatus> form_;
};

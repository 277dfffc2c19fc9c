// The macro groups' prompts in real windows: the group properties and missing-folder dialogs and the message boxes, owned by the window that asks.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "manager/groups/group_services.h"

class TApplication;

class TDialogGroupPrompts final : public TGroupPrompts {
public:
    // `owner` centres the dialogs; `mainWindow` names the monitor they must fit on.
    TDialogGroupPrompts(TApplication& application, HWND owner, HWND mainWindow)
        : application_(application), owner_(owner), mainWindow_(mainWindow)
    {
    }

    std::optional<TGroupPropsAnswer> ShowGroupProperties(const TGroupPropsRequest& request) override;
    TFolderErrorChoice ShowFolderError(const std::string& groupPath, const std::string& folder) override;
    void ShowInformation(const std::string& text) override;
    void ShowError(const std::string& text) override;

private:
    TApplication& application_;
    HWND owner_;
    HWND mainWindow_;
};

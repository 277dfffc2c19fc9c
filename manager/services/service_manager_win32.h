// The service control manager of the system, each call with only the rights it needs, and the program's side of a service call: error boxes, the hourglass, pauses that let messages run.
#pragma once

#include <functional>

#include <windows.h>

#include "manager/services/service_control.h"

class TApplication;

class TSystemServiceManager final : public TServiceManager {
public:
    TServiceCall SendControl(const std::string& service, uint32_t code) override;
    TServiceCall Start(const std::string& service, const std::vector<std::string>& arguments, bool automatic) override;
    std::optional<TServiceState> QueryState(const std::string& service) override;
};

class TSystemServiceHost final : public TServiceHost {
public:
    // `owner` gives the window the boxes belong to (none: the application's).
    TSystemServiceHost(TApplication& application, std::function<HWND()> owner)
        : application_(application), owner_(std::move(owner))
    {
    }

    void ShowError(const std::string& text) override;
    void SetBusy(bool busy) override;
    std::chrono::milliseconds Now() override;
    void Pause(std::chrono::milliseconds longest) override;

private:
    TApplication& application_;
    std::function<HWND()> owner_;
    HCURSOR before_ = nullptr;
};

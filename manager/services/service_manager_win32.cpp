// The service calls over the system's service control manager: connect, open with the call's own rights, call, close; the host's boxes, cursor and message-running pauses.
#include "manager/services/service_manager_win32.h"

#include "ui/message_dialog.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

struct TOpenedService {
    TServiceHandle Manager;
    TServiceHandle Service;
    TServiceCall Failure;
};

// The manager with only the right to connect, and the service with `rights`.
TOpenedService OpenService(const std::string& service, DWORD rights)
{
    TOpenedService opened;
    opened.Manager.Reset(::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!opened.Manager) {
        opened.Failure = {TServiceStep::Manager, ::GetLastError()};
        return opened;
    }
    opened.Service.Reset(::OpenServiceA(opened.Manager.Get(), service.c_str(), rights));
    if (!opened.Service) opened.Failure = {TServiceStep::Open, ::GetLastError()};
    return opened;
}

TServiceCall CallFailed() { return {TServiceStep::Call, ::GetLastError()}; }

TServiceState StateOf(DWORD state)
{
    switch (state) {
    case SERVICE_STOPPED: return TServiceState::Stopped;
    case SERVICE_START_PENDING: return TServiceState::StartPending;
    case SERVICE_RUNNING: return TServiceState::Running;
    default: return TServiceState::Other;
    }
}

} // namespace

TServiceCall TSystemServiceManager::SendControl(const std::string& service, uint32_t code)
{
    const TOpenedService opened = OpenService(service, SERVICE_USER_DEFINED_CONTROL);
    if (!opened.Service) return opened.Failure;
    SERVICE_STATUS status{};
    if (!::ControlService(opened.Service.Get(), code, &status)) return CallFailed();
    return {};
}

TServiceCall TSystemServiceManager::Start(const std::string& service, const std::vector<std::string>& arguments,
                                          bool automatic)
{
    const TOpenedService opened = OpenService(service, SERVICE_START | (automatic ? SERVICE_CHANGE_CONFIG : 0));
    if (!opened.Service) return opened.Failure;
    std::vector<const char*> texts;
    for (const std::string& argument : arguments) texts.push_back(argument.c_str());
    if (!::StartServiceA(opened.Service.Get(), static_cast<DWORD>(texts.size()), texts.empty() ? nullptr : texts.data()))
        return CallFailed();
    // Only the start type changes; a failure here leaves the service as it was configured.
    if (automatic)
        ::ChangeServiceConfigA(opened.Service.Get(), SERVICE_NO_CHANGE, SERVICE_AUTO_START, SERVICE_NO_CHANGE, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return {};
}

std::optional<TServiceState> TSystemServiceManager::QueryState(const std::string& service)
{
    const TOpenedService opened = OpenService(service, SERVICE_QUERY_STATUS);
    if (!opened.Service) return std::nullopt;
    SERVICE_STATUS status{};
    if (!::QueryServiceStatus(opened.Service.Get(), &status)) return std::nullopt;
    return StateOf(status.dwCurrentState);
}

void TSystemServiceHost::ShowError(const std::string& text)
{
    // These texts are the services' own: no translation.
    ShowMessageDialog(application_, text, TMessageKind::Error, TMessageButtons::Ok, owner_ ? owner_() : nullptr);
}

void TSystemServiceHost::SetBusy(bool busy)
{
    if (busy) {
        before_ = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return;
    }
    ::SetCursor(before_ ? before_ : ::LoadCursorA(nullptr, IDC_ARROW));
}

std::chrono::milliseconds TSystemServiceHost::Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void TSystemServiceHost::Pause(std::chrono::milliseconds longest)
{
    // Sleeps until the time is up or a message arrives, then lets the queued messages run.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(longest.count()), QS_ALLINPUT);
    application_.ProcessMessages();
}

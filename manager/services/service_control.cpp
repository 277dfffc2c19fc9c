// The steps of a service start and its wait, and the messages for the errors a user can act on.
#include "manager/services/service_control.h"

#include <algorithm>

namespace {

// The system's error codes the messages tell apart.
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorServiceDoesNotExist = 1060;

constexpr const char* kCannotReachManager = "Error: OpenSCManager.  Cannot Start Scheduling Service.";

std::string TimedOutText(const std::string& service)
{
    return "The service \"" + service + "\" did not start within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kServiceWaitLimit).count()) +
           " seconds.  It is no longer waited for.";
}

// Carries the outcome of a wait over into the wider result of a start, which also has values for
// no start and no wait.
TServiceStart AsStart(TServiceWait wait)
{
    switch (wait) {
    case TServiceWait::Running: return TServiceStart::Running;
    case TServiceWait::Ended: return TServiceStart::Ended;
    case TServiceWait::TimedOut: return TServiceStart::TimedOut;
    }
    return TServiceStart::Ended;
}

} // namespace

// Polls the state until it is decisive or the time is up. The state is asked before the clock is
// checked, so even a limit of zero gets one query, and a service that comes up at the last moment
// still counts as running.
TServiceWait WaitForServiceRunning(TServiceManager& manager, TServiceHost& host, const std::string& service,
                                   std::chrono::milliseconds limit)
{
    const std::chrono::milliseconds start = host.Now();
    for (;;) {
        const std::optional<TServiceState> state = manager.QueryState(service);
        // No answer ends the wait like a stop does; StartPending and Other keep it going.
        if (!state || *state == TServiceState::Stopped) return TServiceWait::Ended;
        if (*state == TServiceState::Running) return TServiceWait::Running;
        const std::chrono::milliseconds waited = host.Now() - start;
        if (waited >= limit) {
            host.ShowError(TimedOutText(service));
            return TServiceWait::TimedOut;
        }
        // The last pause is cut to the time left: after 29950 of 30000 ms it is 50 ms, not 100.
        // The check above keeps this difference positive. Pause may return early, so the time
        // waited is taken from the clock, not from a count of rounds.
        host.Pause(std::min(kServiceQueryInterval, limit - waited));
    }
}

std::string ServiceOpenErrorText(uint32_t error)
{
    switch (error) {
    case kErrorAccessDenied: return "Cannot Start Scheduling Service.  Access Denied.";
    case kErrorInvalidHandle: return "Cannot Start Scheduling Service.  Invalid Handle.";
    case kErrorInvalidName: return "Cannot Start Scheduling Service.  Invalid Name.";
    case kErrorServiceDoesNotExist: return "Cannot Start Scheduling Service.  Not Installed.  Try Reinstalling.";
    // The empty text tells StartServiceByName to show no box.
    default: return {};
    }
}

TServiceStart StartServiceByName(TServiceManager& manager, TServiceHost& host, const std::string& service,
                                 const std::vector<std::string>& arguments, bool wait, bool automatic)
{
    // Lives until the function returns, so the busy cursor also covers the wait and the error
    // boxes, and is taken back on every return.
    const TServiceBusyScope busy(host);
    const TServiceCall started = manager.Start(service, arguments, automatic);
    switch (started.FailedAt) {
    case TServiceStep::Manager: host.ShowError(kCannotReachManager); return TServiceStart::NotStarted;
    case TServiceStep::Open: {
        const std::string text = ServiceOpenErrorText(started.Error);
        if (!text.empty()) host.ShowError(text);
        return TServiceStart::NotStarted;
    }
    // The service was opened but refused the start, as one already running does; the caller learns
    // of it only through NotStarted.
    case TServiceStep::Call: return TServiceStart::NotStarted;
    case TServiceStep::Done: break;
    }
    if (!wait) return TServiceStart::StartedNoWait;
    // A service that finishes its work before the first query is seen as stopped and gives Ended,
    // which is not a failed start.
    return AsStart(WaitForServiceRunning(manager, host, service));
}

// The hand-over's rules: the process that takes part, the finish request at the start with the hold it may bring, and the start of the service at the exit.
#include "manager/services/schedule_handover.h"

#include <string_view>

namespace {

constexpr std::string_view kServiceStartMark = "-SVC:";
constexpr const char* kCannotAskToFinish = "Error: OpenSCManager.  Cannot Ask Scheduling Service To Finish.";

// The flags are tested first; the marker then counts wherever it stands in the first parameter. An
// empty parameter holds no marker, so a plain start takes part.
bool TakesPart(const THandOverProcess& process)
{
    if (process.Editor || process.RunRequest) return false;
    return process.FirstParameter.find(kServiceStartMark) == std::string::npos;
}

} // namespace

bool ServiceKeepsOurSchedule(TSettingsStore& settings, const THandOverProcess& process)
{
    if (!TakesPart(process)) return false;
    const std::string serviceFolder = settings.ReadSetting("SchedSvc");
    // The empty test keeps an unset SchedSvc from matching an empty DataFolder. The comparison is
    // exact, so a difference in letter case or a trailing backslash means another folder.
    return !serviceFolder.empty() && serviceFolder == process.DataFolder;
}

uint32_t FinishSchedulerService(TServiceManager& manager, TServiceHost& host)
{
    const TServiceBusyScope busy(host);
    const TServiceCall sent = manager.SendControl(kSchedulerServiceName, kFinishSchedulingControl);
    // Failures at the other steps show no box and reach the caller only as the returned code.
    if (sent.FailedAt == TServiceStep::Manager) host.ShowError(kCannotAskToFinish);
    return sent.Succeeded() ? 0 : sent.Error;
}

bool TakeScheduleBack(TSettingsStore& settings, const THandOverProcess& process, TServiceManager& manager,
                      TServiceHost& host)
{
    if (!ServiceKeepsOurSchedule(settings, process)) return false;
    // SchedRun is read only after the service took the request, so a "1" left by a service that is
    // not running holds nothing up.
    if (FinishSchedulerService(manager, host) != 0) return false;
    return settings.ReadSetting("SchedRun") == "1";
}

bool ServiceStillRunsTheSchedule(TSettingsStore& settings, TServiceManager& manager)
{
    if (settings.ReadSetting("SchedRun") != "1") return false;
    // An empty state compares unequal to Running, so a service that cannot be asked ends the wait
    // too.
    return manager.QueryState(kSchedulerServiceName) == TServiceState::Running;
}

void HandScheduleOver(TSettingsStore& settings, const THandOverProcess& process, TServiceManager& manager,
                      TServiceHost& host)
{
    if (!ServiceKeepsOurSchedule(settings, process)) return;
    // The result is dropped because StartServiceByName shows its own messages; the wait can hold
    // the exit for kServiceWaitLimit, 30 seconds.
    StartServiceByName(manager, host, kSchedulerServiceName, {kNoStartupArgument}, true, true);
}

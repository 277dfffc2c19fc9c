// The schedule between the program and the scheduler service: who takes part, the finish request and the hold at the start, the start of the service at the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/services/schedule_handover.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/manager/services/fake_services.h"

namespace {

using fake_services::FakeServiceHost;
using fake_services::FakeServiceManager;

// The cases compare the service's SchedSvc folder with this one as exact text, so a different case
// or a trailing backslash counts as another folder.
constexpr const char* kDataFolder = "C:\\Kolvex\\Data";

// One case covers a whole run of the program: the settings and process it starts with, then what
// is expected at its start and at its exit. An empty call list means that the service is not
// contacted at all in that phase.
struct THandOverCase {
    const char* Name;
    std::string ServiceFolder;   // SchedSvc
    std::string SchedRun;
    THandOverProcess Process;
    // Left as {}, the request counts as taken by the service. A step with an error code makes it
    // fail there.
    TServiceCall Control;        // what the finish request came to
    // Expected: the calls at the start, the hold, the calls at the exit.
    std::vector<std::string> AtStart;
    // The expected result of TakeScheduleBack. It is true only when the process takes part, the
    // service took the request and SchedRun is exactly "1".
    bool Holds;
    std::vector<std::string> AtExit;
};

// The request is logged even when it fails, so the cases with errors 1062 and 1060 expect this
// line too.
const std::vector<std::string> kFinish{"control KolvexSvc 130"};
// The service gets the argument "nostartup" and is also set to start automatically, which the log
// shows as "(automatic)".
const std::vector<std::string> kHandOver{"start KolvexSvc nostartup (automatic)"};

// RunRequest and Editor keep their defaults here, so only the folder can keep such a process out
// of the handover.
THandOverProcess Normal() { return {.DataFolder = kDataFolder, .FirstParameter = {}}; }
THandOverProcess WithFirst(std::string first) { return {.DataFolder = kDataFolder, .FirstParameter = std::move(first)}; }

class ScheduleHandOver : public testing::TestWithParam<THandOverCase> {};

// Both halves run against the same settings and process, so a process that stays out at the start
// must also stay out at the exit.
TEST_P(ScheduleHandOver, FollowsTheServicesFolderAndTheProcess)
{
    const THandOverCase& each = GetParam();
    TMemorySettingsStore settings;
    settings.Store(TSettingsHive::Machine, "SchedSvc", each.ServiceFolder);
    settings.Store(TSettingsHive::Machine, "SchedRun", each.SchedRun);
    std::vector<std::string> log;
    FakeServiceManager manager(log);
    // The outcome has to be set before TakeScheduleBack, which sends the request and judges
    // SchedRun by how it went.
    manager.control = each.Control;
    FakeServiceHost host(log);

    EXPECT_EQ(TakeScheduleBack(settings, each.Process, manager, host), each.Holds);
    EXPECT_EQ(log, each.AtStart);
    // Clearing the log leaves only the exit's calls for the second comparison; otherwise the
    // finish request would show up there again.
    log.clear();
    // The exit does not depend on how the start went: a service that was stopped, not installed or
    // still holding the schedule is started all the same.
    HandScheduleOver(settings, each.Process, manager, host);
    EXPECT_EQ(log, each.AtExit);
}

// The service mark counts anywhere in the first parameter: "-SVC:Nightly" and "/HIDE-SVC:" both
// keep the process out, while "-HIDE" alone does not. A run request or the editor alone stays out
// even with a matching folder and SchedRun "1".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleHandOver,
    testing::Values(
        THandOverCase{"ServiceKeepsThisFolder", kDataFolder, "", Normal(), {}, kFinish, false, kHandOver},
        THandOverCase{"ServiceStillRunsTheSchedule", kDataFolder, "1", Normal(), {}, kFinish, true, kHandOver},
        THandOverCase{"OnlyOneMeansStillRunning", kDataFolder, "0", Normal(), {}, kFinish, false, kHandOver},
        // A service that did not take the request runs no schedule: a stale SchedRun holds nothing up.
        THandOverCase{"ServiceNotRunning", kDataFolder, "1", Normal(), {TServiceStep::Call, 1062}, kFinish, false,
                      kHandOver},
        THandOverCase{"ServiceNotInstalled", kDataFolder, "1", Normal(), {TServiceStep::Open, 1060}, kFinish, false,
                      kHandOver},
        THandOverCase{"AnotherFolder", "C:\\Kolvex\\Other", "1", Normal(), {}, {}, false, {}},
        THandOverCase{"NoHandOver", "", "1", Normal(), {}, {}, false, {}},
        THandOverCase{"FolderComparedExactly", "c:\\kolvex\\data", "", Normal(), {}, {}, false, {}},
        THandOverCase{"TrailingBackslashIsAnotherFolder", "C:\\Kolvex\\Data\\", "", Normal(), {}, {}, false, {}},
        THandOverCase{"StartedByTheService", kDataFolder, "1", WithFirst("-SVC:Nightly"), {}, {}, false, {}},
        THandOverCase{"ServiceMarkInsideTheFirstParameter", kDataFolder, "", WithFirst("/HIDE-SVC:"), {}, {}, false, {}},
        THandOverCase{"HiddenStartTakesPart", kDataFolder, "", WithFirst("-HIDE"), {}, kFinish, false, kHandOver},
        THandOverCase{"RunRequest", kDataFolder, "1", {.DataFolder = kDataFolder, .FirstParameter = "Backup", .RunRequest = true},
                      {}, {}, false, {}},
        THandOverCase{"EditorAlone", kDataFolder, "1", {.DataFolder = kDataFolder, .FirstParameter = "-EDITOR", .Editor = true},
                      {}, {}, false, {}}),
    [](const testing::TestParamInfo<THandOverCase>& info) { return std::string(info.param.Name); });

// Both failures return the system's error to the caller, but only the one at the service manager
// is shown. A missing service is a normal setup at the start, so error 1060 passes in silence.
TEST(FinishSchedulerService, AManagerOutOfReachIsToldAnAbsentServiceIsNot)
{
    std::vector<std::string> log;
    FakeServiceManager manager(log);
    FakeServiceHost host(log);
    manager.control = {TServiceStep::Manager, 5};
    EXPECT_EQ(FinishSchedulerService(manager, host), 5u);
    manager.control = {TServiceStep::Open, 1060};
    EXPECT_EQ(FinishSchedulerService(manager, host), 1060u);
    // The first call leaves two entries, the request and its error; the second leaves only its
    // request. Comparing the whole log proves that no message followed error 1060.
    EXPECT_EQ(log, (std::vector<std::string>{"control KolvexSvc 130",
                                             "error: Error: OpenSCManager.  Cannot Ask Scheduling Service To Finish. (busy)",
                                             "control KolvexSvc 130"}));
    EXPECT_FALSE(host.busy);
}

} // namespace

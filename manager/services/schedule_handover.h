// The schedule between the program and the scheduler service: which process takes part, taking the schedule back at the start, and handing it over at the exit.
#pragma once

#include <cstdint>
#include <string>

#include "manager/services/service_control.h"
#include "manager/settings/settings_store.h"

inline constexpr const char* kSchedulerServiceName = "KolvexSvc";
// The service's own control code that makes it give the schedule up.
inline constexpr uint32_t kFinishSchedulingControl = 130;
// The argument of the start at the exit: the service takes the schedule over from a program.
inline constexpr const char* kNoStartupArgument = "nostartup";

// What decides the hand-over for this process.
struct THandOverProcess {
    std::string DataFolder;
    std::string FirstParameter;  // empty without parameters
    // A process that serves a run request (the service's own "-SVC:" runs among them) or opens the
    // editor alone schedules nothing, so it neither takes the schedule nor hands it on.
    bool RunRequest = false;
    bool Editor = false;
};

// The process takes part, and the service keeps this data folder's schedule (SchedSvc names the
// data folder exactly).
bool ServiceKeepsOurSchedule(TSettingsStore& settings, const THandOverProcess& process);

// Asks the scheduler service to finish: 0, or the system's error code (a manager that cannot be
// reached is reported; a service that cannot be opened is passed over in silence).
uint32_t FinishSchedulerService(TServiceManager& manager, TServiceHost& host);

// At the start: when the service keeps this folder's schedule it is asked to finish. True when
// scheduling must wait for the service's reload message: the service took the request and SchedRun
// reads "1" (it still runs the schedule). A service that was not running holds nothing up.
bool TakeScheduleBack(TSettingsStore& settings, const THandOverProcess& process, TServiceManager& manager,
                      TServiceHost& host);

// While the program waits for the reload message: true as long as the service runs and SchedRun
// reads "1", a service that is only slow to give the schedule back; false once it has stopped
// without giving it back (or cannot be asked), when the program schedules again itself.
bool ServiceStillRunsTheSchedule(TSettingsStore& settings, TServiceManager& manager);

// At the exit, after the macro table was saved: when the service keeps this folder's schedule it is
// started with "nostartup", set to start automatically and waited for.
void HandScheduleOver(TSettingsStore& settings, const THandOverProcess& process, TServiceManager& manager,
                      TServiceHost& host);

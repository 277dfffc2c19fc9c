// What the stand-in services and the tests that install them share: the roles, the event that asks the scheduler stand-in to give the schedule back, and the lines of their logs.
#pragma once

// The stand-in's command line as the service control manager starts it:
//   service_standin.exe scheduler LOG     the scheduler service "KolvexSvc"
//   service_standin.exe logon LOG         the automatic-logon service "AutoLogon"
// Each appends its lines to LOG:
//   start [ARG...]                        the arguments of the start, after the service's name
//   values Username=U Password=P          (logon) the automatic-logon key's values as it found them
//   control 130                           (scheduler) the finish request; SchedRun was set to "1"
//   reload                                (scheduler) the reload message was posted, SchedRun emptied
inline constexpr const char* kStandInSchedulerRole = "scheduler";
inline constexpr const char* kStandInLogonRole = "logon";

// Made by a test that wants the logon stand-in slow: started, it reports that it is starting until
// the test sets this (at most a minute), and only then reads its values.
inline constexpr const char* kStandInLogonGoOnEvent = "Global\\KolvexLogonStandInGoOn";

// Set by the test: the scheduler stand-in, asked to finish, gives the schedule back (it waits for
// this at most a minute, then gives it back all the same).
inline constexpr const char* kStandInGiveBackEvent = "Global\\KolvexSchedulerStandInGiveBack";

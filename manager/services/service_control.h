// Starting, asking and waiting for Windows services: the service control manager and the program around the calls behind interfaces, and the steps and messages over them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a call to a service stopped: connecting to the service control manager, opening the
// service, or the call itself; Done when it went through.
enum class TServiceStep { Done, Manager, Open, Call };

struct TServiceCall {
    TServiceStep FailedAt = TServiceStep::Done;
    uint32_t Error = 0;  // the system's error code of the failed step
    bool Succeeded() const { return FailedAt == TServiceStep::Done; }
};

enum class TServiceState { Stopped, StartPending, Running, Other };

// The service control manager. Each call connects, opens the service with only the rights the call
// needs, and closes both again.
class TServiceManager {
public:
    virtual ~TServiceManager() = default;
    // Sends a control code (128 to 255 are the service's own).
    virtual TServiceCall SendControl(const std::string& service, uint32_t code) = 0;
    // Starts the service with `arguments`; with `automatic`, a start that went through also sets its
    // start type to automatic, nothing else of its configuration changed.
    virtual TServiceCall Start(const std::string& service, const std::vector<std::string>& arguments, bool automatic) = 0;
    // The service's state; none when it cannot be asked.
    virtual std::optional<TServiceState> QueryState(const std::string& service) = 0;
};

// The program around the calls: its messages, its busy cursor, and the pauses of a wait, which let
// the program's messages run (the scheduler tick, hot keys and other runs go on meanwhile).
class TServiceHost {
public:
    virtual ~TServiceHost() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void SetBusy(bool busy) = 0;
    // A steady clock.
    virtual std::chrono::milliseconds Now() = 0;
    // Sleeps for at most `longest`, letting messages run; may come back early when one arrives.
    virtual void Pause(std::chrono::milliseconds longest) = 0;
};

// The host's busy cursor for the time of one call.
class TServiceBusyScope {
public:
    explicit TServiceBusyScope(TServiceHost& host) : host_(host) { host_.SetBusy(true); }
    ~TServiceBusyScope() { host_.SetBusy(false); }
    TServiceBusyScope(const TServiceBusyScope&) = delete;
    TServiceBusyScope& operator=(const TServiceBusyScope&) = delete;

private:
    TServiceHost& host_;
};

// How long a wait for a service goes on, and how often the service is asked meanwhile.
inline constexpr std::chrono::milliseconds kServiceWaitLimit{30000};
inline constexpr std::chrono::milliseconds kServiceQueryInterval{100};

// What a wait for a started service came to: it runs, it has ended already (it did its work or
// cannot be asked any more), or it was still starting when the wait gave up (that is reported).
enum class TServiceWait { Running, Ended, TimedOut };

// Waits until the service runs or has stopped, at most `limit`; a time-out is reported by a message
// naming the service.
TServiceWait WaitForServiceRunning(TServiceManager& manager, TServiceHost& host, const std::string& service,
                                   std::chrono::milliseconds limit = kServiceWaitLimit);

// The message for a service that could not be opened to be started; empty for errors passed over.
std::string ServiceOpenErrorText(uint32_t error);

// What StartServiceByName came to.
enum class TServiceStart { NotStarted, Running, Ended, TimedOut, StartedNoWait };

// Starts the service with `arguments` (the busy cursor meanwhile); with `automatic` it is set to
// start automatically, with `wait` waited for (WaitForServiceRunning). A start that fails, for
// example because the service runs already, changes nothing and says nothing; a manager that cannot
// be reached and a service that cannot be opened are reported.
TServiceStart StartServiceByName(TServiceManager& manager, TServiceHost& host, const std::string& service,
                                 const std::vector<std::string>& arguments, bool wait, bool automatic);

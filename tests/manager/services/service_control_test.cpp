// Starting a service and waiting for it: the errors a user is told of, the start that changes nothing, the bounded wait and its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/services/service_control.h"
#include "tests/manager/services/fake_services.h"

namespace {

using namespace std::chrono_literals;
using fake_services::FakeServiceHost;
using fake_services::FakeServiceManager;

// The manager and the host both write to log, so it must stay declared before them: members are
// initialised in the order of declaration. One shared log also fixes the order of service calls
// and messages.
class ServiceStartTest : public testing::Test {
protected:
    std::vector<std::string> log;
    FakeServiceManager manager{log};
    FakeServiceHost host{log};
};

// The step matters as much as the error: code 5 at the manager gives the OpenSCManager message,
// while the same code at the open gives "Access Denied".
struct TOpenFailure {
    TServiceStep Step;
    uint32_t Error;
    std::string Message;  // empty: nothing shown
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class ServiceStartFailure : public ServiceStartTest, public testing::WithParamInterface<TOpenFailure> {};

TEST_P(ServiceStartFailure, IsToldByTheStepAndTheSystemsErrorAndNeverWaitedFor)
{
    manager.start = {GetParam().Step, GetParam().Error};
    // The first flag asks for the wait and the second for the automatic start type. The wait is
    // asked for on purpose, so that zero pauses prove a failed start returns before it.
    EXPECT_EQ(StartServiceByName(manager, host, "KolvexSvc", {"nostartup"}, true, true), TServiceStart::NotStarted);
    std::vector<std::string> expected{"start KolvexSvc nostartup (automatic)"};
    // For errors 1058 and 1056 the message is empty, so the log must hold the start alone. The
    // result is NotStarted in both cases, even though 1056 means the service is already running.
    if (!GetParam().Message.empty()) expected.push_back("error: " + GetParam().Message + " (busy)");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(host.pauses, 0);
    EXPECT_FALSE(host.busy) << "the cursor comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ServiceStartFailure,
    testing::Values(TOpenFailure{TServiceStep::Manager, 5, "Error: OpenSCManager.  Cannot Start Scheduling Service."},
                    TOpenFailure{TServiceStep::Open, 5, "Cannot Start Scheduling Service.  Access Denied."},
                    TOpenFailure{TServiceStep::Open, 6, "Cannot Start Scheduling Service.  Invalid Handle."},
                    TOpenFailure{TServiceStep::Open, 123, "Cannot Start Scheduling Service.  Invalid Name."},
                    TOpenFailure{TServiceStep::Open, 1060, "Cannot Start Scheduling Service.  Not Installed.  Try Reinstalling."},
                    TOpenFailure{TServiceStep::Open, 1058, ""},
                    // A service that runs already cannot be started again: nothing to tell.
                    TOpenFailure{TServiceStep::Call, 1056, ""}));

TEST_F(ServiceStartTest, AStartWaitsUntilTheServiceRunsOrHasEndedLettingMessagesRunMeanwhile)
{
    // Each pending answer costs one pause and Running ends the wait at once, so these three states
    // give exactly two pauses.
    manager.states = {TServiceState::StartPending, TServiceState::StartPending, TServiceState::Running};
    EXPECT_EQ(StartServiceByName(manager, host, "AutoLogon", {}, true, false), TServiceStart::Running);
    EXPECT_EQ(host.pauses, 2);
    // A service that does its work and stops at once is not waited for until the time-out.
    manager.states = {TServiceState::StartPending, TServiceState::Stopped};
    EXPECT_EQ(StartServiceByName(manager, host, "AutoLogon", {}, true, false), TServiceStart::Ended);
    // Neither start carries an argument or "(automatic)", and a service that ended by itself is
    // not reported as an error.
    EXPECT_EQ(log, (std::vector<std::string>{"start AutoLogon", "start AutoLogon"}));
    // With the wait flag off, a service that is still pending does not hold the call up;
    // StartedNoWait says that its further fate is unknown.
    manager.states = {TServiceState::StartPending};
    EXPECT_EQ(StartServiceByName(manager, host, "AutoLogon", {}, false, false), TServiceStart::StartedNoWait);
}

// The time is read from the host's own clock, so the limit is reached without the test really
// waiting for 30 seconds.
TEST_F(ServiceStartTest, AServiceThatNeverRunsIsGivenUpAfterTheLimitAndTheUserIsTold)
{
    // The service stays pending for the whole wait, so only the limit can end it.
    manager.states = {TServiceState::StartPending};
    EXPECT_EQ(WaitForServiceRunning(manager, host, "AutoLogon"), TServiceWait::TimedOut);
    EXPECT_EQ(host.now, kServiceWaitLimit) << "the last pause ends at the limit, not past it";
    // This must stop the test when it fails, because the next line reads log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"AutoLogon\" did not start within 30 seconds"), std::string::npos) << log[0];
}

} // namespace

// The unlock around a scheduled run: the desktop state from the input desktop's name, the modes that ask for it, and for each state what is written, started, run, deleted and put back, in order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "manager/services/logon_unlock.h"

namespace {

// The name is compared whole and without regard to case: "default" is normal, but "Default2" is
// not. Whatever is not recognised, an empty name or an error text included, counts as locked.
TEST(DesktopState, ComesFromTheInputDesktopsName)
{
    const std::vector<std::pair<std::string, TDesktopState>> cases{
        {"Default", TDesktopState::Normal},
        {"default", TDesktopState::Normal},
        {"Screen-saver", TDesktopState::ScreenSaver},
        {"Winlogon", TDesktopState::Locked},
        {"Error: Access denied.", TDesktopState::Locked},
        {"", TDesktopState::Locked},
        {"Default2", TDesktopState::Locked},
    };
    for (const auto& [name, state] : cases) EXPECT_EQ(DesktopStateOf(name), state) << name;
}

TEST(DesktopState, TheUnlockIsAskedForByModesOneThreeSevenAndNine)
{
    for (const char* mode : {"1", "3", "7", "9"}) EXPECT_TRUE(AsksForUnlock(mode)) << mode;
    // The mode is matched as an exact text, so "10" does not pass for its first digit and " 1" is
    // not trimmed.
    for (const char* mode : {"", "0", "2", "6", "8", "10", " 1"}) EXPECT_FALSE(AsksForUnlock(mode)) << mode;
}

class FakeUnlockSystem final : public TUnlockSystem {
public:
    std::string desktop = "Default";
    // All calls go into one log, so a comparison with the expected list checks the order as well
    // as the calls themselves.
    std::vector<std::string> log;

    std::string InputDesktopName() override { return desktop; }
    void WriteLogonValue(const std::string& name, const std::string& text) override { log.push_back("write " + name + "=" + text); }
    void DeleteLogonValue(const std::string& name) override { log.push_back("delete " + name); }
    void StartLogonService() override { log.push_back("start service"); }
    void LockWorkStation() override { log.push_back("lock"); }
    void StartScreenSaver() override { log.push_back("screen saver"); }
};

// Only the mode differs between the cases; the user and the password stay the same, so the
// expected lists can name them.
TSchedFields LogonRecord(const std::string& mode)
{
    return {.Name = "Night", .LogonMode = mode, .LogonUser = "ann", .LogonPassword = "x7Qe1"};
}

struct TUnlockCase {
    std::string Mode;
    std::string Desktop;
    std::vector<std::string> Expected;
};

const std::vector<std::string> kRunOnly{"run"};
// Both values are written before the service starts, and the password is deleted again before the
// run, so it is not there while the job works. The user name is not deleted.
const std::vector<std::string> kUnlockThenLock{"write Username=ann", "write Password=x7Qe1", "start service",
                                               "delete Password",    "run",                  "lock"};
// The steps are the same up to the run; only the last one differs, as it brings back the state
// that was found.
const std::vector<std::string> kUnlockThenSaver{"write Username=ann", "write Password=x7Qe1", "start service",
                                                "delete Password",    "run",                  "screen saver"};

class LogonUnlock : public testing::TestWithParam<TUnlockCase> {};

TEST_P(LogonUnlock, UnlocksOnlyAwayFromTheNormalDesktopAndPutsTheStateBack)
{
    FakeUnlockSystem system;
    system.desktop = GetParam().Desktop;
    TLogonUnlock unlock(system);
    // The run writes into the system's own log, which shows its place between the unlock and the
    // return to the old state.
    unlock.AroundRun(LogonRecord(GetParam().Mode), [&] { system.log.push_back("run"); });
    EXPECT_EQ(system.log, GetParam().Expected);
}

// Two conditions must meet. Mode 7 on the normal desktop has nothing to unlock, and modes 2, 6 and
// the empty one do not ask, whatever the desktop. In all these cases the job still runs.
INSTANTIATE_TEST_SUITE_P(Cases, LogonUnlock,
                         testing::Values(TUnlockCase{"7", "Default", kRunOnly}, TUnlockCase{"1", "Winlogon", kUnlockThenLock},
                                         TUnlockCase{"9", "Error: Access denied.", kUnlockThenLock},
                                         TUnlockCase{"3", "Screen-saver", kUnlockThenSaver},
                                         TUnlockCase{"2", "Winlogon", kRunOnly}, TUnlockCase{"6", "Screen-saver", kRunOnly},
                                         TUnlockCase{"", "Winlogon", kRunOnly}));

TEST(LogonUnlockFailures, ThePasswordGoesAndTheLockComesBackAlsoWhenAStepBreaks)
{
    class BreakingService final : public TUnlockSystem {
    public:
        std::vector<std::string> log;
        std::string InputDesktopName() override { return "Winlogon"; }
        void WriteLogonValue(const std::string& name, const std::string&) override { log.push_back("write " + name); }
        void DeleteLogonValue(const std::string& name) override { log.push_back("delete " + name); }
        // The failure comes at the worst moment, when the password is already written and its
        // normal deletion has not been reached.
        void StartLogonService() override { throw std::runtime_error("no service"); }
        void LockWorkStation() override { log.push_back("lock"); }
        void StartScreenSaver() override { log.push_back("screen saver"); }
    } breaking;
    TLogonUnlock unlock(breaking);
    EXPECT_THROW(unlock.AroundRun(LogonRecord("1"), [] {}), std::runtime_error);
    // The password is deleted all the same and the error reaches the caller. There is no "lock" in
    // the log, because the unlock broke off before the run.
    EXPECT_EQ(breaking.log, (std::vector<std::string>{"write Username", "write Password", "delete Password"}));

    FakeUnlockSystem system;
    system.desktop = "Winlogon";
    TLogonUnlock again(system);
    EXPECT_THROW(again.AroundRun(LogonRecord("1"), [] { throw std::runtime_error("the run broke"); }), std::runtime_error);
    // Here the unlock had succeeded and the run itself throws. The desktop is locked as the last
    // step, and the exception is still passed on.
    EXPECT_EQ(system.log.back(), "lock");
}

} // namespace

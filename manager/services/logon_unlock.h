// TLogonUnlock: a locked workstation unlocked for a scheduled run through the automatic-logon service, and locked again (or its screen saver started again) after the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "manager/runs/run_unlock.h"

inline constexpr const char* kLogonServiceName = "AutoLogon";

// The input desktop: the normal one ("Default"), locked (any other desktop, or none to be had), or
// the screen saver's ("Screen-saver").
enum class TDesktopState { Normal = 0, Locked = 1, ScreenSaver = 2 };

// The state from the input desktop's name ("Error: ..." when it could not be had). Desktop names
// compare without letter case, as the system's objects do.
TDesktopState DesktopStateOf(std::string_view inputDesktopName);

// A logon mode (record field 25) that asks for the unlock: "1", "3", "7" and "9".
bool AsksForUnlock(std::string_view logonMode);

// The system around an unlock.
class TUnlockSystem {
public:
    virtual ~TUnlockSystem() = default;
    // The input desktop's name, or "Error: " and the system's message.
    virtual std::string InputDesktopName() = 0;
    // A string value of the automatic-logon key, which only the system and administrators may open;
    // failures (no rights on the machine's hive) are ignored.
    virtual void WriteLogonValue(const std::string& name, const std::string& text) = 0;
    virtual void DeleteLogonValue(const std::string& name) = 0;
    // Starts the automatic-logon service and waits for it (bounded, messages running). The service
    // has read its values once it runs.
    virtual void StartLogonService() = 0;
    virtual void LockWorkStation() = 0;
    virtual void StartScreenSaver() = 0;
};

class TLogonUnlock final : public TRunUnlock {
public:
    explicit TLogonUnlock(TUnlockSystem& system) : system_(system) {}

    // For a record that asks for it while the desktop is not the normal one: the logon user and the
    // password field as stored (enciphered and text-encoded) written for the service, the service
    // started and waited for, the password deleted again whatever came of it; then the run; then the
    // workstation locked again or the screen saver started again, also when the run broke.
    void AroundRun(const TSchedFields& record, const std::function<void()>& run) override;

private:
    void Unlock(const TSchedFields& record);
    void PutBack(TDesktopState before);

    TUnlockSystem& system_;
};

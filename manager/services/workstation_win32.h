// The workstation as the unlock reaches it: the input desktop's name, the lock, the screen saver, the automatic-logon key kept to the system and administrators, and the service started.
#pragma once

#include <string>

#include "manager/services/logon_unlock.h"
#include "manager/services/service_control.h"

// The machine hive's automatic-logon key, which holds the service's Username and Password.
inline constexpr const char* kAutoLogonKeyPath = "Software\\Pelwor\\AutoLogon";

// The input desktop's name, or "Error: " followed by the system's message for the failure.
std::string GetInputDesktopName();
// Locks the workstation by the user library's lock function, looked up at run time; false when it is
// missing or refuses.
bool DoLockWorkStation();
// Gives the desktop window the system command that starts the screen saver.
void StartScreenSaver();

// Writes one string under the automatic-logon key, made with its path when missing. The key allows
// access only to the system and administrators (an existing key is brought to that too); failures
// are ignored.
void WriteAutoLogonValue(const std::string& name, const std::string& text);
void DeleteAutoLogonValue(const std::string& name);

class TSystemUnlock final : public TUnlockSystem {
public:
    TSystemUnlock(TServiceManager& manager, TServiceHost& host) : manager_(manager), host_(host) {}

    std::string InputDesktopName() override { return GetInputDesktopName(); }
    void WriteLogonValue(const std::string& name, const std::string& text) override { WriteAutoLogonValue(name, text); }
    void DeleteLogonValue(const std::string& name) override { DeleteAutoLogonValue(name); }
    void StartLogonService() override;
    void LockWorkStation() override { DoLockWorkStation(); }
    void StartScreenSaver() override { ::StartScreenSaver(); }

private:
    TServiceManager& manager_;
    TServiceHost& host_;
};

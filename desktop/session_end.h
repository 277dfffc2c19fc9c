// Ending the Windows logon: the shutdown privilege and the request to Windows, behind one interface so
// that a test kit can record the request instead of ending its session.
#pragma once

#include <cstdint>
#include <memory>

class TSessionEnd {
public:
    virtual ~TSessionEnd() = default;
    // Enables the shutdown privilege of the program's process; false when it cannot be enabled.
    virtual bool EnableShutdownPrivilege() = 0;
    // Asks Windows to end the logon with the ExitWindowsEx flags; false when Windows refuses.
    virtual bool EndLogon(uint32_t flags) = 0;
};

// The real session end of this machine.
std::unique_ptr<TSessionEnd> CreateSystemSessionEnd();
